#include "NatalChart.h"

#include "AppSettings.h"
#include "CalculateNatalChart.h"
#include "GlobalOptions.h"
#include "GlyphKeyWalk.h"
#include "MappedImage.h"
#include "Mediator.h"
#include "NatalChartClasical.h"
#include "NatalChartFirst.h"
#include "ThreadCreate.h"
#include "WheelOptionNames.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRendererInterface>
#include <QSettings>
#include <QThread>
#include <QtMath>

namespace {

// The records hold the same in every field, the hand-entered offset too, which their own
// comparison leaves out.
bool sameRecord(const PersonalData &a, const PersonalData &b)
{
    return a == b && a.utc == b.utc && a.useUtc == b.useUtc;
}

} // namespace

NatalChart::NatalChart(QQuickItem *parent)
    : ShownPaintedItem(parent)
    , isPrint(false)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setUp();
}

NatalChart::NatalChart(bool isPrint, QQuickItem *parent)
    : ShownPaintedItem(parent)
    , isPrint(isPrint)
{
    setAcceptedMouseButtons(isPrint ? Qt::NoButton : Qt::AllButtons);
    setUp();
}

NatalChart::~NatalChart()
{
    // Running workers belong to their ThreadCreate children, which wait for them and drop
    // their results; the painter goes before the Mediator is given back.
    delete wheel;
    wheel = nullptr;
    Mediator::release();
}

void NatalChart::setUp()
{
    mediator = Mediator::instance();
    store = constructAppSettings();

    wheel = new NatalChartFirst(isPrint, this);
    qRegisterMetaType<QList<NatalData>>("QList<NatalData>");
    qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
    if (!isPrint) {
        connect(mediator, &Mediator::dataUpdate, this, &NatalChart::updateData);
        setActiveFocusOnTab(true);
        glyphWalk = new GlyphKeyWalk(this);
        connect(glyphWalk, &GlyphKeyWalk::chosenChanged, this, &NatalChart::keyRectChanged);
    }
    connectPainter();
    wheel->setChartWidth(width());
    giveShowRetrograde(false);

    styleNames = natalStyleNames();
    alignNames = natalAlignNames();

    setIndexStyle(AppSettings::natalIndexStyle(*store));
    setIndexAlignNatal(AppSettings::natalIndexAlignNatal(*store));

    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    // Made in its window already, the item heard of no change of window.
    if (!isPrint)
        awaitWindowFrame(window());
}

void NatalChart::setIndexStyle(int style)
{
    if (style == m_indexStyle)
        return;
    AppSettings::setNatalIndexStyle(*store, style);
    applyStyle(style);
}

void NatalChart::applyStyle(int style)
{
    m_indexStyle = style;
    replacePainter(style);
    redraw();
    emit indexStyleChanged();
}

void NatalChart::replacePainter(int style)
{
    if (style == 0 || style == 1) {
        delete wheel;
        if (style == 0)
            wheel = new NatalChartFirst(isPrint, this);
        else
            wheel = new NatalChartClasical(isPrint, this);
        connectPainter();
        // A new painter starts on its sample model; without charts of the view's own it stays.
        showsSample = charts.isEmpty();
    }
    wheel->setNatalData(charts);
    wheel->setAspects(aspects);
    wheel->setAlignNatal(m_indexAlignNatal);
    wheel->setShowRetrograde(showRetrograde);
}

void NatalChart::connectPainter()
{
    connect(wheel, &NatalCnartConstructor::openToolTip, this, &NatalChart::openToolTip);
    connect(wheel, &NatalCnartConstructor::closeToolTip, this, &NatalChart::closeToolTip);
}

void NatalChart::giveShowRetrograde(bool show)
{
    showRetrograde = show;
    wheel->setShowRetrograde(show);
}

void NatalChart::setIndexAlignNatal(int align)
{
    if (align == m_indexAlignNatal)
        return;
    m_indexAlignNatal = align;
    AppSettings::setNatalIndexAlignNatal(*store, align);
    if (align == 0 || align == 1)
        wheel->setAlignNatal(align);
    wheel->setAspects(aspects);
    redraw();
    emit indexAlignNatalChanged();
}

void NatalChart::setTypeNatal(GlobalEnums::TypeNatal type)
{
    if (type == m_typeNatal)
        return;
    m_typeNatal = type;
    startCalculate();
}

void NatalChart::setAstroSettings(const QVariant &settings)
{
    // From C++ the record itself; from QML the flag map of a chart-settings object.
    customSettings = settings.userType() == qMetaTypeId<AstroSettings>() ? settings.value<AstroSettings>()
                                                                         : AstroSettings::fromVariantMap(settings);
}

void NatalChart::setCalculateDate(const QDateTime &date)
{
    local.setDateTime(date);
}

void NatalChart::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData, TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateRenewal)
        return;
    personal = pers;
    local = localData;
    partner = partnerData;
    startCalculate();
}

AstroSettings NatalChart::settingsInUse() const
{
    return m_isCustom ? customSettings : mediator->astroSettings(QString());
}

