#pragma once
#include <QString>

// Each test class of the settings area, run one after the other by main.cpp.
int runProfileFileTests(int argc, char **argv);
int runSortedListTests(int argc, char **argv);
int runFormStorageTests(int argc, char **argv);

// Message of the last exception the test application's notify() caught (the stand-in for the general error
// report), empty when none.
QString &lastReportedError();
