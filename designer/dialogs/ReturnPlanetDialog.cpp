/*
 * Wraps an asynchronous search in a modal form. Calculate, Prev and Next each hand the navigator a
 * request, lock the search controls and start a timer that animates a message; the navigator's
 * returnDatesChanged signal ends that state and shows the found moment. Add to List then appends
 * the moment to a working list whose order matches the rows of the list widget, so a row number
 * indexes both. Changing the planet or the near date drops the shown moment and blocks stepping
 * and adding until the next search.
 */
#include "ReturnPlanetDialog.h"

#include "CStyleManager.h"
#include "DialogDefaultButton.h"
#include "FormatDateTime.h"
#include "Planets.h"
#include "ReportChartData.h"
#include "ReturnDatePlanets.h"
#include "StyleKind.h"
#include "WheelToParent.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int messageIntervalMs = 1000;
} // namespace

ReturnPlanetDialog::ReturnPlanetDialog(ReportChartData *data, CStyleManager *style, QWidget *parent)
    : QDialog(parent), style(style), chartData(data), navigator(std::make_unique<ReturnDatePlanets>()),
      messageTimer(std::make_unique<QTimer>())
{
    setupUi(this);
    setWindowTitle(tr("Planetary Returns"));
    returns = chartData->returnDates;
    // The report's own records: the navigator searches for them only.
    navigator->setData(chartData->personalData(), chartData->localData(), chartData->partnerData(),
                       chartData->shownDateTime());
    // The near date is shown and read as the report's civil time, never the computer's.
    const QDateTime reportMoment = chartData->shownDateTime();
    // Without a valid report moment the offset is 0, so a typed date is then read as UTC.
    nearDateOffset = reportMoment.isValid() ? reportMoment.offsetFromUtc() : 0;
    // UTC only carries the clock digits here: it has no daylight-saving gaps, so any typed time
    // stands. nearDate() puts the report's offset back: at 3 hours east the box holds 14:30 and
    // nearDate() returns 14:30 +03:00, which is 11:30 UTC.
    pDtEditNearDate->setTimeSpec(Qt::UTC);
    pDtEditNearDate->setDisplayFormat(dateFormat() + QStringLiteral(" hh:mm:ss"));
    if (reportMoment.isValid())
        pDtEditNearDate->setDateTime(QDateTime(reportMoment.date(), reportMoment.time(), Qt::UTC));
    connect(navigator.get(), &ReturnDatePlanets::returnDatesChanged, this, &ReturnPlanetDialog::changedReturnDates);
    connect(messageTimer.get(), &QTimer::timeout, this, &ReturnPlanetDialog::changedMessageAboutCalculate);

    pLabelMessage->setStyleSheet(QStringLiteral("QLabel {color: red;}"));
    style->applyStyleSheet(this, StyleDialog);
    for (QPushButton *each : {pBtnAddToList, pBtnCancel, pBtnDeleteAll, pBtnDeleteItem, pBtnNextDate, pBtnOk,
                              pBtnPrevDate, pBtnCalculate})
        style->applyStyleSheet(each, StyleButton);
    style->applyStyleSheet(pListReturns, StyleList);

    for (int id : ReturnDatePlanets::returnPlanets())
        pCBoxListPlanet->addItem(capitalize(Planets::keyName(id)), id);
    pListReturns->addItems(returnDateTexts(returns));

    connect(pBtnOk, &QPushButton::clicked, this, &ReturnPlanetDialog::clickBtnOk);
    connect(pBtnCancel, &QPushButton::clicked, this, &ReturnPlanetDialog::clickBtnCancel);
    connect(pBtnPrevDate, &QPushButton::clicked, this, &ReturnPlanetDialog::prevDate);
    connect(pBtnNextDate, &QPushButton::clicked, this, &ReturnPlanetDialog::nextDate);
    connect(pBtnAddToList, &QPushButton::clicked, this, &ReturnPlanetDialog::addToListReturn);
    connect(pBtnDeleteItem, &QPushButton::clicked, this, &ReturnPlanetDialog::deleteItemInListReturn);
    connect(pBtnDeleteAll, &QPushButton::clicked, this, &ReturnPlanetDialog::deleteAllInListReturn);
    connect(pBtnCalculate, &QPushButton::clicked, this, &ReturnPlanetDialog::calculate);
    setDefaultButton(pBtnOk);
    WheelToParent::guardBoxes(this);
    // Connected after the box is filled, because adding the first entry already changes the
    // current index.
    connect(pCBoxListPlanet, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReturnPlanetDialog::chanegedIndexCurrentPlanet);
    connect(pDtEditNearDate, &QDateTimeEdit::dateTimeChanged, this, &ReturnPlanetDialog::changedNearDateTime);
    // No return has been found yet, so there is nothing to step from or add; Calculate stays
    // enabled.
    for (QPushButton *each : {pBtnNextDate, pBtnPrevDate, pBtnAddToList})
        each->setEnabled(false);
}

