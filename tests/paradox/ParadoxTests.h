#pragma once
// The reader's two test classes: tables the project's writer makes (always run) and the real tables other tools
// made (a CTest test of their own, skipped with its own exit code when the tables are not on this machine).
#include "catalogue/paradox/Paradox.h"

#include <QString>
#include <QVariantList>
#include <QVector>

int runParadoxTests(int argc, char **argv);
int runParadoxSampleTests(int argc, char **argv);

// The folder of the real tables: KCA_PARADOX_SAMPLES when set, else ../shared/paradox-samples beside the source.
QString paradoxSamplesFolder();

// Every value of every record, as a list of rows; every accessor of every field is called on the way.
QVector<QVariantList> readAllRecords(const QString &path);
