#pragma once

#include "Planets.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>

// The point colour sets as the colours page edits them (QML type Planets). Choosing a set
// stores it at once; colours reach the store only when the page writes modelData back.
class PlanetsObject : public QObject, public Planets
{
    Q_OBJECT
    Q_PROPERTY(QVariantList modelData READ modelData WRITE setModelData)
    Q_PROPERTY(QStringList listType READ listType CONSTANT)
    Q_PROPERTY(int indexType READ indexType WRITE setIndexType NOTIFY indexTypeChanged)

public:
    explicit PlanetsObject(QObject *parent = nullptr);

    // One row per body in display order (the Ascendant and the Midheaven have no colour):
    // "id", "name" (glyph, blank, capitalised key), "color" (colour name).
    QVariantList modelData() const;
    // Takes the rows' colours and stores them as the array of the active set.
    void setModelData(const QVariantList &rows);
    QStringList listType() const { return m_listType; }
    // Values outside listType are refused: nothing could show or read such a set.
    void setIndexType(int index);

signals:
    void indexTypeChanged();

private:
    QStringList m_listType;
};
