/*
 * Holds the person, the present place and the partners being edited, and moves them between the
 * user's file, the recent list and the interface. loadData() fills them at construction; the
 * setters change memory only, and updateData() saves what differs from the last save and announces
 * it. The place exists twice: storedLocal is the one kept in the file, local the one in use, which
 * is the person's own while usePersonal is set. Problems with files are gathered as notices. The
 * destructor saves once more.
 */
#include "ControlPersonalData.h"

#include "AtomicIniWriter.h"
#include "CityDatabase.h"
#include "CivilTime.h"
#include "DamagedFile.h"
#include "FormatDateTime.h"
#include "Paths.h"
#include "RecentData.h"
#include "TimeZone.h"
#include "TzdataZone.h"
#include "UserDataFile.h"
#include "ZoneCity.h"
#include "ZoneLocation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QLocale>

#include <algorithm>

namespace {
const QString personFileSuffix = QStringLiteral(".ast");

// Fills up with empty records and never shortens: a list already long enough comes back unchanged.
QList<PersonalData> withMinimumPartners(QList<PersonalData> partners)
{
    while (partners.size() < ControlPersonalData::minimumPartners)
        partners.append(PersonalData());
    return partners;
}
// Every field alike, the offset to the second: operator== leaves the offset aside.
bool sameRecord(const PersonalData &one, const PersonalData &other)
{
    return one == other && one.useUtc == other.useUtc && offsetHoursToSeconds(one.utc) == offsetHoursToSeconds(other.utc);
}

// The form of std::equal with both ends given also reports lists of different lengths as unequal.
bool sameRecords(const QList<PersonalData> &one, const QList<PersonalData> &other)
{
    return std::equal(one.cbegin(), one.cend(), other.cbegin(), other.cend(), sameRecord);
}

// The texts hold the size without a sign, and the side flags hold the direction. -33.8688 and
// 151.2093 become "33.868800" with the latitude side true and "151.209300" with the longitude side
// true; note that the one flag is true for negative values, the other for zero and above.
void setCoordinates(PersonalData &record, double latitude, double longitude)
{
    record.latitudeData = QString::number(qAbs(latitude), 'f', 6);
    record.setLatitudeSide(latitude < 0);
    record.longitudeData = QString::number(qAbs(longitude), 'f', 6);
    record.setLongitudeSide(longitude >= 0);
}

// A new user's present place: the computer's time zone with its summer time, at the city the zone
// is named after, else at the zone's own location in tzdata's tables (the city text says so). A
// computer zone that tzdata does not know leaves the record as it is; so does the position when
// neither the database nor the tables place the zone.
void placeInComputerZone(PersonalData &record)
{
    const QString zone = ZoneCity::computerZoneId();
    if (!TzdataZone::isKnown(zone))
        return;
    CityDatabase cities(resourceDir());
    cities.loadCountries();
    cities.loadStates();
    const std::optional<CityData> city = ZoneCity::find(zone, cities);
    bool latitudeRead = false;
    bool longitudeRead = false;
    const double cityLatitude = city ? city->latitude().toDouble(&latitudeRead) : 0;
    const double cityLongitude = city ? city->longitude().toDouble(&longitudeRead) : 0;
    // Both numbers must have been read, as a half-read position would put the place somewhere
    // else; otherwise the zone's own location is tried.
    if (latitudeRead && longitudeRead) {
        setCoordinates(record, cityLatitude, cityLongitude);
        record.city = city->city();
        record.region = city->region();
        record.country = city->country();
    } else if (const std::optional<ZoneLocation::Location> location = ZoneLocation::find(zone)) {
        setCoordinates(record, location->latitude, location->longitude);
        record.city = QCoreApplication::translate("ControlPersonalData", "Location of the time zone %1").arg(zone);
        record.region.clear();
        record.country.clear();
    }
    record.timeZone = zone;
    record.autoDst = true;
    record.useUtc = false;
    // The offset is kept in hours: 19800 seconds become 5.5.
    record.utc = timeZoneOffsetSecondsAt(zone, QDateTime::currentDateTimeUtc()) / 3600.0f;
}

} // namespace

