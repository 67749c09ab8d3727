#include "AstroSettingsObjectCustom.h"

#include "AppSettings.h"
#include "GlobalOptions.h"

AstroSettingsObjectCustom::AstroSettingsObjectCustom(QObject *parent)
    : AstroSettingsObject(parent)
{
    // QML can pass the kind to init() only once the enum is known to the meta-type system by name.
    qRegisterMetaType<GlobalEnums::TypeGroubCustom>();
}

AstroSettingsObjectCustom::~AstroSettingsObjectCustom()
{
    if (m_store)
        AppSettings::release();
}

void AstroSettingsObjectCustom::init(GlobalEnums::TypeGroubCustom typeCustom)
{
    // A page that initialises again keeps its one use of the store.
    if (!m_store)
        m_store = AppSettings::instance();
    m_group = GlobalOptions::typeGroupCustom(typeCustom);

    // A group the store does not hold yet, like the empty name of an unknown kind, reads the global flags.
    setSettings(AppSettings::astroSettings(*m_store, m_group));
    // An empty group name would read and write the store's top level.
    m_custom = !m_group.isEmpty() && AppSettings::isCustom(*m_store, m_group);
    clearItems();
    switch (typeCustom) {
    case GlobalEnums::Wheel: buildItems(ItemSet::Full); break;
    case GlobalEnums::Aspect: buildItems(ItemSet::Aspect); break;
    case GlobalEnums::Map: buildItems(ItemSet::Map); break;
    }
    emit dataUpdate();
    connect(this, qOverload<>(&AstroSettingsObject::dataChanged), this, &AstroSettingsObjectCustom::save,
            Qt::UniqueConnection);
}

void AstroSettingsObjectCustom::setCustom(bool value)
{
    if (value == m_custom)
        return;
    m_custom = value;
    if (!m_group.isEmpty())
        AppSettings::setCustom(*m_store, m_group, value);
}

void AstroSettingsObjectCustom::save()
{
    if (m_group.isEmpty())
        return;
    AppSettings::setAstroSettings(*m_store, m_group, settingsData());
    emit dataUpdate();
}
