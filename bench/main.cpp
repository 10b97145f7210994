// kca-bench CATALOGUE...: times what a user waits for in KCA Explorer, each beside the bare work it cannot
// avoid, on one or more sample catalogues (smallest first), and prints one table.
#include "Measure.h"
#include "Program.h"
#include "Report.h"
#include "Scenarios.h"
#include "SearchScenarios.h"

#include "app/Application.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace bench {
// Benchmarks add their results here. Because it is volatile, each write has to happen, and the
// work behind it can't be optimised away.
volatile std::uint64_t sink = 0;
}

namespace {

// Keeps the three averages and drops the rest: "0.52 0.58 0.59 1/597 1234" gives "0.52 0.58 0.59".
// A system without the file yields "n/a" and the run goes on.
QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("n/a");
    return QString::fromLatin1(file.readAll()).section(u' ', 0, 2);
}

} // namespace

int main(int argc, char **argv)
{
    using namespace bench;
    // Widgets repaint at once instead of on the platform's 5 ms update timer, so that "idle" means done.
    if (qEnvironmentVariableIsEmpty("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
    // Sends Qt's standard writable locations to test folders, away from the user's own settings.
    // It is set before the application object exists, so that nothing looks up the real paths
    // first.
    QStandardPaths::setTestModeEnabled(true);
    // The offscreen platform's remark on every dialog shown would bury the table.
    static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
    // The handler must be a plain function, so the lambda captures nothing and reaches the earlier
    // handler through the static variable. All other messages are passed on unchanged.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.contains(QLatin1String("propagateSizeHints")))
            previous(type, context, message);
    });
    kca::Application app(argc, argv);
    // Scenarios open and close main windows in turn. Without this, closing the last one would ask
    // the event loop to quit in the middle of a run.
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Times KCA Explorer's operations beside their floors."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("CATALOGUE"), QStringLiteral("Sample catalogue folders, smallest first."));
    const QCommandLineOption repsOption(QStringLiteral("reps"), QStringLiteral("Repetitions (default 5)."),
                                        QStringLiteral("N"), QStringLiteral("5"));
    const QCommandLineOption onlyOption(QStringLiteral("only"),
                                        QStringLiteral("Run only these scenarios (reader, load, startup, expand, "
                                                       "uploadstat, memory, search), comma-separated."),
                                        QStringLiteral("LIST"));
    const QCommandLineOption residentOption(
        QStringLiteral("resident"),
        QStringLiteral("Print the resident memory after expanding every category and the authors (used by the "
                       "memory scenario)."),
        QStringLiteral("CATALOGUE"));
    const QCommandLineOption firstOption(
        QStringLiteral("first-expansion"),
        QStringLiteral("Print the time of the first expansion of the node given by --node (used by the expand "
                       "scenario)."),
        QStringLiteral("CATALOGUE"));
    const QCommandLineOption nodeOption(QStringLiteral("node"),
                                        QStringLiteral("A caption on the path to the node, from under the root."),
                                        QStringLiteral("CAPTION"));
    const QCommandLineOption atOnceOption(QStringLiteral("at-once"),
                                          QStringLiteral("With --first-expansion: expand at once after the window "
                                                         "shows, not once the program is idle."));
    parser.addOption(atOnceOption);
    parser.addOption(repsOption);
    parser.addOption(firstOption);
    parser.addOption(nodeOption);
    parser.addOption(onlyOption);
    parser.addOption(residentOption);
    const QCommandLineOption residentSearchOption(
        QStringLiteral("resident-search"),
        QStringLiteral("Print the resident memory after expanding everything and searching (used by the search "
                       "scenario)."),
        QStringLiteral("CATALOGUE"));
    parser.addOption(residentSearchOption);
    // Ends the process by itself on --help or an unknown option, so the code below sees only
    // options that parsed.
    parser.process(app);
    // Comes before the child modes, since printResidentAfterSearching also calls modals().check.
    installModals();
    // The child modes take their catalogue as an option's value, not as a positional argument, so
    // they must return before the check for positional arguments. Their exit code becomes that of
    // the process.
    if (parser.isSet(residentOption))
        return printResidentAfterExpandingAll(parser.value(residentOption));
    if (parser.isSet(residentSearchOption))
        return printResidentAfterSearching(parser.value(residentSearchOption));
    // --node may be repeated, and values() keeps the order given, so "--node Files --node X" is
    // the path Files, then X.
    if (parser.isSet(firstOption))
        return printFirstExpansion(parser.value(firstOption), parser.values(nodeOption), parser.isSet(atOnceOption));

    // Text that is no number converts to 0 and, like a negative number, is raised to 1, so there
    // is at least one sample for each median.
    const int reps = qMax(1, parser.value(repsOption).toInt());
    const QStringList only = parser.value(onlyOption).split(u',', Qt::SkipEmptyParts);
    // With no --only list every scenario runs. Names must match exactly, so a space after a comma
    // keeps that scenario from running, and an unknown name selects nothing.
    auto wanted = [&](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };
    if (parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }

    RunInfo info;
    info.reps = reps;
    // The load is noted before and after the run, so a reader of the table can tell whether other
    // work disturbed the figures.
    info.loadBefore = loadAverage();
    try {
        std::vector<Catalogue> catalogues;
        for (const QString &dir : parser.positionalArguments())
            catalogues.push_back(describeCatalogue(dir));
        // Sorted by the file count found on disk, so info.sizes rises even when the folders were
        // given in another order.
        std::sort(catalogues.begin(), catalogues.end(),
                  [](const Catalogue &a, const Catalogue &b) { return a.files < b.files; });
        for (const Catalogue &c : catalogues) {
            // The file count is also the key under which scenarios store samples (bySize in
            // benchSearch), so it must be recorded for each catalogue. Two catalogues of equal
            // count would share their entries.
            info.sizes.push_back(c.files);
            std::fprintf(stderr, "kca-bench: %s (%d files)\n", qPrintable(c.dir), c.files);
            if (wanted("reader"))
                benchReader(c, reps);
            if (wanted("load"))
                benchLoad(c, reps);
            if (wanted("startup"))
                benchStartup(c, reps);
            if (wanted("expand"))
                benchExpansions(c, reps);
            if (wanted("uploadstat"))
                benchUploadStatistics(c, reps);
            if (wanted("memory"))
                benchMemory(c, reps);
            if (wanted("search"))
                benchSearch(c, reps);
        }
    } catch (const std::exception &error) {
        // An exception from any scenario ends the whole run without a table, so partial results
        // are not printed as if complete.
        std::fprintf(stderr, "kca-bench: %s\n", error.what());
        return 1;
    }
    info.loadAfter = loadAverage();
    printTable(info);
    return 0;
}
