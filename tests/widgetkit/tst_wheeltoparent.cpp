#include "WheelToParent.h"

#include "CColorDialog.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "PointerEvents.h"
#include "TestEnvironment.h"
#include "WheelSweep.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QTest>

#include <memory>

// The mouse wheel over the value boxes of a widget form: a box that is not being edited passes
// the wheel to the form, which scrolls, and keeps its value; the box with the keyboard focus
// steps with the wheel.
namespace {

// A form longer than its scroll area: each kind of value box, several times over.
struct ScrollingForm
{
    QScrollArea area;
    QWidget *form = new QWidget;

    ScrollingForm()
    {
        auto *layout = new QVBoxLayout(form);
        for (int round = 0; round < 4; ++round) {
            auto *combo = new QComboBox;
            combo->addItems({"one", "two", "three"});
            combo->setCurrentIndex(1);
            auto *editable = new QComboBox;
            editable->setEditable(true);
            editable->addItems({"a", "b", "c"});
            editable->setCurrentIndex(1);
            auto *spin = new QSpinBox;
            spin->setValue(5);
            auto *decimal = new QDoubleSpinBox;
            decimal->setValue(2.5);
            auto *moment = new QDateTimeEdit(QDateTime(QDate(1815, 12, 10), QTime(13, 0), Qt::UTC));
            for (QWidget *box : std::initializer_list<QWidget *>{combo, editable, spin, decimal, moment})
                layout->addWidget(box);
            layout->addSpacing(60);
        }
        area.setWidget(form);
        area.resize(300, 200);
        WheelToParent::guardBoxes(form);
        area.show();
    }
};

} // namespace

class TestWheelToParent : public QObject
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

    void wheelOverABoxScrollsTheForm()
    {
        ScrollingForm scrolling;
        QVERIFY(QTest::qWaitForWindowExposed(&scrolling.area));
        QVERIFY(scrolling.area.verticalScrollBar()->maximum() > 0);
        const WheelSweep::Outcome outcome = WheelSweep::overEveryBox(scrolling.form);
        QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join('\n')));
        QCOMPARE(outcome.boxes, 4 * 5);
        QCOMPARE(outcome.scrolled, outcome.boxes);
    }

    // Clicked into (or reached by Tab), a box steps with the wheel and the form stays.
    void focusedBoxStepsWithTheWheel()
    {
        ScrollingForm scrolling;
        QVERIFY(QTest::qWaitForWindowExposed(&scrolling.area));
        QApplication::setActiveWindow(&scrolling.area);
        const auto boxes = scrolling.form->findChildren<QWidget *>();
        for (QWidget *box : boxes) {
            if (!qobject_cast<QComboBox *>(box) && !qobject_cast<QAbstractSpinBox *>(box))
                continue;
            scrolling.area.ensureWidgetVisible(box);
            box->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(box->hasFocus());
            const QString before = WheelSweep::valueOf(box);
            const int barBefore = scrolling.area.verticalScrollBar()->value();
            PointerEvents::wheel(&scrolling.area, box->mapTo(&scrolling.area, box->rect().center()), 1);
            QVERIFY2(WheelSweep::valueOf(box) != before, box->metaObject()->className());
            QCOMPARE(scrolling.area.verticalScrollBar()->value(), barBefore);
        }
    }

    // The kit's dialogs with value boxes: the colour dialog's number boxes, the text dialog's
    // font and size lists.
    void dialogBoxesKeepTheirValues()
    {
        CColorDialog colours(0);
        int mode = 1;
        CTextDlg text(style.get(), &mode, nullptr, false);
        for (QWidget *dialog : std::initializer_list<QWidget *>{&colours, &text}) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const WheelSweep::Outcome outcome = WheelSweep::overEveryBox(dialog);
            QVERIFY2(outcome.faults.isEmpty(), qPrintable(outcome.faults.join('\n')));
            QVERIFY(outcome.boxes >= 2);
            dialog->hide();
        }
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestWheelToParent test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_wheeltoparent.moc"
