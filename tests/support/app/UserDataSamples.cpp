/*
 * Builds person records and files for tests of stored user data, and turns both into forms that
 * compare easily. Records come from person, partners and presentPlace, reach a control through
 * enter, and become text through fields. The file functions write given bytes, grow an array to a
 * chosen count or derive damaged content from a valid file. The hash from writeGrownArray can be
 * compared with a later fileHash of the same file.
 */
#include "UserDataSamples.h"

#include "ControlPersonalData.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

PersonalData UserDataSamples::person()
{
    PersonalData p;
    // The accent, quotes, semicolon and @ in the name, the leap day and the milliseconds below all
    // change visibly if a write or read is careless with them.
    p.name = QString::fromUtf8("Ana Mar\u00eda O'Brien, \"Jr\" ; @home");
    p.date = QDate(1984, 2, 29);
    p.time = QTime(23, 45, 10, 250);
    // The hemisphere is held apart from the coordinate text, which has no sign: 1 means south in
    // latitudeSide and east in longitudeSide.
    p.latitudeSide = 0;
    p.longitudeSide = 1;
    p.latitudeData = "28.6139";
    p.longitudeData = "77.2090";
    p.country = "India";
    p.region = "Delhi";
    p.city = "New Delhi";
    p.indexCountry = 99;
    p.indexRegion = 3;
    p.indexCity = 1234;
    p.isEnabled = true;
    p.timeZone = "Asia/Kolkata";
    p.autoDst = true;
    p.utc = 5.5f;
    p.useUtc = false;
    return p;
}

QList<PersonalData> UserDataSamples::partners()
{
    PersonalData first;
    first.name = "Bob";
    first.date = QDate(1979, 11, 5);
    first.time = QTime(6, 7, 8);
    first.latitudeData = "40.7128";
    first.longitudeData = "74.0060";
    first.country = "United States";
    first.region = "New York";
    first.city = "New York City";
    first.timeZone = "America/New_York";
    first.autoDst = true;
    first.utc = -5.0f;
    first.isEnabled = false;

    PersonalData second;
    second.name = "Chen";
    second.date = QDate(1990, 7, 1);
    second.time = QTime(12, 0);
    second.latitudeData = "47.5615";
    second.longitudeData = "52.7126";
    // Offsets are hours with fractions: -3.5 is 3 h 30 min behind UTC, and 5.75 below is 5 h 45
    // min ahead. Quarter hours are exact in a float.
    second.utc = -3.5f;
    second.useUtc = true;
    second.isEnabled = true;

    PersonalData third;
    third.name = "Dora";
    third.date = QDate(2001, 1, 31);
    third.time = QTime(0, 0, 1);
    third.latitudeSide = 1;
    third.longitudeSide = 1;
    third.latitudeData = "33.8688";
    third.longitudeData = "151.2093";
    third.utc = 5.75f;
    third.useUtc = true;
    third.timeZone = "Asia/Kathmandu";
    third.isEnabled = false;
    return {first, second, third};
}

PersonalData UserDataSamples::presentPlace(const QString &city, const QString &latitude, const QString &longitude,
                                           const QString &zone)
{
    PersonalData p;
    p.name = "Here";
    p.latitudeData = latitude;
    p.longitudeData = longitude;
    p.longitudeSide = 1;
    p.city = city;
    p.timeZone = zone;
    p.autoDst = true;
    return p;
}

PersonalData UserDataSamples::viaMap(const PersonalData &record)
{
    return PersonalData::fromVariant(record.toVariantMap());
}

QList<PersonalData> UserDataSamples::viaMap(const QList<PersonalData> &records)
{
    QList<PersonalData> result;
    for (const PersonalData &r : records)
        result << viaMap(r);
    return result;
}

void UserDataSamples::enter(ControlPersonalData &control, const PersonalData &local, const PersonalData &pers,
                            const QList<PersonalData> &partnerRecords)
{
    // Partner i goes in under index i, so list order decides the numbering. updateData must follow
    // the setters, since it commits what they entered.
    control.setPersData(pers.toVariantMap());
    for (int i = 0; i < partnerRecords.size(); ++i)
        control.setPartnersData(partnerRecords.at(i).toVariantMap(), i);
    control.setLocalData(local.toVariantMap());
    control.updateData();
}

QString UserDataSamples::fields(const PersonalData &r)
{
    // Flags appear as 0 or 1, and the time keeps its milliseconds, so that a lost 250 ms shows.
    return QStringList{r.name, r.date.toString(Qt::ISODate), r.time.toString("hh:mm:ss.zzz"),
                       QString::number(r.latitudeSide), QString::number(r.longitudeSide), r.latitudeData,
                       r.longitudeData, QString::number(r.isEnabled), r.country, r.region, r.city,
                       QString::number(r.indexCountry), QString::number(r.indexRegion), QString::number(r.indexCity),
                       QString::number(r.autoDst), QString::number(double(r.utc)), QString::number(r.useUtc), r.timeZone}
        .join(" | ");
}

QString UserDataSamples::fields(const QList<PersonalData> &records)
{
    QStringList lines;
    for (const PersonalData &r : records)
        lines << fields(r);
    return lines.join('\n');
}

// On failure QVERIFY and QCOMPARE return from this function only: the failure is recorded, but the
// calling test runs on unless it checks for it.
void UserDataSamples::writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
}

