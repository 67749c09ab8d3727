#include "SettingsStoreScreen.h"

#include "DamagedFile.h"
#include "IniText.h"
#include "IniVariantScreen.h"
#include "MarkedSaveFile.h"
#include "StoredArrayBounds.h"
#include "StoredDateTime.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const char dateTimePrefix[] = "@DateTime(";

bool startsWithAscii(const QVector<ushort> &text, int at, const char *prefix)
{
    for (int k = 0; prefix[k]; ++k) {
        if (at + k >= text.size() || text.at(at + k) != ushort(uchar(prefix[k])))
            return false;
    }
    return true;
}

// The reader hands a date-time's payload to a data stream as Latin-1 ('?' for anything beyond),
// as a variant: its type, its null flag, then the date-time. The zone id inside is checked before
// anything makes a zone of it: Qt would open whatever file the id names below the zone folder.
bool isSoundDateTime(const QVector<ushort> &text, int payloadStart)
{
    QByteArray payload;
    payload.reserve(text.size() - payloadStart);
    for (int i = payloadStart; i < text.size(); ++i)
        payload.append(text.at(i) > 0xff ? '?' : char(text.at(i)));
    QDataStream stream(payload);
    stream.setVersion(QDataStream::Qt_5_6);
    quint32 type = 0;
    qint8 isNull = 0;
    stream >> type >> isNull;
    if (type != QMetaType::QDateTime)
        return false;
    StoredDateTime::read(stream);
    return stream.status() == QDataStream::Ok;
}

// A value line holding a date-time the program does not accept; every place in the value where
// the reader could find one is checked ("@@" keeps a text that starts with '@').
bool holdsDamagedDateTime(const QByteArray &content, const IniText::Line &line)
{
    if (line.equals < 0 || content.at(line.start) == '[')
        return false;
    // Without an '@' or an escape (which could make one) the value holds no date-time; most lines
    // are such, and are passed without decoding.
    const char *bytes = content.constData();
    const int end = line.start + line.length;
    if (!std::any_of(bytes + line.equals + 1, bytes + end, [](char ch) { return ch == '@' || ch == '\\'; }))
        return false;
    const QVector<ushort> value = IniText::decoded(content, line.equals + 1, end);
    for (int i = 0; i < value.size(); ++i) {
        if (startsWithAscii(value, i, dateTimePrefix) && (i == 0 || value.at(i - 1) != '@')
            && !isSoundDateTime(value, i + int(sizeof(dateTimePrefix)) - 1))
            return true;
    }
    return false;
}

QString toText(const QVector<ushort> &text)
{
    return QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
}

// A key or section name as the reader unescapes it: '\' separates groups, "%XX" and "%UXXXX" are
// characters; the parts are joined without empty ones, as the store normalises a key.
QString unescapedKey(const QByteArray &content, int from, int to)
{
    const QByteArray raw = content.mid(from, to - from).trimmed();
    QString key;
    key.reserve(raw.size());
    for (int i = 0; i < raw.size();) {
        const char ch = raw.at(i);
        if (ch == '\\') {
            key += QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < raw.size()) {
            const int digits = raw.at(i + 1) == 'U' ? 4 : 2;
            const int first = i + 1 + (digits == 4 ? 1 : 0);
            bool ok = false;
            const int code = first + digits <= raw.size() ? raw.mid(first, digits).toInt(&ok, 16) : 0;
            if (ok) {
                key += QChar(ushort(code));
                i = first + digits;
                continue;
            }
        }
        key += QLatin1Char(ch);
        ++i;
    }
    // Most keys have no empty part to drop, and are kept as they are.
    if (key.startsWith(QLatin1Char('/')) || key.endsWith(QLatin1Char('/')) || key.contains(QLatin1String("//")))
        return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    return key;
}

// The size of an array the program reads, above what the program can have written: every read of
// the array would loop that many times. A size Qt reads as no number (0) does no harm.
bool holdsOversizedArray(const QByteArray &content, const IniText::Line &line, const QString &key)
{
    const int bound = StoredArrayBounds::forSizeKey(key);
    if (bound < 0)
        return false;
    const QString value = toText(IniText::decoded(content, line.equals + 1, line.start + line.length)).trimmed();
    // The writer keeps a size as plain digits: a variant holding one was made by hand.
    if (value.startsWith(QLatin1Char('@')) && !value.startsWith(QLatin1String("@@")))
        return true;
    bool isNumber = false;
    const qlonglong size = value.toLongLong(&isNumber);
    return isNumber && size > bound;
}

// The array an entry's key ("colorsPlanets/1/7/color") belongs to ("colorsPlanets/1"), and the
// entry's index ("7"); an empty array name when the key is no entry of an array the program reads.
struct ArrayEntry
{
    QString array;
    QString index;
    int bound = -1;
};

ArrayEntry arrayEntryOf(const QString &key)
{
    ArrayEntry entry;
    // The last two '/' set the index apart; found where they stand, as every key of the store
    // passes here.
    const int last = key.lastIndexOf(QLatin1Char('/'));
    if (last <= 0)
        return entry;
    const int beforeLast = key.lastIndexOf(QLatin1Char('/'), last - 1);
    if (beforeLast < 0)
        return entry;
    const QString array = key.left(beforeLast);
    entry.bound = StoredArrayBounds::forSizeKey(array + QStringLiteral("/size"));
    if (entry.bound >= 0) {
        entry.array = array;
        entry.index = key.mid(beforeLast + 1, last - beforeLast - 1);
    }
    return entry;
}