ControlPersonalData::ControlPersonalData(QObject *parent)
    : QObject(parent),
      userDataPath(dataLocation() + QStringLiteral("/userData.ast")),
      recent(std::make_unique<RecentData>())
{
    loadData();
}

// Saves without asking unchangedSinceSaved(), so edits that never went through updateData() are
// written too.
ControlPersonalData::~ControlPersonalData()
{
    saveData();
}

void ControlPersonalData::loadData()
{
    QList<PersonalData> persons;
    bool damaged = false;
    bool oversized = false;
    bool firstStart = false;
    {
        // The inner block ends the file object's life before setAside() below moves the file.
        UserDataFile file(userDataPath);
        persons = file.readPersons();
        usePersonal = file.readUsePersonalData();
        storedLocal = file.readLocal();
        partnerList = withMinimumPartners(file.readPartners());
        // A file that has content but none of the expected parts counts as damaged as well, so it
        // is set aside and not overwritten by the next save.
        damaged = file.isDamaged() || (file.hasContent() && !file.hasUserDataParts());
        oversized = file.isOversized();
        // No content, not merely an unreadable file, is what marks a new user; only then is the
        // computer's zone used.
        firstStart = !file.hasContent();
    }
    if (firstStart)
        placeInComputerZone(storedLocal);
    personal = persons.first();
    local = usePersonal ? personal : storedLocal;
    // The present as the present place's clock reads it, not the computer's.
    local.setDateTime(CivilTime::localTime(local, QDateTime::currentDateTimeUtc()));
    // Taken after the place and its moment are settled, so that an Ok without edits finds nothing
    // to save.
    keepAsSaved();

    if (damaged) {
        const QString keptAs = DamagedFile::setAside(userDataPath);
        // An empty name means that the move failed. The old file is then still in place, and
        // writeUserData() refuses to write for as long as this object lives.
        userFileWritable = !keptAs.isEmpty();
        if (userFileWritable && oversized)
            addNotice(tr("Your data file is larger than the program reads (more than %1 MB or %2 partners). "
                         "It was kept as \"%3\"; what was not read was reset.")
                          .arg(UserDataFile::maximumBytes / (1024 * 1024))
                          .arg(UserDataFile::maximumRecords)
                          .arg(keptAs));
        else if (userFileWritable)
            addNotice(tr("Your data file could not be read as it was written. It was kept as \"%1\"; "
                         "values that could not be read were reset.").arg(keptAs));
        else
            addNotice(tr("Your data file \"%1\" could not be read and could not be moved aside; "
                         "it will not be overwritten.").arg(userDataPath));
    }
    if (!recent->keptAside().isEmpty() && recent->wasOversized())
        addNotice(tr("The list of recent data is larger than the program reads (more than %1 MB). It was kept as \"%2\".")
                      .arg(RecentData::maximumBytes / (1024 * 1024))
                      .arg(recent->keptAside()));
    else if (!recent->keptAside().isEmpty())
        addNotice(tr("The list of recent data could not be read. It was kept as \"%1\".").arg(recent->keptAside()));
    else if (!recent->isWritable())
        addNotice(tr("The list of recent data could not be read and will not be overwritten."));
}

// Writes the user's file and adds an entry to the recent list. The second is tried even when the
// first failed, and the result is true only when both succeeded.
bool ControlPersonalData::saveData()
{
    // While the birth place is used, local is the person's record, and storedLocal must keep the
    // user's own place for the time when the setting is turned off.
    if (!usePersonal) {
        // The present place's moment is the present, taken anew at every start: the file keeps
        // the one it holds, so that a save of an unchanged place leaves the file as it was.
        const QDate keptDate = storedLocal.date;
        const QTime keptTime = storedLocal.time;
        storedLocal = local;
        storedLocal.date = keptDate;
        storedLocal.time = keptTime;
    }
    // The automatic summer time setting is stored in either case, matching takePersonAsLocal(),
    // which leaves it out of the copy.
    storedLocal.autoDst = local.autoDst;
    const bool fileSaved = writeUserData();
    const bool entrySaved = recent->addEntry({personal}, local, partnerList);
    if (!fileSaved || !entrySaved)
        addNotice(tr("Saving your data failed. The files on disk keep their previous contents."));
    // After a partial failure the old state stays the yardstick, so the next updateData() sees a
    // difference and tries again.
    if (fileSaved && entrySaved)
        keepAsSaved();
    return fileSaved && entrySaved;
}

