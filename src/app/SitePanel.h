#pragma once
// A site's panel: a toolbar with the site's commands over rows of read-only values. One class serves the mirror
// panel (values bound to the mirror table) and the main-site panel (fixed values).
#include <QIcon>
#include <QList>
#include <QWidget>

class QLineEdit;

namespace kca {

class BrowserState;
class DataSource;
class FieldBinding;
class ImageButton;

class SitePanel final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString caption;
        const char *name;   // objectName of the value
        QString value;      // the field of the source, or the fixed text without a source
    };
    // The objectNames of the toolbar's buttons.
    struct Buttons {
        const char *site;
        const char *defaultSite;
        const char *provider;
        const char *email;
    };
    struct Design {
        const char *panelName;
        const char *toolbarName;
        Buttons buttons;
        QList<Row> rows;
        int addressRow;             // the site's archive address, also what Default stores
        int providerRow;
        int emailRow;
    };

    // The mirror panel on the mirror source; the main-site panel with its fixed texts.
    static SitePanel *createMirrorPanel(BrowserState &state, QWidget *parent);
    static SitePanel *createMainSitePanel(BrowserState &state, QWidget *parent);

    SitePanel(BrowserState &state, const Design &design, DataSource *source, QWidget *parent = nullptr);

    // The site's archive address as the panel's row holds it.
    QString siteAddress() const;
    // Default is enabled, showing the unmarked glyph, exactly while the site is not the download site.
    void updateDefaultButton();

signals:
    void addressRequested(const QString &address);

private:
    QString rowValue(int row) const;
    void makeDownloadSite();

    BrowserState &m_state;
    DataSource *m_source;
    QIcon m_unmarked;
    QList<QLineEdit *> m_values;
    QList<FieldBinding *> m_bindings;
    int m_addressRow;
    ImageButton *m_default = nullptr;
};

} // namespace kca
