#pragma once
// Text of a table in its code page. The three code pages Paradox tables use most, and HP Roman-8 (1051), have
// built-in tables (exact for every byte, no dependence on ICU); any other goes through QStringDecoder, falling
// back to cp1252.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace kca::px {

class TextCodec final {
public:
    explicit TextCodec(int codePage);

    int codePage() const { return m_codePage; }
    // One byte per character, decoded through a table: a byte's text does not depend on its neighbours.
    bool isSingleByte() const { return m_table != nullptr; }

    QString decode(const char *data, qsizetype size) const;
    // Appends the encoding of `text`; false when a character has no byte in this code page.
    bool encode(const QString &text, QByteArray &out) const;
    // Encodes into `out` of `capacity` bytes: the byte count, kUnmappable, or kTooLong.
    static constexpr qsizetype kUnmappable = -1, kTooLong = -2;
    qsizetype encodeInto(QStringView text, char *out, qsizetype capacity) const;

private:
    int m_codePage = 1252;
    const char16_t *m_table = nullptr;       // 128 characters for bytes 0x80..0xFF
    mutable std::optional<QStringDecoder> m_decoder;
    mutable std::optional<QStringEncoder> m_encoder;
};

} // namespace kca::px
