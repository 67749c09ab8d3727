// The designer window driven offscreen with synthesized drops, pointer and key events: items
// made from the field tree, selected, moved, resized, turned, stacked and deleted; the page
// properties; saving, reopening and the question on closing; and saves that must fail safely.
#include "CInfoDlg.h"
#include "ChartInputs.h"
#include "CInfoDlgWin.h"
#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "CREPageItem.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "FileSizeLimit.h"
#include "Paths.h"
#include "ReportChartData.h"
#include "LayoutWriter.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportFolder.h"
#include "ReportItemType.h"
#include "ReportPage.h"
#include "PointerEvents.h"
#include "ReportSamples.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QTreeWidget>
#include <QBuffer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <unistd.h>

namespace {

// The buttons of the kit's boxes: Ok/Yes/Save, Cancel/No, and Discard of the close question.
enum Answer { No = 0, Yes = 1, Discard = 2 };

// Answers every kit message box that comes up, in turn; without answers left it presses Ok.
// Records "title: text" of each box.
class BoxAnswerer : public QObject
{
public:
    // A box runs its own event loop inside the call that opened it, so the code under test is
    // blocked until the box closes. The timer fires inside that nested loop and presses the button
    // from there; the answerer must therefore exist before the call that may open a box. The
    // parameter hides the member of the same name, which is why the lambda says this->answers.
    explicit BoxAnswerer(QList<int> answers = {}) : answers(std::move(answers))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            // Only a kit box that is the active modal widget is answered. Other modal dialogs,
            // such as the page properties, fail the cast and are left to onPageDialog(), so both
            // helpers can wait at the same time.
            auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
            // A box that is not on screen is left for a later tick, so no answer is spent on it
            // and nothing is recorded for it.
            if (!box || !box->isVisible())
                return;
            seen << box->windowTitle() + QStringLiteral(": ") + box->body()->winText->text();
            QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
            // findChildren() returns the buttons in object tree order. Sorting by their x position
            // in the window makes the recorded text read from left to right, as in
            // "Cancel/Discard/Save".
            std::sort(buttons.begin(), buttons.end(), [](const QPushButton *a, const QPushButton *b) {
                return a->mapTo(a->window(), QPoint()).x() < b->mapTo(b->window(), QPoint()).x();
            });
            QStringList texts;
            for (const QPushButton *button : qAsConst(buttons)) {
                // Hidden buttons are left out: the record is of what the user could press, not of
                // what the box holds.
                if (button->isVisible())
                    texts << button->text();
            }
            shownButtons << texts.join(QLatin1Char('/'));
            // Answers are used up in order, one a box. With {Yes, Yes} the first box gets Yes, the
            // second Yes, and a third finds the list empty and gets Yes as well, so an unexpected
            // box shows up in seen instead of blocking the run.
            const int answer = this->answers.isEmpty() ? Yes : this->answers.takeFirst();
            // The Discard button is found by its object name in the whole box, while Ok and Cancel
            // are reached through the box's body.
            if (answer == Discard)
                box->findChild<QPushButton *>(QStringLiteral("m_pDiscard"))->click();
            else
                (answer == Yes ? box->body()->m_pOk : box->body()->m_pCancel)->click();
        });
        // The interval bounds how long a box stays open before it is answered, in milliseconds.
        timer.start(5);
    }
    // seen and shownButtons grow together: entry i of both belongs to the i-th box answered.
    QStringList seen;
    QStringList shownButtons;

private:
    // What is left of the answers; takeFirst() shortens it with each box.
    QList<int> answers;
    // As a member the timer stops with the answerer. Tests that need different answers one after
    // another put each answerer in its own block, so that two never compete for a box.
    QTimer timer;
};

// Runs action on the page properties dialog once it is up.
void onPageDialog(std::function<void(CPaperSizeDlg *)> action)
{
    // Call this before the action that opens the dialog, since that action does not return until
    // the dialog is closed. The timer lives on the heap because this function returns at once,
    // before there is a dialog to find.
    auto *poll = new QTimer;
    // The action is captured by value: the caller's std::function is gone by the time the timer
    // fires.
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto *dialog = qobject_cast<CPaperSizeDlgWin *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Stopped before the action runs, so that a nested event loop within the action cannot
        // start it a second time. deleteLater() is needed because this code runs inside the
        // timer's own signal, and the captured action must live until it has returned.
        poll->stop();
        poll->deleteLater();
        action(dialog->form());
    });
    poll->start(5);
}

// A device that opens normally, since open() is inherited, and then fails at the first transfer by
// returning -1. This separates an error in writing from an error in opening.
class RefusingDevice : public QIODevice
{
protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

// Gives an empty array both for an empty file and for one that is missing or cannot be opened.
// Comparing with an empty original therefore also covers "no file was written"; where the
// difference counts, the tests ask QFile::exists() too.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The name is put straight behind the folder path, which has to end in a separator for this.
// Nothing is checked or numbered here: it is the file a report of that plain name is expected to
// get.
QString reportPath(const QString &name)
{
    return ReportFolder::path() + name + QStringLiteral(".qkl");
}

} // namespace

// QTest runs the private slots in the order they are declared, calling init() and cleanup() around
// each test function and around each row of its _data function. So each row starts with a fresh
// window and without a report folder, while data and style live on through the whole run.
class TestReportCreator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void construction();
    void dropsFromTheFieldTree_data();
    void dropsFromTheFieldTree();
    void menusMakeEachKindOnce();
    void chartPresets_data();
    void chartPresets();
    void altAddsCaption();
    void dropsThatCreateNothing();
    void imageFromAFile();
    void shiftStopsDragging();
    void editingWithThePointer();
    void deleteAsksFirst();
    void saveReopenCompare();
    void closing_data();
    void closing();
    void renamedReportReplacesItsFile();
    void takenNameGetsNumber();
    void failedSavesKeepTheOldFile();
    void hostileNamesAreRefused_data();
    void hostileNamesAreRefused();
    void allNumbersTaken();
    void deviceThatRefusesWrites();
    void pagePropertiesFromToolbar();
    void pagePropertiesCancelKeepsName();
    void newReportLandscape();
    void backgroundIsAppliedAgain();
    void picturesBeyondTheBoundAreNotPlaced_data();
    void picturesBeyondTheBoundAreNotPlaced();
    void keysAndTitleBarClose();
    void aClickMovesNothing();
    void olderLayoutsReadUnchangedAreNoChange_data();
    void olderLayoutsReadUnchangedAreNoChange();
    void selectingItemsIsNoChange();
    void openingWritesNothing();
    void changesToAnOpenedLayoutAreTold_data();
    void changesToAnOpenedLayoutAreTold();
    void unreadableLayoutsAreNeverReplaced_data();
    void unreadableLayoutsAreNeverReplaced();
    void gridsShowAllTheirRows_data();
    void gridsShowAllTheirRows();

private:
    // Fetched through window at each call, because several tests replace the window halfway to
    // reopen a saved report. Pointers to the editor, its pages or its items taken before such a
    // replacement are dangling after it.
    CReportCreator *creator() const { return window->creator(); }
    CReportPE *editor() const { return creator()->pageEditor(); }
    // Null when the tree has no entry of exactly this text.
    QTreeWidgetItem *entry(const QString &text) const;
    // Drags the tree entry onto the page: a drag entering the page editor with the tree's data,
    // moving and dropping at the page point.
    void dropEntry(const QString &text, const QPointF &pagePoint, Qt::KeyboardModifiers atDrop = Qt::NoModifier);
    // Maps page units to viewport pixels and rounds to whole pixels. At the opening zoom of 0.75 a
    // rounding of half a pixel is about 0.67 page units, which is why positions that come from the
    // pointer are compared with a tolerance unless the grid has snapped them.
    QPoint toView(const QPointF &p) const { return editor()->viewTransform().map(p).toPoint(); }
    void loadFile(const QString &path);

    // The window is given pointers to data and style, so they are declared before it: members are
    // destroyed in reverse order and the window goes first. A test that changes data has to put it
    // back, as the next test uses the same object.
    ReportChartData data;
    std::unique_ptr<CStyleManager> style;
    std::unique_ptr<CReportCreatorWin> window;
};

