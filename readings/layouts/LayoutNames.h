#pragma once

#include <QString>
#include <QStringList>

// The rule for the name of a reading layout, which is also its file name. Pure, any thread.
namespace LayoutNames {
// Why name cannot name a layout beside those in taken (compared ignoring letter case); an
// empty text when it can.
QString refusal(const QString &name, const QStringList &taken);
}
