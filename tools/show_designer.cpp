// Opens the report designer on a report holding one item of every kind its field tree makes and
// saves a picture of the window after it has settled:
//   show_designer <file.png> [zoom steps out] [properties | maximized]
// With "properties" the picture is of the page properties dialog opened from the toolbar; with
// "maximized" the window fills the screen. The first chart is selected, its rows in the item grid.
// With SHOW_DESIGNER_LAYOUT naming a layout file, that layout is opened instead (its first item
// selected). SHOW_DESIGNER_WAIT (ms, default 1500) is the wait before the picture; meanwhile the screen
// positions of the tree's "Chart" entry and of an empty part of the page are printed, so that a
// real drag can be tried (XTest), and the number of items on the page is printed at the end.
// For looking at the designer (run it on a virtual X display, e.g. with QT_SCALE_FACTOR=1.5);
// nothing is saved into the report folder.
#include "CREPageItem.h"
#include "CReportCreator.h"
#include "CReportCreatorWin.h"
#include "CReportPE.h"
#include "CStyleManager.h"
#include "ReportChartData.h"
#include "ReportDocument.h"
#include "ReportPage.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>

namespace {
void dropLeaf(CReportCreator *creator, QTreeWidgetItem *leaf, const QPointF &pagePoint)
{
    creator->fieldsList->setCurrentItem(leaf);
    creator->OnAddField(creator->pageEditor()->viewTransform().map(pagePoint).toPoint());
}

// Nine chart objects in a three-by-three block, each made smaller to fit, the data fields, a
// text, a bar code and a picture; the first chart selected.
void fillEveryItem(CReportCreator *creator)
{
    CReportPE *editor = creator->pageEditor();
    int placed = 0;
    for (QTreeWidgetItem *leaf : qAsConst(creator->fieldItems)) {
        const int id = leaf->data(0, Qt::UserRole).toInt();
        if (id == 1) {
            const QPointF at(15 + (placed % 3) * 275, 15 + (placed / 3) * 275);
            dropLeaf(creator, leaf, at);
            CREPageItem *frame = editor->currentPage()->items.last();
            frame->applyRect(QRectF(at, QSizeF(265, 265)), true);
            ++placed;
        } else if (id >= 1000 && id < 2000) {
            dropLeaf(creator, leaf, QPointF(15, 850 + (id - 1000) * 28));
        } else if (id == 2000 || id == 2002) {
            dropLeaf(creator, leaf, QPointF(300, 850 + (id - 2000) * 40));
        }
    }
    QImage picture(240, 160, QImage::Format_ARGB32);
    picture.fill(QColor(70, 120, 180));
    editor->addImageItem(&picture, editor->viewTransform().map(QPointF(560, 850)).toPoint());
    editor->currentPage()->items.first()->selected = true;
    creator->OnPageSelectionChanged();
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: show_designer <file.png> [zoom steps out] [properties]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int stepsOut = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    const bool properties = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("properties");
    const bool maximized = argc > 3 && QString::fromLocal8Bit(argv[3]) == QLatin1String("maximized");

    ReportChartData data;
    data.setAppDateTime(QDateTime(QDate(2024, 3, 20), QTime(12, 0), Qt::OffsetFromUTC, 3600));
    CStyleManager style{QString()};
    CReportCreatorWin window(&data, &style, 1);
    CReportCreator *creator = window.creator();
    CReportPE *editor = creator->pageEditor();
    editor->document().reportName = QStringLiteral("Every item");
    editor->OnSnap(); // items go exactly where they are put
    creator->refresh();
    // Without a window manager a maximized window keeps its size: it is given the screen instead.
    if (maximized)
        window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    window.show();
    QApplication::processEvents();

    const QString layout = qEnvironmentVariable("SHOW_DESIGNER_LAYOUT");
    if (!layout.isEmpty()) {
        QString reason;
        if (!creator->openFile(layout, &reason)) {
            std::fprintf(stderr, "%s\n", qPrintable(reason));
            return 1;
        }
        if (!editor->currentPage()->items.isEmpty()) {
            editor->currentPage()->items.first()->selected = true;
            creator->OnPageSelectionChanged();
        }
    }
    if (layout.isEmpty())
        fillEveryItem(creator);
    for (int i = 0; i < stepsOut; ++i)
        editor->OnZoomOut();

    creator->fieldsList->scrollToTop();
    QApplication::processEvents();
    QTreeWidgetItem *chart = creator->fieldItems.first();
    const QPoint entryAt = creator->fieldsList->viewport()->mapToGlobal(
        creator->fieldsList->visualItemRect(chart).center());
    const QPoint emptyAt = editor->viewport()->mapToGlobal(editor->viewTransform().map(QPointF(700, 820)).toPoint());
    std::printf("entry %d,%d page %d,%d\n", entryAt.x(), entryAt.y(), emptyAt.x(), emptyAt.y());
    std::fflush(stdout);

    int result = 1;
    const int wait = qEnvironmentVariableIsSet("SHOW_DESIGNER_WAIT") ? qEnvironmentVariableIntValue("SHOW_DESIGNER_WAIT") : 1500;
    QTimer::singleShot(wait, &app, [&] {
        std::printf("items %d\n", int(editor->currentPage()->items.size()));
        if (!properties) {
            result = window.grab().save(out, "PNG") ? 0 : 1;
            app.quit();
            return;
        }
        QTimer::singleShot(1000, &app, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            result = dialog && dialog->grab().save(out, "PNG") ? 0 : 1;
            if (dialog)
                dialog->close();
        });
        creator->m_pProperties->click();
        app.quit();
    });
    app.exec();
    return result;
}
