// The glyphs of the chart wheel: point glyphs with their ticks and retrograde marks, aspect
// lines with their glyphs, the clickable items standing for them on screen, and the tooltips
// a click on an item opens.
#include "NatalCnartConstructor.h"

#include "FormatDateTime.h"
#include "NearestLetters.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "StaleItems.h"
#include "WheelGeometry.h"
#include "ZodiacSign.h"

#include <QLineF>

using WheelGeometry::arcPoint;

namespace {

const QString glyphFontFamily = QStringLiteral("KelmarithFont");

QFont glyphFont(int pixelSize)
{
    QFont font(glyphFontFamily);
    font.setPixelSize(pixelSize);
    return font;
}

QPen glyphPen(const QColor &colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Aspects are told apart by their two points and the aspect's name.
QString aspectKey(const Aspect &aspect)
{
    return QStringLiteral("%1:%2:%3").arg(QString::number(aspect.id1), QString::number(aspect.id2), aspect.name);
}

template<typename Key>
QList<PainterLetter *> itemsInKeyOrder(const QList<QMap<Key, PainterLetter *>> &maps)
{
    QList<PainterLetter *> items;
    for (const auto &map : maps)
        items << map.values();
    return items;
}

} // namespace

void NatalCnartConstructor::drawPoints(QPainter *painter, int ringIndex, const NatalData &ring, double rotation,
                                       int tick, float base, float depth)
{
    const Planets planets;
    const float glyphBox = m_glyphSize * 1.8f;
    const float stepDepth = depth / 5;
    atCentre(painter, [&] {
        for (const Planet &point : ring.planets) {
            if (!point.isBody)
                continue;
            const QColor colour = planets.color(point.id);
            painter->setPen(glyphPen(colour));
            const double angle = point.longitude + 180 - rotation;
            painter->drawLine(arcPoint(base - tick / 6.0f, angle), arcPoint(base + tick / 6.0f, angle));
            painter->drawLine(arcPoint(base + 5 * tick / 6.0f, angle), arcPoint(base + 7 * tick / 6.0f, angle));

            const float stackRadius = (4 - point.level) * stepDepth + base;
            const QPointF centre = arcPoint(stackRadius - glyphInset, angle);
            const QPointF topLeft = centre - QPointF(glyphBox, glyphBox);
            QFont font = glyphFont(static_cast<int>(glyphBox));
            const QString glyph = Planets::glyph(point.id);
            if (directDraw) {
                painter->setFont(font);
                painter->drawText(QRectF(topLeft, QSizeF(2 * glyphBox, 2 * glyphBox)), Qt::AlignCenter, glyph);
            } else {
                queuePlacement(GlyphPlacement::Point, ringIndex, point.id, QString(),
                               itemBox(topLeft, 2 * glyphBox, 2 * glyphBox), glyph, font, colour);
            }

            // The worker marks direct motion 0 (elsewhere 2): only 1 means retrograde.
            if (showRetrograde && point.retrograde == 1) {
                font.setPixelSize(static_cast<int>(glyphBox * 0.5f));
                painter->setFont(font);
                painter->drawText(QRectF(arcPoint(stackRadius, angle), QSizeF(glyphBox, glyphBox)),
                                  Qt::AlignCenter, QStringLiteral("R"));
            }
        }
    });
}

void NatalCnartConstructor::drawAspects(QPainter *painter, const QList<Aspect> &list, double rotation1,
                                        double rotation2, float radius)
{
    const float glyphBox = static_cast<float>(m_glyphSize * 1.5);
    atCentre(painter, [&] {
        for (const Aspect &aspect : list) {
            painter->setPen(glyphPen(aspect.color));
            const QPointF p1 = arcPoint(radius, aspect.lon1 + 180 - rotation1);
            const QPointF p2 = arcPoint(radius, aspect.lon2 + 180 - rotation2);
            const float length = static_cast<float>(QLineF(p1, p2).length());
            // Half the gap left in the line for the glyph, as a fraction of the line; short
            // lines and records of no aspect stay unbroken and carry no glyph.
            const float gap = length / glyphBox > 5 && aspect.id != -1 ? glyphBox / (2 * length) : 0.0f;
            // Adverse aspects carry their glyph near the other end than harmonious ones.
            const float at = aspect.colorClass == 2 ? 0.8f : 0.2f;
            const QPointF from = p1.x() > p2.x() ? p1 : p2;
            const QPointF to = p1.x() > p2.x() ? p2 : p1;
            const QPointF middle = from + at * (to - from);
            if (gap == 0.0f) {
                painter->drawLine(p1, p2);
                continue;
            }
            painter->drawLine(from, from + (at - gap) * (to - from));
            painter->drawLine(from + (at + gap) * (to - from), to);

            const QFont font = glyphFont(static_cast<int>(glyphBox));
            const QPointF topLeft = middle - QPointF(glyphBox, glyphBox);
            if (directDraw) {
                painter->setFont(font);
                painter->drawText(QRectF(topLeft, QSizeF(2 * glyphBox, 2 * glyphBox)), Qt::AlignCenter,
                                  aspect.glyph);
            } else {
                queuePlacement(GlyphPlacement::Aspect, 0, -1, aspectKey(aspect),
                               itemBox(topLeft, 2 * glyphBox, 2 * glyphBox), aspect.glyph, font, aspect.color);
            }
        }
    });
}

QRectF NatalCnartConstructor::itemBox(const QPointF &topLeft, float width, float height) const
{
    const double half = chartWidth / 2;
    return QRectF(topLeft.x() * itemScale - glyphInset + half, topLeft.y() * itemScale - glyphInset + half, width,
                  height);
}

void NatalCnartConstructor::queuePlacement(GlyphPlacement::Kind kind, int ringIndex, int id, const QString &key,
                                           const QRectF &box, const QString &text, const QFont &font,
                                           const QColor &colour)
{
    pendingPlacements << GlyphPlacement{kind, ringIndex, id, key, box, text, font, colour};
}

void NatalCnartConstructor::applyPlacements(const QList<GlyphPlacement> &placements, quint64 generation)
{
    // Painted before the data changed: the paint that follows the change places them anew.
    if (generation != dataGeneration)
        return;
    QSet<PainterLetter *> placed;
    for (const GlyphPlacement &placement : placements) {
        PainterLetter *item = nullptr;
        switch (placement.kind) {
        case GlyphPlacement::Point:
            item = placePointItem(placement.ring, placement.id);
            break;
        case GlyphPlacement::Sign:
            item = placeSignItem(placement.ring, placement.id);
            break;
        case GlyphPlacement::Aspect:
            item = placeAspectItem(placement.key);
            break;
        }
        item->setItemGeometry(placement.box);
        item->setGlyph(placement.text, placement.font, placement.colour);
        item->setVisible(true);
        placed.insert(item);
    }
    hideItemsOtherThan(placed);
}

PainterLetter *NatalCnartConstructor::placePointItem(int ringIndex, int id)
{
    // A ring without drawn points keeps an empty map, so every ring's map stays at its index.
    while (pointItems.size() <= ringIndex)
        pointItems << QMap<int, PainterLetter *>();
    PainterLetter *&item = pointItems[ringIndex][id];
    if (!item) {
        item = new PainterLetter(id, this);
        connect(item, &PainterLetter::mouseClick, this, &NatalCnartConstructor::searchNearesPlanet);
    }
    return item;
}

PainterLetter *NatalCnartConstructor::placeSignItem(int ringIndex, int signIndex)
{
    while (signItems.size() <= ringIndex)
        signItems << QMap<int, PainterLetter *>();
    PainterLetter *&item = signItems[ringIndex][signIndex];
    if (!item) {
        item = new PainterLetter(signIndex, this);
        connect(item, qOverload<QPointF, int>(&PainterLetter::startEvent), this,
                &NatalCnartConstructor::startEventLetterZodiac);
    }
    return item;
}

PainterLetter *NatalCnartConstructor::placeAspectItem(const QString &key)
{
    PainterLetter *&item = aspectItems[key];
    if (!item) {
        item = new PainterLetter(key, this);
        connect(item, &PainterLetter::mouseClick, this, &NatalCnartConstructor::searchNearesAspect);
    }
    return item;
}

void NatalCnartConstructor::hideItemsOtherThan(const QSet<PainterLetter *> &placed)
{
    QList<PainterLetter *> items = itemsInKeyOrder(pointItems) + itemsInKeyOrder(signItems);
    items << aspectItems.values();
    for (PainterLetter *item : qAsConst(items))
        item->setVisible(placed.contains(item));
}

void NatalCnartConstructor::dropStalePointItems()
{
    while (pointItems.size() > charts.size())
        qDeleteAll(pointItems.takeLast());
    for (int ring = 0; ring < pointItems.size(); ++ring) {
        QSet<int> ids;
        for (const Planet &point : charts.at(ring).planets)
            ids.insert(point.id);
        deleteStaleItems(pointItems[ring], ids);
    }
}

void NatalCnartConstructor::dropStaleSignItems()
{
    while (signItems.size() > charts.size())
        qDeleteAll(signItems.takeLast());
}

void NatalCnartConstructor::dropStaleAspectItems()
{
    QSet<QString> keys;
    for (const Aspect &aspect : qAsConst(aspects))
        keys.insert(aspectKey(aspect));
    deleteStaleItems(aspectItems, keys);
}

void NatalCnartConstructor::searchNearesPlanet(QPointF posClick)
{
    const QList<PainterLetter *> found = nearestLetters(itemsInKeyOrder(pointItems), posClick);
    if (found.isEmpty())
        return;
    QList<int> ids;
    for (const PainterLetter *item : found)
        ids << item->id();
    startEventLetterPlanet(found.first()->position(), ids);
}

void NatalCnartConstructor::startEventLetterPlanet(QPointF pos, QList<int> ids)
{
    QStringList lines;
    for (const int id : qAsConst(ids))
        lines << Planets::glyph(id) + QLatin1Char(' ') + capitalize(Planets::keyName(id));
    emit openToolTip(pos, ids.size(), lines.join(QLatin1Char('\n')));
}

void NatalCnartConstructor::searchNearesAspect(QPointF posClick)
{
    const QList<PainterLetter *> found = nearestLetters(aspectItems.values(), posClick);
    if (found.isEmpty())
        return;
    QStringList keys;
    for (const PainterLetter *item : found)
        keys << item->idStr();
    startEventLetterAspect(found.first()->position(), keys);
}

void NatalCnartConstructor::startEventLetterAspect(QPointF pos, QStringList listIdStr)
{
    // Overlapping glyphs of one kind of aspect (two trines) read as one line.
    QStringList lines;
    QSet<QString> glyphs;
    for (const Aspect &aspect : qAsConst(aspects)) {
        if (!listIdStr.contains(aspectKey(aspect)) || glyphs.contains(aspect.glyph))
            continue;
        glyphs.insert(aspect.glyph);
        lines << aspect.glyph + QLatin1Char(' ') + aspect.name;
    }
    emit openToolTip(pos, lines.size(), lines.join(QLatin1Char('\n')));
}

void NatalCnartConstructor::startEventLetterZodiac(QPointF pos, int id)
{
    const ZodiacSign sign = zodiacSignAt(id);
    emit openToolTip(pos, 1, sign.glyph + QLatin1Char(' ') + capitalize(sign.name));
}
