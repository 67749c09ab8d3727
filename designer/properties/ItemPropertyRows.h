#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CPWItem;
class CREPageItem;
class ReportChartData;
class ReportPage;

// The property rows of one content item in the designer's item grid: which rows its kind shows,
// in which order, with which editors, options and first values, and where each row's value goes
// back. The table is chosen by the item's key ("#text" first) and then by its type. Reading a
// chart property the item does not hold yet adds it with its zero value.
// Lives for one fill or one write-back; the item, its page and the data source are borrowed and
// must outlive it. GUI thread only.
class ItemPropertyRows
{
public:
    enum Cache { NoCache, EphemerisCache, PeriodCache };

    // chartNames: the designer's chart entries, the head of a text item's "Field" options.
    ItemPropertyRows(CREPageItem *content, ReportPage *page, const ReportChartData *data, const QStringList &chartNames);

    // New rows for the grid, which takes them over; none for a picture.
    QVector<CPWItem *> makeRows() const;
    // Whether the grid holds the rows of this table: their number, captions and kinds.
    bool matches(const QVector<CPWItem *> &rows) const;
    // Writes every row but "Field" of a text item into the item; rows must match.
    void store(const QVector<CPWItem *> &rows) const;

    // The "Field" row of a text item, or -1 when the table has none.
    int fieldRow() const { return fieldIndex; }
    // Whether the user picked another entry in that row than the one it was built with.
    bool fieldPicked(const QVector<CPWItem *> &rows) const;
    // The field choice a text item's key stands for: a chart name by its index, then "#text",
    // "#pagenumber", "#date" and "#dbname"; -1 for any other key.
    static int fieldChoice(const QString &key, const QStringList &chartNames);
    // The keys of the field choices after the chart names, in choice order.
    static QStringList fieldKeys();

    // The "Planetary Returns" row of a chart or grid item, or -1.
    int returnsRow() const { return returnsIndex; }
    // Its editor is usable only while the item's chart kind shows a moment.
    bool returnsApply() const;
    // The result cache of the data source that a change of these rows makes stale.
    Cache staleCache() const { return cache; }

private:
    struct Row
    {
        QString caption;
        int kind;
        std::function<void(CPWItem *)> show;
        std::function<void(const CPWItem &)> store;
    };

    Row textRow(const QString &caption, QString *target) const;
    Row colorRow(const QString &caption, QColor *target) const;
    Row fontRow(const QString &caption, QFont *target, const QString &sample) const;
    Row alignmentRow(int *target) const;
    Row choiceRow(const QString &caption, const QStringList &options, int *target) const;
    Row intPropertyRow(const QString &caption, const QStringList &options, int key) const;
    Row dateRow(const QString &caption, int kind, int key) const;
    Row dateTimeRow(const QString &caption, int key) const;
    Row utcRow(const QString &caption) const;
    void addFrameRows();
    void addReturnsRow();
    void addTextRows();
    void addOtherRows();
    void addBarcodeRows();
    void addPageReferenceRows();

    CREPageItem *item;
    ReportPage *page;
    const ReportChartData *data;
    QStringList chartNames;
    QVector<Row> rows;
    int fieldIndex = -1;
    int shownField = 0;
    int returnsIndex = -1;
    Cache cache = NoCache;
};