void NatalChart::startCalculate()
{
    // Requests queue on the one thread and come back in order, each with its result.
    const bool newWorker = !runner;
    if (newWorker) {
        worker = new CalculateNatalChart(true);
        runner = new ThreadCreate(worker, this);
        runner->deliver(&CalculateNatalChart::result, this, &NatalChart::result);
    }
    const AstroSettings settings = settingsInUse();
    if (newWorker || settings != handedSettings) {
        handedSettings = settings;
        worker->setAstroSettings(settings);
    }
    if (newWorker || m_typeNatal != handedType) {
        handedType = m_typeNatal;
        worker->setTypeNatal(m_typeNatal);
    }
    if (newWorker || !sameRecord(personal, handedPersonal)) {
        handedPersonal = personal;
        worker->setPersonalData(personal);
    }
    if (newWorker || !sameRecord(local, handedLocal)) {
        handedLocal = local;
        worker->setLocalData(local);
    }
    if (newWorker || !sameRecord(partner, handedPartner)) {
        handedPartner = partner;
        worker->setPartnerData(partner);
    }
    runner->start();
}

bool NatalChart::retrogradeFlagInUse() const
{
    // A report's wheel follows the report's own chart settings, not the screen wheel's.
    if (isPrint)
        return settingsInUse().retrograde;
    const QString group = m_isCustom ? GlobalOptions::typeGroupCustom(GlobalEnums::Wheel) : QString();
    return mediator->astroSettings(group).retrograde;
}

void NatalChart::result(QList<NatalData> lNatal, QList<Aspect> aspSynastry, quint64 request)
{
    if (!requests.accept(request))
        return;
    charts = lNatal;
    aspects = aspSynastry;
    wheel->setNatalData(lNatal);
    wheel->setAspects(aspSynastry);
    if (!lNatal.isEmpty())
        showsSample = false;
    giveShowRetrograde(retrogradeFlagInUse());
    if (pictureShowsCurrentData()) {
        emit dataChanged();
        emit stopCalcThread();
        return;
    }
    // Drawn here rather than in the scene graph's paint, so that the glyph items are placed
    // before the frame and the new wheel with its glyphs costs one frame, not two.
    drawPicture();
    update();
    emit dataChanged();
    emit stopCalcThread();
}

void NatalChart::setPrintWidth(double width)
{
    printWidth = width;
}

void NatalChart::setReportOptions(int style, int align, int chartType)
{
    if (style != m_indexStyle)
        applyStyle(style);
    m_indexAlignNatal = align;
    wheel->setAlignNatal(align);
    m_typeNatal = chartType;
    if (chartType >= GlobalEnums::Current && chartType <= GlobalEnums::Partner)
        wheel->loadSampleSingle();
    else
        wheel->loadSampleDouble();
    showsSample = true;
}

void NatalChart::setReportData(const PersonalData &personalData, const PersonalData &localData,
                               const PersonalData &partnerData, const AstroSettings &settings, const QDateTime &date)
{
    personal = personalData;
    local = localData;
    partner = partnerData;
    customSettings = settings;
    m_isCustom = true;
    local.setDateTime(date);
    sampleForbidden = true;
    startCalculate();
}

void NatalChart::paint(QPainter *painter)
{
    if (!isPrint && pictureCurrent && pictureSize == size()
        && picture.devicePixelRatio() == window()->effectiveDevicePixelRatio()) {
        painter->drawImage(QPointF(0, 0), picture);
        return;
    }
    paintWheel(painter);
}

void NatalChart::paintWheel(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (showsSample && sampleForbidden)
        return;
    const double size = printWidth > 0 ? printWidth : contentsBoundingRect().width();
    wheel->setChartWidth(size);
    // The painter is left turned and scaled; a report goes on drawing with it.
    painter->save();
    wheel->paint(painter);
    painter->restore();
}

void NatalChart::drawPicture()
{
    pictureCurrent = false;
    if (isPrint || !window() || !windowFrameOut || width() <= 0 || height() <= 0)
        return;
    // Hidden, the wheel keeps no picture; it draws one when it is shown again.
    if (!isVisible()) {
        picture = QImage();
        return;
    }
    const qreal ratio = window()->effectiveDevicePixelRatio();
    const QSize pixels = picturePixels(size());
    if (canDrawInPlace && picture.size() == pixels && picture.devicePixelRatio() == ratio) {
        // The scene's texture shares these pixels and reads them only on this thread, in its
        // frames: drawn over between two frames they are the new wheel at the next one, with
        // neither a second image nor fresh pages to fault in (a wheel's worth of page faults
        // costs some forty times its drawing's fill on a virtual machine). Painted through an
        // image of its own over the same pixels: painting the shared picture would copy it.
        QImage canvas(const_cast<uchar *>(picture.constBits()), picture.width(), picture.height(),
                      picture.bytesPerLine(), picture.format());
        canvas.setDevicePixelRatio(ratio);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        paintWheel(&painter);
    } else {
        // A fresh mapping is transparent already. The picture before stays with the scene until
        // its next frame, which drops it.
        QImage next = nextPicture.take(pixels, QImage::Format_ARGB32_Premultiplied);
        if (next.isNull())
            next = mappedImage(pixels, QImage::Format_ARGB32_Premultiplied);
        if (next.isNull()) {
            picture = QImage();
            return;
        }
        next.setDevicePixelRatio(ratio);
        {
            QPainter painter(&next);
            paintWheel(&painter);
        }
        picture = next;
    }
    pictureSize = size();
    pictureCurrent = true;
    pictureState = currentState();
    ++pictureNumber;
}

