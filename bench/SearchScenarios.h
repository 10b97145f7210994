#pragma once
// The catalogue search beside its floors: each keystroke of two words typed into "Search Catalogue" until its
// results are shown, the texts read at its first use, and the memory of a program that has used it.
#include "Scenarios.h"

namespace bench {

void benchSearch(const Catalogue &c, int reps);

// The child's part of the memory row: starts the program on the catalogue, expands every category and the
// authors, types the two words into the search window, sorts the results by name, and prints its VmRSS and VmHWM
// in kB. Returns the exit code.
int printResidentAfterSearching(const QString &catalogue);

} // namespace bench
