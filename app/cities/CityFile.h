#pragma once

#include <QIODevice>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QVector>

#include <array>
#include <memory>

// The rows of a city file that a search may find, read once into memory: a search then walks
// memory in file order instead of reading the file again for every keystroke.
//
// A row is six or seven comma-separated fields: name, latitude, longitude (decimal degrees, north
// and east positive), country code, region code, time-zone id and, where the place has any, its
// other names separated by "|" ("München|Monaco di Baviera" for Munich), by which a search finds
// it too. Only rows of six or seven fields with a latitude within +-90 and a longitude within
// +-180 are kept; the texts stay as they stand (quote characters included). Empty other names
// are skipped and a row keeps at most maximumOtherNames of them, so that no row can make every
// keystroke slow. Each name is kept folded too (CityNameMatch), so that a keystroke compares
// without folding the names again. The file is read as UTF-8. A missing or unreadable file, or
// one larger than maximumBytes, gives no rows. A CityFile may be made on any thread; the sharing
// among holders is the GUI thread's.
class CityFile
{
public:
    enum Field { Name, Latitude, Longitude, CountryCode, RegionCode, TimeZone, OtherNames, FieldCount };
    static constexpr qint64 maximumBytes = 64 * 1024 * 1024;
    static constexpr int maximumOtherNames = 64;

    explicit CityFile(const QString &path);

    // What the open device holds from its position, up to maximumBytes + 1 bytes (more than that
    // marks a file too large to take), read in blocks the size of what is there: reading the
    // bound at once would first take a buffer of the whole bound for every file, however small.
    static QByteArray readBounded(QIODevice &device);

    // The rows of the file at path, shared by everyone who holds them; read anew once nobody does.
    // GUI thread only.
    static std::shared_ptr<const CityFile> shared(const QString &path);
    // The rows of path while someone holds them, else none (nothing is read). GUI thread only.
    static std::shared_ptr<const CityFile> held(const QString &path);
    // Shares rows read elsewhere (on another thread) as those of path; when someone already
    // holds rows of path, those are kept and returned instead. GUI thread only.
    static std::shared_ptr<const CityFile> share(const QString &path, std::shared_ptr<const CityFile> file);

    int rowCount() const { return m_rows.size(); }
    // The field as it stands; OtherNames is empty in a row of six fields.
    QStringView field(int row, Field which) const { return fieldOf(m_rows.at(row), which); }
    // The row's names: the name, then the other names as otherNames() gives them.
    int nameCount(int row) const { return m_nameOfRow.at(row + 1) - m_nameOfRow.at(row); }
    // The row's name number index (0 the name, 1 the first other name) as CityNameMatch::folded
    // gives it.
    QStringView foldedName(int row, int index = 0) const;
    // The row's other names as they stand, in file order, without empty ones, at most
    // maximumOtherNames.
    QVector<QStringView> otherNames(int row) const;

private:
    // Where a row's fields begin in m_text; a field ends one character (the comma or the line's
    // end) before the next begins.
    using Row = std::array<int, FieldCount + 1>;

    // Keeps the line m_text[start, end) when it is a row a search may find.
    void addRow(const QLocale &c, int start, int end);
    QStringView fieldOf(const Row &row, Field which) const;

    // Folds every kept row's names into m_foldedNames.
    void foldNames();

    // The whole file as read.
    QString m_text;
    QVector<Row> m_rows;
    // The folded names one after another, each row's name followed by its other names; name n
    // is [m_foldedStarts[n], m_foldedStarts[n + 1]), and row r's names are the numbers from
    // m_nameOfRow[r] to before m_nameOfRow[r + 1].
    QString m_foldedNames;
    QVector<int> m_foldedStarts;
    QVector<int> m_nameOfRow;
};
