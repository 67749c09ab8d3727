#pragma once

#include <QString>
#include <QStringList>

// Every text a page of a rendered report holds (the SVG file the print page keeps of it), in the
// order the page draws them, each with its white space simplified; empty for a file that cannot
// be read.
QStringList sheetTexts(const QString &svgFile);