bool ControlPersonalData::unchangedSinceSaved() const
{
    // While the birth place is used, the present place is the person's and follows it.
    PersonalData present = local;
    // Date and time are made equal before comparing, since they are renewed at each start: a place
    // whose clock alone has moved on is unchanged.
    present.date = saved.local.date;
    present.time = saved.local.time;
    return usePersonal == saved.usePersonal && sameRecord(personal, saved.personal)
        && (usePersonal || sameRecord(present, saved.local)) && sameRecords(partnerList, saved.partners);
}

void ControlPersonalData::keepAsSaved()
{
    saved = {personal, local, partnerList, usePersonal};
}

bool ControlPersonalData::writeUserData() const
{
    if (!userFileWritable)
        return false;
    AtomicIniWriter writer(userDataPath);
    // The file object writes into the writer's draft and not to the disk; the writer is declared
    // first, so the draft outlives it. Nothing reaches userDataPath before commit().
    UserDataFile file(&writer.draft());
    file.writePersons({personal});
    file.writeUsePersonalData(usePersonal);
    file.writeLocal(storedLocal);
    file.writePartners(partnerList);
    return writer.commit();
}

// Copies everything but the automatic summer time setting, which belongs to the present place and
// not to the birth record.
void ControlPersonalData::takePersonAsLocal()
{
    const bool autoDst = local.autoDst;
    local = personal;
    local.autoDst = autoDst;
}

void ControlPersonalData::announce()
{
    emit nameChanged();
    emit dateChanged();
    emit dateDisplayChanged();
    emit changedCurrentData();
}

void ControlPersonalData::addNotice(const QString &text)
{
    // Repeated failures would otherwise pile up: a text already contained in the notice is dropped
    // without a signal. Different texts are joined by a line break.
    if (noticeText.contains(text))
        return;
    noticeText = noticeText.isEmpty() ? text : noticeText + QLatin1Char('\n') + text;
    emit noticeChanged();
}

void ControlPersonalData::clearNotice()
{
    if (noticeText.isEmpty())
        return;
    noticeText.clear();
    emit noticeChanged();
}

QString ControlPersonalData::date() const
{
    return personal.date.toString(dateFormat());
}

QString ControlPersonalData::dateDisplay() const
{
    return QLocale().toString(personal.date, longDateFormat(-1));
}

// Searched from the end, so the last enabled partner wins: with 0 and 2 enabled the answer is 2.
// With none enabled, or an empty list, it is -1.
int ControlPersonalData::activePartner() const
{
    for (int i = partnerList.size() - 1; i >= 0; --i) {
        if (partnerList.at(i).isEnabled)
            return i;
    }
    return -1;
}

PersonalData ControlPersonalData::activePartnerData() const
{
    const int index = activePartner();
    return index >= 0 ? partnerList.at(index) : PersonalData();
}

// Turning it off brings back the stored place at once. Turning it on leaves local alone until
// updateData() copies the person into it.
void ControlPersonalData::setUsePersonalData(bool value)
{
    if (value == usePersonal)
        return;
    usePersonal = value;
    if (!usePersonal)
        local = storedLocal;
    emit usePersonalDataChanged();
}

// The current record is the base of the edit. Like the other data setters, this neither saves nor
// signals; updateData() does both.
void ControlPersonalData::setPersData(QVariant v)
{
    personal = PersonalData::editedFrom(personal, v);
}

void ControlPersonalData::setLocalData(QVariant v)
{
    local = PersonalData::editedFrom(local, v);
}

QVariantList ControlPersonalData::partnersData() const
{
    QVariantList list;
    for (const PersonalData &partner : partnerList)
        list.append(partner.toVariantMap());
    return list;
}

