/*
 * Turns dates and times into patterns and text, and typed text back into dates and times. Each row
 * of one table holds the patterns of a date order; currentFormats() picks the row by the index in
 * the settings, and whatever depends on the user's order takes its patterns from there.
 * parseDate() first tries the text against a pattern built for it and falls back on
 * rebuildFromNumbers(), which forces the numbers into range. Times are read and written the same
 * way in every date order.
 */
#include "FormatDateTime.h"

#include "AppSettings.h"

#include <QLocale>

#include <algorithm>

namespace {

// The patterns of one date order, in Qt's date format letters. The separator must be the one used
// inside the date pattern, because parseDate() splits that pattern with it.
struct OrderFormats
{
    const char *order;
    const char *date;
    const char *separator;
    const char *longDate;
    const char *dayMonth;
    const char *shortDayMonthName;
};

// A row's position is the index kept in the settings and the position in dateOrderList(), so
// moving a row would change the meaning of stored choices. orderCount has to follow the number of
// rows.
const OrderFormats orderFormats[] = {
    {"D.M.Y", "dd.MM.yyyy", ".", "dd MMM yyyy", "dd.MM", "dd.MMM"},
    {"D-M-Y", "dd-MM-yyyy", "-", "dd MMM yyyy", "dd-MM", "dd-MMM"},
    {"M.D.Y", "MM.dd.yyyy", ".", "MMM dd, yyyy", "MM.dd", "MMM.dd"},
    {"M-D-Y", "MM-dd-yyyy", "-", "MMM dd, yyyy", "MM-dd", "MMM-dd"},
};
constexpr int orderCount = 4;

const OrderFormats &currentFormats()
{
    return orderFormats[AppSettings::indexFormatDate(threadAppSettings())];
}

bool dayComesFirst()
{
    return currentFormats().date[0] == 'd';
}

// The years a typed date may name: four digits, up to the last year the program computes for.
// A stored date is never read through here, so a record keeps whatever year it holds.
constexpr int firstTypedYear = 1000;
constexpr int lastTypedYear = 3000;

int lengthOfMonth(int year, int month)
{
    return QDate(year, month, 1).daysInMonth();
}

// A 29 February moved into a year without it becomes 28 February.
QDate withYear(const QDate &date, int year)
{
    return QDate(year, date.month(), std::min(date.day(), lengthOfMonth(year, date.month())));
}

// Takes the parts as plain numbers when the text is no valid date. A part that is missing keeps
// its default, and one that is no number counts as 0 and is then raised to its lower limit. In the
// order D.M.Y, "45.13" becomes 31 December 1900.
QDate rebuildFromNumbers(const QStringList &parts)
{
    int day = 1;
    int month = 1;
    int year = 1900;
    const bool dayFirst = dayComesFirst();
    if (parts.size() > 0)
        (dayFirst ? day : month) = parts.at(0).toInt();
    if (parts.size() > 1)
        (dayFirst ? month : day) = parts.at(1).toInt();
    if (parts.size() > 2)
        year = parts.at(2).toInt();
    month = std::clamp(month, 1, 12);
    year = std::clamp(year, firstTypedYear, lastTypedYear);
    // The day comes last because its limit depends on the corrected month and year: 31.2.2023
    // becomes 28 February 2023. With a month still out of range, lengthOfMonth() would have no
    // valid date to ask and would return 0.
    day = std::clamp(day, 1, lengthOfMonth(year, month));
    return QDate(year, month, day);
}

} // namespace

QStringList dateOrderList()
{
    QStringList orders;
    for (const OrderFormats &formats : orderFormats)
        orders << QString::fromLatin1(formats.order);
    return orders;
}

QString dateFormat() { return QString::fromLatin1(currentFormats().date); }
QString dateSeparator() { return QString::fromLatin1(currentFormats().separator); }
QString dayMonthFormat() { return QString::fromLatin1(currentFormats().dayMonth); }
QString shortDayMonthNameFormat() { return QString::fromLatin1(currentFormats().shortDayMonthName); }

QString longDateFormat(int index)
{
    // -1 stands for the order in the settings; 0 to 3 name a row directly, and any other index
    // gives an empty string.
    if (index == -1)
        return QString::fromLatin1(currentFormats().longDate);
    return index >= 0 && index < orderCount ? QString::fromLatin1(orderFormats[index].longDate) : QString();
}

