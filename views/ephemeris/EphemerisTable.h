#pragma once

#include "AstroSettings.h"
#include "EphemerisList.h"
#include "PersonalData.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QDate>
#include <QDateTime>
#include <QList>

class Mediator;

// The monthly ephemeris (QML type "EphemerisTable" 1.0): one row per day of a month, one column
// per enabled chart point, each cell the point's sign and place in it at 00:00 of that day at a
// chosen UTC offset. The rows' midnights are civil times at that offset, never in the computer's
// own zone, so a summer-time change moves no row. On screen the offset is the present place's at
// the month's first midnight (its fixed offset for a place without a zone), taken anew for every
// month, until the user picks one; "Current date" goes back to the place's.
//
// On screen it starts from the Mediator's present records and settings and follows its full
// updates and the page's year, month and offset; in a report it is built off-screen, sized,
// filled and painted onto the report's painter. Each calculation runs on its own worker thread;
// only the newest request's result is shown. GUI thread only.
class EphemerisTable : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(int contentWidth READ contentWidth NOTIFY contentWidthChanged)
    Q_PROPERTY(int contentHeight READ contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY yearChanged)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY monthChanged)
    Q_PROPERTY(float utc READ utc WRITE setUtc NOTIFY utcChanged)
    // On screen the item is the table's window: the body is painted shifted by these, under the
    // header row and the day column, which stay in place. A report paints the whole table.
    Q_PROPERTY(qreal scrollX READ scrollX WRITE setScrollX NOTIFY scrollXChanged)
    Q_PROPERTY(qreal scrollY READ scrollY WRITE setScrollY NOTIFY scrollYChanged)

public:
    explicit EphemerisTable(QQuickItem *parent = nullptr);
    // The report table: not connected to the Mediator; without data it shows sample cells for
    // the designer's preview.
    EphemerisTable(bool hasData, bool isPrint, QQuickItem *parent = nullptr);
    ~EphemerisTable() override;

    static void registerQmlType();

    // One pixel more than the laid-out size.
    int contentWidth() const { return m_contentWidth + 1; }
    int contentHeight() const { return m_contentHeight + 1; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    float utc() const { return m_utc; }
    // The writers only store; the page asks for the calculation. An offset written is the
    // user's pick: later months keep it.
    void setYear(int value);
    void setMonth(int value);
    void setUtc(float value);
    qreal scrollX() const { return m_scrollX; }
    qreal scrollY() const { return m_scrollY; }
    void setScrollX(qreal value);
    void setScrollY(qreal value);

    Q_INVOKABLE void currentDate();
    Q_INVOKABLE void startCalculate();

    void setPrintSize(int width, int height);
    void setReportData(const PersonalData &personal, const PersonalData &local, const AstroSettings &settings,
                       const QDate &date, float utc);
    void setResultData(const QList<EphemerisList> &list, const QList<QDateTime> &moments);
    QList<EphemerisList> ephemerisList() const { return columns; }
    QList<QDateTime> dateList() const { return rows; }

    // The texts as painted: column 0 is the day, band 0 the header.
    QString cellText(int band, int column) const;
    int columnCount() const { return columns.size(); }
    int rowCount() const { return rows.size(); }
    float cellWidth() const { return cellW; }
    float cellHeight() const { return cellH; }

    void paint(QPainter *painter) override;

protected:
    void componentComplete() override;

signals:
    void contentWidthChanged();
    void contentHeightChanged();
    void yearChanged();
    void monthChanged();
    void utcChanged();
    void scrollXChanged();
    void scrollYChanged();
    void calcFinish();

private slots:
    void updateData(PersonalData pers, PersonalData local, PersonalData partner, TypeUpdate type);
    void result(QList<EphemerisList> listEph, QList<QDateTime> dateEph, quint64 request);

private:
    void fillSampleData();
    void updateLayout();
    // While the offset follows the place: the place's offset at the shown month's first midnight.
    void takePlaceOffset();
    // Bands (0 the header) and columns (0 the day) of the ranges, shifted, within clip.
    void paintPart(QPainter *painter, const QRectF &clip, const QPointF &shift, int firstBand, int lastBand,
                   int firstColumn, int lastColumn) const;

    Mediator *mediator;
    QList<EphemerisList> columns;
    QList<QDateTime> rows;
    PersonalData personal;
    PersonalData local;
    AstroSettings settings;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
    int m_year = 0;
    int m_month = 0;
    float m_utc = 0;
    // The offset is the place's, not one the user picked.
    bool placeOffset = true;
    qreal m_scrollX = 0;
    qreal m_scrollY = 0;
    int printWidth = 0;
    int printHeight = 0;
    float cellW = 0;
    float cellH = 0;
    const bool isPrint;
    quint64 newestRequest = 0;
};
