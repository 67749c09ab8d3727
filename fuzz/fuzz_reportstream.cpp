// The record streams of a report layout on any bytes: the report's data (layout versions 262,
// 264 and 265), a person record, the chart settings flags and the ephemeris items' settings.
// What reads is written back, as saving the layout again does.
#include "AstroSettings.h"
#include "EphemerisChartSettings.h"
#include "EphemerisTableSettings.h"
#include "FuzzHome.h"
#include "PersonalData.h"
#include "ReportChartData.h"
#include "StreamVersion.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks the record (bits 1-2) and the layout version: the newest with bit 3,
    // else 264 or 262 by bit 0; the rest is the stream.
    const int choice = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), int(size - 1));
    int version = choice & 1 ? ReportChartData::firstVersionWithOwnMoment + 1 : ReportChartData::firstVersionWithOwnMoment - 1;
    if (choice & 8)
        version = ReportChartData::firstVersionWithWholePersons;
    QDataStream in(bytes);
    in.setVersion(recordStreamVersion);
    QByteArray written;
    QDataStream out(&written, QIODevice::WriteOnly);
    out.setVersion(recordStreamVersion);
    switch ((choice >> 1) % 4) {
    case 0: {
        ReportChartData report;
        if (report.read(in, version)) {
            report.personalData().dateTime();
            report.partnerData().dateTime();
            report.write(out);
        }
        break;
    }
    case 1: {
        PersonalData person;
        person.readFromStream(in, version);
        if (in.status() == QDataStream::Ok) {
            person.dateTime();
            person.writeToStream(out);
        }
        break;
    }
    case 2: {
        AstroSettings settings;
        settings.readFromStream(in);
        settings.writeToStream(out);
        break;
    }
    case 3: {
        EphemerisChartSettings chart;
        EphemerisTableSettings table;
        if (chart.readFromStream(in))
            out << chart.dateTime;
        table.readFromStream(in);
        break;
    }
    }
    return 0;
}
