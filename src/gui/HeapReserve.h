#pragma once
// Heap made ready ahead of a burst of allocations. A first long list allocates its nodes afresh, and the kernel
// maps each new page of heap at its first touch: several microseconds apiece on a virtual machine, a good part of
// a first click. Reserved while the program is idle, a part at each idle turn, the pages are touched then and
// left to the allocator, which keeps them, for the click to take.
#include <cstddef>
#include <vector>

namespace kca {

class HeapReserve final {
public:
    // Of this thread's heap (glibc's allocator keeps one heap per thread); nothing elsewhere.
    explicit HeapReserve(std::size_t bytes);
    ~HeapReserve();
    HeapReserve(const HeapReserve &) = delete;
    HeapReserve &operator=(const HeapReserve &) = delete;

    // Touches the next part; false once the whole reserve is touched and handed to the allocator.
    bool touchMore();

private:
    void release();

    std::size_t m_bytes;
    std::size_t m_touched = 0;
    std::vector<void *> m_pieces;
};

} // namespace kca
