#include "CReportCreator.h"

#include "CColorDialog.h"
#include "CPWItem.h"
#include "CPaperSizeDlg.h"
#include "CPaperSizeDlgWin.h"
#include "CPropertiesWidget.h"
#include "CREPageItem.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "FitWidgetToScreen.h"
#include "LayoutPictureBudget.h"
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportFile.h"
#include "ReportFolder.h"
#include "ReportGeometry.h"
#include "ReportPage.h"
#include "StyleKind.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDialog>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTreeWidget>

#include <memory>

namespace {
constexpr double unitsPerInch = 101.6; // page units are quarter millimetres
const QString reportExtension = QStringLiteral(".qkl");
constexpr int globalRowCount = 6;
} // namespace

CReportCreator::CReportCreator(ReportChartData *chartData, CStyleManager *style, int editMode, QDialog *host)
    : QWidget(host), host(host), chartData(chartData), style(style), editMode(editMode)
{
    setupUi(this);
    imageFolder = resourceDir() + QStringLiteral("/images/");
    host->setWindowFlags(Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    chosenBackground.color = Qt::white;
    chosenBackground.mode = -1; // nothing chosen

    connect(m_pOk, &QPushButton::clicked, this, &CReportCreator::OnOk);
    connect(m_pCancel, &QPushButton::clicked, this, &CReportCreator::OnCancel);

    editor = new CReportPE(chartData, style, editMode, nullptr);
    auto *pageLayout = new QHBoxLayout(wPageArea);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(editor);
    connect(editor, &CReportPE::itemDropped, this, &CReportCreator::OnAddField);
    connect(editor, &CReportPE::selectionChanged, this, &CReportCreator::OnPageSelectionChanged);

    setupToolButtons();
    buildFieldTree();

    style->applyStyleSheet(host, StyleDialog);
    // The tool buttons, the page editor and "Close" and "Save" share the general sheet. It is set
    // once on the column that holds them: a sheet set on each widget is parsed for each one. The
    // column and the page area themselves stay see-through, as the list sheet leaves them.
    layoutWidget->setStyleSheet(style->currentSheet(StyleSheetCatalogue::GeneralSheet)
                                + QStringLiteral(" #layoutWidget, #wPageArea { background: transparent; }"));
    style->applyStyleSheet(m_pSplitter, StyleList);
    style->applyStyleSheet(fieldsList, StyleTree);

    host->setWindowTitle(QStringLiteral("Graphics Charts Creator"));
    host->setMinimumSize(800, 500);
    placeOver(QRect());
    style->applyStyleSheet(l1, StyleLabel);
    style->applyStyleSheet(l2, StyleLabel);
    style->applyStyleSheet(l3, StyleLabel);
    style->applyStyleSheet(globalPropList, StylePropertyGrid);
    style->applyStyleSheet(propList, StylePropertyGrid);
    connect(propList, &CPropertiesWidget::dataChanged, this, &CReportCreator::OnPropertyChanged);
    connect(globalPropList, &CPropertiesWidget::dataChanged, this, &CReportCreator::OnGlobalPropertyChanged);
    enableToolButtons();
    fillGlobalProperties();
    fitSidePanel();
}

CReportCreator::~CReportCreator()
{
    delete editor;
    editor = nullptr;
}

void CReportCreator::setupToolButtons()
{
    const struct {
        QPushButton *button;
        const char *icon;
        const char *tip;
    } buttons[] = {
        {m_pZoomNormal, "bzoomn.png", "100%"},
        {m_pZoomIn, "bzoomi.png", "Zoom In"},
        {m_pZoomOut, "bzoomo.png", "Zoom Out"},
        {m_pGrid, "bgrid.png", "Show Grid"},
        {m_pSnap, "bsnap.png", "Snap to Grid"},
        {m_pBoundaries, "bbound.png", "Boundaries"},
        {m_pProperties, "bprops.png", "Graphics Charts Properties"},
        {m_pDelete, "bdelete.png", "Delete"},
        {m_pMoveToFront, "bbringfront.png", "Bring to Front"},
        {m_pMoveToBack, "bbringback.png", "Send to Back"},
    };
    for (const auto &entry : buttons) {
        entry.button->setIcon(QIcon(imageFolder + QLatin1String(entry.icon)));
        entry.button->setIconSize(QSize(20, 20));
        entry.button->setToolTip(QLatin1String(entry.tip));
    }
    connect(m_pZoomNormal, &QPushButton::clicked, editor, &CReportPE::OnZoomNormal);
    connect(m_pZoomIn, &QPushButton::clicked, editor, &CReportPE::OnZoomIn);
    connect(m_pZoomOut, &QPushButton::clicked, editor, &CReportPE::OnZoomOut);
    connect(m_pGrid, &QPushButton::clicked, editor, &CReportPE::OnGrid);
    connect(m_pSnap, &QPushButton::clicked, editor, &CReportPE::OnSnap);
    connect(m_pBoundaries, &QPushButton::clicked, editor, &CReportPE::OnBoundaries);
    connect(m_pProperties, &QPushButton::clicked, this, [this] { OnProperties(); });
    connect(m_pDelete, &QPushButton::clicked, this, &CReportCreator::OnDelete);
    connect(m_pMoveToFront, &QPushButton::clicked, editor, &CReportPE::moveToFrontSelItems);
    connect(m_pMoveToBack, &QPushButton::clicked, editor, &CReportPE::moveToBackSelItems);
}

void CReportCreator::placeOver(const QRect &opener)
{
    QScreen *screen = opener.isEmpty() ? nullptr : QGuiApplication::screenAt(opener.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
    // Room for the page at 100 % beside the field tree and both grids, never more than the screen.
    const QSize wanted(qMax(1000, area.width() * 9 / 10), qMax(640, area.height() * 9 / 10));
    const QSize size = wanted.boundedTo(area.size()).expandedTo(host->minimumSize());
    host->resize(size);
    resize(size);
    host->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    fitWidgetToScreen(host);
    fitSidePanel();
}

void CReportCreator::fitSidePanel()
{
    // The global grid shows all its rows; the item grid gets more of the rest than the field
    // tree, whose groups open only on demand.
    globalPropList->setMinimumHeight(globalPropList->heightForRows(globalRowCount));
    if (auto *column = qobject_cast<QBoxLayout *>(propList->parentWidget()->layout())) {
        column->setStretchFactor(fieldsList, 2);
        column->setStretchFactor(propList, 3);
    }
    // The side panel wide enough for the grids' captions and editors.
    const int side = qBound(360, width() / 4, 520);
    m_pSplitter->setSizes({qMax(1, width() - side), side});
}

void CReportCreator::refresh()
{
    enableToolButtons();
    fillGlobalProperties();
}

void CReportCreator::fillGlobalProperties()
{
    if (!chartData) {
        globalPropList->clearRows();
        return;
    }
    globalPropList->buildEditors({
        new CPWItem(QStringLiteral("Planetary Returns"), chartData, KindReturns),
        new CPWItem(QStringLiteral("Other"), chartData, KindCustomFlag),
        new CPWItem(QStringLiteral("Current Date"), chartData, KindReportDateTime),
        new CPWItem(QStringLiteral("Personal Settings"), chartData, KindPersonal),
        new CPWItem(QStringLiteral("Partner Settings"), chartData, KindPartner),
        new CPWItem(QStringLiteral("Kelmarith Settings"), chartData, KindChartSettings),
    });
}

void CReportCreator::OnGlobalPropertyChanged()
{
    const QVector<CPWItem *> &rows = globalPropList->currentRows();
    ReportChartData *data = rows.isEmpty() ? chartData : rows.first()->data;
    if (ReportPage *page = editor->currentPage()) {
        for (CREPageItem *frame : qAsConst(page->items))
            frame->chartData = data;
    }
    // The item grid's return moments follow the report's.
    rebuildItemGrid();
    editor->viewport()->update();
}

void CReportCreator::enableToolButtons()
{
    QList<CREPageItem *> selected;
    if (ReportPage *page = editor->currentPage())
        page->frameItems(selected, false);
    const bool any = !selected.isEmpty();
    m_pDelete->setEnabled(any);
    m_pMoveToFront->setEnabled(any);
    m_pMoveToBack->setEnabled(any);
}

void CReportCreator::OnDelete()
{
    editor->deleteSelected();
}

void CReportCreator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!baselineTaken)
        markUnmodified();
}

