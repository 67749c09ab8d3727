#include "AppSettings.h"
#include "EventWait.h"
#include "FileOpenWatch.h"
#include "HostileMarkup.h"
#include "InfoControl.h"
#include "InstanceLock.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "MainWindowFixture.h"
#include "ParserInfoText.h"
#include "ProcessResources.h"
#include "QuickView.h"
#include "ReadingControl.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A reading layout as someone might send it: the default one, each planet's natal introduction
// replaced by the given markup.
LayoutSetting sentLayout(const QString &name, const QString &markup)
{
    LayoutSetting layout;
    layout.name = name;
    LayoutCatalogue::makeDefaultLayout(layout);
    for (LayoutField &field : layout.natalFields) {
        if (field.id < 1 || field.id > 10)
            continue;
        field.useDefault = false;
        field.texts[0][0] = {QString(), markup};
        field.defaultFlags[0][0] = false;
    }
    return layout;
}

using HostileMarkup::pictureNames;
using HostileMarkup::picturesNaming;

// True when every picture a text names is carried in it or is the bundle's, by an absolute address.
bool namesNoPictureOutside(const QString &html)
{
    const QStringList names = pictureNames(html);
    return std::all_of(names.cbegin(), names.cend(), [](const QString &name) {
        return name.startsWith("data:image/") || name.startsWith("qrc:/");
    });
}

} // namespace

// The readings page of the main window: the forecast and report buttons choose the report type
// and show the reading; another page takes the text away. A layout someone sent reaches nothing
// outside itself.
class TestReadingsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<QuickView> view;
    // Every text the reading area was given since recording began.
    QStringList givenTexts;

    QObject *item(const char *name) const
    {
        QObject *found = view->rootObject()->findChild<QObject *>(name);
        if (!found)
            qWarning("no item %s", name);
        return found;
    }
    void click(const char *name) { QVERIFY(QMetaObject::invokeMethod(item(name), "clicked")); }
    QString shownText() const { return item("readingText")->property("text").toString(); }

    // Starts the window and opens its readings page as a user does; the page's text view, or null.
    static QQuickItem *openedReadingText(MainWindowFixture &window)
    {
        if (!window.open(QSize(1280, 800)))
            return nullptr;
        window.hideStartMessages();
        if (!QMetaObject::invokeMethod(window.item("buttonReport"), "clicked"))
            return nullptr;
        return window.item("readingText");
    }

