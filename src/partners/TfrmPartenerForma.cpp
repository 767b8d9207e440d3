/*
 * Builds the partner editor around one row of the partner table, selected by the name in the
 * parameter ppartener. The constructor creates the dataset before any widget, because every bound
 * edit, check box and picker attaches to it, then lays out three columns of group boxes, a bottom
 * row and a record navigator. The dataset hooks set defaults on a new record and blank the fiscal
 * code before a post; after a post they re-point the parameter to the saved name and refresh. The
 * fiscal code check recolours the CUI edit on each load, row change, relevant field change,
 * finished edit and save. Satellite buttons appear only for windows that isOffered accepts, and
 * hiding the editor closes the reporting window.
 */
#include "TfrmPartenerForma.h"

#include "LinkedWindows.h"
#include "PartnerRecord.h"
#include "PartnerWindows.h"
#include "RegisterPages.h"
#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DbTextEdit.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/FieldRow.h"
#include "platform/widgets/RecordNavigator.h"
#include "registry/AnafV4.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace partners {

using platform::Dataset;
using platform::ui;

namespace {

// The single parameter is set by load() and again by afterSave(); the column "partener" is also
// the key given to setUpdateTable.
const char* const kSql = "select * from partener where partener= :ppartener";
const char* const kRegisterHint = "Portalul ONRC (Registrul Comertului) - autentificare publica: utilizator "
                                  "si parola guest";

// Satellite windows, by button: modal or not.
const LinkedWindow kSatellites[] = {
    {"Puncte de Lucru", "TfrmPartener_Punct_Lucru_Partener", true},
    {"Banca mea la Partener", "TfrmPartener_Eu_Banca", true},
    {"Conturi Bancare", "TfrmPartener_Banca", true},
    {"Persoane de Contact", "TfrmPartenerContact", true},
    {"Conturi Contabile", "TfrmPartenerConta", true},
    {"Adrese FTP", "TfrmPartenerFtpUser", true},
    {"Bonitate", "TfrmClienti_Nesolvabili", true},
    {"Alte Informatii", "Tfrmpartener_AlteInformatii", false},
    {"Partener Raportare", "TfrmPartenerRaportare", false},
};
// The turnover window learns that it was opened from here.
const LinkedWindow kTurnover{"Cifra de Afaceri", "TfrmPartenerCifraAfaceri", false};
// Same class name as the "Partener Raportare" satellite; hideEvent() closes that window by this
// name.
const char* const kReportingNameWindow = "TfrmPartenerRaportare";

// Rows of caption + field in a grid, `columns` pairs per row.
class FieldGrid {
public:
    // Each pair uses two grid columns: the caption at 2c and the field at 2c+1. With columns = 3
    // the stretch goes on grid columns 1, 3 and 5, so spare width goes to the fields.
    FieldGrid(QGridLayout* grid, int columns) : m_grid(grid), m_columns(columns) {
        for (int c = 0; c < columns; ++c)
            grid->setColumnStretch(c * 2 + 1, 1); // the fields take the width, not their captions
    }
    // A field of `span` pairs takes 2*span grid columns: one for its caption and 2*span-1 for
    // itself. When it does not fit in the current row it wraps. For example, with 4 pairs, at
    // m_column 3 a span of 3 gives 6 > 4, so a new row starts and the field fills grid columns 1
    // to 5.
    void add(const QString& caption, QWidget* field, int span = 1) {
        if (m_column + span > m_columns)
            newRow();
        // The field must already have a parent widget. The caption takes the same parent, and
        // addWidget then reparents both to the layout's widget.
        auto* label = new QLabel(caption, field->parentWidget());
        m_grid->addWidget(label, m_row, m_column * 2);
        m_grid->addWidget(field, m_row, m_column * 2 + 1, 1, span * 2 - 1);
        m_column += span;
    }
    // Starts a row even when the current one is not full; buildFiscal uses this to put "Data"
    // under "CUI".
    void newRow() {
        ++m_row;
        m_column = 0;
    }

private:
    QGridLayout* m_grid;
    int m_columns;
    int m_row = 0;
    int m_column = 0;
};

// Puts `second` right after `first` in one row, parented like `first`.
QWidget* beside(QWidget* first, QWidget* second) {
    return platform::fieldRow(first, {second}, first->parentWidget());
}

// A bound edit named by its column.
platform::DbLineEdit* bound(Dataset* ds, const QString& column, QWidget* parent) {
    // The object name is the column name, so every bound edit can be found under its column.
    auto* edit = new platform::DbLineEdit(ds, column, parent);
    edit->setObjectName(column);
    return edit;
}

// With autoDefault off, pressing Enter in an edit does not press this button. The click runs the
// action through platform::guarded, and the connection is tied to `parent`. The object name is the
// caption.
QPushButton* button(const QString& caption, QWidget* parent, std::function<void()> action) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, parent, [action] { platform::guarded(action); });
    return b;
}

} // namespace

