#pragma once

#include "AstroSettings.h"
#include "GlyphPlacement.h"
#include "MapBackground.h"
#include "MapDrawing.h"
#include "PersonalData.h"
#include "RequestTracker.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <memory>

class GlyphKeyWalk;
class Mediator;
class PainterLetter;
class QSettings;
class QThread;

// The astro-cartography map of the map page and of printed reports: for the local moment, every
// enabled point's glyph where it stands in the zenith and its horizon line over a world map, the
// night side shaded, a clicked glyph naming the points under it and tinting where its first point
// is above the horizon. Saves itself as a PNG picture or a KML document.
//
// On screen it follows the Mediator (data changes and the map page becoming current) and keeps
// its background style in the settings store; each calculation runs on a worker thread of its
// own, and a result older than the one shown is dropped. A report builds it with isPrint true
// (no Mediator, glyphs painted as text), sets the size and data, waits for calcFinish and
// paints it. GUI thread; paint may run on the scene's render thread while the GUI thread waits.
class ProjectionOnMap : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QStringList listStyle READ listStyle CONSTANT)
    Q_PROPERTY(QString dateTime READ dateTimeText NOTIFY dateTimeChanged)
    Q_PROPERTY(int indexStyle READ indexStyle WRITE setIndexStyle)
    Q_PROPERTY(int contentWidth READ contentWidth NOTIFY contentWidthChanged)
    // The glyph the arrow keys chose, in the map's coordinates; empty while none is.
    Q_PROPERTY(QRectF keyRect READ keyRect NOTIFY keyRectChanged)

public:
    explicit ProjectionOnMap(bool isPrint = false);
    ~ProjectionOnMap() override;

    QStringList listStyle() const { return styleNames; }
    // The local data's moment in the user's date order with hours and minutes.
    QString dateTimeText() const;
    int indexStyle() const { return m_indexStyle; }
    // A new style is stored (on the map page only, not for a report), its picture chosen and
    // the map repainted.
    void setIndexStyle(int style);
    int contentWidth() const { return m_contentWidth; }
    QRectF keyRect() const;

    // Report side: the size to paint at instead of the item's, then the report's data.
    void setPrintSize(float width, float height);
    void setReportData(const PersonalData &personalData, const PersonalData &localData,
                       const AstroSettings &chartSettings, const QDateTime &date);

    // Custom settings ("map" group) on or off, then a new calculation.
    Q_INVOKABLE void updateSettings(bool custom);
    // Asks for a file name and saves the map as PNG or KML; a file of that name is replaced only
    // when the user agreed to it. The file is painted and written on a thread of its own, from a
    // copy of the map as it was when the name was given; then saveDone, and a failed write is
    // shown in a box, a written one opened.
    Q_INVOKABLE void save();
    // The background save of a chosen name, as save() does after its questions.
    void saveInBackground(const QString &fileName);
    // Writes the map to a file by its suffix (".png" or ".kml", any case), replacing the file
    // whole or leaving it untouched. False with a readable reason when nothing was written.
    bool saveTo(const QString &fileName, QString *error);
    // The name with the suffix of the chosen filter appended when it has neither known suffix.
    static QString withFilterSuffix(const QString &fileName, const QString &filter);

    // The map at 2000 layout units wide, glyphs painted as text, on white.
    QImage mapImage();
    // Each point's horizon line in map degrees, by point id.
    QMap<int, QMap<float, float>> horizonLines() const { return curves; }
    QMap<int, QPointF> mapPoints() const { return points; }
    // The map rectangle of the last paint.
    QRectF mapRect() const { return lastMap; }
    QString backgroundFile() const { return backgroundPath; }
    QMap<int, PainterLetter *> glyphItems() const { return letters; }

    void paint(QPainter *painter) override;
    // The whole map into a rectangle; isPrintDrawing paints the glyphs as text instead of
    // placing the glyph items.
    void drawMap(QPainter *painter, const QRectF &map, bool isPrintDrawing);

public slots:
    void hideAreaPlanet();
    // The glyphs under a click, the nearest first, named in the tooltip.
    void searchNearesPlanet(QPointF posClick);

signals:
    void dateTimeChanged();
    void contentWidthChanged();
    // Every result; a report waits for it.
    void calcFinish();
    void openToolTip(QPointF pos, int collumn, QString info);
    void closeToolTip();
    // A save started by save() or saveInBackground() has ended.
    void saveDone(const QString &fileName, bool written);
    void keyRectChanged();

protected:
    // On screen the map is in the Tab order: the arrow keys choose a glyph and show its tooltip,
    // as a press on it does (GlyphKeyWalk).
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    // Recomputes when the data change (0) and when the map page becomes current (4).
    void updateData(PersonalData pers, PersonalData localData, PersonalData partner, TypeUpdate type);
    void result(QMap<int, QPointF> planetPoints, quint64 request);
    void showAreaPlanet(QPointF pos, QList<int> ids);

private:
    void startCalculation();
    // What the map shows now, as a copy any thread may paint.
    MapDrawing drawing() const;
    void saveFinished(const QString &fileName, bool written, const QString &error);
    AstroSettings settingsOfGroup() const;
    void setBackgroundFile(int style);
    void applyPlacements(const QList<GlyphPlacement> &placements, quint64 generation);
    void removeStaleGlyphs();
    void announceContentWidth(int width);

    Mediator *mediator = nullptr;
    std::unique_ptr<QSettings> store;
    QMap<int, QPointF> points;
    QMap<int, QMap<float, float>> curves;
    QMap<int, PainterLetter *> letters;
    QRectF lastMap;
    bool isCustom = false;
    QStringList styleNames;
    int m_indexStyle = 0;
    int m_contentWidth = 0;
    QString backgroundPath;
    MapBackground background;
    float printWidth = 0.0f;
    float printHeight = 0.0f;
    int selectedId = -1;
    bool noData = true;
    const bool isPrint;
    PersonalData personal;
    PersonalData local;
    AstroSettings settings;
    RequestTracker requests;
    // The moment each request still running computes for, and the moment of the points shown:
    // the date the map names and writes is that of its points, not of a request still running.
    QHash<quint64, QDateTime> pendingMoments;
    QDateTime shownMoment;
    // The saves still writing; waited for when the view goes.
    QList<QThread *> saves;
    // Counts results, so that glyph placements painted before a result are not applied after it.
    quint64 generation = 0;
    // On screen only.
    GlyphKeyWalk *glyphWalk = nullptr;
};
