// The glyphs of the chart wheel: point glyphs with their ticks and retrograde marks, aspect
// lines with their glyphs, the clickable items standing for them on screen, and the tooltips
// a click on an item opens.
#include "NatalCnartConstructor.h"

#include "FormatDateTime.h"
#include "GlyphFont.h"
#include "NearestLetters.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "RingGlyphSpread.h"
#include "StaleItems.h"
#include "WheelGeometry.h"
#include "ZodiacSign.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>

using WheelGeometry::arcPoint;

namespace {

// The least room between two point glyphs and between a pointer line and its glyph, in wheel units.
constexpr double glyphGap = 2.0;

QPen glyphPen(const QColor &colour)
{
    return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// Aspects are told apart by their two points and the aspect's name.
QString aspectKey(const Aspect &aspect)
{
    // The ids go in as stored, so points 0 and 4 with the name trine give "0:4:trine" while the
    // reverse order gives another key. Queuing, pruning and the tooltip all build keys here, and
    // they match only while they share this format.
    return QStringLiteral("%1:%2:%3").arg(QString::number(aspect.id1), QString::number(aspect.id2), aspect.name);
}

// Rings come in index order and, within a ring, items in ascending key order, because QMap keeps
// its keys sorted.
template<typename Key>
QList<PainterLetter *> itemsInKeyOrder(const QList<QMap<Key, PainterLetter *>> &maps)
{
    QList<PainterLetter *> items;
    for (const auto &map : maps)
        items << map.values();
    return items;
}

} // namespace

// Works in two passes, because no glyph's angle is settled until the whole ring is known: the
// first collects the bodies with their ink boxes, then spread() moves the crowded ones aside, and
// the second pass paints. bodies, glyphs and shownAngles share one index, so a point skipped in
// the first pass must be skipped in all three.
void NatalCnartConstructor::drawPoints(QPainter *painter, int ringIndex, const NatalData &ring, double rotation,
                                       int tick, float base, float depth)
{
    const Planets planets;
    const float glyphBox = m_glyphSize * 1.8f;
    const float stepDepth = depth / 5;
    const QFont font = GlyphFont::atPixelSize(static_cast<int>(glyphBox));
    // On screen the glyph items keep their font size while the rings are shrunk to fit: their
    // ink is larger in wheel units by as much.
    const double inkScale = directDraw || itemScale <= 0 ? 1.0 : 1.0 / itemScale;

    QList<Planet> bodies;
    QVector<RingGlyphSpread::Glyph> glyphs;
    for (const Planet &point : ring.planets) {
        if (!point.isBody)
            continue;
        const QRectF ink = inkAboutCentre(font, Planets::glyph(point.id));
        // The ink rectangle is measured from the glyph's centre, so its corner is scaled along
        // with its size. With itemScale 0.5, a box at (-6, -8) of 12 by 16 becomes (-12, -16) of
        // 24 by 32, still about the same centre.
        const QRectF scaledInk(ink.topLeft() * inkScale, ink.size() * inkScale);
        // Higher levels stand nearer the base radius. With base 200 and depth 50 a step is 10, so
        // level 0 lands at 240 and level 4 at 200, before the inset is taken off.
        const float stackRadius = (4 - point.level) * stepDepth + base;
        bodies << point;
        // A point whose longitude equals the rotation stands at 180 degrees. The angle may pass a
        // full turn (350 + 180 - 10 = 520); spread() brings it within a turn for its own work and
        // gives the result back in the caller's turn.
        glyphs << RingGlyphSpread::Glyph{point.longitude + 180 - rotation, stackRadius - glyphInset, scaledInk};
    }
    const QVector<double> shownAngles = RingGlyphSpread::spread(glyphs, glyphGap);

    atCentre(painter, [&] {
        for (int k = 0; k < bodies.size(); ++k) {
            const Planet &point = bodies.at(k);
            const RingGlyphSpread::Glyph &glyph = glyphs.at(k);
            const QColor colour = planets.color(point.id);
            painter->setPen(glyphPen(colour));
            const double angle = glyph.angle;
            // Two marks lie on the point's true degree, whatever happens to its glyph. With base
            // 200 and tick 12 the first runs from 198 to 202 and the second from 210 to 214, where
            // a pointer line would begin.
            painter->drawLine(arcPoint(base - tick / 6.0f, angle), arcPoint(base + tick / 6.0f, angle));
            const QPointF tickEnd = arcPoint(base + 7 * tick / 6.0f, angle);
            painter->drawLine(arcPoint(base + 5 * tick / 6.0f, angle), tickEnd);

            const double shown = shownAngles.at(k);
            const QPointF centre = arcPoint(glyph.radius, shown);
            // A glyph moved aside for its neighbours points to its own degree.
            if (QLineF(centre, arcPoint(glyph.radius, angle)).length() >= 1.0)
                drawPointer(painter, tickEnd, centre, glyph.ink.translated(centre));

            const QPointF topLeft = centre - QPointF(glyphBox, glyphBox);
            const QString text = Planets::glyph(point.id);
            if (directDraw) {
                painter->setFont(font);
                painter->drawText(QRectF(topLeft, QSizeF(2 * glyphBox, 2 * glyphBox)), Qt::AlignCenter, text);
            } else {
                // Nothing is painted for the glyph in this branch: the record waits for
                // drawPlacedGlyphs. The mark is the tick's end, not the box's centre, so the item
                // still knows its true degree when the glyph has been moved aside.
                queuePlacement(GlyphPlacement::Point, ringIndex, point.id, QString(),
                               itemBox(topLeft, 2 * glyphBox, 2 * glyphBox), text, font, colour,
                               itemPoint(tickEnd));
            }

            // The worker marks direct motion 0 (elsewhere 2): only 1 means retrograde.
            if (showRetrograde && point.retrograde == 1) {
                QFont small = font;
                small.setPixelSize(static_cast<int>(glyphBox * 0.5f));
                // Changing the painter's font does not reach the point glyphs: a queued one
                // carries its own font, and the direct branch sets the font again for each point.
                painter->setFont(small);
                // The letter uses the shown angle, so it follows a glyph that was moved aside.
                painter->drawText(QRectF(arcPoint(glyph.radius + glyphInset, shown), QSizeF(glyphBox, glyphBox)),
                                  Qt::AlignCenter, QStringLiteral("R"));
            }
        }
    });
}

void NatalCnartConstructor::drawPointer(QPainter *painter, const QPointF &from, const QPointF &to, const QRectF &ink)
{
    // The line ends where it meets the glyph's ink, a gap short of it; none where the degree's
    // mark lies under the glyph.
    const QRectF clear = ink.adjusted(-glyphGap, -glyphGap, glyphGap, glyphGap);
    if (clear.contains(from))
        return;
    const QPointF step = to - from;
    double enter = 0.0;
    double leave = 1.0;
    const double starts[] = {from.x(), from.y()};
    const double steps[] = {step.x(), step.y()};
    const double lows[] = {clear.left(), clear.top()};
    const double highs[] = {clear.right(), clear.bottom()};
    // Each axis gives the stretch of the line, as fractions of its length, that lies between the
    // box's two sides; the box is entered at the latest entry. From (0, 0) to (100, 50) with a box
    // of x 80 to 120 and y 30 to 70, x gives 0.8 to 1.2 and y gives 0.6 to 1.4, so the line stops
    // at 0.8, the point (80, 40).
    for (int axis = 0; axis < 2; ++axis) {
        // A line that does not move along this axis would divide by zero here, so the axis sets no
        // limit.
        if (steps[axis] == 0.0)
            continue;
        double t1 = (lows[axis] - starts[axis]) / steps[axis];
        double t2 = (highs[axis] - starts[axis]) / steps[axis];
        // A line running towards smaller coordinates meets the high side first, which would leave
        // entry and exit reversed.
        if (t1 > t2)
            std::swap(t1, t2);
        enter = std::max(enter, t1);
        leave = std::min(leave, t2);
    }
    // An entry later than the exit means the line misses the box, and it is then drawn in full to
    // the glyph's centre.
    const double reach = enter <= leave ? enter : 1.0;
    painter->drawLine(from, from + reach * step);
}

QRectF NatalCnartConstructor::inkAboutCentre(const QFont &font, const QString &text)
{
    // Text drawn centred in a box: its advance centred across, its line (ascent over descent)
    // centred down.
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    // The measured ink is relative to the start of the baseline, so it is shifted to be relative
    // to the box's centre. With advance 20, ascent 16 and descent 4 the shift is (-10, 6): the
    // baseline lies 6 below the centre.
    return ink.translated(-metrics.horizontalAdvance(text) / 2, metrics.ascent() - metrics.height() / 2);
}

// Each end is turned by its own rotation, so the two points may belong to differently turned
// charts. Both ends lie on the same radius, which makes every line a chord of one circle.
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
            // The end with the larger x comes first, so the glyph's side depends on the aspect's
            // class and not on the order in which its points are stored.
            const QPointF from = p1.x() > p2.x() ? p1 : p2;
            const QPointF to = p1.x() > p2.x() ? p2 : p1;
            const QPointF middle = from + at * (to - from);
            // An unbroken line queues no placement, so an item left from an earlier paint of the
            // same aspect is hidden by applyPlacements.
            if (gap == 0.0f) {
                painter->drawLine(p1, p2);
                continue;
            }
            // With a glyphBox of 15 and a length of 150 the gap is 0.05: for a glyph at 0.2 the
            // line stops at 0.15 and resumes at 0.25, leaving 15 units open. A line is broken only
            // when longer than five boxes, which keeps the gap under 0.1 and both pieces inside
            // the line.
            painter->drawLine(from, from + (at - gap) * (to - from));
            painter->drawLine(from + (at + gap) * (to - from), to);

