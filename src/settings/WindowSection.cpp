/*
 * Translates between a window's state and the text keys of its settings section. Reads take their
 * values from the file and replace text that does not parse with a default instead of failing.
 * Writes are only queued in the caller's batch, so nothing reaches the file before that batch is
 * committed. Lists live in sections of their own, which are erased and rebuilt on each write.
 */
#include "settings/WindowSection.h"

#include <QHash>
#include <QRegularExpression>

namespace kca {

namespace {

const QString kFlags = QStringLiteral("Flags");
const QString kShowCmd = QStringLiteral("ShowCmd");
const QString kMinMaxPos = QStringLiteral("MinMaxPos");
const QString kNormPos = QStringLiteral("NormPos");
const QString kVisible = QStringLiteral("Visible");

// Decimal, or hexadecimal with 0x/0X (Flags and ShowCmd); std::nullopt for anything else.
std::optional<int> parseNumber(const QString &text, bool hexAllowed)
{
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    // "0x10" gives 16 when hexadecimal is allowed and no number otherwise. A bare "0x" leaves
    // empty text, which fails too.
    if (hexAllowed && (t.startsWith(QLatin1String("0x")) || t.startsWith(QLatin1String("0X"))))
        value = t.mid(2).toInt(&ok, 16);
    else
        value = t.toInt(&ok, 10);
    // The conversion clears ok for empty text, trailing characters and numbers outside the range
    // of int.
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Up to four numbers separated by commas and/or blanks; a missing or non-numeric one takes its fallback.
std::array<int, 4> parseQuadruple(const QString &text, const std::array<int, 4> &fallback)
{
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // A run of separators counts as one, so "10, 20" gives two words; right and bottom then come
    // from the fallback.
    const QStringList words = text.split(separators, Qt::SkipEmptyParts);
    std::array<int, 4> result = fallback;
    for (int i = 0; i < 4 && i < words.size(); ++i)
        result[i] = parseNumber(words[i], false).value_or(fallback[i]);
    return result;
}

} // namespace

WindowSection::WindowSection(ProfileFile file, QString section) : m_file(std::move(file)), m_section(std::move(section))
{
}

QString WindowSection::listSection(const QString &name) const
{
    return QStringLiteral("%1.%2").arg(m_section, name);
}

WindowSection::Placement WindowSection::readPlacement(const QRect &current) const
{
    Placement placement;
    // Nothing in Qt corresponds to the flags; they are read so a bad value costs nothing.
    (void)parseNumber(m_file.readString(m_section, kFlags, QStringLiteral("0")), true);
    const QString minMaxPos = m_file.readString(m_section, kMinMaxPos, QString());
    const QString normPos = m_file.readString(m_section, kNormPos, QString());
    if (!minMaxPos.isEmpty() || !normPos.isEmpty()) {
        // Uses left + width because QRect::right() is one less. A window at 10,20 sized 300 x 200
        // gives 10, 20, 310, 220, the same form writePlacement stores.
        const std::array<int, 4> fallback = {current.left(), current.top(), current.left() + current.width(),
                                             current.top() + current.height()};
        placement.edges = normPos.isEmpty() ? fallback : parseQuadruple(normPos, fallback);
    }
    // Read even when no edges were found, so a section holding just ShowCmd=3 yields Maximised
    // without a rectangle.
    switch (parseNumber(m_file.readString(m_section, kShowCmd, QStringLiteral("0")), true).value_or(0)) {
    case 2:
    case 6:
        placement.show = Show::Minimised;
        break;
    case 3:
        placement.show = Show::Maximised;
        break;
    default:
        break;
    }
    return placement;
}

int WindowSection::readInt(const QString &key, int current) const
{
    // The current value goes in as text, so for a missing key it comes back unchanged through the
    // parse below.
    const QString value = m_file.readString(m_section, key, QString::number(current)).trimmed();
    return parseNumber(value, false).value_or(0);
}

std::optional<QStringList> WindowSection::readList(const QString &name) const
{
    const QList<std::pair<QString, QString>> keys = m_file.readSection(listSection(name));
    QHash<QString, QString> values; // lower-case key -> value; the first of a name wins
    for (const auto &[key, value] : keys)
        if (!values.contains(key.toLower()))
            values.insert(key.toLower(), value);
    const int count =
        parseNumber(values.value(QStringLiteral("count"), QStringLiteral("0")).trimmed(), false).value_or(0);
    if (count <= 0)
        return std::nullopt;
    // Items past the last stored one all read as empty; one of them says as much as a billion, and a damaged
    // Count must not make the restore run out of time or memory.
    int lastStored = -1;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("item")))
            continue;
        const std::optional<int> n = parseNumber(it.key().mid(4), false);
        // Rebuilding the name rejects spellings such as "item007" or "item+7", which the lookup
        // loop below would not find under their number.
        if (n && *n >= 0 && QStringLiteral("item%1").arg(*n) == it.key())
            lastStored = std::max(lastStored, *n);
    }
    QStringList items;
    for (int i = 0; i < count; ++i) {
        // With Count=5 and just Item0 and Item2 stored, lastStored is 2: the result is Item0, an
        // empty string, Item2 and one closing empty string.
        if (i > lastStored) {
            items.append(QString());
            break;
        }
        items.append(values.value(QStringLiteral("item%1").arg(i)));
    }
    return items;
}

void WindowSection::writePlacement(ProfileFile::Batch &batch, Show show, const QRect &normal, bool visible) const
{
    const int showCmd = show == Show::Minimised ? 2 : show == Show::Maximised ? 3 : 1;
    batch.writeString(m_section, kFlags, QStringLiteral("0"));
    batch.writeString(m_section, kShowCmd, QString::number(showCmd));
    batch.writeString(m_section, kMinMaxPos, QStringLiteral("-1,-1,-1,-1"));
    batch.writeString(m_section, kNormPos,
                      QStringLiteral("%1,%2,%3,%4")
                          .arg(normal.left())
                          .arg(normal.top())
                          .arg(normal.left() + normal.width())
                          .arg(normal.top() + normal.height()));
    batch.writeString(m_section, kVisible, visible ? QStringLiteral("1") : QStringLiteral("0"));
}

void WindowSection::writeInt(ProfileFile::Batch &batch, const QString &key, int value) const
{
    batch.writeString(m_section, key, QString::number(value));
}

void WindowSection::writeList(ProfileFile::Batch &batch, const QString &name, const QStringList &items) const
{
    const QString section = listSection(name);
    // Queued first, since the batch keeps its order: a shorter list then leaves no old items
    // behind, and an empty one leaves no section, which readList reports as none.
    batch.eraseSection(section);
    if (items.isEmpty())
        return;
    batch.writeString(section, QStringLiteral("Count"), QString::number(items.size()));
    for (int i = 0; i < items.size(); ++i)
        batch.writeString(section, QStringLiteral("Item%1").arg(i), items[i]);
}

} // namespace kca
