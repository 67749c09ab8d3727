#include "InfoControl.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "ParserInfoText.h"
#include "QuickView.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QApplication>
#include <QQuickItem>
#include <QTest>

#include <functional>
#include <memory>

// The readings page of the main window: the forecast and report buttons choose the report type
// and show the reading; another page takes the text away.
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
