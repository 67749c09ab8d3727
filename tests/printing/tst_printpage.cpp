#include "AppSettings.h"
#include "CInfoDlg.h"
#include "CInfoDlgWin.h"
#include "ChartItemWait.h"
#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CREPageItem.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "DefaultLayouts.h"
#include "GlobalOptions.h"
#include "LayoutCache.h"
#include "Mediator.h"
#include "PrintFiles.h"
#include "PrintLayouts.h"
#include "PrintView.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportResources.h"
#include "ReportFolder.h"
#include "ReportItemType.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <memory>
#include <utility>

using PrintFiles::contentOf;
using PrintFiles::pdfInfo;
using PrintFiles::writeBytes;

namespace {

// Answers the modal windows that come up, in turn: a message box is pressed Ok (Yes) after the
// hook has run while it was up, a designer window is closed. Records the boxes' texts.
class ModalAnswerer : public QObject
{
public:
    explicit ModalAnswerer(std::function<void()> whileUp = {}) : whileUp(std::move(whileUp))
    {
        connect(&timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (this->whileUp) {
                auto hook = std::move(this->whileUp);
                this->whileUp = nullptr;
                hook();
            }
            if (auto *box = qobject_cast<CInfoDlgWin *>(modal)) {
                texts << box->body()->winText->text();
                box->body()->m_pOk->click();
            } else if (auto *designer = qobject_cast<CReportCreatorWin *>(modal)) {
                ++designers;
                designer->close();
            }
        });
        timer.start(5);
    }
    QStringList texts;
    int designers = 0;

private:
    std::function<void()> whileUp;
    QTimer timer;
};

// Takes the files the page asks the desktop to open.
class OpenedFiles : public QObject
{
    Q_OBJECT
public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QStringList files;
public slots:
    void open(const QUrl &url) { files << url.toLocalFile(); }
};

// Keeps the warnings of the picture player ("QPicture::play: Format error" and the like), from
// whichever thread they come: the preview and the cache writer play pages on workers, where a
// page that does not replay would only leave a sheet blank. Each one fails the test it came in.
namespace PictureWarnings {
QMutex mutex;
QStringList seen;
QtMessageHandler previous = nullptr;

void keep(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg && message.startsWith(QLatin1String("QPicture"))) {
        QMutexLocker lock(&mutex);
        seen << message;
    }
    previous(type, context, message);
}

QStringList take()
{
    QMutexLocker lock(&mutex);
    return std::exchange(seen, QStringList());
}
} // namespace PictureWarnings

} // namespace

// The print page's item: its layout list and choice, the save path and its faults, and that no
// operation runs into another one.
class TestPrintPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void listAndChoice();
    void choiceKeptByFileName();
    void previewShownAtFirstPaint();
    void previewDrawnOnAWorker();
    void presentRenderedAnewWhenOpened();
    void incompleteRenderShownNotCached();
    void renderCancelled_data();
    void renderCancelled();
    void newAndDeletedLayouts();
    void defaultsChosenAfterInstall();
    void saveAppendsSuffix();
    void saveFailuresKeepTheOldFile_data();
    void saveFailuresKeepTheOldFile();
    void multiPageLayout();
    void pdfWrittenWhileTheWindowAnswers();
    void noReentryWhileRendering();
    void noReentryWhileEditing();
    void editRefusesUnreadableLayouts_data();
    void editRefusesUnreadableLayouts();
    void aNewReportStartsFromTheApplicationsData();
    void dataChangeDropsTheRenders();
    void newerDataWinsOverARunningRender();

private:
    std::unique_ptr<PrintView> makeView();
    QString layoutPath(const QString &name) const { return folder + name + QStringLiteral(".qkl"); }

    QString folder;
    QTemporaryDir dir;
};

void TestPrintPage::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    folder = ReportFolder::path();
    QVERIFY(dir.isValid());
    PictureWarnings::previous = qInstallMessageHandler(PictureWarnings::keep);
}

void TestPrintPage::cleanupTestCase()
{
    qInstallMessageHandler(PictureWarnings::previous);
}

void TestPrintPage::init()
{
    TestEnvironment::clearSettings();
    QDir(folder).removeRecursively();
    QDir(LayoutCache::folder()).removeRecursively();
    QVERIFY(QDir().mkpath(folder));
    // The shipped layouts stay out unless a test asks for them.
    AppSettings *settings = AppSettings::instance();
    AppSettings::setLastVersionWhereCopyDefaultChart(*settings, GlobalOptions::versionProgram());
    AppSettings::release();
}

