#include "catalogue/TermFinder.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kca {

TermFinder::TermFinder(std::string term) : m_term(std::move(term)) {}

const char *TermFinder::find(const char *begin, const char *end) const
{
    const size_t m = m_term.size();
    if (m == 0)
        return begin;
    if (size_t(end - begin) < m)
        return nullptr;
    const char *term = m_term.data();
    if (m == 1)
        return static_cast<const char *>(std::memchr(begin, term[0], size_t(end - begin)));
    // The last place a term can start.
    const char *const last = end - m;
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi8(term[0]);
    const __m128i final = _mm_set1_epi8(term[m - 1]);
    // Sixteen starting places at a time. The loads reach at most 15 bytes past `end`: the first ones from
    // `p + 15 <= last + 15`, the last ones from `p + m - 1 + 15 <= end + 14`. Places past `last` are not taken.
    for (const char *p = begin; p <= last; p += 16) {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + m - 1));
        unsigned candidates = unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(starts, first),
                                                                       _mm_cmpeq_epi8(ends, final))));
        if (last - p < 15)
            candidates &= (2u << (last - p)) - 1;
        while (candidates) {
            const int i = __builtin_ctz(candidates);
            if (std::memcmp(p + i + 1, term + 1, m - 2) == 0)
                return p + i;
            candidates &= candidates - 1;
        }
    }
    return nullptr;
#else
    for (const char *p = begin; p <= last; ++p) {
        p = static_cast<const char *>(std::memchr(p, term[0], size_t(last - p) + 1));
        if (!p)
            return nullptr;
        if (p[m - 1] == term[m - 1] && std::memcmp(p + 1, term + 1, m - 2) == 0)
            return p;
    }
    return nullptr;
#endif
}

} // namespace kca