            const QFont font = GlyphFont::atPixelSize(static_cast<int>(glyphBox));
            const QPointF topLeft = middle - QPointF(glyphBox, glyphBox);
            if (directDraw) {
                painter->setFont(font);
                painter->drawText(QRectF(topLeft, QSizeF(2 * glyphBox, 2 * glyphBox)), Qt::AlignCenter,
                                  aspect.glyph);
            } else {
                // An aspect is found by its key alone; the ring 0 and id -1 only fill the record.
                // With no mark given, the box's centre serves as one.
                queuePlacement(GlyphPlacement::Aspect, 0, -1, aspectKey(aspect),
                               itemBox(topLeft, 2 * glyphBox, 2 * glyphBox), aspect.glyph, font, aspect.color);
            }
        }
    });
}

// Moves a corner from wheel units about the centre to item coordinates. Only the position is
// scaled, while width and height are taken as they are. With chartWidth 600, itemScale 0.5 and an
// inset of 4, the corner (100, -40) goes to (346, 276).
QRectF NatalCnartConstructor::itemBox(const QPointF &topLeft, float width, float height) const
{
    const double half = chartWidth / 2;
    return QRectF(topLeft.x() * itemScale - glyphInset + half, topLeft.y() * itemScale - glyphInset + half, width,
                  height);
}

