/*
 * Checks that report layouts survive being saved and loaded, and that damaged, oversized or
 * unwritable ones are refused in a defined way. Tests build a Sample, turn it into bytes with
 * saved() or with LayoutWriter, load those into a second document on its own ReportChartData, and
 * compare text descriptions of both. Byte offsets recorded by LayoutWriter let single fields be
 * damaged, which is meaningful because another test proves its output equal to the program's. A
 * refused load must leave the document like a new one and the chart data as it was. The resources
 * and a scratch folder are shared between tests; documents are not.
 */
#include "AddressSpaceLimit.h"
#include "CREPageItem.h"
#include "FileSizeLimit.h"
#include "LargestReadBuffer.h"
#include "LayoutPictureBudget.h"
#include "LayoutWriter.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportPaintOptions.h"
#include "ReportSamples.h"
#include "TestEnvironment.h"
#include "TimeZone.h"

#include <QPainter>
#include <QBuffer>
#include <QTest>

#include <cmath>
#include <limits>

namespace {
// Returns an empty array when the save reports anything but 0, so a refused save cannot pass for a
// partly written layout.
QByteArray saved(ReportDocument &document)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    if (ReportFile::save(out, document) != 0)
        return QByteArray();
    return bytes;
}


// Passes the reader's result through unchanged: 0 for success, -1 for a refused file, or
// ReportFile::picturesTooLarge.
int loadBytes(const QByteArray &bytes, ReportDocument &document)
{
    QDataStream in(bytes);
    return ReportFile::load(in, document);
}

// What the reader makes of a layout of an older version written from this document: the
// fields that version lacks at the values a fresh item has, the legacy records as written.
void olderItem(CREPageItem *item, int version)
{
    // The two limits add up: version 264 changes nothing here, 263 resets only the offset, and 262
    // or 250 resets the offset and empties all four property lists. The item is changed in place,
    // so call this only after the older bytes have been written from it.
    if (version < 264)
        item->utcOffset = 0.0f;
    if (version <= 262) {
        item->intProperties.clear();
        item->dateProperties.clear();
        item->dateTimeProperties.clear();
        item->pointsProperties.clear();
    }
}

// A person as a layout of that version gives it back: the stored fields over a default record.
PersonalData stored(const PersonalData &p, int version)
{
    PersonalData result;
    result.name = p.name;
    result.date = p.date;
    result.time = p.time;
    result.latitudeSide = p.latitudeSide;
    result.longitudeSide = p.longitudeSide;
    result.latitudeData = p.latitudeData;
    result.longitudeData = p.longitudeData;
    result.isEnabled = p.isEnabled;
    // Versions 263 and 264 take this branch. Below 263 the UTC offset, the zone and both switches
    // keep the values of a default PersonalData.
    if (version >= 263) {
        result.utc = p.utc;
        result.useUtc = p.useUtc;
        result.timeZone = p.timeZone;
        // Before the zone choice was stored, a named zone is in use.
        result.autoDst = !p.timeZone.isEmpty();
    }
    // From 265 on the whole record is expected back, so the field-by-field copy above is dropped
    // in favour of the original.
    if (version >= 265)
        return p;
    return result;
}

// Each item's legacy records set to values of its own, as a version 262 file carries them.
void setLegacyRecords(ReportDocument &document)
{
    // The seed grows by one per record, so neighbouring items differ and a reader that mixed up
    // two items would show. Items are numbered shared pages first, then the page lists, with a
    // frame before its content.
    int seed = 0;
    auto setRecords = [&seed](CREPageItem *item) {
        item->legacyGraph.angleStart = 10 + seed;
        item->legacyGraph.angleEnd = 200 + seed;
        // The remainders keep the dates valid however many items there are: seed 13 gives month 1
        // + 13 % 12 = 2 here and day 1 + 13 % 28 = 14 below.
        item->legacyGraph.dateTime = QDateTime(QDate(1990, 1 + seed % 12, 2), QTime(3, 4), Qt::OffsetFromUTC, 3600);
        item->legacyGraph.typeStep = 2;
        item->legacyGraph.count = 40 + seed;
        item->legacyTable.date = QDate(1985, 3, 1 + seed % 28);
        ++seed;
    };
    auto visit = [&setRecords](ReportPage *page) {
        for (CREPageItem *frame : qAsConst(page->items)) {
            setRecords(frame);
            // Not every frame has content, so the pointer is tested first. Only one level is
            // followed: content inside content would not be reached.
            if (frame->content)
                setRecords(frame->content);
        }
    };
    for (ReportPage *page : qAsConst(document.sharedPages))
        visit(page);
    for (const QVector<ReportPage *> &list : qAsConst(document.pageLists)) {
        for (ReportPage *page : list)
            visit(page);
    }
}

