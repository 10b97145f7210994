/*
 * Builds the find dialog and runs its search over the data set. A button click goes to ctrClick(),
 * which sets the direction, moves to the first or last record when asked, and calls Find(). Find()
 * loops over the records, compares targetText() with the typed text and stops on a match, at an
 * end of the data set, on an error or on a stop request. Each pass handles pending events, so the
 * dialog stays live during a search, and member flags carry a stop or a close from those nested
 * handlers back to the loop.
 */
#include "finder/dbdial3.h"

#include "catalogue/DataSet.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include <exception>

namespace {

// Only A to Z are folded: accented capitals compare unchanged, as the catalogue's users expect.
QString foldAsciiCase(QString text)
{
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(char16_t(u + (u'a' - u'A')));
    }
    return text;
}

void showMessage(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok, parent);
    box.exec();
}

kca::ImageButton *makeButton(const QString &name, const QString &caption, const QString &hint,
                             const QString &picture, QWidget *parent)
{
    auto *button = new kca::ImageButton(caption, hint, kca::toolbarImage(picture), parent);
    button->setObjectName(name);
    return button;
}

} // namespace

TDBFinddialog3::TDBFinddialog3(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("DBFinddialog3"));
    setWindowTitle(QStringLiteral("Find"));

    ButtonBar = new QWidget(this);
    ButtonBar->setObjectName(QStringLiteral("ButtonBar"));
    auto *barLayout = new QHBoxLayout(ButtonBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(2);
    ctrFirst = makeButton(QStringLiteral("ctrFirst"), QStringLiteral("&First"),
                          QStringLiteral("Search from the first record"), QStringLiteral("first"), ButtonBar);
    ctrPrior = makeButton(QStringLiteral("ctrPrior"), QStringLiteral("&Prior"),
                          QStringLiteral("Search upwards"), QStringLiteral("prior"), ButtonBar);
    ctrNext = makeButton(QStringLiteral("ctrNext"), QStringLiteral("&Next"),
                         QStringLiteral("Search downwards"), QStringLiteral("next"), ButtonBar);
    ctrLast = makeButton(QStringLiteral("ctrLast"), QStringLiteral("&Last"),
                         QStringLiteral("Search from the last record"), QStringLiteral("last"), ButtonBar);
    ctrCancel = makeButton(QStringLiteral("ctrCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral("Stop the search and close"), QStringLiteral("cancel"), ButtonBar);
    // The button itself is passed on as the sender, so one slot serves all five and tells them
    // apart by pointer.
    for (kca::ImageButton *button : {ctrFirst, ctrPrior, ctrNext, ctrLast, ctrCancel}) {
        barLayout->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, [this, button] { ctrClick(button); });
    }
    barLayout->addStretch(1);

    LabelFindwhat = new QLabel(QStringLiteral("Find what"), this);
    LabelFindwhat->setObjectName(QStringLiteral("LabelFindwhat"));
    Findwhat = new QLineEdit(this);
    Findwhat->setObjectName(QStringLiteral("Findwhat"));
    LabelFindwhat->setBuddy(Findwhat);

    LabelCBwhere = new QLabel(QStringLiteral("Find where"), this);
    LabelCBwhere->setObjectName(QStringLiteral("LabelCBwhere"));
    CBwhere = new QComboBox(this);
    CBwhere->setObjectName(QStringLiteral("CBwhere"));
    CBwhere->setEditable(false);
    CBwhere->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    LabelCBwhere->setBuddy(CBwhere);
    // The handler uses BoxPosition, which is made further down. CBwhere gets its first items in
    // FormShow(), so no change signal comes before that box exists.
    connect(CBwhere, &QComboBox::currentIndexChanged, this, [this] { CBwhereChange(); });

    LabelBoxPosition = new QLabel(QStringLiteral("Position"), this);
    LabelBoxPosition->setObjectName(QStringLiteral("LabelBoxPosition"));
    BoxPosition = new QComboBox(this);
    BoxPosition->setObjectName(QStringLiteral("BoxPosition"));
    // Find() takes index 0 as Beginning, and CBwhereChange() sets index 1 for Anywhere, so this
    // order must stay.
    BoxPosition->addItems({QStringLiteral("Beginning"), QStringLiteral("Anywhere")});
    BoxPosition->setCurrentIndex(1);
    LabelBoxPosition->setBuddy(BoxPosition);

    CBmatchcase = new QCheckBox(QStringLiteral("Match case"), this);
    CBmatchcase->setObjectName(QStringLiteral("CBmatchcase"));

    auto *fields = new QGridLayout;
    fields->addWidget(LabelFindwhat, 0, 0);
    fields->addWidget(Findwhat, 0, 1);
    fields->addWidget(LabelCBwhere, 1, 0);
    fields->addWidget(CBwhere, 1, 1);
    fields->addWidget(LabelBoxPosition, 2, 0);
    fields->addWidget(BoxPosition, 2, 1);
    fields->addWidget(CBmatchcase, 3, 1);
    fields->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ButtonBar);
    layout->addLayout(fields);
    // The dialog follows its layout's size hint and cannot be resized by hand; longer field names
    // in CBwhere make it wider.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(Findwhat, CBwhere);
    setTabOrder(CBwhere, CBmatchcase);
    setTabOrder(CBmatchcase, BoxPosition);
}

