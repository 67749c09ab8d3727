#include "PlanetsObject.h"

#include <QVariantMap>

namespace {

QString capitalised(const QString &key)
{
    return key.left(1).toUpper() + key.mid(1).toLower();
}

} // namespace

PlanetsObject::PlanetsObject(QObject *parent)
    : QObject(parent)
    , m_listType({tr("Default"), tr("Custom")})
{
}

QVariantList PlanetsObject::modelData() const
{
    QVariantList rows;
    for (int id : listPlanets()) {
        if (!defaultColor().contains(id))
            continue;
        rows << QVariantMap{{"id", id},
                            {"name", glyph(id) + ' ' + capitalised(keyName(id))},
                            {"color", color(id).name()}};
    }
    return rows;
}

// A row whose colour text names no colour keeps the point's current colour, so a bad row
// cannot store black (the name of an invalid colour) for it.
void PlanetsObject::setModelData(const QVariantList &rows)
{
    for (const QVariant &row : rows) {
        const QVariantMap map = row.toMap();
        const QColor value(map.value("color").toString());
        if (value.isValid())
            setColor(map.value("id").toInt(), value);
    }
    saveColors();
}

void PlanetsObject::setIndexType(int index)
{
    if (index == indexType() || index < 0 || index >= m_listType.size())
        return;
    Planets::setIndexType(index);
    emit indexTypeChanged();
}