void ControlPersonalData::setPartnersData(QVariant v, int id)
{
    // An index outside the list is ignored, so a late call from the interface cannot touch a
    // partner that is gone.
    if (id >= 0 && id < partnerList.size())
        partnerList[id] = PersonalData::editedFrom(partnerList.at(id), v);
}

// Replaces the whole list, filled up to the minimum, so that the first places can be addressed by
// setPartnersData() even after an empty list was given.
void ControlPersonalData::setPartnerList(QVariantList list)
{
    QList<PersonalData> partners;
    for (const QVariant &partner : list)
        partners.append(PersonalData::fromVariant(partner));
    partnerList = withMinimumPartners(partners);
}

void ControlPersonalData::updateData()
{
    // An Ok that changed nothing leaves the files, and the list of recent data, as they are.
    if (!unchangedSinceSaved())
        saveData();
    if (usePersonal)
        takePersonAsLocal();
    // Announced even when nothing was saved or the save failed: the data in memory are the ones in
    // use.
    announce();
}

// Reads everything into local variables first, so a refused file changes none of the user's data.
// Only the person and the partners are taken over; the present place and the usePersonal setting
// stay.
bool ControlPersonalData::importFrom(const QString &path)
{
    QList<PersonalData> persons;
    QList<PersonalData> partners;
    bool readable = false;
    {
        UserDataFile file(path);
        readable = file.hasPersonFileParts();
        persons = file.readPersons();
        partners = file.readPartners();
        readable = readable && !file.isDamaged();
    }
    if (!readable) {
        addNotice(tr("\"%1\" is not a person file that can be read. Your data were not changed.").arg(path));
        return false;
    }
    personal = persons.first();
    partnerList = withMinimumPartners(partners);
    // The import stands even if this save fails; the failure appears as a notice, and the result
    // is still true.
    saveData();
    if (usePersonal)
        takePersonAsLocal();
    announce();
    return true;
}

void ControlPersonalData::importData()
{
    const QString name = QFileDialog::getOpenFileName(nullptr, tr("Open file"), documentsLocation(), tr("Files (*.ast)"));
    if (!name.isEmpty())
        importFrom(name);
}

// "chart" is written as "chart.ast", while "chart.ast" keeps its name. The comparison minds case,
// so "chart.AST" becomes "chart.AST.ast". The present place is not exported.
bool ControlPersonalData::exportTo(const QString &path) const
{
    AtomicIniWriter writer(path.endsWith(personFileSuffix) ? path : path + personFileSuffix);
    UserDataFile file(&writer.draft());
    file.writePersons({personal});
    file.writePartners(partnerList);
    return writer.commit();
}

bool ControlPersonalData::exportData()
{
    saveData();
    const QString name = QFileDialog::getSaveFileName(nullptr, tr("Save file"), documentsLocation(), tr("Files (*.ast)"));
    // A cancelled dialog gives an empty name and counts as success; false means that the export
    // itself failed.
    return name.isEmpty() || exportTo(name);
}

QVariantList ControlPersonalData::recentDatas() const
{
    return recent->recentList();
}

// Only builds a copy for the caller and loads nothing into this object. An index out of range
// gives an empty map.
QVariantMap ControlPersonalData::recentEntry(int id) const
{
    if (id < 0 || id >= recent->count())
        return {};
    // An entry without a person keeps the person being edited.
    const QList<PersonalData> persons = recent->persons(id);
    QVariantList partners;
    for (const PersonalData &partner : withMinimumPartners(recent->partners(id)))
        partners.append(partner.toVariantMap());
    return {{QStringLiteral("persData"), (persons.isEmpty() ? personal : persons.first()).toVariantMap()},
            {QStringLiteral("localData"), recent->local(id).toVariantMap()},
            {QStringLiteral("partnersData"), partners}};
}

// Empties the recent list only; the data being edited stay, and the next saveData() offers them to
// the list again.
void ControlPersonalData::clearRecentDatas()
{
    recent->clear();
}
