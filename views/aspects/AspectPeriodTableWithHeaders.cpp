/*
 * Paints an aspect period table fitted to a fixed print size, together with its caption row and
 * glyph column. The setters only store their values; updateLayout() turns them into a column width
 * and a row height, and paint() draws the base class's table first and then both headers with
 * those same measures. Size, settings and period therefore have to be set before the layout is
 * computed. The bars come from setResultData() or from a search run by calculateAndWait().
 */
#include "AspectPeriodTableWithHeaders.h"

#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"

#include <QEventLoop>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {
constexpr int reportStepMinutes = 60;
// Free space between two day captions, in the painter's units.
constexpr double captionGap = 6;
} // namespace

AspectPeriodTableWithHeaders::AspectPeriodTableWithHeaders()
    : AspectPeriodTable(true, nullptr)
{
    m_step = reportStepMinutes;
    m_isCustom = true;
}

void AspectPeriodTableWithHeaders::setPrintSize(float width, float height)
{
    printWidth = width;
    printHeight = height;
}

void AspectPeriodTableWithHeaders::setReportPeriod(const AstroSettings &settings, const QDate &start, const QDate &end)
{
    m_dateStart = start;
    m_dateEnd = end;
    astroSettings = settings;
    m_isCustom = true;
}

void AspectPeriodTableWithHeaders::setReportData(const PersonalData &personalData, const PersonalData &localData,
                                                 const PersonalData &partnerData)
{
    m_step = reportStepMinutes;
    personal = personalData;
    local = localData;
    partner = partnerData;
}

void AspectPeriodTableWithHeaders::setResultData(const QList<AspectPeriod> &result, const QMap<int, int> &rows)
{
    periods = result;
    m_maxLinePosition = rows;
}

bool AspectPeriodTableWithHeaders::calculateAndWait()
{
    QEventLoop loop;
    // Connected before the search starts, so that its end can quit the loop. If calculate()
    // refuses, the loop is not entered, since no signal would come to end it.
    connect(this, &AspectPeriodTable::stopCalculate, &loop, &QEventLoop::quit);
    if (!calculate())
        return false;
    loop.exec();
    return true;
}

// Both end days count: 1 to 30 June is daysTo() 29 plus 1, and a print width of 800 less the 50 of
// the header gives 30 columns of 25.
void AspectPeriodTableWithHeaders::updateLayout()
{
    m_planets = astroSettings.planetIds(false);
    numRows = m_planets.size();
    // A range that ends before it starts has no day to show.
    m_numColumn = m_dateStart.isValid() && m_dateEnd.isValid() ? qMax(0, int(m_dateStart.daysTo(m_dateEnd)) + 1) : 0;
    leftMargin = headerSize;
    topMargin = headerSize;
    // The height is shared out by rows, not by points: ten points of which two need three rows
    // each make 14 lines of equal height.
    int lines = 0;
    for (int id : qAsConst(m_planets))
        lines += bandRows(id);
    // Without a point or a day only the captions and the frame lines are drawn.
    m_heightItem = lineHeight = lines > 0 ? (printHeight - topMargin) / lines : 0;
    m_widthItem = minColumnWidth = m_numColumn > 0 ? (printWidth - leftMargin) / m_numColumn : 0;
    setContentWidth(printWidth);
    setContentHeight(printHeight);
    emit layoutChanged();
}

void AspectPeriodTableWithHeaders::paint(QPainter *painter)
{
    AspectPeriodTable::paint(painter);
    drawDayCaptions(painter);
    drawPointGlyphs(painter);
}

void AspectPeriodTableWithHeaders::drawDayCaptions(QPainter *painter) const
{
    painter->setPen(QPen(QColor("#7D7D7D"), 1, Qt::SolidLine));
    painter->setBrush(Qt::NoBrush);
    painter->setFont(GlobalOptions::baseFont());
    QStringList captions;
    double widest = 0;
    // Measured for the painter's own device, because a page can have another resolution than the
    // screen.
    const QFontMetricsF metrics(painter->font(), painter->device());
    for (int i = 0; i < m_numColumn; ++i) {
        captions << m_dateStart.addDays(i).toString(dayMonthFormat());
        widest = qMax(widest, metrics.horizontalAdvance(captions.last()));
    }
    // Over a long range the days' columns get narrower than their captions: then only every
    // n-th day is captioned, from the left of its column, so that no caption runs into the next.
    const double needed = widest + captionGap;
    // With a widest caption of 34 the need is 40; columns of 25 then give ceil(1.6), a caption on
    // every second day.
    const int every = m_widthItem > 0 && needed > m_widthItem ? int(std::ceil(needed / m_widthItem)) : 1;
    for (int i = 0; i < m_numColumn; ++i) {
        const QRectF cell(i * m_widthItem + leftMargin, 0, m_widthItem, topMargin);
        painter->drawRect(cell);
        // A left-aligned caption may run over the following columns but not past the last one:
        // with 40 needed and columns of 25, the final day stays blank.
        if (every == 1) {
            painter->drawText(cell, Qt::AlignCenter, captions.at(i));
        } else if (i % every == 0 && (m_numColumn - i) * m_widthItem >= needed) {
            const QRectF span(cell.left() + captionGap / 2, 0, needed, topMargin);
            painter->drawText(span, Qt::AlignLeft | Qt::AlignVCenter, captions.at(i));
        }
    }
}

void AspectPeriodTableWithHeaders::drawPointGlyphs(QPainter *painter) const
{
    const Planets colours;
    const QPen frame(QColor("#7D7D7D"), 1, Qt::SolidLine);
    painter->setFont(GlyphFont::atPixelSize(GlobalOptions::pixelSize()));
    painter->setBrush(Qt::NoBrush);
    float y = topMargin;
    for (int id : qAsConst(m_planets)) {
        // As deep as the rows updateLayout() counted for this point, so the cells stay level with
        // the bands.
        const QRectF cell(0, y, leftMargin, bandRows(id) * m_heightItem);
        painter->setPen(frame);
        painter->drawRect(cell);
        painter->setPen(colours.color(id));
        painter->drawText(cell, Qt::AlignCenter, Planets::glyph(id));
        y += cell.height();
    }
}
