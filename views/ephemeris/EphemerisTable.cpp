#include "EphemerisTable.h"

#include "CalculateEphemerisTable.h"
#include "CivilTime.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Mediator.h"
#include "Planets.h"
#include "ThreadCreate.h"
#include "ZodiacSign.h"

#include <QLocale>
#include <QPainter>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {
const QChar degreeGlyph(0xF526);
constexpr int ephemerisSampleRows = 31;
} // namespace

EphemerisTable::EphemerisTable(QQuickItem *parent)
    : ShownPaintedItem(parent),
      mediator(Mediator::instance()),
      isPrint(false)
{
    qRegisterMetaType<QList<QDateTime>>("QList<QDateTime>");
    const QDate today = mediator->presentMoment().date();
    m_year = today.year();
    m_month = today.month();
    local = mediator->localData();
    takePlaceOffset();
    connect(mediator, &Mediator::dataUpdate, this, &EphemerisTable::updateData);
    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    updateLayout();
}

EphemerisTable::EphemerisTable(bool hasData, bool print, QQuickItem *parent)
    : ShownPaintedItem(parent),
      mediator(Mediator::instance()),
      isPrint(print)
{
    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    if (!hasData)
        fillSampleData();
    updateLayout();
}

EphemerisTable::~EphemerisTable()
{
    Mediator::release();
}

void EphemerisTable::registerQmlType()
{
    qmlRegisterType<EphemerisTable>("EphemerisTable", 1, 0, "EphemerisTable");
}

void EphemerisTable::setYear(int value)
{
    if (value == m_year)
        return;
    m_year = value;
    emit yearChanged();
}

void EphemerisTable::setMonth(int value)
{
    if (value == m_month)
        return;
    m_month = value;
    emit monthChanged();
}

void EphemerisTable::setUtc(float value)
{
    placeOffset = false;
    if (qFuzzyCompare(value, m_utc))
        return;
    m_utc = value;
    emit utcChanged();
}

void EphemerisTable::takePlaceOffset()
{
    if (isPrint || !placeOffset)
        return;
    // The month's own offset: the chart moment's (a summer date on the wheel) says nothing of it.
    const std::optional<float> hours = CivilTime::dayStartOffsetHours(local, QDate(m_year, m_month, 1));
    if (!hours || qFuzzyCompare(*hours, m_utc))
        return;
    m_utc = *hours;
    emit utcChanged();
}

void EphemerisTable::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // The page is made when first shown, after the start-up broadcast: the table starts from what
    // that broadcast carried instead of waiting for the next data change.
    if (!isPrint && mediator->hasData())
        updateData(mediator->personalData(), mediator->localData(), mediator->partnerData(), UpdateAll);
}

void EphemerisTable::updateData(PersonalData pers, PersonalData localData, PersonalData, TypeUpdate type)
{
    if (type != UpdateAll)
        return;
    settings = mediator->astroSettings(QString());
    personal = pers;
    local = localData;
    startCalculate();
}