void TestPrintPage::cleanup()
{
    QCOMPARE(Mediator::useCount(), 0);
    // The page is gone, and its workers with it: every page they played has been played.
    const QStringList warnings = PictureWarnings::take();
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

std::unique_ptr<PrintView> TestPrintPage::makeView()
{
    auto view = std::make_unique<PrintView>();
    view->setSize(QSizeF(600, 400));
    return view;
}

void TestPrintPage::listAndChoice()
{
    for (const char *name : {"Beta", "Alpha", "a.b", "a.c"})
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QLatin1String(name))));
    QVERIFY(writeBytes(folder + QStringLiteral("notes.txt"), "not a layout"));
    auto view = makeView();
    // Two files whose names differ only after the first dot are one layout.
    QCOMPARE(view->listLayout(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("a")}));
    QVERIFY(view->isEdit());
    QCOMPARE(view->indexLayout(), 0);

    QSignalSpy changed(view.get(), &PrintView::indexLayoutChanged);
    view->setIndexLayout(0);
    QCOMPARE(changed.count(), 0);
    view->setIndexLayout(1);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(view->currentLayoutPath(), layoutPath(QStringLiteral("Beta")));
    QTRY_COMPARE(view->previewPages().size(), 1); // rendered when chosen, its cache written on a worker
    view->setIndexLayout(7);
    QCOMPARE(view->indexLayout(), 0);
    // The choice is kept for the next start.
    view.reset();
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Gamma"))));
    view = makeView();
    view->setIndexLayout(1);
    view.reset();
    view = makeView();
    QCOMPARE(view->indexLayout(), 1);

    // No layouts: nothing chosen, nothing to edit.
    view.reset();
    QDir(folder).removeRecursively();
    view = makeView();
    QCOMPARE(view->indexLayout(), -1);
    QVERIFY(view->listLayout().isEmpty());
    QVERIFY(!view->isEdit());
    QVERIFY(!view->saveReportTo(dir.filePath(QStringLiteral("none.pdf"))));
}

namespace {
// The preview as the page paints it at once, whether or not its sheets have been drawn.
QImage paintedNow(PrintView &view)
{
    QImage image(view.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(&painter);
    return image;
}

// The preview as the page paints it once its sheets have been drawn.
QImage previewOf(PrintView &view)
{
    if (!QTest::qWaitFor([&] { return !view.isPreviewPending(); }))
        qWarning("the preview is never drawn");
    QImage image(view.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view.paint(&painter);
    return image;
}
} // namespace

// The chosen layout is the same file at the next start, whatever layouts were added meanwhile;
// a settings store of an older version, which kept only the position, still chooses by it.
void TestPrintPage::choiceKeptByFileName()
{
    for (const char *name : {"Beta", "Delta"})
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QLatin1String(name))));
    auto view = makeView();
    view->setIndexLayout(1);
    view.reset();
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    view = makeView();
    QCOMPARE(view->currentLayoutPath(), layoutPath(QStringLiteral("Delta")));

    view.reset();
    AppSettings *settings = AppSettings::instance();
    settings->remove(QStringLiteral("settings/printLayoutFile"));
    AppSettings::setIndexPrintView(*settings, 1);
    AppSettings::release();
    view = makeView();
    QCOMPARE(view->currentLayoutPath(), layoutPath(QStringLiteral("Beta")));
}

// At the next start the chosen layout's cached page shows at the first paint.
void TestPrintPage::previewShownAtFirstPaint()
{
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    {
        auto first = makeView();
        first->repaint();
        QTRY_COMPARE(first->previewPages().size(), 1);
    }
    auto view = makeView();
    QCOMPARE(view->previewPages().size(), 1);
    const QImage preview = previewOf(*view);
    // The middle of the sheet is white paper.
    QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::white));
}

