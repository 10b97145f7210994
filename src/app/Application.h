#pragma once
// The application object. Handlers report their own errors (ErrorReport.h); notify() is the last resort for an
// error that escapes Qt's own event handling, so the program goes on instead of ending.
#include <QApplication>

namespace kca {

class Application final : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // "KCA Explorer": the main window's caption and the general error report's.
    static QString title();
};

} // namespace kca
