/*
 * Turns changes of the text, the boxes or the order into numbered requests to CatalogueSearch and
 * shows the answers that come back by signal. search() gathers the inputs; showResults(),
 * showReading() and showFailure() compare the answer's number with m_shownRequest, so that a late
 * answer never replaces a newer one. A choice of order, from the header or from the sort controls,
 * ends in sortBy(), which keeps both in step and searches again. Enter or a double click leads to
 * goToCurrent(), which emits the file's identity.
 */
#include "search/SearchWindow.h"

#include "catalogue/SearchTexts.h"
#include "search/SearchResultModel.h"
#include "settings/Collation.h"
#include "gui/FormStorage.h"
#include "settings/ProfileFile.h"
#include "widgets/Accessibility.h"
#include "gui/ErrorReport.h"
#include "windows/SideWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace kca {

namespace {

QCheckBox *checkBox(const QString &caption, const char *name, QWidget *parent)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(accessibleCaption(caption));
    return box;
}

} // namespace

SearchWindow::SearchWindow(const QString &catalogueFolder, const QString &settingsPath, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint),
      m_search(catalogueFolder)
{
    setObjectName(QStringLiteral("fSearch"));
    setWindowTitle(tr("Search Catalogue"));
    setModal(false);
    setSizeGripEnabled(true);
    m_search.setCollator(userCollator(Qt::CaseSensitive));
    createControls();
    windows::setDesignedBounds(this, QRect(120, 90, 640, 440));

    connect(&m_search, &CatalogueSearch::finished, this, &SearchWindow::showResults);
    connect(&m_search, &CatalogueSearch::reading, this, &SearchWindow::showReading);
    connect(&m_search, &CatalogueSearch::failed, this, &SearchWindow::showFailure);

    ProfileFile settings(settingsPath);
    m_storage = std::make_unique<FormStorage>(this, &settings, QStringLiteral("fSearch"), false);
}

// The storage goes first: it saves an open window's placement while the window is whole.
SearchWindow::~SearchWindow()
{
    m_storage.reset();
}

