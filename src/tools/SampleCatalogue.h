#pragma once
// A made-up catalogue for trying the program out and for benchmarks: the five tables with every kind of value
// the program treats specially. Deterministic for a given seed.
#include <QString>

namespace kca::sample {

struct Options {
    int files = 10000;
    quint32 seed = 1;
};

struct Summary {
    int files = 0, authors = 0, categories = 0, htmlRows = 0, mirrors = 0, dirs = 0;
};

// Writes FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB and DIR.DB into `folder` (created when missing); throws
// kca::px::Error or std::runtime_error.
Summary write(const QString &folder, const Options &options);

} // namespace kca::sample