void TestReportCreator::initTestCase()
{
    // Comes before anything else because init() and cleanup() delete the report folder with all it
    // holds, and that folder must not be the user's own.
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestReportCreator::init()
{
    // Reports left by an earlier test would change which names are free and what the folder lists.
    // After this the folder does not exist, so tests that put files there themselves create it
    // first with mkpath().
    QDir(ReportFolder::path()).removeRecursively();
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    creator()->refresh();
}

void TestReportCreator::cleanup()
{
    // The window goes first, so that nothing of it is still at work when its folder is removed.
    window.reset();
    QDir folder(ReportFolder::path());
    // failedSavesKeepTheOldFile() takes away the right to write in the folder, and a failed check
    // there leaves the function before it gives the right back. Without write permission the
    // entries of the folder could not be removed.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    folder.removeRecursively();
}

QTreeWidgetItem *TestReportCreator::entry(const QString &text) const
{
    // Recursive because the entries that make items lie below the top level. The match is on the
    // whole text, so "Chart" does not find "Chart moment".
    const QList<QTreeWidgetItem *> found = creator()->fieldsList->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Goes through the same three events as a real drag. A failed check returns from this helper and
// not from the test that called it; the failure is recorded and the test goes on to its next
// statement.
void TestReportCreator::dropEntry(const QString &text, const QPointF &pagePoint, Qt::KeyboardModifiers atDrop)
{
    QTreeWidget *tree = creator()->fieldsList;
    QTreeWidgetItem *item = entry(text);
    QVERIFY(item);
    // The mime data is taken from the current index below, so the entry has to be made current
    // first.
    tree->setCurrentItem(item);
    // mimeData() hands over a new object that the caller owns. It has to outlive the three events,
    // which hold only a pointer to it.
    std::unique_ptr<QMimeData> mime(tree->model()->mimeData({tree->currentIndex()}));
    QWidget *target = editor()->viewport();
    const QPoint at = toView(pagePoint);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // In a real drag Qt sends no move or drop to a widget that refused the enter event, so
    // acceptance here is a condition for all that follows.
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // Only the drop carries the given modifiers; enter and move are sent without any. What the
    // drop makes can therefore depend only on the keys reported with the drop itself.
    QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, atDrop);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
}

void TestReportCreator::loadFile(const QString &path)
{
    QString reason;
    // On failure the reader's reason becomes the test's message. As in dropEntry(), a failure
    // returns from this helper only.
    QVERIFY2(creator()->openFile(path, &reason), qPrintable(reason));
    QCOMPARE(creator()->file(), path);
}

void TestReportCreator::construction()
{
    QCOMPARE(window->windowTitle(), QStringLiteral("Graphics Charts Creator"));
    QCOMPARE(window->minimumSize(), QSize(800, 500));
    // Centred on the screen, as large as it allows up to nine tenths of it.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Holds the whole window inside the area left free by panels, not just inside the screen.
    QVERIFY(area.contains(window->geometry()));
    // One pixel of tolerance, because the centre of a QRect is a whole number and is rounded when
    // the width or height is even.
    QVERIFY(qAbs(window->geometry().center().x() - area.center().x()) <= 1);
    QVERIFY(qAbs(window->geometry().center().y() - area.center().y()) <= 1);
    // An area 1920 wide gives 1728, nine tenths of it. One 1050 wide has nine tenths of 945, is
    // raised to 1000 and still fits. One 900 wide is also raised to 1000 but then cut to the 900
    // there are, and the outer qMax keeps the minimum width of 800.
    QCOMPARE(window->width(), qMax(800, qMin(area.width(), qMax(1000, area.width() * 9 / 10))));
    QVERIFY(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QCOMPARE(creator()->m_pProperties->toolTip(), QStringLiteral("Graphics Charts Properties"));
    QCOMPARE(creator()->m_pOk->text(), QStringLiteral("Save"));
    QCOMPARE(creator()->m_pCancel->text(), QStringLiteral("Close"));
    // Nothing is selected in a new report, so the tools that act on a selection start disabled.
    // editingWithThePointer() and deleteAsksFirst() follow them when a selection comes and goes.
    QVERIFY(!creator()->m_pDelete->isEnabled());
    QVERIFY(!creator()->m_pMoveToFront->isEnabled());
    QVERIFY(!creator()->m_pMoveToBack->isEnabled());

    QTreeWidget *tree = creator()->fieldsList;
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(tree->dragEnabled());
    QCOMPARE(tree->topLevelItemCount(), 3);
    QCOMPARE(creator()->fieldItems.size(), 24);
    QCOMPARE(creator()->chartNames.size(), 9);
    QCOMPARE(creator()->chartNames.last(), QStringLiteral("Aspect Period Table"));
    // The numbers stored under Qt::UserRole tell the entries apart independently of their texts; a
    // few are pinned here from different parts of the tree.
    QCOMPARE(entry(QStringLiteral("Partner's Zodiac"))->data(0, Qt::UserRole).toInt(), 1007);
    QCOMPARE(entry(QStringLiteral("Chart moment"))->data(0, Qt::UserRole).toInt(), 1011);
    QCOMPARE(entry(QStringLiteral("Bar Codes"))->data(0, Qt::UserRole).toInt(), 2002);
    // A heading carries no number. The test is isValid() and not toInt(), since a missing value
    // would convert to 0.
    QVERIFY(!tree->topLevelItem(1)->data(0, Qt::UserRole).isValid());
    // The pixel positions that toView() computes start from this zoom.
    QCOMPARE(editor()->zoom(), 0.75);
}

void TestReportCreator::dropsFromTheFieldTree_data()
{
    QTest::addColumn<QString>("entryText");
    QTest::addColumn<int>("type");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("showCaption");
    // The three charts take their entry's text as both text and key and show no caption.
    QTest::newRow("Chart") << "Chart" << int(ItemChart) << QSizeF(500, 500) << "Chart" << "Chart" << false;
    QTest::newRow("Table") << "Table" << int(ItemTable) << QSizeF(600, 300) << "Table" << "Table" << false;
    QTest::newRow("Map") << "Map" << int(ItemMap) << QSizeF(500, 500) << "Map" << "Map" << false;
    // A data field shows its name in capitals and has a key of its own beginning with "#". It has
    // the item type and size of the plain "Text" entry below, but shows a caption where that one
    // does not.
    QTest::newRow("Full Name") << "Full Name" << int(ItemText) << QSizeF(120, 25) << "FULL NAME" << "#full_name" << true;
    QTest::newRow("Partner's City Coordinate") << "Partner's City Coordinate" << int(ItemText) << QSizeF(120, 25)
                                               << "PARTNER'S CITY COORDINATE" << "#partner_city_coordinate" << true;
    QTest::newRow("Text") << "Text" << int(ItemText) << QSizeF(120, 25) << "Text" << "#text" << false;
    // A QR Code of 21 modules, each printing half a millimetre (two page units).
    QTest::newRow("Bar Codes") << "Bar Codes" << int(ItemBarcode) << QSizeF(42, 42) << "Bar Codes" << "" << false;
}

void TestReportCreator::dropsFromTheFieldTree()
{
    QFETCH(QString, entryText);
    QFETCH(int, type);
    QFETCH(QSizeF, size);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, showCaption);
    dropEntry(entryText, QPointF(100, 200));
    const QVector<CREPageItem *> &items = editor()->currentPage()->items;
    // The list on the page holds frames. The object that was made, with its type, key and text, is
    // the content of the frame; position and outer size are asked of the frame.
    QCOMPARE(items.size(), 1);
    CREPageItem *content = items.first()->content;
    QCOMPARE(content->type, type);
    QCOMPARE(items.first()->boundingRect().size(), size);
    // The drop point went through whole viewport pixels, so the corner may be off by a fraction of
    // a page unit; the sum of both offsets stays well below 3.
    QVERIFY((items.first()->boundingRect().topLeft() - QPointF(100, 200)).manhattanLength() < 3);
    QCOMPARE(content->text, text);
    QCOMPARE(content->key, key);
    QCOMPARE(content->showCaption, showCaption);
    QCOMPARE(content->font.pixelSize(), 10);
    // Of the entries tried here only the plain text and the bar code show their own text; charts
    // and data fields have the flag off.
    QCOMPARE(content->showText, entryText == QLatin1String("Text") || entryText == QLatin1String("Bar Codes"));
}

// The "Calculated data" entries make every chart type once, each keyed by its entry's text (the
// key chooses the view that paints it); the plain objects make plain items.
void TestReportCreator::menusMakeEachKindOnce()
{
    // Items are appended in the order they are dropped, so item i belongs to chart name i and the
    // three plain ones follow at the end. The checks below rely on this pairing.
    const QStringList charts = creator()->chartNames;
    for (const QString &name : charts)
        dropEntry(name, QPointF(100, 100));
    for (const char *plain : {"Text", "Bar Codes", "Full Name"})
        dropEntry(QLatin1String(plain), QPointF(100, 100));
    const QVector<CREPageItem *> &items = editor()->currentPage()->items;
    QCOMPARE(items.size(), charts.size() + 3);

    QSet<int> made;
    for (int i = 0; i < charts.size(); ++i) {
        const CREPageItem *content = items.at(i)->content;
        QVERIFY2(isChartItem(content->type), qPrintable(charts.at(i)));
        // With no type made twice and the set equal to chartItemTypes further down, the entries
        // and the chart types match one to one: neither a type without an entry nor two entries
        // for one type gets through.
        QVERIFY2(!made.contains(content->type), qPrintable(charts.at(i) + " makes a type made before"));
        made.insert(content->type);
        QCOMPARE(content->key, charts.at(i));
    }
    // Fails when a type is listed in chartItemTypes but no entry makes it, for instance after a
    // new chart type was added without its entry.
    QCOMPARE(made, QSet<int>(std::begin(chartItemTypes), std::end(chartItemTypes)));
    for (int i = charts.size(); i < items.size(); ++i)
        QVERIFY2(!isChartItem(items.at(i)->content->type), qPrintable(items.at(i)->content->text));
}

// New chart items start at today and now as the clock of the report's place reads them, at its
// offset now, in any computer zone: a place a day ahead of most computers, with a zone, or at a
// hand-entered offset.
void TestReportCreator::chartPresets_data()
{
    QTest::addColumn<QByteArray>("computerZone");
    QTest::addColumn<PersonalData>("place");
    QTest::addColumn<float>("offset");
    const PersonalData kiritimati =
        ChartInputs::inZone(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), "Pacific/Kiritimati", 0.0f, 1.87, -157.4);
    const PersonalData delhi = ChartInputs::record("Here", QDate(2024, 1, 1), QTime(12, 0), 5.5f, 28.61, 77.21);
    const PersonalData stJohns =
        ChartInputs::inZone(QDateTime(QDate(2024, 1, 1), QTime(12, 0)), "America/St_Johns", 0.0f, 47.56, -52.71);
    // Kiritimati is at +14 and Pago Pago at -11, 25 hours apart, so the two calendars show
    // different dates at every moment of the day. A preset taken from the computer's clock would
    // be a wrong date whenever the test runs.
    QTest::newRow("Kiritimati, computer in Pago Pago") << QByteArray("Pacific/Pago_Pago") << kiritimati << 14.0f;
    QTest::newRow("Kiritimati, computer in Asuncion") << QByteArray("America/Asuncion") << kiritimati << 14.0f;
    QTest::newRow("Kiritimati, computer in Santiago") << QByteArray("America/Santiago") << kiritimati << 14.0f;
    // Half-hour offsets on both sides, so that rounding to whole hours anywhere would show.
    QTest::newRow("at +5:30, computer in St Johns") << QByteArray("America/St_Johns") << delhi << 5.5f;
    // St John's has daylight saving time: its offset is -3.5 in winter and -2.5 in summer. The
    // expected value is asked for the present moment, because the offset on the record's own date
    // in January may not be the one in force when the test runs.
    const float stJohnsNow = float(QTimeZone("America/St_Johns").offsetFromUtc(QDateTime::currentDateTimeUtc()) / 3600.0);
    QTest::newRow("St Johns, computer in Kathmandu") << QByteArray("Asia/Kathmandu") << stJohns << stJohnsNow;
}

