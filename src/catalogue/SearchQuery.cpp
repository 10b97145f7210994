#include "catalogue/SearchQuery.h"

#include "catalogue/TextFolder.h"

#include <algorithm>

namespace kca {

namespace {

bool isQuote(QChar c)
{
    return c == u'"' || c == u'\u201C' || c == u'\u201D' || c == u'\u201E';
}

// A zero code unit never occurs in a catalogue text (it ends one), and it separates the fields of the folded
// texts: it counts as a blank.
bool isBlank(QChar c)
{
    return c.isSpace() || c.unicode() == 0;
}

} // namespace

std::vector<std::string> searchTerms(QStringView text, TextFolder &folder)
{
    std::vector<std::string> terms;
    auto add = [&](QStringView term) {
        std::string folded = folder.fold(term);
        // A phrase keeps its blanks; one of blanks only asks for nothing.
        const bool blank = std::all_of(term.begin(), term.end(), isBlank);
        std::erase(folded, '\0');
        if (!folded.empty() && !blank)
            terms.push_back(std::move(folded));
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (isBlank(text[i])) {
            ++i;
        } else if (isQuote(text[i])) {
            const qsizetype start = ++i;
            while (i < n && !isQuote(text[i]))
                ++i;
            add(text.mid(start, i - start));
            ++i;
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(text[i]) && !isQuote(text[i]))
                ++i;
            add(text.mid(start, i - start));
        }
    }
    return terms;
}

} // namespace kca
