#pragma once
// A test class whose "today" stays one day for its whole run, even across midnight, and whose functions may change
// the system's date pattern and the default locale: both are put back after each of them.
#include "catalogue/ShortDate.h"

#include <QLocale>
#include <QObject>

namespace kca::test {

class PinnedDateTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        m_locale = QLocale();
        kca::shortdate::setTodayOverride(QDate(2026, 7, 15));
    }
    void cleanupTestCase() { kca::shortdate::setTodayOverride(QDate()); }
    void cleanup()
    {
        kca::shortdate::setSystemPatternOverride(QString());
        QLocale::setDefault(m_locale);
    }

private:
    QLocale m_locale;
};

} // namespace kca::test