// The sheets are drawn on a worker: the page's paint only shows what is finished, a page left
// meanwhile drops the drawing, and coming back draws them anew.
void TestPrintPage::previewDrawnOnAWorker()
{
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Beta"))));
    auto view = makeView();
    view->repaint();
    QVERIFY(previewOf(*view).pixelColor(300, 200) == QColor(Qt::white));
    view->setIndexLayout(1);
    QVERIFY(view->isPreviewPending());
    // Until the worker hands the new sheets over, the paint shows the old ones.
    QCOMPARE(paintedNow(*view).pixelColor(300, 200), QColor(Qt::white));
    QTRY_COMPARE(view->previewPages().size(), 1);
    view->setVisible(false);
    QVERIFY(!view->isPreviewPending());
    view->setVisible(true);
    QVERIFY(view->isPreviewPending());
    QCOMPARE(paintedNow(*view).pixelColor(300, 200), QColor(Qt::transparent));
    QCOMPARE(previewOf(*view).pixelColor(300, 200), QColor(Qt::white));
}

// With Now on, opening the page renders a layout that shows the report's moment anew, rather
// than showing the moment of its cached render; a layout that shows none of it keeps its cache,
// and so does every layout while a moment is chosen.
void TestPrintPage::presentRenderedAnewWhenOpened()
{
    QVERIFY(PrintLayouts::writeItem(layoutPath(QStringLiteral("Moment")), ItemText, QStringLiteral("#chart_moment")));
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Name"))));
    Mediator *mediator = Mediator::instance();
    const auto release = qScopeGuard([mediator] {
        mediator->stopRenewal();
        Mediator::release();
    });
    auto view = makeView();
    const auto writtenAfterOpening = [&] {
        if (!QTest::qWaitFor([&] { return view->previewPages().size() == 1; }))
            return false;
        const QDateTime before = QFileInfo(view->previewPages().constFirst()).lastModified();
        QTest::qWait(50);
        view->setVisible(false);
        view->setVisible(true);
        view->repaint();
        // The cache is written on a worker: given the time to land.
        QTest::qWait(400);
        return QFileInfo(view->previewPages().value(0)).lastModified() > before;
    };
    QCOMPARE(view->currentLayoutPath(), layoutPath(QStringLiteral("Moment")));
    view->repaint();
    QTRY_COMPARE(view->previewPages().size(), 1);
    QVERIFY(!writtenAfterOpening());
    mediator->startRenewal();
    QVERIFY(mediator->followsPresent());
    QVERIFY(writtenAfterOpening());
    QVERIFY(writtenAfterOpening());
    view->setIndexLayout(1);
    // Rendered once since the start, the name alone is not rendered again.
    QVERIFY(!writtenAfterOpening());
    QVERIFY(!writtenAfterOpening());
    view->setIndexLayout(0);
    mediator->stopRenewal();
    QVERIFY(!writtenAfterOpening());
}

// A render whose item did not finish in time is shown but never cached: the next start renders
// anew instead of showing the "No data" note again.
void TestPrintPage::incompleteRenderShownNotCached()
{
    QVERIFY(PrintLayouts::writeItem(layoutPath(QStringLiteral("Slow")), ItemGraph, QStringLiteral("Graph"),
                                    [](ReportChartData &, CREPageItem *item) {
                                        item->pointsProperties[PropertyPoints] = 2000000;
                                    }));
    ChartItemWait::setTimeScale(0.02);
    auto view = makeView();
    QSignalSpy rendering(view.get(), &PrintView::renderingItemChanged);
    view->repaint();
    QTRY_COMPARE(rendering.count(), 2); // the graph, then none
    QVERIFY(view->previewPages().isEmpty());
    const QImage preview = previewOf(*view);
    QCOMPARE(preview.pixelColor(preview.width() / 2, preview.height() / 2), QColor(Qt::white));
    view.reset();
    view = makeView();
    QSignalSpy renderingAgain(view.get(), &PrintView::renderingItemChanged);
    view->repaint();
    QTRY_COMPARE(renderingAgain.count(), 2);
    ChartItemWait::setTimeScale(1.0);
    QVERIFY(view->previewPages().isEmpty());
}

void TestPrintPage::renderCancelled_data()
{
    QTest::addColumn<bool>("anotherLayout");
    QTest::newRow("another layout chosen") << true;
    QTest::newRow("page left") << false;
}