void CReportCreator::markUnmodified()
{
    baselineTaken = true;
    layoutAsRead.clear();
    dataBeforeRead.reset();
    unmodifiedBytes = ReportFile::withoutThumbnail(documentBytes());
}

bool CReportCreator::openFile(const QString &path, QString *reason)
{
    currentFile.clear();
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError || bytes.size() != file.size())
            bytes.clear();
    }
    if (bytes.isEmpty()) {
        editor->newDocument();
        if (reason)
            *reason = tr("The layout \"%1\" could not be read.").arg(path);
        refresh();
        return false;
    }
    // What the report's data were before the file's own set is read into them: the file is read
    // again from there when the close asks whether anything changed.
    auto dataBefore = chartData ? std::make_unique<ReportChartData>(*chartData) : nullptr;
    QDataStream stream(bytes);
    const int loaded = editor->load(stream);
    if (loaded != 0) {
        if (reason)
            *reason = loaded == ReportFile::picturesTooLarge
                ? tr("The layout \"%1\" was not opened: its pictures together would take more than %2 MB of memory.")
                      .arg(path)
                      .arg(LayoutPictureBudget::maxBytes / (1024 * 1024))
                : tr("The layout \"%1\" is damaged or of a newer version; it was left as it is.").arg(path);
        refresh();
        return false;
    }
    currentFile = path;
    refresh();
    // The report as read is the file's bytes, kept as they are: writing the report now only to
    // have something to compare with would hold up the window's opening.
    baselineTaken = true;
    unmodifiedBytes.clear();
    layoutAsRead = bytes;
    dataBeforeRead = std::move(dataBefore);
    return true;
}

