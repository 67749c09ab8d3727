#include "AtomicIniWriter.h"
#include "FileSizeLimit.h"
#include "IniText.h"
#include "IniVariantScreen.h"
#include "TestEnvironment.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace UserDataSamples;

namespace {
// One person entry holding every key the writer writes, in plain text a hand could type.
const QByteArray wholeEntry = "1\\name=Kept\n1\\date=1970-01-02\n1\\time=12:00:00\n1\\latitudeSide=0\n"
                              "1\\longditudeSide=1\n1\\latitudeData=52.5\n1\\longditudeData=13.4\n1\\isEnabled=true\n"
                              "1\\country=\n1\\region=\n1\\city=\n1\\indexCountry=0\n1\\indexRegion=0\n"
                              "1\\indexCity=0\n1\\autoDst=false\n1\\utc=1\n1\\useUtc=false\n1\\timeZone=\n";

// The entry with the line of key replaced (or dropped, for a null value).
QByteArray edited(const QByteArray &key, const QByteArray &value)
{
    QByteArray text;
    for (const QByteArray &line : wholeEntry.split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("1\\" + key + "="))
            text += value.isNull() ? QByteArray() : "1\\" + key + "=" + value + "\n";
        else
            text += line + "\n";
    }
    return text;
}

QByteArray personArray(const QByteArray &entries, const QByteArray &size = "1")
{
    return "[personalData]\n" + entries + "size=" + size + "\n";
}

bool writePersonFile(const QString &path, const QList<PersonalData> &persons, const QList<PersonalData> &partnerList)
{
    AtomicIniWriter writer(path);
    UserDataFile file(&writer.draft());
    file.writePersons(persons);
    file.writePartners(partnerList);
    return writer.commit();
}
} // namespace

