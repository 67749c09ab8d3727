#include "ApplicationLook.h"
#include "CColorDialog.h"
#include "CrashMessage.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QStyle>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The mean lightness (0-255) of a widget as it paints itself.
int meanLightness(QWidget &widget)
{
    const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += QColor(image.pixel(x, y)).lightness();
    return int(sum / qMax(1, image.width() * image.height()));
}

using DialogMaker = std::function<QWidget *()>;

} // namespace

Q_DECLARE_METATYPE(DialogMaker)

// The widget windows the program opens over its dark main window, made after the start as the
// program makes it: each must paint dark with light text, with no style object of its own.
class TestApplicationLook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestEnvironment::requireIsolatedHome(); }

    void widgetDialogsAreDark_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::newRow("file dialog") << DialogMaker([] {
            auto *dialog = new QFileDialog(nullptr, QStringLiteral("Save"), QDir::homePath());
            dialog->setOption(QFileDialog::DontUseNativeDialog);
            return dialog;
        });
        QTest::newRow("colour dialog") << DialogMaker([] {
            auto *dialog = new QColorDialog(Qt::yellow);
            dialog->setOption(QColorDialog::DontUseNativeDialog);
            return dialog;
        });
        QTest::newRow("kit colour dialog") << DialogMaker([] { return new CColorDialog(1); });
        QTest::newRow("crash question") << DialogMaker([] {
            auto *dialog = new CrashMessage;
            dialog->setMessage(QStringLiteral("The program did not end properly."));
            return dialog;
        });
    }
    void widgetDialogsAreDark()
    {
        QFETCH(DialogMaker, make);
        std::unique_ptr<QWidget> dialog(make());
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));

        QCOMPARE(dialog->style(), QApplication::style());
        QCOMPARE(dialog->style()->objectName(), QString("fusion"));
        const QPalette palette = dialog->palette();
        QVERIFY2(palette.color(QPalette::Window).lightness() < 80, qPrintable(palette.color(QPalette::Window).name()));
        QVERIFY(palette.color(QPalette::Base).lightness() < 80);
        QVERIFY(palette.color(QPalette::WindowText).lightness() > 200);
        QVERIFY(palette.color(QPalette::Text).lightness() > 200);
        QVERIFY(palette.color(QPalette::ButtonText).lightness() > 200);
        // Disabled text stays readable on the dark ground, but is told apart from enabled text.
        const QColor disabled = palette.color(QPalette::Disabled, QPalette::Text);
        QVERIFY(disabled.lightness() > 90 && disabled.lightness() < 200);

        const int lightness = meanLightness(*dialog);
        QVERIFY2(lightness < 90, qPrintable(QString::number(lightness)));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ApplicationLook::apply(app);
    TestApplicationLook test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_applicationlook.moc"
