/*
 * Keeps recently saved states in three parallel lists, where one index across all of them is one
 * entry, so every insertion or removal must touch the three together. The constructor fills them
 * from the INI file and decides whether that file may be overwritten later. Changes are made in
 * memory first and then written out whole, so a failed write leaves the lists ahead of the file.
 */
#include "RecentData.h"

#include "AtomicIniWriter.h"
#include "DamagedFile.h"
#include "FormatDateTime.h"
#include "Paths.h"
#include "UserDataFile.h"

#include <QVariantMap>

namespace {
const QString reportArray = QStringLiteral("report");
const QString timeFormat = QStringLiteral("hh:mm:ss");

// Takes a by value so that its date and time can be overwritten with b's, which leaves the other
// fields to decide the equality.
bool samePlace(PersonalData a, const PersonalData &b)
{
    a.date = b.date;
    a.time = b.time;
    return a == b;
}
} // namespace

RecentData::RecentData()
    : path(dataLocation() + QStringLiteral("/recentData"))
{
    bool damaged = false;
    {
        // Entries beyond the kept ones are never read, nor taken apart, nor checked: the next write
        // drops them; until then the file stays as it is.
        UserDataFile file(path, maximumBytes, reportArray, maximumEntries);
        file.readArray(reportArray, maximumEntries, [&] {
            damaged = damaged || !file.hasUserDataParts();
            personsLists.append(file.readPersons());
            localRecords.append(file.readLocal());
            partnersLists.append(file.readPartners());
        });
        // Content that yields no entry counts as damage too, while an empty file does not.
        damaged = damaged || file.isDamaged() || (file.hasContent() && personsLists.isEmpty());
        oversized = file.isOversized();
    }
    // The reader's scope has ended, so its settings object is deleted before the file is moved.
    if (damaged) {
        keptAs = DamagedFile::setAside(path);
        writable = !keptAs.isEmpty();
    }
}

bool RecentData::addEntry(const QList<PersonalData> &persons, const PersonalData &local, const QList<PersonalData> &partners)
{
    for (int i = 0; i < personsLists.size(); ++i) {
        if (personsLists.at(i) == persons && samePlace(localRecords.at(i), local) && partnersLists.at(i) == partners) {
            personsLists.removeAt(i);
            localRecords.removeAt(i);
            partnersLists.removeAt(i);
            // Stopping here matters: the removal has shifted the later indexes.
            break;
        }
    }
    personsLists.prepend(persons);
    localRecords.prepend(local);
    partnersLists.prepend(partners);
    // One removal is enough: ten entries and a new state make eleven, while a repeated state goes
    // from ten to nine and back to ten.
    if (personsLists.size() > maximumEntries) {
        personsLists.removeLast();
        localRecords.removeLast();
        partnersLists.removeLast();
    }
    return write();
}

bool RecentData::clear()
{
    personsLists.clear();
    localRecords.clear();
    partnersLists.clear();
    return write();
}

QVariantList RecentData::recentList() const
{
    QVariantList list;
    for (int i = 0; i < personsLists.size(); ++i) {
        // An empty persons list gives a default record here instead of failing.
        const PersonalData person = personsLists.at(i).value(0);
        QVariantMap entry;
        entry["name"] = person.name;
        entry["date"] = person.date.toString(dateFormat());
        entry["time"] = person.time.toString(timeFormat);
        entry["namePartner"] = QString();
        entry["datePartner"] = QString();
        entry["timePartner"] = QString();
        for (const PersonalData &partner : partnersLists.at(i)) {
            // No break follows a match, so a later enabled partner overwrites an earlier one.
            if (!partner.isEnabled)
                continue;
            entry["namePartner"] = partner.name;
            entry["datePartner"] = partner.date.toString(dateFormat());
            entry["timePartner"] = partner.time.toString(timeFormat);
        }
        list.append(entry);
    }
    return list;
}

bool RecentData::write() const
{
    if (!writable)
        return false;
    AtomicIniWriter writer(path);
    IniDraft &settings = writer.draft();
    // With no entries the array is left out altogether, size key included, and the empty draft is
    // committed.
    if (!personsLists.isEmpty()) {
        UserDataFile file(&settings);
        settings.beginWriteArray(reportArray);
        for (int i = 0; i < personsLists.size(); ++i) {
            settings.setArrayIndex(i);
            file.writePersons(personsLists.at(i));
            file.writeLocal(localRecords.at(i));
            file.writePartners(partnersLists.at(i));
        }
        settings.endArray();
    }
    return writer.commit();
}
