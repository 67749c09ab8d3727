// Importing a person file: any bytes offered as the file the user picked. A file that is taken
// replaces the person and partners and is saved at once.
//
// After each input the INI layer is made to forget the file, so that the next input is read as
// itself (FuzzHome::forgetSettingsFile).
#include "ControlPersonalData.h"
#include "FuzzHome.h"

#include <cstddef>
#include <cstdint>

namespace {
// Never destroyed (its destructor saves): libFuzzer leaves through exit(), after Qt's globals.
ControlPersonalData *control = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    control = new ControlPersonalData;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = FuzzHome::path() + QStringLiteral("/import/person.ast");
    FuzzHome::writeFile(input, QByteArray(reinterpret_cast<const char *>(data), int(size)));
    if (control->importFrom(input)) {
        control->personalData().dateTime();
        control->partnersData();
    }
    control->clearNotice();
    FuzzHome::forgetSettingsFile(input);
    return 0;
}
