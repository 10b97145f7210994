/*
 * Answers modal windows from timers, which keep firing inside the event loop of the blocked call
 * that opened the window. ModalAnswerer records each new window and uses up its answers in the
 * order the windows are seen, while BoxAnswerer clicks the first button of message boxes and
 * ignores other dialogs. Both remember the windows they have handled, as one may still be active
 * at the next tick. They must be created before the call that blocks.
 */
#include "ModalHelper.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>

namespace kca::test {

namespace {

QString plain(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QStringList buttonTexts(QWidget *window)
{
    QStringList texts;
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->isVisible() && !button->text().isEmpty())
            texts.append(button->text());
    }
    return texts;
}

} // namespace

BoxAnswerer::BoxAnswerer()
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || m_handled.contains(box))
            return;
        // Noted before the click, since the click can run an event loop in which this timer fires
        // again. A QPointer turns null when its box is deleted, so a new box at the same address
        // is not mistaken for it.
        m_handled.append(box);
        texts.append(box->text());
        plainTexts.append(box->textFormat() == Qt::PlainText);
        box->buttons().constFirst()->click();
    });
    m_timer.start();
}

bool pressButton(QWidget *window, const QString &text)
{
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        // Both texts lose their "&", so "Yes" finds "&Yes"; hidden buttons are passed over.
        if (button->isVisible() && plain(button->text()) == plain(text)) {
            button->click();
            return true;
        }
    }
    return false;
}

ModalAnswerer::ModalAnswerer(QList<ModalAnswer> answers) : m_answers(std::move(answers))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
    m_timer.start();
}

ModalAnswerer::~ModalAnswerer() = default;

QString ModalAnswerer::onlyText() const
{
    if (m_seen.size() == 1)
        return m_seen.first().text;
    QStringList described;
    for (const ModalSeen &seen : m_seen)
        described.append(seen.className + QLatin1Char(':') + seen.text);
    return QStringLiteral("%1 windows [%2]").arg(m_seen.size()).arg(described.join(QLatin1String("; ")));
}

void ModalAnswerer::poll()
{
    QWidget *window = QApplication::activeModalWidget();
    if (!window || !window->isVisible())
        return;
    for (const QPointer<QWidget> &handled : std::as_const(m_handled)) {
        if (handled == window)
            return;   // still closing
    }
    m_handled.append(window);

    ModalSeen seen;
    seen.className = QString::fromLatin1(window->metaObject()->className());
    seen.title = window->windowTitle();
    if (auto *box = qobject_cast<QMessageBox *>(window)) {
        seen.text = box->text();
        seen.icon = box->icon();
        seen.plainText = box->textFormat() == Qt::PlainText;
        seen.detailedText = box->detailedText();
    }
    seen.buttons = buttonTexts(window);

    // The number of windows seen so far picks the answer. With one answer given, the second window
    // has index 1, which is out of range, and is rejected.
    const int index = int(m_seen.size());
    seen.answered = index < m_answers.size();
    m_seen.append(seen);

    if (!seen.answered) {
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
        return;
    }
    const ModalAnswer &answer = m_answers.at(index);
    // Runs before the button is pressed, so it can fill in the dialog that the button then
    // accepts.
    if (answer.action)
        answer.action(window);
    // An empty button text rejects the window as a valid answer; a button that cannot be found
    // also rejects it, but marks it unanswered so that the test can notice.
    if (answer.button.isEmpty() || !pressButton(window, answer.button)) {
        if (!answer.button.isEmpty())
            m_seen.last().answered = false;
        if (auto *dialog = qobject_cast<QDialog *>(window))
            dialog->reject();
        else
            window->close();
    }
}

} // namespace kca::test
