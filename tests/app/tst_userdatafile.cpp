#include "AtomicIniWriter.h"
#include "FileSizeLimit.h"
#include "IniVariantScreen.h"
#include "TestEnvironment.h"
#include "UserDataFile.h"
#include "UserDataSamples.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace UserDataSamples;

namespace {
bool writePersonFile(const QString &path, const QList<PersonalData> &persons, const QList<PersonalData> &partnerList)
{
    AtomicIniWriter writer(path);
    UserDataFile file(&writer.settings());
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
            UserDataFile file(&writer.settings());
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
        writeFile(name, "[personalData]\n1\\name=A\n1\\longitudeData=12.5\n1\\longitudeSide=1\nsize=1\n");
        UserDataFile file(name);
        const PersonalData p = file.readPersons().first();
        QCOMPARE(p.name, QString("A"));
        QCOMPARE(p.longitudeData, QString("0.0"));
        QCOMPARE(p.longitudeSide, 0);
        QVERIFY(!file.isDamaged());
    }

    void damagedValuesReadAsDefaultsAndAreReported_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("damaged");
        const QByteArray head = "[personalData]\n1\\name=Kept\nsize=1\n";
        QTest::newRow("intact") << head << false;
        QTest::newRow("date as ISO text") << QByteArray("[personalData]\n1\\name=Kept\n1\\date=1970-01-02\nsize=1\n") << false;
        QTest::newRow("flag as 0") << QByteArray("[personalData]\n1\\name=Kept\n1\\isEnabled=0\nsize=1\n") << false;
        QTest::newRow("bad date") << QByteArray("[personalData]\n1\\name=Kept\n1\\date=31.02.1970\nsize=1\n") << true;
        QTest::newRow("bad time") << QByteArray("[personalData]\n1\\name=Kept\n1\\time=25:61\nsize=1\n") << true;
        QTest::newRow("bad side") << QByteArray("[personalData]\n1\\name=Kept\n1\\latitudeSide=south\nsize=1\n") << true;
        QTest::newRow("offset out of range") << QByteArray("[personalData]\n1\\name=Kept\n1\\utc=99\nsize=1\n") << true;
        QTest::newRow("entry beyond size") << QByteArray("[personalData]\n1\\name=Kept\n2\\name=X\nsize=1\n") << true;
        QTest::newRow("entry missing below size") << QByteArray("[personalData]\n1\\name=Kept\nsize=2\n") << true;
        QTest::newRow("size missing") << QByteArray("[personalData]\n1\\name=Kept\n") << true;
        QTest::newRow("index with zero") << QByteArray("[personalData]\n1\\name=Kept\n01\\name=X\nsize=1\n") << true;
        QTest::newRow("bad use flag") << QByteArray("[localData]\nusePersonalData=yes\n[personalData]\n1\\name=Kept\nsize=1\n") << true;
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
