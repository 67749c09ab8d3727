/*
 * Lists aspects as lines of text inside a report frame. setReportData stores the input, empties
 * the list and starts a worker; result takes its answer, lays the rows out again and emits
 * calcFinish. updateLayout turns the row count and the print size into a cell size, a frame and a
 * number of text columns, which drawRows relies on, so it has to run after each change of either.
 */
#include "TableAspectInfo.h"

#include "AspectDescriptionCommon.h"
#include "CalculateAspectGrid.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"
#include "ReportTableFrame.h"
#include "ThreadCreate.h"

#include <QPainter>

namespace {
constexpr int cellsAcross = 20;
constexpr int sampleRows = 25;
// A long list (the aspects between two charts) runs down at most this many columns.
constexpr int maxTextColumns = 4;
} // namespace

TableAspectInfo::TableAspectInfo(QObject *parent)
    : QObject(parent),
      margin(float(5 * GlobalOptions::ppp()))
{
    // Qt needs these names registered to queue such arguments from one thread to another.
    qRegisterMetaType<QList<Planet>>("QList<Planet>");
    qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
    fillSampleData();
}

void TableAspectInfo::fillSampleData()
{
    for (int id : Planets::listPlanets()) {
        Planet point;
        point.id = id;
        planets.append(point);
    }
    Aspect sample;
    sample.id = AspectOpposite;
    sample.glyph = QString(QChar(0xF518));
    sample.id1 = 1;
    sample.id2 = 2;
    for (int row = 0; row < sampleRows; ++row)
        aspectRows.append(sample);
}

void TableAspectInfo::setPrintSize(int width, int height)
{
    availableWidth = float(width);
    availableHeight = float(height);
    updateLayout();
}

void TableAspectInfo::setReportData(const PersonalData &personalData, const PersonalData &partnerData,
                                    const AstroSettings &chartSettings, int natalType)
{
    // Any type other than PersonalPartner is treated as the person's own chart.
    typeNatal = natalType == GlobalEnums::PersonalPartner ? natalType : int(GlobalEnums::Personal);
    personal = personalData;
    partner = partnerData;
    settings = chartSettings;
    planets.clear();
    aspectRows.clear();
    updateLayout();
    startCalculate();
}

void TableAspectInfo::startCalculate()
{
    auto *worker = new CalculateAspectGrid;
    auto *runner = new ThreadCreate(worker);
    // The slot is connected and the inputs are set before start(), since the worker may run as
    // soon as it is started.
    runner->deliver(&CalculateAspectGrid::result, this, &TableAspectInfo::result);
    worker->setTypeNatal(typeNatal);
    worker->setPersonalData(personal);
    worker->setPartnerData(partner);
    worker->setAstroSettings(settings);
    newestRequest = runner->start();
}

void TableAspectInfo::result(QList<Planet> points, QList<Aspect> found, quint64 request)
{
    if (request != newestRequest)
        return;
    planets = points;
    aspectRows = found;
    updateLayout();
    emit calcFinish();
}

QList<Aspect> TableAspectInfo::aspects() const { return aspectRows; }

void TableAspectInfo::updateLayout()
{
    // As many columns of rows as make the rows tallest: a list longer than its item is high
    // would otherwise shrink to unreadable type in one narrow column.
    const int count = int(aspectRows.size());
    ReportTableFrame::Layout best = ReportTableFrame::layout(availableWidth, availableHeight, count, cellsAcross, margin);
    textColumns = 1;
    for (int columns = 2; columns <= maxTextColumns && count > 0; ++columns) {
        // Rounded up so that no row is lost: 25 aspects in 4 columns need 7 rows, the last column
        // holding 4.
        const int rows = (count + columns - 1) / columns;
        const ReportTableFrame::Layout placed =
            ReportTableFrame::layout(availableWidth, availableHeight, rows, cellsAcross * columns, margin);
        // With 60 aspects on 800 x 400 and margin 5, the cells for 1 to 4 columns are about 6.5,
        // 12.9, 13.1 and 9.9, so 3 columns win. On a tie the smaller number of columns stays.
        if (placed.cell > best.cell) {
            best = placed;
            textColumns = columns;
        }
    }
    // At least 1 even for an empty list, because drawRows divides by it.
    rowsPerColumn = qMax(1, (count + textColumns - 1) / textColumns);
    cell = best.cell;
    frame = best.frame;
}

QRectF TableAspectInfo::frameRect() const { return frame; }

float TableAspectInfo::cellHeight() const { return cell; }

void TableAspectInfo::paint(QPainter *painter)
{
    ReportTableFrame::draw(painter, frameRect(), margin);
    drawRows(painter);
}

QString TableAspectInfo::rowText(const Aspect &aspect) const
{
    // One arg() call fills all six markers in a single pass, so a percent sign inside a name is
    // not taken for a marker.
    return QStringLiteral("%1%2, %3%4: %5%6")
        .arg(Planets::glyph(aspect.id1), capitalize(Planets::keyName(aspect.id1)), Planets::glyph(aspect.id2),
             capitalize(Planets::keyName(aspect.id2)), aspect.glyph, capitalize(definitions.aspect(aspect.id).key));
}

void TableAspectInfo::drawRows(QPainter *painter)
{
    const int pixelSize = int(cell * 0.7f);
    if (aspectRows.isEmpty() || pixelSize < 1)
        return;
    painter->setFont(GlyphFont::atPixelSize(pixelSize));
    const float columnWidth = (frame.width() - 2 * margin) / textColumns;
    for (int k = 0; k < aspectRows.size(); ++k) {
        // Rows fill one column downwards before the next: with 7 rows per column, row 15 lands in
        // column 2 at height 1, both counted from 0.
        const int column = k / rowsPerColumn;
        const QRectF row(frame.x() + 3 * margin + column * columnWidth, frame.y() + margin + (k % rowsPerColumn) * cell,
                         columnWidth - 2 * margin, cell);
        painter->drawText(row, Qt::AlignVCenter | Qt::AlignLeft, rowText(aspectRows.at(k)));
    }
}
