#pragma once

#include "Aspect.h"
#include "GlyphPlacement.h"
#include "NatalData.h"
#include "SignSegment.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QSet>
#include <QStringList>

#include <optional>

class PainterLetter;

// Paints the chart wheel of one chart, or of two charts as two rings, onto the painter of the
// view that owns it: zodiac and house rings, house lines, the Ascendant and Midheaven axes and
// markers, the point glyphs and the aspect lines. The owner sets the chart width before every
// paint; the wheel centre is the middle of that square.
//
// On screen each glyph is painted with the wheel, in the item's own pixels and font size, and
// a clickable item without contents of its own stands over it (a child of this item) to take
// the presses; for reports and printing (direct draw) every glyph is painted as text at the
// wheel's scale instead. The glyphs never move but with the wheel, so painting them with it
// spares the scene a node of its own for each of them to walk at every frame of the window.
// The sign segments of the zodiac ring are the style's: each style implements drawSignSegment
// with the segment operations offered here.
//
// Under a Qt Quick scene paint runs on the render thread while the GUI thread waits; the glyph
// items are then placed on the wheel's own thread right after the paint.
class NatalCnartConstructor : public QQuickPaintedItem
{
    Q_OBJECT
public:
    NatalCnartConstructor(const bool &directDraw, QQuickItem *parent = nullptr);
    ~NatalCnartConstructor() override;

    // The side of the square drawing area; the wheel's diameter is 7/8 of it.
    void setChartWidth(double x);
    double diameter() const;

    // One chart per ring, inner first. An empty list keeps what is shown.
    void setNatalData(const QList<NatalData> &list);
    void setAspects(const QList<Aspect> &list);
    // 0 "Align Zodiac": every ring turned by the first chart's Ascendant, one zodiac band
    // outside all rings; 1 "Align Asc": each ring turned by its own Ascendant with its own band.
    void setAlignNatal(int align);
    void setShowRetrograde(bool show);

    // Sample charts shown until computed charts arrive (and in the report designer).
    void loadSample();
    void loadSampleSingle();
    void loadSampleDouble();

    // Leaves the painter translated and scaled; callers that go on drawing save and restore it.
    void paint(QPainter *painter) override;

signals:
    void openToolTip(QPointF pos, int collumn, QString info);
    void closeToolTip();

protected:
    virtual void drawSignSegment(QPainter *painter, const int &ringIndex, SignSegment segment, float inner,
                                 float width, double start, double span) = 0;

    // The annular sector of a segment, with the painter's current pen and brush.
    void fillSegmentBand(QPainter *painter, const SignSegment &segment, float inner, float width, double start,
                         double span);
    // The bevelled rim: the outer tenth of the band and a one-degree strip along its end edge.
    void drawSegmentRim(QPainter *painter, const SignSegment &segment, float inner, float width, double start,
                        double span);
    // The sign glyph centred at (radius, angle): painted, or its sign item placed there.
    void drawSegmentGlyph(QPainter *painter, const int &ringIndex, const SignSegment &segment, float radius,
                          double angle, const QString &text, const QFont &font, const QColor &colour);

    int glyphSize() const;

    QColor backgroundColor;
    QColor lineColor;

private slots:
    void startEventLetterZodiac(QPointF pos, int id);
    void startEventLetterPlanet(QPointF pos, QList<int> ids);
    void startEventLetterAspect(QPointF pos, QStringList listIdStr);
    void searchNearesAspect(QPointF posClick);
    void searchNearesPlanet(QPointF posClick);

private:
    struct Ring
    {
        float inner;
        float outer;
    };

    // Runs the drawing with the painter's origin at the wheel centre.
    template<typename Draw>
    void atCentre(QPainter *painter, Draw draw) const;

    NatalData makeSampleChart();
    void paintAlignAsc(QPainter *painter, const QList<Ring> &rings, float aspectRadius, int band);
    void paintAlignZodiac(QPainter *painter, const QList<Ring> &rings, float aspectRadius, int band);