void SearchWindow::createControls()
{
    auto *label = new QLabel(tr("&Search:"), this);
    label->setObjectName(QStringLiteral("SearchLabel"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("SearchText"));
    m_text->setClearButtonEnabled(true);
    m_text->setPlaceholderText(tr("Words, or a \"phrase\" in double quotes"));
    label->setBuddy(m_text);
    m_text->setAccessibleName(accessibleCaption(label->text()));
    m_text->installEventFilter(this);
    connect(m_text, &QLineEdit::textChanged, this, &SearchWindow::search);

    const struct {
        QString caption;
        const char *name;
        FileMark mark;
    } marks[] = {{tr("Delphi &1.0x"), "MarkD10", FileMark::Delphi1}, {tr("Delphi &2.0x"), "MarkD20", FileMark::Delphi2},
                 {tr("Delphi &3.0"), "MarkD30", FileMark::Delphi3}, {tr("C++ &Builder"), "MarkC10", FileMark::CppBuilder},
                 {tr("S&ource"), "MarkSource", FileMark::Source}, {tr("De&mo"), "MarkDemo", FileMark::Demo}};
    auto *markRow = new QHBoxLayout;
    for (const auto &m : marks) {
        QCheckBox *box = checkBox(m.caption, m.name, this);
        connect(box, &QCheckBox::toggled, this, &SearchWindow::search);
        markRow->addWidget(box);
        // filter() reads the boxes through this list, so a mark added to the table above needs no
        // other code here.
        m_marks.append({box, m.mark});
    }
    markRow->addStretch(1);

    m_dateFiltered = checkBox(tr("&Date filter: off"), "DateFiltered", this);
    connect(m_dateFiltered, &QCheckBox::toggled, this, &SearchWindow::search);

    auto *sortLabel = new QLabel(tr("So&rt by:"), this);
    sortLabel->setObjectName(QStringLiteral("SortLabel"));
    m_sortColumn = new QComboBox(this);
    m_sortColumn->setObjectName(QStringLiteral("SortColumn"));
    // The item data is the column number, -1 for no column. findData() in sortBy() relies on it,
    // as the positions are one off: column 2 is item 3.
    m_sortColumn->addItem(tr("Catalogue order"), -1);
    // Made before the table because the sort box takes its column names from the model's headers.
    m_model = new SearchResultModel(this);
    for (int column = 0; column < SearchResultModel::ColumnCount; ++column)
        m_sortColumn->addItem(m_model->headerData(column, Qt::Horizontal).toString(), column);
    sortLabel->setBuddy(m_sortColumn);
    m_sortColumn->setAccessibleName(accessibleCaption(sortLabel->text()));
    m_descending = checkBox(tr("Descendin&g"), "SortDescending", this);
    // activated comes only from the user's choice, toggled also from setChecked(), which sortBy()
    // must therefore silence.
    connect(m_sortColumn, &QComboBox::activated, this, &SearchWindow::sortChosen);
    connect(m_descending, &QCheckBox::toggled, this, &SearchWindow::sortChosen);
    auto *optionRow = new QHBoxLayout;
    optionRow->addWidget(m_dateFiltered);
    optionRow->addStretch(1);
    optionRow->addWidget(sortLabel);
    optionRow->addWidget(m_sortColumn);
    optionRow->addWidget(m_descending);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("Results"));
    m_table->setAccessibleName(tr("Results"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    // Tab leaves the table for the next control instead of moving from cell to cell.
    m_table->setTabKeyNavigation(false);
    // Rows of one height and no row headers: a hundred thousand rows are laid out without asking each one.
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    // One width for each column, in the order of SearchResultModel::Column; a column added there
    // needs a width here, or the loop reads past the end. The sections exist only since
    // setModel().
    const int widths[] = {105, 58, 180, 122, 85, 70};
    for (int column = 0; column < SearchResultModel::ColumnCount; ++column)
        header->resizeSection(column, widths[column]);
    // The catalogue's own order until a column is chosen.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // This asks the model to sort at once. The signal is connected only afterwards, so building
    // the window starts no search.
    m_table->setSortingEnabled(true);
    connect(m_model, &SearchResultModel::sortRequested, this, &SearchWindow::sortBy);
    m_table->installEventFilter(this);
    connect(m_table, &QTableView::doubleClicked, this, guarded([this] { goToCurrent(); }));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("ResultCount"));
    // Messages and file names shown here may contain angle brackets, which must not be read as
    // markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addLayout(markRow);
    layout->addLayout(optionRow);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_status);
}

void SearchWindow::setDateFilterSource(std::function<DateFilter()> source)
{
    m_dateFilter = std::move(source);
    showDateFilter();
}

void SearchWindow::dateFilterChanged()
{
    showDateFilter();
    if (m_dateFiltered->isChecked())
        search();
}

void SearchWindow::showDateFilter()
{
    const DateFilter filter = m_dateFilter ? m_dateFilter() : DateFilter();
    const QString caption = filter.on ? tr("&Date filter: files from %1 on").arg(filter.shownText)
                                      : tr("&Date filter: off");
    m_dateFiltered->setText(caption);
    m_dateFiltered->setAccessibleName(accessibleCaption(caption));
}

SearchFilter SearchWindow::filter() const
{
    SearchFilter filter;
    for (const auto &[box, mark] : m_marks) {
        if (box->isChecked())
            filter.marks |= mark;
    }
    // The date counts only if the box is ticked, a source is set and the filter itself is on.
    // Otherwise filter.from keeps its default.
    if (m_dateFiltered->isChecked() && m_dateFilter) {
        const DateFilter dates = m_dateFilter();
        if (dates.on)
            filter.from = dates.from;
    }
    return filter;
}

void SearchWindow::search()
{
    // Runs at each key typed, so several requests may be under way; the number kept here is the
    // newest.
    m_lastRequest = m_search.search(m_text->text(), filter(), m_column, m_order);
}

void SearchWindow::sortBy(int column, Qt::SortOrder order)
{
    m_column = column;
    m_order = order;
    {
        // Without the blockers setChecked() would call sortChosen(), which sets the header's
        // indicator and comes back here.
        const QSignalBlocker quietColumn(m_sortColumn);
        const QSignalBlocker quietOrder(m_descending);
        m_sortColumn->setCurrentIndex(m_sortColumn->findData(column));
        m_descending->setChecked(order == Qt::DescendingOrder);
    }
    search();
}

