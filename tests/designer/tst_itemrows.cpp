// The designer's item grid driven offscreen: each kind of item selected on the page, each of its
// rows changed through the row's own editor, the item and its saved and reread layout checked;
// cancelled dialogs, rows left from another item, bar-code and text-field keys, page-reference
// order, the returns row and the caches a change makes stale.
#include "CColorDialog.h"
#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "CREPageItem.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "FormatDateTime.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportFolder.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "ReportSamples.h"
#include "TestEnvironment.h"
#include "UtcWidget.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// 05:08:09 in UTC. The offset differs from that of the computer's zone set in initTestCase().
const QDateTime reportMoment(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::OffsetFromUTC, 2 * 3600);
// Compared only as civil text, so the editor has to keep 04:05:06 whatever zone it works in.
const QDateTime pickedMoment(QDate(2031, 2, 3), QTime(4, 5, 6), Qt::UTC);

// Runs action on the modal dialog that the next exec() opens.
void onNextDialog(const std::function<void(QWidget *)> &action)
{
    // A zero timer fires only once an event loop runs, here the one inside the dialog's exec().
    // This must therefore be called before the click that opens the dialog, since that click
    // doesn't return until the dialog closes.
    QTimer::singleShot(0, [action] {
        QWidget *dialog = QApplication::activeModalWidget();
        // A failed check here leaves only the lambda: the failure is recorded, but the test
        // function goes on.
        QVERIFY(dialog);
        action(dialog);
    });
}

// A stored field of an item by name, dates as civil text so that no zone enters the comparison.
QVariant fieldOf(const CREPageItem *item, const QString &name)
{
    // The last character is the property key: "int7" gives 7 and "dateTime1" gives 1. Names
    // without a digit give 0 and don't use it.
    const int key = name.right(1).toInt();
    if (name == "text")
        return item->text;
    if (name == "key")
        return item->key;
    // Brought to RGB because QColor's comparison also looks at the colour model, not only at the
    // visible colour.
    if (name == "color")
        return item->color.toRgb();
    if (name == "bold")
        return item->font.bold();
    if (name == "alignment")
        return item->alignment;
    if (name == "frameLine")
        return item->frameLine;
    if (name == "frameColor")
        return item->frameColor.toRgb();
    if (name == "listIndex")
        return item->listIndex;
    if (name == "imageFit")
        return item->imageFit;
    if (name == "stripIndex")
        return item->stripIndex;
    if (name == "barcodeType")
        return item->barcodeType;
    // Widened to double to match the test rows, whose offsets -3.5 and 9.75 are exact in a float
    // too.
    if (name == "utcOffset")
        return double(item->utcOffset);
    if (name == "points")
        return item->pointsProperties.value(PropertyPoints);
    // value() gives 0 for a key the item lacks and, unlike operator[], doesn't insert it. Reading
    // a field therefore can't change the item being checked.
    if (name.startsWith("int"))
        return item->intProperties.value(key);
    // Must be tested before "date", which is also a prefix of "dateTime0".
    if (name.startsWith("dateTime"))
        return item->dateTimeProperties.value(key).toString("yyyy-MM-dd hh:mm:ss");
    if (name.startsWith("date"))
        return item->dateProperties.value(key);
    // An unknown name gives an invalid variant.
    return QVariant();
}

// The captions in grid order. The tests join them with "|" to compare a whole grid at once or to
// show it in a failure message.
QStringList captionsOf(const CPropertiesWidget *grid)
{
    QStringList captions;
    for (const CPWItem *row : grid->currentRows())
        captions << row->caption;
    return captions;
}
} // namespace

// A typical test makes an item with makeItem(), selects it so that the grid shows its rows, finds
// one with row() and changes it with edit(). The result is then read from the live item with
// fieldOf() and from a saved copy with reread(). All windows share the style, while data and the
// window start anew for each test.
class TestItemRows : public QObject
{
    Q_OBJECT
    ReportChartData data;
    std::unique_ptr<CStyleManager> style;
    // Declared after data and style, which it points to, so that it is destroyed before them.
    std::unique_ptr<CReportCreatorWin> window;