// Calls change on each frame and then on its content, on shared pages as well as on the pages in
// lists. The callable is held by reference during the walk, so a lambda can collect a result in a
// captured variable, as pageReferences does.
template<typename Change>
void forEveryItem(ReportDocument &document, Change change)
{
    auto visit = [&change](ReportPage *page) {
        for (CREPageItem *frame : qAsConst(page->items)) {
            change(frame);
            if (frame->content)
                change(frame->content);
        }
    };
    for (ReportPage *page : qAsConst(document.sharedPages))
        visit(page);
    for (const QVector<ReportPage *> &list : qAsConst(document.pageLists)) {
        for (ReportPage *page : list)
            visit(page);
    }
}
} // namespace

// Qt Test runs the private slots in the order they are declared, between initTestCase and
// cleanupTestCase, and calls a slot once for each row of its _data partner. Since QCOMPARE and
// QVERIFY return from the slot on failure, clean-up inside a slot has to come from destructors.
class TestReportFile : public QObject
{
    Q_OBJECT

    ReportResources resources;
    // The path is the same on each run, so files left by an aborted run are removed in
    // initTestCase before any test looks at the folder.
    const QString folder = QDir::tempPath() + QStringLiteral("/kelmarith-reportfile");

    // The whole sample: a document on a data source of its own.
    struct Sample
    {
        // Must stay declared before document: members are built in this order and destroyed in
        // reverse, so the data exists when the document receives its address and outlives it.
        ReportChartData data;
        ReportDocument document;
        explicit Sample(ReportResources *resources, bool fill = true) : document(&data, resources, true)
        {
            // With fill false the document stays as its constructor leaves it, the "New report"
            // state that the header test reads.
            if (fill)
                ReportSamples::fillDocument(document);
        }
    };

    // A new document made for editing (or, with editFlag false, for rendering).
    QStringList newDocument(bool editFlag = true)
    {
        // Gives the expected state after a refused load. The flag has to match the one the
        // document under test was built with, or the two descriptions may differ for that reason
        // alone.
        ReportChartData data;
        ReportDocument fresh(&data, &resources, editFlag);
        return ReportSamples::describe(fresh);
    }

private slots:
    void initTestCase()
    {
        // The check on the home directory comes before the settings are cleared, because clearing
        // them in a real user's home would lose that user's settings.
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // A fixed zone, so that results depending on local time do not vary with the machine the
        // tests run on.
        TestEnvironment::setComputerZone("Asia/Kolkata");
        resources = ReportSamples::resources();
        QDir(folder).removeRecursively();
    }
    void cleanupTestCase() { QDir(folder).removeRecursively(); }

    void roundTripKeepsEveryField()
    {
        Sample sample(&resources);
        const QStringList expected = ReportSamples::describe(sample.document);
        const QByteArray bytes = saved(sample.document);
        QVERIFY(!bytes.isEmpty());

        ReportChartData data;
        ReportDocument read(&data, &resources, true);
        QCOMPARE(loadBytes(bytes, read), 0);
        QCOMPARE(ReportSamples::describe(read), expected);
        // A document's description is compared apart from that of its chart data, so both calls
        // are needed to cover what a file stores.
        QCOMPARE(ReportSamples::describeOwnData(data), ReportSamples::describeOwnData(sample.data));
    }

    void anUneditedLayoutIsWrittenBackAsItWasRead()
    {
        // Page references included: the designer compares these bytes with the file, all but
        // the header thumbnail that every save draws anew, to know whether anything was edited.
        Sample sample(&resources);
        const QByteArray bytes = saved(sample.document);
        ReportChartData data;
        ReportDocument read(&data, &resources, true);
        QCOMPARE(loadBytes(bytes, read), 0);
        // Hex text makes a failed comparison readable, since the bytes are mostly unprintable.
        QCOMPARE(ReportFile::withoutThumbnail(saved(read)).toHex(), ReportFile::withoutThumbnail(bytes).toHex());
    }

