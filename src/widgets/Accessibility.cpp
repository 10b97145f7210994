/*
 * Gives Qt accessible interfaces for the program's own widgets and ties values to their captions.
 * installAccessibleInterfaces() registers createInterface(), which picks an interface by the class
 * name Qt asks about; the interface then reads the widget afresh at each query and keeps no copy
 * of its state. Controls with an action share CommandInterface: the subclass says what the command
 * is called, when it is available and how it runs, while the base class lists it, dispatches it
 * and reports its key.
 */
#include "widgets/Accessibility.h"

#include "widgets/BarChart.h"
#include "widgets/GlyphCheckBox.h"
#include "widgets/ImageButton.h"
#include "widgets/LinkLabel.h"
#include "widgets/ValueLabel.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace kca {

namespace {

// "&Marked" -> "Marked"; "&&" stands for one "&".
QString withoutAccessKey(const QString &caption)
{
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // The mark is skipped and the character after it is taken as it is, so "A&&B" gives "A&B".
        // A lone "&" at the end has nothing after it and is dropped.
        if (caption.at(i) == QLatin1Char('&')) {
            if (++i == caption.size())
                break;
        }
        plain.append(caption.at(i));
    }
    return plain;
}

// "&Marked" gives Alt+M in the platform's notation. A caption without a mark gives an empty
// string, which the callers take as "no key".
QString accessKeyText(const QString &caption)
{
    return QKeySequence::mnemonic(caption).toString(QKeySequence::NativeText);
}

// A control with one action of its own (Press or Toggle), offered only while the control may run it.
class CommandInterface : public QAccessibleWidget {
public:
    using QAccessibleWidget::QAccessibleWidget;

    // The control's own command comes before the actions the base class offers. While the command
    // is unavailable only the base's actions are listed.
    QStringList actionNames() const override
    {
        QStringList names;
        if (available())
            names << command();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        // A request for the command while it is unavailable does nothing; it is not handed to the
        // base class. A client may hold an older list of actions, so availability is tested again
        // here.
        if (action != command())
            QAccessibleWidget::doAction(action);
        else if (available())
            run();
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        const QString key = accessKey();
        if (action == command() && available() && !key.isEmpty())
            return {key};
        // Reached for the base class's actions too, which get no key from this interface.
        return {};
    }

protected:
    // Asked anew by each method that needs it, so the name may change with the control's state, as
    // it does for ImageButtonInterface.
    virtual QString command() const = 0;
    virtual bool available() const { return widget()->isEnabled(); }
    virtual void run() = 0;
    // Empty means the control has no access key; LinkInterface leaves it so.
    virtual QString accessKey() const { return QString(); }
};

// A check box that shows a state the user cannot change is read-only and offers no Toggle: assistive technology
// cannot tick it any more than the mouse or the keys can.
class GlyphCheckBoxInterface final : public CommandInterface {
public:
    explicit GlyphCheckBoxInterface(GlyphCheckBox *box) : CommandInterface(box, QAccessible::CheckBox) {}

    QString text(QAccessible::Text t) const override
    {
        // A name set on the widget wins; the caption serves only when there is none.
        if (t == QAccessible::Name && box()->accessibleName().isEmpty())
            return withoutAccessKey(box()->text());
        // A display-only box reports no key, in step with keyBindingsForAction(), which leaves it
        // out because available() is false.
        if (t == QAccessible::Accelerator)
            return box()->isDisplayOnly() ? QString() : accessKey();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = box()->checkState() == Qt::Checked;
        // A partially checked box sets only the mixed flag; checked stays false, since the two
        // come from different values of one state.
        s.checkStateMixed = box()->checkState() == Qt::PartiallyChecked;
        s.pressed = box()->isDown();
        s.readOnly = box()->isDisplayOnly();
        return s;
    }

protected:
    QString command() const override { return toggleAction(); }
    // A display-only box can still be enabled, so the default test of isEnabled() would not be
    // enough.
    bool available() const override { return box()->isEnabled() && !box()->isDisplayOnly(); }
    // Goes through the control's own click() instead of setting a check state here.
    void run() override { box()->click(); }
    QString accessKey() const override { return accessKeyText(box()->text()); }

private:
    // The cast relies on the constructor taking nothing but a GlyphCheckBox.
    GlyphCheckBox *box() const { return static_cast<GlyphCheckBox *>(widget()); }
};

// A command button; one whose picture shows a state reads as a check box in that state, its action still the
// button's command.
class ImageButtonInterface final : public CommandInterface {
public:
    explicit ImageButtonInterface(ImageButton *button) : CommandInterface(button, QAccessible::Button) {}

    // Worked out at each query because it depends on pictureState(); the Button role given to the
    // constructor is therefore not the one reported while the picture shows a state.
    QAccessible::Role role() const override
    {
        return button()->pictureState() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty())
            return withoutAccessKey(button()->text());
        if (t == QAccessible::Accelerator)
            return accessKey();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        // The condition tests whether there is a state, not whether it is on. No value leaves a
        // plain button, false gives a checkable but unchecked one, and true a checked one.
        if (const std::optional<bool> on = button()->pictureState()) {
            s.checkable = true;
            s.checked = *on;
        }
        return s;
    }

protected:
    // Follows the same test as role(), so a control read as a check box offers Toggle and a plain
    // button offers Press. run() is the same click for both.
    QString command() const override { return button()->pictureState() ? toggleAction() : pressAction(); }
    void run() override { button()->click(); }
    QString accessKey() const override { return accessKeyText(button()->text()); }

