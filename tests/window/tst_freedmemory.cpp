#include "FreedMemoryAfterInput.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <unistd.h>

// What the program freed goes back to the system once the user's input pauses: the C library
// keeps freed heap pages below a block still in use, and the process would go on holding them.
namespace {

long residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// About 40 MB of heap in blocks below the size that is mapped alone, written to, then freed
// but for the last one, which holds the top of the heap: the freed pages stay with the process.
// Returns the last block.
char *leaveFreedHeap()
{
    std::vector<char *> blocks;
    for (int i = 0; i < 400; ++i) {
        auto *block = static_cast<char *>(std::malloc(100 * 1024));
        std::memset(block, 1, 100 * 1024);
        blocks.push_back(block);
    }
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        std::free(blocks[i]);
    return blocks.back();
}

} // namespace

class TestFreedMemory : public QObject
{
    Q_OBJECT
private slots:
    void freedHeapGoesBackOnceInputPauses()
    {
#ifndef __GLIBC__
        QSKIP("the heap's release is the GNU C library's");
#endif
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer keeps the heap of its own; the C library's release does not reach it");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
        QSKIP("the address sanitizer keeps the heap of its own; the C library's release does not reach it");
#endif
#endif
        FreedMemoryAfterInput release;
        QWindow window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const std::unique_ptr<char, void (*)(void *)> last(leaveFreedHeap(), std::free);
        const long heldKb = residentKb();
        QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
        QTRY_VERIFY_WITH_TIMEOUT(residentKb() < heldKb - 30 * 1024, 10000);
    }
};

int main(int argc, char **argv)
{
    // The suites link the widgets, so Qt Test's mouse events take the application for a
    // QApplication.
    QApplication app(argc, argv);
    TestFreedMemory test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_freedmemory.moc"
