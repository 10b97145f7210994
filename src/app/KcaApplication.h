#pragma once
// The application object. Any std::exception escaping an event handler ends up in notify(), which shows the
// general error report and abandons the event; the program goes on.
#include <QApplication>

#include <exception>

class KcaApplication : public QApplication {
    Q_OBJECT
public:
    KcaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // The general error report: the error's text and a full stop, a stop icon, "OK", the program title.
    static void showException(const std::exception &error);
    static void showException(const QString &text);

    static const QString Title;
};