// buildDataset() must run first: each build* method binds its widgets to m_ds. The three body
// columns share the width 5:3:4.
TfrmPartenerForma::TfrmPartenerForma(QWidget* parent) : platform::Window("TfrmPartenerForma", parent) {
    setWindowTitle("Partener");
    resize(1360, 730);
    buildDataset();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildTop());
    auto* body = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildFiscal());
    left->addWidget(buildPartnerKinds());
    left->addWidget(buildAddress());
    left->addStretch(1);
    auto* middle = new QVBoxLayout;
    middle->addWidget(buildNewAddress());
    middle->addWidget(buildChecks());
    middle->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(buildDefaults());
    right->addWidget(buildOtherInformation());
    right->addWidget(buildSatelliteButtons());
    right->addStretch(1);
    body->addLayout(left, 5);
    body->addLayout(middle, 3);
    body->addLayout(right, 4);
    layout->addLayout(body, 1);
    layout->addWidget(buildBottom());
    m_navigator = new platform::RecordNavigator(m_ds, this);
    layout->addWidget(m_navigator);

    // The close guard is tied to the row having unsaved edits.
    addCloseGuard([this] { return m_ds->isEditing(); }, platform::kCloseGuard);
}

void TfrmPartenerForma::buildDataset() {
    m_ds = new Dataset(core::TdmZelto::kConZELTO, this);
    m_ds->setObjectName("dsPartener");
    m_ds->setSql(kSql);
    // This is the default, editable update mode; load(partner, false) replaces it with no update
    // table.
    m_ds->setUpdateTable("partener", {"partener"});
    // data_ins cannot be typed in by the user.
    m_ds->setUserReadOnly("data_ins"); // set for a new partner, never typed
    m_ds->hooks.onNewRecord = [](Dataset& ds) { setNewPartnerDefaults(ds); };
    // Runs blankFiscalCodeToNull on the row, then sets m_saving so that afterPost knows this save
    // passed through here. Returning true lets the post go ahead.
    m_ds->hooks.beforePost = [this](Dataset& ds) {
        blankFiscalCodeToNull(ds);
        m_saving = true;
        return true;
    };
    m_ds->hooks.afterPost = [this](Dataset&) { afterSave(); };
    // A new current row gets its own colour at once.
    connect(m_ds, &Dataset::currentChanged, this, [this] { checkFiscalCode(); });
    // The country and the legal-person flag choose the check: the colour follows them at once.
    connect(m_ds, &Dataset::fieldChanged, this, [this](const QString& column) {
        if (column == "tara" || column == "da_nu_persoana_juridica")
            checkFiscalCode();
    });
}

// When close() fails, the parameter and the rows stay as they were. Otherwise the new name is set
// and the set reopened. The check runs even when open() fails, so the colour follows whatever row
// is now current. An empty name yields an empty set.
bool TfrmPartenerForma::load(const QString& partner) {
    if (!m_ds->close()) // a pending change is saved first, or stays with its message
        return false;
    m_ds->setParam("ppartener", partner);
    const bool opened = m_ds->open();
    checkFiscalCode();
    return opened;
}

// The update mode is changed while the set is closed. The inner load() then calls close() again on
// the closed set before opening.
bool TfrmPartenerForma::load(const QString& partner, bool editable) {
    if (!m_ds->close())
        return false;
    if (editable)
        m_ds->setUpdateTable("partener", {"partener"});
    else
        m_ds->setUpdateTable({}, {});
    return load(partner);
}

// --- layout -------------------------------------------------------------------------------

