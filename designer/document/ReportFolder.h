#pragma once

#include <QString>
#include <QStringList>

// The folder of the user's report layouts and the rules for the file names made from report
// names. Plain functions; the folder is never created here.
namespace ReportFolder {

constexpr int highestNumber = 9999;

// The documents folder + "/Kelmarith/".
QString path();
// The names (with extension, without path) of the "*.qkl" files in the folder; empty when the
// folder is missing.
QStringList listReportFiles();
// Whether a report name may become a file name in the folder: not empty, not blank, without a
// path separator or NUL and not starting with a dot (hidden files, "." and "..").
bool isSafeName(const QString &name);

}
