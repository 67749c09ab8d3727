#pragma once

#include "AspectDescription.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>

// The aspect definitions and the orb table of the active orb preset ("Custom", "Natal",
// "Harmonic", "Transit"). Only "Custom" keeps colours and orbs of its own in the settings store.
//
// Construction reads the store once; afterwards the object never reads it again, so a worker
// builds one per run and hands it to every aspect search of that run. The store is always
// reached through the calling thread's settings object, so an instance may be built on any
// thread. Behind the aspects page it is the QML type AspectDesc.
class AspectDescriptionCommon : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList aspData READ aspData WRITE setAspData)
    Q_PROPERTY(QStringList listPlanet READ listPlanet CONSTANT)
    Q_PROPERTY(QStringList listType READ listType CONSTANT)
    Q_PROPERTY(int indexType READ indexType WRITE setIndexType NOTIFY indexTypeChanged)

public:
    explicit AspectDescriptionCommon(QObject *parent = nullptr);

    // The definition with that id; id -1 and empty texts for an id no definition has.
    AspectDescription aspect(int id) const;
    // The twelve definitions in id order.
    QList<AspectDescription> aspects() const;
    AspectOrbTable orbs() const;
    // Orb of an aspect between two points: the mean of the points' orbs, a missing one counting 0.
    double orb(int aspectId, int pointA, int pointB) const;
    // Replaces definitions and orbs with the built-in ones of a preset; the store is not read.
    void loadDefaults(int preset);

    // One map per definition: "id", "name" (glyph, blank, name), "angle", "color",
    // "errList" (maps {"planet", "error"} in ascending point id).
    QVariantList aspData() const;
    // Applies colours by position and orbs by "id"; stored only while the preset is "Custom".
    void setAspData(const QVariantList &data);
    // Column titles: the glyph of each point of the conjunction's orbs.
    QStringList listPlanet() const;
    QStringList listType() const;
    int indexType() const;
    // Stores the preset at once and reloads the tables.
    void setIndexType(int value);

signals:
    // A preset change; emitted before indexTypeChanged().
    void dataChanged();
    void indexTypeChanged();

private:
    void loadCustom();
    void saveCustom();

    QList<AspectDescription> m_aspects;
    AspectOrbTable m_orbs;
    QStringList m_listType;
    int m_indexType = 0;
};