    void savingAndPaintingChangeNothingInMemory()
    {
        Sample sample(&resources);
        // Relies on the last item of the first page being the rotated one. Its outline is taken
        // before anything is saved or painted, to be compared afterwards.
        CREPageItem *turned = sample.document.pageLists.first().first()->items.last();
        const QPainterPath turnedOutline = turned->path();
        const QStringList before = ReportSamples::describe(sample.document);
        const QByteArray first = saved(sample.document);

        // Only a surface to paint on: its pixels are never looked at, as the test is about the
        // document and not the picture.
        QImage image(840, 1188, QImage::Format_ARGB32);
        QPainter painter(&image);
        ReportPaintOptions options;
        sample.document.pageLists.first().first()->paint(&painter, &options, &resources, true);
        painter.end();

        QCOMPARE(ReportSamples::describe(sample.document), before);
        QCOMPARE(turned->path(), turnedOutline); // written as the rectangle around it, kept turned
        // The whole file is compared here, header thumbnail included, so drawing that thumbnail
        // twice from the same document must give the same pixels.
        QCOMPARE(saved(sample.document), first);
    }

    void layoutFollowsTheRecordTables()
    {
        // The program's writer and a writer built from the file's tables agree byte for byte.
        Sample sample(&resources);
        const QByteArray program = saved(sample.document);
        // 265 is the version the program itself writes, as headerThumbnailOfANewDocument confirms.
        // The tests that damage single fields depend on this equality: without it their offsets
        // would point into a layout the program does not make.
        LayoutWriter writer(265);
        QCOMPARE(writer.write(sample.document).toHex(), program.toHex());
    }

    void readsOlderVersions_data()
    {
        QTest::addColumn<int>("version");
        // Each of 264, 263 and 262 is the last version before something was added: full person
        // records came with 265, the item's UTC offset with 264, and item properties and the
        // data's own date-time, local data and return dates with 263. 250 expects the same as 262
        // from a much older number.
        QTest::newRow("264") << 264;
        QTest::newRow("263") << 263;
        QTest::newRow("262") << 262;
        QTest::newRow("250") << 250;
    }
    void readsOlderVersions()
    {
        QFETCH(int, version);
        Sample sample(&resources);
        // Legacy records count only up to version 262, where describe() is also asked to include
        // them through its second argument. They are set before writing so that the bytes carry
        // them.
        if (version <= 262)
            setLegacyRecords(sample.document);
        LayoutWriter writer(version);
        const QByteArray bytes = writer.write(sample.document);

        ReportChartData data;
        const PersonalData localBefore = data.customLocalData();
        data.setCustomDateTime(QDateTime(QDate(2011, 1, 1), QTime(9, 0), Qt::UTC));
        // A return date put in before loading: a version 262 file must leave it alone, while a 263
        // file must replace it with the sample's.
        data.returnDates = {{QDateTime(QDate(2012, 2, 2), QTime(2, 2), Qt::UTC), 4}};
        ReportDocument read(&data, &resources, true);
        QCOMPARE(loadBytes(bytes, read), 0);

        // The sample is cut down to what the version can hold only now, after its full form was
        // written. Doing it earlier would hide a reader that misplaces the fields the file lacks.
        forEveryItem(sample.document, [version](CREPageItem *item) { olderItem(item, version); });
        QCOMPARE(ReportSamples::describe(read, version <= 262), ReportSamples::describe(sample.document, version <= 262));

        // The expected data is put together from the sample's values as the version stores them,
        // instead of being read from a file, so the reader is not checked against itself.
        ReportChartData expected;
        expected.custom = sample.data.custom;
        expected.setPersonalIndex(sample.data.personalIndex());
        expected.setPartnerIndex(sample.data.partnerIndex());
        expected.setCustomPersonalData(stored(sample.data.customPersonalData(), version));
        expected.setCustomPartnerData(stored(sample.data.customPartnerData(), version));
        expected.setCustomAstroSettings(sample.data.customAstroSettings());
        if (version >= 263) {
            expected.setCustomLocalData(stored(sample.data.customLocalData(), version));
            expected.setCustomDateTime(sample.data.customDateTime());
            expected.returnDates = sample.data.returnDates;
        } else {
            // Older layouts carry no own date-time, local data or return dates: those stay.
            expected.setCustomLocalData(localBefore);
            expected.setCustomDateTime(data.customDateTime());
            expected.returnDates = {{QDateTime(QDate(2012, 2, 2), QTime(2, 2), Qt::UTC), 4}};
        }
        QCOMPARE(ReportSamples::describeOwnData(data), ReportSamples::describeOwnData(expected));
    }

