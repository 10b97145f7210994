/*
 * Each function runs its own test class and returns the failures counted, for main() to add up.
 */
#pragma once

int runSearchTextsTests(int argc, char **argv);
int runCatalogueSearchTests(int argc, char **argv);
int runSearchWindowTests(int argc, char **argv);
