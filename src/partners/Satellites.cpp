/*
 * Builds the descriptors of the partner's satellite lists. Each is a grid over one table, filtered
 * by the editor's partner: satellite() makes it, and each builder then adds pickers, new-row
 * defaults, close guards and setup or show hooks. The per-partner work point list and the list of
 * every work point share one column set and one picker set. The account columns pick through
 * accountPicker's TfrmConta_part, whose :conts and :moneda come from the row being edited.
 * satelliteDescriptors returns all ten.
 */
#include "Satellites.h"

#include "PartnerWindows.h"
#include "core/data/ActionLog.h"
#include "core/data/IbanCheck.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace partners {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListPicker;
using platform::ListWindow;
using C = platform::ListColumn;
using platform::kInactiv;
using platform::pick;

namespace {

// The four columns of a structured address, from the locality register.
QList<ListPicker> pickStructuredLocality(const QString& prefix) {
    // One picker on the locality column copies four register columns into the prefixed ones; with
    // prefix "adr_pl_", the register's cod_judet lands in adr_pl_cod_iso_judet.
    return {{prefix + "localitate",
             "Tfrmlocalitate_judet_tara",
             {{prefix + "localitate", "localitate"},
              {prefix + "cod_iso_tara", "cod_iso_tara"},
              {prefix + "cod_iso_judet", "cod_judet"},
              {prefix + "judet", "judet"}}}};
}

// A member of the partner's satellite family: its table in a grid belonging to the editor's
// partner; rows with a withdrawn flag start hidden.
ListDescriptor satellite(const QString& window, const QString& caption, const QString& sql,
                         const QString& table, const QStringList& key, const platform::ListOwner& owner,
                         const QList<C>& columns) {
    ListDescriptor d = platform::makeList(window, caption, sql, table, key, "T");
    // Satellite lists show no Ok button.
    d.okButton = false;
    d.owner = owner;
    d.columns = columns;
    // Withdrawn rows start hidden only when some column is named discontinued; a list without such
    // a column keeps every row visible.
    for (const C& c : columns)
        d.hideInactive = d.hideInactive || c.name == "discontinued";
    return d;
}

QList<C> workPointColumns() {
    // The work point name is required. The adr_pl_ columns are the structured address that
    // pickStructuredLocality("adr_pl_") fills, and kInactiv must stay last because allWorkPoints
    // inserts before the last element.
    return {C{"partener_punct_lucru", "PunctLucru"}.required(),
            C{"localit_punct_lucru", "LocalitPunctLucru"},
            C{"adresa_punct_lucru", "AdresaPunctLucru"},
            C{"strada_pl", "Strada"},
            C{"nr_strada_pl", "Nr"},
            C{"bloc_pl", "Bloc"},
            C{"scara_pl", "Scara"},
            C{"etaj_pl", "Etaj"},
            C{"apt_pl", "Apt"},
            C{"sector_pl", "Sector"},
            C{"cod_postal_adresa_pl", "CodPostal"},
            C{"cod_fiscal_partener_punct_lucru", "CUI PunctLucru"},
            C{"gln_pl", "GlnPunctLucru"},
            C{"telefon_pl", "Telefon"},
            C{"email_adr_pl", "Email"},
            C{"magazie_pl", "MagaziePunctLucru"},
            C{"comisionar", "Comisionar"},
            C{"adr_pl_localitate", "Adr PL Localitate"},
            C{"adr_pl_judet", "Adr PL Judet"},
            C{"adr_pl_cod_iso_judet", "Adr PL CodIsoJudet"},
            C{"adr_pl_cod_iso_tara", "Adr PL CodIsoTara"},
            C{"adr_pl_strada", "Adr PL Strada"},
            C{"adr_pl_nr_strada", "Adr PL NrStrada"},
            C{"adr_pl_adresa", "Adr PL RestAdresa"},
            C{"gr_partener_pl", "GrPartenerPL"},
            kInactiv};
}

QList<ListPicker> workPointPickers() {
    QList<ListPicker> pickers{pick("localit_punct_lucru", "TfrmLocalitate", "localit"),
                              pick("magazie_pl", "TfrmMagazie", "magazie"),
                              pick("gr_partener_pl", "TfrmGr_Partener", "gr_partener")};
    // The three plain pickers come first, then the locality-register picker on adr_pl_localitate.
    return pickers + pickStructuredLocality("adr_pl_");
}

ListDescriptor partnerWorkPoints() {
    ListDescriptor d = satellite("TfrmPartener_Punct_Lucru_Partener", "Puncte de lucru ale partenerului",
                                 "select * from partener_punct_lucru where partener = :partener order by "
                                 "partener_punct_lucru",
                                 "partener_punct_lucru", {"partener", "partener_punct_lucru"},
                                 editorPartner("partener", true), workPointColumns());
    d.closeGuard = platform::kCloseGuard;
    d.rereadAfterSave = true;
    d.pickers = workPointPickers();
    ListPicker agent = pick("comisionar", "TfrmEmitenti", "emitent");
    // The agent picker opens TfrmEmitenti over commission agents only, with no parameters,
    // whatever the row holds.
    agent.query = [](const Dataset&) { return platform::PickQuery{kCommissionAgentsSql, {}}; };
    d.pickers << agent;
    // This list gets only the export bar, with no print button.
    d.setup = [](ListWindow& w) { addExportBar(w); };
    return d;
}

// Every work point of every partner: the contacts' picker, editable too.
ListDescriptor allWorkPoints() {
    // The partner column goes first. The delivery hours go just before kInactiv: the 26 work point
    // columns become 27 with partner, so the insert lands at index 26, ahead of the inactive flag.
    QList<C> columns = workPointColumns();
    columns.prepend(C{"partener", "Partener"}.required());
    columns.insert(columns.size() - 1, C{"orar_receptie_marfa", "OrarReceptieMarfa"});
    // There is no owner, so the statement has no partner parameter and lists every partner's rows.
    ListDescriptor d =
        platform::makeList("TfrmPartener_punct_lucru", "Puncte de lucru",
                           "select * from partener_punct_lucru order by partener, "
                           "partener_punct_lucru",
                           "partener_punct_lucru", {"partener", "partener_punct_lucru"}, "THSPG");
    d.columns = columns;
    d.pickers = workPointPickers();
    // The partner list answers through the editor's row.
    d.pickers << pick("partener", "TfrmPartener", "partener");
    d.setup = [](ListWindow& w) { addExportBar(w); };
    return d;
}

// A new contact's line number follows the partner's highest one, withdrawn contacts included.
QVariant nextContactLine(const QVariant& partner) {
    const QSqlRecord r = core::sql::firstRow(
        core::dmZelto().pgConn(),
        "select coalesce(max(scv), 0) + 1 as scv from partener_contact where partener = :partener",
        {{"partener", partner}});
    return r.value("scv");
}

ListDescriptor contacts() {
    ListDescriptor d =
        satellite("TfrmPartenerContact", "Persoane de contact",
                  "select * from partener_contact where partener = :partener order by scv",
                  "partener_contact", {"partener", "scv"}, editorPartner("partener", true),
                  {C{"scv", "Nr"}, C{"persoana_contact", "PersoanaContact"}, C{"functie", "Functie"},
                   C{"telefon", "Telefon"}, C{"email_adr", "Email"}, C{"partener_punct_lucru", "PunctLucru"},
                   C{"data_ins", "DataInserarii"}, kInactiv});
    d.newRow = [](Dataset& ds) {
        // Without a partner yet, scv stays empty rather than being looked up for a null partner.
        if (!ds.isNull("partener"))
            ds.setValue("scv", nextContactLine(ds.value("partener")));
        ds.setValue("data_ins", platform::ui().today());
    };
    d.pickers = {pick("partener_punct_lucru", "TfrmPartener_punct_lucru", "partener_punct_lucru")};
    // The mail button is added once, when the window is built; its handler reads the current row
    // at click time.
    d.setup = [](ListWindow& w) {
        auto* mail = platform::mailButton("Trimite e-mail", &w);
        QObject::connect(mail, &QToolButton::clicked, &w, [&w] {
            Dataset* ds = w.dataset();
            // A closed or empty dataset opens nothing; a row with no address still opens a bare
            // "Mailto:" link.
            if (ds->isOpen() && !ds->isEmpty())
                platform::ui().shellExecute("open", "Mailto:" + ds->value("email_adr").toString());
        });
        w.addBarWidget(mail);
    };
    // Withdrawn contacts are hidden again whenever the window opens.
    d.shown = [](ListWindow& w) { w.grid()->setColumnFilter("discontinued", false); };
    return d;
}

ListDescriptor bankAccounts() {
    ListDescriptor d =
        satellite("TfrmPartener_Banca", "Conturi bancare",
                  "select * from partener_banca where partener = :pPartener order by partener",
                  "partener_banca", {"partener", "banca", "cont_banca"}, editorPartner("pPartener"),
                  {C{"banca", "Banca"}, C{"cont_banca", "ContBanca"}, C{"moneda", "Moneda"},
                   C{"da_nu_implicit", "Implicit"}, kInactiv});
    d.closeGuard = platform::kCloseGuardTyped;
    d.newRow = [](Dataset& ds) {
        ds.setValue("discontinued", false);
        ds.setValue("da_nu_implicit", false);
    };
    d.pickers = {pick("banca", "TfrmBanca", "banca"), pick("moneda", "TfrmMoneda", "moneda")};
    d.setup = [](ListWindow& w) {
        // Every field edit passes the dataset and the changed column's name to warnInvalidIban.
        w.dataset()->hooks.onFieldChanged = [](Dataset& ds, const QString& column) {
            core::warnInvalidIban(ds, column);
        };
    };
    return d;
}

ListDescriptor companyAccountsAtPartner() {
    ListDescriptor d =
        satellite("TfrmPartener_Eu_Banca", "Banca mea la partener",
                  "select * from partener_eu_banca where partener = :partener order by partener",
                  "partener_eu_banca", {"partener", "banca", "cont_banca"}, editorPartner("partener", true),
                  {C{"banca", "Banca"}, C{"cont_banca", "ContBanca"}});
    d.closeGuard = platform::kCloseGuard;
    // Picking either the bank or the account copies both columns from TfrmEu_Banca, so the pair
    // always comes from one row.
    const platform::PickCopy both{{"banca", "banca"}, {"cont_banca", "cont_banca"}};
    d.pickers = {{"banca", "TfrmEu_Banca", both}, {"cont_banca", "TfrmEu_Banca", both}};
    return d;
}

// Either account of a pair opens the accounts of the row's currency (or in lei) under a prefix.
QList<ListPicker> pickAccountPair(const QString& synthetic, const QString& analytic, const QString& prefix) {
    // Both columns of a pair copy the chosen conts and conta together. The query binds :conts to
    // the prefix and :moneda to the row's currency: a USD row with "411%" lists accounts under 411
    // in USD or Lei.
    const platform::PickCopy both{{synthetic, "conts"}, {analytic, "conta"}};
    const auto query = [prefix](const Dataset& row) {
        return platform::PickQuery{{}, {{"conts", prefix}, {"moneda", row.value("moneda")}}};
    };
    return {{synthetic, "TfrmConta_part", both, {}, {}, query},
            {analytic, "TfrmConta_part", both, {}, {}, query}};
}

ListDescriptor accountingAccounts() {
    ListDescriptor d = satellite(
        "TfrmPartenerConta", "Conturi contabile", "select * from part_mon_conta where partener = :partener",
        "part_mon_conta", {"partener", "moneda"}, editorPartner("partener", true),
        {C{"moneda", "Moneda"}.required(), C{"conts_client", "ContsClient"}, C{"conta_client", "ContaClient"},
         C{"conts_furn", "ContsFurnizor"}, C{"conta_furn", "ContaFurnizor"},
         C{"conts_avzf", "ContsAvansFurnizor"}, C{"conta_avzf", "ContaAvansFurnizor"}});
    d.pickers = {pick("moneda", "TfrmMoneda", "moneda")};
    // Client accounts are offered under prefix 411; supplier and supplier-advance accounts under
    // 40.
    d.pickers += pickAccountPair("conts_client", "conta_client", "411%");
    d.pickers += pickAccountPair("conts_furn", "conta_furn", "40%");
    d.pickers += pickAccountPair("conts_avzf", "conta_avzf", "40%");
    return d;
}

// The analytic accounts of one prefix and currency (or in lei), read-only.
ListDescriptor accountPicker() {
    // Only a statement, with no table or key; its parameters arrive through the PickQuery that
    // pickAccountPair builds.
    ListDescriptor d =
        platform::makeList("TfrmConta_part", "Conturi",
                           "select * from conta where conts like :conts and (moneda = :moneda or "
                           "moneda = 'Lei') order by conts, conta;",
                           {}, {}, "TSP");
    d.readOnly = true;
    d.columns = {C{"conts", "Cont Sintetic"}, C{"conta", "Cont Analitic"}, C{"moneda", "Moneda"},
                 C{"den_conta", "Denumire Cont Analitic"}, kInactiv};
    d.setup = [](ListWindow& w) { w.addSearchBox("Cont", "conts"); };
    return d;
}

ListDescriptor ftpUsers() {
    return satellite("TfrmPartenerFtpUser", "Adrese FTP",
                     "select * from partener_ftp_user where partener = :partener order by user_name",
                     "partener_ftp_user", {"partener", "user_name"}, editorPartner(),
                     {C{"user_name", "Utilizator"}.required(), C{"user_pass", "Parola"}.masked()});
}

ListDescriptor insolvencyNotes() {
    ListDescriptor d = satellite(
        "TfrmClienti_Nesolvabili", "Bonitate", "select * from clienti_nesolvabili where partener = :partener",
        "clienti_nesolvabili", {}, editorPartner("partener", true), // no key: a note is what it holds
        {C{"obs", "Observatii"}, C{"emitent", "Emitent"}, C{"data_ins", "DataInserarii"}});
    d.setup = [](ListWindow& w) {
        // Who wrote the note, and when, are the save's.
        w.grid()->setColumnReadOnly("emitent");
        w.grid()->setColumnReadOnly("data_ins");
        // The issuer is set first; if that fails, the date is not set and the hook returns false.
        w.dataset()->hooks.beforePost = [](Dataset& ds) {
            return ds.setValue("emitent", core::session().issuer) &&
                   ds.setValue("data_ins", platform::ui().today());
        };
    };
    return d;
}

ListDescriptor turnover() {
    ListDescriptor d =
        satellite("TfrmPartenerCifraAfaceri", "Cifra de afaceri",
                  "select * from partener_cifra_afaceri where partener = :partener order by "
                  "data_schimbare_plafon",
                  "partener_cifra_afaceri", {"partener", "data_schimbare_plafon"}, editorPartner(),
                  {C{"data_schimbare_plafon", "DataSchimbarePlafon"}.required(),
                   C{"da_nu_tva_la_incasare", "TvaLaIncasare"}, C{"cifra_afaceri", "CifraAfaceri"}});
    d.audit = core::turnoverAudit("partener_cifra_afaceri");
    d.setup = [](ListWindow& w) {
        auto* box = new QGroupBox("Partener", &w);
        auto* row = new QHBoxLayout(box);
        auto* name = new QLineEdit(box);
        // The object name is how the shown hook finds this line edit again.
        name->setObjectName("partener");
        name->setReadOnly(true);
        row->addWidget(name);
        w.topArea()->addWidget(box);
    };
    d.shown = [](ListWindow& w) {
        // Each time the window is shown, the header shows the partner bound to :partener; this
        // needs setup to have added the line edit, or findChild returns null.
        w.findChild<QLineEdit*>("partener")->setText(w.dataset()->param("partener").toString());
    };
    return d;
}

} // namespace

QList<ListDescriptor> satelliteDescriptors() {
    return {partnerWorkPoints(),  allWorkPoints(), contacts(), bankAccounts(),    companyAccountsAtPartner(),
            accountingAccounts(), accountPicker(), ftpUsers(), insolvencyNotes(), turnover()};
}

} // namespace partners