// A render that waits for a slow item ends at once when another layout is chosen or the page is
// left: the item it paints is shown meanwhile, nothing of it is cached or shown, no box comes up.
void TestPrintPage::renderCancelled()
{
    QFETCH(bool, anotherLayout);
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    const QString slow = layoutPath(QStringLiteral("Slow"));
    QVERIFY(PrintLayouts::writeItem(slow, ItemGraph, QStringLiteral("Graph"), [](ReportChartData &, CREPageItem *item) {
        item->pointsProperties[PropertyPoints] = 2000000;
    }));
    auto view = makeView();
    PrintView *page = view.get();
    QStringList shownItems;
    connect(page, &PrintView::renderingItemChanged, page, [&] {
        shownItems << page->renderingItem();
        if (page->renderingItem() == QLatin1String("Graph")) {
            QTimer::singleShot(50, page, [&] {
                QVERIFY(page->isRendering());
                if (anotherLayout)
                    page->setIndexLayout(0);
                else
                    page->cancelRender();
            });
        }
    });
    ModalAnswerer answerer;
    QElapsedTimer clock;
    clock.start();
    page->setIndexLayout(1);
    // Far sooner than the graph's own wait of seven seconds would end.
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(shownItems, QStringList({QStringLiteral("Graph"), QString()}));
    QVERIFY(answerer.texts.isEmpty());
    QVERIFY(LayoutCache::pages(LayoutCache::folder(), slow).isEmpty());
    QCOMPARE(page->indexLayout(), anotherLayout ? 0 : 1);
    QVERIFY(!page->isBusy());
}

// A layout that appears (made in the designer) becomes the chosen one; after a deletion the
// same position stays chosen, or the first when it is gone, and whatever it now holds is shown.
void TestPrintPage::newAndDeletedLayouts()
{
    for (const char *name : {"Alpha", "Beta", "Delta"})
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QLatin1String(name))));
    auto view = makeView();
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Zeta"))));
    view->printListLayout();
    QCOMPARE(view->indexLayout(), 3);
    QTRY_COMPARE(view->previewPages().size(), 1);

    view->setIndexLayout(1);
    QTRY_COMPARE(view->previewPages().size(), 1);
    const QStringList betaPages = view->previewPages();
    {
        ModalAnswerer answerer;
        view->deleteLayout(QStringLiteral("Beta"));
        QCOMPARE(answerer.texts, QStringList(QStringLiteral("Do you want to remove \"Beta\"?")));
    }
    QVERIFY(!QFile::exists(layoutPath(QStringLiteral("Beta"))));
    QVERIFY(!QFile::exists(betaPages.first()));
    QCOMPARE(view->indexLayout(), 1);
    QCOMPARE(view->currentLayoutPath(), layoutPath(QStringLiteral("Delta")));
    QTRY_COMPARE(view->previewPages().size(), 1);

    view->setIndexLayout(2);
    {
        ModalAnswerer answerer;
        view->deleteLayout(QStringLiteral("Zeta"));
    }
    QCOMPARE(view->indexLayout(), 0);
    QCOMPARE(view->listLayout(), QStringList({QStringLiteral("Alpha"), QStringLiteral("Delta")}));
}

// The first start of a new version installs the shipped layouts and shows the natal report.
void TestPrintPage::defaultsChosenAfterInstall()
{
    const QStringList shipped = QDir(DefaultLayouts::folder()).entryList({QStringLiteral("*.qkl")});
    if (!shipped.contains(QStringLiteral("Natal.qkl")))
        QSKIP("no shipped natal layout");
    AppSettings *settings = AppSettings::instance();
    AppSettings::setLastVersionWhereCopyDefaultChart(*settings, QStringLiteral("0.0.1"));
    AppSettings::release();
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Aaa"))));
    auto view = makeView();
    QCOMPARE(view->listLayout().size(), shipped.size() + 1);
    QCOMPARE(view->listLayout().at(view->indexLayout()), QStringLiteral("Natal"));
}

void TestPrintPage::saveAppendsSuffix()
{
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    const QString name = dir.filePath(QStringLiteral("report"));
    QVERIFY(writeBytes(name, "a file of the user's without suffix"));
    auto view = makeView();
    OpenedFiles opened;
    QSignalSpy finished(view.get(), &PrintView::operationFinised);
    QVERIFY(view->saveReportTo(name));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(contentOf(name), QByteArray("a file of the user's without suffix"));
    QCOMPARE(pdfInfo(name + QStringLiteral(".pdf"), QStringLiteral("Pages")), QStringLiteral("1"));
    QCOMPARE(opened.files, QStringList(name + QStringLiteral(".pdf")));
}

void TestPrintPage::saveFailuresKeepTheOldFile_data()
{
    QTest::addColumn<bool>("damagedLayout");
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<QString>("message");
    QTest::newRow("layout unreadable") << true << false << "is damaged";
    QTest::newRow("file not writable") << false << true << "could not be saved";
}

