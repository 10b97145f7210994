#include "ParadoxTests.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

// CTest's SKIP_RETURN_CODE for the sample tables' test.
constexpr int kSkipped = 77;

} // namespace

QString paradoxSamplesFolder()
{
    const QString env = qEnvironmentVariable("KCA_PARADOX_SAMPLES");
    return env.isEmpty() ? QStringLiteral(KCA_SHARED_DIR "/paradox-samples") : env;
}

// test_paradox [QTest options]            the writer's tables
// test_paradox --samples [QTest options]  the real tables; exits 77 when they are missing, or fails when
//                                         KCA_REQUIRE_SAMPLES is set (CI has them and must run them)
int main(int argc, char **argv)
{
    QStandardPaths::setTestModeEnabled(true);
    const bool samples = argc >= 2 && std::strcmp(argv[1], "--samples") == 0;
    if (samples) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    QCoreApplication app(argc, argv);
    if (!samples)
        return runParadoxTests(argc, argv);
    const QString folder = paradoxSamplesFolder();
    if (!QFileInfo(folder + QStringLiteral("/README.md")).isFile()) {
        const bool required = !qEnvironmentVariableIsEmpty("KCA_REQUIRE_SAMPLES");
        std::fprintf(stderr, "%s: the Paradox sample tables are not in %s\n", required ? "FAIL" : "SKIP",
                     qPrintable(folder));
        return required ? 1 : kSkipped;
    }
    return runParadoxSampleTests(argc, argv);
}
