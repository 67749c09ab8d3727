#pragma once

#include <QString>

// The file-dialog filter of the kit's picture choosers, translated in the caller's context.
// TIFF is offered only when the TIFF image plugin is installed, so that every listed file opens.
QString pictureFileFilter(const char *context);
