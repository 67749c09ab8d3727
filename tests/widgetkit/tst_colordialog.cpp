// The colour and background chooser: the pickers and the number boxes in step, clamped clicks,
// picture sizes and failures, and the mode each way of closing leaves.
#include "CColorDialog.h"
#include "CModLabel.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

// Closes the next modal message box and hands back its text.
void answerNextMessage(QString *text)
{
    // A zero-delay timer fires only once an event loop runs, and here that is the loop the modal
    // box itself spins. So this must be called before the step that opens the box, because that
    // step does not return until the box is accepted. The string behind the pointer has to outlive
    // that step.
    QTimer::singleShot(0, [text] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // QVERIFY returns from the lambda alone: with no box active the failure is recorded, the
        // text stays empty and the calling test carries on to its own checks.
        QVERIFY(box);
        *text = box->windowTitle() + QLatin1Char('|') + box->text();
        box->accept();
    });
}

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    return image;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first, and calls a slot
// ending in _data to fill the table for its namesake. Each test builds its own dialogs, so no
// colour or mode carries over from one to the next.
class TestColorDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void chooserAndBackgroundForms();
    void rgbAndHsvBoxesInStep();
    void greyBasicColour();
    void clicksAreClamped();
    void pictureSizes_data();
    void pictureSizes();
    void loadingPictures();
    void okModes_data();
    void okModes();
    void okRefusedWithoutPicture();
    void everyOtherCloseCancels_data();
    void everyOtherCloseCancels();
    void groundWithOwnSizeColourOnly();
    void deleteImageKeepsControlsEnabled();

private:
    // Holds the picture files written by loadingPictures and is removed from disk together with
    // the test object.
    QTemporaryDir folder;
};

void TestColorDialog::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    QVERIFY(folder.isValid());
}

void TestColorDialog::chooserAndBackgroundForms()
{
    CColorDialog chooser(1);
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Select Color"));
    chooser.show();
    // isVisible is false for any child of an unshown window, so without the show() above these two
    // checks would pass whatever the form looked like.
    QVERIFY(!chooser.isImage->isVisible());
    QVERIFY(!chooser.openImage->isVisible());
    QCOMPARE(chooser.size(), QSize(495, 420));
    QCOMPARE(chooser.findChildren<CModLabel *>().size(), 48 + 2);

    CColorDialog ground(0);
    QCOMPARE(ground.windowTitle(), QStringLiteral("Background"));
    ground.show();
    QVERIFY(ground.isImage->isVisible());
    QVERIFY(!ground.openImage->isEnabled());
    QVERIFY(!ground.deleteImage->isEnabled());
    // The mode reads as cancelled from the start, before any button has been pressed.
    QCOMPARE(ground.ground.mode, static_cast<signed char>(-1));
}

// Typing 255, 0, 0 sets the HSV boxes to 0, 255, 255 without their signals; typing HSV back
// gives the same red in the RGB boxes.
void TestColorDialog::rgbAndHsvBoxesInStep()
{
    CColorDialog dialog(1);
    // The spy counts valueChanged from the hue box. A count of zero after three RGB edits shows
    // the HSV boxes were filled silently, so the update does not echo back into the RGB side.
    QSignalSpy hueEdits(dialog.spinHue, QOverload<int>::of(&QSpinBox::valueChanged));
    dialog.spinRed->setValue(255);
    dialog.spinGreen->setValue(0);
    dialog.spinBlue->setValue(0);
    QCOMPARE(hueEdits.count(), 0);
    QCOMPARE(dialog.spinHue->value(), 0);
    QCOMPARE(dialog.spinSat->value(), 255);
    QCOMPARE(dialog.spinVal->value(), 255);
    QCOMPARE(dialog.outColor->pixmap(Qt::ReturnByValue).toImage().pixelColor(5, 5), QColor(255, 0, 0));

    QSignalSpy redEdits(dialog.spinRed, QOverload<int>::of(&QSpinBox::valueChanged));
    // Saturation and value are still 255 from the red above, so hue 240 gives pure blue: 0, 0,
    // 255. Going back to hue 0 restores 255, 0, 0.
    dialog.spinHue->setValue(240);
    QCOMPARE(redEdits.count(), 0);
    QCOMPARE(dialog.spinRed->value(), 0);
    QCOMPARE(dialog.spinBlue->value(), 255);
    dialog.spinHue->setValue(0);
    QCOMPARE(dialog.spinRed->value(), 255);
    QCOMPARE(dialog.spinGreen->value(), 0);
    QCOMPARE(dialog.spinBlue->value(), 0);
}

