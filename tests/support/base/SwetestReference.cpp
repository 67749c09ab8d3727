/*
 * Runs the swetest program and parses its comma-separated output into positions, houses,
 * equatorial coordinates and altitudes. run serves series and at, which need rows grouped by
 * moment; outputOf serves the other two with plain lines. Chart-point ids are matched to printed
 * names through nameOf. A run that fails or prints an unexpected number of results ends the test
 * process through qFatal.
 */
#include "SwetestReference.h"

#include <QProcess>

#include <cmath>

namespace {

const char *const ephemerisFolder = "/usr/share/libswe/ephe";

// Ids 10 and 24 share a name because swetest prints only one mean node; callers derive 24 by
// turning it half a circle. An unknown id gives an empty name.
QString nameOf(int id)
{
    static const QHash<int, QString> names = {
        {0, "Sun"},     {1, "Moon"},   {2, "Mercury"}, {3, "Venus"},     {4, "Mars"},     {5, "Jupiter"}, {6, "Saturn"},
        {7, "Uranus"},  {8, "Neptune"}, {9, "Pluto"},  {10, "mean Node"}, {24, "mean Node"}, {12, "mean Apogee"}};
    return names.value(id);
}

QList<SwetestReference::Moment> run(const QDateTime &ut, int count, qint64 stepSeconds, const QStringList &extra)
{
    const QDateTime start = ut.toUTC();
    // The parser below depends on these options: -fTPlb sets the columns to time, name, longitude
    // and latitude, and -g, puts commas between them. The time is passed in whole seconds.
    QStringList arguments{QStringLiteral("-b%1").arg(start.date().toString("d.M.yyyy")),
                          QStringLiteral("-ut%1").arg(start.time().toString("hh:mm:ss")),
                          QStringLiteral("-n%1").arg(count),
                          QStringLiteral("-s%1s").arg(stepSeconds),
                          "-p0123456789mA", "-fTPlb", "-g,", "-head", "-eswe",
                          QStringLiteral("-edir%1").arg(ephemerisFolder)};
    arguments << extra;
    QProcess process;
    process.start("swetest", arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("swetest did not finish");

    QList<SwetestReference::Moment> moments;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(',');
        // Skips lines that are no data rows, such as the empty one after the last line break.
        if (fields.size() < 3 || !fields.at(0).endsWith(" UT"))
            continue;
        // Date and time apart: parsed together they would be read in the computer's zone.
        const QStringList parts = fields.at(0).chopped(3).split(' ');
        // Taking the first and last part tolerates extra spaces between date and time.
        const QDateTime moment(QDate::fromString(parts.first(), "dd.MM.yyyy"),
                               QTime::fromString(parts.last(), "h:mm:ss"), Qt::UTC);
        if (!moment.isValid())
            qFatal("unreadable swetest moment: %s", qPrintable(fields.at(0)));
        // Rows of one moment come one after another, so a new entry starts only when the time
        // changes.
        if (moments.isEmpty() || moments.last().ut != moment)
            moments.append({moment, {}, {}});
        const QString name = fields.at(1).simplified();
        const double longitude = fields.at(2).toDouble();
        // Bodies have a latitude as fourth column; house rows end after the longitude, and that
        // alone tells them apart.
        if (fields.size() >= 4)
            moments.last().positions.insert(name, QPointF(longitude, fields.at(3).toDouble()));
        else
            moments.last().houses.insert(name, longitude);
    }
    if (moments.size() != count)
        qFatal("swetest printed %d moments, not %d", int(moments.size()), count);
    return moments;
}

QStringList outputOf(const QDateTime &ut, const QStringList &extra)
{
    const QDateTime start = ut.toUTC();
    QStringList arguments{QStringLiteral("-b%1").arg(start.date().toString("d.M.yyyy")),
                          QStringLiteral("-ut%1").arg(start.time().toString("hh:mm:ss")), "-g,", "-head", "-eswe",
                          QStringLiteral("-edir%1").arg(ephemerisFolder)};
    arguments << extra;
    QProcess process;
    process.start("swetest", arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        qFatal("swetest did not finish");
    return QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

SwetestReference::Equatorial SwetestReference::equatorialAt(const QDateTime &ut)
{
    // Right ascension and declination in decimal degrees, then the longitude column, which is
    // the sidereal time on its own line.
    Equatorial result;
    for (const QString &line : outputOf(ut, {"-p0123456789mAx", "-fPadl"})) {
        const QStringList fields = line.split(',');
        if (fields.size() < 4)
            continue;
        const QString name = fields.at(0).simplified();
        if (name == "Sidereal Time") {
            result.siderealDegrees = fields.at(3).toDouble();
            continue;
        }
        const QPointF position(fields.at(1).toDouble(), fields.at(2).toDouble());
        // Id 24 is left out of this list, as its name would also match the mean node and store the
        // position without the turn.
        for (int id : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
            if (nameOf(id) == name)
                result.points.insert(id, position);
        }
        // The opposite point in the sky: right ascension 200 and declination 15 become 20 and -15.
        if (name == nameOf(24))
            result.points.insert(24, QPointF(std::fmod(position.x() + 180.0, 360.0), -position.y()));
    }
    // Twelve ids from the loop plus the derived 24.
    if (result.points.size() != 13)
        qFatal("swetest printed %d equatorial positions, not 13", int(result.points.size()));
    return result;
}

double SwetestReference::altitude(const QDateTime &ut, int pointId, double latitude, double longitude)
{
    // The id is handed to swetest as it stands, without nameOf, so only the digits 0 to 9 fit.
    // Longitude comes before latitude in -geopos.
    const QStringList lines = outputOf(ut, {QStringLiteral("-p%1").arg(pointId), "-fPh",
                                            QStringLiteral("-geopos%1,%2,0").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6)});
    const QStringList fields = lines.value(0).split(',');
    if (fields.size() < 2)
        qFatal("swetest printed no altitude");
    return fields.at(1).toDouble();
}

QPointF SwetestReference::Moment::point(int id) const
{
    // A missing point gives NaN, which equals nothing, so a comparison with it cannot pass by
    // chance as it might with zero.
    const QPointF position = positions.value(nameOf(id), QPointF(qQNaN(), qQNaN()));
    if (id != 24)
        return position;
    // Only the longitude turns, 200 to 20; the latitude is passed on unchanged, as the mean node
    // lies on the ecliptic.
    return QPointF(std::fmod(position.x() + 180.0, 360.0), position.y());
}

QList<SwetestReference::Moment> SwetestReference::series(const QDateTime &ut, int count, qint64 stepSeconds)
{
    return run(ut, count, stepSeconds, {});
}

SwetestReference::Moment SwetestReference::at(const QDateTime &ut, double latitude, double longitude)
{
    // The step has no effect with a single moment. Here too the longitude goes first; P selects
    // the Placidus houses.
    return run(ut, 1, 1, {QStringLiteral("-house%1,%2,P").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6)}).first();
}
