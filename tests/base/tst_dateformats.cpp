/*
 * Holds the date and time text functions to fixed expected results, both for formatting in each of
 * the four stored date orders and for parsing typed text. A test writes an order index into the
 * settings store and then calls the free functions, which pick the order up from there. That makes
 * the order state shared between tests, so cleanup puts it back to 0 after each run. The last test
 * changes it while other threads are formatting.
 */
#include "AppSettings.h"
#include "FormatDateTime.h"
#include "TestEnvironment.h"

#include <QTest>

#include <atomic>
#include <thread>

namespace {
// Each instance() counts as one use of the shared store, so release() pairs with it here and the
// count is the same after the call as before.
void useDateOrder(int index)
{
    AppSettings::setIndexFormatDate(*AppSettings::instance(), index);
    AppSettings::release();
}
} // namespace

class TestDateFormats : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The isolation check stands first because the next call wipes settings.
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
    }
    // QTest runs this after each data row as well as after each plain test, so a month-first row
    // or the thread test, whose last write is 2, does not leak into the next one.
    void cleanup() { useDateOrder(0); }

    void formatsFollowTheStoredOrder_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("numeric");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("dateTimeSec");
        QTest::addColumn<QString>("dayMonthTimeMin");
        // 7 March at 14:05:09 tells the parts apart: day and month differ, the zeros show padding,
        // and 14 shows the 24-hour clock.
        QTest::newRow("D.M.Y") << 0 << "dd.MM.yyyy" << "." << "07 Mar 2001 14:05:09" << "07.Mar 14:05";
        QTest::newRow("D-M-Y") << 1 << "dd-MM-yyyy" << "-" << "07 Mar 2001 14:05:09" << "07-Mar 14:05";
        QTest::newRow("M.D.Y") << 2 << "MM.dd.yyyy" << "." << "Mar 07, 2001 14:05:09" << "Mar.07 14:05";
        QTest::newRow("M-D-Y") << 3 << "MM-dd-yyyy" << "-" << "Mar 07, 2001 14:05:09" << "Mar-07 14:05";
    }
    void formatsFollowTheStoredOrder()
    {
        QFETCH(int, order);
        QFETCH(QString, numeric);
        QFETCH(QString, separator);
        QFETCH(QString, dateTimeSec);
        QFETCH(QString, dayMonthTimeMin);
        useDateOrder(order); // takes effect without a restart
        // Fixed in UTC so that the machine's time zone cannot shift the expected text.
        const QDateTime moment(QDate(2001, 3, 7), QTime(14, 5, 9), Qt::UTC);
        QCOMPARE(dateFormat(), numeric);
        QCOMPARE(dateSeparator(), separator);
        // For the same enum value the two functions differ: dateTimeFormat gives the numeric
        // pattern, such as dd.MM.yyyy hh:mm:ss, while formatDateTime writes the month's name.
        QCOMPARE(dateTimeFormat(DateTimeSec), numeric + " hh:mm:ss");
        QCOMPARE(formatDateTime(moment, DateTimeSec), dateTimeSec);
        QCOMPARE(formatDateTime(moment, DayMonthTimeMin), dayMonthTimeMin);
        QCOMPARE(formatDateTime(moment, TimeMin), QString("14:05"));
        // Values outside the enum's formats, above or below, give empty text instead of some
        // default format.
        QCOMPARE(formatDateTime(moment, static_cast<TypeDateTimeFormat>(8)), QString());
        QCOMPARE(dateTimeFormat(static_cast<TypeDateTimeFormat>(-1)), QString());
    }

    void longDateFormatByIndex()
    {
        QCOMPARE(longDateFormat(0), QString("dd MMM yyyy"));
        QCOMPARE(longDateFormat(3), QString("MMM dd, yyyy"));
        // An index outside 0 to 3 gives an empty pattern; it is not replaced by order 0, as a
        // stored index out of range is.
        QCOMPARE(longDateFormat(4), QString());
        QCOMPARE(longDateFormat(-2), QString());
        QCOMPARE(dateOrderList(), (QStringList{"D.M.Y", "D-M-Y", "M.D.Y", "M-D-Y"}));
    }

    void parseDate_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("single digits") << 0 << "7.3.2001" << QDate(2001, 3, 7);
        // Day and month numbers that are too large are pulled back to the nearest valid one, so
        // typed text still gives a date: 31 February 2020 becomes the 29th, month 13 becomes
        // December.
        QTest::newRow("31 Feb clamps") << 0 << "31.02.2020" << QDate(2020, 2, 29);
        QTest::newRow("month 13") << 0 << "15.13.2020" << QDate(2020, 12, 15);
        // Every year the ephemeris files cover, and more, is taken as typed.
        QTest::newRow("1800, first year of the files") << 0 << "01.01.1800" << QDate(1800, 1, 1);
        QTest::newRow("1815") << 0 << "10.12.1815" << QDate(1815, 12, 10);
        QTest::newRow("29 Feb 1896") << 0 << "29.02.1896" << QDate(1896, 2, 29);
        QTest::newRow("2399, last year of the files") << 0 << "31.12.2399" << QDate(2399, 12, 31);
        QTest::newRow("1500") << 0 << "05.06.1500" << QDate(1500, 6, 5);
        QTest::newRow("month first, 1850") << 2 << "12.31.1850" << QDate(1850, 12, 31);
        QTest::newRow("before 1000") << 0 << "01.01.0999" << QDate(1000, 1, 1);
        QTest::newRow("after 3000") << 0 << "05.06.3500" << QDate(3000, 6, 5);
        // The year is limited before the day: 3004 becomes 3000, which is no leap year, so the
        // 29th becomes the 28th. The other way round the result would be an invalid date.
        QTest::newRow("29 Feb to 3000") << 0 << "29.02.3004" << QDate(3000, 2, 28);
        // Two digits are not expanded to a century: 85 is taken as the year 85 and raised to the
        // lower limit, 1000.
        QTest::newRow("two-digit year") << 0 << "1.2.85" << QDate(1000, 2, 1);
        QTest::newRow("empty") << 0 << "" << QDate(1900, 1, 1);
        QTest::newRow("negative numbers") << 0 << "-5.-2.-300" << QDate(1000, 1, 1);
        QTest::newRow("day 0") << 0 << "0.4.2000" << QDate(2000, 4, 1);
        QTest::newRow("month first") << 2 << "03.07.2001" << QDate(2001, 3, 7);
        QTest::newRow("month first, 30 Feb") << 2 << "02.30.2020" << QDate(2020, 2, 29);
        QTest::newRow("dashes") << 1 << "9-11-1989" << QDate(1989, 11, 9);
        // Order 1 expects dashes, so the dotted text does not come apart into three fields and
        // gives the same 1 January 1900 as empty text.
        QTest::newRow("wrong separator") << 1 << "9.11.1989" << QDate(1900, 1, 1);
    }
    void parseDate()
    {
        QFETCH(int, order);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        useDateOrder(order);
        // The :: is needed because the test slot of the same name hides the free function; the
        // same holds for parseTime and capitalize below.
        QCOMPARE(::parseDate(text), expected);
    }

    void parseTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QTime>("expected");
        QTest::newRow("clamped") << "25:70" << QTime(23, 59, 0);
        QTest::newRow("hours only") << "7" << QTime(7, 0, 0);
        // With four parts the hour and minute still count, but the seconds become 0 and not the 3
        // in third place.
        QTest::newRow("four parts") << "1:2:3:4" << QTime(1, 2, 0);
        QTest::newRow("full") << "12:34:56" << QTime(12, 34, 56);
        QTest::newRow("seconds clamped") << "1:2:99" << QTime(1, 2, 59);
        QTest::newRow("not numbers") << "a:b:c" << QTime(0, 0, 0);
        QTest::newRow("negative") << "-3:-4" << QTime(0, 0, 0);
        QTest::newRow("empty") << "" << QTime(0, 0, 0);
    }
    void parseTime()
    {
        QFETCH(QString, text);
        QFETCH(QTime, expected);
        QCOMPARE(::parseTime(text), expected);
    }

    void capitalize()
    {
        // Letters after the first are lowered too, including the start of the second word.
        QCOMPARE(::capitalize("hELLO wORLD"), QString("Hello world"));
        QCOMPARE(::capitalize(""), QString());
        QCOMPARE(::capitalize("é"), QString("É"));
    }

    // Readings format dates on worker threads while the user changes the order on the GUI thread.
    void workerThreadsFormatWhileTheOrderChanges()
    {
        const QDateTime moment(QDate(2001, 3, 7), QTime(14, 5, 9), Qt::UTC);
        const QStringList valid{"07 Mar 2001 14:05:09", "Mar 07, 2001 14:05:09"};
        std::atomic<bool> stop{false};
        std::atomic<int> wrong{0};
        std::vector<std::thread> workers;
        for (int i = 0; i < 4; ++i) {
            // The lambda holds references to this function's locals, so each worker has to be
            // joined before the function returns. Workers count mismatches in an atomic, leaving
            // the QTest check to the main thread.
            workers.emplace_back([&] {
                while (!stop) {
                    if (!valid.contains(formatDateTime(moment, DateTimeSec)))
                        ++wrong;
                }
            });
        }
        // One use is held across the 400 writes, which alternate between orders 0 and 2. Text that
        // matches neither order in full counts as wrong.
        AppSettings *settings = AppSettings::instance();
        for (int i = 0; i < 400; ++i)
            AppSettings::setIndexFormatDate(*settings, i % 2 ? 2 : 0);
        AppSettings::release();
        stop = true;
        for (auto &worker : workers)
            worker.join();
        // Checked after the joins because a failing QCOMPARE returns at once, and destroying a
        // std::thread that is still joinable ends the program.
        QCOMPARE(wrong.load(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDateFormats)
#include "tst_dateformats.moc"
