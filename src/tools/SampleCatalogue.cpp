/*
 * Generates a made-up catalogue as a set of tables: directories, authors, category pages, mirrors
 * and files. The function write creates the folder, then builds and saves one table after another;
 * the file rows come last because they refer to the authors and categories built before them. The
 * random choices share one seeded generator, so a draw that is added, removed or moved changes
 * what is drawn after it. Small shares of the rows are irregular, with blank or unknown authors,
 * repeated names or dates outside the usual years.
 */
#include "SampleCatalogue.h"

#include "catalogue/CatalogueSchema.h"
#include "catalogue/paradox/Paradox.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <vector>

namespace kca::sample {

namespace {

using Row = QVector<QVariant>;

// authorNumber combines these four pools by position, so changing the length or order of one
// renames authors throughout. They give 24 * 8 = 192 first names and 24 * 12 = 288 last names.
const QStringList kFirstSyllables = {"Al", "Ber", "Cor", "Dan", "El", "Fer", "Gil", "Har", "Ir", "Jon", "Kel", "Lor",
                                     "Mar", "Nil", "Or", "Per", "Quin", "Ros", "Sel", "Tor", "Ul", "Vin", "Wen", "Yar"};
const QStringList kFirstEndings = {"an", "ette", "o", "ia", "us", "en", "a", "ik"};
const QStringList kLastStems = {"Bram", "Cald", "Dorn", "Eld", "Fenn", "Garr", "Holm", "Ives", "Jarl", "Kest", "Lund", "Morr",
                                "Norr", "Oak", "Pell", "Quar", "Rook", "Stad", "Thorn", "Upp", "Vale", "Wick", "Yeld", "Zorn"};
const QStringList kLastEndings = {"by", "ell", "ham", "ley", "ton", "wick", "sen", "berg", "ford", "mere", "stead", "well"};
// First names with letters beyond ASCII.
const QStringList kAccented = {"Jörn", "Renée", "Ñando", "Çelin", "Åsa", "Zoë", "Ólafur", "Søren", "Mirjà", "Éloi"};
const QStringList kNicknames = {"Fast", "Doc", "Bits", "Ace", "Pixel"};

const QStringList kTopics = {"Buttons", "Grids", "Database", "Charts", "Dialogs", "Editors", "Internet", "Multimedia",
                             "System", "Printing", "Labels", "Panels", "Tools", "Graphics", "Communications",
                             "Games", "Reports", "Security", "Compression", "Sound"};
const QStringList kWords = {"fast", "small", "visual", "component", "library", "with", "full", "support", "for",
                            "tables", "images", "strings", "files", "network", "easy", "powerful", "native",
                            "data-aware", "editor", "control", "routines", "wizard", "demo", "and", "the"};
const QStringList kDirectories = {"delphi1", "delphi2", "delphi3", "cbuilder", "docs", "tools", "misc", "graphics",
                                  "database", "internet", "games", "source"};

// A page heading with the environment and licence kind that its categories, and most files in
// them, take over.
struct Page {
    QString title;
    int env;                // 0 D10, 1 D20, 2 D30, 3 C10; -1 none
    QString fileType;
};

// Ten pages: one per environment and licence kind, the documents, and a title that differs from another only
// in letter case.
const std::vector<Page> kPages = {
    {"Delphi 1.0 Freeware", 0, "free"}, {"Delphi 1.0 Shareware", 0, "share"}, {"Delphi 2.0 Freeware", 1, "free"},
    {"Delphi 2.0 Shareware", 1, "share"}, {"Delphi 3.0 Freeware", 2, "free"}, {"Delphi 3.0 Shareware", 2, "share"},
    {"C++ Builder Freeware", 3, "free"}, {"C++ Builder Shareware", 3, "share"}, {"Documents", -1, "docs"},
    {"Delphi 3.0 freeware", 2, "free"},
};
// Indexed by environment number, so the order must match Page::env.
const char *const kEnvNote[] = {"Delphi 1.0x tested", "Delphi 2.0x tested", "Delphi 3.0 tested", "C++ Builder tested"};

// Wraps the random source so that each draw in this code goes through one seeded sequence.
class Generator {
public:
    explicit Generator(quint32 seed) : m_rng(seed) {}
    // Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing, which leaves the sequence
    // where it was.
    int bounded(int n) { return n <= 0 ? 0 : int(m_rng.bounded(quint32(n))); }
    bool chance(int percent) { return bounded(1000) < percent * 10; }
    bool perMille(int n) { return bounded(1000) < n; }
    // True, false or blank.
    QVariant tristate(int truePercent, int blankPercent)
    {
        // One draw decides all three outcomes. With tristate(30, 20), 0 to 19 is blank, 20 to 49
        // true and 50 to 99 false.
        const int r = bounded(100);
        if (r < blankPercent)
            return QVariant();
        return QVariant(r < blankPercent + truePercent);
    }
    QString words(int maxLength)
    {
        QString s;
        // Aims for 4 to 33 words; the length limit below may end the text sooner.
        const int n = 4 + bounded(30);
        for (int i = 0; i < n; ++i) {
            const QString w = kWords[bounded(int(kWords.size()))];
            // The 2 reserves room for the blank before the word and the closing full stop, so the
            // result stays within maxLength.
            if (s.size() + w.size() + 2 > maxLength)
                break;
            s += (s.isEmpty() ? QString(w[0].toUpper()) + w.mid(1) : u' ' + w);
        }
        return s + u'.';
    }
private:
    QRandomGenerator m_rng;
};

// Rows carry no field names, so their values must stand in the field order of def.
void save(const QString &folder, const schema::TableDef &def, const std::vector<Row> &rows, int blockSizeKB = 4)
{
    px::Writer::Options options;
    options.keyFieldCount = def.keyFieldCount;
    options.blockSizeKB = blockSizeKB;
    px::Writer writer(def.fields, options);
    for (const Row &r : rows)
        writer.addRecord(r);
    const QString path = folder + u'/' + def.name;
    // The result is ignored, so a table that does not exist yet is no failure.
    QFile::remove(path);
    writer.save(path);
}

// Turns an empty string into a null QVariant, so the field is handed over as having no value
// instead of an empty text.
QVariant text(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

struct Author {
    QString name, login;
};

// Derives the author from the number alone, without random draws. The index is split like a
// mixed-radix number: the first syllable changes fastest, the last name's ending slowest. For i =
// 26, 26 % 24 = 2 gives "Cor" and 26 / 24 = 1 gives "ette"; the last name is still "Bramby", so
// the author is "Corette Bramby" with login "corbramby27".
Author authorNumber(int i)
{
    const int f = int(kFirstSyllables.size()), fe = int(kFirstEndings.size()), l = int(kLastStems.size());
    QString first = kFirstSyllables[i % f] + kFirstEndings[(i / f) % fe];
    QString last = kLastStems[(i / (f * fe)) % l] + kLastEndings[(i / (f * fe * l)) % kLastEndings.size()];
    // Built before the name variations below, so accents, apostrophes and quotes stay out of the
    // URL and mail address. The number at the end keeps logins distinct even when names repeat.
    const QString login = (first.left(3) + last + QString::number(i + 1)).toLower();
    // The three variations are tested separately, so one author can get several. They first occur
    // at i = 5 ("Jörn Bramby"), i = 7 (an "O'" last name) and i = 11 (a quoted nickname).
    if (i % 97 == 5)
        first = kAccented[(i / 97) % kAccented.size()];
    if (i % 83 == 7)
        last = QStringLiteral("O'") + last;
    if (i % 89 == 11)
        first += QStringLiteral(" \"%1\"").arg(kNicknames[(i / 89) % kNicknames.size()]);
    return {first + u' ' + last, login};
}

} // namespace

Summary write(const QString &folder, const Options &options)
{
    if (!QDir().mkpath(folder))
        throw px::Error(QStringLiteral("cannot create the folder %1").arg(folder));
    Generator g(options.seed);
    Summary summary;
    const int fileCount = options.files;
    // At least 40 authors, so indexes 5, 7 and 11, where authorNumber varies the name, occur in
    // even the smallest catalogue.
    const int authorCount = qMax(40, fileCount / 8);
    // At least 16 categories, enough to use all ten pages and to reach the extra records added at
    // k = 5 and k = 8.
    const int categoryCount = qMax(16, fileCount / 250);

    // DIR.DB: IDs 1 to 12 without a gap.
    {
        std::vector<Row> rows;
        for (int i = 0; i < kDirectories.size(); ++i)
            rows.push_back({i + 1, kDirectories[i]});
        save(folder, schema::dirs(), rows);
        summary.dirs = int(rows.size());
    }

    // SITES.DB: one record per author number.
    std::vector<Author> authors;
    {
        std::vector<Row> rows;
        for (int i = 0; i < authorCount; ++i) {
            const Author a = authorNumber(i);
            // Author ID n is at index n - 1 here; the file rows rely on that.
            authors.push_back(a);
            const QString url = g.chance(5) ? QString() : QStringLiteral("http://www.example.org/~%1/").arg(a.login);
            const QString mail = g.chance(5) ? QString() : QStringLiteral("%1@example.org").arg(a.login);
            rows.push_back({i + 1, text(url), text(mail), a.name});
        }
        save(folder, schema::sites(), rows);
        summary.authors = authorCount;
    }

    // HTML.DB: one record per category, and the records the category query leaves out.
    struct Category {
        // An index into kPages. The category numbered k is itself at index k - 1 of categories.
        int page;
        bool secondFlag;    // C++ Builder categories that are marked for Delphi 3.0 too
    };
    std::vector<Category> categories;
    {
        std::vector<Row> rows;
        // Gives the four environment flags in Page::env order. flags(3, true) sets the last two,
        // and env -1 sets none.
        auto flags = [](int env, bool second) {
            Row f(4, false);
            if (env >= 0)
                f[env] = true;
            if (second)
                f[2] = true;
            return f;
        };
        auto add = [&](const QString &title, const QString &subTitle, const QVariant &category, int env,
                       bool second, const QString &fileType) {
            const Row f = flags(env, second);
            rows.push_back({title, subTitle, category, f[0], f[1], f[2], f[3], fileType});
        };
        // Shares number 1 with the first real category but has no environment flag set. It is not
        // entered in categories, so file rows do not draw on it.
        add(QStringLiteral("Kestrel Component Archive"), QStringLiteral("Welcome"), 1, -1, false, QStringLiteral("free"));
        for (int k = 1; k <= categoryCount; ++k) {
            // The page changes with each category and the topic after every ten: k = 23 gives page
            // index 2 and topic index 2, "Database".
            const int page = (k - 1) % int(kPages.size());
            const int topic = (k - 1) / int(kPages.size());
            QString subTitle = kTopics[topic % kTopics.size()];
            // From k = 201 the topics start over with a number added, beginning with "Buttons 2",
            // so subtitles under one page stay distinct.
            if (topic >= kTopics.size())
                subTitle += QStringLiteral(" %1").arg(topic / kTopics.size() + 1);
            // First true at k = 18, which falls on page index 7; smaller catalogues have no such
            // category.
            const bool second = kPages[size_t(page)].env == 3 && k % 3 == 0;
            categories.push_back({page, second});
            add(kPages[size_t(page)].title, subTitle, k, kPages[size_t(page)].env, second, kPages[size_t(page)].fileType);
            // A second record for a category number already used, under the same page title as the
            // first. The one for k = 8 differs in the letter case of "files".
            if (k == 5)
                add(QStringLiteral("Delphi 3.0 Freeware"), QStringLiteral("New Files"), 5, 2, false, QStringLiteral("free"));
            if (k == 8)
                add(QStringLiteral("C++ Builder Shareware"), QStringLiteral("New files"), 8, 3, false, QStringLiteral("share"));
        }
        add(QStringLiteral("Documents"), QStringLiteral("All Documents"), QVariant(), -1, false, QStringLiteral("docs"));
        add(QStringLiteral("Kestrel Component Archive"), QStringLiteral("About"), 2, -1, false, QStringLiteral("docs"));
        save(folder, schema::html(), rows);
        summary.categories = categoryCount;
        // Five more than the categories: the welcome, about and documents records and the two for
        // new files.
        summary.htmlRows = int(rows.size());
    }

    // MIRRORS.DB: several continents; a continent that comes back after others, and one repeated mirror.
    {
        struct M { const char *continent, *country, *provider, *host; };
        // The order matters: Europe returns after Asia, and the last row repeats the fourth except
        // for its host.
        const M mirrors[] = {
            {"Europe", "Norlund", "Norlund Net Mirror", "ftp.norlund"},
            {"Europe", "Estavia", "Estavia University Archive", "archive.estavia"},
            {"North America", "Montaro", "Montaro Software Library", "mirror.montaro"},
            {"Asia", "Kelvania", "Kelvania Online", "ftp.kelvania"},
            {"Europe", "Norlund", "Northern Files", "files.norlund"},
            {"Oceania", "Osterra", "Osterra Mirror Service", "mirror.osterra"},
            {"South America", "Pallador", "Pallador Net", "ftp.pallador"},
            {"Africa", "Quivira", "Quivira Data", "data.quivira"},
            {"North America", "Tarsonia", "Tarsonia Public Archive", "pub.tarsonia"},
            {"Asia", "Kelvania", "Kelvania Online", "ftp2.kelvania"},
        };
        std::vector<Row> rows;
        int n = 0;
        for (const M &m : mirrors) {
            ++n;
            const QString host = QString::fromLatin1(m.host) + QStringLiteral(".example.org");
            // Rows 3, 6 and 9 are weekly. Row 4 has no date and makes no draw for it; the others
            // fall within 1400 days from the start of 1997.
            rows.push_back({QString::fromLatin1(m.continent), QString::fromLatin1(m.country), QString::fromLatin1(m.provider),
                            QStringLiteral("ftp://%1/pub/kca/").arg(host), QStringLiteral("http://www.%1/").arg(host),
                            QStringLiteral("Mirror Keeper %1").arg(n), QStringLiteral("kca@%1").arg(host),
                            n % 3 == 0 ? QStringLiteral("weekly") : QStringLiteral("daily"),
                            n == 4 ? QVariant() : QVariant(QDate(1997, 1, 1).addDays(g.bounded(1400)))});
        }
        save(folder, schema::mirrors(), rows);
        summary.mirrors = int(rows.size());
    }

    // FILES.DB.
    {
        const QDate firstDay(1995, 1, 1), lastDay(2000, 12, 31);
        // The + 1 makes the last day reachable: the range holds 2192 days, so the offsets drawn
        // are 0 to 2191.
        const int span = int(firstDay.daysTo(lastDay)) + 1;
        std::vector<Row> rows;
        rows.reserve(size_t(fileCount));
        QStringList names;
        names.reserve(fileCount);
        for (int i = 0; i < fileCount; ++i) {
            // The first files take the categories in turn, so none stays empty when there are at
            // least as many files as categories; later files pick at random.
            const int category = 1 + (i < categoryCount ? i : g.bounded(categoryCount));
            const Category &c = categories[size_t(category - 1)];
            const Page &page = kPages[size_t(c.page)];
            static const QString kTypes[] = {QStringLiteral("free"), QStringLiteral("share"), QStringLiteral("docs")};
            // About 8 in 100 files ignore their page: their type is drawn from all three, which
            // may still hit the page's own, and their environment flags stay purely random.
            const bool fitsPage = !g.chance(8);
            const QString fileType = fitsPage ? page.fileType : kTypes[g.bounded(3)];
            QVariant env[4];
            for (QVariant &v : env)
                v = g.tristate(30, 20);
            // Overrides the random flag, which may be blank or false, so that a fitting file is
            // marked for its page's environment.
            if (fitsPage && page.env >= 0)
                env[page.env] = true;
            if (fitsPage && c.secondFlag && g.chance(50))
                env[2] = true;

            QString name;
            // The i > 0 test comes first because there is no earlier name to repeat for the first
            // file.
            if (i > 0 && g.chance(1)) {
                name = names[g.bounded(int(names.size()))];          // the same name again
            } else {
                // Repeats the topic calculation used for the categories, so the name matches its
                // subtitle. The first file, in category 1, becomes "BUTTO1" plus its extension.
                const QString topic = kTopics[(category - 1) / int(kPages.size()) % kTopics.size()];
                name = topic.left(5).toUpper() + QString::number(i + 1) + (g.chance(10) ? ".zip" : ".ZIP");
                if (g.chance(5))
                    name = name.left(1) + name.mid(1).toLower();
            }
            names << name;

            QVariant authorId;
            QString authorName;
            // As with categories, the first files go through the authors in turn, unless one of
            // the two rare cases below replaces the link.
            const int a = i < authorCount ? i : g.bounded(authorCount);
            if (g.perMille(8)) {
                authorName = g.chance(50) ? authors[size_t(a)].name : QString();      // blank AuthorID
            } else if (g.perMille(8)) {
                // Starts just above the highest ID in the authors table: with 40 authors the
                // result lies between 41 and 1040.
                authorId = authorCount + 1 + g.bounded(1000);                         // names no author
                authorName = QStringLiteral("Former Author %1").arg(authorId.toInt());
            } else {
                authorId = a + 1;
                authorName = authors[size_t(a)].name;
            }

            QDate uploaded = firstDay.addDays(g.bounded(span));
            // About 5 in 1000 dates fall in the year before or after the normal range. Days stop
            // at 28, so the date is valid in every month.
            if (g.perMille(5))
                uploaded = g.chance(50) ? QDate(1994, 1 + g.bounded(12), 1 + g.bounded(28))
                                        : QDate(2001, 1 + g.bounded(12), 1 + g.bounded(28));

            QString condition;
            if (fileType == u"free")
                condition = QStringLiteral("Freeware. Free for any use; no warranty.");
            else if (fileType == u"share")
                condition = QStringLiteral("Shareware. Registration %1 units after 30 days.").arg(10 + g.bounded(90));
            else if (g.chance(50))
                condition = QStringLiteral("Free to read and to print.");

            // The values in these braces are evaluated left to right, so their order fixes both
            // the fields and the sequence of random draws. The notes at the end depend on the
            // final flags; a blank flag converts to false and so gets no note.
            rows.push_back({name, 1 + g.bounded(int(kDirectories.size())), fileType, env[0], env[1], env[2], env[3],
                            category, g.words(250),
                            QStringLiteral("%1.%2").arg(1 + g.bounded(4)).arg(g.bounded(10)), uploaded,
                            1000 + g.bounded(5000000), g.chance(20) ? QVariant(QStringLiteral("Y")) : QVariant(),
                            g.chance(50), g.tristate(50, 15), g.tristate(40, 15), text(condition),
                            QStringLiteral("http://www.example.org/kca/%1").arg(name), authorId, text(authorName), i + 1,
                            env[0].toBool() ? QVariant(kEnvNote[0]) : QVariant(),
                            env[1].toBool() ? QVariant(kEnvNote[1]) : QVariant(),
                            env[2].toBool() ? QVariant(kEnvNote[2]) : QVariant(),
                            env[3].toBool() ? QVariant(kEnvNote[3]) : QVariant()});
        }
        save(folder, schema::files(), rows, 16);
        summary.files = fileCount;
    }
    return summary;
}

} // namespace kca::sample
