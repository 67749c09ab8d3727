#pragma once

#include "CityData.h"

#include <QObject>
#include <QVariantList>

#include <memory>

class OwnCities;
class QThread;

// The own-city page's access to the user's own cities (QML type EditorCity 1.0). Every page
// works on the program's one list (OwnCities::shared), so what one chooser adds, edits or removes
// is what every other chooser shows and saves. Changes stay in memory until save(). The time-zone
// choices of the city form come from here as well: every zone id the program knows, with its
// offset today, worked out on a thread of its own from construction on (each zone's rules are
// read from its file) and announced when ready. GUI thread only; the zone thread is its own and
// is waited for when it goes.
class EditorCity : public QObject
{
    Q_OBJECT
    // The cities in list order, one map per city with the keys of CityData::toMap; read anew on
    // each access.
    Q_PROPERTY(QVariantList listCity READ listCity)
    // One map per zone id: "id" and "text" (the id with its offset today); empty until worked
    // out (prepareZones).
    Q_PROPERTY(QVariantList zoneList READ zoneList NOTIFY zoneListChanged)
    // The file was damaged and kept aside under this name, or could not be; empty when sound.
    Q_PROPERTY(QString damagedFileKeptAs READ damagedFileKeptAs CONSTANT)
public:
    explicit EditorCity(QObject *parent = nullptr);
    ~EditorCity() override;

    QVariantList listCity() const;
    QVariantList zoneList() const { return zones; }
    QString damagedFileKeptAs() const;

    // Each QVariant is a CityData or a map with the six keys. A city whose latitude or longitude
    // is not a number in range is refused (false) and changes nothing.
    Q_INVOKABLE bool addCity(const QVariant &city);
    Q_INVOKABLE void deleteCity(const QVariant &city);
    Q_INVOKABLE bool editCity(const QVariant &oldCity, const QVariant &newCity);
    // Starts working out the zone choices unless they are ready or under way; zoneListChanged
    // follows when they are.
    Q_INVOKABLE void prepareZones();
    // Writes the list; false when the file could not be written.
    Q_INVOKABLE bool save();
    // Whether the texts are a latitude and a longitude in range (signed decimal degrees).
    Q_INVOKABLE bool validCoordinates(const QString &latitude, const QString &longitude) const;

    static void registerQmlType();

signals:
    void zoneListChanged();

private:
    std::shared_ptr<OwnCities> cities;
    QVariantList zones;
    QThread *zoneWorker = nullptr;
};
