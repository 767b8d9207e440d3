/*
 * The partner list window is a read-only grid of partners with a search, a name filter and a menu
 * of linked windows. It also serves as the picker whose choice loads into the partner editor. A
 * search swaps in kSearchSql and re-runs it after clearing the name and grid filters; the name
 * filter only narrows the rows already loaded. Ok and "Detaliu/Adaugare" both load the selected
 * partner into the editor, which is found in the window registry by name. onShow opens the
 * editor's dataset if nothing was loaded yet.
 */
#include "TfrmPartener.h"

#include "LinkedWindows.h"
#include "PartnerWindows.h"
#include "TfrmPartenerForma.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/FilterCondition.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/Guard.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace partners {

using platform::Dataset;

namespace {

const char* const kEditor = "TfrmPartenerForma";

// The list's columns; the search reads the same ones (and the VAT flag).
const char* const kFirstSql =
    "select partener, cod_cci, localit, da_nu_furnizor, da_nu_client, da_nu_asigurator, da_nu_intermed_fin, "
    "da_nu_bugetar, da_nu_destinatar, da_nu_persoana_juridica, da_nu_deb_cred, da_nu_benef_taxe, "
    "nr_zile_scadenta_default, gr_partener, cod_partener, da_nu_indexare_inflatie, tara, email_adr, "
    "delegat_nume_default, delegat_ci_serie_default, delegat_ci_nr_default, delegat_ci_elib_default, "
    "transport_mijloc_default, transport_nr_default, cod_eu_la_partener from partener order by partener";
// The typed text is bound, never part of the statement; the column is one of two fixed names.
const char* const kSearchSql =
    "select partener, cod_cci,localit, da_nu_furnizor, da_nu_client, da_nu_asigurator, da_nu_intermed_fin, "
    "da_nu_bugetar,da_nu_destinatar,da_nu_persoana_juridica,da_nu_platitor_tva,da_nu_deb_cred,da_nu_benef_"
    "taxe,"
    "tara, delegat_nume_default, delegat_ci_serie_default, delegat_ci_nr_default, delegat_ci_elib_default, "
    "transport_mijloc_default, transport_nr_default, nr_zile_scadenta_default, gr_partener, cod_partener, "
    "cod_eu_la_partener,da_nu_indexare_inflatie,email_adr from partener where lower(%1) like "
    "lower(:pattern)%2 "
    "order by partener";
// Only these two names may reach %1 in kSearchSql; search() falls back to partener for any other
// combo text.
const QStringList kSearchColumns{"partener", "cod_cci"};

// Captions double as menu keys: openMenuItem opens every entry whose caption matches the chosen
// one.
const LinkedWindow kMenu[] = {
    {"RestDeIncasatCurent", "TfrmRestIncPlCrt", true},
    {"FisaClient", "TfrmFisaClientS", true},
    {"ProduseVandute", "TfrmProduseVandute", true},
    {"Corectare da_nu_persoana_juridica", "TfrmCorectareDaNuPersoanaJuridica", false},
    {"ComisioanePeZileIntarziere", "TfrmComisNrZileInt", false},
};

// Return and the keypad's Enter both count; key releases and all other events do not.
bool isEnter(QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

platform::ListDescriptor partnerListDescriptor() {
    using C = platform::ListColumn;
    platform::ListDescriptor d;
    d.windowName = "TfrmPartener";
    d.caption = "Parteneri";
    d.connection = "pgConn";
    d.sql = kFirstSql;
    d.activeSql = kFirstSql;
    d.queryRefreshes = true;
    d.refreshOnShow = false;
    // The grid itself is read-only; changes go through the editor opened by "Detaliu/Adaugare".
    d.readOnly = true;
    d.filterRow = true;
    d.counter = true;
    d.columns = {C{"partener", "Partener"},
                 C{"cod_cci", "Cod CCI"},
                 C{"localit", "Localitate"},
                 C{"gr_partener", "GrupaPartener"},
                 C{"cod_eu_la_partener"},
                 C{"email_adr"},
                 C{"da_nu_furnizor", "Furnizor"},
                 C{"da_nu_client", "Client"},
                 C{"da_nu_persoana_juridica", "PersJuridica"},
                 C{"da_nu_deb_cred", "DebCred"},
                 C{"tara", "Tara"}};
    return d;
}

// The builders run in this order, so the search row sits above the filter row, and the menu label
// is placed after the buttons already in the bar.
TfrmPartener::TfrmPartener(QWidget* parent) : platform::ListWindow(partnerListDescriptor(), parent) {
    resize(1180, 640);
    buildSearch();
    buildFilter();
    buildButtons();
}

void TfrmPartener::buildSearch() {
    auto* row = new QHBoxLayout;
    auto* box = new QGroupBox(" Cauta ", this);
    auto* line = new QHBoxLayout(box);
    m_searchText = new QLineEdit(box);
    m_searchText->setObjectName("cauta");
    m_searchText->installEventFilter(this);
    m_position = new QComboBox(box);
    m_position->addItems({"Inceput", "Mijloc", "Sfarsit"});
    m_column = new QComboBox(box);
    m_column->addItems(kSearchColumns);
    QToolButton* image = platform::searchButton("cauta", box);
    // The button runs the search through guarded, as the Enter key does in eventFilter.
    connect(image, &QToolButton::clicked, this, [this] { platform::guarded([this] { search(); }); });
    line->addWidget(m_searchText, 1);
    line->addWidget(image);
    line->addWidget(m_position);
    line->addWidget(m_column);

    auto* status = new QGroupBox(" Partener ", this);
    auto* statusLine = new QHBoxLayout(status);
    m_status = new QButtonGroup(this);
    const QStringList statuses{"Activ", "Discontinued"};
    for (int i = 0; i < statuses.size(); ++i) {
        auto* choice = new QRadioButton(statuses[i], status);
        choice->setObjectName(statuses[i]);
        // Activ, id 0, starts checked and means not discontinued; id 1 means discontinued, as both
        // search() and setSearch read the ids.
        choice->setChecked(i == 0);
        m_status->addButton(choice, i);
        statusLine->addWidget(choice);
    }
    // The status applies at the next search.
    connect(m_status, &QButtonGroup::idClicked, this, [this] { m_searchText->setFocus(); });

    m_role = new QLabel(this);
    m_role->setObjectName("roleLabel");
    m_role->setProperty("ruvazurBound", true);
    QFont bold = m_role->font();
    bold.setBold(true);
    m_role->setFont(bold);

    row->addWidget(box, 1);
    row->addWidget(status);
    row->addWidget(m_role);
    topArea()->addLayout(row);
}

void TfrmPartener::buildFilter() {
    auto* box = new QGroupBox(" Filtru ", this);
    auto* line = new QHBoxLayout(box);
    m_filterText = new QLineEdit(box);
    m_filterText->setObjectName("filtru");
    m_filterText->installEventFilter(this);
    // The filter applies on every keystroke through textChanged; the button and Enter apply the
    // same text again.
    connect(m_filterText, &QLineEdit::textChanged, this, &TfrmPartener::setFilter);
    QToolButton* image = platform::searchButton("filtru", box);
    connect(image, &QToolButton::clicked, this, [this] { setFilter(m_filterText->text()); });
    line->addWidget(new QLabel("Partener", box));
    line->addWidget(m_filterText, 1);
    line->addWidget(image);
    topArea()->addWidget(box);
}

void TfrmPartener::buildButtons() {
    addButton("Detaliu/Adaugare", [this] { openEditor(); });
    m_export = addExportBar(*this);
    // The menu at the right, before "Ok".
    int stretch = 0;
    // Finds the first spacer in the bar, and the label goes right after it: with buttons at 0 and
    // 1 and the spacer at 2, it is inserted at 3.
    while (stretch < buttonBar()->count() && !buttonBar()->itemAt(stretch)->spacerItem())
        ++stretch;
    m_menuLabel = new platform::ActionLabel(
        " Meniu Alte Functiuni", [this] { showMenu(); }, this);
    // The offered entries are read once, at construction, to decide whether the label shows.
    m_menuLabel->setVisible(!menuItems().isEmpty());
    buttonBar()->insertWidget(stretch + 1, m_menuLabel);
}

// --- picking ------------------------------------------------------------------------------

TfrmPartenerForma* TfrmPartener::editor() {
    // The editor is looked up by name on each call and may be null, which every caller checks.
    return platform::windows().get<TfrmPartenerForma>(kEditor);
}

Dataset* TfrmPartener::pickDataset() {
    TfrmPartenerForma* form = editor();
    return form ? form->dataset() : nullptr;
}

void TfrmPartener::setPickRole(const QString& role) {
    m_role->setText(role);
}

QString TfrmPartener::selectedPartner() const {
    const Dataset* ds = dataset();
    // Empty when the dataset is closed or has no rows; the editor's load receives that empty name
    // as it is.
    return ds->isOpen() && !ds->isEmpty() ? ds->value("partener").toString() : QString();
}

void TfrmPartener::accept() {
    TfrmPartenerForma* form = editor();
    // A missing editor also keeps the list open, with no message of its own.
    if (!form || !form->load(selectedPartner()))
        return; // the editor's dataset said why; the list stays open
    platform::ListWindow::accept();
}

void TfrmPartener::openEditor() {
    TfrmPartenerForma* form = editor();
    // load also receives the session's mayAddPartners flag; the editor opens modally only when the
    // load succeeds.
    if (form && form->load(selectedPartner(), core::session().mayAddPartners))
        platform::ui().execModal(form);
}

void TfrmPartener::onShow() {
    platform::ListWindow::onShow();
    // Callers read the editor's row even when nothing was picked yet.
    if (TfrmPartenerForma* form = editor(); form && !form->dataset()->isOpen())
        form->load(QString());
    // Focus and selection on the search text let the user type over the previous search at once.
    m_searchText->setFocus();
    m_searchText->selectAll();
}

// --- search and filter --------------------------------------------------------------------

void TfrmPartener::setSearch(const QString& text, Position position, const QString& column,
                             bool discontinued) {
    m_searchText->setText(text);
    // The combo index is the enum's value, so Position's order must match the items Inceput,
    // Mijloc, Sfarsit.
    m_position->setCurrentIndex(int(position));
    // setCurrentText leaves the previous choice when the column is not among the combo's items.
    m_column->setCurrentText(column);
    m_status->button(discontinued ? 1 : 0)->setChecked(true);
}

void TfrmPartener::search() {
    platform::BusyCursor busy;
    QString pattern = platform::typedPattern(m_searchText->text());
    // Typed "ion" gives "ion%" at the start, "%ion%" in the middle and "%ion" at the end; lower()
    // on both sides makes the match case-insensitive.
    switch (Position(m_position->currentIndex())) {
    case Position::Inceput:
        pattern += '%';
        break;
    case Position::Mijloc:
        pattern = '%' + pattern + '%';
        break;
    case Position::Sfarsit:
        pattern = '%' + pattern;
        break;
    }
    const QString column =
        kSearchColumns.contains(m_column->currentText()) ? m_column->currentText() : "partener";
    // %2 gets one of two fixed suffixes, so Activ lists only rows that are not discontinued.
    const QString status = m_status->checkedId() == 1 ? " and discontinued" : " and not discontinued";
    // The grid's own filters are switched off: the rows shown are those the search found.
    m_filterText->clear();
    // Per-column filter texts are cleared only when the dataset is open and has fields to name.
    if (dataset()->isOpen())
        for (const platform::Field& f : dataset()->fields())
            grid()->setFilterText(f.name, QString());
    Dataset* ds = dataset();
    // The column name and status go into the statement text; the typed text reaches it only
    // through :pattern.
    ds->setSql(QString(kSearchSql).arg(column, status));
    ds->setParam("pattern", pattern);
    // Re-run in place: the grid keeps its columns as the user left them (a failed search
    // closes the list).
    if (ds->isOpen())
        ds->requery();
    else
        ds->open();
    arrangeColumns();
}

void TfrmPartener::setFilter(const QString& text) {
    if (m_filterText->text() != text)
        m_filterText->setText(text); // filters through textChanged
    // Only surrounding blanks are dropped; blank text sets an empty "filter" group, so every
    // loaded row shows.
    const QString typed = text.trimmed();
    dataset()->setFilterGroup(
        "filter", typed.isEmpty()
                      ? platform::FilterConditions{}
                      : platform::FilterConditions{platform::FilterCondition::contains("partener", typed)});
}

bool TfrmPartener::eventFilter(QObject* watched, QEvent* event) {
    // Enter searches or filters here instead of pressing "Ok".
    if (watched == m_searchText && isEnter(event)) {
        platform::guarded([this] { search(); });
        // The event is consumed, so no other handler sees this Enter.
        return true;
    }
    if (watched == m_filterText && isEnter(event)) {
        setFilter(m_filterText->text());
        return true;
    }
    // Every other object and key goes to the base window.
    return platform::ListWindow::eventFilter(watched, event);
}

// --- further actions ----------------------------------------------------------------------

QStringList TfrmPartener::menuItems() const {
    QStringList out;
    for (const LinkedWindow& item : kMenu)
        if (isOffered(item))
            out << item.caption;
    return out;
}

void TfrmPartener::openMenuItem(const QString& caption) {
    for (const LinkedWindow& item : kMenu)
        if (caption == item.caption)
            openLinked(item, "partener", selectedPartner());
}

void TfrmPartener::showMenu() {
    QMenu menu(this);
    for (const QString& caption : menuItems())
        menu.addAction(caption, this, [this, caption] { platform::guarded([&] { openMenuItem(caption); }); });
    platform::Window::translatePart(&menu);
    // The menu opens under the label's bottom-left corner; exec blocks until the menu closes, so
    // the local QMenu outlives its actions.
    menu.exec(m_menuLabel->mapToGlobal(QPoint(0, m_menuLabel->height())));
}

} // namespace partners