QWidget* TfrmPartenerForma::buildTop() {
    auto* top = new QWidget(this);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel("*Partener", top));
    row->addWidget(bound(m_ds, "partener", top), 1);
    row->addWidget(new QLabel("*Data Adaugarii", top));
    auto* added = bound(m_ds, "data_ins", top);
    added->setMaximumWidth(100);
    row->addWidget(added);
    row->addWidget(new platform::DbCheckBox(m_ds, "discontinued", "*Discontinued", top));
    return top;
}

QGroupBox* TfrmPartenerForma::buildFiscal() {
    auto* box = new QGroupBox(" Fiscalitate ", this);
    auto* grid = new QGridLayout(box);
    // Three pairs per row: CUI, RegComJud and Nr on row 0; Data and Autoriz (span 2) on row 1; the
    // registry buttons then take row 2 across all six grid columns.
    FieldGrid fields(grid, 3);
    auto* code = bound(m_ds, "cod_cci", box);
    m_fiscalCode = code;
    // The fieldChanged hook reacts only to tara and the legal-person flag, so a typed code is
    // checked here, when editing finishes.
    connect(code, &QLineEdit::editingFinished, this, [this] { checkFiscalCode(); });
    fields.add("CUI", code);
    fields.add("RegComJud", bound(m_ds, "reg_comert_jud", box));
    fields.add("Nr", bound(m_ds, "reg_comert_nr", box));
    fields.newRow();
    fields.add("Data", new platform::DbDateEdit(m_ds, "reg_comert_data", box));
    fields.add("Autoriz", bound(m_ds, "nr_autorizatie_alcool", box), 2);
    auto* registry = new QHBoxLayout;
    registry->addWidget(button("ANAF V4", box, [this] { checkVatStatus(); }));
    registry->addWidget(button("M.Finante", box, [this] { ministryLookup(); }));
    registry->addStretch(1);
    grid->addLayout(registry, 2, 0, 1, 6);
    return box;
}

QGroupBox* TfrmPartenerForma::buildPartnerKinds() {
    auto* box = new QGroupBox(" *Tip partener ", this);
    auto* grid = new QGridLayout(box);
    const QList<QPair<QString, QString>> kinds{{"Furnizor", "da_nu_furnizor"},
                                               {"Client", "da_nu_client"},
                                               {"Destinatar", "da_nu_destinatar"},
                                               {"PersJuridica", "da_nu_persoana_juridica"},
                                               {"Producator", "da_nu_producator"},
                                               {"Debitor/Creditor", "da_nu_deb_cred"},
                                               {"BeneficiarTaxe", "da_nu_benef_taxe"},
                                               {"Asigurator", "da_nu_asigurator"},
                                               {"IntermediarFinanciar", "da_nu_intermed_fin"},
                                               {"PlatitorTva", "da_nu_platitor_tva"},
                                               {"Da/NuHolding", "da_nu_holding"},
                                               {"IndexareInflatie", "da_nu_indexare_inflatie"}};
    // Twelve kinds in four columns give rows 0 to 2. For example, i = 5 gives row 1, column 1.
    for (int i = 0; i < kinds.size(); ++i) {
        auto* check = new platform::DbCheckBox(m_ds, kinds[i].second, kinds[i].first, box);
        check->setObjectName(kinds[i].second);
        grid->addWidget(check, i / 4, i % 4);
    }
    return box;
}