bool CReportCreator::writeReport(CReportPE *editor, QIODevice *device)
{
    QDataStream stream(device);
    return editor->save(stream) == 0 && stream.status() == QDataStream::Ok;
}

QByteArray CReportCreator::documentBytes() const
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writeReport(editor, &buffer))
        return QByteArray();
    return bytes;
}

bool CReportCreator::isModified() const
{
    if (!baselineTaken)
        return false;
    const QByteArray now = ReportFile::withoutThumbnail(documentBytes());
    if (layoutAsRead.isEmpty())
        return now != unmodifiedBytes;
    // A layout of this version left as it was is written back byte for byte.
    if (now == ReportFile::withoutThumbnail(layoutAsRead))
        return false;
    return now != bytesAsRead();
}

QByteArray CReportCreator::bytesAsRead() const
{
    // The file read once more, into a document of its own and a copy of the data as they were
    // before it was first read: the report as it was opened, written as this program writes it
    // (an older version reads unchanged into other bytes than its own).
    ReportChartData data = dataBeforeRead ? *dataBeforeRead : ReportChartData();
    const ReportDocument &shown = editor->document();
    ReportDocument opened(chartData ? &data : nullptr, shown.resources, shown.editFlag);
    QDataStream in(layoutAsRead);
    if (ReportFile::load(in, opened) != 0)
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    if (ReportFile::save(out, opened) != 0 || out.status() != QDataStream::Ok)
        return QByteArray();
    return ReportFile::withoutThumbnail(bytes);
}

void CReportCreator::refuseSave(const QString &reason)
{
    QString text = QStringLiteral("Can't save report!");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    showMessage(style, QStringLiteral("Error"), text, nullptr);
}

void CReportCreator::refusePicture()
{
    showMessage(style, QStringLiteral("Error"),
                tr("The picture was not placed: with it, the pictures of this report would take more than %1 MB "
                   "of memory together, and the report could not be opened again. Use fewer or smaller pictures.")
                    .arg(LayoutPictureBudget::maxBytes / (1024 * 1024)),
                nullptr);
}