void SearchWindow::sortChosen()
{
    const int column = m_sortColumn->currentData().toInt();
    const Qt::SortOrder order = m_descending->isChecked() ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The header shows it and asks the model, which comes back to sortBy().
    m_table->horizontalHeader()->setSortIndicator(column, order);
}

void SearchWindow::showResults(const std::shared_ptr<const SearchResults> &results)
{
    // With request 6 shown, an answer to request 5 is out of date and is dropped.
    if (results->request < m_shownRequest)
        return;
    m_shownRequest = results->request;
    // After a success the same failure counts as new and is reported again.
    m_reportedFailure.clear();
    // The file that was current stays current when it is still found.
    const int current = m_model->fileOf(m_table->currentIndex().row());
    // The reset in here drops the table's current index, which is why the file was read before it.
    m_model->setResults(results);
    const int rows = m_model->rowCount();
    if (rows > 0) {
        // With no current file, or one no longer found, rowOf() gives -1 and the first row is
        // taken. If the file is now in row 7, row 7 becomes current.
        const int row = qMax(0, m_model->rowOf(current));
        m_table->setCurrentIndex(m_model->index(row, 0));
        m_table->scrollTo(m_model->index(row, 0));
    }
    // Results without texts leave the status line empty; a search that found nothing says 0 files.
    if (!results->texts)
        tell(QString());
    else if (rows == 1)
        tell(tr("1 file"));
    else
        tell(tr("%1 files").arg(QLocale().toString(rows)));
    emit answerShown();
}

void SearchWindow::showReading(quint64 request)
{
    // Only the status line changes; the former rows stay until the answer arrives.
    if (request >= m_shownRequest)
        tell(tr("Reading the catalogue..."));
}

void SearchWindow::showFailure(quint64 request, const QString &message)
{
    if (request < m_shownRequest)
        return;
    // A failure is an answer too: once the newest request has failed, shownRequest() equals
    // lastRequest(), and older answers still to come are dropped.
    m_shownRequest = request;
    m_model->clear();
    tell(message);
    emit answerShown();
    // Told once, not at every key typed while the table stays damaged.
    if (message != m_reportedFailure) {
        m_reportedFailure = message;
        showErrorReport(message);
    }
}

// The count (or what is going on) in the window's status line and as the search field's description: a screen
// reader is told of both changes, and reads the description of the field it is in.
void SearchWindow::tell(const QString &text)
{
    if (m_status->text() == text)
        return;
    m_status->setText(text);
    m_text->setAccessibleDescription(text);
}

void SearchWindow::fileNotInTree(const FileIdentity &file)
{
    tell(tr("%1 is in no list of the catalogue tree.").arg(file.fileName));
}

void SearchWindow::goToCurrent()
{
    // Nothing current gives row -1; the first result is then taken, and with no results nothing is
    // emitted.
    int row = m_table->currentIndex().row();
    if (row < 0 && m_model->rowCount() > 0)
        row = 0;
    if (row >= 0)
        emit fileRequested(m_model->identity(row));
}

void SearchWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, as when a minimised window is restored; the
    // focus and the selected text are then left alone.
    if (event->spontaneous())
        return;
    if (!m_shownBefore) {
        m_shownBefore = true;
        // The texts are read while the user starts typing.
        m_search.prepare();
    }
    showDateFilter();
    m_text->setFocus();
    // The old words are selected, so typing replaces them.
    m_text->selectAll();
}

bool SearchWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken whole, from the field and the table alike, so neither the widget nor the dialog
        // acts on Enter as well.
        guarded([this] { goToCurrent(); })();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // From the search field the arrows move through the results, as in the table itself.
        if (watched == m_text) {
            // The event passes this filter once more with the table as watched, takes the break
            // below and reaches the table. The focus stays in the field, and returning true keeps
            // the field from using the key too.
            QCoreApplication::sendEvent(m_table, event);
            return true;
        }
        break;
    default:
        break;
    }
    // Other keys go on; Escape thus reaches QDialog, which closes the window.
    return QDialog::eventFilter(watched, event);
}

} // namespace kca
