#pragma once
// Answers modal windows through their real buttons. Arm one before the call that opens the window:
//
//     kca::test::ModalAnswerer answer({"&Yes"});
//     action("mdbDown")->trigger();          // or whatever shows the box
//     QCOMPARE(answer.seen().size(), 1);
//     QCOMPARE(answer.seen().at(0).text, ...);
//
// While alive, it watches QApplication::activeModalWidget() and answers each new modal window with the next
// answer: an optional action on the window, then a click on the button whose text matches (with or without the
// "&"); an empty button text rejects the window. Windows beyond the answers given are recorded and rejected, so
// a test that meets an unexpected box fails on its checks instead of hanging.
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace kca::test {

struct ModalSeen {
    QString className;
    QString title;
    QString text;                                   // message boxes only
    QMessageBox::Icon icon = QMessageBox::NoIcon;   // message boxes only
    bool plainText = false;                         // message boxes only: markup in the text shows as typed
    QString detailedText;                           // message boxes only
    QStringList buttons;                            // texts of the window's buttons, in layout order
    bool answered = false;                          // false: an unexpected window that was rejected
};

struct ModalAnswer {
    ModalAnswer(const QString &buttonText = QString()) : button(buttonText) {}
    ModalAnswer(const char *buttonText) : button(QString::fromUtf8(buttonText)) {}
    ModalAnswer(std::function<void(QWidget *)> act, const QString &buttonText = QString())
        : button(buttonText), action(std::move(act)) {}
    QString button;
    std::function<void(QWidget *)> action;
};

class ModalAnswerer : public QObject {
    Q_OBJECT
public:
    explicit ModalAnswerer(QList<ModalAnswer> answers = {});
    ~ModalAnswerer() override;

    const QList<ModalSeen> &seen() const { return m_seen; }
    // The window's text when exactly one message box was seen, else a description of what was seen.
    QString onlyText() const;

private:
    void poll();

    QList<ModalAnswer> m_answers;
    QList<ModalSeen> m_seen;
    QList<QPointer<QWidget>> m_handled;
    QTimer m_timer;
};

// Answers message boxes only, with their first button, keeping their texts: a dialog the test drives stays open
// underneath them.
class BoxAnswerer : public QObject {
    Q_OBJECT
public:
    BoxAnswerer();
    QStringList texts;
    QList<bool> plainTexts;   // per box: markup in the text shows as typed

private:
    QTimer m_timer;
    QList<QPointer<QMessageBox>> m_handled;
};

// Presses the button of `window` whose text (ignoring "&") equals `text` (ignoring "&"). False when none does.
bool pressButton(QWidget *window, const QString &text);

} // namespace kca::test