bool CReportCreator::OnOk()
{
    const QString name = editor->document().reportName;
    if (!ReportFolder::isSafeName(name)) {
        refuseSave(QStringLiteral("\"%1\" can't be a file name.").arg(name));
        return false;
    }
    const QString folder = ReportFolder::path();
    if (!QDir().mkpath(folder)) {
        refuseSave(QString());
        return false;
    }
    const QString base = folder + name;
    const QString current = currentFile.isEmpty() ? QString() : QFileInfo(currentFile).absoluteFilePath();
    QString target;
    for (int number = 0; number <= ReportFolder::highestNumber && target.isEmpty(); ++number) {
        const QString candidate = base + (number == 0 ? QString() : QString::number(number)) + reportExtension;
        if (!QFileInfo::exists(candidate) || QFileInfo(candidate).absoluteFilePath() == current)
            target = candidate;
    }
    if (target.isEmpty()) {
        refuseSave(QStringLiteral("Every numbered name of this report is taken."));
        return false;
    }

    // Only a complete file replaces the old one.
    const int result = ReportFile::saveFile(target, editor->document());
    if (result == ReportFile::picturesTooLarge) {
        refuseSave(tr("Its pictures together would take more than %1 MB of memory; use fewer or smaller pictures.")
                       .arg(LayoutPictureBudget::maxBytes / (1024 * 1024)));
        return false;
    }
    if (result != 0) {
        refuseSave(QString());
        return false;
    }
    saved = true;
    // The file this report was read from is replaced by the one under its new name; openFile()
    // only ever names a file it read whole.
    if (!current.isEmpty() && current != QFileInfo(target).absoluteFilePath())
        QFile::remove(current);
    currentFile = target;
    markUnmodified();
    return true;
}

int CReportCreator::askToSave()
{
    return askSaveChanges(style, QStringLiteral("Warning"), QStringLiteral("Save changes?"), this);
}

void CReportCreator::OnCancel()
{
    if (isModified()) {
        const int answer = askToSave();
        // Cancel, or a save that failed: the report stays open so that nothing is lost.
        if (answer < 0 || (answer == 0 && !OnOk()))
            return;
    }
    closing = true;
    host->close();
}

void CReportCreator::OnProperties(int xr, int yr, bool)
{
    auto *dialog = new CPaperSizeDlgWin(style, this);
    CPaperSizeDlg *form = dialog->form();
    ReportPage *page = editor->currentPage();
    const bool forNewReport = xr != -1 || yr != -1;
    if (!forNewReport && page) {
        form->setNameCheck(false);
        form->setPageSize(page->size().width() / unitsPerInch, page->size().height() / unitsPerInch);
    } else {
        if (!forNewReport)
            form->setNameCheck(false);
        constexpr double millimetresPerInch = 25.4;
        const QSizeF paper = newReportPaper.size(QPageSize::Millimeter) / millimetresPerInch;
        form->setPageSize(paper.width(), paper.height());
    }
    form->m_pReportName->setText(editor->document().reportName);
    // The proposed name is chosen whole, so that what the user types replaces it.
    form->m_pReportName->selectAll();
    form->m_pReportName->setFocus();
    connect(form, &CPaperSizeDlg::backgroundChanged, this, &CReportCreator::slotOnBackground);
    if (xr != -1 && yr != -1)
        dialog->move(xr + width() / 3, yr + height() / 3);
    dialog->exec();

    if (form->result != 0) {
        // A cancelled dialog changes nothing, not even the name.
        pageResult = -1;
    } else {
        editor->document().reportName = form->m_pReportName->text();
        if (page) {
            if (chosenBackground.mode >= 0) {
                // The background is counted in place of the page's own one.
                const QImage previous = page->backgroundImage;
                page->backgroundImage = chosenBackground.image;
                if (ReportFile::picturesFit(editor->document())) {
                    page->backgroundColor = chosenBackground.color;
                    page->backgroundMode = quint8(chosenBackground.mode);
                } else {
                    page->backgroundImage = previous;
                    refusePicture();
                }
            }
            page->setPageSize(QSizeF(roundToDecimals(form->width * unitsPerInch, 6),
                                     roundToDecimals(form->height * unitsPerInch, 6)));
        }
        editor->OnZoomNormal();
        pageResult = 0;
    }
    delete dialog;
}

void CReportCreator::slotOnBackground()
{
    auto *dialog = new CColorDialog(0, nullptr);
    background current;
    if (ReportPage *page = editor->currentPage()) {
        current.color = page->backgroundColor;
        current.image = page->backgroundImage;
        current.mode = page->backgroundMode == ReportPage::noBackground ? -1 : qint8(page->backgroundMode);
    }
    dialog->slotSetGround(current);
    dialog->slotUpdate();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
    chosenBackground = dialog->ground;
    dialog->hide();
    delete dialog;
}
