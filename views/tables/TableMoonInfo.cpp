/*
 * Prints the Moon's data as lines of text in a frame. setPrintSize fixes the layout; the values
 * come from the worker that setReportData starts or straight from setMoonInfo, and either way
 * hasData turns true and the layout is renewed. paint strokes the frame in any case but writes the
 * lines only while hasData is set.
 */
#include "TableMoonInfo.h"

#include "Calculation.h"
#include "CalculateMoonInfo.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Planets.h"
#include "ReportTableFrame.h"
#include "ThreadCreate.h"
#include "ZodiacSign.h"

#include <QPainter>

namespace {
constexpr int lineCount = 5;
constexpr int moonCellsAcross = 10;
const QChar moonDegreeGlyph(0xF526);

QString degreesText(double angle)
{
    const std::optional<DegMinSec> value = Calculation::toDegMinSec(angle);
    if (!value)
        return QString();
    const DegMinSec &parts = *value;
    return QStringLiteral("%1%2%3'%4\"").arg(parts.degrees).arg(moonDegreeGlyph).arg(parts.minutes).arg(parts.seconds);
}
} // namespace

TableMoonInfo::TableMoonInfo(bool hasDataToCome, QObject *parent)
    : QObject(parent),
      margin(float(5 * GlobalOptions::ppp()))
{
    qRegisterMetaType<MoonInfo>("MoonInfo");
    // The sample bypasses the worker: its elongation of 50 reads as the 1st quarter, and the
    // fields not set here keep their defaults.
    if (!hasDataToCome) {
        moon.illumination = 50;
        moon.elongation = 50.0;
        hasData = true;
    }
}

void TableMoonInfo::setPrintSize(float width, float height)
{
    availableWidth = width;
    availableHeight = height;
    updateLayout();
}

void TableMoonInfo::setReportData(const PersonalData &personalData, const PersonalData &localData)
{
    personal = personalData;
    local = localData;
    // Emptied before the worker starts, so a paint in between finds hasData false and writes no
    // old values.
    moon = MoonInfo();
    hasData = false;
    startCalculate();
}

void TableMoonInfo::setMoonInfo(const MoonInfo &info)
{
    moon = info;
    hasData = true;
    updateLayout();
}

MoonInfo TableMoonInfo::moonInfo() const { return moon; }

bool TableMoonInfo::hasMoonData() const { return hasData; }

void TableMoonInfo::startCalculate()
{
    auto *worker = new CalculateMoonInfo;
    auto *runner = new ThreadCreate(worker);
    runner->deliver(&CalculateMoonInfo::result, this, &TableMoonInfo::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    newestRequest = runner->start();
}

void TableMoonInfo::result(MoonInfo info, quint64 request)
{
    // After two setReportData calls in a row, the answer to the first fails this test and changes
    // nothing.
    if (request != newestRequest)
        return;
    moon = info;
    hasData = true;
    updateLayout();
    emit calcFinish();
}

void TableMoonInfo::updateLayout()
{
    const ReportTableFrame::Layout placed =
        ReportTableFrame::layout(availableWidth, availableHeight, lineCount, moonCellsAcross, margin);
    cell = placed.cell;
    frame = placed.frame;
}

QRectF TableMoonInfo::frameRect() const { return frame; }

float TableMoonInfo::cellHeight() const { return cell; }

void TableMoonInfo::paint(QPainter *painter)
{
    ReportTableFrame::draw(painter, frameRect(), margin);
    if (hasData)
        drawTexts(painter);
}

QString TableMoonInfo::quarter(double elongation)
{
    // Each limit belongs to the lower quarter: 90 is still 1st, 90.5 is 2nd, and whatever exceeds
    // 270 is 4th.
    if (elongation <= 90)
        return QStringLiteral("1st");
    if (elongation <= 180)
        return QStringLiteral("2nd");
    if (elongation <= 270)
        return QStringLiteral("3rd");
    return QStringLiteral("4th");
}

QStringList TableMoonInfo::lines() const
{
    const QString sign = zodiacSigns().value(moon.sign).glyph;
    // In the phase line the percent sign after %1 is no marker to arg(), so an illumination of 50
    // reads "Phase: 50%".
    return {QStringLiteral("Moon in %1 Quarter").arg(quarter(moon.elongation)),
            QStringLiteral("Phase: %1%").arg(moon.illumination),
            QStringLiteral("A.Position: %1").arg(degreesText(moon.longitude)),
            QStringLiteral("Position: %1 %2").arg(sign, degreesText(moon.degree)),
            QStringLiteral("%1/%2 %3").arg(Planets::glyph(0), Planets::glyph(1), degreesText(moon.elongation))};
}

void TableMoonInfo::drawTexts(QPainter *painter)
{
    const int pixelSize = int(cell * 0.7f);
    // A cell below about 1.43 truncates to a pixel size of 0, which QFont does not accept.
    if (pixelSize < 1)
        return;
    painter->setFont(GlyphFont::atPixelSize(pixelSize));
    const double top = frame.y() + (5 * GlobalOptions::ppp());
    const QStringList texts = lines();
    for (int k = 0; k < texts.size(); ++k) {
        const QRectF line(frame.x() + 3 * margin, top + k * cell, frame.width() - 2 * margin, cell);
        painter->drawText(line, Qt::AlignVCenter | Qt::AlignLeft, texts.at(k));
    }
}
