// Date, time, coordinate and zone texts as forms and files hand them in, and numbers of any bit
// pattern where an angle or an offset is turned into whole numbers. The input is split at record
// separators (0x1e) into a date, a time, a coordinate and a zone text; its first bytes are also
// read as a double and a float.
#include "Calculation.h"
#include "FormatDateTime.h"
#include "FuzzHome.h"
#include "PersonalData.h"
#include "TimeZone.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const QList<QByteArray> parts = input.split('\x1e');
    const QString dateText = QString::fromUtf8(parts.value(0));
    const QString timeText = QString::fromUtf8(parts.value(1));
    const QString coordinate = QString::fromUtf8(parts.value(2));
    const QString zone = QString::fromUtf8(parts.value(3));

    const QDate date = parseDate(dateText);
    const QTime time = parseTime(timeText);
    PersonalData record;
    record.date = date;
    record.time = time;
    if (PersonalData::isLatitudeText(coordinate))
        record.latitudeData = coordinate;
    if (PersonalData::isLongitudeText(coordinate))
        record.longitudeData = coordinate;
    record.latitude();
    record.longitude();
    record.timeZone = zone;
    record.autoDst = true;
    record.dateTime();
    TimeZone zones;
    zones.timeZoneToUtc(zone, dateText, timeText);
    zones.timeZoneToIndex(record.utcOffset());

    double number = 0.0;
    float hours = 0.0f;
    std::memcpy(&number, input.leftJustified(sizeof number, '\0').constData(), sizeof number);
    std::memcpy(&hours, input.leftJustified(sizeof hours, '\0').constData(), sizeof hours);
    double degree = 0.0;
    Calculation::signAndDegree(number, degree);
    Calculation::toDegMinSec(number);
    Calculation::toDegMinSec(degree);
    zones.timeZoneToIndex(hours);
    record.autoDst = false;
    record.utc = hours;
    record.dateTime();
    return 0;
}
