// The user-data reader on any file: "userData.ast", a person file or a recent-data entry as bytes.
// What it reads is written back through the INI writer, as the program does on its next save. The
// write goes straight to one file of the scratch home: the program's saves add a temporary file,
// a read-back and a rename around the same writer (AtomicIniWriter, fuzzed on the recent data and
// own cities), which test nothing of the records and took more time than the records themselves.
#include "FuzzHome.h"
#include "UserDataFile.h"

#include <QDir>
#include <QSettings>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    QDir().mkpath(FuzzHome::path() + QStringLiteral("/output"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = FuzzHome::path() + QStringLiteral("/input/userData.ast");
    FuzzHome::writeFile(input, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    QList<PersonalData> persons;
    QList<PersonalData> partners;
    PersonalData local;
    bool usePersonal = false;
    {
        UserDataFile file(input);
        persons = file.readPersons();
        usePersonal = file.readUsePersonalData();
        local = file.readLocal();
        partners = file.readPartners();
        file.hasUserDataParts();
        file.hasPersonFileParts();
        file.isDamaged();
    }
    for (const PersonalData &record : persons + partners + QList<PersonalData>{local})
        record.dateTime();

    // Emptied first: the INI layer keeps what the file held after the last input.
    QSettings written(FuzzHome::path() + QStringLiteral("/output/userData.ast"), QSettings::IniFormat);
    written.clear();
    UserDataFile out(&written);
    out.writePersons(persons);
    out.writeUsePersonalData(usePersonal);
    out.writeLocal(local);
    out.writePartners(partners);
    written.sync();
    return 0;
}
