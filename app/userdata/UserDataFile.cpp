#include "UserDataFile.h"

#include "IniArrayHead.h"
#include "IniVariantScreen.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {
const QString personsArray = QStringLiteral("personalData");
const QString partnersArray = QStringLiteral("partnersData");
const QString localGroup = QStringLiteral("localData");
const QString usePersonalDataKey = QStringLiteral("localData/usePersonalData");
// Wider than any zone on Earth (UTC-12 to UTC+14).
constexpr float offsetLimit = 14.0f;

std::optional<bool> flagValue(const QVariant &raw)
{
    if (raw.userType() == QMetaType::Bool)
        return raw.toBool();
    const QString text = raw.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}
} // namespace

UserDataFile::UserDataFile(const QString &path, qint64 byteLimit)
    : UserDataFile(path, byteLimit, QString(), 0)
{
}

UserDataFile::UserDataFile(const QString &path, qint64 byteLimit, const QString &array, int mostEntries)
{
    QFile file(path);
    if (!file.exists()) {
        settings = new QSettings(path, QSettings::IniFormat);
        return;
    }
    // Checked before a byte is read: reading and parsing is what a huge file would hold up.
    if (file.size() > byteLimit) {
        content = true;
        damaged = true;
        oversized = true;
        return;
    }
    QByteArray bytes;
    // Unbuffered: the bytes go straight into the array, not through the device's buffer first.
    if (file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        bytes = file.readAll();
    content = !bytes.trimmed().isEmpty();
    // The writer ends every line: a file without a line end at its end was cut short.
    if (content && !bytes.endsWith('\n') && !bytes.endsWith('\r'))
        damaged = true;
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        content = true;
        damaged = true;
        return;
    }
    QString parsedPath = path;
    QByteArray parsed = array.isEmpty() ? bytes : IniArrayHead::cut(bytes, array, mostEntries);
    if (!parsed.isSharedWith(bytes)) {
        // The INI reader reads only files: the kept text goes into a copy of its own, which goes
        // with this object. Without one the file is read whole.
        keptCopy = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/kelmarith-kept-XXXXXX"));
        if (keptCopy->open() && keptCopy->write(parsed) == parsed.size() && keptCopy->flush()) {
            keptCopy->close();
            parsedPath = keptCopy->fileName();
        } else {
            keptCopy.reset();
            parsed = bytes;
        }
    }
    if (!IniVariantScreen::isSafe(parsed)) {
        content = true;
        damaged = true;
        return;
    }
    settings = new QSettings(parsedPath, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError)
        damaged = true;
}

UserDataFile::UserDataFile(IniDraft *borrowed)
    : draft(borrowed)
{
}

UserDataFile::~UserDataFile()
{
    delete settings;
}

QVariant UserDataFile::readValue(const QString &key, Kind kind, const QVariant &fallback, Presence presence)
{
    if (!settings)
        return fallback;
    const QVariant raw = settings->value(key);
    if (!raw.isValid()) {
        // A key the reader gives no value for is mostly one that is missing, but a key that is
        // there may hold an invalid value ("@Invalid()"): only asked for then, not for each key.
        if (presence == Presence::Required && !settings->contains(key))
            damaged = true;
        return fallback;
    }
    bool ok = false;
    QVariant value;
    switch (kind) {
    case Kind::Text:
        value = raw;
        ok = value.convert(QMetaType::QString);
        break;
    case Kind::Integer:
        value = raw.toInt(&ok);
        break;
    case Kind::Flag:
        if (const auto flag = flagValue(raw)) {
            value = *flag;
            ok = true;
        }
        break;
    case Kind::Date:
        value = raw.toDate();
        ok = value.toDate().isValid();
        break;
    case Kind::Time:
        value = raw.toTime();
        ok = value.toTime().isValid();
        break;
    case Kind::Latitude:
        value = raw;
        ok = value.convert(QMetaType::QString) && PersonalData::isLatitudeText(value.toString());
        break;
    case Kind::Longitude:
        value = raw;
        ok = value.convert(QMetaType::QString) && PersonalData::isLongitudeText(value.toString());
        break;
    case Kind::Offset: {
        const float offset = raw.toFloat(&ok);
        ok = ok && std::isfinite(offset) && std::fabs(offset) <= offsetLimit;
        value = offset;
        break;
    }
    }
    if (!ok) {
        damaged = true;
        return fallback;
    }
    return value;
}

