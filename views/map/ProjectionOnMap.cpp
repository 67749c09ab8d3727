/*
 * The map view: it has the points calculated by a worker, paints them through MapDrawing and saves
 * the map as PNG or KML. New data or settings lead to startCalculation(); its answer arrives in
 * result(), which replaces the points and curves and asks for a repaint. Painting may run on the
 * render thread, so glyph items are created and moved by a call posted back to the view's thread,
 * and a generation counter discards placements painted from older points. Saving works on a
 * MapDrawing copy, so the view can change while a file is written.
 */
#include "ProjectionOnMap.h"

#include "AppSettings.h"
#include "CalculateProjectionOnMap.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "GlyphKeyWalk.h"
#include "KmlWriter.h"
#include "MapDrawing.h"
#include "MapGeometry.h"
#include "MarkedSaveFile.h"
#include "Mediator.h"
#include "NearestLetters.h"
#include "PainterLetter.h"
#include "Paths.h"
#include "Planets.h"
#include "StaleItems.h"
#include "ThreadCreate.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSettings>
#include <QThread>
#include <QUrl>

// A report's map is left out of data updates, keyboard focus and background sizing, so its picture
// is complete as soon as it is painted.
ProjectionOnMap::ProjectionOnMap(bool isPrint)
    : ShownPaintedItem(nullptr)
    , isPrint(isPrint)
{
    mediator = Mediator::instance();
    store = constructAppSettings();
    qRegisterMetaType<QMap<int, QPointF>>("QMap<int,QPointF>");
    styleNames = QStringList{tr("Default"), tr("Relief"), tr("Light"), tr("Countries")};
    m_indexStyle = AppSettings::mapIndexStyle(*store);
    setBackgroundFile(m_indexStyle);
    // A report's map shows the report's data only.
    if (!isPrint) {
        connect(mediator, &Mediator::dataUpdate, this, &ProjectionOnMap::updateData);
        setActiveFocusOnTab(true);
        glyphWalk = new GlyphKeyWalk(this);
        connect(glyphWalk, &GlyphKeyWalk::chosenChanged, this, &ProjectionOnMap::keyRectChanged);
    }
    setAntialiasing(true);
    // On screen the background is read and sized off the painting thread, then painted.
    if (!isPrint)
        background.drawInBackground([this] { QMetaObject::invokeMethod(this, [this] { update(); }, Qt::QueuedConnection); });
}

ProjectionOnMap::~ProjectionOnMap()
{
    // Stopped before anything else, because the sizing thread's callback uses this object.
    background.stop();
    // A save the user asked for is finished, not cut off; its answer reaches nobody.
    for (QThread *writer : qAsConst(saves)) {
        // The writer posts its answer to this object at its end, so the object has to outlive the
        // thread.
        writer->wait();
        delete writer;
    }
    // Workers still running report to nobody: their connections end with this object.
    Mediator::release();
}

QString ProjectionOnMap::dateTimeText() const
{
    return shownMoment.toString(dateTimeFormat(DateTimeMin));
}

void ProjectionOnMap::setIndexStyle(int style)
{
    if (style == m_indexStyle)
        return;
    m_indexStyle = style;
    setBackgroundFile(style);
    // A report's background is the report's own; the map page's choice stays as the user left it.
    if (!isPrint)
        AppSettings::setMapIndexStyle(*store, style);
    update();
}

// Style 1 has two pictures, the small one being used while noData holds; its table entry is null
// and is not read. A style outside 0 to 3 leaves the path as it was.
void ProjectionOnMap::setBackgroundFile(int style)
{
    static const char *const files[] = {"/maps/world_map3.svg", nullptr, "/maps/world_map1.svg", "/maps/world_map2.svg"};
    if (style < 0 || style > 3)
        return;
    if (style == 1)
        backgroundPath = resourceDir() + (noData ? QStringLiteral("/maps/world_map4_mini.jpg") : QStringLiteral("/maps/world_map4.jpg"));
    else
        backgroundPath = resourceDir() + QLatin1String(files[style]);
}

// A width above zero makes paint() fit the map into this size instead of the item's own bounds.
void ProjectionOnMap::setPrintSize(float width, float height)
{
    printWidth = width;
    printHeight = height;
}

// The report's date replaces the one in the local data, and the chart's settings are used as given
// instead of being fetched from the mediator.
void ProjectionOnMap::setReportData(const PersonalData &personalData, const PersonalData &localData,
                                    const AstroSettings &chartSettings, const QDateTime &date)
{
    personal = personalData;
    local = localData;
    local.setDateTime(date);
    isCustom = true;
    settings = chartSettings;
    startCalculation();
}

AstroSettings ProjectionOnMap::settingsOfGroup() const
{
    return mediator->astroSettings(isCustom ? GlobalOptions::typeGroupCustom(GlobalEnums::Map) : QString());
}

void ProjectionOnMap::updateData(PersonalData pers, PersonalData localData, PersonalData, TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateMap)
        return;
    personal = pers;
    local = localData;
    settings = settingsOfGroup();
    startCalculation();
}

