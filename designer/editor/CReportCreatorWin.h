#pragma once

#include <QDialog>

class CReportCreator;
class CStyleManager;
class ReportChartData;

// The report designer's window: a dialog whose only content is one CReportCreator, kept at the
// dialog's size. Escape, Enter and Return do nothing; the title-bar close runs the form's
// "Close" logic once, and is refused when the user cancels the close question or a report
// that could not be saved stays open.
// Made on the heap by its opener, shown with exec() (or never, to render a layout), deleted by
// the opener; the data source and the style object stay the opener's.
class CReportCreatorWin : public QDialog
{
    Q_OBJECT
public:
    CReportCreatorWin(ReportChartData *chartData, CStyleManager *style, int editMode, QWidget *parent = nullptr);

    CReportCreator *creator() const { return form; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CReportCreator *form;
};