QSGNode *NatalChart::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // The picture is the wheel already drawn: the scene takes it as a texture. A painted node
    // would clear an image of its own, copy it once more and draw the picture into it, at the
    // first frame and at every new picture of the live clock.
    if (!isPrint && !windowFrameOut) {
        delete oldNode;
        nodeIsImage = false;
        return nullptr;
    }
    const bool showsPicture = !isPrint && isVisible() && window() && pictureCurrent && pictureSize == size()
                              && picture.devicePixelRatio() == window()->effectiveDevicePixelRatio();
    if (!showsPicture) {
        if (nodeIsImage) {
            delete oldNode;
            oldNode = nullptr;
            nodeIsImage = false;
        }
        return ShownPaintedItem::updatePaintNode(oldNode, data);
    }
    // Only a software scene that renders on the wheel's own thread reads the picture's pixels
    // nowhere but in its frames, between which the wheel may draw over them.
    canDrawInPlace = QThread::currentThread() == thread()
                     && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    auto *node = nodeIsImage ? static_cast<QSGImageNode *>(oldNode) : nullptr;
    if (!node || nodePicture != pictureNumber) {
        // A new node with the new picture's texture, which it owns and deletes with itself.
        delete oldNode;
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        nodePicture = pictureNumber;
        nodeIsImage = true;
    }
    node->setRect(QRectF(0, 0, width(), height()));
    return node;
}

WheelDrawnState NatalChart::currentState() const
{
    // The sample the painter holds until the first result is no state of the view's charts.
    if (showsSample)
        return WheelDrawnState();
    return WheelDrawnState(charts, aspects, m_indexAlignNatal, showRetrograde);
}

bool NatalChart::pictureShowsCurrentData() const
{
    return pictureCurrent && pictureSize == size() && pictureState.drawsAlike(currentState(), width());
}

void NatalChart::itemChange(ItemChange change, const ItemChangeData &value)
{
    ShownPaintedItem::itemChange(change, value);
    if (isPrint)
        return;
    if (change == ItemVisibleHasChanged)
        drawPicture();
    if (change == ItemSceneChange)
        awaitWindowFrame(value.window);
}

void NatalChart::awaitWindowFrame(QQuickWindow *shownIn)
{
    disconnect(windowFrames);
    windowFrameOut = false;
    // The render thread may swap the frame.
    if (shownIn)
        windowFrames = connect(shownIn, &QQuickWindow::frameSwapped, this, &NatalChart::takeWindowFrame,
                               Qt::QueuedConnection);
}

void NatalChart::takeWindowFrame()
{
    disconnect(windowFrames);
    windowFrameOut = true;
    // Drawn before the next frame's scene is built, with its glyph items placed.
    polish();
}

QSize NatalChart::picturePixels(const QSizeF &itemSize) const
{
    // Before the item is in its window (while the page is made) the screen's ratio is the one
    // the window will have.
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    return QSize(qCeil(itemSize.width() * ratio), qCeil(itemSize.height() * ratio));
}

void NatalChart::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    ShownPaintedItem::geometryChanged(newGeometry, oldGeometry);
    if (isPrint || newGeometry.size() == oldGeometry.size() || newGeometry.isEmpty())
        return;
    // Made ahead only for a wheel that has no picture yet (the first one, or one shown again):
    // while the window is resized, each size is drawn on as it comes.
    if (isVisible() && picture.isNull())
        nextPicture.prepare(picturePixels(newGeometry.size()), QImage::Format_ARGB32_Premultiplied);
    polish();
}

void NatalChart::updatePolish()
{
    ShownPaintedItem::updatePolish();
    if (isPrint || !isVisible() || width() <= 0 || height() <= 0 || pictureShowsCurrentData())
        return;
    drawPicture();
    update();
}

void NatalChart::redraw()
{
    pictureCurrent = false;
    update();
}

QRectF NatalChart::keyRect() const
{
    return glyphWalk ? glyphWalk->chosenRect() : QRectF();
}

void NatalChart::keyPressEvent(QKeyEvent *event)
{
    if (!glyphWalk || !glyphWalk->handle(event))
        ShownPaintedItem::keyPressEvent(event);
}

void NatalChart::mousePressEvent(QMouseEvent *event)
{
    const double radius = wheel->diameter() * 0.5;
    const float dx = static_cast<float>(event->x() - width() / 2);
    const float dy = static_cast<float>(event->y() - height() / 2);
    if (dx * dx + dy * dy >= radius * radius)
        emit clickedOutsideCircle(event->x(), event->y());
    // Left unaccepted: what lies below the wheel gets the press too.
    QQuickPaintedItem::mousePressEvent(event);
}