    // The four accessors look things up on each call, because init() replaces the window and the
    // current page belongs to its editor.
    CReportCreator *creator() const { return window->creator(); }
    CReportPE *editor() const { return creator()->pageEditor(); }
    CPropertiesWidget *grid() const { return creator()->propList; }
    ReportPage *page() const { return editor()->currentPage(); }

    // A content item of the kind: a field-tree entry dropped on the page, or "type N" for the
    // kinds only layout files hold.
    CREPageItem *makeItem(const QString &kind, const QPointF &at = QPointF(100, 100))
    {
        // The number follows the five characters of "type ", so "type 7" gives 7. addFrame() isn't
        // told of the report's data, so the frame and its content are both pointed at it here.
        if (kind.startsWith("type ")) {
            CREPageItem *content = ReportSamples::addFrame(page(), kind.mid(5).toInt(), at.x(), at.y(), 120, 60);
            content->frame->chartData = &data;
            content->chartData = &data;
            return content;
        }
        // Searched recursively because the entries may lie below others in the tree.
        const QList<QTreeWidgetItem *> found = creator()->fieldsList->findItems(kind, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty())
            return nullptr;
        // OnAddField() takes only a position, so the kind to add must first be made the tree's
        // current entry.
        creator()->fieldsList->setCurrentItem(found.first());
        // The position is expected in view coordinates, while the tests give it in page
        // coordinates.
        creator()->OnAddField(editor()->viewTransform().map(at).toPoint());
        // The new frame is the page's last item. Callers get its content and reach the frame
        // through content->frame.
        return page()->items.last()->content;
    }