    void readsTheOlderProgramLinesMagic()
    {
        Sample sample(&resources);
        LayoutWriter writer(264);
        // This magic has 26 characters where the current one has 21, so a reader that assumed one
        // fixed length would misplace everything after it. Version 264 still holds every item
        // field that olderItem knows, so the sample is compared as it is.
        const QByteArray bytes = writer.write(sample.document, "OndramelquistoReportFile->");
        ReportChartData data;
        ReportDocument read(&data, &resources, true);
        QCOMPARE(loadBytes(bytes, read), 0);
        QCOMPARE(ReportSamples::describe(read), ReportSamples::describe(sample.document));
    }

    void damagedFilesGiveACleanDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The program's own bytes for this document (layoutFollowsTheRecordTables), each row
        // damaged in one field.
        Sample sample(&resources);
        LayoutWriter writer(265);
        const QByteArray good = writer.write(sample.document);
        // Asks for the offset recorded while good was written, so that write has to come first.
        // The assert catches a field name the writer did not record before a negative position is
        // used.
        auto at = [&writer](const char *field) {
            const int offset = writer.offset(QLatin1String(field));
            Q_ASSERT(offset >= 0);
            return offset;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        // Both helpers work from the constant good bytes and return a new array, so no row
        // inherits the damage of another.
        auto withInt = [&](const char *field, qint32 value) { return LayoutWriter::withInt32(good, at(field), value); };
        auto withDouble = [&](const char *field, double value, int skip = 0) {
            return LayoutWriter::withDouble(good, at(field) + skip, value);
        };

        QTest::newRow("empty file") << QByteArray();
        // The file opens with a 4-byte length, so the magic's 21 characters lie at offsets 4 to 24
        // and its NUL at 25. The replacements keep their lengths, and nothing behind them moves.
        QTest::newRow("wrong magic") << QByteArray(good).replace(4, 9, "Kelmarixh");
        QTest::newRow("magic of another program") << QByteArray(good).replace(4, 21, "SomeOtherReportFile->");
        QTest::newRow("magic without its NUL") << QByteArray(good).replace(25, 1, "x");
        QTest::newRow("newer version") << withInt("version", 266);
        // At only four bytes an entry, 2,147,483,647 entries would take about 8 GB, sixteen times
        // the address space the test allows. A reader that reserves room by the stored count
        // therefore fails here.
        QTest::newRow("two billion shared pages") << withInt("sharedCount", 0x7fffffff);
        QTest::newRow("negative shared page count") << withInt("sharedCount", -1);
        QTest::newRow("two billion page lists") << withInt("listCount", 0x7fffffff);
        QTest::newRow("two billion pages") << withInt("pageCount", 0x7fffffff);
        QTest::newRow("two billion items") << withInt("itemCount", 0x7fffffff);
        QTest::newRow("two billion properties") << withInt("intCount", 0x7fffffff);
        QTest::newRow("two billion return dates") << withInt("returnCount", 0x7fffffff);
        // A document needs at least one list with at least one page in it, so a count of zero is
        // refused just like an absurd one.
        QTest::newRow("no page list") << withInt("listCount", 0);
        QTest::newRow("no page in the first list") << withInt("pageCount", 0);
        QTest::newRow("two billion outline elements") << withInt("outlineCount", 0x7fffffff);
        // QPainterPath has element types 0 to 3. Type 7 is outside them; 3 is curve data, which
        // has a meaning only after the start of a curve and so cannot come first.
        QTest::newRow("outline element of no type") << withInt("outlineType", 7);
        QTest::newRow("outline starting with curve data") << withInt("outlineType", 3);
        QTest::newRow("outline point NaN") << withDouble("outlineX", nan);
        QTest::newRow("grid step NaN") << withDouble("gridStepX", nan);
        QTest::newRow("page width NaN") << withDouble("pageWidth", nan);
        QTest::newRow("page width 0") << withDouble("pageWidth", 0);
        QTest::newRow("page width infinite") << withDouble("pageWidth", infinity);
        // Skipping 48 bytes passes six doubles and damages the seventh, so checking only the start
        // of the matrix is not enough.
        QTest::newRow("transform NaN") << withDouble("transform", nan, 48);
        QTest::newRow("transform infinite") << withDouble("transform", -infinity);
        QTest::newRow("angle NaN") << withDouble("angle", nan);
        QTest::newRow("size NaN") << withDouble("size", nan, 8);
        // A finite number, which a test for NaN and infinity alone would let through: the size
        // needs an upper limit too.
        QTest::newRow("size beyond any page") << withDouble("size", 1e300);
        QTest::newRow("pen width NaN") << withDouble("penWidth", nan);
        // The pen colour's model byte follows the pen width.
        QTest::newRow("pen colour of no model") << QByteArray(good).replace(at("penWidth") + 8, 1, "\xf0");
        QTest::newRow("UTC offset NaN") << withDouble("utcOffset", nan);
        QTest::newRow("UTC offset of 100 hours") << withDouble("utcOffset", 100);
        QTest::newRow("person's UTC offset NaN") << withDouble("personUtc", nan);

        // Values no writer makes, written into an otherwise good file.
        auto damagedDocument = [this](auto change) {
            // Each call fills a sample of its own, so the change cannot leak into another row.
            // LayoutWriter writes it, so the bad value reaches the file whatever the program's
            // save would do with it.
            Sample damaged(&resources);
            change(damaged.document);
            return LayoutWriter(265).write(damaged.document);
        };
        // Expects the first item of the first page to have content; the font rows write through
        // this pointer without testing it.
        auto firstContent = [](ReportDocument &document) { return document.pageLists.first().first()->items.first()->content; };
        QTest::newRow("font size NaN") << damagedDocument([&](ReportDocument &document) {
            firstContent(document)->font = QFont(QStringLiteral("Arial"));
            firstContent(document)->font.setPointSizeF(nan);
        });
        QTest::newRow("font of a million pixels") << damagedDocument([&](ReportDocument &document) {
            firstContent(document)->font.setPixelSize(1000000);
        });

        // A date-time in a zone this computer does not know, in place of the first stored one
        // (date 8 bytes, time 4, spec 1, offset 4).
        QByteArray zoned;
        QDataStream out(&zoned, QIODevice::WriteOnly);
        out.setVersion(17);
        out << QDate(2001, 2, 3) << QTime(4, 5) << qint8(Qt::TimeZone) << QStringLiteral("Mars/Olympus_Mons");
        // The replacement is longer than the 17 bytes it displaces: 8 + 4 + 1 for date, time and
        // spec, then a 4-byte length and 34 bytes of UTF-16 text, 51 in all. The bytes behind it
        // move but stay intact, so the zone is the only thing wrong.
        QTest::newRow("date-time in an unknown zone") << QByteArray(good).replace(at("dateTimeValue"), 17, zoned);
    }
    void damagedFilesGiveACleanDocument()
    {
        QFETCH(QByteArray, bytes);
        ReportChartData data;
        ReportDocument document(&data, &resources, true);
        // The document starts out full, so a load that fails without resetting it would be
        // noticed. The data's description is taken after filling, since it must come through the
        // failed load unchanged.
        ReportSamples::fillDocument(document);
        data.setCustomPersonalData(PersonalData());
        const QStringList dataBefore = ReportSamples::describeOwnData(data);
        {
            // Turns an oversized reservation into a failure instead of a slow success. The block
            // ends the limit's life before the descriptions are built, so they do not run under
            // it.
            const AddressSpaceLimit limit(512 * 1024 * 1024);
            QCOMPARE(loadBytes(bytes, document), -1);
        }
        QCOMPARE(ReportSamples::describe(document), newDocument());
        QCOMPARE(ReportSamples::describeOwnData(data), dataBefore);
    }

