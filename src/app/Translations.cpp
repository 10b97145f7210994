#include "app/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kca {

QString installTranslations(QCoreApplication &app, const QLocale &locale)
{
    // Owned by the application, so they last as long as the texts they translate.
    auto *own = new QTranslator(&app);
    if (!own->load(locale, QStringLiteral("kca-explorer"), QStringLiteral("_"), QStringLiteral(":/i18n"))) {
        delete own;
        return {};
    }
    QCoreApplication::installTranslator(own);
    // Qt's own texts (the buttons of its dialogs, the context menus of its edits) in the same language.
    auto *qt = new QTranslator(&app);
    if (qt->load(QLocale(own->language()), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    return own->language();
}

} // namespace kca
