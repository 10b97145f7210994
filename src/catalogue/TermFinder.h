#pragma once
// Finds one folded term in folded texts. A term is mostly a few letters and hits are dense (half the records hold
// a common word), so the cost that counts is the scan, not the setup: candidate places are those where the
// term's first and last bytes both stand, tested sixteen places at a time, and only they are compared whole.
// glibc's memmem and std::boyer_moore_horspool_searcher took two to three times as long on the catalogue's
// texts for terms of two to six letters.
#include <cstddef>
#include <string>

namespace kca {

class TermFinder final {
public:
    // The bytes after the end of the texts searched that find() may read (never use): texts are followed by
    // that many more, so that a short text costs no byte-by-byte tail.
    static constexpr size_t Overread = 16;

    explicit TermFinder(std::string term);

    const std::string &term() const { return m_term; }
    // The first place in [begin, end) where the term starts, or nullptr.
    const char *find(const char *begin, const char *end) const;

private:
    std::string m_term;
};

} // namespace kca
