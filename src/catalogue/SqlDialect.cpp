/*
 * Rewrites and inspects SQL text without parsing it in full. One scanner copies a statement while
 * turning lone empty double quotes into empty string constants and reporting the quoted
 * identifiers; the conversion to SQLite uses the copy, the search for table names uses only the
 * reports. A second scanner cuts a statement into tokens, from which a plain SELECT of qualified
 * columns is rebuilt to return row ids instead. That rebuilding gives up with no result whenever
 * replacing the column list could change which rows come back or their order.
 */
#include "catalogue/SqlDialect.h"

#include <vector>

namespace kca::sql {

namespace {
// Calls `identifier(begin, end)` for each double-quoted identifier (quotes included) and returns the text with
// every "" that stands alone replaced by ''.
template <class F> QString scan(const QString &s, F &&identifier)
{
    // Every branch writes as many characters as it reads, "" and '' both being two, so the
    // reserved size is enough and the result has the statement's length.
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'') {                       // string constant, '' escapes a quote
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == u'\'') {
                    // A doubled quote belongs to the constant: 'it''s' is one piece, and double
                    // quotes inside it are copied untouched.
                    if (j + 1 < n && s[j + 1] == u'\'') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // j stands on the closing quote, or at n when there is none; the limit keeps an
            // unclosed constant within the text.
            j = qMin(j + 1, n);
            out += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'"') {
            // A third quote means an identifier that starts with an escaped quote, as in """a",
            // and not an empty text.
            if (i + 1 < n && s[i + 1] == u'"' && !(i + 2 < n && s[i + 2] == u'"')) {
                out += QLatin1String("''");
                i += 2;
                continue;
            }
            qsizetype j = i + 1;                // identifier, "" escapes a quote
            while (j < n) {
                if (s[j] == u'"') {
                    if (j + 1 < n && s[j + 1] == u'"') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            identifier(i, j);
            out += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {   // line comment
            // The comment is copied whole, so that a quote in it opens neither a constant nor an
            // identifier. The line break is left for the next round.
            qsizetype j = s.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out += QStringView(s).mid(i, j - i);
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}
} // namespace

QString toSqlite(const QString &statement)
{
    return scan(statement, [](qsizetype, qsizetype) {});
}

namespace {

// Offsets into the tokenized statement, end exclusive and quotes included. They hold only for that
// same text.
struct Token {
    enum Kind { Word, Identifier, String, Number, Symbol } kind;
    qsizetype begin;
    qsizetype end;
};

// SQLite's tokens, enough to tell words from quoted names, constants and punctuation; comments are skipped.
std::vector<Token> tokens(const QString &s)
{
    std::vector<Token> out;
    const qsizetype n = s.size();
    auto quotedEnd = [&](qsizetype i, char16_t close) {
        qsizetype j = i + 1;
        while (j < n) {
            if (s[j] == close) {
                // Brackets have no doubled form, so the first ] ends the name; the other quotes
                // are escaped by doubling.
                if (close != u']' && j + 1 < n && s[j + 1] == close) { j += 2; continue; }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            const qsizetype eol = s.indexOf(u'\n', i);
            i = eol < 0 ? n : eol;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype close = s.indexOf(QLatin1String("*/"), i + 2);
            i = close < 0 ? n : close + 2;
        } else if (c == u'\'') {
            const qsizetype j = quotedEnd(i, u'\'');
            out.push_back({Token::String, i, j});
            i = j;
        } else if (c == u'"' || c == u'`' || c == u'[') {
            const qsizetype j = quotedEnd(i, c == u'[' ? u']' : c.unicode());
            out.push_back({Token::Identifier, i, j});
            // Tested before words, so whatever starts with a digit is a number, while a point
            // followed by a letter, as in A.x, stays a symbol. That lets rowSelect() see
            // qualifier, point and column as three tokens.
            i = j;
        } else if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i + 1;
            while (j < n && (isWordChar(s[j]) || s[j] == u'.'))
                ++j;
            out.push_back({Token::Number, i, j});
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            out.push_back({Token::Word, i, j});
            i = j;
        } else {
            out.push_back({Token::Symbol, i, i + 1});
            ++i;
        }
    }
    return out;
}

} // namespace

// Accepts a list made only of qualifier.column entries, so DISTINCT, *, expressions and aliases
// are refused. SELECT A.x, B.y, A.z FROM ... gives the qualifiers A and B, qualifierOf 0, 1, 0,
// and a text starting SELECT A.rowid , B.rowid FROM. Each qualifier thus has one row id column,
// and qualifierOf tells for each original column which one to use.
std::optional<RowSelect> rowSelect(const QString &statement)
{
    const std::vector<Token> t = tokens(statement);
    auto text = [&](size_t i) { return QStringView(statement).mid(t[i].begin, t[i].end - t[i].begin); };
    // These helpers check the index themselves, so the code below may look past the last token and
    // simply get false.
    auto isWord = [&](size_t i, QLatin1String word) {
        return i < t.size() && t[i].kind == Token::Word && text(i).compare(word, Qt::CaseInsensitive) == 0;
    };
    auto isSymbol = [&](size_t i, char16_t symbol) {
        return i < t.size() && t[i].kind == Token::Symbol && text(i).front() == symbol;
    };
    auto isName = [&](size_t i) { return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Identifier); };

    if (!isWord(0, QLatin1String("SELECT")))
        return std::nullopt;
    RowSelect select;
    size_t i = 1;
    for (;;) {
        if (!isName(i) || !isSymbol(i + 1, u'.') || !isName(i + 2))
            return std::nullopt;
        const QString qualifier = text(i).toString();
        // Compared exactly, case and quotes included: A and "A" count as two qualifiers, each with
        // its own row id.
        qsizetype at = select.qualifiers.indexOf(qualifier);
        if (at < 0) {
            at = select.qualifiers.size();
            select.qualifiers.append(qualifier);
        }
        select.qualifierOf.append(int(at));
        i += 3;
        if (isSymbol(i, u',')) {
            ++i;
            continue;
        }
        if (isWord(i, QLatin1String("FROM")))
            break;
        return std::nullopt;
    }
    const size_t from = i;

    // Words that make the result depend on the column list, such as UNION, which compares whole
    // rows. They are refused anywhere after the list, so a subquery is refused too; a quoted name
    // spelled the same is an Identifier token and does no harm.
    static const QLatin1String changedByTheList[] = {
        QLatin1String("SELECT"), QLatin1String("GROUP"), QLatin1String("HAVING"), QLatin1String("UNION"),
        QLatin1String("INTERSECT"), QLatin1String("EXCEPT"), QLatin1String("WINDOW"), QLatin1String("VALUES")};
    static const QLatin1String aggregates[] = {
        QLatin1String("COUNT"), QLatin1String("SUM"), QLatin1String("TOTAL"), QLatin1String("AVG"),
        QLatin1String("MIN"), QLatin1String("MAX"), QLatin1String("GROUP_CONCAT"), QLatin1String("STRING_AGG")};
    bool ordering = false;
    for (size_t k = from; k < t.size(); ++k) {
        for (QLatin1String word : changedByTheList)
            if (isWord(k, word))
                return std::nullopt;
        // The parenthesis tells a call from a column that happens to be named Count or Max.
        for (QLatin1String word : aggregates)
            if (isWord(k, word) && isSymbol(k + 1, u'('))
                return std::nullopt;
        if (isWord(k, QLatin1String("ORDER")) && isWord(k + 1, QLatin1String("BY")))
            ordering = true;
        else if (isWord(k, QLatin1String("LIMIT")))
            ordering = false;
        // ORDER BY 2 names a column of the list.
        if (ordering && t[k].kind == Token::Number && (isWord(k - 1, QLatin1String("BY")) || isSymbol(k - 1, u',')))
            return std::nullopt;
    }

    QStringList rowids;
    for (const QString &qualifier : std::as_const(select.qualifiers))
        rowids.append(qualifier + QLatin1String(".rowid"));
    // From FROM on, the statement is kept character for character, so its joins, conditions and
    // ordering stay as written.
    select.text = QLatin1String("SELECT ") + rowids.join(QLatin1String(" , ")) + u' '
                + statement.mid(t[from].begin);
    return select;
}

// Gives each name once, in upper case and in order of first appearance: "Files.db" and "FILES.DB"
// yield one FILES.DB. Names that do not end in .DB, such as quoted columns, are passed over, and
// the text scan() returns is not needed.
QStringList tableNames(const QString &statement)
{
    QStringList names;
    scan(statement, [&](qsizetype begin, qsizetype end) {
        // An identifier left open at the end of the statement has no closing quote to strip and is
        // ignored; the length test covers a single quote as the last character.
        if (end - begin < 2 || statement[end - 1] != u'"')
            return;
        QString name = statement.mid(begin + 1, end - begin - 2).replace(QLatin1String("\"\""), QLatin1String("\""));
        if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive)) {
            name = name.toUpper();
            if (!names.contains(name))
                names << name;
        }
    });
    return names;
}

} // namespace kca::sql
