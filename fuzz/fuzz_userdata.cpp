// The user-data reader on any file: "userData.ast", a person file or a recent-data entry as bytes.
// What it reads is written back through the program's own save (AtomicIniWriter: the INI text
// made by the program, written, read back and renamed over the file), as the next save does;
// except what an oversized file gave: the program sets such a file aside whole, and writing its
// thousand kept records back cost each such input a fifth of a second, which held the target to a
// tenth of its inputs while saving nothing the smaller inputs do not save.
// After each input the INI layer is made to forget the input file, so that the next input is read
// as itself (FuzzHome::forgetSettingsFile).
#include "AtomicIniWriter.h"
#include "FuzzHome.h"
#include "UserDataFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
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
    bool oversized = false;
    {
        UserDataFile file(input);
        persons = file.readPersons();
        usePersonal = file.readUsePersonalData();
        local = file.readLocal();
        partners = file.readPartners();
        file.hasUserDataParts();
        file.hasPersonFileParts();
        file.isDamaged();
        oversized = file.isOversized();
    }
    FuzzHome::forgetSettingsFile(input);
    for (const PersonalData &record : persons + partners + QList<PersonalData>{local})
        record.dateTime();
    if (oversized)
        return 0;

    AtomicIniWriter writer(FuzzHome::path() + QStringLiteral("/output/userData.ast"));
    UserDataFile out(&writer.draft());
    out.writePersons(persons);
    out.writeUsePersonalData(usePersonal);
    out.writeLocal(local);
    out.writePartners(partners);
    // The scratch home takes every save: one refused is a fault of the writer.
    if (!writer.commit())
        std::abort();
    return 0;
}
