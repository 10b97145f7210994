/*
 * Builds a toolbar over a grid of labelled values from a Design, which the two factory functions
 * fill in. With a data source the values are edits bound to its fields; without one they are fixed
 * texts. The address buttons emit addressRequested with the text of a row, while Default stores
 * the site's address in the shared BrowserState. updateDefaultButton compares that stored address
 * with the panel's own and sets the button to match.
 */
#include "app/SitePanel.h"

#include "app/BrowserState.h"
#include "app/MainSite.h"
#include "gui/ErrorReport.h"
#include "widgets/Accessibility.h"
#include "widgets/ButtonStrip.h"
#include "widgets/FieldBinding.h"
#include "widgets/FieldEdit.h"
#include "widgets/ImageButton.h"
#include "widgets/Images.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kca {

SitePanel *SitePanel::createMirrorPanel(BrowserState &state, QWidget *parent)
{
    // The three numbers that close the design are row indexes counted from 0: 1 is KCA URL, 2 is
    // Provider URL and 4 is Contact E-Mail. They must be adjusted when a row is inserted or moved
    // before them.
    const Design design{"PanelMirrors", "Panel2",
                        {"ctrKCAURL", "ctrDefaultSite", "ctrProviderURL", "ctrProviderEMail"},
                        {{tr("Provider Name:"), "DBEdit1", QStringLiteral("ProviderName")},
                         {tr("KCA URL:"), "oKCAURL", QStringLiteral("URL")},
                         {tr("Provider URL:"), "oProviderURL", QStringLiteral("ProviderURL")},
                         {tr("Contact Name:"), "DBEdit8", QStringLiteral("ContactName")},
                         {tr("Contact E-Mail:"), "oProviderEMail", QStringLiteral("ContactEMail")},
                         {tr("Update Frequency :"), "DBEdit10", QStringLiteral("UpdateFrequency")},
                         {tr("From:"), "DBEdit11", QStringLiteral("Date")}},
                        1, 2, 4};
    return new SitePanel(state, design, &state.mirrorSource(), parent);
}

SitePanel *SitePanel::createMainSitePanel(BrowserState &state, QWidget *parent)
{
    // The same indexes as in the mirror panel, over five rows: 1 and 2 are the two URLs and 4 is
    // the author's e-mail. The third member of each row is the text to show, not a field name.
    const Design design{"PanelMasterSite", "Panel1",
                        {"ctrKCAURL2", "ctrDefaultSite2", "ctrProviderURL2", "ctrProviderEMail2"},
                        {{tr("Provider Name:"), "Edit5", mainsite::ProviderName},
                         {tr("KCA URL:"), "oKCAURL2", mainsite::Address},
                         {tr("Provider URL:"), "oProviderURL2", mainsite::ProviderUrl},
                         {tr("KCA Author:"), "Edit3", mainsite::AuthorName},
                         {tr("KCA Author E-Mail:"), "oProviderEMail2", mainsite::AuthorEMail}},
                        1, 2, 4};
    // The null source is what makes the constructor build plain edits instead of bound ones.
    return new SitePanel(state, design, nullptr, parent);
}