// An entry no reader reaches: of an array whose size was removed, or at an index beyond any the
// program writes. Left in, it would be parsed at every start and written back at every save.
bool isUnreachableEntry(const ArrayEntry &entry, const QSet<QString> &removedArrays)
{
    if (entry.array.isEmpty())
        return false;
    bool isNumber = false;
    const qlonglong index = entry.index.toLongLong(&isNumber);
    return removedArrays.contains(entry.array) || !isNumber || index < 1 || index > entry.bound;
}

QVector<IniText::Line> damagedLines(const QByteArray &content)
{
    struct ValueLine
    {
        IniText::Line line;
        QString key;
    };
    QVector<ValueLine> values;
    QVector<IniText::Line> damaged;
    QSet<QString> removedArrays;
    QString section;
    for (const IniText::Line &line : IniText::lines(content)) {
        if (line.length > 0 && content.at(line.start) == '[') {
            const int close = content.indexOf(']', line.start);
            const int end = close >= 0 && close < line.start + line.length ? close : line.start + line.length;
            section = unescapedKey(content, line.start + 1, end);
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.clear();
            continue;
        }
        if (line.equals < 0)
            continue;
        const QString name = unescapedKey(content, line.start, line.equals);
        const QString key = section.isEmpty() ? name : section + QLatin1Char('/') + name;
        if (holdsOversizedArray(content, line, key)) {
            removedArrays.insert(key.left(key.size() - int(qstrlen("/size"))));
            damaged.append(line);
        } else if (holdsDamagedDateTime(content, line)) {
            damaged.append(line);
        } else {
            values.append({line, key});
        }
    }
    for (const ValueLine &value : values) {
        if (isUnreachableEntry(arrayEntryOf(value.key), removedArrays))
            damaged.append(value.line);
    }
    std::sort(damaged.begin(), damaged.end(), [](const IniText::Line &a, const IniText::Line &b) { return a.start < b.start; });
    return damaged;
}

// The lines (in file order) cut out with the line end right after each, in one pass: a store may
// lose tens of thousands of lines.
QByteArray withoutLines(const QByteArray &content, const QVector<IniText::Line> &lines)
{
    QByteArray kept;
    kept.reserve(content.size());
    int from = 0;
    for (const IniText::Line &line : lines) {
        kept.append(content.constData() + from, line.start - from);
        from = line.start + line.length;
        if (content.mid(from, 2) == "\r\n")
            from += 2;
        else if (from < content.size() && (content.at(from) == '\n' || content.at(from) == '\r'))
            from += 1;
    }
    kept.append(content.constData() + from, content.size() - from);
    return kept;
}

QByteArray readFile(const QString &path, bool *ok)
{
    QFile file(path);
    // Unbuffered: the bytes go straight into the array, not through the device's buffer first.
    *ok = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray content = *ok ? file.readAll() : QByteArray();
    *ok = *ok && file.error() == QFileDevice::NoError;
    return content;
}

// Through a new file renamed over the store: a repair lands whole or leaves the old file.
bool writeFile(const QString &path, const QByteArray &content)
{
    MarkedSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

SettingsStoreScreen::Outcome setAside(const QString &path, bool oversized = false)
{
    SettingsStoreScreen::Outcome outcome;
    outcome.oversized = oversized;
    outcome.keptAs = DamagedFile::setAside(path);
    outcome.result = outcome.keptAs.isEmpty() ? SettingsStoreScreen::Result::NotMovable : SettingsStoreScreen::Result::SetAside;
    return outcome;
}

} // namespace

SettingsStoreScreen::Outcome SettingsStoreScreen::screen(const QString &path)
{
    // Not read at all: reading, screening and parsing it is what would hold up the start.
    if (QFileInfo(path).size() > maximumBytes)
        return setAside(path, true);
    bool readable = false;
    const QByteArray content = readFile(path, &readable);
    // A store that is not there or cannot be read is never read by Qt either, so it can do no harm.
    if (!readable)
        return Outcome();
    if (!IniVariantScreen::isSafeStore(content))
        return setAside(path);

    const QVector<IniText::Line> damaged = damagedLines(content);
    if (damaged.isEmpty())
        return Outcome();

    // Proven by a fresh read and screen of what is on disk, not by what the writer reports.
    const QByteArray repaired = withoutLines(content, damaged);
    if (!IniVariantScreen::isSafeStore(repaired) || !damagedLines(repaired).isEmpty())
        return setAside(path);
    bool readBack = false;
    if (!writeFile(path, repaired) || readFile(path, &readBack) != repaired || !readBack)
        return setAside(path);
    qWarning() << "settings store:" << damaged.size()
               << "values removed (date-times in a time zone unknown here, array sizes and entries beyond any the program writes)";
    Outcome outcome;
    outcome.result = Result::Repaired;
    outcome.removedValues = damaged.size();
    return outcome;
}

QString SettingsStoreScreen::message(const Outcome &outcome, const QString &path)
{
    switch (outcome.result) {
    case Result::Sound:
    case Result::Repaired:
        return QString();
    case Result::SetAside:
        if (outcome.oversized)
            return tr("The settings file is larger than the program reads (more than %1 MB). It was kept as \"%2\"; "
                      "the program starts with its default settings.").arg(maximumBytes / (1024 * 1024)).arg(outcome.keptAs);
        return tr("The settings file could not be read safely. It was kept as \"%1\"; "
                  "the program starts with its default settings.").arg(outcome.keptAs);
    case Result::NotMovable:
        return tr("The settings file \"%1\" could not be read safely and could not be moved aside. "
                  "Settings changed now may not be kept.").arg(path);
    }
    return QString();
}