void TestReportCreator::chartPresets()
{
    QFETCH(QByteArray, computerZone);
    QFETCH(PersonalData, place);
    QFETCH(float, offset);
    // Kept to be put back, since data is shared by all tests.
    const PersonalData before = data.localData();
    data.setAppLocalData(place);
    TestEnvironment::setComputerZone(computerZone);
    // The offset comes in hours: 5.5 gives 19800 seconds and -3.5 gives -12600.
    const int seconds = int(std::lround(offset * 3600));
    // first and last enclose the drops. The exact moment an item takes as "now" is not known, but
    // it has to lie between these two.
    const QDateTime first = QDateTime::currentDateTimeUtc().toOffsetFromUtc(seconds);
    for (const char *name : {"Table", "Graph", "Map", "Aspect Period Table"})
        dropEntry(QLatin1String(name), QPointF(100, 100));
    const QDateTime last = QDateTime::currentDateTimeUtc().toOffsetFromUtc(seconds);
    // Zone and data are put back before the first check, because a failing check leaves the
    // function at once and would pass the changed zone on to the tests that follow.
    TestEnvironment::setComputerZone("UTC");
    data.setAppLocalData(before);

    const QVector<CREPageItem *> &items = editor()->currentPage()->items;
    CREPageItem *table = items.at(0)->content;
    CREPageItem *graph = items.at(1)->content;
    CREPageItem *map = items.at(2)->content;
    CREPageItem *periods = items.at(3)->content;
    const QDate today = table->dateProperties.value(PropertyMonth);
    // Midnight at the place may pass while the items are being dropped, so the date at either end
    // is accepted.
    QVERIFY2(today == first.date() || today == last.date(), qPrintable(today.toString(Qt::ISODate)));
    QCOMPARE(table->utcOffset, offset);
    for (const QDateTime &now : {graph->dateTimeProperties.value(PropertyStartDate),
                                 map->dateTimeProperties.value(PropertyMapDate)}) {
        // QDateTime compares moments in time whatever their zones, so a value at the wrong offset
        // could still lie between first and last. The offset is therefore checked separately.
        QVERIFY2(now >= first && now <= last && now.offsetFromUtc() == seconds,
                 qPrintable(now.toString(Qt::ISODate) + " for " + first.toString(Qt::ISODate)));
        QCOMPARE(now.timeSpec(), Qt::OffsetFromUTC);
    }
    QCOMPARE(graph->pointsProperties.value(PropertyPoints), 10);
    QCOMPARE(graph->utcOffset, offset);
    QCOMPARE(periods->dateProperties.value(PropertyDateStart), today);
    // The period runs from today to five days later: from 1 March it ends on 6 March.
    QCOMPARE(periods->dateProperties.value(PropertyDateEnd), today.addDays(5));
}

// Alt is read at the drop: held since before the drag or pressed during it is the same, and a
// window manager that takes Alt+drag for itself never sees the key go down.
void TestReportCreator::altAddsCaption()
{
    dropEntry(QStringLiteral("Chart"), QPointF(100, 300), Qt::AltModifier);
    // Dropped at the very top of the page, where there is no room above the item for a caption.
    // Shift held together with Alt does not change what Alt does.
    dropEntry(QStringLiteral("Grid"), QPointF(300, 0), Qt::AltModifier | Qt::ShiftModifier);
    // Here the key goes down in the window but the drop reports no modifier, so the graph comes
    // without a caption.
    QTest::keyPress(creator(), Qt::Key_Alt);
    dropEntry(QStringLiteral("Graph"), QPointF(200, 600));
    QTest::keyRelease(creator(), Qt::Key_Alt);

    const QVector<CREPageItem *> &items = editor()->currentPage()->items;
    // Chart and grid come with a caption each and the graph without: 2 + 2 + 1. A caption directly
    // follows its item in the list, which gives the indexes used below.
    QCOMPARE(items.size(), 5);
    const QRectF chart = items.at(0)->boundingRect();
    const QRectF caption = items.at(1)->boundingRect();
    QCOMPARE(items.at(1)->content->type, int(ItemText));
    // The caption has the key of the chart it belongs to, although it is a text item.
    QCOMPARE(items.at(1)->content->key, QStringLiteral("Chart"));
    QVERIFY(items.at(1)->content->showCaption);
    QCOMPARE(caption.size(), QSizeF(150, 25));
    // The caption stands directly on the chart: with the chart's top near 300 it reaches from
    // about 275 to 300. The bottom of a QRectF is top plus height, so the two edges are equal
    // without a gap of one.
    QCOMPARE(caption.bottom(), chart.top());
    QCOMPARE(caption.left(), chart.left());
    // At the top edge the caption stays on the page.
    QCOMPARE(items.at(3)->boundingRect().top(), 0.0);
    QCOMPARE(items.at(4)->content->type, int(ItemGraph));
}

void TestReportCreator::dropsThatCreateNothing()
{
    // A heading can be dragged and its drop is accepted, yet it makes no item.
    dropEntry(QStringLiteral("Variables"), QPointF(100, 100));
    // clearSelection() leaves the current entry as it is, so the heading stays current while
    // nothing is selected. The handler is then called directly, without a drag.
    creator()->fieldsList->clearSelection();
    creator()->OnAddField(toView(QPointF(100, 100)));
    QVERIFY(editor()->currentPage()->items.isEmpty());
}

