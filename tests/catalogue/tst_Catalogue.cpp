#include <QTest>
int runCatalogueTests(int, char **) { return 0; }
