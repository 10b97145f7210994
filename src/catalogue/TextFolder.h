#pragma once
// Texts as the catalogue search compares them: compatibility decomposition, full Unicode case folding and no
// combining marks, so that "STRASSE" finds "Straße", "unal" finds "Ünal" and "file" finds "ﬁle". The result is
// UTF-8: the catalogue's mostly ASCII texts take a byte a character, which keeps the scan over them short.
#include <QtGlobal>
#include <QStringView>

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace kca {

class TextFolder final {
public:
    TextFolder();
    ~TextFolder();
    Q_DISABLE_COPY_MOVE(TextFolder)

    // Appends the folded `text` to `out`.
    void append(QStringView text, std::string &out);
    std::string fold(QStringView text);
    // One code point folded (empty for a combining mark); one of the basic plane is worked out once per folder.
    // Valid until the next call.
    std::string_view foldCodePoint(char32_t codePoint);

private:
    std::string foldUncached(char32_t codePoint) const;

    // Per block of 256 code points of the basic plane, made when first met: where each one's folded form lies
    // in m_pool, as offset << 8 | length, plus 1 << 31 once known.
    std::array<std::unique_ptr<quint32[]>, 256> m_blocks;
    std::string m_pool;
    std::string m_scratch;
};

} // namespace kca