TDBFinddialog3::~TDBFinddialog3() = default;

void TDBFinddialog3::setDataset(kca::DataSet *dataset)
{
    // The field list is not refilled here; it follows the new data set when the dialog is next
    // shown.
    m_dataset = dataset;
}

void TDBFinddialog3::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Restoring a minimised window also sends a show event. Returning here keeps the window's
    // place and the chosen field.
    if (event->spontaneous())
        return;
    if (QScreen *s = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
    FormShow();
}

// Runs on each showing: rebuilds the field list and selects all columns. The typed text and the
// case choice stay from the last showing.
void TDBFinddialog3::FormShow()
{
    m_direction = Direction::Down;
    {
        // Clearing and filling the box would signal index changes on a half-built list, so signals
        // are held back and CBwhereChange() is called once afterwards.
        const QSignalBlocker blocker(CBwhere);
        CBwhere->clear();
        CBwhere->addItem(allColumnsText());
        if (m_dataset) {
            for (int i = 0; i < m_dataset->fieldCount(); ++i) {
                const kca::Field &field = m_dataset->field(i);
                if (!field.isPicture())
                    CBwhere->addItem(field.name());
            }
        }
        CBwhere->setCurrentIndex(0);
    }
    CBwhereChange();
    Findwhat->setFocus();
}

void TDBFinddialog3::CBwhereChange()
{
    // With all columns the fields are joined into one string, whose beginning is just the first
    // field's, so the position is fixed on Anywhere. Choosing a field unlocks the box but leaves
    // it on Anywhere.
    if (CBwhere->currentText() == allColumnsText()) {
        BoxPosition->setCurrentIndex(1);
        BoxPosition->setEnabled(false);
    } else {
        BoxPosition->setEnabled(true);
    }
}

void TDBFinddialog3::EnableButtons()
{
    for (kca::ImageButton *button : {ctrFirst, ctrPrior, ctrNext, ctrLast})
        button->setEnabled(true);
}

// A click handled inside Find()'s processEvents() would otherwise start a second search within the
// first. Cancel is left out so that it can still stop the running one.
void TDBFinddialog3::DisableButtons()
{
    for (kca::ImageButton *button : {ctrFirst, ctrPrior, ctrNext, ctrLast})
        button->setEnabled(false);
}

void TDBFinddialog3::ctrClick(QObject *Sender)
{
    kca::DataSet *ds = m_dataset;
    if (Sender == ctrFirst || Sender == ctrLast) {
        if (!ds)
            return;
        // The record jumped to has not been compared yet, so Find() must look at it before it
        // takes a step.
        m_inPlace = true;
        ds->disableControls();
        try {
            if (Sender == ctrFirst)
                ds->first();
            else
                ds->last();
        } catch (...) {
            // Find() is not reached on this path, so the flag and the disabled controls are undone
            // here.
            m_inPlace = false;
            ds->enableControls();
            throw;
        }
        m_direction = Sender == ctrFirst ? Direction::Down : Direction::Up;
        Find();
    } else if (Sender == ctrPrior || Sender == ctrNext) {
        m_inPlace = false;
        m_direction = Sender == ctrPrior ? Direction::Up : Direction::Down;
        Find();
    } else if (Sender == ctrCancel) {
        // During a search this runs nested in Find()'s processEvents(). The loop sees the flag
        // once this handler has returned, and the close() below is held back by done() until then.
        m_stopRequest = true;
        QCoreApplication::processEvents();
        close();
    }
}

