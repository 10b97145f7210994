#pragma once
// What the windows' tests share: an application that reports errors escaping event handlers, as the program
// does, but records them instead of showing a box.
#include <QApplication>
#include <QStringList>

class ReportedErrors {
public:
    static QStringList &texts();
    static void clear() { texts().clear(); }
};

class ReportingApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject *receiver, QEvent *event) override;
};

int runFilterTests(int argc, char **argv);
int runUploadStatTests(int argc, char **argv);
int runAboutTests(int argc, char **argv);
