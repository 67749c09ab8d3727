#pragma once

#include <QPageSize>
#include <QString>

// The paper the user's locale settings print on, for when no printer names one. The locale for
// paper is the first of LC_ALL, LC_PAPER and LANG that names a territory, in the C library's
// order (a "C", "POSIX" or bare language name names none and is passed over); its territory
// prints on Letter when it is one of those that use Letter (the United States, Canada, Mexico
// and the others below), else on A4, as is A4 without any territory named. Read from the
// environment itself: the window sets Qt's default locale to C for its number forms, and Qt's
// system locale has no paper category. Plain functions; any thread.
namespace LocalePaper {

QPageSize::PageSizeId fromEnvironment();
// The paper of one locale name ("en_US.UTF-8", "fr_CA@euro"); A4 without a territory.
QPageSize::PageSizeId ofLocaleName(const QString &name);
// The territory code of a locale name ("US"), empty when it names none.
QString territoryOf(const QString &name);

}
