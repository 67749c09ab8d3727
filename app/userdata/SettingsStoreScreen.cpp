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
#include <cstring>

namespace {

const char dateTimePrefix[] = "@DateTime(";

// The reader hands a date-time's payload to a data stream as Latin-1 ('?' for anything beyond),
// as a variant: its type, its null flag, then the date-time. The zone id inside is checked before
// anything makes a zone of it: Qt would open whatever file the id names below the zone folder.
bool isSoundDateTime(const char *payload, int size)
{
    QDataStream stream(QByteArray::fromRawData(payload, size));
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
    // A byte a character, as the reader's Latin-1 payload: only ASCII is looked for.
    const QByteArray value = IniText::decodedBytes(content, line.equals + 1, end);
    const int prefixLength = int(sizeof(dateTimePrefix)) - 1;
    for (int at = value.indexOf(dateTimePrefix); at >= 0; at = value.indexOf(dateTimePrefix, at + 1)) {
        const int payload = at + prefixLength;
        if ((at == 0 || value.at(at - 1) != '@') && !isSoundDateTime(value.constData() + payload, value.size() - payload))
            return true;
    }
    return false;
}

QString toText(const QVector<ushort> &text)
{
    return QString(reinterpret_cast<const QChar *>(text.constData()), text.size());
}

// The blanks QByteArray::trimmed() takes off, as the reader trims a key.
bool isKeyBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Appends a key or section name as the reader unescapes it: '\' separates groups, "%XX" and
// "%UXXXX" are characters; the parts are joined without empty ones, as the store normalises a
// key. Every line of the store passes here: the bytes are read where they stand and the name is
// written through a pointer into text the caller keeps from line to line, sized for the longest
// result (one character a byte at most) and cut to what was written.
void appendUnescapedKey(const QByteArray &content, int from, int to, QString &key)
{
    const char *bytes = content.constData();
    while (from < to && isKeyBlank(bytes[from]))
        ++from;
    while (to > from && isKeyBlank(bytes[to - 1]))
        --to;
    const int nameStart = key.size();
    key.resize(nameStart + (to - from));
    QChar *const name = key.data() + nameStart;
    QChar *out = name;
    for (int i = from; i < to;) {
        const char ch = bytes[i];
        if (ch == '\\') {
            *out++ = QLatin1Char('/');
            ++i;
            continue;
        }
        if (ch == '%' && i + 1 < to) {
            const int digits = bytes[i + 1] == 'U' ? 4 : 2;
            const int first = i + 1 + (digits == 4 ? 1 : 0);
            bool ok = false;
            // Read as the reader reads it (QByteArray::toInt), whatever that accepts.
            const int code = first + digits <= to ? QByteArray(bytes + first, digits).toInt(&ok, 16) : 0;
            if (ok) {
                *out++ = QChar(ushort(code));
                i = first + digits;
                continue;
            }
        }
        *out++ = QLatin1Char(ch);
        ++i;
    }
    key.truncate(nameStart + int(out - name));
    // Most names have no empty part to drop, and are kept as they are.
    const QStringRef written = key.midRef(nameStart);
    if (written.startsWith(QLatin1Char('/')) || written.endsWith(QLatin1Char('/')) || written.contains(QLatin1String("//"))) {
        const QString joined = key.mid(nameStart).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
        key.truncate(nameStart);
        key += joined;
    }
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

// Where a key ("colorsPlanets/1/7/color") is an entry of an array the program reads
// ("colorsPlanets/1"): the array's name, the entry's index ("7") and the array's bound; a bound
// of -1 when it is no such entry. Both parts point into the key.
struct ArrayEntry
{
    QStringRef array;
    QStringRef index;
    int bound = -1;
};

ArrayEntry arrayEntryOf(const QString &key)
{
    ArrayEntry entry;
    // The last two '/' set the index apart.
    const int last = key.lastIndexOf(QLatin1Char('/'));
    if (last <= 0)
        return entry;
    const int beforeLast = key.lastIndexOf(QLatin1Char('/'), last - 1);
    if (beforeLast < 0)
        return entry;
    entry.bound = StoredArrayBounds::forArray(key.leftRef(beforeLast));
    if (entry.bound >= 0) {
        entry.array = key.leftRef(beforeLast);
        entry.index = key.midRef(beforeLast + 1, last - beforeLast - 1);
    }
    return entry;
}

// An entry at an index beyond any the program writes: no reader reaches it, yet left in, it would
// be parsed at every start and written back at every save.
bool isBeyondWrittenEntries(const ArrayEntry &entry)
{
    bool isNumber = false;
    const qlonglong index = entry.index.toLongLong(&isNumber);
    return !isNumber || index < 1 || index > entry.bound;
}

// The lines to remove, in file order, found in one pass over the lines; the entries of an array
// whose size is removed, wherever they stand, are removed with it. No text is made for a line
// unless it holds something to check: most lines cost no allocation.
QVector<IniText::Line> damagedLines(const QByteArray &content)
{
    // An entry within its array's bound, kept unless the array's size is removed.
    struct ReachableEntry
    {
        IniText::Line line;
        QString array;
    };
    QVector<ReachableEntry> entries;
    QVector<IniText::Line> damaged;
    QSet<QString> removedArrays;
    QString section;
    QString key;
    for (const IniText::Line &line : IniText::lines(content)) {
        if (line.length > 0 && content.at(line.start) == '[') {
            // Looked for within the line only: a search on through the rest of the store made a
            // store of lines that open a section and never close one quadratic to screen.
            const char *bytes = content.constData();
            const auto *close = static_cast<const char *>(std::memchr(bytes + line.start, ']', size_t(line.length)));
            const int end = close ? int(close - bytes) : line.start + line.length;
            section.truncate(0);
            appendUnescapedKey(content, line.start + 1, end, section);
            if (section.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0)
                section.truncate(0);
            continue;
        }
        if (line.equals < 0)
            continue;
        key.truncate(0);
        if (!section.isEmpty()) {
            key += section;
            key += QLatin1Char('/');
        }
        appendUnescapedKey(content, line.start, line.equals, key);
        if (holdsOversizedArray(content, line, key)) {
            removedArrays.insert(key.left(key.size() - int(qstrlen("/size"))));
            damaged.append(line);
        } else if (holdsDamagedDateTime(content, line)) {
            damaged.append(line);
        } else {
            const ArrayEntry entry = arrayEntryOf(key);
            if (entry.bound < 0)
                continue;
            if (isBeyondWrittenEntries(entry))
                damaged.append(line);
            else
                entries.append({line, entry.array.toString()});
        }
    }
    for (const ReachableEntry &entry : qAsConst(entries)) {
        if (removedArrays.contains(entry.array))
            damaged.append(entry.line);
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

enum class StoreRead { Read, Unreadable, Oversized };

// The store's bytes into content, unless the store is larger than the screen reads.
StoreRead readStore(const QString &path, QByteArray &content)
{
    QFile file(path);
    // Unbuffered: the bytes go straight into the array, not through the device's buffer first.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Too large a store is set aside even when it cannot be read.
        return QFileInfo(path).size() > SettingsStoreScreen::maximumBytes ? StoreRead::Oversized : StoreRead::Unreadable;
    }
    // The size of the file opened, not looked up again by its name.
    if (file.size() > SettingsStoreScreen::maximumBytes)
        return StoreRead::Oversized;
    content = file.readAll();
    return file.error() == QFileDevice::NoError ? StoreRead::Read : StoreRead::Unreadable;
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
    QByteArray content;
    switch (readStore(path, content)) {
    case StoreRead::Read:
        break;
    case StoreRead::Oversized:
        // Not read at all: reading, screening and parsing it is what would hold up the start.
        return setAside(path, true);
    case StoreRead::Unreadable:
        // A store that is not there or cannot be read is never read by Qt either, so it can do no harm.
        return Outcome();
    }
    if (!IniVariantScreen::isSafeStore(content))
        return setAside(path);

    const QVector<IniText::Line> damaged = damagedLines(content);
    if (damaged.isEmpty())
        return Outcome();

    // Proven by a fresh read and screen of what is on disk, not by what the writer reports.
    const QByteArray repaired = withoutLines(content, damaged);
    if (!IniVariantScreen::isSafeStore(repaired) || !damagedLines(repaired).isEmpty())
        return setAside(path);
    QByteArray readBack;
    if (!writeFile(path, repaired) || readStore(path, readBack) != StoreRead::Read || readBack != repaired)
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
