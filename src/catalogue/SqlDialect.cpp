#include "catalogue/SqlDialect.h"

namespace kca::sql {

namespace {
// Calls `identifier(begin, end)` for each double-quoted identifier (quotes included) and returns the text with
// every "" that stands alone replaced by ''.
template <class F> QString scan(const QString &s, F &&identifier)
{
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
                    if (j + 1 < n && s[j + 1] == u'\'') { j += 2; continue; }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out += QStringView(s).mid(i, j - i);
            i = j;
        } else if (c == u'"') {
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

QStringList tableNames(const QString &statement)
{
    QStringList names;
    scan(statement, [&](qsizetype begin, qsizetype end) {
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
