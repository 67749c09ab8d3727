#pragma once

#include "IniDraft.h"
#include "PersonalData.h"

#include <QHash>
#include <QList>
#include <QSettings>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryFile;

// Person records in INI files: the user-data file "userData.ast", exported person files "*.ast"
// and the entries of the recent-data file. Layout: array "personalData" (the person), array
// "partnersData" (the partners), group "localData" (the local record and "usePersonalData");
// a person file holds only the two arrays. Every reader works at the settings' current group or
// array position and gives a key's default when the key is missing.
//
// A file is trusted no further than it reads: a value that does not read as its type (a
// coordinate that is no place on Earth included), an array whose entries do not match its size,
// a record lacking one of its keys, a file that does not end with a line end, or a file the INI
// layer cannot read marks the file as damaged; the reader then gives the default of what it could
// not read. Whether a file is whole never rests on the order of its keys: a hand-ordered file
// cut short lacks a line end, a key, an entry or one of the parts hasUserDataParts() and
// hasPersonFileParts() ask for.
//
// Every file is read within bounds, so that a huge file cannot hold up the start: one larger than
// the byte limit is not read at all, and an array of persons or partners holding more than
// maximumRecords entries gives only its first maximumRecords. Either marks the file as damaged and
// oversized, so that it is set aside whole rather than written back cut.
class UserDataFile
{
public:
    // A thousand partners with long texts: far more than any data the program keeps.
    static constexpr qint64 maximumBytes = 1024 * 1024;
    // The most persons or partners a file may hold; the program keeps one person and a few partners.
    static constexpr int maximumRecords = 1000;

    // Reads the file at path (it need not exist), unless it is larger than byteLimit. Files are
    // written whole through an AtomicIniWriter, never through this object.
    explicit UserDataFile(const QString &path, qint64 byteLimit = maximumBytes);
    // The same for a reader that keeps only the first mostEntries entries of array (an array of
    // the file's top level): the entries beyond them are neither taken apart nor checked
    // (IniArrayHead), so that a long file costs what is kept of it.
    UserDataFile(const QString &path, qint64 byteLimit, const QString &array, int mostEntries);
    // Writes into a draft the caller owns (an AtomicIniWriter's); reads nothing.
    explicit UserDataFile(IniDraft *draft);
    ~UserDataFile();
    UserDataFile(const UserDataFile &) = delete;
    UserDataFile &operator=(const UserDataFile &) = delete;

    PersonalData readRecord();
    PersonalData readLocal();
    QList<PersonalData> readPartners();
    // At least one record: without a person array, one record read at the current position.
    QList<PersonalData> readPersons();
    bool readUsePersonalData();

    void writeRecord(const PersonalData &record);
    void writeLocal(const PersonalData &record);
    void writePartners(const QList<PersonalData> &records);
    void writePersons(const QList<PersonalData> &records);
    void writeUsePersonalData(bool value);

    // Calls readEntry positioned on each entry of array, in index order, for its first
    // mostEntries entries only; the rest are not read.
    void readArray(const QString &array, int mostEntries, const std::function<void()> &readEntry);
    // Number of entries of array that are present (entries missing from its stated size are not).
    int arraySize(const QString &array);

    // At the current position: the person array with at least one entry, the local group and the
    // partner array, as every user-data file and recent-data entry holds them.
    bool hasUserDataParts();
    // The person array with at least one entry and the partner array, as person files hold them.
    bool hasPersonFileParts();

    // Whether anything read so far was damaged (see above).
    bool isDamaged() const { return damaged; }
    // Whether the file held anything but blanks.
    bool hasContent() const { return content; }
    // Whether the file was larger than its limit or an array read so far held more records than
    // maximumRecords (the file is then damaged as well).
    bool isOversized() const { return oversized; }

private:
    enum class Kind { Text, Integer, Flag, Date, Time, Offset, Latitude, Longitude };
    // Whether a missing key marks the file damaged.
    enum class Presence { Optional, Required };

    // Reads the record's keys; when required, a key that is missing marks the file damaged.
    PersonalData readRecordKeys(bool required);

    struct ArrayEntries
    {
        // The size the file states, and the indexes (from 1) of the entries present, ascending.
        int size = 0;
        QList<int> indexes;
    };
    ArrayEntries arrayAt(const QString &array);
    ArrayEntries readArrayEntries(const QString &array);
    QStringList childGroups();
    void writeArray(const QString &array, const QList<PersonalData> &records);
    QList<PersonalData> readRecords(const QString &array);
    QVariant readValue(const QString &key, Kind kind, const QVariant &fallback, Presence presence = Presence::Optional);

    QSettings *settings = nullptr;
    // What was read of the file's arrays and groups, by their whole key: the file does not change
    // while it is read.
    QHash<QString, ArrayEntries> arraysRead;
    QHash<QString, QStringList> childGroupsRead;
    // What a record holds before its keys are read (see readRecordKeys).
    std::optional<PersonalData> freshRecord;
    IniDraft *draft = nullptr;
    // The text the settings read when only the head of an array is kept; removed with this object.
    std::unique_ptr<QTemporaryFile> keptCopy;
    bool damaged = false;
    bool content = false;
    bool oversized = false;
};