QGroupBox* TfrmPartenerForma::buildAddress() {
    auto* box = new QGroupBox(" Adresa ", this);
    auto* grid = new QGridLayout(box);
    // Four pairs per row. Tel and e-mail (span 2 each) fill row 0, web and FTP fill row 1, and
    // Tara plus Localit (span 3) fill row 2. Each 4-wide address gets a row of its own. Strada (3)
    // and Nr (1) share row 5, Bloc to Apt fill row 6, and Sect and CodPostal start row 7.
    FieldGrid fields(grid, 4);
    const auto edit = [&](const QString& column) { return bound(m_ds, column, box); };
    fields.add("Tel.", edit("telefon"), 2);
    auto* mail = platform::mailButton("Trimite e-mail", box);
    connect(mail, &QToolButton::clicked, this,
            [this] { ui().shellExecute("open", "Mailto:" + m_ds->value("email_adr").toString()); });
    fields.add("Adresa e_mail", beside(edit("email_adr"), mail), 2);
    fields.add("Adresa de web", edit("web_adr"), 2);
    fields.add("Adresa FTP", edit("ftp_adr"), 2);
    fields.add("Tara", picked("tara", "TfrmTara", {{"tara", "tara"}}));
    fields.add("Localit", picked("localit", "TfrmLocalitate", {{"localit", "localit"}}), 3);
    fields.add("AdresaFactura", edit("adresa"), 4);
    fields.add("AdresaCorespondenta", edit("adresa_corespondenta"), 4);
    fields.add("Strada ", edit("strada"), 3);
    fields.add("Nr.", edit("nr_strada"));
    fields.add("Bloc", edit("bloc"));
    fields.add("Sc.", edit("scara"));
    fields.add("Et.", edit("etaj"));
    fields.add("Apt.", edit("apt"));
    fields.add("Sect.", edit("sector"));
    fields.add("CodPostal", edit("cod_postal_adresa"));
    return box;
}

QGroupBox* TfrmPartenerForma::buildNewAddress() {
    auto* box = new QGroupBox(" Adresa (versiune noua) ", this);
    auto* grid = new QGridLayout(box);
    FieldGrid fields(grid, 1);
    const auto edit = [&](const QString& column) { return bound(m_ds, column, box); };
    // Each pair names this row's column first and the picked list's column second. One pick fills
    // the locality, both ISO codes and the county.
    fields.add("localitate", picked("adr_localitate", "Tfrmlocalitate_judet_tara",
                                    {{"adr_localitate", "localitate"},
                                     {"adr_cod_iso_tara", "cod_iso_tara"},
                                     {"adr_cod_iso_judet", "cod_judet"},
                                     {"adr_judet", "judet"}}));
    // These columns are filled by the locality pick and can still be typed over.
    fields.add("judet", edit("adr_judet"));
    fields.add("codIsoJudet", edit("adr_cod_iso_judet"));
    fields.add("codIsoTara", edit("adr_cod_iso_tara"));
    fields.add("strada", edit("adr_strada"));
    fields.add("nr.(strada)", edit("adr_nr_strada"));
    auto* rest = new platform::DbTextEdit(m_ds, "adr_adresa", box);
    rest->setFixedHeight(60);
    fields.add("restAdresa", rest);
    return box;
}

QWidget* TfrmPartenerForma::buildChecks() {
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    const auto group = [&](const QString& caption) {
        auto* box = new QGroupBox(caption, panel);
        auto* row = new QHBoxLayout(box);
        column->addWidget(box);
        return row;
    };
    // Each link opens the page that registerPageUrl gives for `page`.
    const auto link = [&](const QString& caption, RegisterPage page, QWidget* parent) {
        return new platform::LinkLabel(caption, registerPageUrl(page), parent);
    };

    QHBoxLayout* web = group(" verificare CUI web ");
    // Both web lookups carry the same hint as their tooltip.
    for (auto* l : {link("mFinante", RegisterPage::CompanyInformation, panel),
                    link("ONRC", RegisterPage::TradeRegister, panel)}) {
        l->setToolTip(kRegisterHint);
        web->addWidget(l);
    }
    web->addStretch(1);

    QHBoxLayout* collection = group(" Verificare plata TVA la incasare ");
    collection->addWidget(link("ANAF", RegisterPage::VatOnCollection, panel));
    // Clicking the label runs checkVatOnCollection() instead of opening a page.
    auto* zelto = new platform::ActionLabel(
        "ZELTO", [this] { checkVatOnCollection(); }, panel);
    zelto->setToolTip("Verificare plata TVA la incasare in ZELTO");
    collection->addWidget(zelto);
    collection->addStretch(1);

    QHBoxLayout* inactive = group(" Agenti inactivati ");
    inactive->addWidget(link("ANAF", RegisterPage::InactiveTaxpayers, panel));
    inactive->addStretch(1);

    QHBoxLayout* split = group("ANAF split TVA");
    // These two open their pages through shellExecute from buttons, not from link labels.
    split->addWidget(
        button("Aplica", panel, [] { ui().shellExecute("open", registerPageUrl(RegisterPage::SplitVat)); }));
    split->addWidget(
        button("Iban", panel, [] { ui().shellExecute("open", registerPageUrl(RegisterPage::VatIbans)); }));
    split->addStretch(1);
    return panel;
}

