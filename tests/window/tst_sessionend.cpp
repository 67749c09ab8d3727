/*
 * Runs the real main window and its report designer through a SIGTERM sent to the test's own
 * process, once per data row. Everything before exec() is preparation: the chart page is opened
 * and a queued call to edit its first layout is posted. Inside the loop a polling timer records
 * the layout file, makes the row's change and sends the signal, while a second timer bounds the
 * wait. The checks after exec() read the flags these handlers set.
 */
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "InstanceLock.h"
#include "MainWindowFixture.h"
#include "PrintView.h"
#include "QuickView.h"
#include "ReportDocument.h"
#include "SessionEnd.h"
#include "SessionEndSignals.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDebug>
#include <QCryptographicHash>
#include <QFile>
#include <QDialog>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <memory>

#include <unistd.h>

// SIGTERM (the end of the desktop session) while the report designer is open ends the program's
// main loop as the program runs it, asking nothing: the designer's own loop returns, every window
// goes, and the layout on disk stays as it was, an unsaved change being lost with a warning.
namespace {

// Gives the first visible top-level widget that the predicate accepts, or null. The Qt Quick main
// view is a window and no widget, so it is not found here and needs a check of its own.
QWidget *visibleTopLevel(const std::function<bool(QWidget *)> &kind)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && kind(widget))
            return widget;
    }
    return nullptr;
}

CReportCreatorWin *openDesigner()
{
    return qobject_cast<CReportCreatorWin *>(visibleTopLevel([](QWidget *w) { return qobject_cast<CReportCreatorWin *>(w); }));
}

// An unreadable file gives an empty array instead of a hash.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    return file.open(QIODevice::ReadOnly) && hash.addData(&file) ? hash.result() : QByteArray();
}

} // namespace

class TestSessionEnd : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
    }

    void sigtermWithTheDesignerOpenEndsTheProgram_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("asking");
        QTest::newRow("designer unchanged") << false << false;
        QTest::newRow("designer with a change") << true << false;
        // The question needs an unsaved change to ask about, so asking is set together with
        // changed.
        QTest::newRow("designer asking whether to save") << true << true;
    }
    void sigtermWithTheDesignerOpenEndsTheProgram()
    {
        QFETCH(bool, changed);
        QFETCH(bool, asking);
        QuickView view(InstanceLock::secondName);
        QCOMPARE(view.status(), QQuickView::Ready);
        view.showWithSavedGeometry();
        QVERIFY(QTest::qWaitForWindowExposed(&view, MainWindowFixture::patienceMs));
        // As the program wires it.
        SessionEndSignals sessionEnd;
        QObject::connect(&sessionEnd, &SessionEndSignals::endRequested, &view, [&view] { SessionEnd::closeEverything(&view); });

        QObject *chartButton = view.rootObject()->findChild<QObject *>("buttonChart");
        QVERIFY(chartButton);
        QVERIFY(QMetaObject::invokeMethod(chartButton, "clicked"));
        PrintView *page = nullptr;
        // The page is looked up anew at every try, since the click need not have created it yet.
        QTRY_VERIFY_WITH_TIMEOUT((page = view.rootObject()->findChild<PrintView *>()) && !page->listLayout().isEmpty(),
                                 MainWindowFixture::patienceMs);
        // The first render of the chosen layout runs first; Edit waits for it.
        QTRY_VERIFY_WITH_TIMEOUT(!page->previewPages().isEmpty() && !page->isBusy() && !page->isPreviewPending(),
                                 MainWindowFixture::patienceMs);
        const QString layout = page->listLayout().first();

        QString layoutFile;
        QByteArray layoutHash;
        bool editReturned = false;
        bool signalled = false;
        bool timedOut = false;
        // An announced message that never arrives fails the test, so this also checks that the
        // warning is given.
        if (changed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unsaved changes to .* are lost"));
        // Posted so that it runs inside exec() below. The flag after the call turns true when the
        // designer's own loop has returned.
        QTimer::singleShot(0, page, [&] {
            page->editLayout(layout);
            editReturned = true;
        });
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            CReportCreatorWin *designer = openDesigner();
            if (signalled || !designer || !designer->isVisible())
                return;
            // The first tick that finds the designer prepares, a later one signals. The hash is
            // taken before the change, which is made to the document in memory.
            if (layoutFile.isEmpty()) {
                layoutFile = designer->creator()->file();
                layoutHash = fileHash(layoutFile);
                if (changed)
                    designer->creator()->pageEditor()->document().reportName += QStringLiteral(" edited");
                // Posted, because a direct close() would hold this handler for as long as the
                // question stays open.
                if (asking)
                    QTimer::singleShot(0, designer, [designer] { designer->close(); });
                return;
            }
            // The close question, a dialog of its own over the designer.
            if (asking && !visibleTopLevel([](QWidget *w) { return qobject_cast<QDialog *>(w) && !qobject_cast<CReportCreatorWin *>(w); }))
                return;
            // Set before the signal goes out, so later ticks return early and SIGTERM is sent
            // once.
            signalled = true;
            ::kill(::getpid(), SIGTERM);
        });
        poll.start(50);
        QTimer failSafe;
        failSafe.setSingleShot(true);
        // After 20 seconds, names what is still open, hides it and leaves with code 1, so a hang
        // becomes a failed check.
        QObject::connect(&failSafe, &QTimer::timeout, [&] {
            timedOut = true;
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible())
                    qWarning() << "still open:" << widget->metaObject()->className() << widget->windowTitle();
                widget->hide();
            }
            QCoreApplication::exit(1);
        });
        failSafe.start(20000);

        const int exitCode = QCoreApplication::exec();
        poll.stop();
        failSafe.stop();
        // Without a signal, editReturned tells the cases apart: editing came back with no designer
        // seen, or it is still pending.
        QVERIFY2(signalled, editReturned ? "the designer never opened" : "the designer never showed");
        QVERIFY(!timedOut);
        QCOMPARE(exitCode, 0);
        QVERIFY(editReturned);
        QVERIFY(!view.isVisible());
        // Accepts any widget, so a leftover question fails here as well as the designer.
        QVERIFY(!visibleTopLevel([](QWidget *) { return true; }));
        QVERIFY(!layoutFile.isEmpty());
        QCOMPARE(fileHash(layoutFile), layoutHash);
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestSessionEnd test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sessionend.moc"
