/*
 * Paints one block of columns for a single chart, or two blocks with captions for a pair. The
 * presence of a second chart steers the columns, the row count and the header's position together,
 * so these must agree or the drawing would not fit the computed height. Both blocks take their row
 * count from the first chart's points.
 */
#include "TablePlanetInfoSimple.h"

#include "GlobalOptions.h"

#include <QLineF>
#include <QPainter>
#include <QQmlEngine>

namespace {
constexpr int captionRows = 2;
}

TablePlanetInfoSimple::TablePlanetInfoSimple(QQuickItem *parent)
    : TablePlanetInfo(parent)
{
    setWithFrame(false);
}

void TablePlanetInfoSimple::registerQmlType()
{
    qmlRegisterType<TablePlanetInfoSimple>("TablePlanetInfo", 1, 0, "TablePlanetInfo");
}

void TablePlanetInfoSimple::paint(QPainter *painter)
{
    if (isEmpty())
        return;
    TablePlanetInfo::paint(painter);
}

QString TablePlanetInfoSimple::backgroundColorName() const
{
    return backgroundColor.name(QColor::HexArgb);
}

void TablePlanetInfoSimple::setBackgroundColor(const QString &name)
{
    backgroundColor.setNamedColor(name);
}

QList<QList<int>> TablePlanetInfoSimple::columnBlocks() const
{
    const QList<int> first{KeyGlyph, KeyPosition, KeyDeclination};
    if (hasSecondChart())
        return {first, {KeyPosition2, KeyDeclination2}};
    return {first};
}

QList<int> TablePlanetInfoSimple::sectionKinds() const
{
    // The kinds follow the order of columnBlocks(): the first chart's caption, then the second's.
    switch (typePlanetPosition()) {
    case GlobalEnums::Current:
        return {Current};
    case GlobalEnums::Personal:
        return {Personal};
    case GlobalEnums::Partner:
        return {Partner};
    case GlobalEnums::PersonalTransit:
        return {Personal, Current};
    case GlobalEnums::PartnerTransit:
        return {Partner, Current};
    case GlobalEnums::PersonalPartner:
        return {Personal, Partner};
    }
    return {};
}

int TablePlanetInfoSimple::rowCount() const
{
    // With 10 points, one chart takes 10 + 2 header units = 12; two charts add the caption band
    // and take 14.
    return pointCount() + (hasSecondChart() ? 2 + captionRows : 2);
}

void TablePlanetInfoSimple::updateLayout()
{
    applyUnitRule();
    top = 0;
    left = availableWidth - tableWidth;
    const float inset = static_cast<float>(GlobalOptions::ppp());
    // The margin is taken only where there is room: with an inset of 8, a left of 50 becomes 42,
    // while 5 stays 5 and never turns negative.
    if (left > inset)
        left -= inset;
    adoptTableSize();
}

float TablePlanetInfoSimple::headerTop() const
{
    return blockTop() + (hasSecondChart() ? captionRows * rowHeight : 0);
}

void TablePlanetInfoSimple::drawBlockGrid(QPainter *painter, const QList<int> &keys)
{
    drawHeaderedGrid(painter, keys, headerTop(), pointCount(), blockTop());
    // The shared grid starts its horizontal lines at the header, so the caption band's top edge is
    // drawn here.
    if (hasSecondChart())
        painter->drawLine(QLineF(blockLeft(), blockTop(), blockLeft() + blockWidth(keys), blockTop()));
}

void TablePlanetInfoSimple::drawBlockCells(QPainter *painter, const QList<int> &keys, int kind)
{
    if (hasSecondChart()) {
        QFont font = captionFont();
        font.setPixelSize(textPixelSize());
        painter->setFont(font);
        painter->setPen(textColor);
        painter->drawText(QRectF(blockLeft(), blockTop(), blockWidth(keys), captionRows * rowHeight), Qt::AlignCenter,
                          sectionTitle(kind));
    }
    drawHeaderedCells(painter, keys, headerTop(), pointCount());
}
