/*
 * Turns UTF-16 text into the UTF-8 form that searches compare, using ICU. append folds ASCII on
 * the spot and passes everything else to foldCodePoint, which keeps the results for the basic
 * plane in m_blocks and m_pool and calls foldUncached on a miss. Folding changes these caches
 * without a lock, so one folder must not be used by two threads at once.
 */
#include "catalogue/TextFolder.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>

namespace kca {

namespace {

// Tells a code point folded to nothing from one not yet met: a combining mark folded while the
// pool is empty has offset 0 and length 0.
constexpr quint32 Known = 1u << 31;

// U+00E9 falls in the second range: 0xC0 | 3 and 0x80 | 0x29 give the bytes C3 A9.
void appendUtf8(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Null if ICU cannot supply the normalizer; foldUncached then still folds case, without
// decomposing.
const UNormalizer2 *decomposition()
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *nfkd = unorm2_getNFKDInstance(&status);
    return U_SUCCESS(status) ? nfkd : nullptr;
}

} // namespace

TextFolder::TextFolder() = default;
TextFolder::~TextFolder() = default;

// Decomposed, folded, and decomposed again (folding can give composed letters), then stripped of the marks.
std::string TextFolder::foldUncached(char32_t codePoint) const
{
    static const UNormalizer2 *const nfkd = decomposition();
    UChar source[2];
    int32_t length = 0;
    U16_APPEND_UNSAFE(source, length, UChar32(codePoint));
    // No code point decomposes or folds to more than a few dozen units.
    UChar a[64], b[64];
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = nfkd ? unorm2_normalize(nfkd, source, length, a, 64, &status) : 0;
    // A failed step passes its input on unchanged, so the next step always has text in its buffer.
    if (!nfkd || U_FAILURE(status)) {
        std::copy(source, source + length, a);
        n = length;
    }
    status = U_ZERO_ERROR;
    int32_t m = u_strFoldCase(b, 64, a, n, U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status)) {
        std::copy(a, a + n, b);
        m = n;
    }
    status = U_ZERO_ERROR;
    n = nfkd ? unorm2_normalize(nfkd, b, m, a, 64, &status) : 0;
    if (!nfkd || U_FAILURE(status)) {
        std::copy(b, b + m, a);
        n = m;
    }
    std::string folded;
    for (int32_t i = 0; i < n;) {
        UChar32 c;
        U16_NEXT(a, i, n, c);
        const int8_t type = u_charType(c);
        // Spacing marks are kept; only the non-spacing and enclosing ones are dropped.
        if (type != U_NON_SPACING_MARK && type != U_ENCLOSING_MARK)
            appendUtf8(char32_t(c), folded);
    }
    return folded;
}

std::string_view TextFolder::foldCodePoint(char32_t codePoint)
{
    if (codePoint > 0xFFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        // Rare enough to fold each time; a lone surrogate stands for the replacement character.
        m_scratch = foldUncached(codePoint > 0xFFFF ? codePoint : 0xFFFD);
        return m_scratch;
    }
    std::unique_ptr<quint32[]> &block = m_blocks[codePoint >> 8];
    if (!block)
        block = std::make_unique<quint32[]>(256);   // zero: none known
    quint32 &entry = block[codePoint & 0xFF];
    if (!(entry & Known)) {
        const std::string folded = foldUncached(codePoint);
        // Two bytes added to a pool of 10 are stored as 10 << 8 | 2 = 2562 plus the Known bit.
        // That leaves 8 bits for the length and 23 for the offset.
        entry = Known | quint32(m_pool.size()) << 8 | quint32(folded.size());
        m_pool += folded;
    }
    // Points into the pool, which a later miss may grow and move.
    return std::string_view(m_pool).substr((entry & ~Known) >> 8, entry & 0xFF);
}

void TextFolder::append(QStringView text, std::string &out)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    out.reserve(out.size() + size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c < 0x80) {
            out.push_back(char(c >= u'A' && c <= u'Z' ? c + 32 : c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            // A complete pair is one code point, so its second half is skipped; an unpaired half
            // goes through the branch below.
            out += foldCodePoint(QChar::surrogateToUcs4(c, p[i + 1]));
            ++i;
        } else {
            out += foldCodePoint(c);
        }
    }
}

std::string TextFolder::fold(QStringView text)
{
    std::string folded;
    append(text, folded);
    return folded;
}

} // namespace kca