// Uses the same scale and origin as itemBox but without the inset, since it maps a bare point and
// not a glyph's box.
QPointF NatalCnartConstructor::itemPoint(const QPointF &point) const
{
    const double half = chartWidth / 2;
    return point * itemScale + QPointF(half, half);
}

void NatalCnartConstructor::queuePlacement(GlyphPlacement::Kind kind, int ringIndex, int id, const QString &key,
                                           const QRectF &box, const QString &text, const QFont &font,
                                           const QColor &colour, const std::optional<QPointF> &mark)
{
    pendingPlacements << GlyphPlacement{kind, ringIndex, id, key, box, mark.value_or(box.center()), text, font,
                                        colour};
}

void NatalCnartConstructor::drawPlacedGlyphs(QPainter *painter) const
{
    // As the glyph item would paint itself: centred in its box, truncated to whole pixels, at
    // the item's position.
    painter->setBrush(QBrush(QColor(QStringLiteral("#7D7D7D")), Qt::SolidPattern));
    for (const GlyphPlacement &placement : pendingPlacements) {
        const QRectF box = PainterLetterCommon::itemRect(placement.box);
        painter->setFont(placement.font);
        painter->setPen(placement.colour);
        painter->drawText(box, Qt::AlignCenter, placement.text);
    }
}

void NatalCnartConstructor::applyPlacements(const QList<GlyphPlacement> &placements, quint64 generation)
{
    // Painted before the data changed: the paint that follows the change places them anew.
    if (generation != dataGeneration)
        return;
    QSet<PainterLetter *> placed;
    for (const GlyphPlacement &placement : placements) {
        PainterLetter *item = nullptr;
        // The item is used straight after the switch without a null check, so a new kind of
        // placement needs a case of its own here.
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
        item->setMark(placement.mark);
        item->setGlyph(placement.text, placement.font, placement.colour);
        item->setVisible(true);
        placed.insert(item);
    }
    // Items without a placement in this paint are hidden, not deleted, so a later paint can show
    // them again with their connections intact.
    hideItemsOtherThan(placed);
}

PainterLetter *NatalCnartConstructor::placePointItem(int ringIndex, int id)
{
    // A ring without drawn points keeps an empty map, so every ring's map stays at its index.
    while (pointItems.size() <= ringIndex)
        pointItems << QMap<int, PainterLetter *>();
    // The map inserts a null pointer for a new id, and the reference lets the new item be stored
    // in that same slot. The click is therefore connected once per item, however often it is
    // placed.
    PainterLetter *&item = pointItems[ringIndex][id];
    if (!item) {
        item = new PainterLetter(id, this);
        // The item draws nothing itself; its glyph is painted by drawPlacedGlyphs, and the item is
        // there to take clicks.
        item->setFlag(ItemHasContents, false);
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
        item->setFlag(ItemHasContents, false);
        // A sign's click goes straight to its tooltip with the sign's index, without the search
        // for neighbouring glyphs that points and aspects go through.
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
        item->setFlag(ItemHasContents, false);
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
    // Surplus rings go first, so that charts.at(ring) below stays in range. With three item rings
    // and one chart, rings 2 and 1 are deleted and only ring 0 is compared. Placements name items
    // by ring and id or by key, not by pointer, so they do not dangle.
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
    // Only whole rings are dropped; in the rings that remain, signs that are no longer placed are
    // merely hidden.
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
    // All rings are searched together, so the same body in two overlapping rings gives its id
    // twice and two lines in the tooltip.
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
    // Lines follow the order of the aspect list, not nearness to the click. Two trines and a
    // square under the click give two lines, and the count sent is taken after this merging; a key
    // that is no longer in the list adds nothing.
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
