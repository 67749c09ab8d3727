#include "ReturnPlanetDialog.h"

#include "CStyleManager.h"
#include "FormatDateTime.h"
#include "Planets.h"
#include "ReportChartData.h"
#include "ReturnDatePlanets.h"
#include "StyleKind.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int messageIntervalMs = 1000;

template<typename Widget>
Widget *named(const char *name, QWidget *parent)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(const QString &text, const char *name, QWidget *parent)
{
    auto *result = named<QPushButton>(name, parent);
    result->setText(text);
    return result;
}

QHBoxLayout *centred(QWidget *widget, const char *name)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(QLatin1String(name));
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    return row;
}
} // namespace

ReturnPlanetDialog::ReturnPlanetDialog(ReportChartData *data, CStyleManager *style, QWidget *parent)
    : QDialog(parent), style(style), chartData(data), navigator(std::make_unique<ReturnDatePlanets>()),
      messageTimer(std::make_unique<QTimer>())
{
    setupForm();
    setWindowTitle(tr("Planetary Returns"));
    returns = chartData->returnDates;
    // The report's own records: the navigator searches for them only.
    navigator->setData(chartData->personalData(), chartData->localData(), chartData->partnerData(),
                       chartData->shownDateTime());
    // The near date is shown and read as the report's civil time, never the computer's.
    const QDateTime reportMoment = chartData->shownDateTime();
    nearDateOffset = reportMoment.isValid() ? reportMoment.offsetFromUtc() : 0;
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
    connect(pCBoxListPlanet, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ReturnPlanetDialog::chanegedIndexCurrentPlanet);
    connect(pDtEditNearDate, &QDateTimeEdit::dateTimeChanged, this, &ReturnPlanetDialog::changedNearDateTime);
    for (QPushButton *each : {pBtnNextDate, pBtnPrevDate, pBtnAddToList})
        each->setEnabled(false);
}

// The navigator's destructor waits for its worker; a result queued meanwhile dies with it.
ReturnPlanetDialog::~ReturnPlanetDialog() = default;

void ReturnPlanetDialog::setupForm()
{
    setObjectName(QStringLiteral("ReturnPlanetDialog"));
    resize(654, 597);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    auto *listColumn = new QVBoxLayout;
    listColumn->setObjectName(QStringLiteral("verticalLayout"));
    pListReturns = named<QListWidget>("pListReturns", this);
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expanding.setHorizontalStretch(1);
    expanding.setVerticalStretch(1);
    pListReturns->setSizePolicy(expanding);
    listColumn->addWidget(pListReturns);
    pBtnDeleteItem = button(tr("Delete Item"), "pBtnDeleteItem", this);
    pBtnDeleteAll = button(tr("Delete All"), "pBtnDeleteAll", this);
    listColumn->addWidget(pBtnDeleteItem);
    listColumn->addWidget(pBtnDeleteAll);
    grid->addLayout(listColumn, 0, 0);

    auto *searchColumn = new QVBoxLayout;
    searchColumn->setObjectName(QStringLiteral("verticalLayout_2"));
    auto *form = new QFormLayout;
    form->setObjectName(QStringLiteral("formLayout"));
    pDtEditNearDate = named<QDateTimeEdit>("pDtEditNearDate", this);
    pCBoxListPlanet = named<QComboBox>("pCBoxListPlanet", this);
    auto *nearLabel = named<QLabel>("label", this);
    nearLabel->setText(tr("Near Date:"));
    auto *planetLabel = named<QLabel>("label_2", this);
    planetLabel->setText(tr("Planet:"));
    form->addRow(nearLabel, pDtEditNearDate);
    form->addRow(planetLabel, pCBoxListPlanet);
    searchColumn->addLayout(form);
    pBtnCalculate = button(tr("Calculate"), "pBtnCalculate", this);
    searchColumn->addLayout(centred(pBtnCalculate, "horizontalLayout_4"));
    auto *stepRow = new QHBoxLayout;
    stepRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    pBtnPrevDate = button(tr("Prev"), "pBtnPrevDate", this);
    pLEditCurrentDate = named<QLineEdit>("pLEditCurrentDate", this);
    pLEditCurrentDate->setReadOnly(true);
    pBtnNextDate = button(tr("Next"), "pBtnNextDate", this);
    stepRow->addWidget(pBtnPrevDate);
    stepRow->addWidget(pLEditCurrentDate);
    stepRow->addWidget(pBtnNextDate);
    searchColumn->addLayout(stepRow);
    pLabelMessage = named<QLabel>("pLabelMessage", this);
    searchColumn->addWidget(pLabelMessage);
    pBtnAddToList = button(tr("Add to List"), "pBtnAddToList", this);
    searchColumn->addLayout(centred(pBtnAddToList, "horizontalLayout_3"));
    searchColumn->addStretch();
    grid->addLayout(searchColumn, 0, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    buttons->addStretch();
    pBtnOk = button(tr("Ok"), "pBtnOk", this);
    pBtnCancel = button(tr("Cancel"), "pBtnCancel", this);
    buttons->addWidget(pBtnOk);
    buttons->addWidget(pBtnCancel);
    grid->addLayout(buttons, 1, 0, 1, 2);
}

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
    pLabelMessage->setText(tr("Calculate") + QString(messageStep + 1, QLatin1Char('.')));
    messageStep = (messageStep + 1) % 3;
}

void ReturnPlanetDialog::changedReturnDates()
{
    pLEditCurrentDate->setText(navigator->currentReturnDate());
    pLabelMessage->clear();
    messageTimer->stop();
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
