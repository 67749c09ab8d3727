#include "CPWItem.h"
#include "CPaperSizeDlgWin.h"
#include "CPropertiesWidget.h"
#include "CStyleManager.h"
#include "ChartInputs.h"
#include "PersonalEditDialog.h"
#include "ReportChartData.h"
#include "ReturnPlanetDialog.h"
#include "TestEnvironment.h"
#include "WheelSweep.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

#include <memory>

// The mouse wheel over the designer's value boxes: over the property grid's editors it scrolls
// the grid and changes no property; over the boxes of the designer's dialogs it changes nothing.
namespace {

// A grid row of each kind whose editor is a combo, spin, date or offset box.
QVector<CPWItem *> valueRows()
{
    QVector<CPWItem *> rows;
    for (int round = 0; round < 3; ++round) {
        for (int kind : {KindAlignment, KindChoice, KindEditableChoice, KindMonth, KindDate, KindDateTime, KindUtc,
                         KindSpin}) {
            auto *row = new CPWItem(QStringLiteral("Row %1").arg(rows.size()), kind);
            row->alignment = 4;
            row->options = QStringList{"a", "b", "c"};
            row->choice = 1;
            row->value = QStringLiteral("b");
            row->date = QDate(1815, 12, 10);
            row->dateTime = QDateTime(QDate(1815, 12, 10), QTime(13, 0), Qt::OffsetFromUTC, 0);
            row->utcOffset = 5.5f;
            row->intValue = 7;
            rows << row;
        }
    }
    return rows;
}

PersonalData person(const QString &name)
{
    return ChartInputs::record(name, QDate(1970, 5, 17), QTime(8, 30, 15), -3.5f, 12.5, 30.5);
}

} // namespace

class TestDesignerWheel : public QObject
{
    Q_OBJECT
    std::unique_ptr<CStyleManager> style;

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        style = std::make_unique<CStyleManager>(QString());
    }
    void cleanupTestCase() { style.reset(); }

    // The grid shows a few of its rows: the wheel over each editor scrolls it; every row keeps
    // its value, and the grid tells of no change.
    void wheelOverTheGridScrollsIt()
    {
        CPropertiesWidget grid;
        grid.buildEditors(valueRows());
        grid.resize(320, grid.heightForRows(5));
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy changed(&grid, &CPropertiesWidget::dataChanged);
        const WheelSweep::Outcome outcome = WheelSweep::overEveryBox(&grid);
        QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join('\n')));
        // An offset editor holds two boxes.
        QCOMPARE(outcome.boxes, 3 * 9);
        QCOMPARE(outcome.scrolled, outcome.boxes);
        QCOMPARE(changed.count(), 0);
    }

    void dialogBoxesKeepTheirValues_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("person") << "person";
        QTest::newRow("partner") << "partner";
        QTest::newRow("returns") << "returns";
        QTest::newRow("page properties") << "page";
    }
    void dialogBoxesKeepTheirValues()
    {
        QFETCH(QString, dialog);
        ReportChartData data;
        data.setAppPersonalData(person("Application"));
        data.setCustomPersonalData(person("Report"));
        data.setCustomDateTime(QDateTime(QDate(2001, 6, 1), QTime(0, 0), Qt::OffsetFromUTC, 3600));
        std::unique_ptr<QWidget> shown;
        if (dialog == "person")
            shown = std::make_unique<PersonalEditDialog>(style.get(), person("Application"), person("Report"),
                                                         person("Here"), person("There"), false);
        else if (dialog == "partner")
            shown = std::make_unique<PersonalEditDialog>(style.get(), QList<PersonalData>{person("Partner")},
                                                         person("Report"));
        else if (dialog == "returns")
            shown = std::make_unique<ReturnPlanetDialog>(&data, style.get());
        else
            shown = std::make_unique<CPaperSizeDlgWin>(style.get(), nullptr);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const WheelSweep::Outcome outcome = WheelSweep::overEveryBox(shown.get());
        QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join('\n')));
        QVERIFY(outcome.boxes >= 2);
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestDesignerWheel test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_designerwheel.moc"
