/*
 * Keeps the user's cities in memory and moves them between that list and an INI file. Construction
 * reads the file through three gates: its raw bytes, the INI parse, then the array's size and
 * entries. A failure at any of them empties the list and sets the file aside, and the outcome of
 * that decides whether save() may write at all. Changes touch only the list until save() writes it
 * whole.
 */
#include "OwnCities.h"

#include "AtomicIniWriter.h"
#include "DamagedFile.h"
#include "IniVariantScreen.h"
#include "Paths.h"

#include <QFile>
#include <QSettings>

#include <cmath>

namespace {
const QString arrayName = QStringLiteral("ownCity");
const QStringList entryKeys = {"city", "region", "country", "latitude", "longitude", "timeZone"};
// Far more than anyone types by hand; a larger count is damage, not a list.
constexpr int maximumCities = 100000;

// The file's bytes are checked before the INI reader sees them: a typed value of a crafted
// container type (the writer stores only texts) makes that reader abort on its allocation, and
// a last line without its end was cut short.
bool isReadableAsWritten(const QString &path)
{
    QFile file(path);
    // Unbuffered: the bytes go straight into the array, not through the device's buffer first.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    // A file of zero bytes passes and reads as an empty list.
    return (content.isEmpty() || content.endsWith('\n')) && IniVariantScreen::isSafeTextFile(content);
}

bool inRange(const QString &text, double limit)
{
    bool number = false;
    const double value = text.trimmed().toDouble(&number);
    return number && std::isfinite(value) && std::abs(value) <= limit;
}
} // namespace

std::shared_ptr<OwnCities> OwnCities::shared()
{
    // A weak pointer leaves ownership to the pages: when the last one lets go, the list goes with
    // its unsaved changes, and the next call reads the file again.
    static std::weak_ptr<OwnCities> current;
    std::shared_ptr<OwnCities> list = current.lock();
    if (!list) {
        list = std::make_shared<OwnCities>(dataLocation() + QStringLiteral("/owncity.cast"));
        current = list;
    }
    return list;
}

OwnCities::OwnCities(const QString &filePath)
    : path(filePath)
{
    bool sound = true;
    list = read(path, &sound);
    if (!sound) {
        list.clear();
        keptAs = DamagedFile::setAside(path);
        // An empty name means the damaged file is still in place; save() then refuses for the life
        // of this object, so the user's only copy is not overwritten.
        writable = !keptAs.isEmpty();
    }
}

QList<CityData> OwnCities::read(const QString &path, bool *sound)
{
    *sound = true;
    QList<CityData> cities;
    if (!QFile::exists(path))
        return cities;
    if (!isReadableAsWritten(path)) {
        *sound = false;
        return cities;
    }
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        *sound = false;
        return cities;
    }
    const QStringList keys = file.allKeys();
    const QVariant sizeValue = file.value(arrayName + QStringLiteral("/size"));
    // Without a size, only a file with no keys at all counts as sound; other keys mean that the
    // array's head was lost.
    if (!sizeValue.isValid()) {
        *sound = keys.isEmpty();
        return cities;
    }
    bool isCount = false;
    const int size = sizeValue.toString().toInt(&isCount);
    if (!isCount || size < 0 || size > maximumCities) {
        *sound = false;
        return cities;
    }
    file.beginGroup(arrayName);
    // QSettings numbers array entries from 1, so a size of 3 reads the groups 1, 2 and 3.
    for (int index = 1; index <= size; ++index) {
        file.beginGroup(QString::number(index));
        // A group with no keys at all marks the file as damaged, while a single missing key just
        // reads as an empty text.
        if (file.childKeys().isEmpty())
            *sound = false;
        QVariantMap entry;
        for (const QString &key : entryKeys)
            entry.insert(key, file.value(key).toString());
        cities.append(CityData(QVariant(entry)));
        file.endGroup();
    }
    file.endGroup();
    return cities;
}

bool OwnCities::add(const CityData &city)
{
    if (list.contains(city))
        return false;
    list.append(city);
    return true;
}

bool OwnCities::remove(const CityData &city)
{
    const int index = list.indexOf(city);
    if (index < 0)
        return false;
    list.removeAt(index);
    return true;
}

void OwnCities::edit(const CityData &before, const CityData &after)
{
    const int index = list.indexOf(before);
    if (index < 0)
        list.append(after);
    else
        list[index] = after;
}

bool OwnCities::save()
{
    // Checked before a writer exists, so a damaged file that could not be moved stays untouched.
    if (!writable)
        return false;
    AtomicIniWriter writer(path);
    IniDraft &file = writer.draft();
    file.beginWriteArray(arrayName, list.size());
    for (int index = 0; index < list.size(); ++index) {
        file.setArrayIndex(index);
        const QVariantMap entry = list.at(index).toMap();
        for (const QString &key : entryKeys)
            file.setValue(key, entry.value(key).toString());
    }
    file.endArray();
    return writer.commit();
}

bool OwnCities::validCoordinates(const QString &latitude, const QString &longitude)
{
    return inRange(latitude, 90) && inRange(longitude, 180);
}
