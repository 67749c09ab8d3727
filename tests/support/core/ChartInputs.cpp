/*
 * Builds the person records, point settings and test rows that chart tests start from. record and
 * inZone fill a fresh record and share setPlace for the coordinates; inCity and enabled take a
 * record by value and return the changed copy, so calls can be nested as partnerInKathmandu does.
 * The settings helpers work through the flag indexes of AstroSettings.
 */
#include "ChartInputs.h"

#include "GlobalEnums.h"

#include <QLocale>
#include <QTest>

namespace {
QString degrees(double value)
{
    // The sign is dropped here because the side flags carry it.
    return QString::number(qAbs(value), 'g', QLocale::FloatingPointShortest);
}

// The two flags run opposite ways: the latitude side is true for south, the longitude side true
// for east. So 48.1351, 11.582 is stored as "48.1351" with false and "11.582" with true.
void setPlace(PersonalData &data, double latitude, double longitude)
{
    data.latitudeData = degrees(latitude);
    data.setLatitudeSide(latitude < 0);
    data.longitudeData = degrees(longitude);
    data.setLongitudeSide(longitude > 0);
}
} // namespace

PersonalData ChartInputs::record(const QString &name, const QDate &date, const QTime &time, float utc,
                                 double latitude, double longitude)
{
    PersonalData data;
    data.name = name;
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    setPlace(data, latitude, longitude);
    return data;
}

PersonalData ChartInputs::inCity(PersonalData record, const QString &city, const QString &region,
                                 const QString &country)
{
    record.city = city;
    record.region = region;
    record.country = country;
    return record;
}

PersonalData ChartInputs::enabled(PersonalData record)
{
    record.isEnabled = true;
    return record;
}

PersonalData ChartInputs::partnerInKathmandu()
{
    const PersonalData born =
        inZone(QDateTime(QDate(1990, 2, 11), QTime(6, 5)), QStringLiteral("Asia/Kathmandu"), 0.0f, 27.7172, 85.324);
    PersonalData partner =
        enabled(inCity(born, QStringLiteral("Kathmandu"), QStringLiteral("Bagmati"), QStringLiteral("Nepal")));
    partner.name = QStringLiteral("Sita Rana");
    return partner;
}

PersonalData ChartInputs::inZone(const QDateTime &civil, const QString &zone, float offset, double latitude,
                                 double longitude)
{
    PersonalData data;
    data.date = civil.date();
    data.time = civil.time();
    data.timeZone = zone;
    // An empty zone turns autoDst off and useUtc on, a named zone the reverse, so exactly one of
    // the two is set.
    data.autoDst = !zone.isEmpty();
    data.useUtc = zone.isEmpty();
    data.utc = offset;
    setPlace(data, latitude, longitude);
    return data;
}

AstroSettings ChartInputs::everyPoint()
{
    AstroSettings settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        settings.setFlag(flag, true);
    return settings;
}

AstroSettings ChartInputs::noPoint()
{
    AstroSettings settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        settings.setFlag(flag, false);
    return settings;
}

AstroSettings ChartInputs::sunAndMoonOnly()
{
    // Starting from noPoint clears whatever flags a new AstroSettings has set, so no default point
    // slips in.
    AstroSettings settings = noPoint();
    settings.majorAspects = settings.minorAspects = true;
    settings.sun = settings.moon = true;
    return settings;
}

void ChartInputs::addChartTypeRows(const PersonalData &person, const PersonalData &local, const PersonalData &partner)
{
    // QTest needs the columns before the first row, and row values of exactly the column types,
    // hence the int casts.
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<PersonalData>>("records");
    QTest::newRow("Current") << int(GlobalEnums::Current) << QList<PersonalData>{local};
    QTest::newRow("Personal") << int(GlobalEnums::Personal) << QList<PersonalData>{person};
    QTest::newRow("Partner") << int(GlobalEnums::Partner) << QList<PersonalData>{partner};
    QTest::newRow("PersonalTransit") << int(GlobalEnums::PersonalTransit) << QList<PersonalData>{person, local};
    QTest::newRow("PartnerTransit") << int(GlobalEnums::PartnerTransit) << QList<PersonalData>{partner, local};
    QTest::newRow("PersonalPartner") << int(GlobalEnums::PersonalPartner) << QList<PersonalData>{person, partner};
}
