#pragma once
// A borderless, read-only one-line view of one field of a data source.
#include <QLineEdit>

namespace kca {

class DataSource;
class FieldBinding;

class FieldEdit final : public QLineEdit {
    Q_OBJECT
public:
    FieldEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);
    FieldBinding *binding() const { return m_binding; }
private:
    FieldBinding *m_binding;
};

} // namespace kca
