// The reading layout files (".quenrod") on any bytes: the input is the one layout file in the
// layout folder; what reads is written back, as the layout manager does after a change.
#include "FuzzHome.h"
#include "LayoutFiles.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv, FuzzHome::Application::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString folder = LayoutFiles::folder();
    FuzzHome::clearFolder(folder);
    FuzzHome::writeFile(folder + QStringLiteral("layout") + LayoutFiles::suffix(),
                        QByteArray(reinterpret_cast<const char *>(data), int(size)));
    QList<LayoutSetting> layouts;
    LayoutFiles::readLayoutFiles(layouts);
    if (!layouts.isEmpty())
        LayoutFiles::writeLayoutFiles(layouts);
    return 0;
}
