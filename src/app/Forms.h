#pragma once
// The program's four windows, created once at start-up and kept until the end.
#include <QString>

class TfMain;
class TfAbout;
class TfFilter;
class TfUploadStat;

extern TfMain *fMain;
extern TfAbout *fAbout;
extern TfFilter *fFilter;
extern TfUploadStat *fUploadStat;

namespace kca {

// Creates fMain (on the catalogue in `catalogueFolder`, with the settings file at `settingsPath`, the default
// location when empty), then fAbout, fFilter and fUploadStat, in this order.
void createForms(const QString &catalogueFolder, const QString &settingsPath = QString());
// Destroys the four windows, the last created first.
void destroyForms();

} // namespace kca
