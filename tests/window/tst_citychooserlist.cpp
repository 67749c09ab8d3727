#include "MainWindowFixture.h"
#include "Paths.h"
#include "PlaceChooser.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QQuickItem>
#include <QTest>

#include <memory>

// The city chooser's result list as a user reads it, over the shipped cities: a city found by
// another name than its own shows that name beside its own, and a picked city keeps its own.
class TestCityChooserList : public QObject
{
    Q_OBJECT
private:
    MainWindowFixture m_window;

    QQuickItem *item(const char *name, QObject *within) const { return m_window.item(name, within); }

    // A place form on the window with its city chooser open.
    void openChooser(std::unique_ptr<QObject> &place, QQuickItem *&chooser)
    {
        place = openPlaceChooser(m_window, &chooser);
        QVERIFY(chooser);
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
        QVERIFY(m_window.open(QSize(1280, 800)));
        m_window.hideStartMessages();
    }
    void cleanupTestCase() { m_window.close(); }

    void firstResultShowsTheNameItWasFoundBy_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("place");
        QTest::newRow("its own language") << "munchen" << "Munich (München)" << "Munich" << "Germany";
        QTest::newRow("its own name") << "munich" << "Munich" << "Munich" << "Germany";
        QTest::newRow("before a larger place's start") << "wien" << "Vienna (Wien)" << "Vienna" << "Austria";
    }
    void firstResultShowsTheNameItWasFoundBy()
    {
        QFETCH(QString, key);
        QFETCH(QString, listed);
        QFETCH(QString, picked);
        QFETCH(QString, place);
        std::unique_ptr<QObject> coordinates;
        QQuickItem *chooser = nullptr;
        openChooser(coordinates, chooser);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *search = item("searchField", chooser);
        QVERIFY(m_window.click(search));
        for (const QChar c : key)
            QTest::keyClick(m_window.view(), c.toLatin1());
        QQuickItem *list = item("resultList", chooser);
        // Answered once the cities are read, which takes seconds on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(list->property("count").toInt() > 0, 30000);
        QQuickItem *first = nullptr;
        QVERIFY(QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, first), Q_ARG(int, 0)));
        QVERIFY(first);
        QCOMPARE(first->property("city").toString(), listed);

        QTest::keyClick(m_window.view(), Qt::Key_Return);
        QTRY_COMPARE(search->property("text").toString(), picked);
        QCOMPARE(item("infoPlace", chooser)->property("text").toString(), place);
        QVERIFY(QMetaObject::invokeMethod(chooser, "hide"));
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestCityChooserList test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_citychooserlist.moc"
