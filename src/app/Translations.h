#pragma once
// The program's texts in the user's language: its own translation and Qt's, chosen by the desktop's message
// languages (LANGUAGE, LC_MESSAGES), which may differ from the date and number formats of LC_TIME.
#include <QLocale>

class QCoreApplication;

namespace kca {

// Installs on `app` the translations for the first of the locale's UI languages that has one; none (the texts as
// written) when no language does. Returns the language chosen, empty for none.
QString installTranslations(QCoreApplication &app, const QLocale &locale = QLocale::system());

} // namespace kca