public slots:
    void recordGivenText() { givenTexts << sender()->property("text").toString(); }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        view = std::make_unique<QuickView>(InstanceLock::secondName);
        QCOMPARE(view->status(), QQuickView::Ready);
        view->showWithSavedGeometry();
        QVERIFY(QTest::qWaitForWindowExposed(view.get(), MainWindowFixture::patienceMs));
    }

    // As the program does at its end: a forecast still being computed would otherwise run on
    // into the process's exit, and crash there on what the exit has taken down already.
    void cleanupTestCase()
    {
        view.reset();
        ThreadCreate::stopAll();
    }

    void buttonsChooseTheReport()
    {
        // The page is made when it first comes up.
        QVERIFY(!view->rootObject()->findChild<QObject *>("readingText"));
        click("buttonForecast");
        QObject *text = item("readingText");
        QObject *typeBox = item("typeReportBox");
        QVERIFY(text && typeBox);
        QCOMPARE(typeBox->property("currentIndex").toInt(), 2);
        QCOMPARE(item("periodBox")->property("visible").toBool(), true);
        QTRY_VERIFY_WITH_TIMEOUT(shownText().contains("Transits"), 30000);
        QCOMPARE(text->property("visible").toBool(), true);

        // The report button on the same page only switches the report type.
        click("buttonReport");
        QCOMPARE(typeBox->property("currentIndex").toInt(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(shownText().contains("Kelmarith birthday chart") && shownText().contains("Transits"), 30000);

        InfoControl *control = InfoControl::instance();
        control->setIndexTypeReport(3);
        QMetaObject::invokeMethod(item("widgetInfo"), "showText");
        QTRY_VERIFY(shownText().contains("Add partner"));
        QCOMPARE(item("periodBox")->property("visible").toBool(), false);
        InfoControl::release();

        click("buttonWheel");
        QCOMPARE(text->property("visible").toBool(), false);
        QCOMPARE(text->property("length").toInt(), 0);
    }

    // At the window's smallest width the reading and its controls lie within the window: the
    // text wraps to the width it has (nothing to scroll sideways), the controls go on to a second
    // line, and none of their captions is cut at the window's edges.
    void readingFitsTheSmallestWindow()
    {
        const QSize size = view->size();
        view->resize(1071, 570);
        click("buttonReport");
        auto *text = qobject_cast<QQuickItem *>(item("readingText"));
        QTRY_VERIFY_WITH_TIMEOUT(shownText().contains("Kelmarith birthday chart"), 30000);
        // A reading computed before comes at once, while the page still slides into its place.
        QVERIFY(itemsSettled(view->rootObject()));
        const qreal windowWidth = view->width();
        const auto inside = [&](QQuickItem *shown) {
            const QRectF box = shown->mapRectToScene(shown->boundingRect());
            return box.left() >= 0 && box.right() <= windowWidth;
        };
        QVERIFY(inside(text));
        QObject *flickable = text->property("flickableItem").value<QObject *>();
        QVERIFY(flickable);
        QTRY_VERIFY2(flickable->property("contentWidth").toReal() <= flickable->property("width").toReal() + 1,
                     qPrintable(QStringLiteral("text %1 wide in %2").arg(flickable->property("contentWidth").toReal())
                                    .arg(flickable->property("width").toReal())));
        QStringList cut;
        const std::function<void(QQuickItem *)> check = [&](QQuickItem *at) {
            for (QQuickItem *child : at->childItems()) {
                if (!child->isVisible())
                    continue;
                if (!inside(child))
                    cut << child->objectName() + " " + child->property("text").toString();
                check(child);
            }
        };
        check(qobject_cast<QQuickItem *>(item("readingControls")));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
        view->resize(size);
    }

    // The page gives its use of the shared controller back with the window.
    void windowGivesTheControllerBack()
    {
        QVERIFY(InfoControl::useCount() > 0);
        view.reset();
        QCOMPARE(InfoControl::useCount(), 0);
    }

    // The forecast asked for right after a fresh start, while the reading texts are still being
    // decoded, is given to the page whole: never first as bare period lines under headings
    // whose texts were not found ("No data."), which the whole reading then replaces. The race
    // is won or lost anew at each start, so the window is started several times over; each
    // start makes the readings controller and its decoders anew.
    void forecastAtStartComesWhole()
    {
        for (int start = 0; start < 6; ++start) {
            QCOMPARE(InfoControl::useCount(), 0);
            view = std::make_unique<QuickView>(InstanceLock::secondName);
            QCOMPARE(view->status(), QQuickView::Ready);
            view->showWithSavedGeometry();
            // Asked for at once, as a click in the first frame asks.
            givenTexts.clear();
            click("buttonForecast");
            QObject *text = item("readingText");
            QVERIFY(text);
            QVERIFY(connect(text, SIGNAL(textChanged()), this, SLOT(recordGivenText())));
            QVERIFY(QTest::qWaitForWindowExposed(view.get(), MainWindowFixture::patienceMs));
            InfoControl *control = InfoControl::instance();
            QTRY_VERIFY_WITH_TIMEOUT(shownText().contains("Transits") && control->textGenerator()->runningThreads() == 0,
                                     30000);
            InfoControl::release();
            QVERIFY2(shownText().contains("Transiting "), qPrintable(shownText().left(3000)));
            for (const QString &given : qAsConst(givenTexts))
                QVERIFY2(!given.contains("No data."),
                         qPrintable(QStringLiteral("start %1 showed a forecast without its texts: %2")
                                        .arg(start + 1).arg(given.left(3000))));
            view.reset();
            ThreadCreate::stopAll();
        }
    }

    // A layout with a picture of its own of many megabytes, copied into the layouts folder and
    // chosen before the program starts: the window's thread reads none of its file, neither at
    // the start nor when the layout manager has written the folder, and the reading shows with
    // the layout's picture as soon as it is read.
    void largeLayoutReadOffTheWindowThread()
    {
        view.reset();
        QDir(LayoutFiles::folder()).removeRecursively();
        LayoutSetting layout;
        layout.name = QStringLiteral("Large picture");
        LayoutCatalogue::makeDefaultLayout(layout);
        for (LayoutField &field : layout.natalFields)
            if (field.id == 1)
                field.images[0] = HostileMarkup::noisePicture(2000);
        QVERIFY(LayoutFiles::writeLayoutFiles({layout}).isEmpty());
        const qint64 layoutBytes = QFileInfo(LayoutFiles::folder() + layout.name + LayoutFiles::suffix()).size();
        QVERIFY2(layoutBytes > 10'000'000, qPrintable(QString::number(layoutBytes)));
        {
            AppSettings *settings = AppSettings::instance();
            AppSettings::setReadingLayoutFile(*settings, layout.name + LayoutFiles::suffix());
            AppSettings::release();
        }

        const qint64 readBeforeStart = ProcessResources::bytesReadByThisThread();
        QVERIFY(readBeforeStart >= 0);
        MainWindowFixture window;
        QQuickItem *text = openedReadingText(window);
        QVERIFY(text);
        const auto showsLayoutPicture = [text] {
            const QString shown = text->property("text").toString();
            return shown.contains("Sun in") && shown.contains("data:image/png;base64,");
        };
        QTRY_VERIFY(showsLayoutPicture());
        InfoControl *control = ReadingControl::withLayouts();
        QCOMPARE(control->listAstrologer(), (QStringList{"Default", layout.name}));
        QCOMPARE(control->indexAstrologer(), 1);
        const qint64 readAtStart = ProcessResources::bytesReadByThisThread() - readBeforeStart;
        QVERIFY2(readAtStart < layoutBytes / 2, qPrintable(QStringLiteral("the window's thread read %1 bytes at the start, the layout has %2")
                                                               .arg(readAtStart).arg(layoutBytes)));

        // As after the layout manager wrote the folder.
        QSignalSpy lists(control, &InfoControl::listAstrologerChanged);
        const qint64 readBeforeAgain = ProcessResources::bytesReadByThisThread();
        control->infoPlanetsChanged();
        QTRY_COMPARE(lists.count(), 1);
        const qint64 readAgain = ProcessResources::bytesReadByThisThread() - readBeforeAgain;
        QVERIFY2(readAgain < layoutBytes / 2, qPrintable(QStringLiteral("the window's thread read %1 bytes reading the folder again")
                                                             .arg(readAgain)));
        QCOMPARE(control->indexAstrologer(), 1);
        QTRY_VERIFY(showsLayoutPicture());
        control->setIndexAstrologer(0);
        InfoControl::release();
        window.close();
        QDir(LayoutFiles::folder()).removeRecursively();
    }

    // Layouts someone sent, copied into the layouts folder before the program starts and
    // chosen on the readings page: a picture file their texts name outside the program's bundle
    // is neither opened nor named in what the page shows, however its address is spelt; the
    // user is told once that pictures were left out. Addresses into /dev/zero, which a reader
    // would read without end, are checked in the reading the page is given, never shown.
    void sentLayoutReachesNoFile()
    {
        // The layouts are read as the page's controller is made, with a window of its own.
        view.reset();
        QTemporaryDir folder(QDir::tempPath() + "/sent-XXXXXX");
        QVERIFY(folder.isValid());
        const QString picture = HostileMarkup::plantedPicture(folder.path());
        QVERIFY(!picture.isEmpty());
        FileOpenWatch watch(folder.path());
        QVERIFY(watch.isWatching());
        QVERIFY2(watch.seesOpeningOf(picture), "the watch sees no opening");

        QDir(LayoutFiles::folder()).removeRecursively();
        const QString pictureLayout = QStringLiteral("Sent pictures");
        const QString zeroLayout = QStringLiteral("Sent zero");
        QVERIFY(LayoutFiles::writeLayoutFiles(
                    {sentLayout(pictureLayout, "<p>Sent picture words" + picturesNaming(picture) + "</p>"),
                     sentLayout(zeroLayout, "<p>Sent zero words" + picturesNaming("/dev/zero") + "</p>")})
                    .isEmpty());

        // The notices come as message boxes of their own while the window is made.
        QStringList notices;
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&notices] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                for (const QLabel *label : box->findChildren<QLabel *>())
                    if (!label->text().isEmpty())
                        notices << label->text();
                box->close();
            }
        });
        closer.start(20);

        MainWindowFixture window;
        QQuickItem *text = openedReadingText(window);
        QVERIFY(text);
        InfoControl *control = ReadingControl::withLayouts();
        const QStringList names = control->listAstrologer();
        QVERIFY2(names.contains(pictureLayout) && names.contains(zeroLayout), qPrintable(names.join(", ")));

        control->setIndexAstrologer(int(names.indexOf(pictureLayout)));
        QTRY_VERIFY(text->property("text").toString().contains("Sent picture words"));
        // Drawn: the text's pictures are loaded as the view paints them.
        const QSharedPointer<QQuickItemGrabResult> drawn = text->grabToImage();
        QVERIFY(drawn && EventWait::until([&] { return !drawn->image().isNull(); }));
        const QString shown = text->property("text").toString();
        QVERIFY2(!watch.takeOpened().contains("picture.png"), "the picture the layout names was opened");
        QVERIFY2(!shown.contains(folder.path().mid(1)) && !shown.contains("%2e%2e") && namesNoPictureOutside(shown),
                 qPrintable(pictureNames(shown).join('\n')));

        // Hidden, the page's view is given nothing: the reading of the other layout is looked at
        // as the controller hands it to the view.
        QVERIFY(QMetaObject::invokeMethod(window.item("buttonWheel"), "clicked"));
        QTRY_COMPARE(text->property("length").toInt(), 0);
        control->setIndexAstrologer(int(names.indexOf(zeroLayout)));
        QTRY_VERIFY(control->infoKelmarith().contains("Sent zero words"));
        const QString reading = control->infoKelmarith();
        QVERIFY2(!reading.contains("dev/zero") && !reading.contains("dev%2F") && namesNoPictureOutside(reading),
                 qPrintable(pictureNames(reading).join('\n')));
        QVERIFY(namesNoPictureOutside(control->shownText("<p>" + picturesNaming("/dev/zero") + "</p>")));
        QCOMPARE(text->property("length").toInt(), 0);
        control->setIndexAstrologer(0);
        InfoControl::release();

        closer.stop();
        window.close();
        QDir(LayoutFiles::folder()).removeRecursively();
        const QStringList toldOfLayouts = notices.filter("without some of its pictures");
        QCOMPARE(toldOfLayouts.size(), 1);
        QVERIFY2(toldOfLayouts.first().contains(pictureLayout) && toldOfLayouts.first().contains(zeroLayout)
                     && toldOfLayouts.first().contains("outside the layout"),
                 qPrintable(toldOfLayouts.first()));
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestReadingsPage test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_readingspage.moc"
