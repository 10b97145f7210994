#pragma once
// A borderless, read-only, word-wrapped view of one (long) field of a data source.
#include <QPlainTextEdit>

namespace kca {

class DataSource;
class FieldBinding;

class FieldMemo final : public QPlainTextEdit {
    Q_OBJECT
public:
    FieldMemo(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
    FieldBinding *binding() const { return m_binding; }
private:
    FieldBinding *m_binding;
};

} // namespace kca
