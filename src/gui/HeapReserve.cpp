#include "gui/HeapReserve.h"

#include <cstdlib>

namespace kca {

namespace {

// Small enough that the allocator carves them from its heap, the free pieces it holds first (a block once freed
// need not have had all its pages touched) and then the top; many, so that a turn takes a millisecond or so.
constexpr std::size_t Piece = 32 * 1024;
constexpr std::size_t PerTurn = 16 * Piece;
// The smallest page a system has; writing this often touches every page of any larger size too.
constexpr std::size_t PageSize = 4096;

} // namespace

HeapReserve::HeapReserve(std::size_t bytes) : m_bytes(bytes)
{
#ifdef __GLIBC__
    // glibc maps a large block apart until it has freed one; it then takes blocks up to that size from the heap
    // and keeps up to twice that of freed heap instead of handing it back to the system. A block a little larger
    // than the reserve, freed, lets the reserve stay. Held through a volatile pointer: the compiler may otherwise
    // drop an allocation freed unused.
    void *volatile large = std::malloc(bytes + Piece);
    std::free(large);
    m_pieces.reserve(bytes / Piece + 1);
#else
    m_touched = m_bytes;
#endif
}

HeapReserve::~HeapReserve()
{
    release();
}

bool HeapReserve::touchMore()
{
    for (std::size_t turn = 0; turn < PerTurn && m_touched < m_bytes; turn += Piece, m_touched += Piece) {
        void *piece = std::malloc(Piece);
        if (!piece) {
            m_touched = m_bytes;
            break;
        }
        // A write in each page maps it. Through a volatile pointer: a zero fill after an allocation may be made
        // one allocation of zeroed memory, which writes nothing where the memory is fresh from the system.
        auto *bytes = static_cast<volatile char *>(piece);
        for (std::size_t at = 0; at < Piece; at += PageSize)
            bytes[at] = 0;
        m_pieces.push_back(piece);
    }
    if (m_touched < m_bytes)
        return true;
    release();
    return false;
}

void HeapReserve::release()
{
    // Most recent first, so that they merge back into one free stretch.
    for (auto it = m_pieces.rbegin(); it != m_pieces.rend(); ++it)
        std::free(*it);
    m_pieces.clear();
}

} // namespace kca
