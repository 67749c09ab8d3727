#include "ProjectionOnMap.h"

#include "AppSettings.h"
#include "CalculateProjectionOnMap.h"
#include "FormatDateTime.h"
#include "GlobalEnums.h"
#include "GlobalOptions.h"
#include "KmlWriter.h"
#include "MapGeometry.h"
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
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QSettings>
#include <QThread>
#include <QUrl>

ProjectionOnMap::ProjectionOnMap(bool isPrint)
    : QQuickPaintedItem(nullptr)
    , isPrint(isPrint)
{
    mediator = Mediator::instance();
    store = constructAppSettings();
    qRegisterMetaType<QMap<int, QPointF>>("QMap<int,QPointF>");
    styleNames = QStringList{tr("Default"), tr("Relief"), tr("Light"), tr("Countries")};
    m_indexStyle = AppSettings::mapIndexStyle(*store);
    setBackgroundFile(m_indexStyle);
    // A report's map shows the report's data only.
    if (!isPrint)
        connect(mediator, &Mediator::dataUpdate, this, &ProjectionOnMap::updateData);
    setAntialiasing(true);
}

ProjectionOnMap::~ProjectionOnMap()
{
    // Workers still running report to nobody: their connections end with this object.
    Mediator::release();
}

QString ProjectionOnMap::dateTimeText() const
{
    return local.dateTime().toString(dateTimeFormat(DateTimeMin));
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

void ProjectionOnMap::setPrintSize(float width, float height)
{
    printWidth = width;
    printHeight = height;
}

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

void ProjectionOnMap::startCalculation()
{
    auto *worker = new CalculateProjectionOnMap;
    auto *creator = new ThreadCreate(worker);
    connect(worker, &CalculateProjectionOnMap::result, this, &ProjectionOnMap::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setAstroSettings(settings);
    noData = false;
    creator->start();
}

void ProjectionOnMap::result(QMap<int, QPointF> planetPoints, quint64 request)
{
    if (!requests.accept(request))
        return;
    points = planetPoints;
    curves.clear();
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        curves.insert(it.key(), MapGeometry::horizonCurve(it.value()));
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

void ProjectionOnMap::showAreaPlanet(QPointF pos, QList<int> ids)
{
    QStringList lines;
    for (int id : ids)
        lines << Planets::glyph(id) + QLatin1Char(' ') + capitalize(Planets::keyName(id));
    emit openToolTip(pos, ids.size(), lines.join(QLatin1Char('\n')));
    selectedId = ids.value(0, -1);
    update();
}

void ProjectionOnMap::hideAreaPlanet()
{
    emit closeToolTip();
    selectedId = -1;
    update();
}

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

void ProjectionOnMap::drawMap(QPainter *painter, const QRectF &map, bool isPrintDrawing)
{
    lastMap = map;
    painter->setPen(QColor("#00aaff"));
    painter->setBrush(QColor("#AAD3FF"));
    painter->drawRect(map);
    background.setFile(backgroundPath);
    background.draw(painter, map);
    drawGrid(painter, map);
    drawHorizonLines(painter, map);
    drawGlyphs(painter, map, isPrintDrawing);
    // Night lies on the side of the Sun's horizon line away from the Sun's declination.
    if (points.contains(0))
        fillCurveArea(painter, map, 0, Qt::black, points.value(0).y() >= 0.0);
    // The selected point's side of its line: where it stands above the horizon.
    if (selectedId != -1 && points.contains(selectedId))
        fillCurveArea(painter, map, selectedId, Planets().color(selectedId), points.value(selectedId).y() < 0.0);
}

void ProjectionOnMap::drawGrid(QPainter *painter, const QRectF &map) const
{
    const double unit = GlobalOptions::pixelSize();
    painter->setBrush(Qt::NoBrush);
    const double across = map.width() / 12.0;
    for (int i = 1; i <= 11; ++i) {
        painter->setPen(QPen(i == 6 ? Qt::white : Qt::yellow, 1, Qt::SolidLine));
        const int x = static_cast<int>(map.left() + i * across);
        painter->drawLine(x, static_cast<int>(map.top()), x, static_cast<int>(map.top() + map.height()));
        painter->drawText(QRectF(map.left() + i * across, map.top(), 8 * unit, 1.5 * unit), QString::number(30 * i - 180));
    }
    const double down = map.height() / 6.0;
    for (int j = 1; j <= 5; ++j) {
        painter->setPen(QPen(j == 3 ? Qt::white : Qt::yellow, 1, Qt::SolidLine));
        const int y = static_cast<int>(map.top() + j * down);
        painter->drawLine(static_cast<int>(map.left()), y, static_cast<int>(map.left() + map.width()), y);
        painter->drawText(QRectF(map.left(), map.top() + j * down, 8 * unit, 1.5 * unit), QString::number(90 - 30 * j));
    }
}

void ProjectionOnMap::drawHorizonLines(QPainter *painter, const QRectF &map) const
{
    const Planets planets;
    painter->setBrush(Qt::NoBrush);
    for (auto it = curves.cbegin(); it != curves.cend(); ++it) {
        const QMap<float, float> pixels = MapGeometry::curvePixels(map, it.value());
        if (pixels.isEmpty())
            continue;
        painter->setPen(QPen(planets.color(it.key()), 3, Qt::SolidLine));
        QPainterPath path;
        path.moveTo(pixels.firstKey(), pixels.first());
        for (auto p = pixels.cbegin(); p != pixels.cend(); ++p)
            path.lineTo(p.key(), p.value());
        painter->drawPath(path);
    }
}

void ProjectionOnMap::drawGlyphs(QPainter *painter, const QRectF &map, bool asText)
{
    const Planets planets;
    const double size = GlobalOptions::pixelSize() * 1.8;
    QFont font(QStringLiteral("KelmarithFont"));
    font.setPixelSize(static_cast<int>(size));
    QList<GlyphPlacement> placements;
    for (auto it = points.cbegin(); it != points.cend(); ++it) {
        const QPointF position = MapGeometry::toPixels(map, QPointF(MapGeometry::wrapped(static_cast<float>(it->x())), it->y()));
        const QRectF box(position.x() - size, position.y() - size, 2 * size, 2 * size);
        if (asText) {
            painter->setPen(QPen(planets.color(it.key()), 3));
            painter->setFont(font);
            painter->drawText(box, Qt::AlignCenter, Planets::glyph(it.key()));
            continue;
        }
        GlyphPlacement placement;
        placement.id = it.key();
        placement.box = box;
        placement.text = Planets::glyph(it.key());
        placement.font = font;
        placement.colour = planets.color(it.key());
        placements << placement;
    }
    if (asText)
        return;
    // Items are made and moved on the view's own thread, never on the render thread.
    const quint64 painted = generation;
    if (QThread::currentThread() == thread())
        applyPlacements(placements, painted);
    else
        QMetaObject::invokeMethod(this, [this, placements, painted] { applyPlacements(placements, painted); },
                                  Qt::QueuedConnection);
}

void ProjectionOnMap::applyPlacements(const QList<GlyphPlacement> &placements, quint64 paintedGeneration)
{
    if (paintedGeneration != generation)
        return;
    for (const GlyphPlacement &placement : placements) {
        PainterLetter *&item = letters[placement.id];
        if (!item) {
            item = new PainterLetter(placement.id, this);
            connect(item, &PainterLetter::mouseClick, this, &ProjectionOnMap::searchNearesPlanet);
        }
        item->setItemGeometry(placement.box);
        item->setGlyph(placement.text, placement.font, placement.colour);
    }
}

void ProjectionOnMap::fillCurveArea(QPainter *painter, const QRectF &map, int id, const QColor &colour, bool toBottom) const
{
    const QMap<float, float> pixels = MapGeometry::curvePixels(map, curves.value(id));
    if (pixels.isEmpty())
        return;
    const double edge = toBottom ? map.top() + map.height() : map.top();
    QPainterPath path;
    path.moveTo(pixels.firstKey(), pixels.first());
    for (auto p = pixels.cbegin(); p != pixels.cend(); ++p)
        path.lineTo(p.key(), p.value());
    path.lineTo(map.left() + map.width(), edge);
    path.lineTo(map.left(), edge);
    path.closeSubpath();
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    painter->setOpacity(0.3);
    painter->drawPath(path);
    painter->restore();
}

QImage ProjectionOnMap::mapImage()
{
    const float width = static_cast<float>(GlobalOptions::ppp()) * 2000.0f;
    const float height = width / static_cast<float>(MapGeometry::aspectRatio);
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setBackgroundFile(m_indexStyle);
    drawMap(&painter, QRectF(0, 0, width, height), true);
    return image;
}

QString ProjectionOnMap::withFilterSuffix(const QString &fileName, const QString &filter)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("kml"))
        return fileName;
    return fileName + (filter.contains(QLatin1String("*.kml")) ? QStringLiteral(".kml") : QStringLiteral(".png"));
}

bool ProjectionOnMap::saveTo(const QString &fileName, QString *error)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("kml")) {
        *error = tr("Save the map as a .png or a .kml file.");
        return false;
    }
    QSaveFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written && suffix == QLatin1String("png")) {
        written = mapImage().save(&file, "PNG");
    } else if (written) {
        const KmlWriter kml(QFileInfo(fileName).fileName(), points, curves, local.dateTime());
        const QByteArray text = kml.toString().toUtf8();
        written = file.write(text) == text.size();
    }
    if (written)
        written = file.commit();
    else
        file.cancelWriting();
    if (!written)
        *error = tr("The map could not be saved as %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString());
    return written;
}

void ProjectionOnMap::save()
{
    QFileDialog dialog(nullptr, tr("Save Map"), documentsLocation(), tr("PNG files (*.png);;KML files (*.kml)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog appends the suffix before it asks about replacing a file, so its question is
    // about the file that is written.
    dialog.setDefaultSuffix(QStringLiteral("png"));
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
    QString error;
    if (!saveTo(fileName, &error)) {
        QMessageBox::warning(nullptr, tr("Error"), error);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}
