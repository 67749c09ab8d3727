/*
 * A dialog shell around one CReportCreator: it keeps the form at its own size and lets the form's
 * closing flag decide whether a close goes through.
 */
#include "CReportCreatorWin.h"

#include "CReportCreator.h"
#include "DialogKeys.h"

#include <QCloseEvent>
#include <QResizeEvent>

CReportCreatorWin::CReportCreatorWin(ReportChartData *chartData, CStyleManager *style, int editMode, QWidget *parent)
    : QDialog(parent)
{
    form = new CReportCreator(chartData, style, editMode, this);
}

void CReportCreatorWin::keyPressEvent(QKeyEvent *event)
{
    if (!swallowDialogKey(event))
        QDialog::keyPressEvent(event);
}

void CReportCreatorWin::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    form->resize(event->size());
}

void CReportCreatorWin::closeEvent(QCloseEvent *event)
{
    // OnCancel() may set the flag, so it is tested again below.
    if (!form->closing)
        form->OnCancel();
    // A report whose save failed on closing stays open, so that nothing is lost.
    if (!form->closing)
        event->ignore();
    else
        event->accept();
}
