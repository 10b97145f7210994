// Heap reserved ahead is there, touched, for the allocations that follow: they take next to no page faults where
// the same on fresh heap takes one a page.
#include "gui/HeapReserve.h"

#include <QTest>

#include <sys/resource.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

} // namespace

class TestHeapReserve : public QObject {
    Q_OBJECT
private slots:
    void laterAllocationsFindTouchedPages();
};

void TestHeapReserve::laterAllocationsFindTouchedPages()
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__)
    QSKIP("the reserve works with glibc's allocator, which this build does not use");
#endif
    constexpr std::size_t Bytes = 4 << 20;
    int turns = 0;
    {
        kca::HeapReserve reserve(Bytes);
        while (reserve.touchMore())
            ++turns;
    }
    QVERIFY2(turns > 1, "the reserve is touched a part at each turn");

    // As a long list's nodes come: many small blocks, each written.
    constexpr std::size_t Block = 200, Taken = Bytes / 2;
    std::vector<void *> blocks;
    blocks.reserve(Taken / Block);
    const long before = minorFaults();
    for (std::size_t done = 0; done < Taken; done += Block) {
        blocks.push_back(std::malloc(Block));
        std::memset(blocks.back(), 1, Block);
    }
    const long faults = minorFaults() - before;
    for (void *block : blocks)
        std::free(block);
    const long pages = long(Taken / 4096);
    QVERIFY2(faults < pages / 8, qPrintable(QStringLiteral("%1 faults for %2 pages").arg(faults).arg(pages)));
}

QTEST_MAIN(TestHeapReserve)
#include "tst_heapreserve.moc"
