#pragma once

#include "ReturnDateEntry.h"
#include "ui_ReturnPlanetDialog.h"

#include <QDateTime>
#include <QDialog>
#include <QList>

#include <memory>

class CStyleManager;
class QTimer;
class ReportChartData;
class ReturnDatePlanets;

// The report's planetary-return moments: a planet and a date near which the navigator looks
// for that planet's return to the report's own person, stepping to the previous or next one, and
// the list of returns added so far. Edits a copy: "Ok" writes it to the data source and sets
// `result` to 0; "Cancel" or closing leaves both alone. The navigator and its worker thread end
// with the dialog, which waits for a search in progress; that search's result reaches nobody.
// Modal, GUI thread only; the data source and the style object are borrowed.
class ReturnPlanetDialog : public QDialog, public Ui::ReturnPlanetDialog
{
    Q_OBJECT
public:
    ReturnPlanetDialog(ReportChartData *data, CStyleManager *style, QWidget *parent = nullptr);
    ~ReturnPlanetDialog() override;

    QList<ReturnDateEntry> workingReturns() const { return returns; }
    // The near date at the report's offset.
    QDateTime nearDate() const;
    int result = -1;

private slots:
    void clickBtnOk();
    void clickBtnCancel();
    void prevDate();
    void nextDate();
    void deleteItemInListReturn();
    void deleteAllInListReturn();
    void addToListReturn();
    void changedReturnDates();
    void changedMessageAboutCalculate();
    void calculate();
    void chanegedIndexCurrentPlanet(int);
    void changedNearDateTime(const QDateTime &);

private:
    void startCalculation();
    // Near date, planet, Calculate, Prev, Next and Add to List, which a search locks.
    void setSearchControlsEnabled(bool enabled);
    void forgetShownReturn();
    int currentPlanet() const;

    CStyleManager *style;
    ReportChartData *chartData;
    std::unique_ptr<ReturnDatePlanets> navigator;
    std::unique_ptr<QTimer> messageTimer;
    int messageStep = 0;
    int nearDateOffset = 0;
    QList<ReturnDateEntry> returns;
};
