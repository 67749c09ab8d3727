// Enter and Escape in the designer's data dialogs as the keyboard sends them, to the widget
// holding the focus: Enter confirms as Ok does (or presses the focused button), Escape cancels,
// and either ends the dialog. The designer window itself keeps both keys for its editing.
#include "AstroSettingDialog.h"
#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CStyleManager.h"
#include "PersonalEditDialog.h"
#include "ReportChartData.h"
#include "ReturnPlanetDialog.h"
#include "TestEnvironment.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

// Unscoped, so the int carried by a data row can be matched against these names in the switch
// without registering a meta-type.
enum DialogKind { PageProperties, ChartSettings, Person, Returns };

// Runs the dialog modally, puts the focus on `focused` (when given) once it is up, sends the key
// where the keyboard would and says whether the dialog was ended by it.
bool endedByKey(QDialog *dialog, Qt::Key key, const QString &focused)
{
    bool ended = false;
    // Queued before exec() and run by its event loop, when the dialog is already up. The captures
    // by reference stay valid because exec() does not return to this function until the dialog has
    // closed.
    QTimer::singleShot(0, dialog, [&] {
        if (!focused.isEmpty()) {
            auto *widget = dialog->findChild<QWidget *>(focused);
            QVERIFY2(widget, qPrintable(focused));
            widget->setFocus(Qt::TabFocusReason);
        }
        // focusWidget() is null when no child has received the focus; the dialog itself then gets
        // the key.
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, key);
        ended = !dialog->isVisible();
        // A key that failed to end the dialog would leave exec() running forever. Closing it here
        // lets the function return, and ended, already read as false, makes the caller's check
        // fail.
        if (!ended)
            dialog->close();
    });
    dialog->exec();
    return ended;
}

PersonalData person(const QString &name)
{
    PersonalData record;
    record.name = name;
    record.date = QDate(1970, 5, 17);
    record.time = QTime(8, 30, 15);
    record.latitudeData = QStringLiteral("50.45");
    record.longitudeData = QStringLiteral("30.5");
    record.latitudeSide = 1;
    record.longitudeSide = 1;
    record.utc = 2.0f;
    return record;
}

} // namespace

class TestDesignerDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enterConfirmsEscapeCancels_data();
    void enterConfirmsEscapeCancels();

private:
    std::unique_ptr<CStyleManager> style;
};

void TestDesignerDialogKeys::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestDesignerDialogKeys::enterConfirmsEscapeCancels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("confirmed");
    const struct {
        const char *name;
        DialogKind kind;
    } dialogs[] = {{"page properties", PageProperties},
                   {"chart settings", ChartSettings},
                   {"person", Person},
                   {"returns", Returns}};
    // Four dialogs with three keys each give 12 rows, and the five written out below bring the
    // total to 17. The empty name leaves the focus wherever the dialog puts it.
    for (const auto &dialog : dialogs) {
        QTest::addRow("%s: Return", dialog.name) << int(dialog.kind) << int(Qt::Key_Return) << QString() << true;
        QTest::addRow("%s: keypad Enter", dialog.name) << int(dialog.kind) << int(Qt::Key_Enter) << QString() << true;
        QTest::addRow("%s: Escape", dialog.name) << int(dialog.kind) << int(Qt::Key_Escape) << QString() << false;
    }
    // The last text is the object name that endedByKey() looks up with findChild(), so renaming
    // that widget in its dialog breaks the row.
    QTest::newRow("page properties: Return in the width") << int(PageProperties) << int(Qt::Key_Return) << "m_pWidth" << true;
    // The same key confirms in the row above and cancels here: a focused button takes Return
    // before the dialog's default action does.
    QTest::newRow("page properties: Return on the focused Cancel") << int(PageProperties) << int(Qt::Key_Return) << "m_pCancel" << false;
    QTest::newRow("person: Return in the name") << int(Person) << int(Qt::Key_Return) << "pLEditName" << true;
    QTest::newRow("person: Escape in the name") << int(Person) << int(Qt::Key_Escape) << "pLEditName" << false;
    QTest::newRow("returns: Return on the focused Cancel") << int(Returns) << int(Qt::Key_Return) << "pBtnCancel" << false;
}

void TestDesignerDialogKeys::enterConfirmsEscapeCancels()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(bool, confirmed);
    // The dialogs share one convention: result is 0 when confirmed and -1 when cancelled.
    const int expected = confirmed ? 0 : -1;
    switch (kind) {
    case PageProperties: {
        CPaperSizeDlgWin window(style.get(), nullptr);
        window.form()->setPageSize(8.5, 11.0);
        QVERIFY(endedByKey(&window, Qt::Key(key), focused));
        // The window is what runs modally, but the outcome is kept by the form inside it.
        QCOMPARE(window.form()->result, expected);
        break;
    }
    case ChartSettings: {
        AstroSettingDialog dialog(style.get(), AstroSettings());
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focused));
        QCOMPARE(dialog.result, expected);
        break;
    }
    case Person: {
        const PersonalData app = person(QStringLiteral("Application"));
        const PersonalData own = person(QStringLiteral("Report"));
        PersonalEditDialog dialog(style.get(), app, own, app, own, false);
        dialog.setCurrentIndex(1);
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focused));
        QCOMPARE(dialog.result, expected);
        break;
    }
    case Returns: {
        // Declared before the dialog, which is given its address, so it is destroyed after the
        // dialog.
        ReportChartData data;
        // The offset is in seconds: 3600 is one hour, so 12:30 here is 11:30 UTC.
        data.setAppDateTime(QDateTime(QDate(2024, 3, 20), QTime(12, 30), Qt::OffsetFromUTC, 3600));
        data.custom = true;
        ReturnPlanetDialog dialog(&data, style.get());
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focused));
        QCOMPARE(dialog.result, expected);
        break;
    }
    }
}

QTEST_MAIN(TestDesignerDialogKeys)
#include "tst_designerdialogkeys.moc"