PersonalData UserDataFile::readRecord()
{
    return readRecordKeys(true);
}

PersonalData UserDataFile::readRecordKeys(bool required)
{
    const Presence presence = required ? Presence::Required : Presence::Optional;
    const auto read = [&](const QString &key, Kind kind, const QVariant &fallback) { return readValue(key, kind, fallback, presence); };
    // A missing date, time or offset is now's, here: the fresh record's, made once a file. Each is
    // a look at the clock and the computer's zone, and a file holds dozens of records.
    if (!freshRecord)
        freshRecord = PersonalData();
    PersonalData record = *freshRecord;
    record.name = read(QStringLiteral("name"), Kind::Text, QStringLiteral("New user")).toString();
    record.date = read(QStringLiteral("date"), Kind::Date, record.date).toDate();
    record.time = read(QStringLiteral("time"), Kind::Time, record.time).toTime();
    record.latitudeSide = read(QStringLiteral("latitudeSide"), Kind::Integer, 0).toInt();
    record.longitudeSide = read(QStringLiteral("longditudeSide"), Kind::Integer, 0).toInt();
    record.latitudeData = read(QStringLiteral("latitudeData"), Kind::Latitude, QStringLiteral("0.0")).toString();
    record.longitudeData = read(QStringLiteral("longditudeData"), Kind::Longitude, QStringLiteral("0.0")).toString();
    record.isEnabled = read(QStringLiteral("isEnabled"), Kind::Flag, true).toBool();
    record.country = read(QStringLiteral("country"), Kind::Text, QString()).toString();
    record.region = read(QStringLiteral("region"), Kind::Text, QString()).toString();
    record.city = read(QStringLiteral("city"), Kind::Text, QString()).toString();
    record.indexCountry = read(QStringLiteral("indexCountry"), Kind::Integer, 0).toInt();
    record.indexRegion = read(QStringLiteral("indexRegion"), Kind::Integer, 0).toInt();
    record.indexCity = read(QStringLiteral("indexCity"), Kind::Integer, 0).toInt();
    record.autoDst = read(QStringLiteral("autoDst"), Kind::Flag, false).toBool();
    record.utc = read(QStringLiteral("utc"), Kind::Offset, record.utc).toFloat();
    record.useUtc = read(QStringLiteral("useUtc"), Kind::Flag, false).toBool();
    record.timeZone = read(QStringLiteral("timeZone"), Kind::Text, QString()).toString();
    return record;
}

PersonalData UserDataFile::readLocal()
{
    if (!settings)
        return readRecordKeys(false);
    // A file without the group (a person file) gives the defaults; a group that is there is whole.
    const bool present = childGroups().contains(localGroup);
    settings->beginGroup(localGroup);
    const PersonalData record = readRecordKeys(present);
    settings->endGroup();
    return record;
}

QList<PersonalData> UserDataFile::readRecords(const QString &array)
{
    QList<PersonalData> records;
    readArray(array, maximumRecords, [&] { records.append(readRecord()); });
    if (settings && arrayAt(array).size > maximumRecords) {
        damaged = true;
        oversized = true;
    }
    return records;
}

QList<PersonalData> UserDataFile::readPartners()
{
    return readRecords(partnersArray);
}

QList<PersonalData> UserDataFile::readPersons()
{
    QList<PersonalData> records = readRecords(personsArray);
    if (records.isEmpty())
        records.append(readRecordKeys(false));
    return records;
}

bool UserDataFile::readUsePersonalData()
{
    return readValue(usePersonalDataKey, Kind::Flag, false).toBool();
}

// The entries present of array at the current position, read once: the readers ask for an array's
// entries and their count several times over (the parts of a record, then its records), and each
// time the layer would walk every key below the position again.
UserDataFile::ArrayEntries UserDataFile::arrayAt(const QString &array)
{
    const QString key = settings->group() + QLatin1Char('/') + array;
    auto found = arraysRead.constFind(key);
    if (found == arraysRead.constEnd())
        found = arraysRead.insert(key, readArrayEntries(array));
    return *found;
}