void TestPrintPage::saveFailuresKeepTheOldFile()
{
    QFETCH(bool, damagedLayout);
    QFETCH(bool, targetIsFolder);
    QFETCH(QString, message);
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    auto view = makeView();
    if (damagedLayout)
        QVERIFY(writeBytes(layoutPath(QStringLiteral("Alpha")), "damaged"));
    const QString target = dir.filePath(targetIsFolder ? QStringLiteral("folder.pdf") : QStringLiteral("old.pdf"));
    if (targetIsFolder)
        QVERIFY(QDir().mkpath(target));
    else
        QVERIFY(writeBytes(target, "the old report"));

    OpenedFiles opened;
    QSignalSpy finished(view.get(), &PrintView::operationFinised);
    ModalAnswerer answerer;
    QVERIFY(!view->saveReportTo(target));
    QCOMPARE(answerer.texts.size(), 1);
    QVERIFY2(answerer.texts.first().contains(message), qPrintable(answerer.texts.first()));
    QVERIFY(opened.files.isEmpty());
    QCOMPARE(finished.count(), 1);
    if (targetIsFolder)
        QVERIFY(QFileInfo(target).isDir());
    else
        QCOMPARE(contentOf(target), QByteArray("the old report"));
}

void TestPrintPage::multiPageLayout()
{
    QVERIFY(PrintLayouts::write(layoutPath(QStringLiteral("Pages")), {{{ItemText}}, {{ItemText}}, {{ItemText}}}));
    auto view = makeView();
    view->repaint();
    QTRY_COMPARE(view->previewPages().size(), 3);
    OpenedFiles opened;
    const QString pdf = dir.filePath(QStringLiteral("pages.pdf"));
    QVERIFY(view->saveReportTo(pdf));
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
}

// The PDF is written on a worker while the window goes on answering; a second save asked for
// meanwhile is refused, so an older save never writes over a newer one.
void TestPrintPage::pdfWrittenWhileTheWindowAnswers()
{
    QVERIFY(PrintLayouts::write(layoutPath(QStringLiteral("Pages")), {{{ItemText}}, {{ItemText}}, {{ItemText}}}));
    auto view = makeView();
    PrintView *page = view.get();
    const QString pdf = dir.filePath(QStringLiteral("answering.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    int turnsWhileSaving = 0;
    QTimer beat;
    beat.setInterval(0);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        if (!page->isBusy())
            return;
        ++turnsWhileSaving;
        QVERIFY(!page->saveReportTo(second));
    });
    beat.start();
    OpenedFiles opened;
    QVERIFY(page->saveReportTo(pdf));
    beat.stop();
    QVERIFY(turnsWhileSaving > 0);
    QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("3"));
    QVERIFY(!QFile::exists(second));
    QCOMPARE(opened.files, QStringList(pdf));
}

// While a render waits (here in its error box), the page's operations are refused or wait, and
// the data source stays.
void TestPrintPage::noReentryWhileRendering()
{
    for (const char *name : {"Alpha", "Beta"})
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QLatin1String(name))));
    auto view = makeView();
    QVERIFY(writeBytes(layoutPath(QStringLiteral("Alpha")), "damaged"));
    PrintView *page = view.get();
    const QString pdf = dir.filePath(QStringLiteral("reentry.pdf"));
    bool poked = false;
    ModalAnswerer answerer([&] {
        QVERIFY(page->isBusy());
        ReportChartData *data = page->chartData();
        QVERIFY(data);
        page->refresh();
        QVERIFY(!page->saveReportTo(pdf));
        page->deleteLayout(QStringLiteral("Beta"));
        page->editLayout(QStringLiteral("Beta"));
        page->newLayout();
        page->setIndexLayout(1);
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Gamma"))));
        emit Mediator::instance()->printListLayout();
        Mediator::release();
        QCOMPARE(page->chartData(), data);
        QCOMPARE(page->indexLayout(), 0);
        QCOMPARE(page->listLayout().size(), 2);
        poked = true;
    });
    page->refresh();
    QVERIFY(poked);
    QCOMPARE(answerer.texts.size(), 1); // the render's own error; nothing else ran
    QCOMPARE(answerer.designers, 0);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(QFile::exists(layoutPath(QStringLiteral("Beta"))));
    // What waited has run: the list was read anew (Gamma, new, is chosen), then the choice made.
    QCOMPARE(page->listLayout().size(), 3);
    QCOMPARE(page->indexLayout(), 1);
    QVERIFY(!page->isBusy());
}

