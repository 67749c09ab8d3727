#pragma once

#include "AstroSettingsObject.h"
#include "GlobalEnums.h"

#include <QString>

class AppSettings;

// The "Custom:" chart settings of one view page (QML type AstroCustom): the flags of the page's
// own settings group ("wheel", "aspect" or "map") and whether the page uses them instead of the
// global ones. Inert until the page calls init(); from then on every changedData is stored at once.
class AstroSettingsObjectCustom : public AstroSettingsObject
{
    Q_OBJECT
    Q_PROPERTY(bool custom READ custom WRITE setCustom)
public:
    explicit AstroSettingsObjectCustom(QObject *parent = nullptr);
    ~AstroSettingsObjectCustom() override;

    bool custom() const { return m_custom; }
    // Stored in the page's group at once; before init() there is no group to store it in.
    void setCustom(bool value);

    // Loads the kind's group (the global flags while the group does not exist yet) and builds
    // the rows the page offers. A kind without a group leaves the lists empty and stores nothing.
    Q_INVOKABLE void init(GlobalEnums::TypeGroubCustom typeCustom);

signals:
    // The flags are ready or were just stored: the page hands astroSettings to its views.
    void dataUpdate();

private slots:
    void save();

private:
    AppSettings *m_store = nullptr;
    QString m_group;
    bool m_custom = false;
};