    void drawSigns(QPainter *painter, int ringIndex, float inner, float width, double rotation);
    void drawHouses(QPainter *painter, int ringIndex, float inner, float width, double rotation);
    void drawHouseSegment(QPainter *painter, const SignSegment &segment, float inner, float width, double start,
                          double span);
    void drawHouseLines(QPainter *painter, int ringIndex, float radius, float length, double rotation);
    void drawMcAxis(QPainter *painter, float r1, float r2, double x);
    void drawAscAxis(QPainter *painter, float rIn, float rOut, double x);
    void drawMcMarker(QPainter *painter, float p, float r, double x);
    void drawAscMarker(QPainter *painter, float p, float r, double x);
    // The marker's label beside its arrowhead; x is the screen angle the arrow points to.
    void drawMarkerLabel(QPainter *painter, float r, double x, const QString &label);
    void drawArrow(QPainter *painter, float r, double x);

    void drawPoints(QPainter *painter, int ringIndex, const NatalData &ring, double rotation, int tick, float base,
                    float depth);
    // The thin line from the mark of a point's degree to its glyph moved aside.
    void drawPointer(QPainter *painter, const QPointF &from, const QPointF &to, const QRectF &ink);
    // The ink of a text drawn centred on a point, relative to that point.
    static QRectF inkAboutCentre(const QFont &font, const QString &text);
    void drawAspects(QPainter *painter, const QList<Aspect> &list, double rotation1, double rotation2,
                     float radius);

    // Device box of a glyph whose box in wheel coordinates has the given top-left corner.
    QRectF itemBox(const QPointF &topLeft, float width, float height) const;
    // Device point of a point in wheel coordinates.
    QPointF itemPoint(const QPointF &point) const;
    // Painting only collects the glyph placements; the items follow on the wheel's own thread.
    // The mark is where a point glyph's degree is marked (the box's centre when not given).
    void queuePlacement(GlyphPlacement::Kind kind, int ringIndex, int id, const QString &key, const QRectF &box,
                        const QString &text, const QFont &font, const QColor &colour,
                        const std::optional<QPointF> &mark = std::nullopt);
    // The collected glyphs as their items stand, with the painter in the item's coordinates.
    void drawPlacedGlyphs(QPainter *painter) const;
    // Hands the collected placements to the items, on the wheel's thread.
    void handOverPlacements();
    void applyPlacements(const QList<GlyphPlacement> &placements, quint64 generation);
    PainterLetter *placePointItem(int ringIndex, int id);
    PainterLetter *placeSignItem(int ringIndex, int signIndex);
    PainterLetter *placeAspectItem(const QString &key);
    // A glyph the last paint did not draw must not stay visible (or clickable) where it was.
    void hideItemsOtherThan(const QSet<PainterLetter *> &placed);
    void dropStalePointItems();
    void dropStaleSignItems();
    void dropStaleAspectItems();

    QList<SignSegment> signSegments;
    QList<NatalData> charts;
    QList<Aspect> aspects;
    QList<QMap<int, PainterLetter *>> signItems;
    QList<QMap<int, PainterLetter *>> pointItems;
    QMap<QString, PainterLetter *> aspectItems;
    double chartWidth = 0.0;
    double m_diameter = 0.0;
    int m_glyphSize = 0;
    bool showRetrograde = false;
    int alignNatal = 0;
    float glyphInset = 0.0f;
    bool directDraw = false;
    float itemScale = 0.0f;
    QList<GlyphPlacement> pendingPlacements;
    // Counts data changes; placements of a paint made before the last change are dropped.
    quint64 dataGeneration = 0;
};

template<typename Draw>
void NatalCnartConstructor::atCentre(QPainter *painter, Draw draw) const
{
    const double half = chartWidth * 0.5;
    painter->translate(half, half);
    draw();
    painter->translate(-half, -half);
}