void EphemerisTable::startCalculate()
{
    takePlaceOffset();
    auto *worker = new CalculateEphemerisTable;
    auto *runner = new ThreadCreate(worker);
    runner->deliver(&CalculateEphemerisTable::result, this, &EphemerisTable::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setAstroSettings(settings);
    const QDate first(m_year, m_month, 1);
    // A zone-free midnight: the worker reads it at the table's offset, and no computer zone that
    // skips that midnight can make it invalid.
    worker->setParameters(QDateTime(first, QTime(0, 0), Qt::UTC), 1, first.daysInMonth(), m_utc);
    newestRequest = runner->start();
}

void EphemerisTable::result(QList<EphemerisList> listEph, QList<QDateTime> dateEph, quint64 request)
{
    // Months spun quickly overtake each other; only the month asked for last may show.
    if (request != newestRequest)
        return;
    columns = listEph;
    rows = dateEph;
    emit calcFinish();
    updateLayout();
    update();
}

void EphemerisTable::currentDate()
{
    // Today at the present place, whatever the computer's own zone says.
    const QDate today = mediator->presentMoment().date();
    placeOffset = true;
    setYear(today.year());
    setMonth(today.month());
    startCalculate();
}

void EphemerisTable::setPrintSize(int width, int height)
{
    printWidth = width;
    printHeight = height;
    updateLayout();
}

void EphemerisTable::setReportData(const PersonalData &personalData, const PersonalData &localData,
                                   const AstroSettings &chartSettings, const QDate &date, float hours)
{
    personal = personalData;
    local = localData;
    settings = chartSettings;
    placeOffset = false;
    m_utc = hours;
    m_year = date.year();
    m_month = date.month();
    // Asked for data, the table shows no sample cells while it waits.
    columns.clear();
    rows.clear();
    updateLayout();
    startCalculate();
}

void EphemerisTable::setResultData(const QList<EphemerisList> &list, const QList<QDateTime> &moments)
{
    columns = list;
    rows = moments;
    updateLayout();
    update();
}

void EphemerisTable::fillSampleData()
{
    // Today's UTC date, not the computer's: the sample reads alike in any computer zone.
    const QDateTime midnight(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC);
    for (int day = 1; day <= ephemerisSampleRows; ++day)
        rows.append(midnight.addDays(day));
    for (int id : Planets::listPlanets()) {
        EphemerisList column;
        column.id = id;
        for (int day = 0; day < ephemerisSampleRows; ++day)
            column.items.append(EphemerisItem());
        columns.append(column);
    }
}

void EphemerisTable::updateLayout()
{
    if (isPrint) {
        // From the size the report gave, never from the last layout: rounding must not shrink
        // the table a little at every new result.
        cellW = float(printWidth) / float(columns.size() + 1);
        cellH = float(printHeight) / float(rows.size() + 1);
    } else {
        cellW = 10.0f * GlobalOptions::pixelSize();
        cellH = 2.0f * GlobalOptions::pixelSize();
    }
    const int widthNow = qRound((columns.size() + 1) * cellW);
    if (widthNow != m_contentWidth) {
        m_contentWidth = widthNow;
        emit contentWidthChanged();
    }
    const int heightNow = qRound((rows.size() + 1) * cellH);
    if (heightNow != m_contentHeight) {
        m_contentHeight = heightNow;
        emit contentHeightChanged();
    }
}

QString EphemerisTable::cellText(int band, int column) const
{
    if (band == 0 && column == 0)
        return tr("Day");
    if (band == 0)
        return column <= columns.size() ? Planets::glyph(columns.at(column - 1).id) : QString();
    if (band > rows.size())
        return QString();
    if (column == 0) {
        // Weekday names follow the program's C-locale date texts, not the computer's language.
        const QDate day = rows.at(band - 1).date();
        return QStringLiteral("%1 %2").arg(day.day()).arg(QLocale::c().toString(day, QStringLiteral("ddd")));
    }
    if (column > columns.size() || band > columns.at(column - 1).items.size())
        return QString();
    const EphemerisItem &item = columns.at(column - 1).items.at(band - 1);
    const double whole = std::floor(item.degree);
    const int minutes = int((item.degree - whole) * 60.0);
    return QStringLiteral("%1 %2%3%4'")
        .arg(zodiacSignAt(item.sign).glyph, QString::number(whole, 'g', 6))
        .arg(degreeGlyph)
        .arg(minutes);
}

void EphemerisTable::setScrollX(qreal value)
{
    value = std::max<qreal>(0, value);
    if (qFuzzyCompare(value + 1, m_scrollX + 1))
        return;
    m_scrollX = value;
    update();
    emit scrollXChanged();
}

void EphemerisTable::setScrollY(qreal value)
{
    value = std::max<qreal>(0, value);
    if (qFuzzyCompare(value + 1, m_scrollY + 1))
        return;
    m_scrollY = value;
    update();
    emit scrollYChanged();
}

void EphemerisTable::paint(QPainter *painter)
{
    if (cellW <= 0 || cellH <= 0)
        return;
    // The body moves under the header row and the day column; each of the four parts is clipped
    // to its place and painted with its own shift.
    const qreal width = isPrint ? m_contentWidth + 1 : this->width();
    const qreal height = isPrint ? m_contentHeight + 1 : this->height();
    const qreal x = isPrint ? 0 : m_scrollX;
    const qreal y = isPrint ? 0 : m_scrollY;
    const int lastBand = rows.size();
    const int lastColumn = columns.size();
    // The bands and columns that a shift brings into a span of the item.
    const auto firstIn = [](qreal shift, float cell) { return int(std::floor(shift / cell)); };
    const auto lastIn = [](qreal shift, qreal span, float cell) { return int(std::ceil((shift + span) / cell)); };

    const int bodyFirstBand = std::max(1, firstIn(y, cellH));
    const int bodyLastBand = std::min(lastBand, lastIn(y, height, cellH));
    const int bodyFirstColumn = std::max(1, firstIn(x, cellW));
    const int bodyLastColumn = std::min(lastColumn, lastIn(x, width, cellW));

    paintPart(painter, QRectF(cellW, cellH, width - cellW, height - cellH), QPointF(-x, -y), bodyFirstBand,
              bodyLastBand, bodyFirstColumn, bodyLastColumn);
    paintPart(painter, QRectF(cellW, 0, width - cellW, cellH), QPointF(-x, 0), 0, 0, bodyFirstColumn,
              bodyLastColumn);
    paintPart(painter, QRectF(0, cellH, cellW, height - cellH), QPointF(0, -y), bodyFirstBand, bodyLastBand, 0, 0);
    paintPart(painter, QRectF(0, 0, cellW, cellH), QPointF(0, 0), 0, 0, 0, 0);
}

void EphemerisTable::paintPart(QPainter *painter, const QRectF &clip, const QPointF &shift, int firstBand,
                               int lastBand, int firstColumn, int lastColumn) const
{
    if (clip.width() <= 0 || clip.height() <= 0 || firstBand > lastBand || firstColumn > lastColumn)
        return;
    painter->save();
    // One pixel more each way: the grid lines on the part's edges belong to it as well.
    painter->setClipRect(clip.adjusted(0, 0, 1, 1));
    painter->translate(shift);
    painter->setPen(QPen(QColor(QStringLiteral("#7D7D7D")), 1, Qt::SolidLine));
    const qreal left = firstColumn * cellW;
    const qreal right = lastColumn == columns.size() ? m_contentWidth : (lastColumn + 1) * cellW;
    const qreal bottom = lastBand == rows.size() ? m_contentHeight : (lastBand + 1) * cellH;
    for (int band = firstBand; band <= lastBand; ++band) {
        const QColor fill(band == 0 ? "#202020" : band % 2 == 1 ? "#606060" : "#484848");
        painter->setBrush(fill);
        const QRectF rect(left, band * cellH, right - left, cellH);
        painter->drawRect(rect);
        painter->drawLine(rect.topLeft(), rect.topRight());
    }
    for (int column = firstColumn; column <= lastColumn; ++column)
        painter->drawLine(QPointF(column * cellW, firstBand * cellH), QPointF(column * cellW, bottom));

    const int textSize = int(cellH * 0.7f);
    if (textSize >= 1) {
        painter->setPen(QColor(QStringLiteral("#C7C7C7")));
        painter->setFont(GlyphFont::atPixelSize(textSize));
        for (int band = firstBand; band <= lastBand; ++band) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                const QRectF cell(column * cellW, band * cellH, cellW, cellH);
                painter->drawText(cell, Qt::AlignCenter, cellText(band, column));
            }
        }
    }
    painter->restore();
}
