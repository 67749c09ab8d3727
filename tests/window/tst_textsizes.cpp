#include "InfoControl.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"
#include "MainWindowFixture.h"
#include "Paths.h"
#include "PrintLayouts.h"
#include "ReadingControl.h"
#include "ReportFolder.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QTest>

#include <algorithm>

// The texts of each page and of the bottom row as the real window shows them at the two screen
// sizes users have most, with a two-chart type and the wheel's Custom block open: none below
// 9 pixels, none cut at its right edge without an ellipsis.
class TestTextSizes : public QObject
{
    Q_OBJECT
private:
    // Every shown text item under `top`, with what is wrong with it.
    static QStringList faults(QQuickItem *top, int *examined)
    {
        QStringList found;
        *examined = 0;
        QList<QQuickItem *> pending{top};
        while (!pending.isEmpty()) {
            QQuickItem *at = pending.takeFirst();
            if (!at->isVisible() || at->opacity() <= 0 || at->width() <= 0 || at->height() <= 0)
                continue;
            pending << at->childItems();
            if (!at->inherits("QQuickText"))
                continue;
            const QString text = at->property("text").toString();
            if (text.trimmed().isEmpty())
                continue;
            ++*examined;
            const QFont font = at->property("font").value<QFont>();
            const qreal pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
            const QString where = QString("\"%1\" (%2)").arg(text.left(30).simplified(), nearestName(at));
            if (pixels < 9)
                found << QString("%1 is %2 px").arg(where).arg(pixels);
            // A text on one line that needs more room than it has and neither wraps nor elides
            // loses its end.
            const bool elided = at->property("elide").toInt() != Qt::ElideNone;
            const bool wraps = at->property("wrapMode").toInt() != 0;
            const qreal needed = at->property("implicitWidth").toReal();
            if (!elided && !wraps && needed > at->width() + 1 && at->property("clip").toBool())
                found << QString("%1 is cut: %2 of %3 px").arg(where).arg(needed).arg(at->width());
        }
        return found;
    }