// While the designer is open neither a data change nor a choice replaces the page's data source.
void TestPrintPage::noReentryWhileEditing()
{
    for (const char *name : {"Alpha", "Beta"})
        QVERIFY(PrintLayouts::writeSimple(layoutPath(QLatin1String(name))));
    auto view = makeView();
    PrintView *page = view.get();
    bool poked = false;
    ModalAnswerer answerer([&] {
        ReportChartData *data = page->chartData();
        emit Mediator::instance()->printListLayout();
        Mediator::release();
        page->setIndexLayout(1);
        page->refresh();
        QCOMPARE(page->chartData(), data);
        QCOMPARE(page->indexLayout(), 0);
        poked = true;
    });
    page->editLayout(QStringLiteral("Alpha"));
    QVERIFY(poked);
    QCOMPARE(answerer.designers, 1);
    QCOMPARE(page->indexLayout(), 1);
}

void TestPrintPage::editRefusesUnreadableLayouts_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("twelve flipped bytes") << "flipped";
    QTest::newRow("a newer version") << "newer";
}

// Edit of a layout that does not read whole says why and opens nothing; the layout stays as it
// was and no other file appears.
void TestPrintPage::editRefusesUnreadableLayouts()
{
    QFETCH(QString, damage);
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    QByteArray bytes = contentOf(layoutPath(QStringLiteral("Alpha")));
    // After the magic ("KelmarithReportFile->" with its length and NUL) comes the version.
    const int versionAt = 4 + 22;
    if (damage == QLatin1String("newer")) {
        bytes[versionAt + 3] = char(bytes.at(versionAt + 3) + 1);
    } else {
        for (int i = versionAt + 4; i < versionAt + 16; ++i)
            bytes[i] = char(~bytes.at(i));
    }
    QVERIFY(writeBytes(layoutPath(QStringLiteral("Alpha")), bytes));
    auto view = makeView();
    const QStringList before = QDir(folder).entryList(QDir::Files);
    ModalAnswerer answerer;
    view->editLayout(QStringLiteral("Alpha"));
    QCOMPARE(answerer.designers, 0);
    QVERIFY(!answerer.texts.isEmpty());
    QVERIFY2(answerer.texts.last().contains(QStringLiteral("damaged or of a newer version")),
             qPrintable(answerer.texts.last()));
    QCOMPARE(contentOf(layoutPath(QStringLiteral("Alpha"))), bytes);
    QCOMPARE(QDir(folder).entryList(QDir::Files), before);
    QVERIFY(!view->isBusy());
}

// The print page's data record holds the own person of the layout it last rendered; a new
// report starts from the application's data all the same.
void TestPrintPage::aNewReportStartsFromTheApplicationsData()
{
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Alpha"))));
    auto view = makeView();
    view->repaint();
    // The render runs after the page switch has returned.
    QTRY_COMPARE(view->previewPages().size(), 1);
    QVERIFY(view->chartData());
    QVERIFY(view->chartData()->isCustom());
    QCOMPARE(view->chartData()->customPersonalData().name, QString::fromUtf8(PrintLayouts::personName));

    bool seen = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *pageDialog = qobject_cast<CPaperSizeDlgWin *>(modal)) {
            pageDialog->form()->m_pReportName->setText(QStringLiteral("Fresh"));
            pageDialog->form()->m_pOk->click();
        } else if (auto *designer = qobject_cast<CReportCreatorWin *>(modal)) {
            if (!designer->isVisible())
                return;
            const ReportChartData *data = designer->creator()->pageEditor()->chartData();
            QVERIFY(!data->isCustom());
            QVERIFY(data->customPersonalData().name != QString::fromUtf8(PrintLayouts::personName));
            QVERIFY(data->returnDates.isEmpty());
            seen = true;
            designer->creator()->OnOk();
            designer->close();
        }
    });
    poll.start(5);
    view->newLayout();
    QVERIFY(seen);
    // The saved report holds the application's data, not the other layout's person.
    ReportChartData read;
    ReportResources resources;
    ReportDocument document(&read, &resources, false);
    QCOMPARE(ReportFile::loadFile(layoutPath(QStringLiteral("Fresh")), document), 0);
    QVERIFY(!read.isCustom());
    QVERIFY(read.customPersonalData().name != QString::fromUtf8(PrintLayouts::personName));
}