void ProjectionOnMap::updateSettings(bool custom)
{
    isCustom = custom;
    settings = settingsOfGroup();
    startCalculation();
}

// Receiver and inputs are in place before start(). The moment is filed under the request number
// that start() returns, so that result() can show the date its points were calculated for, even if
// the local data has changed since.
void ProjectionOnMap::startCalculation()
{
    auto *worker = new CalculateProjectionOnMap;
    auto *creator = new ThreadCreate(worker);
    creator->deliver(&CalculateProjectionOnMap::result, this, &ProjectionOnMap::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setAstroSettings(settings);
    noData = false;
    pendingMoments.insert(creator->start(), local.dateTime());
}

void ProjectionOnMap::result(QMap<int, QPointF> planetPoints, quint64 request)
{
    // Taken out before the check, so a refused answer leaves no entry behind. If request 6 is
    // accepted while 4 and 5 are still pending, their entries are erased below.
    const QDateTime computedFor = pendingMoments.take(request);
    if (!requests.accept(request))
        return;
    // Requests older than this one will not be shown any more.
    for (auto it = pendingMoments.begin(); it != pendingMoments.end();)
        it = it.key() < request ? pendingMoments.erase(it) : std::next(it);
    shownMoment = computedFor;
    points = planetPoints;
    curves.clear();
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        curves.insert(it.key(), MapGeometry::horizonCurve(it.value()));
    // Marks placements still on their way from an earlier paint as outdated; applyPlacements()
    // drops them, so they can't bring back glyphs removed here.
    ++generation;
    removeStaleGlyphs();
    update();
    emit dateTimeChanged();
    emit calcFinish();
}

void ProjectionOnMap::removeStaleGlyphs()
{
    deleteStaleItems(letters, points);
}

// Several points may lie close together: the tooltip gets a line for each, but only the first
// becomes the selected one, whose area is shaded. An empty list selects nothing (-1).
void ProjectionOnMap::showAreaPlanet(QPointF pos, QList<int> ids)
{
    QStringList lines;
    for (int id : ids)
        lines << Planets::glyph(id) + QLatin1Char(' ') + capitalize(Planets::keyName(id));
    emit openToolTip(pos, ids.size(), lines.join(QLatin1Char('\n')));
    selectedId = ids.value(0, -1);
    update();
}

QRectF ProjectionOnMap::keyRect() const
{
    return glyphWalk ? glyphWalk->chosenRect() : QRectF();
}

void ProjectionOnMap::keyPressEvent(QKeyEvent *event)
{
    // Keys the glyph walk doesn't use, and all keys on a report's map, which has no walk, go on to
    // the base class.
    if (!glyphWalk || !glyphWalk->handle(event))
        ShownPaintedItem::keyPressEvent(event);
}

void ProjectionOnMap::hideAreaPlanet()
{
    emit closeToolTip();
    selectedId = -1;
    update();
}

// The tooltip is placed at the first letter found, not at the click, and that letter's point
// becomes the selection.
void ProjectionOnMap::searchNearesPlanet(QPointF posClick)
{
    const QList<PainterLetter *> found = nearestLetters(letters.values(), posClick);
    if (found.isEmpty())
        return;
    QList<int> ids;
    for (PainterLetter *item : found)
        ids << item->id();
    showAreaPlanet(found.first()->position(), ids);
}

void ProjectionOnMap::paint(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Worked out again at each paint, since noData may have changed since the style was chosen.
    setBackgroundFile(m_indexStyle);
    const QRectF bounds = contentsBoundingRect();
    const QRectF map = printWidth > 0.0f ? MapGeometry::fitted(printWidth, printHeight)
                                         : MapGeometry::fitted(bounds.width(), bounds.height());
    drawMap(painter, map, isPrint);
    announceContentWidth(static_cast<int>(map.width()));
}

void ProjectionOnMap::announceContentWidth(int width)
{
    m_contentWidth = width;
    // Painting may run on the render thread; QML hears of the change on its own.
    if (QThread::currentThread() == thread())
        emit contentWidthChanged();
    else
        QMetaObject::invokeMethod(this, &ProjectionOnMap::contentWidthChanged, Qt::QueuedConnection);
}

// The maps are copied as values, so a drawing handed to another thread is unaffected when result()
// replaces the view's own.
MapDrawing ProjectionOnMap::drawing() const
{
    MapDrawing copy;
    copy.points = points;
    copy.curves = curves;
    copy.selectedId = selectedId;
    copy.backgroundFile = backgroundPath;
    return copy;
}

void ProjectionOnMap::drawMap(QPainter *painter, const QRectF &map, bool isPrintDrawing)
{
    lastMap = map;
    const QList<GlyphPlacement> placements = drawing().draw(painter, map, background, isPrintDrawing);
    if (isPrintDrawing)
        return;
    // Items are made and moved on the view's own thread, never on the render thread.
    const quint64 painted = generation;
    if (QThread::currentThread() == thread())
        applyPlacements(placements, painted);
    else
        QMetaObject::invokeMethod(this, [this, placements, painted] { applyPlacements(placements, painted); },
                                  Qt::QueuedConnection);
}

// If a paint of generation 7 is applied after result() has moved on to 8, its placements are
// dropped; the repaint asked for there brings new ones.
void ProjectionOnMap::applyPlacements(const QList<GlyphPlacement> &placements, quint64 paintedGeneration)
{
    if (paintedGeneration != generation)
        return;
    for (const GlyphPlacement &placement : placements) {
        // A reference into the map: a new id gets a null entry, and assigning the item stores it
        // there. Known ids keep their item and are only moved and given their glyph again.
        PainterLetter *&item = letters[placement.id];
        if (!item) {
            item = new PainterLetter(placement.id, this);
            connect(item, &PainterLetter::mouseClick, this, &ProjectionOnMap::searchNearesPlanet);
        }
        item->setItemGeometry(placement.box);
        item->setGlyph(placement.text, placement.font, placement.colour);
    }
}

QImage ProjectionOnMap::mapImage()
{
    setBackgroundFile(m_indexStyle);
    return drawing().picture();
}

// "map.v2" with the KML filter becomes "map.v2.kml", while "map.PNG" stays as it is, because the
// suffix is compared in lower case.
QString ProjectionOnMap::withFilterSuffix(const QString &fileName, const QString &filter)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("kml"))
        return fileName;
    return fileName + (filter.contains(QLatin1String("*.kml")) ? QStringLiteral(".kml") : QStringLiteral(".png"));
}

