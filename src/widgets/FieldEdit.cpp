/*
 * Fills a line edit through a FieldBinding, whose constructor already sets the first text.
 */
#include "widgets/FieldEdit.h"

#include "widgets/FieldBinding.h"

namespace kca {

FieldEdit::FieldEdit(DataSource *source, const QString &fieldName, QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    m_binding = new FieldBinding(source, fieldName, [this](const QString &text) {
        setText(text);
        // setText leaves the cursor at the end, which would show the tail of a long text.
        setCursorPosition(0);
    }, this);
}

} // namespace kca
