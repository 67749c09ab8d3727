// The picture replacer: the thumbnail, Default, Ok and Cancel against the caller's picture, and
// a file that cannot be read.
#include "CImagePreview.h"
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "CStyleManager.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

QImage filledImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 20));
    return image;
}

} // namespace

class TestImagePreview : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void nullPictureShowsDefault();
    void thumbnailKeepsAspect();
    void defaultThenOkOrCancel_data();
    void defaultThenOkOrCancel();
    void unreadableFileKeepsWorkingCopy();

private:
    std::unique_ptr<CStyleManager> style;
    QTemporaryDir folder;
};

void TestImagePreview::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    style = std::make_unique<CStyleManager>(QString());
}

void TestImagePreview::nullPictureShowsDefault()
{
    QImage picture;
    CImagePreview dialog(style.get(), &picture, nullptr);
    QCOMPARE(dialog.label->text(), QStringLiteral("Default"));
    QCOMPARE(dialog.size(), QSize(400, 320));
    QCOMPARE(dialog.m_pOk->styleSheet(), style->currentSheet(StyleSheetCatalogue::GeneralSheet));
    QVERIFY(dialog.windowFlags().testFlag(Qt::Tool));
}

void TestImagePreview::thumbnailKeepsAspect()
{
    QImage picture = filledImage(1000, 250);
    CImagePreview dialog(style.get(), &picture, nullptr);
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 31));
    dialog.show();
    // Centred across, 30 pixels above the middle.
    QCOMPARE(dialog.label->x(), (dialog.width() - dialog.label->width()) / 2);
    QCOMPARE(dialog.label->y(), (dialog.height() - dialog.label->height()) / 2 - 30);
}

void TestImagePreview::defaultThenOkOrCancel_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("Default, Ok") << true;
    QTest::newRow("Default, Cancel") << false;
}

void TestImagePreview::defaultThenOkOrCancel()
{
    QFETCH(bool, ok);
    QImage picture = filledImage(40, 30);
    auto *dialog = new CImagePreview(style.get(), &picture, nullptr);
    QTimer::singleShot(0, [dialog, ok] {
        dialog->m_pDef->click();
        QCOMPARE(dialog->label->text(), QStringLiteral("Default"));
        (ok ? dialog->m_pOk : dialog->m_pCancel)->click();
    });
    dialog->exec();
    delete dialog;
    QCOMPARE(picture.isNull(), ok);
}

// The failed file leaves the picture that was there, says so, and Ok hands that picture back.
void TestImagePreview::unreadableFileKeepsWorkingCopy()
{
    const QString broken = folder.filePath(QStringLiteral("broken.jpg"));
    {
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
    }
    const QString good = folder.filePath(QStringLiteral("good.png"));
    QVERIFY(filledImage(64, 64).save(good));

    QImage picture = filledImage(40, 30);
    CImagePreview dialog(style.get(), &picture, nullptr);
    dialog.show();
    dialog.loadPicture(good);
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 126));

    QString message;
    QTimer::singleShot(0, [&message] {
        auto *box = qobject_cast<CInfoDlgWin *>(QApplication::activeModalWidget());
        QVERIFY(box);
        message = box->body()->winText->text();
        box->body()->m_pOk->click();
    });
    dialog.loadPicture(broken);
    QVERIFY2(message.contains(broken), qPrintable(message));
    QCOMPARE(dialog.label->pixmap(Qt::ReturnByValue).size(), QSize(126, 126));
    dialog.m_pOk->click();
    QCOMPARE(picture.size(), QSize(64, 64));
}

QTEST_MAIN(TestImagePreview)
#include "tst_imagepreview.moc"