namespace {

// The map written to a file by its suffix, on any thread: from copies only.
bool writeMapFile(const QString &fileName, const MapDrawing &drawing, const QDateTime &moment, QString *error)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("kml")) {
        *error = ProjectionOnMap::tr("Save the map as a .png or a .kml file.");
        return false;
    }
    MarkedSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && suffix == QLatin1String("png")) {
        written = drawing.picture().save(&file, "PNG");
    } else if (written) {
        const KmlWriter kml(QFileInfo(fileName).fileName(), drawing.points, drawing.curves, moment);
        const QByteArray text = kml.toString().toUtf8();
        // A write of fewer bytes than the text holds counts as failed, so the file is then
        // cancelled rather than committed.
        written = file.write(text) == text.size();
    }
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written)
        *error = ProjectionOnMap::tr("The map could not be saved as %1: %2")
                     .arg(QDir::toNativeSeparators(fileName), file.errorString());
    return written;
}

} // namespace

// Writes on the calling thread and returns when the file is done; save() uses saveInBackground()
// instead.
bool ProjectionOnMap::saveTo(const QString &fileName, QString *error)
{
    setBackgroundFile(m_indexStyle);
    return writeMapFile(fileName, drawing(), shownMoment, error);
}

void ProjectionOnMap::save()
{
    QFileDialog dialog(nullptr, tr("Save Map"), documentsLocation(), tr("PNG files (*.png);;KML files (*.kml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog appends the suffix before it asks about replacing a file, so its question is
    // about the file that is written.
    dialog.setDefaultSuffix(QStringLiteral("png"));
    // Keeps the suffix in step with the filter the user picks while the dialog is open.
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter.contains(QLatin1String("*.kml")) ? QStringLiteral("kml") : QStringLiteral("png"));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().constFirst();
    const QString fileName = withFilterSuffix(chosen, dialog.selectedNameFilter());
    // A name with another suffix ("map.v2") still gets one here, after the dialog's question.
    if (fileName != chosen && QFileInfo::exists(fileName)
        && QMessageBox::question(nullptr, tr("Save Map"),
                                 tr("%1 already exists.\nDo you want to replace it?")
                                     .arg(QDir::toNativeSeparators(fileName)),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
               != QMessageBox::Yes)
        return;
    saveInBackground(fileName);
}

// The drawing and its moment are copied here, before the thread starts, so the file shows the map
// as it was when the save was asked for.
void ProjectionOnMap::saveInBackground(const QString &fileName)
{
    setBackgroundFile(m_indexStyle);
    const MapDrawing copy = drawing();
    const QDateTime moment = shownMoment;
    QThread *writer = QThread::create([this, fileName, copy, moment] {
        QString error;
        const bool written = writeMapFile(fileName, copy, moment, &error);
        QMetaObject::invokeMethod(this, [this, fileName, written, error] { saveFinished(fileName, written, error); },
                                  Qt::QueuedConnection);
    });
    // Listed so that the destructor can wait for it. The connection is made before start(), so a
    // quick writer can't finish unnoticed; its handler takes the thread off the list before
    // deleting it.
    saves << writer;
    connect(writer, &QThread::finished, this, [this, writer] {
        saves.removeOne(writer);
        writer->deleteLater();
    });
    writer->start();
}

void ProjectionOnMap::saveFinished(const QString &fileName, bool written, const QString &error)
{
    // Sent before the message box, which blocks until the user closes it, so listeners hear of a
    // failed save at once.
    emit saveDone(fileName, written);
    if (!written) {
        QMessageBox::warning(nullptr, tr("Error"), error);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
