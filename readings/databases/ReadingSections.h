#pragma once

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

// The sections of a decoded reading database: a line starting with "###" is a header, the lines
// up to the next header are its body (HTML fragments). A header of the form "name := target"
// is an alias whose text is the target section's. Pure functions, safe on any thread.
class ReadingSections
{
public:
    // A header or wanted key as the databases compare them: blanks and case do not count.
    static QString normalisedKey(const QString &header);

    // Fills the two maps with the joined text of every wanted key that has a section or an
    // alias. Wanted keys are compared normalised, and each text is stored under the key as the
    // caller wrote it, so "###birthdate; ascending node@leo" finds its section.
    static void parse(const QStringList &lines, const QStringList &entryKeys, const QStringList &itemKeys,
                      QMap<QString, QString> &entryTexts, QMap<QString, QString> &itemTexts);

    // The joined text of every section whose key equals the given key, in file order; empty
    // when there is none.
    static QString sectionText(const QStringList &lines, const QString &key);
    // sectionText for each of the normalised keys, in one pass over the lines.
    static QHash<QString, QString> sectionTexts(const QStringList &lines, const QSet<QString> &keys);

    // The HTML of one section body: "<br>" dropped, every line a paragraph, a bold line opening
    // a paragraph that the next line continues.
    static QString joinParagraphs(const QStringList &lines);

private:
    // A header of the file: its line, and the hash of its normalised key.
    struct HeaderLine
    {
        int line;
        uint keyHash;
    };
    // sectionTexts for the given headers only, each header's body running to the next one.
    static QHash<QString, QString> headerTexts(const QStringList &lines, const QVector<HeaderLine> &headers,
                                               const QSet<QString> &keys);
    // normalisedKey written into key, whose buffer is reused when it holds the room.
    static void normaliseInto(const QString &header, QString &key);
};