// The "Image" entry asks for a picture file: a chosen picture is placed at a quarter of the page
// and its folder remembered; a cancelled choice or an unreadable file makes nothing.
void TestReportCreator::imageFromAFile()
{
    const QString folder = QDir::homePath() + QStringLiteral("/pictures");
    QDir().mkpath(folder);
    // Twice as wide as high, so that a wrong proportion of the placed item would show.
    QImage picture(300, 150, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QVERIFY(picture.save(folder + QStringLiteral("/wide.png")));
    // Has the extension of a picture but not the content: it can be chosen in the dialog and fails
    // only when it is read.
    QFile broken(folder + QStringLiteral("/broken.png"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();
    // The remembered path outlives a window, so it is compared with its value before the test
    // instead of with an empty one.
    const QString before = lastPath(0);

    // Has to be called before the drop: the drop opens the file dialog and does not return until
    // it is closed. An empty path stands for a cancelled choice.
    auto chooseFile = [](const QString &path) {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [poll, path] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            if (path.isEmpty()) {
                dialog->reject();
            } else {
                dialog->selectFile(path);
                // accept() is protected in QFileDialog but is still a slot, so it can be called by
                // name through the meta-object.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        poll->start(5);
    };
    chooseFile(QString());
    dropEntry(QStringLiteral("Image"), QPointF(100, 100));
    QVERIFY(editor()->currentPage()->items.isEmpty());
    // A cancelled choice must not change the folder offered next time.
    QCOMPARE(lastPath(0), before);

    chooseFile(folder + QStringLiteral("/broken.png"));
    dropEntry(QStringLiteral("Image"), QPointF(100, 100));
    QVERIFY(editor()->currentPage()->items.isEmpty());

    chooseFile(folder + QStringLiteral("/wide.png"));
    dropEntry(QStringLiteral("Image"), QPointF(100, 100));
    QCOMPARE(editor()->currentPage()->items.size(), 1);
    CREPageItem *content = editor()->currentPage()->items.first()->content;
    QCOMPARE(content->type, int(ItemImage));
    QCOMPARE(content->key, QStringLiteral("#image"));
    QCOMPARE(content->image.size(), QSize(300, 150));
    // The page is 840 units wide, so a quarter is 210; the height follows the picture's
    // proportion: 210 * 150 / 300 = 105.
    QCOMPARE(content->frame->boundingRect().size(), QSizeF(210, 105));
    QCOMPARE(lastPath(0), folder + QStringLiteral("/wide.png"));
}

void TestReportCreator::shiftStopsDragging()
{
    // The key goes to the creator and not to the tree, so the tree has to react to a key pressed
    // anywhere in the designer.
    QTest::keyPress(creator(), Qt::Key_Shift);
    QVERIFY(!creator()->fieldsList->dragEnabled());
    QTest::keyRelease(creator(), Qt::Key_Shift);
    QVERIFY(creator()->fieldsList->dragEnabled());
}

// A chart and a data field dropped, then selected, moved, resized with and without keeping the
// proportion, turned and brought to the front with the pointer and the tool buttons.
void TestReportCreator::editingWithThePointer()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The points used below are turned into pixels after these two steps; toView() and
    // dragHandle() read the zoom at each call.
    editor()->OnZoomOut();
    editor()->OnZoomOut();
    dropEntry(QStringLiteral("Chart"), QPointF(100, 100));
    dropEntry(QStringLiteral("Full Name"), QPointF(200, 150));
    CREPageItem *chart = editor()->currentPage()->items.at(0);
    CREPageItem *field = editor()->currentPage()->items.at(1);
    QWidget *view = editor()->viewport();

    // Click the chart (outside the field): selected, tools enabled.
    QTest::mouseClick(view, Qt::LeftButton, {}, toView(QPointF(400, 500)));
    QVERIFY(chart->selected);
    QVERIFY(creator()->m_pDelete->isEnabled() && creator()->m_pMoveToFront->isEnabled());

    // Move by (50, 40) page units, snapped to the grid of 10.
    const QRectF before = chart->boundingRect();
    // The press is on an item that is already selected and at the point of the click before, so
    // what follows is a move and not a new selection.
    QTest::mousePress(view, Qt::LeftButton, {}, toView(QPointF(400, 500)));
    PointerEvents::move(view, toView(QPointF(450, 540)));
    QTest::mouseRelease(view, Qt::LeftButton, {}, toView(QPointF(450, 540)));
    QVERIFY(qAbs(before.x() - 100) < 1 && qAbs(before.y() - 100) < 1);
    // Compared exactly, unlike the corner before the move: snapping to multiples of 10 takes away
    // the fraction that pixel rounding had left.
    QCOMPARE(chart->boundingRect().topLeft(), QPointF(150, 140));

    // Moves a handle of the frame by a distance in page units. The handles are asked for anew at
    // each call, because they move with the frame and depend on the zoom.
    auto dragHandle = [&](CREPageItem *frame, int handle, const QPointF &by) {
        const QVector<QRectF> handles = frame->handleRects(frame->boundingRect(), editor()->viewTransform(), editor()->resources());
        const QPoint from = toView(handles.at(handle).center());
        // The distance is scaled to pixels separately and added to the rounded start, so the
        // position of the start does not add a second rounding error to it.
        const QPoint to = from + (by * editor()->zoom()).toPoint();
        QTest::mousePress(view, Qt::LeftButton, {}, from);
        PointerEvents::move(view, to);
        QTest::mouseRelease(view, Qt::LeftButton, {}, to);
    };
    // The chart is laid out anew at its new size: both sides follow the pointer.
    dragHandle(chart, 3, QPointF(-100, -200));
    QCOMPARE(chart->boundingRect().size(), QSizeF(400, 300));

    // A frame of scaled content keeps its proportion at a corner.
    chart->content->type = ItemLabel;
    // The pointer moves sideways only. The width becomes 400 + 80 = 480, and the height follows in
    // the proportion of 300 to 400: 360.
    dragHandle(chart, 3, QPointF(80, 0));
    QCOMPARE(chart->boundingRect().size(), QSizeF(480, 360));
    chart->content->type = ItemChart;

    // A quarter turn.
    const QRectF r = chart->boundingRect();
    const QVector<QRectF> handles = chart->handleRects(r, editor()->viewTransform(), editor()->resources());
    const QPointF grip = handles.at(8).center();
    // The vector from the frame's centre to the turning handle. With y pointing down, (x, y)
    // becoming (-y, x) is a quarter turn clockwise: a handle straight above the centre, (0, -d),
    // goes to (d, 0) on its right.
    const QPointF arm = grip - r.center();
    QTest::mousePress(view, Qt::LeftButton, {}, toView(grip));
    PointerEvents::move(view, toView(r.center() + QPointF(-arm.y(), arm.x())));
    QTest::mouseRelease(view, Qt::LeftButton, {}, toView(r.center() + QPointF(-arm.y(), arm.x())));
    // Both ends of the drag are whole pixels, so the angle may miss 90 by a fraction of a degree.
    QVERIFY(qAbs(chart->angle - 90) <= 1);
    // Turned by a quarter, the frame of 480 x 360 is bounded by a rectangle 360 wide.
    QVERIFY(qAbs(chart->boundingRect().width() - 360) < 1);

    // The chart lies under the field; the toolbar brings it to the front.
    QCOMPARE(editor()->currentPage()->items.first(), chart);
    creator()->m_pMoveToFront->click();
    QCOMPARE(editor()->currentPage()->items.last(), chart);
    creator()->m_pMoveToBack->click();
    QCOMPARE(editor()->currentPage()->items.first(), chart);
    Q_UNUSED(field);
}

void TestReportCreator::deleteAsksFirst()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    dropEntry(QStringLiteral("Zodiac"), QPointF(100, 100));
    CREPageItem *frame = editor()->currentPage()->items.first();
    // Clicks the middle of the frame as it really lies, so the test does not depend on the size of
    // a field.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, toView(frame->boundingRect().center()));
    QVERIFY(frame->selected);
    {
        // The bools convert to the answer values: false is 0, No, and true is 1, Yes. Each block
        // ends its answerer before the next one starts.
        BoxAnswerer answers({false});
        creator()->m_pDelete->click();
        QCOMPARE(answers.seen, QStringList{QStringLiteral("Question: Are You sure?\r\nDo You want to delete selected item?")});
    }
    QCOMPARE(editor()->currentPage()->items.size(), 1);
    {
        BoxAnswerer answers({true});
        // The second time deletion is asked for by the key instead of the button; it has to ask
        // just the same.
        QTest::keyClick(editor(), Qt::Key_Delete);
        QCOMPARE(answers.seen.size(), 1);
    }
    QVERIFY(editor()->currentPage()->items.isEmpty());
    // The deleted item was the selection, so the tools have to notice that there is none left.
    QVERIFY(!creator()->m_pDelete->isEnabled());
}

void TestReportCreator::saveReopenCompare()
{
    ReportSamples::fillDocument(editor()->document());
    editor()->document().reportName = QStringLiteral("Everything");
    // Described before saving, so the comparison is with what was in memory and not with something
    // the save may have altered.
    const QStringList written = ReportSamples::describe(editor()->document());
    QVERIFY(creator()->OnOk());
    const QString path = reportPath(QStringLiteral("Everything"));
    QCOMPARE(creator()->file(), path);
    QVERIFY(QFile::exists(path));
    // No temporary file may stay beside the report after a successful save.
    QVERIFY(!QFile::exists(path + QStringLiteral(".000")));

    // A new window holds nothing of the saved document, so whatever matches after loading came
    // from the file.
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    loadFile(path);
    QCOMPARE(ReportSamples::describe(editor()->document()), written);

    // A report of everything the field tree makes reads back unchanged.
    editor()->newDocument();
    editor()->document().reportName = QStringLiteral("Made here");
    double y = 10;
    for (QTreeWidgetItem *leaf : qAsConst(creator()->fieldItems)) {
        // The drop of "Image" would open a file dialog that nothing here answers. A picture item
        // is added directly after the loop instead.
        if (leaf->text(0) != QLatin1String("Image"))
            dropEntry(leaf->text(0), QPointF(10, y));
        // Moves on for the skipped entry too. With 24 entries the last one is dropped at 10 + 23 *
        // 40 = 930, still on the page of 1188.
        y += 40;
    }
    QImage picture(64, 32, QImage::Format_ARGB32);
    picture.fill(Qt::darkCyan);
    editor()->addImageItem(&picture, toView(QPointF(400, 400)));
    const QStringList made = ReportSamples::describe(editor()->document());
    QVERIFY(creator()->OnOk());
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    loadFile(reportPath(QStringLiteral("Made here")));
    QCOMPARE(ReportSamples::describe(editor()->document()), made);
    // A report that has just been read has to count as unchanged, or closing would ask for no
    // reason.
    QVERIFY(!creator()->isModified());
}

void TestReportCreator::closing_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("closed");
    // Without an edit no box comes up, so the answer is not used; Yes stands there because it
    // would write a file and so be noticed if a box did come up.
    QTest::newRow("new, unchanged") << false << false << int(Yes) << false << false << true;
    QTest::newRow("new, edited, Discard") << false << true << int(Discard) << true << false << true;
    QTest::newRow("new, edited, Save") << false << true << int(Yes) << true << true << true;
    // Cancel is the one answer that keeps the window open. In all rows the question comes exactly
    // when there was an edit, and a file is written only on Save.
    QTest::newRow("new, edited, Cancel") << false << true << int(No) << true << false << false;
    QTest::newRow("file, unchanged") << true << false << int(Yes) << false << false << true;
    QTest::newRow("file, edited, Discard") << true << true << int(Discard) << true << false << true;
    QTest::newRow("file, edited, Save") << true << true << int(Yes) << true << true << true;
    QTest::newRow("file, edited, Cancel") << true << true << int(No) << true << false << false;
}

void TestReportCreator::closing()
{
    QFETCH(bool, fromFile);
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, written);
    QFETCH(bool, closed);
    // The name a new report has before the user gives it one; this test leaves it as it is.
    const QString path = reportPath(QStringLiteral("New report"));
    // Stays empty for a report without a file. fileBytes() is empty for a missing file too, so the
    // last comparison then means that no file has appeared.
    QByteArray original;
    if (fromFile) {
        dropEntry(QStringLiteral("Birthdate"), QPointF(50, 50));
        QVERIFY(creator()->OnOk());
        original = fileBytes(path);
        // The report is read into a new window, so what is closed below is one that came from a
        // file, not the one that wrote it.
        window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
        loadFile(path);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    if (edit)
        dropEntry(QStringLiteral("Chart"), QPointF(300, 300));

    BoxAnswerer answers({answer});
    // Returns only after the question, if there is one, has been answered by the answerer's timer.
    creator()->m_pCancel->click();
    QCOMPARE(answers.seen, asked ? QStringList{QStringLiteral("Warning: Save changes?")} : QStringList());
    if (asked)
        QCOMPARE(answers.shownButtons, QStringList{QStringLiteral("Cancel/Discard/Save")});
    QCOMPARE(window->isVisible(), !closed);
    // The window remembers whether it ended with a save; after Discard or Cancel it must not claim
    // one.
    QCOMPARE(creator()->isSaved(), written);
    // An edited report has to differ from its old file, and for a new report the file must have
    // content.
    if (written)
        QVERIFY(fileBytes(path) != original && fileBytes(path).size() > 0);
    else
        QCOMPARE(fileBytes(path), original);
}

void TestReportCreator::renamedReportReplacesItsFile()
{
    editor()->document().reportName = QStringLiteral("first");
    QVERIFY(creator()->OnOk());
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    loadFile(reportPath(QStringLiteral("first")));
    editor()->document().reportName = QStringLiteral("second");
    QVERIFY(creator()->OnOk());
    // The report had a file of its own, so saving under a new name moves it there. A second file
    // under the old name would show as a second report.
    QVERIFY(!QFile::exists(reportPath(QStringLiteral("first"))));
    QVERIFY(QFile::exists(reportPath(QStringLiteral("second"))));
    QCOMPARE(QDir(ReportFolder::path()).entryList(QDir::Files), QStringList{QStringLiteral("second.qkl")});
}

// A name whose file belongs to another report gets the next free number, and the window then
// compares with its own file: closing asks nothing.
void TestReportCreator::takenNameGetsNumber()
{
    QDir().mkpath(ReportFolder::path());
    // Put there without the designer, so the window has no claim to this file and must not write
    // over it.
    QFile other(reportPath(QStringLiteral("report")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("another report");
    other.close();
    window->show();
    editor()->document().reportName = QStringLiteral("report");
    dropEntry(QStringLiteral("Text"), QPointF(10, 10));
    // Expected to have nothing to do. It is there so that a box would be recorded and closed
    // instead of stopping the run.
    BoxAnswerer answers;
    QVERIFY(creator()->OnOk());
    // "report" is taken, so the first free number is added: "report1". The other file keeps its
    // bytes.
    QCOMPARE(creator()->file(), reportPath(QStringLiteral("report1")));
    QCOMPARE(fileBytes(reportPath(QStringLiteral("report"))), QByteArray("another report"));
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(window->isVisible());
    QVERIFY(!creator()->isModified());
}

void TestReportCreator::failedSavesKeepTheOldFile()
{
    editor()->document().reportName = QStringLiteral("kept");
    QVERIFY(creator()->OnOk());
    const QString path = reportPath(QStringLiteral("kept"));
    const QByteArray original = fileBytes(path);
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    loadFile(path);
    window->show();
    dropEntry(QStringLiteral("Chart"), QPointF(100, 100));

    // The disk fills up part-way through the new file: nothing of it stays beside the old one.
    {
        // Limits file sizes to 256 bytes for this block, so the write starts and then fails. Both
        // objects end with the block, and the later saves run without the limit.
        const FileSizeLimit limit(256);
        BoxAnswerer answers;
        QVERIFY(!creator()->OnOk());
        QCOMPARE(answers.seen, QStringList{QStringLiteral("Error: Can't save report!")});
    }
    QVERIFY(window->isVisible());
    QCOMPARE(fileBytes(path), original);
    // The exact list rules out any remainder of the interrupted save, whatever its name.
    QCOMPARE(QDir(ReportFolder::path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.qkl")});

    // A closing whose save fails leaves the window open with the report.
    if (geteuid() != 0) {
        // Without the right to write, no file can be created, renamed or removed in the folder,
        // while the old report can still be read for the comparison.
        QVERIFY(QFile::setPermissions(ReportFolder::path(), QFile::ReadOwner | QFile::ExeOwner));
        // The first answer is Save to the question on closing, the second Ok on the error that
        // follows.
        BoxAnswerer answers({true, true});
        window->close();
        QCOMPARE(answers.seen, (QStringList{QStringLiteral("Warning: Save changes?"),
                                            QStringLiteral("Error: Can't save report!")}));
        QVERIFY(window->isVisible());
        QCOMPARE(fileBytes(path), original);
        QVERIFY(QFile::setPermissions(ReportFolder::path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    // After two kinds of failure the same window still saves, so a failed save must leave neither
    // the document nor the remembered file in a state that blocks the next one.
    QVERIFY(creator()->OnOk());
    QVERIFY(fileBytes(path) != original);
}

void TestReportCreator::hostileNamesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    // The names are of three kinds: those that lead out of the report folder, those that begin
    // with a dot, and those that leave nothing to name a file by.
    QTest::newRow("up the tree") << "../../escaped";
    QTest::newRow("absolute") << "/tmp/escaped";
    QTest::newRow("hidden") << ".hidden";
    QTest::newRow("dot dot") << "..";
    QTest::newRow("empty") << "";
    QTest::newRow("blank") << "  ";
}

void TestReportCreator::hostileNamesAreRefused()
{
    QFETCH(QString, name);
    window->show();
    editor()->document().reportName = name;
    BoxAnswerer answers;
    QVERIFY(!creator()->OnOk());
    // Exactly one box: the refusal ends the save and is not followed by a second message. The text
    // may go on after the first sentence, so only its beginning is compared.
    QCOMPARE(answers.seen.size(), 1);
    QVERIFY(answers.seen.first().startsWith(QStringLiteral("Error: Can't save report!")));
    QVERIFY(window->isVisible());
    QVERIFY(!QFile::exists(QDir::homePath() + QStringLiteral("/escaped.qkl")));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/escaped.qkl")));
    // Hidden files have to be asked for explicitly, or a file such as ".hidden.qkl" would go
    // unnoticed. A folder that was not created gives an empty list too.
    QVERIFY(QDir(ReportFolder::path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestReportCreator::allNumbersTaken()
{
    QDir().mkpath(ReportFolder::path());
    // Number 0 stands for the plain name, so "full.qkl", "full1.qkl" and so on up to the highest
    // number are all taken: highestNumber + 1 files.
    for (int i = 0; i <= ReportFolder::highestNumber; ++i) {
        QFile file(reportPath(QStringLiteral("full") + (i ? QString::number(i) : QString())));
        // Opening for writing is enough to create the file; it is closed, still empty, when the
        // QFile goes out of scope.
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    editor()->document().reportName = QStringLiteral("full");
    BoxAnswerer answers;
    QVERIFY(!creator()->OnOk());
    QCOMPARE(answers.seen.size(), 1);
    QVERIFY(!QFile::exists(ReportFolder::path() + QStringLiteral("full")));
    // The taken files were created empty, so any bytes here would mean that the save had written
    // over one of them.
    QCOMPARE(fileBytes(reportPath(QStringLiteral("full"))), QByteArray());
}

void TestReportCreator::deviceThatRefusesWrites()
{
    RefusingDevice device;
    QVERIFY(device.open(QIODevice::WriteOnly));
    QVERIFY(!CReportCreator::writeReport(editor(), &device));
    // The same editor writes to a working device, which shows that the failure above came from the
    // device and not from the document.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(CReportCreator::writeReport(editor(), &buffer));
}

void TestReportCreator::pagePropertiesFromToolbar()
{
    // The checks run in the callback, while OnProperties() is blocked in the dialog. Without this
    // flag the test would pass even if no dialog had come up.
    bool shown = false;
    onPageDialog([&shown](CPaperSizeDlg *form) {
        shown = true;
        // The A4 page shows as A4.
        QCOMPARE(form->m_pPaperSizes->currentText(), QStringLiteral("A4 (210mm x 297mm)"));
        QCOMPARE(form->m_pWidth->text(), QStringLiteral("210.00"));
        QCOMPARE(form->m_pHeight->text(), QStringLiteral("297.00"));
        QCOMPARE(form->m_pReportName->text(), QStringLiteral("New report"));
        form->m_pOk->click();
    });
    creator()->m_pProperties->click();
    QVERIFY(shown);
    // The result is 0 after Ok; pagePropertiesCancelKeepsName() shows -1 after Cancel.
    QCOMPARE(creator()->pageDialogResult(), 0);
    // A page unit is a quarter of a millimetre: 210 mm give 840 and 297 mm give 1188.
    QCOMPARE(editor()->currentPage()->size(), QSizeF(840, 1188));

    onPageDialog([](CPaperSizeDlg *form) {
        form->m_pPaperSizes->setCurrentIndex(2); // Letter
        form->m_pOrientation->setCurrentIndex(1);
        form->m_pOk->click();
    });
    creator()->OnProperties();
    // An inch is 25.4 mm and so 101.6 page units. Letter, 8.5 x 11 inches, turned to landscape
    // becomes 1117.6 wide and 863.6 high.
    QCOMPARE(editor()->currentPage()->size(), QSizeF(11 * 101.6, 8.5 * 101.6));
}

void TestReportCreator::pagePropertiesCancelKeepsName()
{
    onPageDialog([](CPaperSizeDlg *form) {
        form->m_pReportName->setText(QStringLiteral("changed"));
        form->m_pPaperSizes->setCurrentIndex(8);
        // Both fields were changed before this. What is typed in the dialog must stay in the
        // dialog until Ok, so the name and the page keep their old values.
        form->m_pCancel->click();
    });
    creator()->OnProperties();
    QCOMPARE(creator()->pageDialogResult(), -1);
    QCOMPARE(editor()->document().reportName, QStringLiteral("New report"));
    QCOMPARE(editor()->currentPage()->size(), QSizeF(840, 1188));
}

void TestReportCreator::newReportLandscape()
{
    onPageDialog([](CPaperSizeDlg *form) {
        // For a new report the dialog starts with Letter in inches, although the page in the
        // editor is still the A4 one seen in pagePropertiesFromToolbar().
        QCOMPARE(form->m_pWidth->text(), QStringLiteral("8.50"));
        QCOMPARE(form->m_pHeight->text(), QStringLiteral("11.00"));
        form->m_pReportName->setText(QStringLiteral("Wide"));
        form->m_pOrientation->setCurrentIndex(1);
        form->m_pOk->click();
    });
    // The last argument asks for the dialog of a new report; the first two place it at the
    // window's position.
    creator()->OnProperties(window->x(), window->y(), true);
    QCOMPARE(creator()->pageDialogResult(), 0);
    QCOMPARE(editor()->document().reportName, QStringLiteral("Wide"));
    QCOMPARE(editor()->currentPage()->size(), QSizeF(11 * 101.6, 8.5 * 101.6));
}

void TestReportCreator::backgroundIsAppliedAgain()
{
    // The background chosen last is kept by the creator and not by the dialog, which is why it can
    // be applied again at a later opening where nothing new is chosen.
    creator()->chosenBackground.color = Qt::yellow;
    creator()->chosenBackground.mode = 3;
    ReportPage *page = editor()->currentPage();
    // The page is set to white at the end of a round, so the yellow found in the second round can
    // only come from a second application.
    for (int round = 0; round < 2; ++round) {
        onPageDialog([](CPaperSizeDlg *form) { form->m_pOk->click(); });
        creator()->OnProperties();
        QCOMPARE(page->backgroundColor, QColor(Qt::yellow));
        QCOMPARE(int(page->backgroundMode), 3);
        page->backgroundColor = Qt::white;
    }
    // The colour is still yellow here, but the negative mode says that nothing was chosen, so the
    // page stays white as the last round left it.
    creator()->chosenBackground.mode = -1; // a cancelled background dialog
    onPageDialog([](CPaperSizeDlg *form) { form->m_pOk->click(); });
    creator()->OnProperties();
    QCOMPARE(page->backgroundColor, QColor(Qt::white));
}

// Beside three pages with backgrounds of 4,096 x 4,096, a background is placed only while the
// layout's pictures keep to the bound the reader holds them to: one that is placed is saved and
// read again; one beyond is refused with the reason, the page left as it was, and so is a
// picture item once the backgrounds leave no room for it.
void TestReportCreator::picturesBeyondTheBoundAreNotPlaced_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("placed");
    // The bound falls between these two sides: 4,087 squared is 16,703,569 pixels and 4,088
    // squared is 16,711,744. Beside the three full pages the first still fits and the second does
    // not.
    QTest::newRow("at the bound") << 4087 << true;
    QTest::newRow("one pixel a side beyond") << 4088 << false;
    QTest::newRow("as large as the others") << 4096 << false;
}

void TestReportCreator::picturesBeyondTheBoundAreNotPlaced()
{
    QFETCH(int, side);
    QFETCH(bool, placed);
    // One byte a pixel keeps the test small: 16 MB, shared by the three pages since QImage copies
    // share their pixels. Four such pictures hold 64 MB, so the bound of 256 MB that the message
    // names does not count them as they lie in memory here.
    QImage large(4096, 4096, QImage::Format_Grayscale8);
    large.fill(200);
    QVector<ReportPage *> &pages = editor()->document().pageLists.first();
    for (int i = 0; i < 3; ++i) {
        pages.append(new ReportPage(editor()->document().chartData, editor()->document().resources, true));
        pages.last()->backgroundImage = large;
    }
    ReportPage *page = editor()->currentPage();
    // The page whose properties are changed is the first one, which has no picture yet; the three
    // added pages carry the large ones.
    QCOMPARE(page, pages.first());
    QImage background(side, side, QImage::Format_Grayscale8);
    background.fill(100);
    // Colour and mode are set along with the picture so that a refusal can be seen to leave all
    // three alone, not just the picture.
    creator()->chosenBackground.color = Qt::yellow;
    creator()->chosenBackground.image = background;
    creator()->chosenBackground.mode = 1;
    const QColor colorBefore = page->backgroundColor;
    const quint8 modeBefore = page->backgroundMode;
    {
        // Must exist before OnProperties(), as the refusal comes up while that call is still
        // running. The answerer ignores the page dialog and onPageDialog() ignores the message
        // box.
        BoxAnswerer answers;
        onPageDialog([](CPaperSizeDlg *form) { form->m_pOk->click(); });
        creator()->OnProperties();
        if (!placed) {
            QCOMPARE(answers.seen.size(), 1);
            QVERIFY2(answers.seen.first().contains("The picture was not placed")
                         && answers.seen.first().contains("more than 256 MB"),
                     qPrintable(answers.seen.first()));
            QVERIFY(page->backgroundImage.isNull());
            QCOMPARE(page->backgroundColor, colorBefore);
            QCOMPARE(page->backgroundMode, modeBefore);
        } else {
            QCOMPARE(answers.seen, QStringList());
            QCOMPARE(page->backgroundImage.size(), QSize(side, side));
        }
    }

    // No room is left for a picture item either when the background took it.
    QImage item(1024, 1024, QImage::Format_ARGB32);
    item.fill(Qt::red);
    const int itemsBefore = page->items.size();
    // A refused picture gives a null pointer and adds nothing to the page.
    QCOMPARE(editor()->addImageItem(&item, toView(QPointF(100, 100))) != nullptr, !placed);
    QCOMPARE(page->items.size(), itemsBefore + (placed ? 0 : 1));

    const QString path = reportPath(QStringLiteral("New report"));
    // The save and the reading below close the circle: what the designer let in must also be let
    // in by the reader.
    QVERIFY(creator()->OnOk());
    window = std::make_unique<CReportCreatorWin>(&data, style.get(), 1);
    loadFile(path);
    // The first page and the three added ones; a refused background must not cost a page.
    QCOMPARE(editor()->document().pageLists.first().size(), 4);
    const QImage readBackground = editor()->document().pageLists.first().first()->backgroundImage;
    QCOMPARE(readBackground.isNull(), !placed);
    if (placed)
        QCOMPARE(readBackground.size(), QSize(side, side));
}

void TestReportCreator::keysAndTitleBarClose()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    dropEntry(QStringLiteral("Chart"), QPointF(100, 100));
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        // The keys go to the window and to the Save button itself, because a dialog's usual
        // reactions, closing on Escape and pressing a default button on Return or Enter, could
        // come from either.
        QTest::keyClick(window.get(), key);
        QTest::keyClick(creator()->m_pOk, key);
    }
    QVERIFY(window->isVisible());
    // A save by Return or Enter would have left this file even with the window still open.
    QVERIFY(!QFile::exists(reportPath(QStringLiteral("New report"))));

    BoxAnswerer answers({Discard});
    // Closing by the title bar has to ask the same question as the Close button.
    window->close();
    QCOMPARE(answers.seen.size(), 1);
    QVERIFY(!window->isVisible());
}

// A click selects; neither pressing nor releasing where it was pressed moves the item, not even
// by a snap to the grid, so the report stays unchanged.
void TestReportCreator::aClickMovesNothing()
{
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    dropEntry(QStringLiteral("Full Name"), QPointF(164, 112)); // off the grid of 10
    dropEntry(QStringLiteral("Chart"), QPointF(403, 507));
    // A chart's properties are completed when it is first selected: done before the save.
    for (CREPageItem *frame : editor()->currentPage()->items) {
        frame->selected = true;
        creator()->OnPageSelectionChanged();
        frame->selected = false;
    }
    QVERIFY(creator()->OnOk());
    QVERIFY(!creator()->isModified());
    // Taken after the save, as the state that the clicks must leave untouched.
    const QStringList saved = ReportSamples::describe(editor()->document());
    QWidget *view = editor()->viewport();
    for (CREPageItem *frame : editor()->currentPage()->items) {
        const QRectF before = frame->boundingRect();
        const QPoint at = toView(before.center());
        QTest::mouseClick(view, Qt::LeftButton, {}, at); // selects
        QVERIFY(frame->selected);
        QTest::mouseClick(view, Qt::LeftButton, {}, at); // on the selected frame's move band
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        // Compared exactly: the field was dropped off the grid, near x = 164, so a snap on release
        // would take it to 160.
        QCOMPARE(frame->boundingRect(), before);
    }
    // Catches changes to other properties of the items than their place.
    QCOMPARE(ReportSamples::describe(editor()->document()), saved);
    QVERIFY(!creator()->isModified());
}

void TestReportCreator::olderLayoutsReadUnchangedAreNoChange_data()
{
    QTest::addColumn<int>("version");
    QTest::newRow("262") << 262;
    QTest::newRow("263") << 263;
    QTest::newRow("264") << 264;
    // The highest version tried here; unreadableLayoutsAreNeverReplaced() uses the next one, 266,
    // as a version that is refused.
    QTest::newRow("265") << 265;
}

// A layout of an older version, read and left as it was, is no change although this program
// writes it in its own version: closing asks nothing and the file stays as it was.
void TestReportCreator::olderLayoutsReadUnchangedAreNoChange()
{
    QFETCH(int, version);
    // The sample has data and resources of its own, so that building it changes nothing in the
    // window's data.
    ReportChartData sampleData;
    ReportResources resources = ReportSamples::resources();
    ReportDocument sample(&sampleData, &resources, true);
    ReportSamples::fillDocument(sample);
    // Written in the old version's own form. Comparing the file's bytes with a new writing of the
    // report would find a difference here although nothing was changed.
    const QByteArray bytes = LayoutWriter(version).write(sample);
    const QString path = reportPath(QStringLiteral("older"));
    QVERIFY(QDir().mkpath(ReportFolder::path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    loadFile(path);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!creator()->isModified());
    // Without answers a box would be answered with Save, the file would be rewritten and the
    // comparison of bytes below would fail as well.
    BoxAnswerer answers;
    creator()->m_pCancel->click();
    QVERIFY(answers.seen.isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(fileBytes(path), bytes);
}

// Clicking the chart items of a layout read from its file, which shows their properties in
// the item grid, changes nothing: closing asks nothing and the file stays as it was.
void TestReportCreator::selectingItemsIsNoChange()
{
    ReportChartData sampleData;
    ReportResources resources = ReportSamples::resources();
    ReportDocument sample(&sampleData, &resources, true);
    // Removes what a new document starts with, so that the page built here is the only one.
    sample.clearDocument();
    sample.reportName = QStringLiteral("clicked");
    auto *page = new ReportPage(&sampleData, &resources, true);
    page->name = QStringLiteral("Page 1");
    // Type and key have to go together, since the key chooses the view that paints the item.
    const QList<QPair<int, QString>> charts{{ItemChart, QStringLiteral("Chart")},
                                            {ItemPeriodTable, QStringLiteral("Aspect Period Table")},
                                            {ItemGraph, QStringLiteral("Graph")},
                                            {ItemTable, QStringLiteral("Table")},
                                            {ItemMap, QStringLiteral("Map")}};
    double y = 20;
    // The frames start at 20, 200, 380, 560 and 740 and are 150 high, so 30 units stay free
    // between them and a click at a centre meets one frame. The last ends at 890.
    for (const auto &chart : charts) {
        ReportSamples::addFrame(page, chart.first, 40, y, 300, 150)->key = chart.second;
        y += 180;
    }
    sample.pageLists << QVector<ReportPage *>{page};
    sample.currentPage = page;
    const QString path = reportPath(QStringLiteral("clicked"));
    // A result of 0 means success.
    QCOMPARE(ReportFile::saveFile(path, sample), 0);
    const QByteArray bytes = fileBytes(path);

    loadFile(path);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget *view = editor()->viewport();
    for (CREPageItem *frame : editor()->currentPage()->items) {
        QTest::mouseClick(view, Qt::LeftButton, {}, toView(frame->boundingRect().center()));
        QVERIFY(frame->selected);
        // Shows that the grid really took up the item's properties; otherwise the unchanged report
        // would prove nothing about showing them.
        QVERIFY(!creator()->propList->currentRows().isEmpty());
    }
    QVERIFY(!creator()->isModified());
    BoxAnswerer answers;
    creator()->m_pCancel->click();
    QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join('\n')));
    QVERIFY(!window->isVisible());
    QCOMPARE(fileBytes(path), bytes);
}

// Opening a layout and showing it writes nothing of the report to compare with later: the first
// page's thumbnail, drawn whenever the report is written, is still undrawn. Closing it unchanged
// asks nothing all the same.
void TestReportCreator::openingWritesNothing()
{
    ReportChartData sampleData;
    ReportResources resources = ReportSamples::resources();
    ReportDocument sample(&sampleData, &resources, true);
    ReportSamples::fillDocument(sample);
    const QString path = reportPath(QStringLiteral("opened"));
    QCOMPARE(ReportFile::saveFile(path, sample), 0);
    const QByteArray bytes = fileBytes(path);

    loadFile(path);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Looked at only once the page is on screen, because showing it is part of what must not write
    // the report.
    QTRY_VERIFY(editor()->viewport()->isVisible());
    ReportPage *first = editor()->document().pageLists.first().first();
    QVERIFY(!editor()->document().sharedPages.contains(first));
    // The thumbnail serves as a trace: any writing of the report would have drawn it. It has to be
    // checked before closing.
    QVERIFY(!first->thumbnail);

    BoxAnswerer answers;
    creator()->m_pCancel->click();
    QVERIFY2(answers.seen.isEmpty(), qPrintable(answers.seen.join('\n')));
    QVERIFY(!window->isVisible());
    QCOMPARE(fileBytes(path), bytes);
}

void TestReportCreator::changesToAnOpenedLayoutAreTold_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("changed");
    // Both an old version and the current one, as the comparison must hold whether or not the file
    // is in the form this program writes.
    for (const int version : {262, ReportFile::currentVersion}) {
        for (const auto &row : QList<QPair<QString, bool>>{{"none", false},
                                                          {"item moved", true},
                                                          {"report renamed", true},
                                                          {"report's own moment", true},
                                                          {"return added", true}}) {
            // Five changes for each of two versions give ten rows, named like "262, item moved".
            QTest::addRow("%d, %s", version, qPrintable(row.first)) << version << row.first << row.second;
        }
    }
}

// A layout read from its file and changed after in any part the file keeps (its pages and items,
// its name, its data) is a change; one left alone is none, whatever version it was written in.
void TestReportCreator::changesToAnOpenedLayoutAreTold()
{
    QFETCH(int, version);
    QFETCH(QString, change);
    QFETCH(bool, changed);
    ReportChartData sampleData;
    ReportResources resources = ReportSamples::resources();
    ReportDocument sample(&sampleData, &resources, true);
    ReportSamples::fillCompactDocument(sample);
    const QByteArray bytes = LayoutWriter(version).write(sample);
    const QString path = reportPath(QStringLiteral("told"));
    QVERIFY(QDir().mkpath(ReportFolder::path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    // One change below goes into data itself, which the following rows and tests share, so a copy
    // is put back at the end.
    const ReportChartData dataBefore = data;

    loadFile(path);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    ReportDocument &document = editor()->document();
    if (change == QLatin1String("item moved")) {
        CREPageItem *frame = document.currentPage->items.first();
        // The changes are made in the document directly, with no editor action to note them, so
        // isModified() can learn of them only by comparing contents.
        frame->transform = frame->transform * QTransform::fromTranslate(10, 0);
    } else if (change == QLatin1String("report renamed")) {
        document.reportName += QStringLiteral(" 2");
    } else if (change == QLatin1String("report's own moment")) {
        // Changes neither a page nor an item: the report's data is part of the file as well.
        data.setCustomDateTime(data.customDateTime().addSecs(3600));
    } else if (change == QLatin1String("return added")) {
        // value(0) gives a default entry when the list is empty, so the list grows by one in
        // either case.
        data.returnDates.append(data.returnDates.value(0));
    }
    QCOMPARE(creator()->isModified(), changed);

    // Discard leaves the file alone, so the last comparison of bytes holds for changed and
    // unchanged rows alike.
    BoxAnswerer answers({int(Discard)});
    creator()->m_pCancel->click();
    QCOMPARE(answers.seen, changed ? QStringList{QStringLiteral("Warning: Save changes?")} : QStringList());
    QVERIFY(!window->isVisible());
    QCOMPARE(fileBytes(path), bytes);
    data = dataBefore;
}

void TestReportCreator::unreadableLayoutsAreNeverReplaced_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("flipped bytes") << "flipped";
    QTest::newRow("newer version") << "newer";
    QTest::newRow("cut short") << "cut";
}

// A layout that does not read whole is refused with its reason; the report then has no file,
// and saving it never removes or replaces the unread one.
void TestReportCreator::unreadableLayoutsAreNeverReplaced()
{
    QFETCH(QString, damage);
    ReportChartData sampleData;
    ReportResources resources = ReportSamples::resources();
    ReportDocument sample(&sampleData, &resources, true);
    ReportSamples::fillCompactDocument(sample);
    // The same name a new report has, so the save after the refusal aims at exactly the file that
    // could not be read.
    sample.reportName = QStringLiteral("New report");
    LayoutWriter writer(264);
    QByteArray bytes = writer.write(sample);
    if (damage == QLatin1String("newer")) {
        // The offsets the writer gives belong to the bytes it wrote last, so write() has to come
        // first. Only the version number is changed; the rest of the file stays as it was.
        bytes = LayoutWriter::withInt32(bytes, writer.offset(QStringLiteral("version")), 266);
    } else if (damage == QLatin1String("cut")) {
        bytes.chop(9);
    } else {
        // Inverts twelve bytes from the page count on. Inverting changes every one of them
        // whatever its value, for instance 0x01 to 0xFE, so the damage does not depend on the
        // sample.
        for (int i = 0; i < 12; ++i)
            bytes[writer.offset(QStringLiteral("pageCount")) + i] = char(~bytes.at(writer.offset(QStringLiteral("pageCount")) + i));
    }
    const QString path = reportPath(QStringLiteral("New report"));
    QVERIFY(QDir().mkpath(ReportFolder::path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();

    QString reason;
    QVERIFY(!creator()->openFile(path, &reason));
    QVERIFY2(reason.contains(QStringLiteral("damaged or of a newer version")), qPrintable(reason));
    // With no file of its own, the report treats the unread one like any other that has its name.
    QVERIFY(creator()->file().isEmpty());
    QCOMPARE(editor()->document().reportName, QStringLiteral("New report"));
    QVERIFY(creator()->OnOk());
    QCOMPARE(fileBytes(path), bytes);
    // The name is taken by the unread file, so the report gets the next free number, as in
    // takenNameGetsNumber().
    QCOMPARE(creator()->file(), reportPath(QStringLiteral("New report1")));
}

void TestReportCreator::gridsShowAllTheirRows_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("1280x800") << QSize(1280, 800);
    QTest::newRow("1920x1080") << QSize(1920, 1080);
}

// Maximized on a common screen, the global grid shows its six rows and the item grid every row
// of a chart, with no caption cut.
void TestReportCreator::gridsShowAllTheirRows()
{
    QFETCH(QSize, size);
    // The size is set directly and not by maximizing, so it does not depend on the screen the test
    // runs on. The maximum is set first because resize() is held to it.
    window->setMaximumSize(size);
    window->resize(size);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    dropEntry(QStringLiteral("Chart"), QPointF(100, 100));
    // The point lies inside the chart, which covers about 100 to 600 both ways; selecting it fills
    // the item grid.
    QTest::mouseClick(editor()->viewport(), Qt::LeftButton, {}, toView(QPointF(300, 300)));
    // The last row of a chart, so the grid has all its rows before they are measured.
    QCOMPARE(creator()->propList->currentRows().last()->caption, QStringLiteral("Frame Color"));
    // Lets pending layout work finish; positions and widths read before it could be those of the
    // old size.
    QCoreApplication::processEvents();
    for (CPropertiesWidget *grid : {creator()->globalPropList, creator()->propList}) {
        QTableWidget *table = grid->tableWidget();
        const int last = table->rowCount() - 1;
        // The first row not above the viewport and the last one not below it mean together that
        // all rows show without scrolling.
        QVERIFY2(table->rowViewportPosition(0) >= 0, qPrintable(grid->objectName()));
        QVERIFY2(table->rowViewportPosition(last) + table->rowHeight(last) <= table->viewport()->height(),
                 qPrintable(grid->objectName()));
        const QFontMetrics metrics(table->font());
        for (int row = 0; row <= last; ++row) {
            const QString caption = table->item(row, 0)->text();
            // Strictly narrower than the column, measured in the table's own font.
            QVERIFY2(metrics.horizontalAdvance(caption) < table->columnWidth(0), qPrintable(caption));
        }
    }
}

// Creates the QApplication that the windows need and runs the test class. The .moc file is
// included after it because a class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_MAIN(TestReportCreator)
#include "tst_reportcreator.moc"
