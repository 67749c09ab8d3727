#pragma once

#include <QString>

// The program's folders. None of these functions creates a folder.

// Writable data folder: user data, recent data, own cities, the print-page cache.
QString dataLocation();
// The user's documents folder, without a trailing separator.
QString documentsLocation();
// The data shipped beside the program: its folder + "/res/".
QString resourceDir();

// Last-used file path of a file kind (0: images, group "paths", key "Image");
// the documents folder when none is stored.
QString lastPath(int kind);
void setLastPath(const QString &file, int kind);
