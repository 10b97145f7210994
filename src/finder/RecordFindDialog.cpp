/*
 * Finds a record by moving the data set's own cursor one record at a time and comparing text, so
 * the cursor stays on the match. The four search buttons choose a start and a direction and end in
 * search(), which calls events.letIn() at every pass. The text and the options can therefore
 * change during a search, Cancel can stop it through m_stopRequest, and done() holds a close back
 * until the loop has ended. The search buttons are off meanwhile, which keeps a second search from
 * starting inside the first.
 */
#include "finder/RecordFindDialog.h"

#include "gui/ErrorReport.h"
#include "gui/PendingEvents.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QShowEvent>
#include <QStringMatcher>
#include <QVBoxLayout>

namespace kca {

namespace {

QString allColumns()
{
    return RecordFindDialog::tr("(All columns)");
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    // The text holds what the user typed: never read as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

RecordFindDialog::RecordFindDialog(DataSet *dataSet, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("DBFinddialog3"));
    setWindowTitle(tr("Find"));

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ButtonBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    auto addButton = [bar, barLayout](const char *name, const QString &caption, const QString &hint,
                                      const char *picture) {
        auto *button = new ImageButton(caption, hint, toolbarImage(QLatin1String(picture)), bar);
        button->setObjectName(QLatin1String(name));
        barLayout->addWidget(button);
        return button;
    };
    m_first = addButton("ctrFirst", tr("&First"), tr("Search from the first record"), "first");
    m_prior = addButton("ctrPrior", tr("&Prior"), tr("Search upwards"), "prior");
    m_next = addButton("ctrNext", tr("&Next"), tr("Search downwards"), "next");
    m_last = addButton("ctrLast", tr("&Last"), tr("Search from the last record"), "last");
    ImageButton *cancel = addButton("ctrCancel", tr("&Cancel"), tr("Stop the search and close"), "cancel");
    barLayout->addStretch(1);
    connect(m_first, &QAbstractButton::clicked, this, guarded([this] { searchFrom(false, Direction::Down); }));
    connect(m_last, &QAbstractButton::clicked, this, guarded([this] { searchFrom(true, Direction::Up); }));
    connect(m_prior, &QAbstractButton::clicked, this, guarded([this] { searchOn(Direction::Up); }));
    connect(m_next, &QAbstractButton::clicked, this, guarded([this] { searchOn(Direction::Down); }));
    connect(cancel, &QAbstractButton::clicked, this, [this] { this->cancel(); });

    auto *textLabel = new QLabel(tr("Find what"), this);
    textLabel->setObjectName(QStringLiteral("LabelFindwhat"));
    m_text = new QLineEdit(this);
    m_text->setObjectName(QStringLiteral("Findwhat"));
    textLabel->setBuddy(m_text);

    auto *whereLabel = new QLabel(tr("Find where"), this);
    whereLabel->setObjectName(QStringLiteral("LabelCBwhere"));
    m_where = new QComboBox(this);
    m_where->setObjectName(QStringLiteral("CBwhere"));
    m_where->setEditable(false);
    m_where->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    whereLabel->setBuddy(m_where);
    // The list stays empty until prepare() fills it, so the slot does not run before m_position
    // exists.
    connect(m_where, &QComboBox::currentIndexChanged, this, [this] { updatePositionChoice(); });

    auto *positionLabel = new QLabel(tr("Position"), this);
    positionLabel->setObjectName(QStringLiteral("LabelBoxPosition"));
    m_position = new QComboBox(this);
    m_position->setObjectName(QStringLiteral("BoxPosition"));
    // The order matters: search() takes index 0 as Beginning, and updatePositionChoice() sets
    // index 1 for Anywhere.
    m_position->addItems({tr("Beginning"), tr("Anywhere")});
    m_position->setCurrentIndex(1);
    positionLabel->setBuddy(m_position);

    m_matchCase = new QCheckBox(tr("Match case"), this);
    m_matchCase->setObjectName(QStringLiteral("CBmatchcase"));

    auto *fields = new QGridLayout;
    fields->addWidget(textLabel, 0, 0);
    fields->addWidget(m_text, 0, 1);
    fields->addWidget(whereLabel, 1, 0);
    fields->addWidget(m_where, 1, 1);
    fields->addWidget(positionLabel, 2, 0);
    fields->addWidget(m_position, 2, 1);
    fields->addWidget(m_matchCase, 3, 1);
    fields->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addLayout(fields);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(m_text, m_where);
    setTabOrder(m_where, m_matchCase);
    setTabOrder(m_matchCase, m_position);
}

RecordFindDialog::~RecordFindDialog() = default;

void RecordFindDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored; the
    // window's place and the choices made are then kept.
    if (event->spontaneous())
        return;
    if (QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    prepare();
}

void RecordFindDialog::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, which is masked out so that both keys act alike.
    // Plain Enter is used up even while Next is disabled, so QDialog does not go on to press a
    // default button; Ctrl+Enter still reaches QDialog.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (m_next->isEnabled())
            m_next->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RecordFindDialog::prepare()
{
    m_direction = Direction::Down;
    {
        // Clearing and filling would run updatePositionChoice() for passing indexes; it is called
        // once below instead.
        const QSignalBlocker blocker(m_where);
        m_where->clear();
        // Entry 0 is recognized by its index, not its text; the others must be exact field names,
        // as targetText() looks them up by name.
        m_where->addItem(allColumns());
        if (m_dataSet) {
            for (int i = 0; i < m_dataSet->fieldCount(); ++i) {
                const Field &field = m_dataSet->field(i);
                if (!field.isPicture())
                    m_where->addItem(field.name());
            }
        }
        m_where->setCurrentIndex(0);
    }
    updatePositionChoice();
    m_text->setFocus();
}

void RecordFindDialog::updatePositionChoice()
{
    // Across all columns a text can only be found anywhere.
    if (m_where->currentIndex() == 0) {
        m_position->setCurrentIndex(1);
        m_position->setEnabled(false);
    } else {
        m_position->setEnabled(true);
    }
}

void RecordFindDialog::setSearchButtonsEnabled(bool enabled)
{
    for (ImageButton *button : {m_first, m_prior, m_next, m_last})
        button->setEnabled(enabled);
}

void RecordFindDialog::searchFrom(bool fromEnd, Direction direction)
{
    DataSet *dataSet = m_dataSet;
    if (!dataSet)
        return;
    // The record the search starts on is compared too.
    m_inPlace = true;
    // Left disabled when the move succeeds: search() enables the controls before it disables them
    // for itself. Only a move that throws has to enable them here.
    dataSet->disableControls();
    try {
        if (fromEnd)
            dataSet->last();
        else
            dataSet->first();
    } catch (...) {
        m_inPlace = false;
        dataSet->enableControls();
        throw;
    }
    m_direction = direction;
    search();
}

void RecordFindDialog::searchOn(Direction direction)
{
    m_inPlace = false;
    m_direction = direction;
    search();
}

void RecordFindDialog::cancel()
{
    // During a search the click is handled inside the loop's event pass, so this runs nested in
    // search(). close() then leads to done(), which only notes the result; the loop sees
    // m_stopRequest at its next test, and its scope guard closes the dialog.
    m_stopRequest = true;
    QCoreApplication::processEvents();
    close();
}

// The current record's text to compare. The folding asked for must match that of the pattern in
// search(), and the caller makes sure that there is a data set.
QString RecordFindDialog::targetText(bool folded)
{
    if (m_where->currentIndex() == 0)
        return m_dataSet->joinedText(folded);
    const QString text = m_dataSet->fieldByName(m_where->currentText()).asString();
    return folded ? foldAsciiCase(text) : text;
}

void RecordFindDialog::search()
{
    // Events handled in the loop may delete the data set; the QPointer then reads null and the
    // loop stops.
    QPointer<DataSet> dataSet = m_dataSet;
    if (!dataSet)
        return;

    m_stopRequest = false;
    dataSet->enableControls();
    setSearchButtonsEnabled(false);

    // A close asked for during the search is carried out once the search is over, whichever way it ends.
    m_searching = true;
    const auto searchEnd = qScopeGuard([this] {
        m_searching = false;
        if (m_closePending) {
            m_closePending = false;
            QDialog::done(m_pendingResult);
        }
    });
    auto finish = [&] {
        setSearchButtonsEnabled(true);
        if (dataSet)
            dataSet->enableControls();
    };

    QString lastTyped;
    bool lastMatchCase = false;
    bool prepared = false;
    QStringMatcher wanted;
    PendingEvents events;
    dataSet->disableControls();
    for (;;) {
        events.letIn();
        if (m_stopRequest || !dataSet) {
            finish();
            return;
        }

        // After First or Last the record under the cursor is compared without a step; Next and
        // Prior step first, or they would find the current match again. With records A, B and C,
        // First begins by comparing A, while Next on A begins with B.
        const bool stepped = !m_inPlace;
        if (stepped) {
            try {
                if (m_direction == Direction::Up)
                    dataSet->prior();
                else
                    dataSet->next();
            } catch (...) {
                m_inPlace = false;
                finish();
                throw;
            }
        }
        m_inPlace = false;

        // Read afresh at every pass; folded and prepared for matching only when it changed.
        const bool matchCase = m_matchCase->isChecked();
        const QString typed = m_text->text();
        if (typed != lastTyped || matchCase != lastMatchCase || !prepared) {
            lastTyped = typed;
            lastMatchCase = matchCase;
            prepared = true;
            wanted.setPattern(matchCase ? typed : foldAsciiCase(typed));
        }

        QString target;
        try {
            target = targetText(!matchCase);
        } catch (const std::exception &) {
            finish();
            showMessage(this, tr("DBFind error!"));
            // The box runs an event loop of its own, so the data set may be gone by now.
            if (dataSet) {
                if (m_direction == Direction::Up)
                    dataSet->next();
                else
                    dataSet->prior();
            }
            return;
        }

        const bool fromBeginning = m_position->currentIndex() == 0;
        // An empty text matches no record, so the search runs on to the end. Looking for ab in xab
        // gives 2, a match for Anywhere but not for Beginning; in abab it gives 0, the first
        // place, and both match.
        const qsizetype at = wanted.pattern().isEmpty() ? -1 : wanted.indexIn(target);
        if (fromBeginning ? at == 0 : at >= 0) {
            finish();
            QApplication::beep();
            return;
        }
        // The ends are tested only after a step: a data set just put on its first or last record
        // still has the others to search.
        if (!stepped)
            continue;
        // This test follows the comparison, so the record reached by the last step is compared
        // before the search gives up.
        if (dataSet->eof() || dataSet->bof()) {
            finish();
            showMessage(this, tr("\"%1\" not found!").arg(m_text->text()));
            return;
        }
    }
}

void RecordFindDialog::done(int result)
{
    // search() is still on the stack and goes on using the dialog's controls. A later request
    // replaces the result of an earlier one.
    if (m_searching) {
        m_closePending = true;
        m_pendingResult = result;
        return;
    }
    QDialog::done(result);
}

} // namespace kca
