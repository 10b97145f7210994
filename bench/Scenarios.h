#pragma once
// What the benchmark times, each beside its floor, on one sample catalogue at a time; every scenario adds its
// samples to its rows of the table (Report.h).
#include <QString>

namespace bench {

struct Catalogue {
    QString dir;
    int files = 0;
    QString filesDb;                // the path of FILES.DB
    double tablesMiB = 0;           // FILES.DB, SITES.DB, MIRRORS.DB, HTML.DB and DIR.DB on disk
};
Catalogue describeCatalogue(const QString &dir);

void benchReader(const Catalogue &c, int reps);
void benchLoad(const Catalogue &c, int reps);
void benchStartup(const Catalogue &c, int reps);
// The category and author expansions: the first in a program just started (a process of its own per sample, so
// that no heap or cache of an earlier run helps it), and again with the tables loaded; selecting files; the find.
void benchExpansions(const Catalogue &c, int reps);
void benchUploadStatistics(const Catalogue &c, int reps);
// Each sample in a process of its own (this program, run with --resident).
void benchMemory(const Catalogue &c, int reps);

// The child's part of benchExpansions: starts the program on the catalogue, expands the nodes along the path of
// captions under the root, times the expansion of the last one and prints the time in ms and its child count.
int printFirstExpansion(const QString &catalogue, const QStringList &path, bool atOnce);
// The child's part of benchMemory: starts the program on the catalogue, expands every category and the authors,
// and prints its VmRSS and VmHWM in kB. Returns the exit code.
int printResidentAfterExpandingAll(const QString &catalogue);

} // namespace bench
