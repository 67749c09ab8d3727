#include "CImagePreview.h"
#include "CStyleManager.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "TestEnvironment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

// Reading layouts in memory and in their ".quenrod" files: round trips, the older versions, and
// damaged or hostile files, which must give a clear message and never a hang or a huge allocation.
namespace {

QString layoutPath(const QString &name)
{
    return LayoutFiles::folder() + name + LayoutFiles::suffix();
}

void wipeFolder()
{
    QDir(LayoutFiles::folder()).removeRecursively();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage picture()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(5, 5, 10, 10, Qt::red);
    return image;
}

// A field with every member away from its default.
LayoutField customField(int reportType, int id)
{
    LayoutField field;
    field.id = id;
    field.reportType = reportType;
    field.title = QStringLiteral("Title %1").arg(id);
    field.headerFont = QFont(QStringLiteral("DejaVu Serif"), 17);
    field.headerFont.setItalic(true);
    field.contentFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    field.contentFont.setUnderline(true);
    field.headerColor = QColor(10, 20, 30);
    field.contentColor = QColor(200, 100, 50);
    field.useDefault = false;
    field.texts[0][0] = {QStringLiteral("###birthdate;sun@leo"), QString::fromUtf8("<p>Sonne — été</p>")};
    field.texts[3][7] = {QStringLiteral("key"), QStringLiteral("body")};
    field.texts.append(QList<QPair<QString, QString>>{{QStringLiteral("extra"), QString()}});
    field.images[2] = picture();
    field.defaultFlags[0][0] = false;
    field.defaultFlags[49][10] = false;
    field.caption = QStringLiteral("My caption");
    return field;
}

// A file of versions 0 to 2: one flag per text group in place of the flag groups.
QByteArray oldFile(quint32 version, const QList<LayoutField> &transitFields)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_5_6);
    out << LayoutFiles::magic << version;
    const auto writeList = [&](const QList<LayoutField> &fields) {
        out << qint32(fields.size());
        for (const LayoutField &field : fields) {
            out << qint32(field.id) << field.title << qint32(field.reportType) << field.headerFont << field.contentFont
                << field.headerColor << field.contentColor << field.useDefault;
            out << quint32(field.texts.size());
            for (const auto &group : field.texts) {
                out << quint32(group.size());
                for (const auto &pair : group)
                    out << pair.first << pair.second;
            }
            out << quint32(field.images.size());
            for (const QImage &image : field.images)
                out << image;
            out << quint32(field.texts.size());
            for (int group = 0; group < field.texts.size(); ++group)
                out << bool(group % 2);
            out << field.caption;
        }
    };
    writeList({});
    writeList(transitFields);
    writeList({});
    return bytes;
}

QByteArray header(quint32 magic, quint32 version)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << magic << version;
    return bytes;
}

} // namespace

class TestLayoutFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }
    void init() { wipeFolder(); }

    void defaultLayout()
    {
        LayoutSetting layout;
        layout.name = QStringLiteral("kept");
        LayoutCatalogue::makeDefaultLayout(layout);
        QCOMPARE(layout.name, QStringLiteral("kept"));
        QList<int> natalIds;
        for (const LayoutField &field : layout.natalFields)
            natalIds.append(field.id);
        QCOMPARE(natalIds, (QList<int>{0, 1, 16, 2, 17, 3, 18, 4, 19, 5, 20, 6, 21, 7, 22, 8, 23, 9, 24, 10, 25}));
        QCOMPARE(layout.transitFields.size(), 28);
        QCOMPARE(layout.transitFields.last().id, 27);
        QCOMPARE(layout.synastryFields.size(), 23);
        QCOMPARE(layout.synastryFields.at(11).id, 16);
        // The catalogue's distinguishing blank stays out of the header text.
        QCOMPARE(LayoutCatalogue::fieldCaption(LayoutSetting::Transits, 13), QStringLiteral("Jupiter "));
        QCOMPARE(layout.transitFields.at(13).caption, QStringLiteral("Jupiter"));
        QCOMPARE(LayoutCatalogue::fieldCaption(LayoutSetting::Transits, 32), QStringLiteral("Demean node (Retrogr.)"));
        QCOMPARE(LayoutCatalogue::fieldCaption(LayoutSetting::Synastry, 28), QString());
        const LayoutField &field = layout.natalFields.first();
        QVERIFY(field.useDefault);
        QCOMPARE(field.headerFont.pointSize(), 12);
        QCOMPARE(field.contentFont.pointSize(), 10);
        QCOMPARE(field.texts.size(), 50);
        QCOMPARE(field.texts.first().size(), 11);
        QCOMPARE(field.images.size(), 50);
        QVERIFY(!field.headerColor.isValid());
    }

    // Every member survives a write and a read; the folder is created; a dotted name is kept;
    // writing twice gives the same bytes.
    void roundTrip()
    {
        LayoutSetting mine;
        mine.name = QStringLiteral("A.B");
        mine.natalFields = {customField(0, 1), customField(0, 16)};
        mine.synastryFields = {customField(2, 27)};
        LayoutSetting plain;
        plain.name = QStringLiteral("plain");
        LayoutCatalogue::makeDefaultLayout(plain);

        QCOMPARE(LayoutFiles::writeLayoutFiles({mine, plain}), QStringList());
        const QByteArray first = readBytes(layoutPath(QStringLiteral("A.B")));
        QVERIFY(first.startsWith(QByteArray::fromHex("564E525000000003")));

        QList<LayoutSetting> read;
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0).name, QStringLiteral("A.B"));
        QVERIFY(read.at(0).transitFields.isEmpty());
        QCOMPARE(read.at(0).natalFields.at(0).texts.size(), 51); // read as stored, not topped up
        QVERIFY(read.at(0) == mine);
        QVERIFY(read.at(1) == plain);

        QCOMPARE(LayoutFiles::writeLayoutFiles(read), QStringList());
        QCOMPARE(readBytes(layoutPath(QStringLiteral("A.B"))), first);
    }

    void emptyOrMissingFolder()
    {
        QList<LayoutSetting> read{LayoutSetting()};
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QVERIFY(read.isEmpty());
        QVERIFY(QDir(LayoutFiles::folder()).exists());
    }

    // Versions 0 to 2: the flag list lands in entry 0 of each flag group and transit text groups
    // of two or more entries gain two empty entries after the first.
    void olderVersions_data()
    {
        QTest::addColumn<quint32>("version");
        QTest::newRow("0") << 0u;
        QTest::newRow("1") << 1u;
        QTest::newRow("2") << 2u;
    }
    void olderVersions()
    {
        QFETCH(quint32, version);
        LayoutField field = customField(1, 4);
        field.texts = {{{"a", "1"}, {"b", "2"}, {"c", "3"}}, {{"only", "one"}}, {}};
        field.images = {QImage(), picture()};
        QVERIFY(writeBytes(layoutPath(QStringLiteral("old")), oldFile(version, {field})));

        QList<LayoutSetting> read;
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().transitFields.size(), 1);
        const LayoutField &got = read.first().transitFields.first();
        using Pair = QPair<QString, QString>;
        QCOMPARE(got.texts, (QList<QList<Pair>>{{{"a", "1"}, {}, {}, {"b", "2"}, {"c", "3"}}, {{"only", "one"}}, {}}));
        QCOMPARE(got.defaultFlags.size(), 50);
        QCOMPARE(got.images.size(), 2);
        QCOMPARE(got.images.at(1).size(), picture().size());
        QCOMPARE(got.defaultFlags.size(), 50);
        QCOMPARE(got.defaultFlags.at(0).value(0), false); // stored flag of group 0
        QCOMPARE(got.defaultFlags.at(1).value(0), true);
        QCOMPARE(got.defaultFlags.at(2).value(0), false);
        QCOMPARE(got.defaultFlags.at(0).value(1), true); // the other entries keep the built-in text
        QCOMPARE(got.defaultFlags.at(3).value(0), true); // beyond the stored flags
    }

    // Each damaged file gives its own clear message and no layout, and the good file beside it
    // is still read; none of them hangs or allocates its counts.
    void damagedFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        LayoutSetting good;
        LayoutCatalogue::makeDefaultLayout(good);
        QVERIFY(LayoutFiles::writeLayoutFiles({good}).isEmpty()); // name "" -> ".quenrod"
        const QByteArray whole = readBytes(layoutPath(QString()));
        wipeFolder();
        QVERIFY(whole.size() > 1000);
        const QByteArray ours = header(LayoutFiles::magic, 3);
        QByteArray hugeString = ours;
        {
            QDataStream out(&hugeString, QIODevice::WriteOnly | QIODevice::Append);
            out << qint32(1) << qint32(1) << quint32(0x7FFFFFF0); // one field, id 1, title of 2 GB
        }
        QByteArray hugeGroups = ours;
        {
            QDataStream out(&hugeGroups, QIODevice::WriteOnly | QIODevice::Append);
            out.setVersion(QDataStream::Qt_5_6);
            const LayoutField field;
            out << qint32(1) << qint32(1) << QString() << qint32(0) << field.headerFont << field.contentFont
                << field.headerColor << field.contentColor << true << quint32(0xFFFFFFF0);
        }
        // A colour model byte no colour has; the file ends after it.
        QByteArray colourOfNoModel = ours;
        {
            QDataStream out(&colourOfNoModel, QIODevice::WriteOnly | QIODevice::Append);
            out.setVersion(QDataStream::Qt_5_6);
            const LayoutField field;
            out << qint32(1) << qint32(1) << QString() << qint32(0) << field.headerFont << field.contentFont
                << qint8(-16) << quint16(0xffff) << quint16(0) << quint16(0) << quint16(0) << quint16(0);
        }
        QByteArray hugePicture;
        {
            QImage big(8000, 1, QImage::Format_Mono);
            big.fill(0);
            QDataStream out(&hugePicture, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_6);
            out << LayoutFiles::magic << quint32(3);
            LayoutField field;
            field.texts.clear();
            field.images = {big};
            LayoutFiles::writeFieldList(out, {field});
            LayoutFiles::writeFieldList(out, {});
            LayoutFiles::writeFieldList(out, {});
        }
        QTest::newRow("empty") << QByteArray() << "it is empty";
        QTest::newRow("wrong magic") << header(0x12345678, 3) + whole.mid(8) << "it is not a reading layout file";
        QTest::newRow("too short for a header") << QByteArray("VNR") << "it is not a reading layout file";
        QTest::newRow("newer version") << header(LayoutFiles::magic, 4) << "written by a newer version";
        QTest::newRow("truncated") << whole.left(whole.size() / 2) << "it ends early";
        QTest::newRow("header only") << ours << "it ends early";
        QTest::newRow("huge field count") << ours + QByteArray::fromHex("7FFFFFFF") << "its contents are damaged";
        QTest::newRow("huge group count") << hugeGroups << "its contents are damaged";
        QTest::newRow("huge string") << hugeString << "it ends early";
        QTest::newRow("huge picture") << hugePicture << "its contents are damaged";
        QTest::newRow("colour of no model") << colourOfNoModel << "its contents are damaged";
        // Five pictures, each within the side limit, together 80 MB decoded from a small file.
        QByteArray manyPictures;
        {
            QImage tall(4096, 1024, QImage::Format_Mono);
            tall.fill(0);
            QDataStream out(&manyPictures, QIODevice::WriteOnly);
            out.setVersion(QDataStream::Qt_5_6);
            out << LayoutFiles::magic << quint32(3);
            LayoutField field;
            field.texts.clear();
            field.images = {tall, tall, tall};
            LayoutFiles::writeFieldList(out, {field});
            field.images = {tall, tall};
            LayoutFiles::writeFieldList(out, {field});
            LayoutFiles::writeFieldList(out, {});
        }
        QVERIFY(manyPictures.size() < 100 * 1024);
        QTest::newRow("pictures over the allowance") << manyPictures << "its pictures would take more than 64 MB of memory";
    }
    void damagedFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        LayoutSetting good;
        good.name = QStringLiteral("good");
        LayoutCatalogue::makeDefaultLayout(good);
        QCOMPARE(LayoutFiles::writeLayoutFiles({good}), QStringList());
        QVERIFY(writeBytes(layoutPath(QStringLiteral("bad")), bytes));

        QList<LayoutSetting> read;
        const QStringList errors = LayoutFiles::readLayoutFiles(read);
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("bad.quenrod")) && errors.first().contains(reason),
                 qPrintable(errors.first()));
        QCOMPARE(read.size(), 1);
        QCOMPARE(read.first().name, QStringLiteral("good"));
    }

    // A damaged layout is moved aside whole when it is read, and no later save replaces or
    // deletes it; a newer program's layout stays in place and is never overwritten either.
    void damagedFileKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("movedAside");
        LayoutSetting good;
        LayoutCatalogue::makeDefaultLayout(good);
        QVERIFY(LayoutFiles::writeLayoutFiles({good}).isEmpty());
        const QByteArray whole = readBytes(layoutPath(QString()));
        wipeFolder();
        QTest::newRow("truncated") << whole.left(whole.size() - 40) << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not a layout") << QByteArray("my own notes") << true;
        QTest::newRow("newer version") << header(LayoutFiles::magic, 4) + QByteArray("future data") << false;
    }
    void damagedFileKept()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, movedAside);
        const QString path = layoutPath(QStringLiteral("mine"));
        QVERIFY(writeBytes(path, bytes));
        const QString aside = path + QStringLiteral(".damaged");
        // An earlier damaged copy is not replaced either.
        QVERIFY(writeBytes(aside, "older damage"));

        QList<LayoutSetting> read;
        const QStringList errors = LayoutFiles::readLayoutFiles(read);
        QCOMPARE(errors.size(), 1);
        QVERIFY(read.isEmpty());
        const QString kept = movedAside ? aside + QStringLiteral("2") : path;
        QCOMPARE(QFile::exists(path), !movedAside);
        QCOMPARE(readBytes(kept), bytes);
        QCOMPARE(readBytes(aside), QByteArray("older damage"));
        if (movedAside)
            QVERIFY2(errors.first().contains(QDir::toNativeSeparators(kept)), qPrintable(errors.first()));

        // Saving a layout of that name and then none at all leaves the kept bytes alone.
        LayoutSetting mine;
        mine.name = QStringLiteral("mine");
        LayoutCatalogue::makeDefaultLayout(mine);
        const QStringList saved = LayoutFiles::writeLayoutFiles({mine});
        QCOMPARE(saved.size(), movedAside ? 0 : 1);
        QCOMPARE(readBytes(kept), bytes);
        QCOMPARE(LayoutFiles::writeLayoutFiles({}), QStringList());
        QCOMPARE(readBytes(kept), bytes);
        QCOMPARE(QFile::exists(path), !movedAside);
    }

    // What the program writes, it reads back: a picture chosen in the picture window at any size
    // is kept at a size the reader takes, and a layout whose pictures the reader would refuse is
    // not written at all (its previous file stays) but told about.
    void writtenLayoutsReadBack()
    {
        QTemporaryDir folder;
        const QString wide = folder.filePath(QStringLiteral("wide.png"));
        QImage strip(5000, 300, QImage::Format_RGB32);
        strip.fill(Qt::darkCyan);
        QVERIFY(strip.save(wide));
        CStyleManager style{QString()};
        QImage chosen;
        auto *preview = new CImagePreview(&style, &chosen, nullptr);
        QSignalSpy pictureRead(preview, &CImagePreview::pictureRead);
        preview->loadPicture(wide);
        QVERIFY(pictureRead.wait(10000));
        QTimer::singleShot(0, preview, [preview] { preview->m_pOk->click(); });
        preview->exec();
        delete preview;
        QCOMPARE(chosen.size(), QSize(1024, 61));

        LayoutSetting mine;
        mine.name = QStringLiteral("Mine");
        LayoutCatalogue::makeDefaultLayout(mine);
        mine.natalFields[1].images[0] = chosen;
        QCOMPARE(LayoutFiles::writeLayoutFiles({mine}), QStringList());
        QList<LayoutSetting> read;
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QCOMPARE(read.size(), 1);
        QVERIFY(read.first() == mine);

        // Sixteen of the largest pictures the window gives fill the allowance; one more passes it.
        QImage largest(1024, 1024, QImage::Format_RGB32);
        largest.fill(Qt::gray);
        LayoutSetting full = mine;
        for (int group = 0; group < 16; ++group)
            full.transitFields[1].images[group] = largest;
        const QStringList errors = LayoutFiles::writeLayoutFiles({full});
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains("\"Mine\" was not saved") && errors.first().contains("64 MB"), qPrintable(errors.first()));
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QVERIFY(read.first() == mine);

        full.natalFields[1].images[0] = QImage();
        QCOMPARE(LayoutFiles::writeLayoutFiles({full}), QStringList());
        QCOMPARE(LayoutFiles::readLayoutFiles(read), QStringList());
        QVERIFY(read.first() == full);
    }

    // Stale layouts go only once every layout is safely written, and never a file that is not
    // one of ours.
    void staleFiles()
    {
        LayoutSetting a;
        a.name = QStringLiteral("a");
        LayoutSetting b;
        b.name = QStringLiteral("b");
        QCOMPARE(LayoutFiles::writeLayoutFiles({a, b}), QStringList());
        QVERIFY(writeBytes(LayoutFiles::folder() + QStringLiteral("notes.txt"), "mine"));
        QVERIFY(writeBytes(layoutPath(QStringLiteral("future")), header(LayoutFiles::magic, 9)));

        QCOMPARE(LayoutFiles::writeLayoutFiles({a}), QStringList());
        QVERIFY(!QFile::exists(layoutPath(QStringLiteral("b"))));
        QVERIFY(QFile::exists(layoutPath(QStringLiteral("a"))));
        QVERIFY(QFile::exists(LayoutFiles::folder() + QStringLiteral("notes.txt")));
        QVERIFY(QFile::exists(layoutPath(QStringLiteral("future"))));

        // A layout that cannot be written is reported, and then nothing stale is deleted.
        LayoutSetting unwritable;
        unwritable.name = QStringLiteral("no/such/folder");
        const QStringList errors = LayoutFiles::writeLayoutFiles({unwritable});
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().contains(QStringLiteral("no/such/folder")), qPrintable(errors.first()));
        QVERIFY(QFile::exists(layoutPath(QStringLiteral("a"))));
    }
};

QTEST_MAIN(TestLayoutFiles)
#include "tst_layoutfiles.moc"
