#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

// Worker that turns one group of scrambled reading databases into one list of text lines.
// Lives on the thread DecryptControl gives it and touches only its own members; it is created
// without a parent and deleted through deleteLater once it has finished.
class DecryptThread : public QObject
{
    Q_OBJECT
public:
    explicit DecryptThread(const QStringList &files, QObject *parent = nullptr);

    // The plain bytes of one stored database; empty when the file cannot be read.
    static QByteArray decodedFile(const QString &path);
    // The lines of decoded bytes, each without its line end. The databases are UTF-8 behind a
    // byte-order mark; the mark (or its absence) decides, never the computer's locale.
    static QStringList linesOf(const QByteArray &bytes);

signals:
    // The lines of all files, and the files among them that could not be read or hold no
    // section at all (missing, unreadable or damaged).
    void resultReady(QStringList s, QStringList unreadableFiles);
    void finished();

public slots:
    void descriptListFiles();

private:
    QStringList files;
};
