#pragma once

#include "Aspect.h"
#include "AstroSettings.h"
#include "GlobalEnums.h"
#include "NatalData.h"
#include "PersonalData.h"
#include "PreparedImage.h"
#include "RequestTracker.h"
#include "ShownPaintedItem.h"
#include "TypeUpdate.h"
#include "WheelDrawnState.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>

class CalculateNatalChart;
class Mediator;
class GlyphKeyWalk;
class NatalCnartConstructor;
class QQuickWindow;
class QSettings;
class ThreadCreate;

// The chart wheel of the wheel page and of printed reports: one chart or two charts as two
// rings, by typeNatal. It computes them from its own copies of the person, local and partner
// data on a worker thread of its own, kept between requests, whenever the data change (once a
// second while the clock runs) and draws them through a wheel painter of the chosen style ("Default" or "Simple") and alignment.
//
// On screen it follows the Mediator and keeps its style and alignment in the settings store.
// A report builds it with the print constructor, sets the size and options, hands it the
// report's data and paints it once the result is in (dataChanged). GUI thread only; on screen
// the wheel of a result is painted on the GUI thread when it arrives (or when the wheel gets
// its size, or its window has put out its first frame, if that comes later) into an image made
// ahead where it can be, and handed to the scene as an image; other repaints may run on the scene's render thread while the GUI thread
// waits.
class NatalChart : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QStringList listStyle READ listStyle CONSTANT)
    Q_PROPERTY(int indexStyle READ indexStyle WRITE setIndexStyle NOTIFY indexStyleChanged)
    Q_PROPERTY(QStringList listAlignNatal READ listAlignNatal CONSTANT)
    Q_PROPERTY(int indexAlignNatal READ indexAlignNatal WRITE setIndexAlignNatal NOTIFY indexAlignNatalChanged)
    Q_PROPERTY(GlobalEnums::TypeNatal typeNatal READ typeNatal WRITE setTypeNatal)
    Q_PROPERTY(QVariant astroSettings READ astroSettings WRITE setAstroSettings)
    Q_PROPERTY(bool isCustom READ isCustom WRITE setIsCustom)
    Q_PROPERTY(QDateTime calculateDate READ calculateDate WRITE setCalculateDate)
    // The glyph the arrow keys chose, in the wheel's coordinates; empty while none is.
    Q_PROPERTY(QRectF keyRect READ keyRect NOTIFY keyRectChanged)

public:
    // The wheel page's item.
    explicit NatalChart(QQuickItem *parent = nullptr);
    // isPrint true: a report's wheel, not connected to the Mediator, its glyphs painted as text.
    NatalChart(bool isPrint, QQuickItem *parent);
    ~NatalChart() override;

    QStringList listStyle() const { return styleNames; }
    int indexStyle() const { return m_indexStyle; }
    // 0 "Default", 1 "Simple" (stored); any other value is stored and changes nothing.
    void setIndexStyle(int style);

    QStringList listAlignNatal() const { return alignNames; }
    int indexAlignNatal() const { return m_indexAlignNatal; }
    // 0 "Align Zodiac", 1 "Align Asc" (stored); any other value is stored and changes nothing.
    void setIndexAlignNatal(int align);

    GlobalEnums::TypeNatal typeNatal() const { return static_cast<GlobalEnums::TypeNatal>(m_typeNatal); }
    QRectF keyRect() const;
    // A new chart type is computed at once.
    void setTypeNatal(GlobalEnums::TypeNatal type);

    // The view's own chart settings, used while isCustom is set; nothing is recomputed.
    QVariant astroSettings() const { return QVariant::fromValue(customSettings); }
    void setAstroSettings(const QVariant &settings);
    bool isCustom() const { return m_isCustom; }
    void setIsCustom(bool custom) { m_isCustom = custom; }
    // The local data's moment; nothing is recomputed.
    QDateTime calculateDate() const { return local.dateTime(); }
    void setCalculateDate(const QDateTime &date);

    // Starts one calculation with the data, chart type and settings as they are now.
    Q_INVOKABLE void startCalculate();

    // Report side, in this order: size, options, then data (or painting at once for a preview).
    // The wheel's side in pixels while greater than 0, instead of the item's width.
    void setPrintWidth(double width);
    // Style and alignment for this report only (nothing is stored); the chart type's number
    // of sample rings is shown until data are given.
    void setReportOptions(int style, int align, int chartType);
    // From here on the wheel shows the result of these data or nothing, never the sample.
    void setReportData(const PersonalData &personal, const PersonalData &localData, const PersonalData &partnerData,
                       const AstroSettings &settings, const QDateTime &date);

    void paint(QPainter *painter) override;

    // The charts (inner ring first) and the aspects the newest result drew; empty until then.
    QList<NatalData> shownCharts() const { return charts; }
    QList<Aspect> shownAspects() const { return aspects; }

public slots:
    // Recomputes on a change of the data (0) and on the clock's tick (1) only.
    void updateData(PersonalData pers, PersonalData localData, PersonalData partnerData, TypeUpdate type);

