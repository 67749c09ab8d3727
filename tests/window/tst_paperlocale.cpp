#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "LayoutRenderer.h"
#include "MainWindowFixture.h"
#include "PrintFiles.h"
#include "PrintView.h"
#include "ReportPdf.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <functional>

// The paper of a saved report after the main window has started as the program starts it (the
// window puts Qt's default locale to C for its number forms): the user's locale settings for
// paper choose it, not that default, and the print page's New dialog proposes the same paper.
class TestPaperLocale : public QObject
{
    Q_OBJECT
    MainWindowFixture window;
    QTemporaryDir dir;

    // Runs `look` on the New dialog of the print page while it waits for its answer, then
    // cancels it.
    static void onNewReportDialog(const std::function<void(CPaperSizeDlgWin *)> &look)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<CPaperSizeDlgWin *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            seen = true;
            if (QTest::qWaitForWindowExposed(dialog))
                look(dialog);
            dialog->form()->OnCancel();
        });
        PrintView page;
        page.newLayout();
        QVERIFY2(seen, "no New dialog opened");
    }

    static void setVariable(const char *name, const QString &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value.toLocal8Bit());
    }

private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a default printer chooses the paper");
        QVERIFY(dir.isValid());
        QVERIFY(window.open(QSize(1280, 800)));
        window.hideStartMessages();
    }
    void cleanupTestCase() { window.close(); }

    void paperOfTheLocale_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcPaper");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("paper"); // as pdfinfo names it
        QTest::newRow("en_US") << "" << "" << "en_US.UTF-8" << "letter";
        QTest::newRow("en_US everywhere") << "" << "en_US.UTF-8" << "en_US.UTF-8" << "letter";
        QTest::newRow("en_GB") << "" << "" << "en_GB.UTF-8" << "A4";
        QTest::newRow("en_GB, paper en_US") << "" << "en_US.UTF-8" << "en_GB.UTF-8" << "letter";
        QTest::newRow("en_US, paper en_GB") << "" << "en_GB.UTF-8" << "en_US.UTF-8" << "A4";
        QTest::newRow("en_CA") << "" << "" << "en_CA.UTF-8" << "letter";
        QTest::newRow("fr_CA") << "" << "" << "fr_CA.UTF-8" << "letter";
        QTest::newRow("es_MX") << "" << "" << "es_MX.UTF-8" << "letter";
        QTest::newRow("de_DE") << "" << "" << "de_DE.UTF-8" << "A4";
        QTest::newRow("LC_ALL over LC_PAPER") << "en_GB.UTF-8" << "en_US.UTF-8" << "en_US.UTF-8" << "A4";
        QTest::newRow("LC_ALL=C names no paper") << "C" << "" << "en_US.UTF-8" << "letter";
        QTest::newRow("nothing named") << "C.UTF-8" << "" << "" << "A4";
    }
    void paperOfTheLocale()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcPaper);
        QFETCH(QString, lang);
        QFETCH(QString, paper);
        const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_PAPER"), qgetenv("LANG")};
        setVariable("LC_ALL", lcAll);
        setVariable("LC_PAPER", lcPaper);
        setVariable("LANG", lang);
        LayoutRenderer::Page page;
        page.size = QSize(629, 890);
        {
            QPainter painter(&page.picture);
            painter.fillRect(QRect(QPoint(0, 0), page.size), Qt::black);
        }
        const QString pdf = dir.filePath(QStringLiteral("paper.pdf"));
        QString error;
        const bool written = ReportPdf::write(pdf, {page}, &error);
        QString proposed;
        onNewReportDialog([&](CPaperSizeDlgWin *dialog) { proposed = dialog->form()->m_pPaperSizes->currentText(); });
        qputenv("LC_ALL", saved[0]);
        qputenv("LC_PAPER", saved[1]);
        qputenv("LANG", saved[2]);
        QVERIFY2(written, qPrintable(error));
        const QString size = PrintFiles::pdfInfo(pdf, QStringLiteral("Page size"));
        QVERIFY2(size.endsWith(QLatin1Char('(') + paper + QLatin1Char(')')), qPrintable(size));
        QVERIFY2(proposed.startsWith(paper, Qt::CaseInsensitive), qPrintable(proposed));
    }

    // The title the New dialog proposes is chosen whole, with the keys in its field: what the
    // user types takes its place.
    void newReportTitleIsReplacedByTyping()
    {
        QString proposed;
        QString typed;
        onNewReportDialog([&](CPaperSizeDlgWin *dialog) {
            QLineEdit *title = dialog->form()->m_pReportName;
            proposed = title->text();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Natal chart"));
            typed = title->text();
        });
        QVERIFY(!proposed.isEmpty());
        QCOMPARE(typed, QStringLiteral("Natal chart"));
    }
};

int main(int argc, char **argv)
{
    // Without a display there is no OpenGL; the software scene graph draws the same items.
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication app(argc, argv);
    TestPaperLocale test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_paperlocale.moc"