    // The shown text items under `top` whose text is `text`.
    static QList<QQuickItem *> textItemsShowing(QQuickItem *top, const QString &text)
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending{top};
        while (!pending.isEmpty()) {
            QQuickItem *at = pending.takeFirst();
            if (!at->isVisible())
                continue;
            pending << at->childItems();
            if (at->inherits("QQuickText") && at->property("text").toString() == text)
                found << at;
        }
        return found;
    }

    static QString nearestName(QQuickItem *item)
    {
        for (QQuickItem *at = item; at; at = at->parentItem())
            if (!at->objectName().isEmpty())
                return at->objectName();
        return QStringLiteral("unnamed");
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        QDir(dataLocation()).removeRecursively();
    }

    void pageTextsAreWholeAndReadable_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("page");
        const char *pages[] = {"wheel", "aspects", "ephemeris table", "ephemeris graph", "map", "readings", "print"};
        for (const QSize size : {QSize(1280, 800), QSize(1920, 1080)})
            for (int page = 0; page < 7; ++page)
                QTest::addRow("%dx%d %s", size.width(), size.height(), pages[page]) << size << 3 << page;
        QTest::newRow("1280x800 wheel natal") << QSize(1280, 800) << 0 << 0;
    }
    void pageTextsAreWholeAndReadable()
    {
        QFETCH(QSize, size);
        QFETCH(int, type);
        QFETCH(int, page);
        MainWindowFixture window;
        QVERIFY(window.open(size));
        window.hideStartMessages();
        QObject *control = window.root()->findChild<QObject *>("wheelControl");
        QVERIFY(control);
        control->setProperty("indexTypeNatal", type);
        QMetaObject::invokeMethod(window.root()->findChild<QQuickItem *>("mesInfoChoosePartner"), "hide");
        QQuickItem *custom = window.root()->findChild<QQuickItem *>("customPanel");
        custom->setProperty("custom", true);
        QVERIFY(window.settled(custom)); // the block opens
        QObject *form = window.root()->findChild<QObject *>("mainForm");
        QMetaObject::invokeMethod(form, "showPage", Q_ARG(QVariant, page));
        // The page is made and slides in.
        const char *pageItems[] = {"pageWheel", "pageAspects", "pageEphemerisTable", "pageEphemerisChart",
                                   "pageMap", "pageInfo", "pagePrint"};
        QQuickItem *shown = window.item(pageItems[page]);
        QTRY_VERIFY(!shown->childItems().isEmpty());
        QVERIFY(window.settled(shown));
        int examined = 0;
        QStringList found = faults(window.root()->findChild<QQuickItem *>("mainForm"), &examined);
        // The planet table paints its texts and glyphs itself.
        if (page == 0) {
            control->setProperty("isViewTableAngle", true);
            QQuickItem *table = window.root()->findChild<QQuickItem *>("planetTable");
            QTRY_VERIFY(table->isVisible() && table->property("contentHeight").toInt() > 0);
            const int pixels = table->property("textPixelSize").toInt();
            if (pixels < 9)
                found << QString("the planet table's texts are %1 px").arg(pixels);
        }
        custom->setProperty("custom", false);
        window.close();
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        // The bottom row alone has nine captions; the page adds its own.
        QVERIFY2(examined > 12, qPrintable(QString::number(examined)));
    }

    // A layout's name longer than the box that shows it, on the readings page and on the print
    // page, is cut with an ellipsis at its end.
    void longLayoutNamesEndInAnEllipsis_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("readings") << 5;
        QTest::newRow("print") << 6;
    }
    void longLayoutNamesEndInAnEllipsis()
    {
        QFETCH(int, page);
        const QString name = QStringLiteral("Family report with every partner, the children and the grandchildren");
        QDir().mkpath(ReportFolder::path());
        const QString printLayout = ReportFolder::path() + name + QStringLiteral(".qkl");
        QVERIFY(PrintLayouts::writeSimple(printLayout));
        LayoutSetting readingLayout;
        readingLayout.name = name;
        LayoutCatalogue::makeDefaultLayout(readingLayout);
        QVERIFY(LayoutFiles::writeLayoutFiles({readingLayout}).isEmpty());

        MainWindowFixture window;
        QVERIFY(window.open(QSize(1280, 800)));
        window.hideStartMessages();
        QObject *form = window.root()->findChild<QObject *>("mainForm");
        QMetaObject::invokeMethod(form, "showPage", Q_ARG(QVariant, page));
        // The page is made and slides in.
        QQuickItem *shownPage = window.item(page == 5 ? "pageInfo" : "pagePrint");
        QTRY_VERIFY(!shownPage->childItems().isEmpty());
        QVERIFY(window.settled(shownPage));
        if (page == 5) {
            InfoControl *readings = ReadingControl::withLayouts();
            readings->setIndexAstrologer(int(readings->listAstrologer().indexOf(name)));
            InfoControl::release();
        } else {
            QObject *printView = window.root()->findChild<QObject *>("printView");
            QVERIFY(printView);
            // The list of layouts is read from the reports folder after the page is made.
            QTRY_VERIFY(printView->property("listLayout").toStringList().contains(name));
            const int index = int(printView->property("listLayout").toStringList().indexOf(name));
            QTRY_VERIFY_WITH_TIMEOUT((printView->setProperty("indexLayout", index),
                                      printView->property("indexLayout").toInt() == index), 30000);
        }
        QQuickItem *main = window.root()->findChild<QQuickItem *>("mainForm");
        QTRY_VERIFY(!textItemsShowing(main, name).isEmpty());
        const QList<QQuickItem *> shown = textItemsShowing(main, name);
        int examined = 0;
        const QStringList found = faults(main, &examined);
        const bool cutShort = std::any_of(shown.cbegin(), shown.cend(),
                                          [](const QQuickItem *text) { return text->property("truncated").toBool(); });
        window.close();
        QFile::remove(printLayout);
        QVERIFY(LayoutFiles::writeLayoutFiles({}).isEmpty());
        QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
        QVERIFY2(cutShort, "the name fits its box: nothing was looked at");
    }
};

int main(int argc, char **argv)
{
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestTextSizes test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_textsizes.moc"