QGroupBox* TfrmPartenerForma::buildDefaults() {
    auto* box = new QGroupBox(" Informatii Implicite - Preferate (Clienti) ", this);
    auto* column = new QVBoxLayout(box);
    const auto edit = [&](const QString& column) { return bound(m_ds, column, box); };

    auto* delegate = new QGroupBox("  Delegat  ", box);
    // Two pairs per row: Nume on row 0, the ID series and number on row 1, CI_Eliberat on row 2,
    // and the two transport fields on row 3.
    FieldGrid d(new QGridLayout(delegate), 2);
    d.add("Nume", edit("delegat_nume_default"), 2);
    d.add("CI_Serie", edit("delegat_ci_serie_default"));
    d.add("CI_Nr", edit("delegat_ci_nr_default"));
    d.add("CI_Eliberat", edit("delegat_ci_elib_default"), 2);
    d.add("MijlocTransp", edit("transport_mijloc_default"));
    d.add("NrMijlocTr", edit("transport_nr_default"));
    column->addWidget(delegate);

    auto* other = new QGroupBox("Altele", box);
    FieldGrid o(new QGridLayout(other), 2);
    // The agent gets its own picker button, not picked(), because its pick runs its own statement
    // (pickSalesAgent).
    auto* agent = bound(m_ds, "comisionar_default", other);
    o.add("AgentVanzari",
          beside(agent, platform::pickerButton("TfrmEmitenti", other, [this] { pickSalesAgent(); })), 2);
    o.add("TipDealer", picked("tip_dealer", "TfrmTip_Dealer", {{"tip_dealer", "tip_dealer"}}));
    o.add("NrZileScadenta", bound(m_ds, "nr_zile_scadenta_default", other));
    o.add("ComisVolum", picked("comis_volum_vinz_client", "TfrmComis_volum_vinz_client",
                               {{"comis_volum_vinz_client", "comis_volum_vinz_client"}}));
    o.add("PoliticaPret", picked("politica_pret", "TfrmPolitica_Pret", {{"politica_pret", "politica_pret"}}));
    o.add("%Penaliz. Intarz.", bound(m_ds, "proc_penaliz_intirziere_default", other));
    o.add("MonedaDefault", picked("moneda_default", "TfrmMoneda", {{"moneda_default", "moneda"}}));
    column->addWidget(other);
    return box;
}

QGroupBox* TfrmPartenerForma::buildOtherInformation() {
    auto* box = new QGroupBox(" Alte Informatii ", this);
    FieldGrid fields(new QGridLayout(box), 1);
    fields.add("GruparePartener", picked("gr_partener", "TfrmGr_Partener", {{"gr_partener", "gr_partener"}}));
    fields.add("CodulMeuLaPartener", bound(m_ds, "cod_eu_la_partener", box));
    fields.add("CodPartener", bound(m_ds, "cod_partener", box));
    fields.add("TipTransferMarfa", picked("tip_transfer_marfa", "TfrmTip_transfer_marfa",
                                          {{"tip_transfer_marfa", "tip_transfer_marfa"}}));
    fields.add("ModLivrareMarfaDefault", picked("mod_livrare_marfa_default", "TfrmModLivrareMarfa",
                                                {{"mod_livrare_marfa_default", "mod_livrare_marfa"}}));
    fields.add("Cod Gln", bound(m_ds, "gln", box));
    return box;
}

QWidget* TfrmPartenerForma::buildSatelliteButtons() {
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    // Only the buttons on offer are counted, so they pack two per row with no gaps. If the third
    // satellite is not offered, the fourth takes shown = 2: row 1, column 0.
    int shown = 0;
    const auto add = [&](const LinkedWindow& linked, std::function<void()> open) {
        if (!isOffered(linked))
            return; // comes with its window
        grid->addWidget(button(linked.caption, panel, std::move(open)), shown / 2, shown % 2);
        ++shown;
    };
    for (const LinkedWindow& s : kSatellites)
        add(s, [s] { openLinked(s); });
    // The turnover button goes last and opens through openTurnover(), which sets "openedFrom".
    add(kTurnover, [this] { openTurnover(); });
    return panel;
}