void TestColorDialog::greyBasicColour()
{
    CColorDialog dialog(1);
    dialog.show();
    const auto cells = dialog.wColorItems->findChildren<CModLabel *>();
    CModLabel *grey = nullptr;
    for (CModLabel *cell : cells) {
        // rgb() yields an opaque value, 0xff808080, so the cell's colour must match in its alpha
        // byte too.
        if (cell->color == QColor(0x80, 0x80, 0x80).rgb())
            grey = cell;
    }
    QVERIFY(grey);
    QTest::mouseClick(grey, Qt::LeftButton);
    // Grey has no hue and QColor reports -1 for it, but the box must show 0. The value is 0x80,
    // which is 128.
    QCOMPARE(dialog.spinHue->value(), 0);
    QCOMPARE(dialog.spinVal->value(), 128);
    dialog.buttonOk->click();
    // The chooser's hidden "Fit Size" is checked, so its Ok gives mode 4.
    QCOMPARE(dialog.ground.mode, static_cast<signed char>(4));
    QCOMPARE(dialog.ground.color.rgba(), qRgba(0x80, 0x80, 0x80, 255));
}

// A drag past the field's right or bottom edge stays at hue 359 / saturation 0; the value
// strip runs from 255 at the top to 0 at the bottom.
void TestColorDialog::clicksAreClamped()
{
    CColorDialog dialog(1);
    // The dialog is never shown in this test, so the field's extent is taken from its maximum size
    // rather than from a laid-out geometry.
    const QSize field = dialog.colorSpector->maximumSize();
    emit dialog.colorSpector->signalClick(QPoint(field.width() + 40, field.height() + 40));
    QCOMPARE(dialog.spinHue->value(), 359);
    QCOMPARE(dialog.spinSat->value(), 0);
    emit dialog.colorSpector->signalClick(QPoint(-5, -5));
    QCOMPARE(dialog.spinSat->value(), 255);
    QCOMPARE(dialog.spinHue->value(), 0);

    const int strip = dialog.colorSpectorLine->maximumHeight();
    // Rows run from 0 to strip - 1, so this point lies one past the last row and must still give
    // 0.
    emit dialog.colorSpectorLine->signalClick(QPoint(3, strip));
    QCOMPARE(dialog.spinVal->value(), 0);
    emit dialog.colorSpectorLine->signalClick(QPoint(3, 0));
    QCOMPARE(dialog.spinVal->value(), 255);
}

void TestColorDialog::pictureSizes_data()
{
    QTest::addColumn<QSize>("loaded");
    QTest::addColumn<QSize>("kept");
    // 3000 is cut to 1024 and 1500 shrinks by the same factor to 512.
    QTest::newRow("large") << QSize(3000, 1500) << QSize(1024, 512);
    QTest::newRow("tall") << QSize(600, 2048) << QSize(300, 1024);
    QTest::newRow("tiny") << QSize(4, 4) << QSize(8, 8);
    QTest::newRow("ordinary") << QSize(640, 480) << QSize(640, 480);
    // Scaling 100 down to 8 would leave the width at 2 * 8 / 100 = 0.16, which is held at 1 so the
    // picture does not become empty.
    QTest::newRow("thin strip keeps a pixel") << QSize(2, 100) << QSize(1, 8);
}

void TestColorDialog::pictureSizes()
{
    QFETCH(QSize, loaded);
    QFETCH(QSize, kept);
    const QImage picture = filledImage(loaded.width(), loaded.height());
    QCOMPARE(CColorDialog::fittedPicture(picture).size(), kept);
}

// A picture that loads is fitted and shown; one that fails clears the preview and says so.
void TestColorDialog::loadingPictures()
{
    const QString good = folder.filePath(QStringLiteral("wide.png"));
    // The saved picture is larger than the 1024 limit, so the size checked after loading proves
    // that loadPicture does the fitting.
    QVERIFY(filledImage(3000, 1500).save(good));
    const QString broken = folder.filePath(QStringLiteral("broken.png"));
    {
        // The inner scope closes the file, which flushes it to disk before loadPicture reads it.
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes start with a valid PNG signature but no chunks follow, so the file looks like
        // a picture and fails only when decoded.
        file.write("\x89PNG\r\n\x1a\n truncated");
    }

    CColorDialog dialog(0);
    dialog.show();
    dialog.isImage->click();
    dialog.loadPicture(good);
    QCOMPARE(dialog.ground.image.size(), QSize(1024, 512));
    QVERIFY(!dialog.imagePreview->pixmap(Qt::ReturnByValue).isNull());

    QString message;
    answerNextMessage(&message);
    dialog.loadPicture(broken);
    QVERIFY2(message.startsWith(QStringLiteral("Warning|")) && message.contains(broken), qPrintable(message));
    // The good picture was held until now, so a null image shows that the failed load dropped it.
    QVERIFY(dialog.ground.image.isNull());
    QVERIFY(dialog.imagePreview->pixmap(Qt::ReturnByValue).isNull());
}