class TestUserDataFile : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        QVERIFY(dir.isValid());
    }

    void missingFileGivesDefaults_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("Kolkata +5:30") << QByteArray("Asia/Kolkata");
        QTest::newRow("St Johns -3:30 or -2:30") << QByteArray("America/St_Johns");
    }
    void missingFileGivesDefaults()
    {
        QFETCH(QByteArray, zone);
        TestEnvironment::setComputerZone(zone);
        // Whole hours, the remainder dropped: +5:30 gives 5, -3:30 gives -3.
        const float utc = float(QDateTime::currentDateTime().offsetFromUtc() / 3600);
        if (zone == "Asia/Kolkata")
            QCOMPARE(utc, 5.0f);

        const QString missing = path("nowhere/userData.ast");
        UserDataFile file(missing);
        const QList<PersonalData> persons = file.readPersons();
        QCOMPARE(persons.size(), 1);
        const PersonalData p = persons.first();
        QCOMPARE(p.name, QString("New user"));
        QCOMPARE(p.date, QDate::currentDate());
        QVERIFY(qAbs(p.time.secsTo(QTime::currentTime())) < 5);
        QCOMPARE(p.latitudeData, QString("0.0"));
        QCOMPARE(p.longitudeData, QString("0.0"));
        QCOMPARE(p.latitudeSide, 0);
        QCOMPARE(p.longitudeSide, 0);
        QVERIFY(p.isEnabled);
        QVERIFY(p.country.isEmpty() && p.region.isEmpty() && p.city.isEmpty());
        QVERIFY(!p.autoDst);
        QCOMPARE(p.utc, utc);
        QVERIFY(!p.useUtc);
        QVERIFY(p.timeZone.isEmpty());
        QVERIFY(file.readPartners().isEmpty());
        QVERIFY(!file.readUsePersonalData());
        QVERIFY(!file.isDamaged());
        QVERIFY(!file.hasContent());
        // Reading creates nothing.
        QVERIFY(!QDir(path("nowhere")).exists());
        TestEnvironment::setComputerZone("UTC");
    }

    void recordsSurviveWritingAndReading()
    {
        const QString name = path("roundtrip/person.ast");
        PersonalData local = person();
        local.name = "Here";
        local.isEnabled = false;
        {
            AtomicIniWriter writer(name);
            UserDataFile file(&writer.draft());
            file.writePersons({person()});
            file.writeUsePersonalData(true);
            file.writeLocal(local);
            file.writePartners(partners());
            QVERIFY(writer.commit());
        }
        UserDataFile file(name);
        QCOMPARE(fields(file.readPersons()), fields(person()));
        QCOMPARE(fields(file.readPartners()), fields(partners()));
        QCOMPARE(fields(file.readLocal()), fields(local));
        QVERIFY(file.readUsePersonalData());
        QVERIFY(!file.isDamaged());

        // The stored spelling of the longitude keys; dates and offsets as stored variants.
        const QByteArray text = readFile(name);
        QVERIFY(text.contains("1\\longditudeData=77.2090"));
        QVERIFY(text.contains("1\\longditudeSide=1"));
        QVERIFY(!text.contains("longitudeData"));
        QVERIFY(text.contains("1\\date=@Variant("));
        QVERIFY(text.contains("1\\utc=@Variant("));
    }

    void longitudeKeyOfTheMapFormIsNotRead()
    {
        const QString name = path("spelling.ast");
        writeFile(name, personArray(edited("longditudeSide", "0") + "1\\longitudeData=12.5\n1\\longitudeSide=1\n"));
        UserDataFile file(name);
        const PersonalData p = file.readPersons().first();
        QCOMPARE(p.name, QString("Kept"));
        QCOMPARE(p.longitudeData, QString("13.4"));
        QCOMPARE(p.longitudeSide, 0);
        QVERIFY(!file.isDamaged());
    }

    void damagedValuesReadAsDefaultsAndAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("intact") << personArray(wholeEntry) << false;
        QTest::newRow("date as ISO text") << personArray(edited("date", "1970-01-02")) << false;
        QTest::newRow("flag as 0") << personArray(edited("isEnabled", "0")) << false;
        QTest::newRow("bad date") << personArray(edited("date", "31.02.1970")) << true;
        QTest::newRow("bad time") << personArray(edited("time", "25:61")) << true;
        QTest::newRow("bad side") << personArray(edited("latitudeSide", "south")) << true;
        QTest::newRow("offset out of range") << personArray(edited("utc", "99")) << true;
        QTest::newRow("entry beyond size") << personArray(wholeEntry + "2\\name=X\n") << true;
        QTest::newRow("entry missing below size") << personArray(wholeEntry, "2") << true;
        QTest::newRow("size missing") << QByteArray("[personalData]\n" + wholeEntry) << true;
        QTest::newRow("index with zero") << personArray(wholeEntry + "01\\name=X\n") << true;
        QTest::newRow("bad use flag") << "[localData]\nusePersonalData=yes\n" + personArray(wholeEntry) << true;
        // Coordinates: a cleared field is 0; what is no place on Earth is damage, like a bad offset.
        QTest::newRow("cleared latitude") << personArray(edited("latitudeData", "")) << false;
        QTest::newRow("latitude NaN") << personArray(edited("latitudeData", "nan")) << true;
        QTest::newRow("latitude 95") << personArray(edited("latitudeData", "95")) << true;
        QTest::newRow("longitude 180.5") << personArray(edited("longditudeData", "180.5")) << true;
        QTest::newRow("longitude infinite") << personArray(edited("longditudeData", "inf")) << true;
        QTest::newRow("latitude as two items") << personArray(edited("latitudeData", "52, 5")) << true;
        // Whole or cut, whatever the order of the keys.
        QTest::newRow("a key missing") << personArray(edited("timeZone", QByteArray())) << true;
        QTest::newRow("a flag missing") << personArray(edited("autoDst", QByteArray())) << true;
        QTest::newRow("the date missing") << personArray(edited("date", QByteArray())) << true;
        // A key that is there is not missing, whatever it holds: the reader's empty value reads
        // as the key's default.
        QTest::newRow("a key holding the empty value") << personArray(edited("timeZone", "@Invalid()")) << false;
        QTest::newRow("no line end at the end") << personArray(wholeEntry).chopped(1) << true;
    }
    void damagedValuesReadAsDefaultsAndAreReported()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, damaged);
        const QString name = path("values.ast");
        writeFile(name, content);
        UserDataFile file(name);
        const QList<PersonalData> persons = file.readPersons();
        file.readUsePersonalData();
        QCOMPARE(file.isDamaged(), damaged);
        // What could be read is kept; what could not is the key's default.
        if (content.contains("size="))
            QCOMPARE(persons.first().name, QString("Kept"));
        QVERIFY(persons.first().date.isValid());
        QVERIFY(persons.first().time.isValid());
        QVERIFY(qAbs(persons.first().utc) <= 14.0f);
    }

    // A hand-ordered user-data file (the person first, the size before the entries, the keys in
    // another order than the writer's) cut short at any line end is never taken as whole.
    void handOrderedFileCutShortIsDamaged()
    {
        QByteArray entry;
        const QList<QByteArray> lines = wholeEntry.split('\n');
        for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
            if (!it->isEmpty())
                entry += *it + "\n";
        }
        const QByteArray local = QByteArray(wholeEntry).replace("1\\", "");
        const QByteArray whole = "[personalData]\nsize=1\n" + entry + "\n[partnersData]\nsize=1\n" + entry
                                 + "\n[localData]\nusePersonalData=false\n" + local;
        const QString name = path("handOrdered.ast");
        int cuts = 0;
        for (int end = whole.indexOf('\n'); end >= 0; end = whole.indexOf('\n', end + 1)) {
            writeFile(name, whole.left(end + 1));
            UserDataFile file(name);
            file.readPersons();
            file.readUsePersonalData();
            file.readLocal();
            file.readPartners();
            const bool readsWhole = !file.isDamaged() && file.hasUserDataParts();
            QCOMPARE(readsWhole, end + 1 == whole.size());
            ++cuts;
        }
        QVERIFY(cuts > 40);
    }

    // A file that would crash the INI reader is not handed to it; nothing crashes.
    void hostileFilesAreReadWithoutHarm_data() { addHostileRows(sampleFile()); }
    void hostileFilesAreReadWithoutHarm()
    {
        QFETCH(QByteArray, content);
        const QString name = path("hostile.ast");
        writeFile(name, content);
        UserDataFile file(name);
        const QList<PersonalData> persons = file.readPersons();
        file.readPartners();
        file.readLocal();
        file.readUsePersonalData();
        QCOMPARE(persons.size() >= 1, true);
        const bool blank = content.trimmed().isEmpty();
        QCOMPARE(file.hasContent(), !blank);
        if (blank)
            QVERIFY(!file.isDamaged());
        else
            QVERIFY(file.isDamaged() || file.arraySize("personalData") == 0);
    }

    void screenPassesWhatTheProgramWrites()
    {
        QVERIFY(IniVariantScreen::isSafe(sampleFile()));
        // A name that starts with the prefix is written with '@' doubled and stays a text.
        QVERIFY(IniVariantScreen::isSafe("[a]\nname=\"@@Variant(\\0\\0\\0\\t)\"\n"));
        QVERIFY(IniVariantScreen::isSafe("[a]\nname=@@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
        QVERIFY(!IniVariantScreen::isSafe("[a]\nx=@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
        // A line continuation must not hide the prefix.
        QVERIFY(!IniVariantScreen::isSafe("x=@Var\\\r\niant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
        // An escape of more than four hex digits keeps its low 16 bits, as the reader does.
        QVERIFY(!IniVariantScreen::isSafe("x=\\x10040Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
        // A character beyond Latin-1 is neither '@' before a prefix nor, in a type id, its low byte.
        QVERIFY(!IniVariantScreen::isSafe("x=\\x140@Variant(\\0\\0\\0\\t\\x7f\\xff\\xff\\xff)\n"));
        QVERIFY(!IniVariantScreen::isSafe("x=@Variant(\\0\\0\\0\\x10e\\0\\0\\0\\x1)\n"));
        QVERIFY(IniVariantScreen::isSafe("x=@Variant(\\0\\0\\0\\xe\\0\\0\\0\\x1)\n"));
    }

    // A text of escapes and no quote, or of quotes and no escape, is read once through, at the
    // largest size any file the program reads may have.
    void longTextsOfOneKindAreDecodedInOnePass()
    {
        const int size = 4 * 1024 * 1024;
        QByteArray escapes = "x=";
        while (escapes.size() < size)
            escapes += "\\0a";
        escapes += '\n';
        QVERIFY(IniVariantScreen::isSafe(escapes));
        QCOMPARE(IniText::decodedBytes(escapes, 2, escapes.size() - 1).size(), (escapes.size() - 3) / 3 * 2);
        QByteArray quotes = "x=";
        while (quotes.size() < size)
            quotes += "\"a\"";
        quotes += '\n';
        QVERIFY(IniVariantScreen::isSafe(quotes));
        QCOMPARE(IniText::decoded(quotes, 2, quotes.size() - 1).size(), (quotes.size() - 3) / 3);
    }

    // Every text the INI layer writes decodes to itself; a text a byte a character is the same
    // with what lies beyond Latin-1 as '?'; any bytes at all (escapes, quotes, line ends) decode
    // alike both ways.
    void decodedTextIsWhatTheLayerWrote()
    {
        const QString awkward = QStringLiteral("aZ09 ;,=\"\\\t\n\r\a\b\f\v\x01\x7f\u00e9\u00ff\u0100\u20ac@x");
        QRandomGenerator random(1512);
        const QString name = path("decoded.ini");
        for (int round = 0; round < 200; ++round) {
            QString value;
            for (int n = random.bounded(24); n > 0; --n)
                value += random.bounded(4) == 0 ? QChar(ushort(random.bounded(1, 0x10000))) : awkward.at(random.bounded(awkward.size()));
            if (value.startsWith(QLatin1Char('@')))
                value.prepend(QLatin1Char('x'));
            QFile::remove(name);
            {
                QSettings settings(name, QSettings::IniFormat);
                settings.setValue("k", value);
            }
            const QByteArray content = readFile(name);
            const int from = content.indexOf("\nk=") + 3;
            const int to = content.size() - 1;
            const QVector<ushort> decoded = IniText::decoded(content, from, to);
            QCOMPARE(QString(reinterpret_cast<const QChar *>(decoded.constData()), decoded.size()), value);
            QByteArray latin1;
            for (const QChar ch : value)
                latin1 += ch.unicode() > 0xff ? '?' : char(ch.unicode());
            QCOMPARE(IniText::decodedBytes(content, from, to), latin1);
        }
        const QByteArray special = "\"\\x0123456789abcdefnrt\r\n ;=@";
        for (int round = 0; round < 2000; ++round) {
            QByteArray bytes;
            for (int n = random.bounded(40); n > 0; --n)
                bytes += random.bounded(3) == 0 ? char(random.bounded(256)) : special.at(random.bounded(special.size()));
            const QVector<ushort> wide = IniText::decoded(bytes, 0, bytes.size());
            QByteArray narrow;
            for (const ushort ch : wide)
                narrow += ch > 0xff ? '?' : char(ch);
            QCOMPARE(IniText::decodedBytes(bytes, 0, bytes.size()), narrow);
        }
    }

    void commitReplacesTheFileWhole()
    {
        const QString name = path("whole/partner.ast");
        writeFile(name, "[General]\nforeign=1\n[partnersData]\n1\\name=Old\n2\\name=Older\nsize=2\n");
        QVERIFY(writePersonFile(name, {person()}, partners().mid(0, 1)));
        const QByteArray text = readFile(name);
        QVERIFY(!text.contains("foreign"));
        QVERIFY(!text.contains("Old"));
        QCOMPARE(UserDataFile(name).arraySize("partnersData"), 1);
        QCOMPARE(filesBeside(name), QStringList{"partner.ast"});
    }

    void commitCreatesTheFolder()
    {
        const QString name = path("fresh/machine/data/userData.ast");
        QVERIFY(writePersonFile(name, {person()}, partners()));
        QCOMPARE(fields(UserDataFile(name).readPartners()), fields(partners()));
    }

    // The write breaks off part-way, as on a full disk: the old file stays as it was. A file that
    // fits the write buffer fails only when it is closed, which the INI layer does not report.
    void failedWriteLeavesTheOldFile_data()
    {
        QTest::addColumn<int>("copies");
        QTest::newRow("fails on closing") << 2;
        QTest::newRow("fails while writing") << 40;
    }
    void failedWriteLeavesTheOldFile()
    {
        QFETCH(int, copies);
        const QString name = path("full/userData.ast");
        QVERIFY(writePersonFile(name, {person()}, partners()));
        const QByteArray before = readFile(name);
        QList<PersonalData> many;
        for (int i = 0; i < copies; ++i)
            many << partners();
        bool committed = true;
        {
            const FileSizeLimit limit(before.size() / 2);
            committed = writePersonFile(name, {person()}, many);
        }
        QVERIFY(!committed);
        QCOMPARE(readFile(name), before);
        QCOMPARE(filesBeside(name), QStringList{"userData.ast"});
    }

private:
    static QByteArray sampleFile()
    {
        QTemporaryDir scratch;
        const QString name = scratch.filePath("sample.ast");
        if (!writePersonFile(name, {person()}, partners()))
            qFatal("cannot write the sample file");
        return readFile(name);
    }
};

QTEST_GUILESS_MAIN(TestUserDataFile)
#include "tst_userdatafile.moc"
