// Enter and Escape in the kit's dialogs as the keyboard sends them, to the widget holding the
// focus: Enter confirms as Ok does (or presses the focused button), Escape cancels, and either
// ends the dialog.
#include "CColorDialog.h"
#include "CImagePreview.h"
#include "CStyleManager.h"
#include "CTextDlg.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>
#include <memory>

namespace {

enum DialogKind { TextDialog, ImagePreview, ColourDialog };

// Runs the dialog modally, puts the focus on `focused` (when given) once it is up, sends the key
// where the keyboard would and says whether the dialog was ended by it.
bool endedByKey(QDialog *dialog, Qt::Key key, QWidget *focused)
{
    bool ended = false;
    QTimer::singleShot(0, dialog, [&] {
        if (focused)
            focused->setFocus(Qt::TabFocusReason);
        QWidget *target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        QTest::keyClick(target, key);
        ended = !dialog->isVisible();
        if (!ended)
            dialog->close();
    });
    dialog->exec();
    return ended;
}

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 20));
    return image;
}

} // namespace

class TestDialogKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void enterConfirmsEscapeCancels_data();
    void enterConfirmsEscapeCancels();

private:
    std::unique_ptr<CStyleManager> style;
};

void TestDialogKeys::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestDialogKeys::enterConfirmsEscapeCancels_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<bool>("confirmed");
    const struct {
        const char *name;
        DialogKind kind;
    } dialogs[] = {{"text", TextDialog}, {"picture", ImagePreview}, {"colour", ColourDialog}};
    for (const auto &dialog : dialogs) {
        QTest::addRow("%s: Return", dialog.name) << int(dialog.kind) << int(Qt::Key_Return) << QString() << true;
        QTest::addRow("%s: keypad Enter", dialog.name) << int(dialog.kind) << int(Qt::Key_Enter) << QString() << true;
        QTest::addRow("%s: Escape", dialog.name) << int(dialog.kind) << int(Qt::Key_Escape) << QString() << false;
    }
    QTest::newRow("text: Return on the focused Cancel") << int(TextDialog) << int(Qt::Key_Return) << "m_pCancel" << false;
    QTest::newRow("text: Return in the size box") << int(TextDialog) << int(Qt::Key_Return) << "m_pSizeCombo" << true;
    QTest::newRow("picture: Return on the focused Cancel") << int(ImagePreview) << int(Qt::Key_Return) << "m_pCancel" << false;
    QTest::newRow("colour: Return in the red box") << int(ColourDialog) << int(Qt::Key_Return) << "spinRed" << true;
    QTest::newRow("colour: Escape in the red box") << int(ColourDialog) << int(Qt::Key_Escape) << "spinRed" << false;
}

void TestDialogKeys::enterConfirmsEscapeCancels()
{
    QFETCH(int, kind);
    QFETCH(int, key);
    QFETCH(QString, focused);
    QFETCH(bool, confirmed);
    const auto focus = [&focused](QDialog *dialog) -> QWidget * {
        if (focused.isEmpty())
            return nullptr;
        auto *widget = dialog->findChild<QWidget *>(focused);
        if (!widget)
            qWarning("no %s in the dialog", qPrintable(focused));
        return widget;
    };
    if (kind == TextDialog) {
        int mode = 1;
        CTextDlg dialog(style.get(), &mode, nullptr, false);
        dialog.setTextFont(QFont(QStringLiteral("Liberation Sans"), 12));
        dialog.setText(QStringLiteral("Sample"));
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focus(&dialog)));
        QCOMPARE(dialog.result, confirmed ? 0 : -1);
    } else if (kind == ImagePreview) {
        // Default empties the working copy; only a confirmed dialog hands it back.
        QImage picture = filledImage(40, 20);
        CImagePreview dialog(style.get(), &picture, nullptr);
        dialog.m_pDef->click();
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focus(&dialog)));
        QCOMPARE(picture.isNull(), confirmed);
    } else {
        CColorDialog dialog(1);
        dialog.slotSetColor(QColor(10, 120, 200));
        QVERIFY(endedByKey(&dialog, Qt::Key(key), focus(&dialog)));
        // Ok gives the chooser's mode (4), anything else -1.
        QCOMPARE(int(dialog.ground.mode), confirmed ? 4 : -1);
        // The colour is held as hue, saturation and value of 0-255, which moves a channel by a few.
        if (confirmed) {
            const QColor chosen = dialog.ground.color;
            QVERIFY2(qAbs(chosen.red() - 10) <= 4 && qAbs(chosen.green() - 120) <= 4 && qAbs(chosen.blue() - 200) <= 4,
                     qPrintable(chosen.name()));
        }
    }
}

QTEST_MAIN(TestDialogKeys)
#include "tst_dialogkeys.moc"
