/*
 * Hands a QML page's calls on to the shared OwnCities list and works out the zone choices of its
 * form. Page input arrives as QVariant and becomes CityData; for adding and editing, the
 * coordinates are checked before the list is touched. Zone choices take another path:
 * prepareZones() starts a worker thread, and its result reaches the zones member only after the
 * thread has finished.
 */
#include "EditorCity.h"

#include "OwnCities.h"
#include "TimeZone.h"
#include "TzdataZone.h"
#include "ZoneTable.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QThread>

#include <memory>

namespace {
// Zone ids of the shipped zone table, in its order: those the program can compute with.
QStringList knownZoneIds()
{
    QStringList ids;
    for (const ZoneTableRow &row : ZoneTable::shipped()) {
        if (TzdataZone::isKnown(row.id))
            ids.append(row.id);
    }
    return ids;
}
// The zone choices with their offsets at this moment; any thread.
QVariantList zoneChoices()
{
    // The ids are filtered once per process, on the first call; C++ guards this initialisation, so
    // the workers of two editors may arrive together. The offsets are computed anew each time.
    static const QStringList ids = knownZoneIds();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QVariantList zones;
    for (const QString &id : ids) {
        const float offset = timeZoneOffset(id, now.date(), now.time());
        zones.append(QVariantMap{{QStringLiteral("id"), id},
                                 {QStringLiteral("text"), QStringLiteral("%1  (%2)").arg(id, utcText(offset))}});
    }
    return zones;
}
} // namespace

EditorCity::EditorCity(QObject *parent)
    : QObject(parent),
      cities(OwnCities::shared())
{
}

void EditorCity::prepareZones()
{
    if (zoneWorker || !zones.isEmpty())
        return;
    // The worker fills this separate list, held by both lambdas, so zones is not written while the
    // page reads it. The finished handler has this object as context and therefore runs on its
    // thread.
    auto ready = std::make_shared<QVariantList>();
    zoneWorker = QThread::create([ready] { *ready = zoneChoices(); });
    connect(zoneWorker, &QThread::finished, this, [this, ready] {
        zones = *ready;
        zoneWorker->deleteLater();
        zoneWorker = nullptr;
        emit zoneListChanged();
    });
    zoneWorker->start();
}

EditorCity::~EditorCity()
{
    // Destroying a running QThread aborts the program, hence the wait.
    if (zoneWorker) {
        zoneWorker->wait();
        delete zoneWorker;
    }
}

QVariantList EditorCity::listCity() const
{
    QVariantList list;
    for (const CityData &city : cities->cities())
        list.append(city.toMap());
    return list;
}

QString EditorCity::damagedFileKeptAs() const { return cities->damagedFileKeptAs(); }

bool EditorCity::addCity(const QVariant &city)
{
    const CityData added(city);
    if (!OwnCities::validCoordinates(added.latitude(), added.longitude()))
        return false;
    // False here means that an equal city is already listed.
    return cities->add(added);
}

void EditorCity::deleteCity(const QVariant &city) { cities->remove(CityData(city)); }

bool EditorCity::editCity(const QVariant &oldCity, const QVariant &newCity)
{
    const CityData edited(newCity);
    if (!OwnCities::validCoordinates(edited.latitude(), edited.longitude()))
        return false;
    // An oldCity that is no longer listed still gives true: the edited city is then appended.
    cities->edit(CityData(oldCity), edited);
    return true;
}

bool EditorCity::save() { return cities->save(); }

bool EditorCity::validCoordinates(const QString &latitude, const QString &longitude) const
{
    return OwnCities::validCoordinates(latitude, longitude);
}

void EditorCity::registerQmlType() { qmlRegisterType<EditorCity>("EditorCity", 1, 0, "EditorCity"); }
