#include "EphemerisTable.h"

#include "CalculateEphemerisTable.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "Planets.h"
#include "ThreadCreate.h"
#include "ZodiacSign.h"

#include <QLocale>
#include <QPainter>
#include <QQmlEngine>

#include <cmath>

namespace {
const QChar degreeGlyph(0xF526);
constexpr int sampleRows = 31;
} // namespace

EphemerisTable::EphemerisTable(QQuickItem *parent)
    : QQuickPaintedItem(parent),
      mediator(Mediator::instance()),
      isPrint(false)
{
    qRegisterMetaType<QList<QDateTime>>("QList<QDateTime>");
    const QDate today = mediator->presentMoment().date();
    m_year = today.year();
    m_month = today.month();
    m_utc = mediator->localUtc();
    connect(mediator, &Mediator::dataUpdate, this, &EphemerisTable::updateData);
    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    updateLayout();
}

EphemerisTable::EphemerisTable(bool hasData, bool print, QQuickItem *parent)
    : QQuickPaintedItem(parent),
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
    if (qFuzzyCompare(value, m_utc))
        return;
    m_utc = value;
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
    auto *worker = new CalculateEphemerisTable;
    connect(worker, &CalculateEphemerisTable::result, this, &EphemerisTable::result);
    auto *runner = new ThreadCreate(worker);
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
    const QDateTime midnight(QDate::currentDate(), QTime(0, 0), Qt::UTC);
    for (int day = 1; day <= sampleRows; ++day)
        rows.append(midnight.addDays(day));
    for (int id : Planets::listPlanets()) {
        EphemerisList column;
        column.id = id;
        for (int day = 0; day < sampleRows; ++day)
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

void EphemerisTable::paint(QPainter *painter)
{
    painter->save();
    painter->setPen(QPen(QColor(QStringLiteral("#7D7D7D")), 1, Qt::SolidLine));
    for (int band = 0; band <= rows.size(); ++band) {
        const QColor fill(band == 0 ? "#202020" : band % 2 == 1 ? "#606060" : "#484848");
        painter->setBrush(fill);
        const QRectF rect(0, band * cellH, m_contentWidth, cellH);
        painter->drawRect(rect);
        painter->drawLine(rect.topLeft(), rect.topRight());
    }
    for (int column = 0; column <= columns.size(); ++column)
        painter->drawLine(QPointF(column * cellW, 0), QPointF(column * cellW, m_contentHeight));

    const int textSize = int(cellH * 0.7f);
    if (textSize >= 1 && cellW > 0) {
        painter->setPen(QColor(QStringLiteral("#C7C7C7")));
        QFont font(QStringLiteral("KelmarithFont"));
        font.setPixelSize(textSize);
        painter->setFont(font);
        for (int band = 0; band <= rows.size(); ++band) {
            for (int column = 0; column <= columns.size(); ++column) {
                const QRectF cell(column * cellW, band * cellH, cellW, cellH);
                painter->drawText(cell, Qt::AlignCenter, cellText(band, column));
            }
        }
    }
    painter->restore();
}
