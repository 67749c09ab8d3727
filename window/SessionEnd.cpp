#include "SessionEnd.h"

#include "CReportCreator.h"
#include "CReportCreatorWin.h"

#include <QApplication>
#include <QDebug>
#include <QDialog>
#include <QWindow>

namespace SessionEnd {

namespace {

// Hides a top-level widget without the close event that would ask the user; a dialog returns
// from its exec() as if cancelled.
void dismiss(QWidget *widget)
{
    if (auto *designer = qobject_cast<CReportCreatorWin *>(widget)) {
        const CReportCreator *form = designer->creator();
        if (form->isModified())
            qWarning().noquote() << "the session ended with the report designer open: unsaved changes to"
                                 << (form->file().isEmpty() ? QStringLiteral("a new layout") : form->file())
                                 << "are lost";
    }
    if (auto *dialog = qobject_cast<QDialog *>(widget))
        dialog->done(QDialog::Rejected);
    else
        widget->hide();
}

} // namespace

void closeEverything(QWindow *mainWindow)
{
    // The innermost modal dialog first: the one below it is its parent, whose loop waits for it.
    // Each one dismissed leaves the stack at once; the bound only guards against a dialog that
    // would not go.
    for (int remaining = 100; remaining > 0; --remaining) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            break;
        dismiss(modal);
    }
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWidget *widget : widgets) {
        if (widget->isVisible())
            dismiss(widget);
    }
    if (mainWindow)
        mainWindow->close();
    // Ends every event loop of the thread, a dialog's still unwinding included: the program
    // leaves its main loop and makes its end-of-session saves.
    QCoreApplication::quit();
}

} // namespace SessionEnd
