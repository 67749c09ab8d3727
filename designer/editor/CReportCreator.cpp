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
#include "MessageBoxes.h"
#include "Paths.h"
#include "ReportDocument.h"
#include "ReportFolder.h"
#include "ReportGeometry.h"
#include "ReportPage.h"
#include "StreamVersion.h"
#include "StyleKind.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDesktopWidget>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <cstdio>
#include <unistd.h>

namespace {
constexpr double unitsPerInch = 101.6; // page units are quarter millimetres
const QString reportExtension = QStringLiteral(".qkl");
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
    style->applyStyleSheet(m_pOk, StyleButton);
    style->applyStyleSheet(m_pCancel, StyleButton);
    style->applyStyleSheet(m_pSplitter, StyleList);
    style->applyStyleSheet(fieldsList, StyleTree);
    style->applyStyleSheet(editor, StylePageView);

    host->setWindowTitle(QStringLiteral("Graphics Charts Creator"));
    host->setMinimumSize(800, 500);
    host->resize(1000, 640);
    resize(1000, 640);
    placeHost();
    style->applyStyleSheet(l1, StyleLabel);
    style->applyStyleSheet(l2, StyleLabel);
    style->applyStyleSheet(l3, StyleLabel);
    style->applyStyleSheet(globalPropList, StylePropertyGrid);
    style->applyStyleSheet(propList, StylePropertyGrid);
    connect(propList, &CPropertiesWidget::dataChanged, this, &CReportCreator::OnPropertyChanged);
    connect(globalPropList, &CPropertiesWidget::dataChanged, this, &CReportCreator::OnGlobalPropertyChanged);
    enableToolButtons();
    fillGlobalProperties();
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
        style->applyStyleSheet(entry.button, StyleButton);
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

void CReportCreator::placeHost()
{
    QWidget *parent = host->parentWidget();
    const QRect area = parent ? parent->geometry() : QApplication::desktop()->geometry();
    const int x = qMax(0, (parent ? area.x() : 0) + (area.width() - width()) / 2);
    const int y = qMax(0, (parent ? area.y() : 0) + (area.height() - height()) / 2);
    host->move(x, y);
    fitWidgetToScreen(host);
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
    if (!shown) {
        shown = true;
        shownBytes = documentBytes();
    }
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

// A report file without the thumbnail of its first page, which is drawn anew at every save and
// may come out different for the same report (a date field, a chart sample).
QByteArray CReportCreator::withoutThumbnail(const QByteArray &bytes)
{
    QDataStream stream(bytes);
    stream.setVersion(recordStreamVersion);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    char *magic = nullptr;
    qint32 version = 0;
    QString name;
    qint32 spare = 0;
    stream >> magic >> version >> name >> spare;
    delete[] magic;
    const qint64 imageStart = stream.device()->pos();
    QImage thumbnail;
    stream >> thumbnail;
    if (stream.status() != QDataStream::Ok)
        return bytes;
    return bytes.left(int(imageStart)) + bytes.mid(int(stream.device()->pos()));
}

bool CReportCreator::isModified() const
{
    QFile file(currentFile);
    const QByteArray now = withoutThumbnail(documentBytes());
    if (!currentFile.isEmpty() && file.open(QIODevice::ReadOnly))
        return withoutThumbnail(file.readAll()) != now;
    return shown && withoutThumbnail(shownBytes) != now;
}

void CReportCreator::refuseSave(const QString &reason)
{
    QString text = QStringLiteral("Can't save report!");
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    showMessage(style, QStringLiteral("Error"), text, nullptr);
}

bool CReportCreator::OnOk()
{
    if (isModified())
        saved = true;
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

    // The report goes to a temporary file first; only a complete one replaces the old file.
    const QString temporary = target + QStringLiteral(".000");
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        refuseSave(QString());
        return false;
    }
    const bool written = writeReport(editor, &file) && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written || file.error() != QFileDevice::NoError
        || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        refuseSave(QString());
        return false;
    }
    if (!current.isEmpty() && current != QFileInfo(target).absoluteFilePath())
        QFile::remove(current);
    currentFile = target;
    host->close();
    return true;
}

void CReportCreator::OnCancel()
{
    closing = true;
    if (isModified()) {
        saved = true;
        if (askQuestion(style, QStringLiteral("Warning"), QStringLiteral("Save changes?"), this) == 0 && !OnOk()) {
            closing = false; // the report stays open so that it can be saved elsewhere
            return;
        }
    }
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
        form->setPageSize(8.5, 11.0);
    }
    form->m_pReportName->setText(editor->document().reportName);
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
                page->backgroundColor = chosenBackground.color;
                page->backgroundImage = chosenBackground.image;
                page->backgroundMode = quint8(chosenBackground.mode);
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