signals:
    void indexStyleChanged();
    void indexAlignNatalChanged();
    // A result is stored and a repaint requested; the report waits for it.
    void dataChanged();
    void stopCalcThread();
    void openToolTip(QPointF pos, int collumn, QString info);
    void closeToolTip();
    // A press outside the wheel's circle, at the item's integer position.
    void clickedOutsideCircle(int posX, int posY);
    void keyRectChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    // On screen the wheel is in the Tab order: the arrow keys choose a glyph and show its
    // tooltip, as a press on it does (GlyphKeyWalk).
    void keyPressEvent(QKeyEvent *event) override;
    // A new window: nothing is drawn for it until it has swapped a frame.
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // A new size on screen: the image for it is made ahead, and the wheel drawn before the frame.
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    // Draws the picture for the size the wheel now has, with its glyph items placed, before the
    // frame's scene is built: a result that came while the wheel had no size yet, or before its
    // window's first frame (at start), is shown in the next frame as a later result is, as one
    // image with its items in place, not painted into a node of its own while the scene is built.
    void updatePolish() override;
    // On screen, the picture of the newest result as an image node; otherwise a painted node.
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private slots:
    void result(QList<NatalData> lNatal, QList<Aspect> aspSynastry, quint64 request);
    // The window's first frame since the wheel came into it is out: the wheel is drawn for the next.
    void takeWindowFrame();

private:
    void setUp();
    // From now on the wheel waits for a frame of this window (none: no window) before it draws.
    void awaitWindowFrame(QQuickWindow *shownIn);
    void paintWheel(QPainter *painter);
    // Paints the wheel of the current data into picture, on the GUI thread; hidden, lets the
    // picture go.
    void drawPicture();
    // Anything but new data changed the wheel: the next paint draws it anew.
    void redraw();
    // The picture shown would look the same drawn from the current data.
    bool pictureShowsCurrentData() const;
    WheelDrawnState currentState() const;
    // The picture's size in pixels for an item size.
    QSize picturePixels(const QSizeF &itemSize) const;
    void applyStyle(int style);
    void replacePainter(int style);
    void connectPainter();
    void giveShowRetrograde(bool show);
    AstroSettings settingsInUse() const;
    bool retrogradeFlagInUse() const;

    QList<NatalData> charts;
    QList<Aspect> aspects;
    Mediator *mediator = nullptr;
    std::unique_ptr<QSettings> store;
    NatalCnartConstructor *wheel = nullptr;
    // On screen only.
    GlyphKeyWalk *glyphWalk = nullptr;
    AstroSettings customSettings;
    PersonalData personal;
    PersonalData local;
    PersonalData partner;
    double printWidth = 0.0;
    QStringList styleNames;
    QStringList alignNames;
    int m_indexStyle = 0;
    int m_indexAlignNatal = 0;
    int m_typeNatal = GlobalEnums::Current;
    bool m_isCustom = false;
    const bool isPrint;
    // The painter's own retrograde-mark flag, handed on when the style replaces the painter.
    bool showRetrograde = false;
    // The on-screen wheel of the newest result, painted when it arrived; paint() hands it on
    // while it is current and of the item's size. The scene's texture shares its pixels. A new
    // wheel is drawn over them where the scene reads them only in its frames on this thread
    // (canDrawInPlace, set at each frame); elsewhere into a new image, the one before going
    // back to the system as soon as the scene lets go of it (MappedImage). Either way the wheel
    // holds one image at rest.
    QImage picture;
    bool canDrawInPlace = false;
    // On screen: the wheel's window has swapped a frame since the wheel came into it. Until then
    // the wheel draws nothing and shows nothing, so that the window's first frame (the program's
    // start) never waits for a wheel to be drawn; the wheel comes in the frame after it.
    bool windowFrameOut = false;
    QMetaObject::Connection windowFrames;
    // The image of the next size the wheel is shown at, made ahead on a worker.
    PreparedImage nextPicture;
    QSizeF pictureSize;
    bool pictureCurrent = false;
    // What the picture shows: a result that would draw it alike (most ticks of the clock) is
    // kept without drawing or a frame.
    WheelDrawnState pictureState;
    // Counts the pictures drawn. The scene's node is an image node of picture nodePicture while
    // nodeIsImage; both are used on the render thread while the GUI thread waits.
    quint64 pictureNumber = 0;
    quint64 nodePicture = 0;
    bool nodeIsImage = false;
    // The one worker of this wheel, made at the first calculation and kept on its thread (the
    // runner is a child of the wheel and ends with it).
    ThreadCreate *runner = nullptr;
    CalculateNatalChart *worker = nullptr;
    // The inputs the worker holds. Each input handed reaches the worker's thread as an event of
    // its own that wakes it; a tick of the clock changes the local moment alone, so only the
    // inputs that changed are handed again.
    AstroSettings handedSettings;
    int handedType = -1;
    PersonalData handedPersonal;
    PersonalData handedLocal;
    PersonalData handedPartner;
    // A result older than the one shown must not replace it.
    RequestTracker requests;
    // The painter holds only its built-in sample model.
    bool showsSample = true;
    // A report asked for real data: until they come the wheel stays empty, never invented.
    bool sampleForbidden = false;
};