// The indexes (from 1) of the entries present. A size that is not a count, an entry beyond the
// size or a gap below it means the array was cut or edited: the file is damaged.
UserDataFile::ArrayEntries UserDataFile::readArrayEntries(const QString &array)
{
    ArrayEntries entries;
    entries.size = readValue(array + QStringLiteral("/size"), Kind::Integer, 0).toInt();
    settings->beginGroup(array);
    const QStringList children = settings->childGroups();
    settings->endGroup();
    for (const QString &child : children) {
        bool isNumber = false;
        const int index = child.toInt(&isNumber);
        if (isNumber && index >= 1 && index <= entries.size && QString::number(index) == child)
            entries.indexes.append(index);
        else
            damaged = true;
    }
    if (entries.indexes.size() != entries.size)
        damaged = true;
    std::sort(entries.indexes.begin(), entries.indexes.end());
    return entries;
}

// The groups right below the current position, read once for the same reason.
QStringList UserDataFile::childGroups()
{
    const QString key = settings->group();
    auto found = childGroupsRead.constFind(key);
    if (found == childGroupsRead.constEnd())
        found = childGroupsRead.insert(key, settings->childGroups());
    return *found;
}

int UserDataFile::arraySize(const QString &array)
{
    return settings ? arrayAt(array).indexes.size() : 0;
}

bool UserDataFile::hasUserDataParts()
{
    return hasPersonFileParts() && childGroups().contains(localGroup);
}

bool UserDataFile::hasPersonFileParts()
{
    // The writer stores an array's size even when it has no entries.
    return settings && arraySize(personsArray) > 0 && settings->contains(partnersArray + QStringLiteral("/size"));
}

void UserDataFile::readArray(const QString &array, int mostEntries, const std::function<void()> &readEntry)
{
    if (!settings)
        return;
    const QList<int> indexes = arrayAt(array).indexes.mid(0, mostEntries);
    if (indexes.isEmpty())
        return;
    settings->beginReadArray(array);
    for (const int index : indexes) {
        settings->setArrayIndex(index - 1);
        readEntry();
    }
    settings->endArray();
}

// In the file's own order (plain text order of the keys): the draft then finds a record's keys in
// order already and only merges the records.
void UserDataFile::writeRecord(const PersonalData &record)
{
    draft->setValue(QStringLiteral("autoDst"), record.autoDst);
    draft->setValue(QStringLiteral("city"), record.city);
    draft->setValue(QStringLiteral("country"), record.country);
    draft->setValue(QStringLiteral("date"), record.date);
    draft->setValue(QStringLiteral("indexCity"), record.indexCity);
    draft->setValue(QStringLiteral("indexCountry"), record.indexCountry);
    draft->setValue(QStringLiteral("indexRegion"), record.indexRegion);
    draft->setValue(QStringLiteral("isEnabled"), record.isEnabled);
    draft->setValue(QStringLiteral("latitudeData"), record.latitudeData);
    draft->setValue(QStringLiteral("latitudeSide"), record.latitudeSide);
    draft->setValue(QStringLiteral("longditudeData"), record.longitudeData);
    draft->setValue(QStringLiteral("longditudeSide"), record.longitudeSide);
    draft->setValue(QStringLiteral("name"), record.name);
    draft->setValue(QStringLiteral("region"), record.region);
    draft->setValue(QStringLiteral("time"), record.time);
    draft->setValue(QStringLiteral("timeZone"), record.timeZone);
    draft->setValue(QStringLiteral("useUtc"), record.useUtc);
    draft->setValue(QStringLiteral("utc"), record.utc);
}

void UserDataFile::writeLocal(const PersonalData &record)
{
    draft->beginGroup(localGroup);
    writeRecord(record);
    draft->endGroup();
}

void UserDataFile::writeArray(const QString &array, const QList<PersonalData> &records)
{
    draft->beginWriteArray(array);
    for (int i = 0; i < records.size(); ++i) {
        draft->setArrayIndex(i);
        writeRecord(records.at(i));
    }
    draft->endArray();
}

void UserDataFile::writePartners(const QList<PersonalData> &records)
{
    writeArray(partnersArray, records);
}

void UserDataFile::writePersons(const QList<PersonalData> &records)
{
    writeArray(personsArray, records);
}

void UserDataFile::writeUsePersonalData(bool value)
{
    draft->setValue(usePersonalDataKey, value);
}
