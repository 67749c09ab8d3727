#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "TestEnvironment.h"

#include <QTest>

#include <swephexp.h>

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <future>
#include <thread>
#include <vector>

// The library's entry points are interposed by this executable: each call counts the threads
// that are inside the library at that moment and, while a test asks for it, lingers there so
// that two unguarded calls would surely meet.
namespace {

std::atomic<int> threadsInside{0};
std::atomic<bool> overlapSeen{false};
std::atomic<bool> lingering{false};
std::atomic<long> libraryCalls{0};
thread_local int depth = 0; // the library calls its own entry points too
std::atomic<std::thread::id> closedOnThread;

struct InsideLibrary
{
    InsideLibrary()
    {
        if (depth++ > 0)
            return;
        ++libraryCalls;
        if (threadsInside.fetch_add(1) > 0)
            overlapSeen = true;
        if (lingering)
            std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ~InsideLibrary()
    {
        if (--depth == 0)
            threadsInside.fetch_sub(1);
    }
};

template<typename Function>
Function real(const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    if (!symbol)
        qFatal("the ephemeris library has no %s", name);
    return reinterpret_cast<Function>(symbol);
}

} // namespace

extern "C" {
int32 swe_calc(double tjd, int ipl, int32 iflag, double *xx, char *serr)
{
    static const auto call = real<decltype(&swe_calc)>("swe_calc");
    InsideLibrary inside;
    return call(tjd, ipl, iflag, xx, serr);
}

int swe_houses(double tjd_ut, double geolat, double geolon, int hsys, double *cusps, double *ascmc)
{
    static const auto call = real<decltype(&swe_houses)>("swe_houses");
    InsideLibrary inside;
    return call(tjd_ut, geolat, geolon, hsys, cusps, ascmc);
}

double swe_deltat(double tjd)
{
    static const auto call = real<decltype(&swe_deltat)>("swe_deltat");
    InsideLibrary inside;
    return call(tjd);
}

double swe_julday(int year, int month, int day, double hour, int gregflag)
{
    static const auto call = real<decltype(&swe_julday)>("swe_julday");
    InsideLibrary inside;
    return call(year, month, day, hour, gregflag);
}

void swe_set_sid_mode(int32 sid_mode, double t0, double ayan_t0)
{
    static const auto call = real<decltype(&swe_set_sid_mode)>("swe_set_sid_mode");
    InsideLibrary inside;
    call(sid_mode, t0, ayan_t0);
}

void swe_close(void)
{
    static const auto call = real<decltype(&swe_close)>("swe_close");
    InsideLibrary inside;
    closedOnThread = std::this_thread::get_id();
    call();
}
}

namespace {

PersonalData someone(int day)
{
    PersonalData data;
    data.date = QDate(1990, 1, 1).addDays(day);
    data.time = QTime(12, 0);
    data.latitudeData = "48.2";
    data.longitudeData = "16.37";
    data.setLongitudeSide(true);
    data.useUtc = true;
    data.utc = 1.0f;
    return data;
}

// What a natal-chart worker does in one run.
void computeCharts(Calculation *calculation, int first)
{
    AstroSettings settings;
    settings.ascendingNode = settings.descendingNode = settings.lilith = true;
    calculation->setAstroSettings(settings);
    for (int day = first; day < first + 20; ++day) {
        calculation->setPersonalData(someone(day));
        const double asc = calculation->ascendant(false);
        const double mc = calculation->midheaven(false);
        calculation->houseCusps(false);
        calculation->chartPoints(asc, mc, false, false);
        calculation->sunSign(QDateTime());
    }
    Calculation::closeThreadFiles();
}

} // namespace

class TestCalculationLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void detectorSeesUnguardedCalls();
    void workersNeverMeetInsideLibrary();
    void closingReleasesThreadFiles();
    void madeWhileAnotherThreadCalculates();
};

void TestCalculationLock::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    // Every other entry point this program uses is defined here; one used straight from the
    // library keeps the linker from dropping it, so the interposers can reach the real ones.
    char version[AS_MAXCH] = {};
    QVERIFY(swe_version(version)[0] != '\0');
}

void TestCalculationLock::cleanup()
{
    lingering = false;
    overlapSeen = false;
}

// Without a lock the instrument must notice: otherwise the next test would prove nothing.
void TestCalculationLock::detectorSeesUnguardedCalls()
{
    lingering = true;
    // Both start together and go on until they have met (or long enough that they must have):
    // on a busy machine one thread may otherwise finish a short run before the other starts.
    std::atomic<bool> go{false};
    auto unguarded = [&go] {
        while (!go)
            std::this_thread::yield();
        for (int i = 0; i < 20000 && !overlapSeen; ++i)
            swe_deltat(2451545.0 + i % 50);
    };
    std::thread first(unguarded);
    std::thread second(unguarded);
    go = true;
    first.join();
    second.join();
    QVERIFY(overlapSeen);
}

void TestCalculationLock::workersNeverMeetInsideLibrary()
{
    // As the workers do: built on this thread, then used on their own.
    std::vector<std::unique_ptr<Calculation>> calculations;
    for (int i = 0; i < 4; ++i)
        calculations.push_back(std::make_unique<Calculation>());
    const long callsBefore = libraryCalls;
    lingering = true;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i)
        threads.emplace_back(computeCharts, calculations[i].get(), i * 100);
    for (std::thread &thread : threads)
        thread.join();
    lingering = false;
    QVERIFY2(libraryCalls - callsBefore > 4 * 20 * 30, "the calculations did not reach the instrumented library");
    QVERIFY(!overlapSeen);
}

void TestCalculationLock::closingReleasesThreadFiles()
{
    Calculation keepsMutex;
    std::thread::id worker;
    std::thread thread([&worker] {
        worker = std::this_thread::get_id();
        Calculation calculation;
        computeCharts(&calculation, 0);
    });
    thread.join();
    QVERIFY(closedOnThread.load() == worker); // the library's streams belong to the thread that opened them

    // A thread computes again after its streams were closed, with the same results.
    const Planet beforeClosing = keepsMutex.planet(1, false);
    Calculation::closeThreadFiles();
    QVERIFY(closedOnThread.load() == std::this_thread::get_id());
    const Planet afterClosing = keepsMutex.planet(1, false);
    QCOMPARE(afterClosing.longitude, beforeClosing.longitude);
    QCOMPARE(afterClosing.declination, beforeClosing.declination);
}

// The window's thread makes the views' calculations while workers compute: making one must not
// wait for the library's lock (at start a worker's first calculation, reading its ephemeris
// files, held it for tens of milliseconds).
void TestCalculationLock::madeWhileAnotherThreadCalculates()
{
    QMutex *library = CalculationMutexHolder::acquire();
    library->lock(); // as a worker in the middle of a calculation
    auto made = std::async(std::launch::async, [] { Calculation calculation; });
    const bool madeAtOnce = made.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    library->unlock();
    made.wait();
    CalculationMutexHolder::release();
    QVERIFY2(madeAtOnce, "making a calculation waited for another thread's");
}

QTEST_GUILESS_MAIN(TestCalculationLock)
#include "tst_calculationlock.moc"
