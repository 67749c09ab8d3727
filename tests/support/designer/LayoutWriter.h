#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QMap>
#include <QString>

class CREPageItem;
class ReportChartData;
class ReportDocument;
class ReportPage;
struct PersonalData;

// Writes a report layout file of a chosen version field by field from the file's record tables,
// independently of the program's writer: version 265 as the program writes it, 264 without
// the own-set flag and without the persons' zone choice and place, 263 without the items' UTC offset, 262 and older with the legacy ephemeris records in each item, persons
// without offset and zone, and no own date-time, local data or return dates. Remembers where
// the first of each named field starts, so that tests can damage exactly that field.
class LayoutWriter
{
public:
    explicit LayoutWriter(int version);

    // The whole file of the document: magic, header with the first page's thumbnail, pages, data.
    QByteArray write(ReportDocument &document, const QByteArray &magic = "KelmarithReportFile->");

    // Offset of the first field of that name: "version", "gridStepX", "sharedCount", "listCount",
    // "pageCount", "pageWidth", "itemCount", "transform", "angle", "size", "outlineCount",
    // "outlineType", "outlineX", "font", "penWidth", "utcOffset", "intCount", "dateTimeCount",
    // "dateTimeValue", "returnCount", "personUtc", "personZoneInUse".
    int offset(const QString &field) const { return offsets.value(field, -1); }

    static QByteArray withInt32(QByteArray bytes, int at, qint32 value);
    static QByteArray withDouble(QByteArray bytes, int at, double value);

private:
    void mark(const char *field);
    void page(const ReportPage *page);
    void item(const CREPageItem *item);
    void person(const PersonalData &person);
    void dataSource(const ReportChartData &data);

    const int version;
    QByteArray bytes;
    QDataStream out;
    QMap<QString, int> offsets;
};