// The navigator's destructor waits for its worker; a result queued meanwhile dies with it.
ReturnPlanetDialog::~ReturnPlanetDialog() = default;

QDateTime ReturnPlanetDialog::nearDate() const
{
    return QDateTime(pDtEditNearDate->date(), pDtEditNearDate->time(), Qt::OffsetFromUTC, nearDateOffset);
}

int ReturnPlanetDialog::currentPlanet() const
{
    return pCBoxListPlanet->currentData().toInt();
}

void ReturnPlanetDialog::setSearchControlsEnabled(bool enabled)
{
    for (QWidget *each : std::initializer_list<QWidget *>{pDtEditNearDate, pBtnNextDate, pBtnPrevDate,
                                                          pCBoxListPlanet, pBtnAddToList, pBtnCalculate})
        each->setEnabled(enabled);
}

void ReturnPlanetDialog::startCalculation()
{
    messageStep = 0;
    messageTimer->start(messageIntervalMs);
    // Locked before the search begins, so the unlocking in changedReturnDates() comes after it
    // however soon the result arrives.
    setSearchControlsEnabled(false);
    navigator->calculate();
}

void ReturnPlanetDialog::calculate()
{
    // A planet id is also its place in the navigator's list.
    navigator->setIndexReturnPlanet(currentPlanet());
    navigator->setCalculateDate(nearDate());
    startCalculation();
}

void ReturnPlanetDialog::prevDate()
{
    // Steps from the navigator's own position, not from the boxes; these still match it, since
    // editing either one disables Prev and Next.
    navigator->moveToPrevDate();
    startCalculation();
}

void ReturnPlanetDialog::nextDate()
{
    navigator->moveToNextDate();
    startCalculation();
}

void ReturnPlanetDialog::changedMessageAboutCalculate()
{
    // Steps 0, 1 and 2 give one, two and three dots, then the count wraps to one. The first text
    // appears a full interval after the start, so a quicker search shows none.
    pLabelMessage->setText(tr("Calculate") + QString(messageStep + 1, QLatin1Char('.')));
    messageStep = (messageStep + 1) % 3;
}

void ReturnPlanetDialog::changedReturnDates()
{
    pLEditCurrentDate->setText(navigator->currentReturnDate());
    pLabelMessage->clear();
    messageTimer->stop();
    // Unlocks Add to List even when the navigator's text is empty; addToListReturn() checks for
    // that itself.
    setSearchControlsEnabled(true);
}

void ReturnPlanetDialog::forgetShownReturn()
{
    pLEditCurrentDate->clear();
    for (QPushButton *each : {pBtnNextDate, pBtnPrevDate, pBtnAddToList})
        each->setEnabled(false);
}

void ReturnPlanetDialog::chanegedIndexCurrentPlanet(int)
{
    forgetShownReturn();
}

void ReturnPlanetDialog::changedNearDateTime(const QDateTime &)
{
    forgetShownReturn();
}

void ReturnPlanetDialog::addToListReturn()
{
    if (pLEditCurrentDate->text().isEmpty())
        return;
    ReturnDateEntry entry;
    entry.dateTime = navigator->currentReturnDateTime();
    // The box still names the planet searched for, as choosing another would have disabled this
    // button.
    entry.planet = currentPlanet();
    returns.append(entry);
    pListReturns->addItem(returnDateText(entry));
}

void ReturnPlanetDialog::deleteItemInListReturn()
{
    const int row = pListReturns->currentRow();
    if (row < 0)
        return;
    if (row < returns.size())
        returns.removeAt(row);
    // takeItem() only detaches the row and passes its ownership to the caller, so it must be
    // deleted here.
    delete pListReturns->takeItem(row);
}

void ReturnPlanetDialog::deleteAllInListReturn()
{
    pListReturns->clear();
    returns.clear();
}

void ReturnPlanetDialog::clickBtnOk()
{
    chartData->returnDates = returns;
    result = 0;
    close();
}

void ReturnPlanetDialog::clickBtnCancel()
{
    close();
}
