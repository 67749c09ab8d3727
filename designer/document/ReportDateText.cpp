/*
 * Takes the month name from a fixed table, so the computer's locale does not change it.
 */
#include "ReportDateText.h"

QString reportDateText(const QDate &date)
{
    static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // An invalid date has month 0, which would index before the table.
    if (!date.isValid())
        return QString();
    return QStringLiteral("%1 %2 %3").arg(QLatin1String(months[date.month() - 1])).arg(date.day()).arg(date.year());
}
