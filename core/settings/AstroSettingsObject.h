#pragma once

#include "AstroSettings.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// One set of chart-settings flags as QML shows it: five lists of switch rows (common options,
// Sun and Moon, inner planets, outer planets, other points). Each row is a map with "idAstro"
// (the flag number), "name", "label" (short text or the point's glyph) and "checked".
// Writing a list or calling changedData changes the flags in memory only; the subclasses
// decide when they reach the settings store. GUI thread only.
class AstroSettingsObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList common READ common WRITE setCommon NOTIFY commonChanged)
    Q_PROPERTY(QVariantList moonSun READ moonSun WRITE setMoonSun NOTIFY moonSunChanged)
    Q_PROPERTY(QVariantList innerPlanets READ innerPlanets WRITE setInnerPlanets NOTIFY innerPlanetsChanged)
    Q_PROPERTY(QVariantList outerPlanets READ outerPlanets WRITE setOuterPlanets NOTIFY outerPlanetsChanged)
    Q_PROPERTY(QVariantList otherPlanets READ otherPlanets WRITE setOtherPlanets NOTIFY otherPlanetsChanged)
    Q_PROPERTY(QVariantMap astroSettings READ astroSettings)
public:
    // Which rows a page offers: all of them, those that matter to aspects (no retrograde
    // mark), or those a map can draw (no aspects, no Ascendant or Midheaven).
    enum class ItemSet { Full, Aspect, Map };

    QVariantList common() const { return m_common; }
    QVariantList moonSun() const { return m_moonSun; }
    QVariantList innerPlanets() const { return m_innerPlanets; }
    QVariantList outerPlanets() const { return m_outerPlanets; }
    QVariantList otherPlanets() const { return m_otherPlanets; }
    void setCommon(const QVariantList &list);
    void setMoonSun(const QVariantList &list);
    void setInnerPlanets(const QVariantList &list);
    void setOuterPlanets(const QVariantList &list);
    void setOtherPlanets(const QVariantList &list);

    QVariantMap astroSettings() const { return m_settings.toVariantMap(); }
    AstroSettings settingsData() const { return m_settings; }

    Q_INVOKABLE void changedData(int id, bool b);

signals:
    void commonChanged();
    void moonSunChanged();
    void innerPlanetsChanged();
    void outerPlanetsChanged();
    void otherPlanetsChanged();
    // The flags were accepted as the new global or custom flags.
    void dataChanged(AstroSettings settings);
    // One flag was changed through changedData.
    void dataChanged();

protected:
    explicit AstroSettingsObject(QObject *parent = nullptr);

    void setSettings(const AstroSettings &settings) { m_settings = settings; }
    // Refills the five lists from the current flags; rows outside the set leave their list short.
    void buildItems(ItemSet set);
    void clearItems();

private:
    // Takes the list and the flags its rows carry; false when the list equals the stored one.
    bool replaceList(QVariantList &stored, const QVariantList &list);

    AstroSettings m_settings;
    QVariantList m_common;
    QVariantList m_moonSun;
    QVariantList m_innerPlanets;
    QVariantList m_outerPlanets;
    QVariantList m_otherPlanets;
};
