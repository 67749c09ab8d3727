/*
 * Formats aspects as texts in list order: ids 1 and 4 with aspect 3 give "1-4:3".
 */
#include "AspectPairs.h"

QString AspectPairs::pair(int id1, int id2, int aspect)
{
    return QStringLiteral("%1-%2:%3").arg(id1).arg(id2).arg(aspect);
}

QStringList AspectPairs::pairs(const QList<Aspect> &aspects)
{
    QStringList list;
    for (const Aspect &a : aspects)
        list << pair(a.id1, a.id2, a.id);
    return list;
}
