/*
 * Yields prefixes that a file name can be appended to directly, so an empty prefix means the
 * current folder.
 */
#include "EphemerisSearchPath.h"

#include "Paths.h"

#include <QFile>

namespace {
constexpr int maximumPathLength = 242;
constexpr int maximumFolders = 20;
}

QByteArrayList ephemerisSearchFolders()
{
    const QByteArray path = qgetenv("SE_ZEZU_PATH");
    if (path.isEmpty() || path.size() > maximumPathLength || path.contains('\\'))
        return {QFile::encodeName(resourceDir() + QStringLiteral("ephe/"))};

    // Empty entries survive the split and count towards the limit: "a;;b/" gives "a/", "" and
    // "b/".
    QByteArrayList folders = path.split(';').mid(0, maximumFolders);
    for (QByteArray &folder : folders) {
        if (folder == ".")
            folder.clear();
        else if (!folder.isEmpty() && !folder.endsWith('/'))
            folder += '/';
    }
    return folders;
}
