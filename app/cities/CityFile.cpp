/*
 * Loads a city file into one string and stores for each accepted row only the offsets of its
 * fields, so the fields are not copied. The constructor reads and decodes the file, passes each
 * line to addRow, and calls foldNames last, because that needs the finished rows. Fields and names
 * are handed out as views, valid only while the CityFile lives. The static functions share files
 * by path through weak references, which keep no file alive themselves.
 */
#include "CityFile.h"

#include "CityNameMatch.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace {
// The C locale takes a point as the decimal sign whatever the user's settings. "nan" and "inf"
// parse as numbers but are refused, as 90.5 is for a limit of 90.
bool isDegrees(const QLocale &c, QStringView text, double limit)
{
    bool ok = false;
    const double value = c.toDouble(text, &ok);
    return ok && std::isfinite(value) && std::fabs(value) <= limit;
}
} // namespace

CityFile::CityFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Read with a bound: a hostile or endless file (a device, a huge dump) must not exhaust memory.
    QByteArray bytes = readBounded(file);
    if (bytes.size() > maximumBytes)
        return;
    QTextStream in(&bytes, QIODevice::ReadOnly);
    in.setCodec("UTF-8");
    m_text = in.readAll();
    bytes.clear();
    const QLocale c = QLocale::c();
    // UTF-8 never decodes to more QChars than it has bytes, so the size bound also keeps these int
    // offsets from overflowing.
    for (int start = 0; start < m_text.size();) {
        int end = m_text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = m_text.size();
        // The carriage return of a CRLF line would otherwise become part of the last field.
        const int lineEnd = end > start && m_text.at(end - 1) == QLatin1Char('\r') ? end - 1 : end;
        addRow(c, start, lineEnd);
        start = end + 1;
    }
    m_rows.squeeze();
    foldNames();
}

// Munich with München, then Berlin without other names, give m_foldedNames "munichmunchenberlin",
// m_foldedStarts 0, 6, 13, 19 and m_nameOfRow 0, 2, 3.
void CityFile::foldNames()
{
    m_nameOfRow.reserve(m_rows.size() + 1);
    m_foldedStarts.reserve(m_rows.size() + 1);
    for (int row = 0; row < m_rows.size(); ++row) {
        m_nameOfRow.append(m_foldedStarts.size());
        m_foldedStarts.append(m_foldedNames.size());
        m_foldedNames += CityNameMatch::folded(field(row, Name));
        for (QStringView other : otherNames(row)) {
            m_foldedStarts.append(m_foldedNames.size());
            m_foldedNames += CityNameMatch::folded(other);
        }
    }
    // These closing entries let nameCount() and foldedName() read the entry after the last one
    // without a special case.
    m_nameOfRow.append(m_foldedStarts.size());
    m_foldedStarts.append(m_foldedNames.size());
    m_foldedStarts.squeeze();
    m_foldedNames.squeeze();
}

QStringView CityFile::foldedName(int row, int index) const
{
    // The index must be below nameCount(row); a larger one would reach into the names of the next
    // row.
    const int name = m_nameOfRow.at(row) + index;
    return QStringView(m_foldedNames).mid(m_foldedStarts.at(name), m_foldedStarts.at(name + 1) - m_foldedStarts.at(name));
}

QVector<QStringView> CityFile::otherNames(int row) const
{
    QVector<QStringView> names;
    const QStringView text = field(row, OtherNames);
    for (int start = 0; start < text.size() && names.size() < maximumOtherNames;) {
        int end = text.indexOf(QLatin1Char('|'), start);
        if (end < 0)
            end = text.size();
        // An empty piece does not count towards the maximum: "a||b" gives two names.
        if (end > start)
            names.append(text.mid(start, end - start));
        start = end + 1;
    }
    return names;
}

QByteArray CityFile::readBounded(QIODevice &device)
{
    // A device that does not know its size (a pipe, a special file) is read a block at a time.
    constexpr qint64 smallestBlock = 64 * 1024;
    QByteArray bytes;
    while (bytes.size() <= maximumBytes) {
        // The extra byte is what lets callers tell a file that is too large from one of exactly
        // the maximum. A file of 1000 bytes is asked for 65536, gives 1000, and the next, empty
        // block ends the loop; a failed read ends it too.
        const qint64 wanted = std::min(std::max(device.bytesAvailable(), smallestBlock), maximumBytes + 1 - bytes.size());
        const QByteArray block = device.read(wanted);
        if (block.isEmpty())
            break;
        bytes += block;
    }
    return bytes;
}

void CityFile::addRow(const QLocale &c, int start, int end)
{
    Row row;
    row[0] = start;
    int fields = 1;
    for (int i = start; i < end; ++i) {
        if (m_text.at(i) != QLatin1Char(','))
            continue;
        // A further comma would begin an eighth field, so the whole line is dropped.
        if (fields == FieldCount)
            return;
        row[fields++] = i + 1;
    }
    if (fields < OtherNames)
        return;
    // A row of six fields has an empty seventh beyond its end (fieldOf gives an empty text).
    if (fields == OtherNames)
        row[OtherNames] = end + 1;
    // Each field ends one character before the next start, so the last one needs a start after it.
    // "A,1,2,us,CA,Z" at offset 0 has end 13 and the starts 0, 2, 4, 6, 9, 12, 14, 14: the time
    // zone gets length 1 and the other names -1, which fieldOf() turns into an empty text.
    row[FieldCount] = end + 1;
    if (isDegrees(c, fieldOf(row, Latitude), 90) && isDegrees(c, fieldOf(row, Longitude), 180))
        m_rows.append(row);
}

QStringView CityFile::fieldOf(const Row &row, Field which) const
{
    const int length = row[which + 1] - row[which] - 1;
    return length >= 0 ? QStringView(m_text).mid(row[which], length) : QStringView();
}

namespace {
// Made on first use and not locked, which is why the functions that use it belong to one thread.
QHash<QString, std::weak_ptr<const CityFile>> &heldFiles()
{
    static QHash<QString, std::weak_ptr<const CityFile>> files;
    return files;
}
} // namespace

std::shared_ptr<const CityFile> CityFile::shared(const QString &path)
{
    std::shared_ptr<const CityFile> file = held(path);
    return file ? file : share(path, std::make_shared<const CityFile>(path));
}

std::shared_ptr<const CityFile> CityFile::held(const QString &path)
{
    // A path never shared and one whose holders are all gone both give null here.
    return heldFiles().value(path).lock();
}

std::shared_ptr<const CityFile> CityFile::share(const QString &path, std::shared_ptr<const CityFile> file)
{
    if (std::shared_ptr<const CityFile> earlier = held(path))
        return earlier;
    // Replaces the expired entry left when the last holder of this path let go.
    heldFiles().insert(path, file);
    return file;
}
