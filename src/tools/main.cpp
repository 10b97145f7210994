// kca-sample DIR [--files N] [--seed S]: writes a sample catalogue into DIR.
#include "SampleCatalogue.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <exception>

// The exit code is 0 when the catalogue was written, 1 when writing threw and 2 for a bad command
// line. Both options are checked before write() is called, so a rejected command line leaves the
// folder untouched.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kca-sample"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a sample catalogue (the five tables) into DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("The folder to write the tables into."));
    const QCommandLineOption files(QStringLiteral("files"), QStringLiteral("Number of files (default 10000)."),
                                   QStringLiteral("N"), QStringLiteral("10000"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Random seed (default 1)."),
                                  QStringLiteral("S"), QStringLiteral("1"));
    parser.addOption(files);
    parser.addOption(seed);
    // process() answers --help and unknown options itself and ends the program there, so the
    // checks below only see options that parsed.
    parser.process(app);

    QTextStream err(stderr);
    if (parser.positionalArguments().size() != 1) {
        err << parser.helpText();
        return 2;
    }
    kca::sample::Options options;
    bool ok = false;
    // toInt() gives 0 on failure, which is also an allowed count, so ok has to be tested beside
    // the range: "abc" is refused while "0" passes.
    options.files = parser.value(files).toInt(&ok);
    if (!ok || options.files < 0 || options.files > 1000000) {
        err << "kca-sample: --files takes a number from 0 to 1000000\n";
        return 2;
    }
    // toUInt() fails on a minus sign and on numbers above 4294967295, so no range test is needed
    // here.
    options.seed = parser.value(seed).toUInt(&ok);
    if (!ok) {
        err << "kca-sample: --seed takes a non-negative number\n";
        return 2;
    }
    try {
        const kca::sample::Summary s = kca::sample::write(parser.positionalArguments().first(), options);
        // The stream is a temporary, so its text is flushed when this statement ends.
        QTextStream(stdout) << s.files << " files, " << s.authors << " authors, " << s.categories
                            << " categories (" << s.htmlRows << " HTML rows), " << s.mirrors << " mirrors, "
                            << s.dirs << " directories written to " << parser.positionalArguments().first() << "\n";
    } catch (const std::exception &e) {
        err << "kca-sample: " << QString::fromUtf8(e.what()) << "\n";
        return 1;
    }
    return 0;
}