private:
    ImageButton *button() const { return static_cast<ImageButton *>(widget()); }
};

// The mail link: a link named by its address, pressed as a click does.
class LinkInterface final : public CommandInterface {
public:
    explicit LinkInterface(LinkLabel *link) : CommandInterface(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override
    {
        // The text is used whole, without withoutAccessKey(), so an "&" inside an address stays in
        // the name.
        if (t == QAccessible::Name && link()->accessibleName().isEmpty())
            return link()->text();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.linked = true;
        return s;
    }

protected:
    QString command() const override { return pressAction(); }
    void run() override { link()->follow(); }

private:
    LinkLabel *link() const { return static_cast<LinkLabel *>(widget()); }
};

// A value shown as a label reads like the read-only edits beside it: named by its label, its text the value.
class ValueLabelInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is that of an edit field; state() adds the read-only flag that tells it from one
    // the user can type in.
    explicit ValueLabelInterface(ValueLabel *label) : QAccessibleWidget(label, QAccessible::EditableText) {}

    // The class has two bases, so the text interface lies at a different address from the object's
    // start. The static_cast moves the pointer there before it becomes a void pointer; returning
    // plain `this` would make Qt call through the wrong table.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return value();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    // Text: the value, with no selection and no cursor of its own.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // A negative or reversed range gives an empty string. An end past the text needs no test
        // because mid() stops at the last character: for "abc", 1 to 10 gives "bc".
        if (startOffset < 0 || startOffset > endOffset)
            return QString();
        return value().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(value().size()); }
    // Works the place out from font metrics: the whole text is aligned inside the label's
    // contents, then the width of the characters before `offset` is added. With characters 6
    // pixels wide, offset 2 starts 12 pixels from the left of the text. An offset equal to the
    // length has no character and gives an empty rectangle.
    QRect characterRect(int offset) const override
    {
        const QString shown = value();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics(label()->font());
        const QRect line = QStyle::alignedRect(label()->layoutDirection(), label()->alignment(),
                                               QSize(metrics.horizontalAdvance(shown), metrics.height()),
                                               label()->contentsRect());
        const QRect character(line.left() + metrics.horizontalAdvance(shown.left(offset)), line.top(),
                              metrics.horizontalAdvance(shown.at(offset)), line.height());
        // Accessible rectangles are in screen coordinates, while the sums above are in the label's
        // own.
        return character.translated(label()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return QString();
    }

private:
    ValueLabel *label() const { return static_cast<ValueLabel *>(widget()); }
    QString value() const { return label()->text(); }
};

// The chart is one object with a name and a description of its numbers; the view that draws it is left out.
class ChartInterface : public QAccessibleWidget {
public:
    explicit ChartInterface(BarChart *chart) : QAccessibleWidget(chart, QAccessible::Chart) {}
    // The next two overrides must agree with this one: no children, none to fetch and no index for
    // any, otherwise a client walking the tree would meet the inner view.
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
};

// Qt asks for an object's class and then for its base classes in turn, so nullptr for a name not
// known here lets the search go on to Qt's own interfaces.
QAccessibleInterface *createInterface(const QString &className, QObject *object)
{
    // The casts below need a widget, and Qt also asks about objects that are none.
    if (!object || !object->isWidgetType())
        return nullptr;
    // The name is taken from the meta-object, so it includes the namespace just as Qt passes it.
    if (className == QLatin1String(GlyphCheckBox::staticMetaObject.className()))
        return new GlyphCheckBoxInterface(static_cast<GlyphCheckBox *>(object));
    if (className == QLatin1String(ImageButton::staticMetaObject.className()))
        return new ImageButtonInterface(static_cast<ImageButton *>(object));
    if (className == QLatin1String(LinkLabel::staticMetaObject.className()))
        return new LinkInterface(static_cast<LinkLabel *>(object));
    if (className == QLatin1String(ValueLabel::staticMetaObject.className()))
        return new ValueLabelInterface(static_cast<ValueLabel *>(object));
    if (className == QLatin1String(BarChart::staticMetaObject.className()))
        return new ChartInterface(static_cast<BarChart *>(object));
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // Qt keeps an interface per object and class, so one made while a base class was being constructed (setting
    // a caption asks for it) is not the one asked for later.
    static const bool installed = [] {
        QAccessible::installFactory(createInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

QString accessibleCaption(const QString &caption)
{
    // Trimmed before the colon test so blanks after the colon do not hide it, and again at the end
    // for blanks before it: "&Size : " becomes "Size :", then "Size ", then "Size". Only one colon
    // is taken off.
    QString name = withoutAccessKey(caption).trimmed();
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

void labelValue(QLabel *label, QWidget *value)
{
    label->setBuddy(value);
    // The name is a copy of the caption as it is now; if the label's text changes later, this has
    // to be called again.
    value->setAccessibleName(accessibleCaption(label->text()));
}

void drawFocusFrame(QLabel *label)
{
    if (!label->hasFocus())
        return;
    QPainter painter(label);
    QStyleOptionFocusRect option;
    option.initFrom(label);
    // Measured as a single line, so a line break in the text counts as a blank and does not make
    // the frame taller.
    const QSize shown = label->fontMetrics().size(Qt::TextSingleLine, label->text());
    // Aligned by the label's own direction and alignment so the frame lands on the text, then
    // widened by one pixel at each side: a text 40 wide gets a frame 42 wide.
    option.rect = QStyle::alignedRect(label->layoutDirection(), label->alignment(), shown, label->contentsRect())
                      .adjusted(-1, 0, 1, 0);
    label->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, label);
}

} // namespace kca
