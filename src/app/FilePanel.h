#pragma once
// The file panel: the whole record of one file, a toolbar with the record commands, and a status strip that tells
// whether the list is filtered. It shows the current record of the file source, following every change of it.
#include <QIcon>
#include <QWidget>

class QLabel;
class QTreeWidgetItem;

namespace kca {

class BrowserState;
class FieldEdit;
class GlyphCheckBox;
class ImageButton;

class FilePanel final : public QWidget {
    Q_OBJECT
public:
    enum class Step { First, Prior, Next, Last };

    FilePanel(BrowserState &state, QWidget *parent = nullptr);

    // Fills what no bound control shows: the check marks, the licence kind, the marked state, the author's
    // address buttons and the size.
    void showRecord();
    // Enables the navigation and find buttons by the file's place among its siblings.
    void updateNavigation(const QTreeWidgetItem *fileNode);
    void setFindVisible(bool visible);
    void setFilterCaption(const QString &caption);

signals:
    void stepRequested(kca::FilePanel::Step step);
    void findRequested();
    void addressRequested(const QString &address);

private:
    void createToolbar();
    void createRecordArea();
    void toggleMark();
    void downloadFile();

    BrowserState &m_state;
    QIcon m_marked;
    QIcon m_unmarked;
    ImageButton *m_first = nullptr;
    ImageButton *m_prior = nullptr;
    ImageButton *m_next = nullptr;
    ImageButton *m_last = nullptr;
    ImageButton *m_mark = nullptr;
    ImageButton *m_download = nullptr;
    ImageButton *m_email = nullptr;
    ImageButton *m_url = nullptr;
    ImageButton *m_find = nullptr;
    FieldEdit *m_fileName = nullptr;
    FieldEdit *m_emailAddress = nullptr;
    FieldEdit *m_webPage = nullptr;
    QLabel *m_size = nullptr;
    QLabel *m_fileType = nullptr;
    QList<std::pair<QString, GlyphCheckBox *>> m_flags;
    // Whether the record shown is marked; Marked toggles it.
    bool m_fileMarked = false;
    QLabel *m_filterCaption = nullptr;
};

} // namespace kca