QString dateTimeFormat(const TypeDateTimeFormat &kind)
{
    // Gives a pattern with the month as a number, whereas formatDateTime() writes the month's
    // name.
    switch (kind) {
    case DateTimeSec: return dateFormat() + " hh:mm:ss";
    case DateOnly: return dateFormat();
    case TimeSec: return QStringLiteral("hh:mm:ss");
    case DayMonthTimeSec: return dayMonthFormat() + " hh:mm:ss";
    case DayMonth: return dayMonthFormat();
    case DateTimeMin: return dateFormat() + " hh:mm";
    case TimeMin: return QStringLiteral("hh:mm");
    case DayMonthTimeMin: return dayMonthFormat() + " hh:mm";
    }
    return QString();
}

QString formatDateTime(const QDateTime &dateTime, const TypeDateTimeFormat &kind)
{
    QString datePart;
    QString timePart;
    // The date and the time part are chosen separately, and a kind without one of them leaves it
    // empty. DayMonthTimeMin in the order D.M.Y gives "dd.MMM" and "hh:mm", joined to "dd.MMM
    // hh:mm".
    switch (kind) {
    case DateTimeSec: case DateOnly: case DateTimeMin:
        datePart = longDateFormat(-1);
        break;
    case DayMonthTimeSec: case DayMonth: case DayMonthTimeMin:
        datePart = shortDayMonthNameFormat();
        break;
    default:
        break;
    }
    switch (kind) {
    case DateTimeSec: case TimeSec: case DayMonthTimeSec:
        timePart = QStringLiteral("hh:mm:ss");
        break;
    case DateTimeMin: case TimeMin: case DayMonthTimeMin:
        timePart = QStringLiteral("hh:mm");
        break;
    default:
        break;
    }
    // The space is added only between two parts, so a date or a time alone gets none at its edge.
    const QString format = !datePart.isEmpty() && !timePart.isEmpty() ? datePart + ' ' + timePart : datePart + timePart;
    if (format.isEmpty())
        return QString();
    return QLocale().toString(dateTime, format);
}

QDate parseDate(const QString &text)
{
    const QString separator = dateSeparator();
    const QStringList formatParts = dateFormat().split(separator);
    const QStringList parts = text.split(separator);

    // A part of one character gets the one-letter field, so that numbers typed without a leading
    // zero are read too: "5.3.2024" is matched with "d.M.yyyy", "05.03.2024" with "dd.MM.yyyy".
    auto token = [](const QString &part, const char *single, const char *twice) {
        return QString::fromLatin1(part.size() == 1 ? single : twice);
    };
    QString first;
    QString second;
    if (!parts.isEmpty())
        first = formatParts.at(0) == "dd" ? token(parts.at(0), "d", "dd") : token(parts.at(0), "M", "MM");
    if (parts.size() > 1)
        second = formatParts.at(1) == "MM" ? token(parts.at(1), "M", "MM") : token(parts.at(1), "d", "dd");

    const QString pattern = QStringLiteral("%1%3%2%3yyyy").arg(first, second, separator);
    const QDate date = QDate::fromString(text, pattern);
    // Reached by incomplete text as well as by days that do not exist, such as 31.2.2023.
    if (!date.isValid())
        return rebuildFromNumbers(parts);
    if (date.year() < firstTypedYear)
        return withYear(date, firstTypedYear);
    // Only the year is replaced, and the day is fitted to it: 29.02.3004 becomes 28 February 3000.
    if (date.year() > lastTypedYear)
        return withYear(date, lastTypedYear);
    return date;
}

QTime parseTime(const QString &text)
{
    const QStringList parts = text.split(':');
    // A part that is missing, negative or not a number counts as 0, so empty text gives 00:00:00.
    auto number = [&parts](int index) { return index < parts.size() ? std::max(0, parts.at(index).toInt()) : 0; };
    // Seconds count only when there are exactly three parts: "7:5:99" gives 07:05:59, "25:70"
    // gives 23:59:00.
    const int seconds = parts.size() == 3 ? std::min(number(2), 59) : 0;
    const int minutes = std::min(number(1), 59);
    const int hours = std::min(number(0), 23);
    return QTime(hours, minutes, seconds);
}

// Lowers everything after the first character, later words included: "NEW YORK" becomes "New
// york".
QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}
