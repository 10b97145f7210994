#pragma once
#include <QStringList>

// Each test class of the area, run from main.
int runSettingsDurabilityTests(int argc, char **argv);
int runDamagedTableTests(int argc, char **argv);
int runUntrustedValueTests(int argc, char **argv);

// The test binary doubles as the child process of the settings tests: `test_hardening --child <role> args...`.
// Returns the child's exit code.
int runSettingsChild(const QStringList &arguments);
