#include "DecryptThread.h"

#include "DataFileCipher.h"

#include <QFile>
#include <QTextStream>

#include <algorithm>

DecryptThread::DecryptThread(const QStringList &files, QObject *parent)
    : QObject(parent), files(files)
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

void DecryptThread::descriptListFiles()
{
    QStringList lines;
    QStringList unreadable;
    for (const QString &path : qAsConst(files)) {
        const QStringList fileLines = linesOf(decodedFile(path));
        // Every database starts its sections with "###": a file with none is no database.
        const bool hasSections = std::any_of(fileLines.cbegin(), fileLines.cend(),
                                             [](const QString &line) { return line.startsWith(QLatin1String("###")); });
        if (!hasSections)
            unreadable.append(path);
        lines += fileLines;
    }
    emit resultReady(lines, unreadable);
    emit finished();
}
