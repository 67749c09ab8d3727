#include "DecryptThread.h"

#include "DataFileCipher.h"

#include <QFile>
#include <QTextStream>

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
    for (const QString &path : qAsConst(files))
        lines += linesOf(decodedFile(path));
    emit resultReady(lines);
    emit finished();
}