// A change of the application's data (a full update) leaves no page of the data before: the page
// shown is rendered anew at once, every other cache goes and is rendered when next shown. Other
// updates (the clock's, a page's) keep them.
void TestPrintPage::dataChangeDropsTheRenders()
{
    QVERIFY(PrintLayouts::writeItem(layoutPath(QStringLiteral("Moment")), ItemText, QStringLiteral("#chart_moment")));
    QVERIFY(PrintLayouts::writeSimple(layoutPath(QStringLiteral("Name"))));
    Mediator *mediator = Mediator::instance();
    const auto release = qScopeGuard([] { Mediator::release(); });
    auto view = makeView();
    const auto broadcast = [&](TypeUpdate type) {
        emit mediator->dataUpdate(PersonalData(), PersonalData(), PersonalData(), type);
    };
    const auto writtenAt = [&] { return QFileInfo(view->previewPages().value(0)).lastModified(); };
    view->repaint();
    QTRY_COMPARE(view->previewPages().size(), 1);
    view->setIndexLayout(1);
    QTRY_COMPARE(view->previewPages().size(), 1);
    const QDateTime first = writtenAt();

    QTest::qWait(50);
    broadcast(UpdateRenewal);
    broadcast(UpdatePrint);
    QTest::qWait(300);
    QCOMPARE(writtenAt(), first);

    broadcast(UpdateAll);
    QVERIFY(view->previewPages().isEmpty());
    QTRY_COMPARE(view->previewPages().size(), 1);
    QVERIFY(writtenAt() > first);

    // The other layout's cache went with the change; it is rendered when chosen.
    view->setVisible(false);
    broadcast(UpdateAll);
    QVERIFY(view->previewPages().isEmpty());
    QTest::qWait(300);
    QVERIFY(view->previewPages().isEmpty());
    view->setVisible(true);
    view->setIndexLayout(0);
    QTRY_COMPARE(view->previewPages().size(), 1);
}

// A change of the data while a render runs (here while its graph calculates): that render, of the
// data before, ends, and what stays shown and cached is a render of the new data, never the older.
void TestPrintPage::newerDataWinsOverARunningRender()
{
    // The graph covers the month of the main window's moment, named on its date axis.
    QVERIFY(PrintLayouts::writeItem(layoutPath(QStringLiteral("Month")), ItemGraph, QStringLiteral("Graph"),
                                    [](ReportChartData &data, CREPageItem *item) {
                                        data.custom = false;
                                        item->pointsProperties[PropertyPoints] = 400;
                                    }));
    Mediator *mediator = Mediator::instance();
    const auto release = qScopeGuard([] { Mediator::release(); });
    mediator->setCalculateDate(QDateTime(QDate(2030, 1, 15), QTime(12, 0), Qt::UTC));
    auto view = makeView();
    PrintView *page = view.get();
    int graphRenders = 0;
    connect(page, &PrintView::renderingItemChanged, page, [&] {
        if (page->renderingItem() == QLatin1String("Graph") && ++graphRenders == 1)
            mediator->setCalculateDate(QDateTime(QDate(2031, 7, 15), QTime(12, 0), Qt::UTC));
    });
    const auto shownTexts = [&] {
        QFile file(page->previewPages().value(0));
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        QStringList texts;
        QXmlStreamReader reader(&file);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::Characters && !reader.isWhitespace())
                texts << reader.text().toString();
        }
        return texts.join(QLatin1Char('|'));
    };
    view->repaint();
    QTRY_VERIFY_WITH_TIMEOUT(graphRenders == 2 && !page->isBusy() && page->previewPages().size() == 1, 20000);
    QTRY_VERIFY(!shownTexts().isEmpty());
    QVERIFY2(shownTexts().contains(QLatin1String("2031")) && !shownTexts().contains(QLatin1String("2030")),
             qPrintable(shownTexts()));
    QVERIFY(page->chartData());
    QCOMPARE(page->chartData()->dateTime().date(), QDate(2031, 7, 15));
    // Nothing of the older render lands later.
    QTest::qWait(300);
    QCOMPARE(graphRenders, 2);
    QVERIFY2(shownTexts().contains(QLatin1String("2031")) && !shownTexts().contains(QLatin1String("2030")),
             qPrintable(shownTexts()));
}

QTEST_MAIN(TestPrintPage)
#include "tst_printpage.moc"