QByteArray UserDataSamples::readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray UserDataSamples::writeGrownArray(const QString &path, const QByteArray &written, const QString &section,
                                            const QByteArray &entryPrefix, int count)
{
    QByteArrayList before;
    QByteArrayList firstEntry;
    QByteArrayList after;
    const QByteArray header = "[" + section.toUtf8() + "]";
    // The backslash after the 1 keeps entries 10, 11 and so on from counting as the first.
    const QByteArray firstPrefix = entryPrefix + "1\\";
    // Up to the array's section header: before; in the section, the first entry's lines are the
    // pattern and the array's other lines go; the rest: after.
    bool inSection = false;
    for (const QByteArray &line : written.split('\n')) {
        if (line.startsWith('['))
            inSection = line == header;
        if (inSection && line.startsWith(firstPrefix))
            firstEntry.append(line.mid(firstPrefix.size()));
        else if (inSection && line != header && line.startsWith(entryPrefix))
            continue;
        else if (after.isEmpty() && (line == header || !inSection) && firstEntry.isEmpty())
            before.append(line);
        else
            after.append(line);
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto put = [&](const QByteArray &bytes) {
        file.write(bytes);
        hash.addData(bytes);
    };
    put(before.join('\n') + "\n");
    for (int index = 1; index <= count; ++index) {
        QByteArray entry;
        const QByteArray prefix = entryPrefix + QByteArray::number(index) + "\\";
        for (const QByteArray &line : firstEntry)
            entry += prefix + line + "\n";
        put(entry);
    }
    put(entryPrefix + "size=" + QByteArray::number(count) + "\n");
    if (!after.isEmpty())
        put(after.join('\n') + "\n");
    // An empty result means that opening or writing failed, as it does in fileHash; a real SHA-1
    // has 20 bytes, even for an empty file.
    return file.error() == QFileDevice::NoError ? hash.result() : QByteArray();
}

QByteArray UserDataSamples::fileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

QStringList UserDataSamples::filesBeside(const QString &path)
{
    return QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray UserDataSamples::storedDateTimeInZone(const QString &zoneId)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    // Type number, null flag and value follow the order in which QDataStream writes a QVariant,
    // with the zone id as a plain string where a QTimeZone would stand.
    out << quint32(QMetaType::QDateTime) << qint8(0) << QDate(2024, 3, 5) << QTime(14, 30) << qint8(Qt::TimeZone) << zoneId;
    QByteArray text = "@DateTime(";
    for (const char byte : bytes)
        text += "\\x" + QByteArray::number(uchar(byte), 16);
    return text + ")";
}

namespace {
QByteArray replaceFirst(QByteArray text, const char *pattern, const QByteArray &replacement)
{
    // Latin-1 makes one character of each byte, so match positions are also byte offsets in text.
    // MultilineOption lets ^ and $ match at each line.
    const QRegularExpressionMatch match = QRegularExpression(QString::fromLatin1(pattern), QRegularExpression::MultilineOption)
                                              .match(QString::fromLatin1(text));
    // A missing pattern ends the run, for otherwise the row would test an undamaged file.
    if (!match.hasMatch())
        qFatal("sample file lacks %s", pattern);
    return text.replace(match.capturedStart(), match.capturedLength(), replacement);
}
} // namespace

void UserDataSamples::addHostileRows(const QByteArray &valid)
{
    QTest::addColumn<QByteArray>("content");

    QByteArray binary(4096, Qt::Uninitialized);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    QRandomGenerator random(20614);
    for (char &byte : binary)
        byte = char(random.bounded(256));

    const QByteArray listBomb = "\\name=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)";

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank") << QByteArray(" \n\n\t\n");
    QTest::newRow("cut in half") << valid.left(valid.size() / 2);
    QTest::newRow("last line cut") << valid.left(valid.size() - 5);
    QTest::newRow("binary") << binary;
    QTest::newRow("plain text") << QByteArray("This is a letter, not a settings file.\n");
    QTest::newRow("other settings") << QByteArray("[General]\nwidth=3\n");
    // The pattern asks for a backslash before date, so it matches a key inside a group or array
    // entry, and only the first such line changes.
    QTest::newRow("date edited") << replaceFirst(valid, "\\\\date=.*$", "\\date=yesterday");
    QTest::newRow("flag edited") << replaceFirst(valid, "\\\\isEnabled=.*$", "\\isEnabled=perhaps");
    QTest::newRow("offset edited") << replaceFirst(valid, "\\\\utc=.*$", "\\utc=@Variant(\\0\\0\\0\\x87\\x7f\\xc0\\0\\0)");
    QTest::newRow("index edited") << replaceFirst(valid, "\\\\indexCity=.*$", "\\indexCity=many");
    QTest::newRow("huge size") << replaceFirst(valid, "^size=.*$", "size=2000000000");
    QTest::newRow("negative size") << replaceFirst(valid, "^size=.*$", "size=-1");
    // QSettings takes an unquoted comma as a list separator, so the city comes back as two strings
    // instead of one.
    QTest::newRow("comma without quotes") << replaceFirst(valid, "\\\\city=.*$", "\\city=Springfield, Ohio");
    QTest::newRow("list bomb") << replaceFirst(valid, "\\\\name=.*$", listBomb);
    // This row and the next spell the marker so that a plain text search for "@Variant" does not
    // find it.
    QTest::newRow("quoted list bomb")
        << replaceFirst(valid, "\\\\name=.*$", "\\name=\"@Var\"  \"iant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\"");
    QTest::newRow("escaped list bomb")
        << replaceFirst(valid, "\\\\name=.*$", "\\name=\\x40Variant(\\0\\0\\0\\v\\x7f\\xff\\xff\\xff)");
    QTest::newRow("list bomb as second item")
        << replaceFirst(valid, "\\\\name=.*$", "\\name=Ann, @Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
    QTest::newRow("vector bomb in a date") << replaceFirst(valid, "\\\\date=.*$", "\\date=@DateTime(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)");
}
