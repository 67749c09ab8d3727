/*
 * Connects the dialog's values to the settings store, held through one AppSettings instance from
 * constructor to destructor. Loading fills the members first, and the switch rows are then built
 * from the loaded flags. Setters ignore an unchanged or out-of-range value, so a signal always
 * means a real change. Saving compares with the store before overwriting it, while reverting
 * repeats the load and rebuild and then signals.
 */
#include "AstroSettingsObjectCommon.h"

#include "AppSettings.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"

#include <QDateTime>
#include <QLocale>

namespace {

const QString natalChartGroup = QStringLiteral("natalChart");
constexpr int startWheelChoices = 2;

// With a count of 2, the values 0 and 1 pass while -1 and 2 fail; a count of 0 refuses everything.
bool isIndexOf(int value, int count)
{
    return value >= 0 && value < count;
}

} // namespace

AstroSettingsObjectCommon::AstroSettingsObjectCommon(QObject *parent)
    : AstroSettingsObject(parent)
    , m_store(AppSettings::instance())
{
    // Must precede buildItems, which makes the rows from the flags set here.
    load();
    buildItems(ItemSet::Full);
}

AstroSettingsObjectCommon::~AstroSettingsObjectCommon()
{
    AppSettings::release();
}

void AstroSettingsObjectCommon::load()
{
    setSettings(AppSettings::astroSettings(*m_store, natalChartGroup));
    m_indexScale = AppSettings::indexScale(*m_store);
    m_indexFormatDate = AppSettings::indexFormatDate(*m_store);
    m_startWheelPos = AppSettings::startWheelPos(*m_store);
    // A stored value the dialog cannot offer reads as its first choice.
    if (!isIndexOf(m_startWheelPos, startWheelChoices))
        m_startWheelPos = 0;
}

QStringList AstroSettingsObjectCommon::listScale() const
{
    return GlobalOptions::scaleList();
}

QStringList AstroSettingsObjectCommon::listFormatDate() const
{
    return dateOrderList();
}

// Values outside the offered choices are refused: a stored one would make every later save
// look like a change of the date order, and the date texts would fall back to another order.
void AstroSettingsObjectCommon::setStartWheelPos(int value)
{
    if (value == m_startWheelPos || !isIndexOf(value, startWheelChoices))
        return;
    m_startWheelPos = value;
    AppSettings::setStartWheelPos(*m_store, value);
    emit startWheelPosChanged();
}

void AstroSettingsObjectCommon::setIndexScale(int value)
{
    if (value == m_indexScale || !isIndexOf(value, GlobalOptions::scaleList().size()))
        return;
    m_indexScale = value;
    emit indexScaleChanged();
}

void AstroSettingsObjectCommon::setIndexFormatDate(int value)
{
    if (value == m_indexFormatDate || !isIndexOf(value, dateOrderList().size()))
        return;
    m_indexFormatDate = value;
    emit indexFormatDateChanged();
    // The example text is computed from the index, so it changes along with it.
    emit exampleDateChanged();
}

QString AstroSettingsObjectCommon::exampleDate() const
{
    // The day is the UTC one: at 01:00 in a UTC+2 zone this still prints the day before.
    return QLocale().toString(QDateTime::currentDateTimeUtc().date(), longDateFormat(m_indexFormatDate));
}

void AstroSettingsObjectCommon::save()
{
    AppSettings::setIndexScale(*m_store, m_indexScale);
    // Read before the next line overwrites it; afterwards the comparison below would find no
    // difference and a changed date order would go unannounced.
    const int storedDateOrder = AppSettings::indexFormatDate(*m_store);
    AppSettings::setIndexFormatDate(*m_store, m_indexFormatDate);
    const AstroSettings stored = AppSettings::astroSettings(*m_store, natalChartGroup);
    // Every view prints dates, so a new date order needs the same redraw as new flags.
    if (stored == settingsData() && storedDateOrder == m_indexFormatDate)
        return;
    // Written before the signal, so a directly connected slot that reads the store finds the new
    // flags.
    AppSettings::setAstroSettings(*m_store, natalChartGroup, settingsData());
    emit dataChanged(settingsData());
}

void AstroSettingsObjectCommon::revert()
{
    // load() overwrites the members, so the old values are kept to signal only those that differ.
    const int oldScale = m_indexScale;
    const int oldDateOrder = m_indexFormatDate;
    const int oldStartWheelPos = m_startWheelPos;
    load();
    buildItems(ItemSet::Full);
    emit commonChanged();
    emit moonSunChanged();
    emit innerPlanetsChanged();
    emit outerPlanetsChanged();
    emit otherPlanetsChanged();
    if (m_startWheelPos != oldStartWheelPos)
        emit startWheelPosChanged();
    if (m_indexScale != oldScale)
        emit indexScaleChanged();
    if (m_indexFormatDate != oldDateOrder) {
        emit indexFormatDateChanged();
        emit exampleDateChanged();
    }
}