    // A click on the frame's middle, as the user selects it.
    void select(CREPageItem *content)
    {
        // The centre of the frame is hit, so items made in one test need places where they don't
        // cover each other's middle.
        const QPoint at = editor()->viewTransform().map(content->frame->boundingRect().center()).toPoint();
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, at);
    }

    // Gives the first row with this exact caption, or null. Selecting an item or picking a field
    // can rebuild the grid, so the tests look rows up again afterwards instead of keeping them.
    CPWItem *row(const QString &caption) const
    {
        for (CPWItem *candidate : grid()->currentRows()) {
            if (candidate->caption == caption)
                return candidate;
        }
        return nullptr;
    }

    // Changes the row through its editor as the user would. A choice already shown is reached
    // through another entry, so that picking it is a change.
    void edit(CPWItem *target, const QVariant &input)
    {
        switch (target->kind) {
        case KindText:
            // Column 1 is the value cell, and a row's place in currentRows() is also its line in
            // the table.
            grid()->tableWidget()->item(grid()->currentRows().indexOf(target), 1)->setText(input.toString());
            break;
        case KindChoice:
        case KindAlignment:
            // A combo box sends no signal when its current index is set again. With three entries
            // and 2 already shown, it goes to 0 and back to 2. With a single entry, (0 + 1) % 1 is
            // 0 again and nothing is sent.
            if (target->comboBox->currentIndex() == input.toInt())
                target->comboBox->setCurrentIndex((input.toInt() + 1) % target->comboBox->count());
            target->comboBox->setCurrentIndex(input.toInt());
            break;
        case KindMonth:
        case KindDate:
            target->dateEdit->setDate(input.toDate());
            break;
        case KindDateTime:
            target->dateTimeEdit->setDateTime(input.toDateTime());
            break;
        case KindSpin:
            // There is no detour as for the combo boxes: a spin box stays silent when it already
            // shows the value, so the input has to differ.
            target->spinBox->setValue(input.toInt());
            break;
        case KindUtc:
            target->utcEditor->setValue(input.toFloat());
            break;
        case KindColor:
            // Queued before the click below, which blocks in the dialog until this action closes
            // it.
            onNextDialog([input](QWidget *dialog) {
                auto *colors = qobject_cast<CColorDialog *>(dialog);
                QVERIFY(colors);
                colors->slotSetColor(input.value<QColor>());
                colors->buttonOk->click();
            });
            target->button->click();
            break;
        case KindFont:
            // The input isn't used: the edit is one click on bold, so the test rows expect bold to
            // become true.
            onNextDialog([](QWidget *dialog) {
                auto *text = qobject_cast<CTextDlg *>(dialog);
                QVERIFY(text);
                text->actionTextBold->click();
                text->m_pOk->click();
            });
            target->button->click();
            break;
        default:
            // Leaves only edit(); the test is marked as failed but continues after the call.
            QFAIL("a row kind the item grid does not make");
        }
    }

    // One entry per cache is enough, since the tests ask only whether a cache is empty. The keys
    // and contents are arbitrary.
    void fillCaches()
    {
        data.ephemerisCache.insert("ephemeris", {{EphemerisList()}, {reportMoment}});
        data.periodCache.insert("periods", {{AspectPeriod()}, {{1, 2}}});
        data.moonCache.insert("moon", MoonInfo());
    }

    // The layout saved and read into another designer: the item at the same place on the page.
    QVariant reread(int itemIndex, const QString &field)
    {
        // Lies in the report folder, which cleanup() removes after each test.
        const QString path = ReportFolder::path() + "rows.qkl";
        // The test macros leave with a plain return and so can't be used in a function with a
        // result. The text returned instead differs from the expected value and names the step
        // that failed.
        if (ReportFile::saveFile(path, editor()->document()) != 0)
            return QVariant("not saved");
        // The second designer has its own data, so nothing can come from the live report. The data
        // is declared first because the window points to it.
        ReportChartData otherData;
        CReportCreatorWin other(&otherData, style.get(), 1);
        if (ReportFile::loadFile(path, other.creator()->pageEditor()->document()) != 0)
            return QVariant("not read");
        // Relies on the order of the page's items being the same after reading as before saving.
        return fieldOf(other.creator()->pageEditor()->currentPage()->items.at(itemIndex)->content, field);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // A zone with a half-hour offset, unlike both +02:00 and UTC, so a conversion through
        // local time would change the minutes as well.
        TestEnvironment::setComputerZone("America/St_Johns");
        style = std::make_unique<CStyleManager>(QString());
    }
    void init()
    {
        data = ReportChartData();
        data.setAppDateTime(reportMoment);
        window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
        // Run once here so that the grid starts from the data just set.
        creator()->refresh();
    }
    void cleanup()
    {
        // The window goes before its folder is removed, and before init() resets the data it
        // points to.
        window.reset();
        QDir(ReportFolder::path()).removeRecursively();
    }

    // "input" is what edit() hands to the row's editor and "stored" is what fieldOf() must return,
    // both from the live item and from the reread file. They differ where the editor works with an
    // index: the alignment choices 0, 1 and 2 are stored as 1, 4 and 2.
    void eachRowReachesTheItemAndTheFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QVariant>("input");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("stored");
        const QColor red(255, 0, 0);
        const QColor blue(0, 0, 255);
        auto add = [](const char *kind, const char *caption, const QVariant &input, const char *field, const QVariant &stored) {
            // The row is named after kind and caption, such as "Text: Color", so a failure names
            // the editor concerned.
            QTest::addRow("%s: %s", kind, caption) << QString(kind) << QString(caption) << input << QString(field) << stored;
        };
        add("Text", "Text", "Hello", "text", "Hello");
        add("Text", "Color", red, "color", red);
        // Without an input, because edit() only clicks bold for a font row.
        add("Text", "Font", QVariant(), "bold", true);
        add("Text", "Frame", 1, "frameLine", 1);
        add("Text", "Frame Color", blue, "frameColor", blue);
        add("Full Name", "Color", red, "color", red);
        add("Full Name", "Font", QVariant(), "bold", true);
        add("Full Name", "Alignement", 1, "alignment", 4);
        add("Full Name", "Frame", 1, "frameLine", 1);
        add("Full Name", "Frame Color", blue, "frameColor", blue);
        add("type 3", "Font", QVariant(), "bold", true);
        add("type 4", "Color", red, "color", red);
        add("type 5", "Alignement", 2, "alignment", 2);
        add("type 7", "Image #", 4, "listIndex", 4);
        add("type 7", "Alignement", 1, "alignment", 4);
        add("type 7", "Fit to", 0, "imageFit", 0);
        add("type 9", "Alignement", 2, "alignment", 2);
        add("type 9", "Image #", 3, "stripIndex", 3);
        add("type 8", "Frame", 1, "frameLine", 1);
        add("type 8", "Frame Color", red, "frameColor", red);
        add("Bar Codes", "Bar code", 6, "barcodeType", 6);
        add("Bar Codes", "Text", "96385074", "text", "96385074");
        add("Bar Codes", "Color", red, "color", red);
        add("Bar Codes", "Alignement", 0, "alignment", 1);
        // The digit is the key in intProperties: 0 for Style, 1 for Align, 2 for Natal Type, 3 for
        // Step, 4 for Background, 5 and 6 for Type and Type data, and 7 for Planetary Returns.
        add("Chart", "Style", 1, "int0", 1);
        add("Chart", "Align", 1, "int1", 1);
        add("Chart", "Natal Type", 5, "int2", 5);
        add("Chart", "Planetary Returns", 2, "int7", 2);
        add("Chart", "Frame", 1, "frameLine", 1);
        add("Chart", "Frame Color", blue, "frameColor", blue);
        add("Grid", "Natal Type", 4, "int2", 4);
        add("Grid", "Planetary Returns", 1, "int7", 1);
        add("Grid", "Frame", 1, "frameLine", 1);
        add("Table", "Month:", QDate(2030, 7, 1), "date0", QDate(2030, 7, 1));
        add("Table", "TimeZone:", -3.5, "utcOffset", -3.5);
        add("Table", "Frame Color", red, "frameColor", red);
        // The picked moment is expected back as civil text, so a shift by any zone's offset would
        // show.
        add("Graph", "Start Date", pickedMoment, "dateTime0", "2031-02-03 04:05:06");
        add("Graph", "Step", 0, "int3", 0);
        add("Graph", "Step", 5, "int3", 5);
        add("Graph", "Points", 42, "points", 42);
        add("Graph", "TimeZone", 9.75, "utcOffset", 9.75);
        add("Graph", "Frame", 1, "frameLine", 1);
        add("Table Planet Info", "Frame", 1, "frameLine", 1);
        add("Table Moon Info", "Frame Color", blue, "frameColor", blue);
        add("Table Aspects", "Frame", 1, "frameLine", 1);
        add("Map", "Background", 3, "int4", 3);
        add("Map", "Date:", pickedMoment, "dateTime1", "2031-02-03 04:05:06");
        add("Map", "Frame", 1, "frameLine", 1);
        add("Aspect Period Table", "Date Start:", QDate(2029, 12, 30), "date1", QDate(2029, 12, 30));
        add("Aspect Period Table", "Date End:", QDate(2030, 1, 4), "date2", QDate(2030, 1, 4));
        add("Aspect Period Table", "Type", 1, "int5", 1);
        add("Aspect Period Table", "Type data", 1, "int6", 1);
        add("Aspect Period Table", "Frame Color", red, "frameColor", red);
    }
    void eachRowReachesTheItemAndTheFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        QFETCH(QVariant, input);
        QFETCH(QString, field);
        QFETCH(QVariant, stored);
        // The returns row lists the report's moment and then these two dates, so choice 2 exists.
        // They are set before select() because the row is filled when the grid is built.
        data.returnDates = {{reportMoment.addDays(300), 0}, {reportMoment.addDays(600), 0}};
        CREPageItem *item = makeItem(kind);
        QVERIFY(item);
        select(item);
        CPWItem *target = row(caption);
        // The message lists the captions the grid does have, which helps when a row was renamed or
        // left out.
        QVERIFY2(target, qPrintable(captionsOf(grid()).join('|')));
        const int rowsBefore = grid()->currentRows().size();
        edit(target, input);
        QCOMPARE(fieldOf(item, field), stored);
        // The grid stays for further edits.
        QCOMPARE(grid()->currentRows().size(), rowsBefore);
        // Compares pointers: the same row object must still be there, so a grid rebuilt with equal
        // rows would fail.
        QVERIFY(grid()->currentRows().contains(target));
        // makeItem() appended the item, so it is the last one on the page.
        QCOMPARE(reread(page()->items.size() - 1, field), stored);
    }

    // The expected captions are one string joined with "|", which checks their order and number
    // together. Kinds with frame rows append the shared ending.
    void rowsOfEachKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("captions");
        const QString frame = "|Frame|Frame Color";
        QTest::newRow("free text") << "Text" << "Text|Color|Font" + frame;
        QTest::newRow("data field") << "Full Name" << "Color|Font|Alignement" + frame;
        // A picture has no rows at all, so the joined string is empty.
        QTest::newRow("picture") << "type 2" << "";
        QTest::newRow("list image") << "type 7" << "Image #|Alignement|Fit to";
        QTest::newRow("image strip") << "type 9" << "Alignement|Image #";
        QTest::newRow("bar code") << "Bar Codes" << "Field|Bar code|Text|Color|Alignement";
        QTest::newRow("chart") << "Chart" << "Style|Align|Natal Type|Planetary Returns" + frame;
        QTest::newRow("grid") << "Grid" << "Natal Type|Planetary Returns" + frame;
        QTest::newRow("table") << "Table" << "Month:|TimeZone:" + frame;
        QTest::newRow("graph") << "Graph" << "Start Date|Step|Points|TimeZone" + frame;
        // Only the frame rows; mid(1) drops the leading bar.
        QTest::newRow("moon table") << "Table Moon Info" << frame.mid(1);
        QTest::newRow("map") << "Map" << "Background|Date:" + frame;
        QTest::newRow("aspect periods") << "Aspect Period Table" << "Date Start:|Date End:|Type|Type data" + frame;
    }
    void rowsOfEachKind()
    {
        QFETCH(QString, kind);
        CREPageItem *item = makeItem(kind);
        select(item);
        QTEST(captionsOf(grid()).join('|'), "captions");
    }

    // Showing a chart's rows writes nothing into it: a property it never had shows its
    // default, and the layout stays as it was (closing asks nothing).
    void chartPropertiesAreShownWithoutChange()
    {
        CREPageItem *chart = makeItem("Chart");
        // The precondition of the test: a new chart holds no properties, so any key found later
        // was written by showing the rows.
        QVERIFY(chart->intProperties.isEmpty());
        select(chart);
        QVERIFY(chart->intProperties.isEmpty());
        QCOMPARE(row("Natal Type")->choice, 0);
        // Key 0 was never set, so it reads as the default 0 after saving and reading.
        QCOMPARE(reread(0, "int0"), QVariant(0));
    }

    void noneOrSeveralSelectedClearTheGrid()
    {
        CREPageItem *chart = makeItem("Chart", QPointF(50, 50));
        CREPageItem *text = makeItem("Text", QPointF(50, 700));
        select(chart);
        // Style, Align, Natal Type, Planetary Returns, Frame and Frame Color. The text item below
        // has five: Text, Color, Font, Frame and Frame Color.
        QCOMPARE(grid()->currentRows().size(), 6);
        // The flags are set directly instead of by the mouse, so the designer must be told of the
        // change by hand.
        chart->frame->selected = true;
        text->frame->selected = true;
        creator()->OnPageSelectionChanged();
        QVERIFY(grid()->currentRows().isEmpty());
        select(text);
        QCOMPARE(grid()->currentRows().size(), 5);
        // A click on the empty page.
        QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, editor()->viewTransform().map(QPointF(700, 1100)).toPoint());
        QVERIFY(grid()->currentRows().isEmpty());
    }

    // The grid still shows the rows of one item while another became the selected one: an edit
    // must not reach the other item.
    void rowsOfAnotherItemNeverReachIt_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("selected");
        QTest::newRow("chart rows, grid item") << "Chart" << "Grid";
        QTest::newRow("grid rows, chart item") << "Grid" << "Chart";
        QTest::newRow("bar-code rows, map item") << "Bar Codes" << "Map";
        QTest::newRow("map rows, bar code") << "Map" << "Bar Codes";
        QTest::newRow("table rows, graph item") << "Table" << "Graph";
        QTest::newRow("moon table rows, aspect periods") << "Table Moon Info" << "Aspect Period Table";
        QTest::newRow("aspect-period rows, graph") << "Aspect Period Table" << "Graph";
    }
    void rowsOfAnotherItemNeverReachIt()
    {
        QFETCH(QString, shown);
        QFETCH(QString, selected);
        CREPageItem *first = makeItem(shown, QPointF(50, 50));
        CREPageItem *second = makeItem(selected, QPointF(50, 600));
        // Selected once beforehand, so that anything selecting does to this item is already part
        // of the description it is compared with.
        select(second);
        select(first);
        const QStringList before = ReportSamples::describe(second);
        // Only the flags change hands and the designer isn't told, so the grid keeps the rows of
        // the first item while the second is the selected one.
        first->frame->selected = false;
        second->frame->selected = true;
        edit(grid()->currentRows().first(), 1);
        // Most last rows are "Frame Color". For the bar code it is "Alignement", where a colour
        // has no number and toInt() gives index 0.
        edit(grid()->currentRows().last(), QColor(1, 2, 3));
        QCOMPARE(ReportSamples::describe(second), before);
    }

    void cancelledDialogsChangeNothing_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("colour") << "Color";
        QTest::newRow("frame colour") << "Frame Color";
        QTest::newRow("font") << "Font";
    }
    void cancelledDialogsChangeNothing()
    {
        QFETCH(QString, caption);
        CREPageItem *item = makeItem("Text");
        // A known colour unlike the one set in the dialog, so an accepted change would show in the
        // description.
        item->color = QColor(1, 2, 3);
        select(item);
        const QStringList before = ReportSamples::describe(item);
        // One action serves the three rows by asking which dialog opened. It makes a change before
        // cancelling; without one, a cancel that still applied its values would go unnoticed.
        onNextDialog([](QWidget *dialog) {
            if (auto *colors = qobject_cast<CColorDialog *>(dialog)) {
                colors->slotSetColor(QColor(250, 0, 0));
                colors->buttonCancel->click();
            } else if (auto *text = qobject_cast<CTextDlg *>(dialog)) {
                text->actionTextBold->click();
                text->m_pCancel->click();
            } else {
                QFAIL("no dialog of the row");
            }
        });
        row(caption)->button->click();
        QCOMPARE(ReportSamples::describe(item), before);
    }

    void aBarCodeKeepsItsFieldUntilTheUserPicksText()
    {
        CREPageItem *barcode = makeItem("Bar Codes");
        // Set before select(), because the "Field" row is filled from the key when the grid is
        // built.
        barcode->key = "#full_name";
        select(barcode);
        QCOMPARE(row("Field")->comboBox->currentText(), QStringLiteral("#full_name"));
        edit(row("Bar code"), 2);
        // Editing the text while a field is set must leave the key alone. Only the "Field" row may
        // clear it.
        edit(row("Text"), "ABC");
        QCOMPARE(barcode->key, QStringLiteral("#full_name"));
        QCOMPARE(barcode->barcodeType, 2);
        // Entry 0 stands for the fixed text, and picking it empties the key.
        edit(row("Field"), 0);
        QVERIFY(barcode->key.isEmpty());
        QCOMPARE(reread(0, "key"), QVariant(QString()));

        // A bar code of a fixed text offers only that.
        select(barcode);
        QCOMPARE(row("Field")->comboBox->count(), 1);
    }

    void aTextItemsFieldChangesOnlyWhenPicked_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<int>("entries");
        // The list has 13 entries, 0 to 12. A key found among them selects its entry: "Grid" is at
        // 1 and "#date" at 11, shown as "Date".
        QTest::newRow("a chart name") << "Grid" << 1 << "Grid" << 13;
        // A key the list lacks (a data field) is shown as itself, never as a chart.
        QTest::newRow("a data field") << "#full_name" << 13 << "#full_name" << 14;
        // The unknown key is appended as entry 13, making 14, so the row can show it without
        // choosing something else.
        QTest::newRow("a key the list lacks") << "#mystery" << 13 << "#mystery" << 14;
        QTest::newRow("a date") << "#date" << 11 << "Date" << 13;
    }
    void aTextItemsFieldChangesOnlyWhenPicked()
    {
        QFETCH(QString, key);
        QFETCH(int, shown);
        QFETCH(int, entries);
        CREPageItem *item = makeItem("Full Name");
        item->key = key;
        // With the caption on, a data field has no "Field" row; turning it off before select()
        // brings the row into the grid.
        item->showCaption = false;
        select(item);
        QCOMPARE(row("Field")->comboBox->count(), entries);
        QCOMPARE(row("Field")->comboBox->currentIndex(), shown);
        QTEST(row("Field")->comboBox->currentText(), "shownText");
        // Changes to other rows must not write the shown field back into the key.
        edit(row("Color"), QColor(9, 9, 9));
        edit(row("Alignement"), 2);
        QCOMPARE(item->key, key);
        QCOMPARE(item->alignment, 2);

        // Picking "Page Number": the item becomes that field and the grid follows once the
        // editor's signal is over.
        QPointer<QComboBox> picked = row("Field")->comboBox;
        edit(row("Field"), 10);
        QCOMPARE(item->key, QStringLiteral("#pagenumber"));
        QCOMPARE(item->text, QStringLiteral("PAGE #"));
        QVERIFY(item->showCaption);
        QVERIFY(!item->showText);
        // Still alive right after the pick: deleting the combo box inside its own signal would
        // leave that signal running on a freed object.
        QVERIFY(picked);
        // Waits in the event loop for the delayed rebuild. The "Field" row is gone because the
        // pick turned showCaption on.
        QTRY_COMPARE(captionsOf(grid()), QStringList({"Color", "Font", "Alignement", "Frame", "Frame Color"}));
        // Deferred deletions aren't delivered by ordinary event processing here, so they are sent
        // explicitly before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!picked);
    }

    void pickingFreeTextGivesTheTextRows()
    {
        CREPageItem *item = makeItem("Full Name");
        item->key = "Chart";
        item->showCaption = false;
        select(item);
        // Entry 9 is the free text. Unlike the page number it turns showText on and leaves
        // showCaption off.
        edit(row("Field"), 9);
        QCOMPARE(item->key, QStringLiteral("#text"));
        QVERIFY(item->showText && !item->showCaption);
        // The rebuild comes later through the event loop, so the "Text" row can't be edited before
        // this wait.
        QTRY_COMPARE(captionsOf(grid()).first(), QStringLiteral("Text"));
        edit(row("Text"), "Written");
        QCOMPARE(item->text, QStringLiteral("Written"));
    }

    // The grid rebuilt from inside the combo box's own signal, again and again, while the
    // pointer keeps selecting: nothing is used after it was freed (run under the sanitizers).
    void rebuildsInsideAnEditorsSignal()
    {
        CREPageItem *item = makeItem("Full Name");
        item->showCaption = false;
        // The picks are 12, 9, 12 and 9. The last round takes entry 9, so the key ends as "#text".
        for (int round = 0; round < 4; ++round) {
            // Put back in each round, so that the grid has a "Field" row again and the pick is a
            // change.
            item->key = "Map";
            item->showCaption = false;
            select(item);
            edit(row("Field"), round % 2 ? 9 : 12);
            // Selects again while the rebuild asked for by the pick may still be waiting, so two
            // rebuilds meet. The events are processed only afterwards.
            select(item);
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(item->key, QStringLiteral("#text"));
        QCOMPARE(captionsOf(grid()).first(), QStringLiteral("Text"));
    }

    void theReturnsRowFollowsTheChartKind_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("chart") << "Chart";
        QTest::newRow("grid") << "Grid";
    }
    void theReturnsRowFollowsTheChartKind()
    {
        QFETCH(QString, kind);
        CREPageItem *item = makeItem(kind);
        select(item);
        // Used only until the next select(), which rebuilds the grid; later checks look the row up
        // again.
        QComboBox *returns = row("Planetary Returns")->comboBox;
        // Without return dates the report's moment is the one entry, in the program's format.
        const QString momentText = reportMoment.toString(dateTimeFormat(DateTimeSec));
        QCOMPARE(returns->count(), 1);
        QCOMPARE(returns->itemText(0), momentText);
        QVERIFY(returns->isEnabled());
        // The report's own data without a moment of its own: the application's, never empty.
        data.custom = true;
        select(item);
        QCOMPARE(row("Planetary Returns")->comboBox->itemText(0), momentText);
        data.custom = false;
        // Choice 1 disables the row at once. Selecting the item again must give the same state
        // when the row is built from the stored value.
        edit(row("Natal Type"), 1); // "Natal"
        QVERIFY(!row("Planetary Returns")->comboBox->isEnabled());
        select(item);
        QVERIFY(!row("Planetary Returns")->comboBox->isEnabled());
        edit(row("Natal Type"), 4); // "Partner+Transit"
        QVERIFY(row("Planetary Returns")->comboBox->isEnabled());
        // Written straight into the item without an editor signal, so only the rebuild by select()
        // can apply it.
        item->intProperties[PropertyNatalType] = 5;
        select(item);
        QVERIFY(!row("Planetary Returns")->comboBox->isEnabled());

        data.returnDates = {{reportMoment.addDays(365), 3}};
        select(item);
        // The report's moment and the one return date.
        QCOMPARE(row("Planetary Returns")->comboBox->count(), 2);
    }

    void pageReferencesAreNumberedAndMoved()
    {
        CREPageItem *a = makeItem("type 8", QPointF(20, 20));
        CREPageItem *b = makeItem("type 8", QPointF(20, 300));
        CREPageItem *c = makeItem("type 8", QPointF(20, 600));
        // A duplicate and a gap on purpose. Selecting a reference renumbers them from 0 without
        // gaps: the two 4s keep their page order and become 0 and 1, and the 9 becomes 2.
        a->orderNumber = 4;
        b->orderNumber = 4;
        c->orderNumber = 9;
        select(b);
        QCOMPARE(QList<int>({a->orderNumber, b->orderNumber, c->orderNumber}), QList<int>({0, 1, 2}));
        select(a);
        QComboBox *order = row("Order #")->comboBox;
        QCOMPARE(order->count(), 3);
        // The entries are shown counting from 1, while the index and orderNumber count from 0.
        QCOMPARE(order->itemText(2), QStringLiteral("3"));
        QCOMPARE(order->currentIndex(), 0);
        // Moving a from 0 to 2 shifts the ones it passes down by one: b from 1 to 0 and c from 2
        // to 1. Moving it back to 0 shifts both up again.
        edit(row("Order #"), 2);
        QCOMPARE(QList<int>({a->orderNumber, b->orderNumber, c->orderNumber}), QList<int>({2, 0, 1}));
        edit(row("Order #"), 0);
        QCOMPARE(QList<int>({a->orderNumber, b->orderNumber, c->orderNumber}), QList<int>({0, 1, 2}));
    }

    // What matters is which data the item draws on: for a table even a frame change empties the
    // ephemeris cache, while a map or chart leaves both caches alone.
    void aChangeEmptiesTheCacheItMakesStale_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("ephemerisEmptied");
        QTest::addColumn<bool>("periodsEmptied");
        QTest::newRow("table") << "Table" << "Frame" << true << false;
        QTest::newRow("graph") << "Graph" << "Points" << true << false;
        QTest::newRow("aspect periods") << "Aspect Period Table" << "Type" << false << true;
        QTest::newRow("map") << "Map" << "Background" << false << false;
        QTest::newRow("chart") << "Chart" << "Style" << false << false;
    }
    void aChangeEmptiesTheCacheItMakesStale()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        CREPageItem *item = makeItem(kind);
        select(item);
        // Filled after select(), so an emptied cache can only come from the edit.
        fillCaches();
        edit(row(caption), 1);
        QTEST(data.ephemerisCache.isEmpty(), "ephemerisEmptied");
        QTEST(data.periodCache.isEmpty(), "periodsEmptied");
        // None of these kinds may touch the moon cache.
        QVERIFY(!data.moonCache.isEmpty());
    }
};

// As the class with Q_OBJECT stands in this source file, the moc output is included below it.
QTEST_MAIN(TestItemRows)
#include "tst_itemrows.moc"
