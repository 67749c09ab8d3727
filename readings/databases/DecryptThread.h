#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

// Worker that turns one group of scrambled reading databases into one list of text lines.
// Lives on the thread DecryptControl gives it and touches only its own members; it is created
// without a parent and deleted through deleteLater once it has finished.
class DecryptThread : public QObject
{
    Q_OBJECT
public:
    // The keys of the sections the readings need that the lines of a group lack; run on the
    // worker's thread, so it may only read what it was given.
    using SectionCheck = std::function<QStringList(const QStringList &lines)>;

    DecryptThread(const QStringList &files, const SectionCheck &missingSections, QObject *parent = nullptr);

    // The plain bytes of one stored database; empty when the file cannot be read.
    static QByteArray decodedFile(const QString &path);
    // The lines of decoded bytes, each without its line end. The databases are UTF-8 behind a
    // byte-order mark; the mark (or its absence) decides, never the computer's locale.
    static QStringList linesOf(const QByteArray &bytes);
    // Whether decoded bytes (and their lines) are a database whole: at least one section, and
    // not ending inside one, as a file cut short does.
    static bool isWhole(const QByteArray &bytes, const QStringList &lines);

signals:
    // The lines of all files, and the files among them that could not be read, hold no
    // section at all, end inside a section or lack sections the readings need (missing,
    // unreadable or damaged); each damaged file once.
    // missingKeys are the needed sections that no file holds.
    void resultReady(QStringList s, QStringList unreadableFiles, QStringList missingKeys);
    void finished();

public slots:
    void descriptListFiles();

private:
    // The file of the group that should hold the key: the one with sections of its kind.
    static int holderOf(const QString &key, const QList<QStringList> &linesByFile);

    QStringList files;
    SectionCheck missingSections;
};
