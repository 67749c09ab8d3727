// Importing a person file: any bytes offered as the file the user picked. A file that is taken
// replaces the person and partners and is saved at once.
//
// After each input the INI layer is made to forget the file. It keeps the keys it parsed of a file
// after the file's last settings object is gone and hands them to the next object on the same
// name, unparsed sections parsed on demand; it takes them as they are when the file's size and
// time stamp (in milliseconds) have not changed. So the next input, often of the same size and
// written within the same millisecond, could be read as this one's keys, and the keys an input
// parsed lived on into the next: libFuzzer counted more allocations than releases in every input
// that parsed more than the one before and ran it again to look for a leak. Asked for the name
// once the file is gone, the layer finds an empty file, and drops an empty file's entry at once.
#include "ControlPersonalData.h"
#include "FuzzHome.h"

#include <QFile>
#include <QSettings>

#include <cstddef>
#include <cstdint>

#include <unistd.h>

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
    ::unlink(QFile::encodeName(input).constData());
    QSettings forgotten(input, QSettings::IniFormat);
    return 0;
}
