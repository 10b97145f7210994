/*
 * Shows the current record of the file list and offers the buttons that act on it. Some widgets
 * are bound to fields of the state's file source, while showRecord() fills in the rest whenever
 * that source reports a change: check marks, file type, size, mark picture and which address
 * buttons are enabled. The panel neither moves the record nor opens an address; it emits signals
 * for both. Marking is done here, with m_fileMarked carrying the state from showRecord() to
 * toggleMark().
 */
#include "app/FilePanel.h"

#include "app/BrowserState.h"
#include "app/DownloadAddress.h"
#include "app/MarkedFiles.h"
#include "gui/ErrorReport.h"
#include "widgets/Accessibility.h"
#include "widgets/ButtonStrip.h"
#include "widgets/FieldEdit.h"
#include "widgets/FieldMemo.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"
#include "widgets/ValueLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <stdexcept>

namespace kca {

namespace {

const QColor Navy(0, 0, 128);

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    // Qt draws entry fields with Text and labels with WindowText; setting both lets one helper
    // serve either kind of widget.
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

QLabel *makeLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The caption beside a value, which names the value for assistive technology.
QLabel *labelFor(const QString &caption, QWidget *value)
{
    // The label gets the value's parent, so the value must be created with its parent before it is
    // passed here.
    QLabel *label = makeLabel(caption, value->parentWidget());
    labelValue(label, value);
    return label;
}

} // namespace

FilePanel::FilePanel(BrowserState &state, QWidget *parent)
    : QWidget(parent), m_state(state), m_marked(glyphMarked()), m_unmarked(glyphUnmarked())
{
    setObjectName(QStringLiteral("PanelFiles"));
    setAutoFillBackground(true);
    QPalette white = palette();
    // The panel takes the background colour of entry fields; it is painted because automatic
    // filling is turned on above.
    white.setColor(QPalette::Window, white.color(QPalette::Base));
    setPalette(white);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The order of these calls is the order from top to bottom, since each part is appended to the
    // column. The column must exist by now, as both methods reach it through layout().
    createToolbar();
    createRecordArea();

    auto *status = new QFrame(this);
    status->setObjectName(QStringLiteral("PanelStatus"));
    status->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    status->setFixedHeight(20);
    auto *statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(4, 0, 4, 0);
    m_filterCaption = makeLabel(tr("All Files"), status);
    m_filterCaption->setObjectName(QStringLiteral("LabelFilter"));
    statusLayout->addWidget(m_filterCaption);
    column->addWidget(status);

    // An error here belongs to whoever moved the record (a selection, a search), so it is not caught here.
    connect(&m_state.fileSource(), &DataSource::dataChanged, this, &FilePanel::showRecord);
}

void FilePanel::createToolbar()
{
    auto *toolbar = new ButtonStrip(this);
    toolbar->setObjectName(QStringLiteral("PanelMain"));
    // A null picture gives an empty icon. The mark button is made so, because its picture depends
    // on the record and is set by showRecord() and toggleMark().
    auto add = [toolbar](const char *name, const QString &caption, const QString &hint, const char *picture) {
        return toolbar->addButton(QLatin1String(name), caption, hint,
                                  picture ? toolbarImage(QLatin1String(picture)) : QIcon());
    };
    m_first = add("ctrFirst", tr("&First"), tr("Goto First Record"), "first");
    m_prior = add("ctrPrior", tr("&Prior"), tr("Goto Prior Record"), "prior");
    m_next = add("ctrNext", tr("&Next"), tr("Goto Next Record"), "next");
    m_last = add("ctrLast", tr("&Last"), tr("Goto Last Record"), "last");
    m_mark = add("ctrFileMark", tr("&Marked"), tr("Mark File"), nullptr);
    m_mark->setPictureState(false);
    m_download = add("ctrFile", tr("&DL File"), tr("Download File"), "download");
    m_email = add("ctrEMail", tr("&E-Mail"), tr("Send E-Mail"), "email");
    m_url = add("ctrURL", tr("&URL"), tr("Goto URL"), "url");
    m_find = add("ctrFind", tr("F&ind"), QString(), "find");
    layout()->addWidget(toolbar);

    const std::pair<ImageButton *, Step> steps[] = {
        {m_first, Step::First}, {m_prior, Step::Prior}, {m_next, Step::Next}, {m_last, Step::Last}};
    // The step is copied into each handler by name, because the handler outlives the loop and
    // C++17 does not let a lambda capture a structured binding directly.
    for (const auto &[button, step] : steps)
        connect(button, &QAbstractButton::clicked, this, [this, step = step] { emit stepRequested(step); });
    connect(m_mark, &QAbstractButton::clicked, this, guarded([this] { toggleMark(); }));
    connect(m_download, &QAbstractButton::clicked, this, guarded([this] { downloadFile(); }));
    // The address is read at the moment of the click, so it belongs to the record shown then.
    connect(m_email, &QAbstractButton::clicked, this,
            [this] { emit addressRequested(QStringLiteral("MailTo:") + m_emailAddress->text()); });
    connect(m_url, &QAbstractButton::clicked, this, [this] { emit addressRequested(m_webPage->text()); });
    connect(m_find, &QAbstractButton::clicked, this, &FilePanel::findRequested);
    // The desktop's Find key presses Find while it can be pressed: the shortcut belongs to the button, so it is
    // off while the button is hidden or disabled.
    auto *findKey = new QShortcut(QKeySequence::Find, m_find, m_find, &QAbstractButton::click, Qt::WindowShortcut);
    // Fills the hint left empty when the button was made, with the key in the platform's own
    // notation, such as Ctrl+F.
    m_find->setToolTip(findKey->key().toString(QKeySequence::NativeText));
}

void FilePanel::createRecordArea()
{
    DataSource *source = &m_state.fileSource();
    auto *record = new QWidget(this);
    record->setObjectName(QStringLiteral("PanelRecord"));
    auto *grid = new QGridLayout(record);
    grid->setContentsMargins(8, 6, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    auto bound = [source, record](const char *name, const char *field) {
        auto *edit = new FieldEdit(source, QLatin1String(field), record);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };

    m_fileName = bound("oFilename", "FileName");
    setTextColour(m_fileName, Navy);
    QFont bold = m_fileName->font();
    bold.setBold(true);
    m_fileName->setFont(bold);
    FieldEdit *version = bound("DBEdit6", "FileVersion");
    // Not bound to a field: showRecord() converts the number in FileSize to text.
    m_size = new ValueLabel(QString(), record);
    m_size->setObjectName(QStringLiteral("oSize"));
    setTextColour(m_size, Qt::red);
    m_fileType = new ValueLabel(tr("Freeware"), record);
    m_fileType->setObjectName(QStringLiteral("oFileType"));
    FieldEdit *uploadDate = bound("DBEdit5", "UploadDate");
    FieldEdit *author = bound("DBEdit2", "AuthorName");
    m_emailAddress = bound("oEMail", "Contact-EMAIL");
    m_webPage = bound("oURL", "URL");

    // The grid has six columns, three pairs of caption and value, with captions in the even
    // columns. A value that has its row to itself spans columns 1 to 5.
    grid->addWidget(labelFor(tr("File Name:"), m_fileName), 0, 0);
    grid->addWidget(m_fileName, 0, 1);
    grid->addWidget(labelFor(tr("Version:"), version), 0, 2);
    grid->addWidget(version, 0, 3);
    grid->addWidget(labelFor(tr("Size:"), m_size), 0, 4);
    grid->addWidget(m_size, 0, 5);
    grid->addWidget(labelFor(tr("FileType:"), m_fileType), 1, 0);
    grid->addWidget(m_fileType, 1, 1);
    grid->addWidget(labelFor(tr("Upload Date:"), uploadDate), 1, 2);
    grid->addWidget(uploadDate, 1, 3, 1, 3);
    grid->addWidget(labelFor(tr("Author:"), author), 2, 0);
    grid->addWidget(author, 2, 1, 1, 5);
    grid->addWidget(labelFor(tr("e-mail:"), m_emailAddress), 3, 0);
    grid->addWidget(m_emailAddress, 3, 1, 1, 5);
    grid->addWidget(labelFor(tr("URL:"), m_webPage), 4, 0);
    grid->addWidget(m_webPage, 4, 1, 1, 5);

    // The check marks in the order the record fills them.
    const struct {
        const char *name;
        QString caption;
        const char *field;
    } flags[] = {{"oD10", tr("Delphi 1.0x"), "D10"},  {"oD20", tr("Delphi 2.0x"), "D20"},
                 {"oD30", tr("Delphi 3.0"), "D30"},   {"oC10", tr("C++ Builder"), "C10"},
                 {"oWithDemo", tr("Demo"), "WithDemo"}, {"oWithSource", tr("Source"), "WithSource"}};
    // The position in m_flags matters as well as the field name: the layouts below pick entries 0
    // to 3 as the versions, 4 as Demo and 5 as Source. An entry inserted before the end would
    // shift those numbers.
    for (const auto &flag : flags) {
        auto *mark = new GlyphCheckBox(flag.caption, record);
        mark->setObjectName(QLatin1String(flag.name));
        mark->setDisplayOnly(true);
        m_flags.append({QLatin1String(flag.field), mark});
    }
    auto *versions = new QHBoxLayout;
    versions->setSpacing(12);
    for (int i = 0; i < 4; ++i)
        versions->addWidget(m_flags.at(i).second);
    versions->addStretch(1);
    auto *include = new QHBoxLayout;
    include->setSpacing(12);
    include->addWidget(m_flags.at(5).second);
    include->addWidget(m_flags.at(4).second);
    include->addStretch(1);
    // Tab reads them as they stand: Source, then Demo.
    setTabOrder(m_flags.at(5).second, m_flags.at(4).second);
    grid->addWidget(makeLabel(tr("Versions:"), record), 5, 0);
    grid->addLayout(versions, 5, 1, 1, 5);
    grid->addWidget(makeLabel(tr("Include:"), record), 6, 0);
    grid->addLayout(include, 6, 1, 1, 5);

    auto *description = new FieldMemo(source, QStringLiteral("Description"), record);
    description->setObjectName(QStringLiteral("DBMemo1"));
    auto *condition = new FieldMemo(source, QStringLiteral("Condition"), record);
    condition->setObjectName(QStringLiteral("DBMemo2"));
    grid->addWidget(labelFor(tr("Description:"), description), 7, 0, 1, 6);
    grid->addWidget(description, 8, 0, 1, 6);
    grid->addWidget(labelFor(tr("Condition:"), condition), 9, 0, 1, 6);
    grid->addWidget(condition, 10, 0, 1, 6);
    // Spare height is shared 3 to 2 between the two memos, so 100 extra pixels give 60 to the
    // description and 40 to the condition. The other rows have no stretch and keep their own
    // height.
    grid->setRowStretch(8, 3);
    grid->setRowStretch(10, 2);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    grid->setColumnStretch(5, 1);
    // The cast relies on the constructor having installed a QVBoxLayout. The stretch of 1 gives
    // this area the height that the toolbar and the status line leave.
    static_cast<QVBoxLayout *>(layout())->addWidget(record, 1);
}

void FilePanel::showRecord()
{
    // Nothing while the window is still being made.
    if (!window()->isVisible())
        return;
    // Without a data set the panel keeps what it showed before.
    DataSet *record = m_state.fileSource().dataSet();
    if (!record)
        return;

    for (const auto &[name, mark] : std::as_const(m_flags)) {
        Field &field = record->fieldByName(name);
        // A null flag clears the check mark, so the previous record's mark does not stay behind.
        mark->setChecked(field.isNull() ? false : field.asBoolean());
    }

    const QString fileType = record->fieldByName(QStringLiteral("FileType")).asString();
    if (fileType == QLatin1String("free"))
        m_fileType->setText(tr("Freeware"));
    else if (fileType == QLatin1String("share"))
        m_fileType->setText(tr("Shareware"));
    else if (fileType == QLatin1String("docs"))
        m_fileType->setText(tr("Documents"));

    // The entry is built by the same function as in toggleMark(), so a file marked there is
    // recognised when its record is shown again.
    const bool marked = m_state.markedFiles().contains(MarkedFiles::entryOf(*record));
    m_mark->setPicture(marked ? m_marked : m_unmarked);
    m_mark->setPictureState(marked);
    // Kept for toggleMark(), which flips this value instead of searching the marked files again.
    m_fileMarked = marked;

    // A record without an address disables its button, so a click cannot ask for an empty one.
    m_email->setEnabled(!record->fieldByName(QStringLiteral("Contact-EMail")).asString().isEmpty());
    m_url->setEnabled(!record->fieldByName(QStringLiteral("URL")).asString().isEmpty());

    m_size->setText(QString::number(record->fieldByName(QStringLiteral("FileSize")).asInteger()));
}

// Judges the position by the node's place among its siblings in the tree, not by the query. In a
// list of three, the first node turns off First and Prior, the second leaves everything on, and
// the third turns off Next and Last. A list of one turns off all four and Find too.
void FilePanel::updateNavigation(const QTreeWidgetItem *fileNode)
{
    const QTreeWidgetItem *list = fileNode ? fileNode->parent() : nullptr;
    // With no node, or a node without a parent, the buttons stay as they were.
    if (!list)
        return;
    const QTreeWidgetItem *first = list->child(0);
    const QTreeWidgetItem *last = list->child(list->childCount() - 1);
    bool back = true;
    bool forward = true;
    bool find = true;
    if (first == last)
        back = forward = find = false;
    else if (fileNode == first)
        back = false;
    else if (fileNode == last)
        forward = false;
    m_first->setEnabled(back);
    m_prior->setEnabled(back);
    m_next->setEnabled(forward);
    m_last->setEnabled(forward);
    m_find->setEnabled(find);
}

void FilePanel::setFindVisible(bool visible)
{
    m_find->setVisible(visible);
}

void FilePanel::setFilterCaption(const QString &caption)
{
    m_filterCaption->setText(caption);
}

// Flips the state that showRecord() stored, then brings the picture and the marked files into line
// with it. The record does not change here, so the button is updated directly.
void FilePanel::toggleMark()
{
    m_fileMarked = !m_fileMarked;
    const QString entry = MarkedFiles::entryOf(*m_state.fileSource().dataSet());
    if (m_fileMarked) {
        m_mark->setPicture(m_marked);
        m_state.markedFiles().add(entry);
    } else {
        m_mark->setPicture(m_unmarked);
        m_state.markedFiles().remove(entry);
    }
    m_mark->setPictureState(m_fileMarked);
}

void FilePanel::downloadFile()
{
    const QString site = m_state.downloadSite();
    const QStringList &directories = m_state.directories();
    const int directory =
        m_state.fileSource().dataSet()->fieldByName(QStringLiteral("StoredInDir")).asInteger();
    // StoredInDir is a zero-based index into the directories: with 40 of them, 0 to 39 pass, while
    // -1 and 40 throw before any address is requested.
    if (directory < 0 || directory >= directories.size())
        throw std::out_of_range(tr("List index out of bounds").toStdString());
    // The file name comes from the bound field on the panel, the directory from the record; an
    // empty site is left for downloadAddress() to replace.
    emit addressRequested(downloadAddress(site, directories.at(directory), m_fileName->text()));
}

} // namespace kca
