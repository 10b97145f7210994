#pragma once
// Writes the marked files to the settings file whenever a command changes them, so that marks survive an end of
// the program that skips its close (a crash, a kill). A write that fails is said once a session, naming the file;
// the marks stay for the session, and the close writes them again.
#include <QObject>
#include <QString>

class QWidget;

namespace kca {

class FormStorage;
class MarkedFiles;

class MarkedFilesWriter final : public QObject {
    Q_OBJECT
public:
    // The list is the storage's stored list listName; messages go over window, which owns the writer.
    MarkedFilesWriter(FormStorage &storage, QString listName, MarkedFiles &marks, QWidget *window);

private:
    void write();

    FormStorage &m_storage;
    QString m_listName;
    QWidget *m_window;
    bool m_reported = false;
};

} // namespace kca