SitePanel::SitePanel(BrowserState &state, const Design &design, DataSource *source, QWidget *parent)
    : QWidget(parent), m_state(state), m_source(source), m_unmarked(glyphUnmarked()), m_addressRow(design.addressRow)
{
    setObjectName(QLatin1String(design.panelName));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *toolbar = new ButtonStrip(this);
    toolbar->setObjectName(QLatin1String(design.toolbarName));
    ImageButton *site = toolbar->addButton(QLatin1String(design.buttons.site), tr("&KCA"), tr("Goto KCA URL"),
                                           toolbarImage(QStringLiteral("kca")));
    m_default = toolbar->addButton(QLatin1String(design.buttons.defaultSite), tr("De&fault"),
                                   tr("Default Downloading Site"), toolbarImage(QStringLiteral("default")));
    // Disabled, Default says that the site shown is the download site.
    m_default->setDisabledPicture(glyphMarked());
    m_default->setPictureState(false);
    ImageButton *provider = toolbar->addButton(QLatin1String(design.buttons.provider), tr("&Provider"),
                                               tr("Goto Provider URL"), toolbarImage(QStringLiteral("provider")));
    ImageButton *email = toolbar->addButton(QLatin1String(design.buttons.email), tr("&E-Mail"),
                                            tr("Send E-Mail"), toolbarImage(QStringLiteral("email")));
    column->addWidget(toolbar);

    auto *rows = new QWidget(this);
    auto *grid = new QGridLayout(rows);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setVerticalSpacing(4);
    for (const Row &row : design.rows) {
        QLineEdit *value = nullptr;
        // With a source every row adds one binding and one value, so an index means the same row
        // in m_bindings and m_values. Without a source m_bindings stays empty and must not be
        // indexed.
        if (source) {
            auto *edit = new FieldEdit(source, row.value, rows);
            m_bindings.append(edit->binding());
            value = edit;
        } else {
            value = new QLineEdit(row.value, rows);
            value->setReadOnly(true);
            value->setFrame(false);
            // A line edit made with a text has its cursor at the end; moving it to the start makes
            // a text too long for the edit show its beginning.
            value->setCursorPosition(0);
        }
        value->setObjectName(QLatin1String(row.name));
        auto *label = new QLabel(row.caption, rows);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labelValue(label, value);
        // The value is appended only after both widgets are placed, so the size is the number of
        // the current row: 0 for the first, 1 for the second.
        grid->addWidget(label, m_values.size(), 0);
        grid->addWidget(value, m_values.size(), 1);
        m_values.append(value);
    }
    // The edit's own palette is copied, so only the text colour of the address row changes.
    QPalette navy = m_values.at(m_addressRow)->palette();
    navy.setColor(QPalette::Text, QColor(0, 0, 128));
    m_values.at(m_addressRow)->setPalette(navy);
    grid->setColumnStretch(1, 1);
    // The row below the last value takes the spare height, which keeps the values together at the
    // top. With seven rows that is row 7.
    grid->setRowStretch(m_values.size(), 1);
    column->addWidget(rows, 1);

    // Copied because the design belongs to the caller and is gone by the time a button is clicked;
    // the lambdas below must not refer to it.
    const int providerRow = design.providerRow;
    const int emailRow = design.emailRow;
    // The row is read at the click, not here, so the address is that of the record shown then.
    connect(site, &QAbstractButton::clicked, this, [this] { emit addressRequested(rowValue(m_addressRow)); });
    connect(provider, &QAbstractButton::clicked, this,
            [this, providerRow] { emit addressRequested(rowValue(providerRow)); });
    // The prefix lets the one signal carry mail addresses as well as site addresses. It is added
    // even when the row is empty.
    connect(email, &QAbstractButton::clicked, this,
            [this, emailRow] { emit addressRequested(QStringLiteral("MailTo:") + rowValue(emailRow)); });
    connect(m_default, &QAbstractButton::clicked, this, guarded([this] { makeDownloadSite(); }));
    // Without a source nothing in this class calls updateDefaultButton, so the owner of a fixed
    // panel has to call it to bring the button up to date.
    if (m_source) {
        connect(m_source, &DataSource::dataChanged, this, [this] {
            // Nothing while the window is still being made.
            if (window()->isVisible())
                updateDefaultButton();
        });
    }
}

QString SitePanel::rowValue(int row) const
{
    return m_values.at(row)->text();
}

QString SitePanel::siteAddress() const
{
    // A bound row is read from the record itself, whatever the edit shows at the moment.
    return m_source ? m_bindings.at(m_addressRow)->currentText() : rowValue(m_addressRow);
}

void SitePanel::updateDefaultButton()
{
    // The addresses are compared as exact text: one that differs only in letter case or a final
    // slash counts as another site.
    const bool downloadSite = siteAddress() == m_state.downloadSite();
    if (downloadSite) {
        m_default->setEnabled(false);
    } else {
        m_default->setPicture(m_unmarked);
        m_default->setEnabled(true);
    }
    m_default->setPictureState(downloadSite);
}

void SitePanel::makeDownloadSite()
{
    // The address is stored before the button changes: if storing throws, the button stays enabled
    // and the command can be tried again.
    m_state.setDownloadSite(siteAddress());
    m_default->setEnabled(false);
    m_default->setPictureState(true);
}

} // namespace kca
