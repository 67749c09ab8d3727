#pragma once

#include "Aspect.h"

#include <QList>
#include <QStringList>

// Aspects as "id1-id2:aspect" texts, so that a comparison shows which pair differs.
namespace AspectPairs {

QString pair(int id1, int id2, int aspect);
QStringList pairs(const QList<Aspect> &aspects);

}