    // A text length far beyond the file is refused before room for it is made: the reader asks
    // its device for no more than its usual buffer at a time (Qt's own text and font readers ask
    // for a megacharacter at once).
    void damagedTextLengthsReserveNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        Sample sample(&resources);
        LayoutWriter writer(265);
        const QByteArray good = writer.write(sample.document);
        auto withLength = [&](const char *field, int skip) {
            // Qt stores a text's length in bytes, two for each character, so the false length has
            // to be even: 0x7ffffffe, where 0x7fffffff would be refused for being odd and prove
            // nothing about memory.
            return LayoutWriter::withInt32(good, writer.offset(QLatin1String(field)) + skip, 0x7ffffffe);
        };
        QTest::newRow("layout name") << withLength("version", 4);
        // The length of the page name lies 16 bytes, the room of two doubles, past the start of
        // the page width.
        QTest::newRow("page name") << withLength("pageWidth", 16);
        QTest::newRow("font family") << withLength("font", 0);
    }
    void damagedTextLengthsReserveNothing()
    {
        QFETCH(QByteArray, bytes);
        LargestReadBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream in(&buffer);
        ReportChartData data;
        ReportDocument document(&data, &resources, true);
        QCOMPARE(ReportFile::load(in, document), -1);
        // The bound is 65,536 bytes, against the 2,147,483,646 that the damaged length claims. The
        // largest read is passed as the message so that a failure shows how much was asked for.
        QVERIFY2(buffer.largestRead <= 64 * 1024, QByteArray::number(buffer.largestRead));
    }

    void everyCutIsRefused()
    {
        Sample sample(&resources, false);
        // A compact document keeps this affordable: the file is loaded once for each of its bytes,
        // so the work grows with the square of its size.
        ReportSamples::fillCompactDocument(sample.document);
        const QByteArray bytes = saved(sample.document);
        const QStringList clean = newDocument();
        const ReportChartData pristine;
        const QStringList dataBefore = ReportSamples::describeOwnData(pristine);
        ReportChartData data;
        ReportDocument document(&data, &resources, true);
        // Runs from the empty file to one byte short of the whole; the full length is left out
        // because it must load.
        for (int length = 0; length < bytes.size(); ++length) {
            // Filled again in each round, since the refused load before it left a new document and
            // the check would otherwise pass without any reset. The data is put back after the
            // filling, so that it is pristine when the load begins; assigning keeps its address,
            // which the document holds.
            ReportSamples::fillCompactDocument(document);
            data = pristine;
            QVERIFY2(loadBytes(bytes.left(length), document) == -1, qPrintable(QStringLiteral("cut at %1").arg(length)));
            QVERIFY2(ReportSamples::describe(document) == clean, qPrintable(QStringLiteral("cut at %1").arg(length)));
            QVERIFY2(ReportSamples::describeOwnData(data) == dataBefore, qPrintable(QStringLiteral("cut at %1").arg(length)));
        }
    }

    void pageReferences_data()
    {
        QTest::addColumn<int>("listIndex");
        QTest::addColumn<bool>("found");
        // An index without a page does not make the file invalid: the load succeeds, the index is
        // kept as stored, and the item's page and thumbnail pointers stay null.
        QTest::newRow("the shared page") << 0 << true;
        QTest::newRow("past the shared pages") << 1 << false;
        QTest::newRow("far past them") << 1000000 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void pageReferences()
    {
        QFETCH(int, listIndex);
        QFETCH(bool, found);
        Sample sample(&resources);
        CREPageItem *reference = nullptr;
        // If the sample had several references, the last one visited would be used, here and in
        // the document read back.
        forEveryItem(sample.document, [&reference](CREPageItem *item) {
            if (item->type == ItemPageRef)
                reference = item;
        });
        QVERIFY(reference);
        reference->refPage = nullptr; // a reference without a page keeps its stored index
        reference->listIndex = listIndex;
        ReportChartData data;
        ReportDocument read(&data, &resources, true);
        QCOMPARE(loadBytes(saved(sample.document), read), 0);
        CREPageItem *readReference = nullptr;
        forEveryItem(read, [&readReference](CREPageItem *item) {
            if (item->type == ItemPageRef)
                readReference = item;
        });
        QCOMPARE(readReference->listIndex, listIndex);
        ReportPage *shared = read.sharedPages.first();
        QCOMPARE(readReference->refPage, found ? shared : nullptr);
        // Compares addresses and not pictures: the item points at the shared page's own thumbnail
        // object, so replacing that object means updating the references as well.
        QCOMPARE(readReference->refThumbnail, found ? shared->thumbnail : nullptr);
        if (found) {
            // The shared page's thumbnail was rendered on reading, at its own proportions.
            QCOMPARE(shared->thumbnail->size(), QSize(256, 192));
            QCOMPARE(readReference->key, reference->key); // as stored
        }
    }

    void headerThumbnailOfANewDocument()
    {
        Sample sample(&resources, false);
        // Reads the header field by field with plain Qt calls, so that a mistake made alike in the
        // program's writer and reader would still show. The stream version must be 17 for the text
        // and image to decode as they were written.
        QDataStream in(saved(sample.document));
        in.setVersion(17);
        QByteArray magic;
        char *raw = nullptr;
        uint length = 0;
        in.readBytes(raw, length);
        magic = QByteArray(raw, int(length));
        // readBytes allocates the buffer with new[] and leaves it to the caller, so it is copied
        // and then freed here.
        delete[] raw;
        qint32 version = 0;
        QString name;
        qint32 one = 0;
        QImage thumbnail;
        in >> version >> name >> one >> thumbnail;
        // 22 bytes: 21 characters and the NUL, which is part of the stored magic.
        QCOMPARE(magic, QByteArray("KelmarithReportFile->", 22));
        QCOMPARE(version, 265);
        QCOMPARE(name, QString("New report"));
        QCOMPARE(one, 1);
        QCOMPARE(thumbnail.size(), QSize(181, 256));
        // The border is one pixel wide: (0, 0) and (180, 255) are opposite corners of the 181 x
        // 256 picture and black, while (1, 1), one step inwards, is already page white.
        QCOMPARE(thumbnail.pixel(0, 0), qRgb(0, 0, 0));
        QCOMPARE(thumbnail.pixel(180, 255), qRgb(0, 0, 0));
        QCOMPARE(thumbnail.pixel(90, 0), qRgb(0, 0, 0));
        QCOMPARE(thumbnail.pixel(1, 1), qRgb(255, 255, 255));
        QCOMPARE(thumbnail.pixel(90, 128), qRgb(255, 255, 255));
        // The page keeps its thumbnail without the border.
        QCOMPARE(sample.document.currentPage->thumbnail->pixel(0, 0), qRgb(255, 255, 255));
    }

    void nothingToSave()
    {
        Sample sample(&resources, false);
        // takeFirst only removes the pointer from the list, so the page is deleted by hand, and
        // currentPage is cleared so that it cannot point at a deleted page.
        delete sample.document.pageLists.first().takeFirst();
        sample.document.currentPage = nullptr;
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QCOMPARE(ReportFile::save(out, sample.document), -1);
        // The stream stays empty: the save gives up before its first write. The same holds below,
        // where there is no page list at all.
        QVERIFY(bytes.isEmpty());
        sample.document.pageLists.clear();
        QCOMPARE(ReportFile::save(out, sample.document), -1);
        QVERIFY(bytes.isEmpty());
    }

    void savingFiles()
    {
        // The directory does not exist yet, so saveFile has to create it along with the file.
        const QString path = folder + QStringLiteral("/not yet made/Report.qkl");
        Sample sample(&resources);
        QCOMPARE(ReportFile::saveFile(path, sample.document), 0);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray stored = file.readAll();
        file.close();
        QCOMPARE(stored, saved(sample.document));

        ReportChartData data;
        ReportDocument read(&data, &resources, false);
        QCOMPARE(ReportFile::loadFile(path, read), 0);
        QCOMPARE(read.currentPage->name, QString("First"));
        QCOMPARE(ReportFile::loadFile(folder + QStringLiteral("/missing.qkl"), read), -1);
        // A file that cannot be opened resets the document too, although the load just before had
        // filled it. It was built with the flag false, hence newDocument(false).
        QCOMPARE(ReportSamples::describe(read), newDocument(false));

        // A disk that fills up part-way: the save fails and the old file stays whole.
        Sample larger(&resources);
        larger.document.pageLists.first().first()->backgroundImage = QImage(300, 300, QImage::Format_ARGB32);
        larger.document.pageLists.first().first()->backgroundImage.fill(Qt::red);
        {
            const FileSizeLimit limit(2048);
            QCOMPARE(ReportFile::saveFile(path, larger.document), -1);
        }
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), stored);
        file.close();
        // Only the old file may remain: a failed save has to remove any temporary file it wrote
        // beside it.
        QCOMPARE(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files), QStringList{"Report.qkl"});
    }

    // Each picture of a layout is bounded on its own, and all of them together: a layout whose
    // backgrounds would take more than a layout's pictures may (three of 4,096 x 4,096 fit, five
    // do not) is refused with a result of its own, before the picture beyond is decoded; the
    // designer's save does not write such a layout at all.
    void picturesAreBoundedTogether_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("result");
        QTest::newRow("three pages") << 3 << 0;
        QTest::newRow("five pages") << 5 << ReportFile::picturesTooLarge;
    }
    void picturesAreBoundedTogether()
    {
        QFETCH(int, pageCount);
        QFETCH(int, result);
        const QByteArray bytes = ReportSamples::layoutWithBackgrounds(&resources, pageCount, 4096);
        // The file is under 1 MB although five backgrounds hold 83,886,080 pixels once decoded, so
        // the file's size tells nothing about the memory needed and the reader has to count the
        // pictures.
        QVERIFY(bytes.size() < 1024 * 1024);
        ReportChartData data;
        ReportDocument read(&data, &resources, false);
        QCOMPARE(loadBytes(bytes, read), result);
        if (result != 0) {
            QCOMPARE(ReportSamples::describe(read), newDocument(false));
            return;
        }
        QCOMPARE(read.pageLists.first().size(), pageCount);
        QCOMPARE(read.pageLists.first().last()->backgroundImage.size(), QSize(4096, 4096));
    }
    void theDesignerWritesNoLayoutBeyondTheBound()
    {
        QImage large(4096, 4096, QImage::Format_Grayscale8);
        large.fill(200);
        Sample sample(&resources, false);
        QVector<ReportPage *> &pages = sample.document.pageLists.first();
        pages.first()->backgroundImage = large;
        // The five images share one pixel buffer, as copies of a QImage do until one is changed,
        // so the test stays cheap while the bound still counts every page.
        for (int i = 1; i < 5; ++i) {
            pages.append(new ReportPage(&sample.data, &resources, true));
            pages.last()->backgroundImage = large;
        }
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QCOMPARE(ReportFile::save(out, sample.document), ReportFile::picturesTooLarge);
        QVERIFY(bytes.isEmpty());
        const QString path = folder + QStringLiteral("/Large.qkl");
        QCOMPARE(ReportFile::saveFile(path, sample.document), ReportFile::picturesTooLarge);
        // The refusal comes before the file is created, so a layout beyond the bound leaves
        // nothing at the path.
        QVERIFY(!QFile::exists(path));

        // With one page fewer it is written, and reads back.
        delete pages.takeLast();
        delete pages.takeLast();
        QCOMPARE(ReportFile::saveFile(path, sample.document), 0);
        ReportChartData data;
        ReportDocument read(&data, &resources, false);
        QCOMPARE(ReportFile::loadFile(path, read), 0);
        QCOMPARE(read.pageLists.first().size(), 3);
    }

    // One rule for the designer and the reader: a layout whose pictures the designer takes is
    // written and read again, and one it refuses the reader refuses as well, at the bound of one
    // picture (which leaves room for the largest thumbnail) and at the bound of all together.
    void theDesignersPicturesAreRead_data()
    {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("accepted");
        // The rows agree with a bound of 67,108,864 pixels that a thumbnail shares. A side of 8187
        // leaves 81,895 of them, enough for 256 x 256 = 65,536; a side of 8188 leaves 65,520, just
        // too few. Likewise 64 pictures of 1,024 x 1,024 use up the bound exactly, and 63 leave
        // room.
        QTest::newRow("one at the bound of one") << 1 << 8187 << true;
        QTest::newRow("one just beyond it") << 1 << 8188 << false;
        QTest::newRow("one of 8,192 a side") << 1 << 8192 << false;
        QTest::newRow("one with too long a side") << 1 << 16385 << false;
        QTest::newRow("63 of 1,024 a side") << 63 << 1024 << true;
        QTest::newRow("64 of 1,024 a side") << 64 << 1024 << false;
    }
    void theDesignersPicturesAreRead()
    {
        QFETCH(int, pageCount);
        QFETCH(int, side);
        QFETCH(bool, accepted);
        // A strip for the long side, so that the row measures the side and not the memory.
        QImage picture(side, side > LayoutPictureBudget::maxPictureSide ? 1 : side, QImage::Format_Grayscale8);
        picture.fill(200);
        Sample sample(&resources, false);
        QVector<ReportPage *> &pages = sample.document.pageLists.first();
        pages.first()->backgroundImage = picture;
        for (int i = 1; i < pageCount; ++i) {
            pages.append(new ReportPage(&sample.data, &resources, true));
            pages.last()->backgroundImage = picture;
        }
        // The designer's own question and the save must agree, so that a picture accepted while
        // editing cannot make the layout unsavable later.
        QCOMPARE(ReportFile::picturesFit(sample.document), accepted);
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QCOMPARE(ReportFile::save(out, sample.document), accepted ? 0 : ReportFile::picturesTooLarge);
        ReportChartData data;
        ReportDocument read(&data, &resources, false);
        if (accepted) {
            QCOMPARE(loadBytes(bytes, read), 0);
            QCOMPARE(read.pageLists.first().size(), pageCount);
            QCOMPARE(read.pageLists.first().last()->backgroundImage.size(), picture.size());
        } else if (picture.height() > 1) {
            QCOMPARE(loadBytes(ReportSamples::layoutWithBackgrounds(&resources, pageCount, side), read),
                     ReportFile::picturesTooLarge);
        }
    }

    void aFailingDeviceIsAFailedSave()
    {
        Sample sample(&resources);
        QBuffer device;
        device.open(QIODevice::ReadOnly); // every write fails
        QDataStream out(&device);
        // QDataStream does not throw or return an error on a failed write but keeps it in its
        // status, so a save that never looked at that would report success here.
        QCOMPARE(ReportFile::save(out, sample.document), -1);
    }
};

// Creates the application object that fonts and painting need before the tests run. The moc
// include below is required because the Q_OBJECT class is defined in a source file and not in a
// header.
QTEST_MAIN(TestReportFile)
#include "tst_reportfile.moc"
