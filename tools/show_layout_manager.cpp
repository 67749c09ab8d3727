// Opens the reading-layout manager on two sample layouts and saves a picture of it after the
// fields have slid into place:
//   show_layout_manager <file.png> [report type 0-2] [selected field row]
// For looking at the manager (run it on a virtual X display, e.g. with QT_SCALE_FACTOR=1.5).
// It works in Qt's test locations, so the user's own layout folder is never read or written.
#include "CLayoutManagerDlg.h"
#include "CStyleManager.h"
#include "CWCLContainerWidget.h"
#include "CWCLItem.h"
#include "LayoutCatalogue.h"
#include "LayoutFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: show_layout_manager <file.png> [report type 0-2] [selected field row]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int reportType = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    const int selectedRow = argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 1;

    QDir(LayoutFiles::folder()).removeRecursively();
    LayoutSetting classic;
    classic.name = QStringLiteral("Classic");
    LayoutCatalogue::makeDefaultLayout(classic);
    LayoutSetting shortOne = classic;
    shortOne.name = QStringLiteral("Short and sweet");
    shortOne.natalFields = shortOne.natalFields.mid(0, 5);
    LayoutFiles::writeLayoutFiles({classic, shortOne});

    CStyleManager style{QString()};
    CLayoutManagerDlg dialog(&style, QStringLiteral("Classic"), nullptr);
    dialog.repNameCB->setCurrentIndex(reportType);
    dialog.show();
    const QList<CWCLItem *> items = dialog.activeFields()->items;
    if (selectedRow >= 0 && selectedRow < items.size())
        dialog.OnItemSelected(items.at(selectedRow));

    int status = 0;
    QTimer::singleShot(1500, &dialog, [&] {
        if (!dialog.grab().save(out)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            status = 1;
        }
        std::printf("%dx%d\n", dialog.width(), dialog.height());
        QDir(LayoutFiles::folder()).removeRecursively();
        app.quit();
    });
    app.exec();
    return status;
}