QString TDBFinddialog3::targetText()
{
    kca::DataSet *ds = m_dataset;
    const QString where = CBwhere->currentText();
    if (where != allColumnsText())
        return ds->fieldByName(where).asString();
    QString text;
    // Values are joined in field order with nothing between them: "12" and "34" give "1234".
    // Pictures are skipped, as in the field list.
    for (int i = 0; i < ds->fieldCount(); ++i) {
        const kca::Field &field = ds->field(i);
        if (!field.isPicture())
            text += field.asString();
    }
    return text;
}

void TDBFinddialog3::Find()
{
    // A guarded pointer, because the data set may be destroyed by an event handled during the
    // search.
    QPointer<kca::DataSet> ds = m_dataset;
    if (!ds)
        return;

    m_stopRequest = false;
    // Pairs with the disableControls() that ctrClick() made before first() or last(); the one
    // below pairs with finish.
    ds->enableControls();
    DisableButtons();

    // A close asked for during the search is carried out once the search is over, whichever way it ends.
    m_searching = true;
    // A destructor does this so that it also happens when an exception leaves Find(). It runs
    // after the message boxes, so a close asked for while one is open is deferred too.
    struct SearchEnd {
        TDBFinddialog3 *dialog;
        ~SearchEnd()
        {
            dialog->m_searching = false;
            if (dialog->m_closePending) {
                dialog->m_closePending = false;
                dialog->QDialog::done(dialog->m_pendingResult);
            }
        }
    } searchEnd{this};

    auto finish = [&] {
        EnableButtons();
        if (ds)
            ds->enableControls();
    };

    ds->disableControls();
    for (;;) {
        QCoreApplication::processEvents();
        if (m_stopRequest || !ds) {
            finish();
            return;
        }

        // False just for the first pass after First or Last; m_inPlace is cleared below, so later
        // passes step.
        const bool stepped = !m_inPlace;
        if (stepped) {
            try {
                if (m_direction == Direction::Up)
                    ds->prior();
                else
                    ds->next();
            } catch (...) {
                m_inPlace = false;
                finish();
                throw;
            }
        }
        m_inPlace = false;

        // The text, case, field and position are read anew on each pass, so a change made while
        // the search runs counts from the next record.
        const bool matchCase = CBmatchcase->isChecked();
        QString search = Findwhat->text();
        if (!matchCase)
            search = foldAsciiCase(search);

        QString target;
        try {
            target = targetText();
        } catch (const std::exception &) {
            finish();
            showMessage(this, QStringLiteral("DBFind error!"));
            // Steps back against the search direction, off the record that could not be read. The
            // pointer is tested again because the message box handled events.
            if (ds) {
                if (m_direction == Direction::Up)
                    ds->next();
                else
                    ds->prior();
            }
            return;
        }
        if (!matchCase)
            target = foldAsciiCase(target);

        const bool beginning = BoxPosition->currentIndex() == 0;
        // An empty search text matches nothing. With "an" against "banana" the index is 1, which
        // is a match for Anywhere but not for Beginning.
        const qsizetype at = search.isEmpty() ? -1 : target.indexOf(search);
        if (beginning ? at == 0 : at >= 0) {
            finish();
            QApplication::beep();
            return;
        }
        // After first() or last() the cursor already stands at an end of the data set, so the test
        // below would stop the search before its first step.
        if (!stepped)
            continue;
        // Tested after the comparison, so the record on which the last step ended is still
        // compared.
        if (ds->eof() || ds->bof()) {
            finish();
            showMessage(this, QLatin1Char('"') + Findwhat->text() + QLatin1Char('"') + QStringLiteral(" not found!"));
            return;
        }
    }
}

void TDBFinddialog3::done(int result)
{
    // When several closes are asked for during one search, the last result counts.
    if (m_searching) {
        m_closePending = true;
        m_pendingResult = result;
        return;
    }
    QDialog::done(result);
}
