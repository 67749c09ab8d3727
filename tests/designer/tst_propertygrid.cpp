/*
 * Tests a property grid whose CPWItem rows each have a kind that decides which editor the grid
 * builds for them. A change made in an editor has to reach the row, or the ReportChartData that
 * several rows share, and be announced by dataChanged. That shared data is reset before each test
 * and holds an application moment and an own moment that differ in every part, so a value from the
 * wrong side is noticed. Rows with a button open modal dialogs, so a test queues its dialog action
 * first and clicks afterwards.
 */
#include "AstroSettingDialog.h"
#include "CPWItem.h"
#include "CPropertiesWidget.h"
#include "PersonalEditDialog.h"
#include "ReportChartData.h"
#include "TestEnvironment.h"
#include "UtcWidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// The row comes back without an owner; it has to be handed to buildEditors(), and the grid then
// deletes it.
CPWItem *choiceRow(int choice, const QStringList &options)
{
    auto *row = new CPWItem(QStringLiteral("Choice"), KindChoice);
    row->choice = choice;
    row->options = options;
    return row;
}

// Runs action on the modal dialog that the next exec() opens.
void onNextDialog(const std::function<void(QWidget *)> &action)
{
    // A zero timer fires only once an event loop runs, here the one inside exec(). It must
    // therefore be set before the click: the click does not return until the dialog has closed, so
    // code placed after it would come too late.
    QTimer::singleShot(0, [action] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        action(dialog);
    });
}

// The two offsets, -5 hours and +9:30, both differ from the computer zone set in initTestCase(),
// so a time wrongly converted to local time would not match.
const QDateTime appMoment(QDate(2020, 1, 2), QTime(3, 4, 5), Qt::OffsetFromUTC, -5 * 3600);
const QDateTime ownMoment(QDate(1999, 12, 31), QTime(23, 30, 0), Qt::OffsetFromUTC, 9 * 3600 + 1800);
} // namespace

class TestPropertyGrid : public QObject
{
    Q_OBJECT
    ReportChartData data;

    // A grid of one row; the row is the grid's.
    std::unique_ptr<CPropertiesWidget> gridOf(CPWItem *row)
    {
        // The grid is not shown, yet its editors exist and react as soon as buildEditors()
        // returns.
        auto grid = std::make_unique<CPropertiesWidget>();
        grid->buildEditors({row});
        return grid;
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("Pacific/Auckland");
    }
    // Qt Test calls this before each test function and again for each data row, so changes made to
    // data by one row do not reach the next.
    void init()
    {
        data = ReportChartData();
        data.setAppDateTime(appMoment);
        data.setCustomDateTime(ownMoment);
        // The report's own place keeps its own moment's offset.
        PersonalData ownPlace;
        // The same offset as ownMoment: 9 * 3600 + 1800 = 34200 seconds, or 9.5 hours. With useUtc
        // set, this number counts and not a zone.
        ownPlace.utc = 9.5f;
        ownPlace.useUtc = true;
        data.setCustomLocalData(ownPlace);
    }

    void eachEditorChangeIsStoredAndToldOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("pick");
        QTest::addColumn<int>("stored");
        // The box lists Left, Center, Right, but the row stores Qt's alignment flags 1, 4 and 2,
        // so the index picked and the value stored differ.
        QTest::newRow("alignment Center") << int(KindAlignment) << 1 << 4;
        QTest::newRow("alignment Right") << int(KindAlignment) << 2 << 2;
        QTest::newRow("alignment Left") << int(KindAlignment) << 0 << 1;
        QTest::newRow("choice") << int(KindChoice) << 2 << 2;
        QTest::newRow("spin") << int(KindSpin) << 42 << 42;
        // The spin box limits values to 0 to 99, so 150 is stored as 99, and -3 in the next row as
        // 0.
        QTest::newRow("spin above 99") << int(KindSpin) << 150 << 99;
        QTest::newRow("spin below 0") << int(KindSpin) << -3 << 0;
        QTest::newRow("UTC, hours index") << int(KindUtc) << 8 << -4;
    }
    void eachEditorChangeIsStoredAndToldOnce()
    {
        QFETCH(int, kind);
        QFETCH(int, pick);
        auto *row = new CPWItem(QStringLiteral("Row"), kind);
        // A combo box emits nothing when its current index is set again, so starting on the picked
        // entry would leave the signal count at 0. Left is picked from Right, the others from
        // Left.
        row->alignment = pick == 0 ? 2 : 1; // shown away from the entry picked
        row->options = QStringList{"a", "b", "c"};
        row->intValue = 5;
        row->utcOffset = 5.5f;
        QSignalSpy told(row, &CPWItem::itemButtonClicked);
        auto grid = gridOf(row);
        // Created after the grid is built, so that it counts only the edit made below.
        QSignalSpy changed(grid.get(), &CPropertiesWidget::dataChanged);
        QCOMPARE(told.count(), 0);
        QCOMPARE(grid->tableWidget()->cellWidget(0, 1) != nullptr, true);

        int stored = 0;
        switch (kind) {
        case KindAlignment:
            row->comboBox->setCurrentIndex(pick);
            stored = row->alignment;
            break;
        case KindChoice:
            row->comboBox->setCurrentIndex(pick);
            stored = row->choice;
            break;
        case KindSpin:
            row->spinBox->setValue(pick);
            stored = row->intValue;
            break;
        case KindUtc:
            row->utcEditor->pCBoxUtcMain->setCurrentIndex(pick);
            // The column holds whole numbers: -4.5 * 10 is -45, and dividing by 10 cuts towards
            // zero to -4. The exact value is checked on the next line.
            stored = int(row->utcOffset * 10) / 10; // -4.5: the fraction box kept its 0.5
            QCOMPARE(row->utcOffset, -4.5f);
            break;
        }
        QTEST(stored, "stored");
        // Exactly one signal is expected, also where the spin box had to limit the value first.
        QCOMPARE(changed.count(), 1);
    }

    void buildingShowsTheValues()
    {
        auto grid = std::make_unique<CPropertiesWidget>();
        auto *alignment = new CPWItem(QStringLiteral("Alignement"), KindAlignment);
        alignment->alignment = 8; // no horizontal alignment of the three
        auto *outside = choiceRow(5, {"one", "two", "three"});
        auto *editable = choiceRow(1, {"#name", "#date"});
        editable->kind = KindEditableChoice;
        editable->value = QStringLiteral("typed");
        auto *date = new CPWItem(QStringLiteral("Date"), KindDate);
        auto *text = new CPWItem(QStringLiteral("Text"), QStringLiteral("Hello"));
        QSignalSpy changed(grid.get(), &CPropertiesWidget::dataChanged);
        // Filling the editors with their first values must not look like a user's change, although
        // it sets combo boxes, a date and table cells.
        grid->buildEditors({alignment, outside, editable, date, text});
        QCOMPARE(changed.count(), 0);
        // A value the box cannot show falls back to its first entry on screen only, as the row
        // after it proves by keeping its 5.
        QCOMPARE(alignment->comboBox->currentText(), QStringLiteral("Left"));
        QCOMPARE(outside->comboBox->currentText(), QStringLiteral("one"));
        QCOMPARE(outside->choice, 5); // until the user picks an entry
        // For an editable choice the text in value wins over the entry that choice points to, here
        // "#date".
        QCOMPARE(editable->comboBox->currentText(), QStringLiteral("typed"));
        QVERIFY(date->dateEdit->date().isValid());
        QVERIFY(date->date.isNull()); // the editor's own default is not taken
        QCOMPARE(grid->tableWidget()->item(4, 1)->text(), QStringLiteral("Hello"));
        // The name column is read-only; only the value cell of a text row is edited in place.
        QCOMPARE(grid->tableWidget()->item(0, 0)->flags() & Qt::ItemIsEditable, Qt::ItemFlags());

        // A text cell edited in place.
        grid->tableWidget()->item(4, 1)->setText(QStringLiteral("Bye"));
        QCOMPARE(text->value, QStringLiteral("Bye"));
        QCOMPARE(changed.count(), 1);
    }

    void theCustomFlagSwitchesTheOwnDataRows()
    {
        auto grid = std::make_unique<CPropertiesWidget>();
        auto *flag = new CPWItem(QStringLiteral("Custom"), &data, KindCustomFlag);
        auto *moment = new CPWItem(QStringLiteral("Date"), &data, KindReportDateTime);
        auto *person = new CPWItem(QStringLiteral("Personal Settings"), &data, KindPersonal);
        auto *partner = new CPWItem(QStringLiteral("Partner Settings"), &data, KindPartner);
        auto *settings = new CPWItem(QStringLiteral("Kelmarith Settings"), &data, KindChartSettings);
        auto *returns = new CPWItem(QStringLiteral("Planetary Returns"), &data, KindReturns);
        grid->buildEditors({flag, moment, person, partner, settings, returns});
        grid->show();
        // With the flag off, the editor shows the application's moment and is locked, and so are
        // the buttons for the report's own data. The returns button does not depend on the flag.
        QVERIFY(!moment->dateTimeEdit->isEnabled());
        QCOMPARE(moment->dateTimeEdit->time(), appMoment.time()); // the civil time, whatever the computer's zone
        for (CPWItem *row : {person, partner, settings})
            QVERIFY(!row->button->isEnabled());
        QVERIFY(returns->button->isEnabled());

        QSignalSpy changed(grid.get(), &CPropertiesWidget::dataChanged);
        flag->checkBox->click();
        QVERIFY(data.custom);
        QVERIFY(moment->dateTimeEdit->isEnabled());
        QCOMPARE(moment->dateTimeEdit->date(), ownMoment.date());
        QCOMPARE(moment->dateTimeEdit->time(), ownMoment.time());
        for (CPWItem *row : {person, partner, settings})
            QVERIFY(row->button->isEnabled());
        QCOMPARE(changed.count(), 2); // the flag, then the date-time editor it moved
        QCOMPARE(data.customDateTime(), ownMoment);

        // An edited date-time keeps the report's offset.
        moment->dateTimeEdit->setTime(QTime(8, 0));
        // The editor shows no offset, so the +9:30 has to be taken from the stored moment; only
        // the time of day changes.
        QCOMPARE(data.customDateTime(), QDateTime(ownMoment.date(), QTime(8, 0), Qt::OffsetFromUTC, ownMoment.offsetFromUtc()));

        // Switching off puts the application's 3:04:05 back into the editor. That change comes
        // from the program, so it must not overwrite the 8:00 just stored.
        flag->checkBox->click();
        QVERIFY(!data.custom);
        QVERIFY(!moment->dateTimeEdit->isEnabled());
        QCOMPARE(moment->dateTimeEdit->time(), appMoment.time());
        QCOMPARE(data.customDateTime().time(), QTime(8, 0)); // not written while off
    }

    void aRebuildInsideAnEditorsSignalDeletesLater()
    {
        auto grid = std::make_unique<CPropertiesWidget>();
        auto *row = choiceRow(0, {"a", "b"});
        grid->buildEditors({row});
        // A QPointer turns null when its object is destroyed, so these two tell when the old row
        // and its editor really go.
        QPointer<QComboBox> oldEditor = row->comboBox;
        QPointer<CPWItem> oldRow = row;
        // Rebuilds the grid while the old combo box is still emitting. Deleting the box at once
        // would destroy the sender in the middle of its own signal.
        connect(grid.get(), &CPropertiesWidget::dataChanged, grid.get(), [&grid] {
            grid->buildEditors({choiceRow(1, {"c", "d"})});
        });
        oldEditor->setCurrentIndex(1);
        QVERIFY(oldRow && oldEditor); // still there while their signal ran
        QCOMPARE(grid->currentRows().size(), 1);
        QCOMPARE(grid->currentRows().first()->comboBox->currentText(), QStringLiteral("d"));
        // Deferred deletions wait for an event loop, and none runs here, so they are delivered by
        // hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!oldRow && !oldEditor);
    }

    void cancelledDialogsStoreNothing_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("person") << int(KindPersonal);
        QTest::newRow("partner") << int(KindPartner);
        QTest::newRow("chart settings") << int(KindChartSettings);
    }
    void cancelledDialogsStoreNothing()
    {
        QFETCH(int, kind);
        // Without the flag the buttons are disabled and the click below would open nothing.
        data.custom = true;
        data.setPersonalIndex(0);
        data.setPartnerIndex(-1);
        auto *row = new CPWItem(QStringLiteral("Row"), &data, kind);
        auto grid = gridOf(row);
        QSignalSpy changed(grid.get(), &CPropertiesWidget::dataChanged);
        const PersonalData person = data.customPersonalData();
        const AstroSettings settings = data.customAstroSettings();
        onNextDialog([](QWidget *dialog) {
            if (auto *personal = qobject_cast<PersonalEditDialog *>(dialog)) {
                // The last entry is the report's own and the one that can be edited. Choosing it
                // and changing the name alters both things that Cancel must not store: the index
                // and the record.
                personal->setCurrentIndex(personal->pCBoxPersData->count() - 1);
                personal->pLEditName->setText(QStringLiteral("Changed"));
                QTest::mouseClick(personal->pBtnCancel, Qt::LeftButton);
            } else if (auto *chart = qobject_cast<AstroSettingDialog *>(dialog)) {
                // Changes one setting before cancelling, so that a dialog writing straight into
                // the data would fail the comparison at the end.
                chart->checkBoxes.first()->toggle();
                QTest::mouseClick(chart->pBtnCancel, Qt::LeftButton);
            }
        });
        QTest::mouseClick(row->button, Qt::LeftButton);
        // The signal is sent once even after Cancel, so a receiver cannot take it as proof that
        // something changed; the checks below show the data is the same.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(data.personalIndex(), 0);
        QCOMPARE(data.partnerIndex(), -1);
        QCOMPARE(data.customPersonalData().name, person.name);
        QCOMPARE(data.customPartnerData().name, PersonalData().name);
        QVERIFY(data.customAstroSettings() == settings);
    }

    void acceptedPersonDialogStoresTheChoice()
    {
        data.custom = true;
        auto *row = new CPWItem(QStringLiteral("Personal Settings"), &data, KindPersonal);
        auto grid = gridOf(row);
        onNextDialog([](QWidget *dialog) {
            auto *personal = qobject_cast<PersonalEditDialog *>(dialog);
            QVERIFY(personal);
            // Entry 1 is the report's own record. Ok must store both the index and the typed name,
            // the opposite of the cancelled case above.
            personal->setCurrentIndex(1);
            personal->pLEditName->setText(QStringLiteral("Own"));
            QTest::mouseClick(personal->pBtnOk, Qt::LeftButton);
        });
        QTest::mouseClick(row->button, Qt::LeftButton);
        QCOMPARE(data.personalIndex(), 1);
        QCOMPARE(data.customPersonalData().name, QStringLiteral("Own"));
    }

    void columnsShareTheWidth()
    {
        CPropertiesWidget grid;
        grid.resize(300, 200);
        grid.show();
        // The two columns take 115 + 162 = 277 of the 300 pixels. The figures hold only for this
        // width, and the grid is shown first so that its table has been laid out.
        QCOMPARE(grid.tableWidget()->columnWidth(0), 115);
        QCOMPARE(grid.tableWidget()->columnWidth(1), 162);
    }
};

QTEST_MAIN(TestPropertyGrid)
#include "tst_propertygrid.moc"
