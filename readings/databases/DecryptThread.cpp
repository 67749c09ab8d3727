#include "DecryptThread.h"

#include "DataFileCipher.h"
#include "ReadingSections.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <algorithm>

DecryptThread::DecryptThread(const QStringList &files, const SectionCheck &missingSections, QObject *parent)
    : QObject(parent), files(files), missingSections(missingSections)
{
}

QByteArray DecryptThread::decodedFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return DataFileCipher::applied(file.readAll());
}

QStringList DecryptThread::linesOf(const QByteArray &bytes)
{
    QByteArray data = bytes;
    QTextStream in(&data, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    in.setAutoDetectUnicode(true);
    QStringList lines;
    while (!in.atEnd())
        lines.append(in.readLine());
    return lines;
}

bool DecryptThread::isWhole(const QByteArray &bytes, const QStringList &lines)
{
    // Every database starts its sections with "###": a file with none is no database.
    const auto lastHeader = std::find_if(lines.crbegin(), lines.crend(),
                                         [](const QString &line) { return line.startsWith(QLatin1String("###")); });
    if (lastHeader == lines.crend())
        return false;
    // A whole database ends with the line end of its last section's text. A file cut short
    // ends inside a line, or after a header whose text is gone.
    if (!bytes.endsWith('\n'))
        return false;
    if (lastHeader->contains(QLatin1String(":=")))
        return true;
    return std::any_of(lines.crbegin(), lastHeader, [](const QString &line) { return !line.trimmed().isEmpty(); });
}

void DecryptThread::descriptListFiles()
{
    QStringList lines;
    QStringList unreadable;
    QList<QStringList> linesByFile;
    for (const QString &path : qAsConst(files)) {
        const QByteArray bytes = decodedFile(path);
        const QStringList fileLines = linesOf(bytes);
        if (!isWhole(bytes, fileLines))
            unreadable.append(path);
        lines += fileLines;
        linesByFile.append(fileLines);
    }
    // Sections the readings need and no file holds: the file that holds their kind lost them.
    QStringList missing;
    if (missingSections) {
        missing = missingSections(lines);
        for (const QString &key : missing) {
            const QString path = files.at(holderOf(key, linesByFile));
            if (!unreadable.contains(path))
                unreadable.append(path);
        }
    }
    emit resultReady(lines, unreadable, missing);
    emit finished();
}

int DecryptThread::holderOf(const QString &key, const QList<QStringList> &linesByFile)
{
    const auto kindOf = [](const QString &header) {
        const QString compact = ReadingSections::normalisedKey(header);
        return compact.left(compact.indexOf(QRegularExpression(QStringLiteral("[;@]"))));
    };
    const QString kind = kindOf(key);
    for (int file = 0; file < linesByFile.size(); ++file)
        for (const QString &line : linesByFile.at(file))
            if (line.startsWith(QLatin1String("###")) && kindOf(line) == kind)
                return file;
    // No section of that kind is left anywhere: a file cut short loses its end, and the last
    // file of the group is the one whose end it was.
    return linesByFile.size() - 1;
}
