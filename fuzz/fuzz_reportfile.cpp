// The report layout file (".qkl") on any bytes, as the designer and the print page open it: a
// layout that reads is saved again, as the designer does when the user saves it.
#include "FuzzHome.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportResources.h"

#include <QDataStream>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv, FuzzHome::Application::Gui);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static ReportResources resources;
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    ReportChartData chartData;
    ReportDocument document(&chartData, &resources, true);
    QDataStream in(bytes);
    if (ReportFile::load(in, document) == 0) {
        QByteArray written;
        QDataStream out(&written, QIODevice::WriteOnly);
        ReportFile::save(out, document);
    }
    return 0;
}