QWidget* TfrmPartenerForma::buildBottom() {
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel("  Obs.", panel));
    row->addWidget(bound(m_ds, "partener_obs", panel), 1);
    row->addWidget(new QLabel("%NrZileExpirareMaxim", panel));
    auto* expiry = bound(m_ds, "procent_nr_zile_expirare_maxim", panel);
    expiry->setMaximumWidth(90);
    row->addWidget(expiry);
    return panel;
}

QWidget* TfrmPartenerForma::picked(const QString& column, const QString& window,
                                   const platform::PickCopy& copy) {
    // The edit is parented to the window first; the layout that takes the row reparents it.
    auto* edit = bound(m_ds, column, this);
    auto* pick = platform::pickerButton(window, this,
                                        [this, window, copy] { platform::pickInto(window, *m_ds, copy); });
    return beside(edit, pick);
}

// The issuer list offers commission agents only for this pick, and all issuers again afterwards
// (its own statement, closed), whether or not one was taken.
void TfrmPartenerForma::pickSalesAgent() {
    // The chosen issuer's "emitent" goes into comisionar_default.
    platform::pickInto("TfrmEmitenti", *m_ds, {{"comisionar_default", "emitent"}}, {}, {},
                       platform::PickQuery{kCommissionAgentsSql, {}});
}

void TfrmPartenerForma::openTurnover() {
    // The property value is this window's object name.
    openLinked(kTurnover, "openedFrom", objectName());
}

// --- checks -------------------------------------------------------------------------------

bool TfrmPartenerForma::checkFiscalCode() {
    // A database error is shown and counts as an invalid code, so the edit turns red.
    try {
        m_codeValid = fiscalCodeIsValid(*m_ds);
    } catch (const core::DbError& e) {
        ui().error(e.text());
        m_codeValid = false;
    }
    // An empty style sheet restores the normal colour. m_codeValid keeps the result for
    // fiscalCodeShownValid().
    m_fiscalCode->setStyleSheet(m_codeValid ? QString() : QString("color: #d00000;"));
    return m_codeValid;
}

void TfrmPartenerForma::afterSave() {
    // Only a post that went through the beforePost hook gets here with m_saving set. The flag is
    // cleared first, so a later afterPost without that hook does nothing.
    if (!m_saving)
        return;
    m_saving = false;
    platform::BusyCursor busy;
    // The statement names one partner: the saved one from now on (a new or renamed partner).
    m_ds->setParam("ppartener", m_ds->value("partener"));
    // Rereads the row under the new parameter, which brings in columns that were set during the
    // post.
    m_ds->refresh();
    checkFiscalCode();
    // After the refresh, the saved row is handed to checkVatOnCollectionAfterSave.
    checkVatOnCollectionAfterSave(*m_ds);
}

void TfrmPartenerForma::checkVatStatus() {
    // Uses the text now in the CUI edit, which can differ from the stored value until it is
    // posted.
    registry::checkPartnerVatStatus(*m_ds, m_fiscalCode->text());
}

void TfrmPartenerForma::ministryLookup() {
    ui().error("Functia nu mai este disponibila datorita modificarilor facute in SITE");
}

void TfrmPartenerForma::checkVatOnCollection() {
    platform::BusyCursor busy;
    // With no row, a null code or a code failing the check (which also recolours the edit), this
    // returns without a message. The busy cursor lasts until any return.
    if (m_ds->isEmpty() || m_ds->isNull("cod_cci") || !checkFiscalCode())
        return;
    try {
        // When companyAppliesVatOnCollection() is false, a warning is shown and no lookup is made.
        if (!companyAppliesVatOnCollection()) {
            ui().warning(kNoCompanyTurnover);
            return;
        }
        core::routines::checkVatOnCollection(m_ds->value("cod_cci").toString());
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    // The turnover window opens only after a lookup that did not throw, and only when it is
    // offered.
    if (isOffered(kTurnover))
        openTurnover();
}

void TfrmPartenerForma::hideEvent(QHideEvent* event) {
    // The base handler runs first. Then the reporting window, if it exists, is closed together
    // with the editor.
    platform::Window::hideEvent(event);
    if (platform::windows().exists(kReportingNameWindow))
        platform::windows().window(kReportingNameWindow)->close();
}

} // namespace partners
