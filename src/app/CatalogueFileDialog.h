#pragma once
// One file dialog for a catalogue folder or a kca_db.zip: a folder selected and opened is taken as it is (double
// click still enters it), a table file stands for its folder, any other file is taken as an archive.
#include <QFileDialog>

namespace kca {

class CatalogueFileDialog final : public QFileDialog {
    Q_OBJECT
public:
    explicit CatalogueFileDialog(const QString &folder, QWidget *parent = nullptr);

    // The folder or the file chosen; empty until the dialog is accepted.
    QString choice() const { return m_choice; }

    void accept() override;

private:
    QString m_choice;
};

} // namespace kca