void TestColorDialog::okModes_data()
{
    QTest::addColumn<bool>("useImage");
    QTest::addColumn<bool>("ownSize");
    QTest::addColumn<int>("mode");
    // The picture modes are 1 and 2, the colour modes 3 and 4; within each pair the lower number
    // means own size.
    QTest::newRow("picture at own size") << true << true << 1;
    QTest::newRow("picture fitted") << true << false << 2;
    QTest::newRow("colour, own size kept") << false << true << 3;
    QTest::newRow("colour, fitted kept") << false << false << 4;
}

void TestColorDialog::okModes()
{
    QFETCH(bool, useImage);
    QFETCH(bool, ownSize);
    QFETCH(int, mode);
    CColorDialog dialog(0);
    const QColor green = QColor::fromHsv(120, 200, 180);
    // Starting from mode 2 turns "Use Image" on, which the size click below depends on.
    background given{green, filledImage(50, 40), 2};
    dialog.slotSetGround(given);
    dialog.show();
    // The size choices take clicks only while "Use Image" is on.
    (ownSize ? dialog.oneInOne : dialog.fitSize)->click();
    // A click toggles the box, so it is sent only when the state differs, and only after the size
    // has been chosen. Unticking first would leave the size choice dead to clicks.
    if (dialog.isImage->isChecked() != useImage)
        dialog.isImage->click();
    dialog.buttonOk->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(int(dialog.ground.mode), mode);
    QCOMPARE(dialog.ground.color.rgba(), green.rgba());
    // The picture is kept even when the colour modes 3 and 4 are chosen.
    QCOMPARE(dialog.ground.image.size(), QSize(50, 40));
}

void TestColorDialog::okRefusedWithoutPicture()
{
    CColorDialog dialog(0);
    dialog.show();
    dialog.isImage->click();
    QString message;
    answerNextMessage(&message);
    dialog.buttonOk->click();
    QCOMPARE(message, QStringLiteral("Warning|Image no selected"));
    QVERIFY(dialog.isVisible());
    // A refused Ok leaves 0, which is neither a confirmed mode (1 to 4) nor the cancelled -1.
    QCOMPARE(dialog.ground.mode, static_cast<signed char>(0));
    // Leaving now by the title bar still cancels.
    dialog.close();
    QCOMPARE(dialog.ground.mode, static_cast<signed char>(-1));
}

void TestColorDialog::everyOtherCloseCancels_data()
{
    QTest::addColumn<int>("how");
    QTest::newRow("Cancel") << 0;
    QTest::newRow("title-bar close") << 1;
    QTest::newRow("Escape") << 2;
}

// A background loaded with a confirmed mode comes back as -1 however the dialog is left, unless Ok.
void TestColorDialog::everyOtherCloseCancels()
{
    QFETCH(int, how);
    auto dialog = std::make_unique<CColorDialog>(0);
    background given{QColor(Qt::darkBlue), filledImage(20, 20), 2};
    dialog->slotSetGround(given);
    QCOMPARE(dialog->ground.mode, static_cast<signed char>(2));
    // exec() blocks until the dialog is left, so the closing action is queued first and runs
    // inside its loop.
    QTimer::singleShot(0, [&dialog, how] {
        if (how == 0)
            dialog->buttonCancel->click();
        else if (how == 1)
            dialog->close();
        else
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
    });
    dialog->exec();
    QCOMPARE(dialog->ground.mode, static_cast<signed char>(-1));
}

// Mode 3 paints the colour but remembers own size, so that choice is ticked while "Use Image" is
// not, and the unused picture still fills the preview.
void TestColorDialog::groundWithOwnSizeColourOnly()
{
    CColorDialog dialog(0);
    background given{QColor(Qt::red), filledImage(30, 30), 3};
    dialog.slotSetGround(given);
    QVERIFY(dialog.oneInOne->isChecked());
    QVERIFY(!dialog.isImage->isChecked());
    QCOMPARE(dialog.spinHue->value(), 0);
    QCOMPARE(dialog.spinSat->value(), 255);
    QCOMPARE(dialog.imagePreview->pixmap(Qt::ReturnByValue).size(), QSize(30, 30));
}

// Deleting the picture also unticks "Use Image", yet the open button and size choice stay enabled,
// unlike in a fresh dialog, where the open button starts disabled.
void TestColorDialog::deleteImageKeepsControlsEnabled()
{
    CColorDialog dialog(0);
    background given{QColor(Qt::red), filledImage(30, 30), 1};
    dialog.slotSetGround(given);
    dialog.show();
    QVERIFY(dialog.isImage->isChecked());
    dialog.deleteImage->click();
    QVERIFY(dialog.ground.image.isNull());
    QVERIFY(!dialog.isImage->isChecked());
    QVERIFY(dialog.openImage->isEnabled());
    QVERIFY(dialog.fitSize->isEnabled());
}

// The macro's main creates the QApplication the widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestColorDialog)
#include "tst_colordialog.moc"
