#pragma once

#include "AstroSettingsObject.h"

#include <QString>
#include <QStringList>

class AppSettings;

// The program-wide chart settings of the settings dialog: the global flags of "natalChart",
// the wheel's start-up chart, the UI scale and the date order.
// Flags, scale and date order are edited in memory and reach the store only through save();
// revert() drops such edits again. The wheel's start-up chart is stored as soon as it is set.
class AstroSettingsObjectCommon : public AstroSettingsObject
{
    Q_OBJECT
    Q_PROPERTY(int startWheelPos READ startWheelPos WRITE setStartWheelPos NOTIFY startWheelPosChanged)
    Q_PROPERTY(QStringList listScale READ listScale CONSTANT)
    Q_PROPERTY(int indexScale READ indexScale WRITE setIndexScale NOTIFY indexScaleChanged)
    Q_PROPERTY(QStringList listFormatDate READ listFormatDate CONSTANT)
    Q_PROPERTY(int indexFormatDate READ indexFormatDate WRITE setIndexFormatDate NOTIFY indexFormatDateChanged)
    Q_PROPERTY(QString exampleDate READ exampleDate NOTIFY exampleDateChanged)
public:
    explicit AstroSettingsObjectCommon(QObject *parent = nullptr);
    ~AstroSettingsObjectCommon() override;

    // 0: the wheel starts on the present moment and place; 1: on the personal data.
    int startWheelPos() const { return m_startWheelPos; }
    void setStartWheelPos(int value);
    QStringList listScale() const;
    int indexScale() const { return m_indexScale; }
    void setIndexScale(int value);
    QStringList listFormatDate() const;
    int indexFormatDate() const { return m_indexFormatDate; }
    void setIndexFormatDate(int value);
    // Today's date (UTC) in the long format of the chosen date order.
    QString exampleDate() const;

    // Stores scale, date order and flags; announces dataChanged(AstroSettings) when the flags
    // or the date order differ from the stored ones.
    Q_INVOKABLE void save();
    // Drops unsaved edits: flags, scale and date order are read back from the store and every
    // list is rebuilt and announced, so switch rows edited since the last save show the stored state.
    Q_INVOKABLE void revert();

signals:
    void startWheelPosChanged();
    void indexScaleChanged();
    void indexFormatDateChanged();
    void exampleDateChanged();

private:
    void load();

    AppSettings *m_store;
    int m_startWheelPos = 0;
    int m_indexScale = 0;
    int m_indexFormatDate = 0;
};
