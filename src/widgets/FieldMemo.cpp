/*
 * Fills a text view through a FieldBinding.
 */
#include "widgets/FieldMemo.h"

#include "widgets/FieldBinding.h"

namespace kca {

FieldMemo::FieldMemo(DataSource *source, const QString &fieldName, QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    // Each refresh replaces the whole text, so there is no user edit to undo.
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The setter first runs before m_binding is assigned and must not use it.
    m_binding = new FieldBinding(source, fieldName, [this](const QString &text) { setPlainText(text); }, this);
}

} // namespace kca
