/*
 * Describes the suite's code lists as ListDescriptors, most of them built by member() from a
 * window name, caption, table, key columns, a trait string and columns, then adjusted with filter
 * columns, pickers, a parent tree and setup or shown callbacks that run on the ListWindow. Pickers
 * and trees name other windows only by their window name, so a list can point at windows described
 * elsewhere, such as TfrmEmitenti or TfrmCom_int. The localities-counties-countries list is the
 * only one built by hand, over a join. registerCompanyLists registers the whole set in the order
 * it is built.
 */
#include "CompanyLists.h"

#include "ListMembers.h"

#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/widgets/DataGrid.h"

#include <QPushButton>
#include <QShortcut>
#include <QTableView>

namespace company {

using platform::ListColumn;
using platform::ListDescriptor;
using platform::ListPicker;
using platform::ListWindow;
using C = ListColumn;

// Both account cells get the same paired picker on TfrmConta, which fills the synthetic cell from
// conts and the analytic cell from conta in one pick.
QList<ListPicker> pickAccounts(const QString& synthetic, const QString& analytic) {
    return platform::pickTogether({synthetic, analytic}, "TfrmConta", {"conts", "conta"});
}

QString isoCountryCodesUrl() {
    // An unset or empty variable falls back to the public page; any other value is used as it is.
    const QString configured = qEnvironmentVariable("RUVAZUR_ISO_URL");
    return configured.isEmpty() ? QString("https://ro.wikipedia.org/wiki/ISO_3166-1") : configured;
}

QList<ListDescriptor> companyListDescriptors() {
    QList<ListDescriptor> out;

    out << member("TfrmTVA", "Cote TVA", "tva", {"proc_tva"}, "THSPGN",
                  {C{"proc_tva", "ProcTVA"}, C{"gr_tva", "GrTVA"}, C{"data_aplicare", "DataAplicare"},
                   C{"data_sf_aplicare", "DataSfAplicare"}, kInactiv});

    out << member("TfrmZona", "Zone", "zona", {"zona"}, "THSP", {C{"zona", "Zona"}.text(15), kInactiv});

    ListDescriptor judet =
        member("TfrmJudet", "Judete", "judet", {"judet"}, "THSPG",
               {C{"judet", "Judet"}.text(15), C{"zona", "Zona"}.text(15), C{"cod_judet", "CodJudet"}.text(2),
                C{"cod_postal_judet", "CodPostalJudet"}.text(3), C{"cod_numeric_judet"}.text(2),
                C{"reges_cod_judet"}.text(20), kInactiv});
    // The county list filters by name and zone, and its zone cell is picked from the zone list.
    judet.filterColumns = {"judet", "zona"};
    judet.pickers = {pick("zona", "TfrmZona")};
    out << judet;

    ListDescriptor localit =
        member("TfrmLocalitate", "Localitati", "localit", {"localit"}, "THSPGR",
               {C{"localit", "Localitate"}.text(30), C{"judet", "Judet"}.text(15), kInactiv});
    localit.filterColumns = {"localit", "judet"};
    localit.pickers = {pick("judet", "TfrmJudet")};
    out << localit;

    out << member("TfrmBanca_centrala", "Banci centrale", "banca_centrala", {"banca_centrala"}, "SPGR",
                  {C{"banca_centrala", "BancaCentrala"}.text(100),
                   C{"conta_banca_centrala", "ContaBancaCentrala"}.text(5),
                   C{"format_export_op", "FormatExportOP"}.text(10)});

    ListDescriptor banca =
        member("TfrmBanca", "Banci", "banca", {"banca"}, "THSPGR",
               {C{"banca", "Banca"}.text(100), C{"da_nu_trezorerie", "Trezorerie"},
                C{"banca_centrala", "BancaCentrala"}.text(100), C{"localit", "Localit"}.text(30),
                C{"swift", "SWIFT"}.text(20), C{"cod_bic", "CodBIC"}.text(10),
                C{"cod_bnr", "CodBNR"}.text(10), kInactiv});
    banca.pickers = {pick("banca_centrala", "TfrmBanca_centrala"), pick("localit", "TfrmLocalitate")};
    banca.setup = [](ListWindow& w) { w.addSearchBox(" Caut Banca ", "banca"); };
    out << banca;

    // This list and the next one read the same table with the same key; this window serves as the
    // upper level the next list's tree points at.
    out << member("TfrmGr_Chelt_Ven_Postc_Sup", "Grupe cheltuieli/venituri superioare", "gr_chelt_ven_postc",
                  {"gr_chelt_ven_postc"}, "THSPG",
                  {C{"gr_chelt_ven_postc", "GrupaCheltuiala/Venit"}.text(25),
                   C{"da_nu_chelt_postc", "DaNuCheltPostc"}, C{"gr_chelt_ven_postc_sup"}.text(25), kInactiv});

    ListDescriptor grChelt = member(
        "TfrmGr_Chelt_Ven_Postc", "Grupe cheltuieli/venituri", "gr_chelt_ven_postc", {"gr_chelt_ven_postc"},
        "THSPGR",
        {C{"gr_chelt_ven_postc", "GrupaCheltVenpPostc"}.text(25),
         C{"gr_chelt_ven_postc_sup", "GrupaCheltVenpPostcSup"}.text(25), C{"da_nu_chelt_postc", "CheltPostc"},
         C{"activitate", "Activitate"}.text(50), C{"proc_deductibilitate", "%Ded"},
         C{"detalii_gr_chelt_ven_postc"}.text(100), C{"ordonare", "Ordonare"}, kInactiv});
    grChelt.filterColumns = {"gr_chelt_ven_postc", "gr_chelt_ven_postc_sup"};
    // The tree ties the column gr_chelt_ven_postc_sup to the upper-level window, so parents are
    // chosen from it.
    grChelt.tree = {"gr_chelt_ven_postc_sup", "TfrmGr_Chelt_Ven_Postc_Sup"};
    out << grChelt;

    // Accounts are keyed by the pair of synthetic and analytic account, the same two columns
    // pickAccounts copies out.
    ListDescriptor conta = member(
        "TfrmConta", "Conturi Analitice", "conta", {"conts", "conta"}, "THSPGR",
        {C{"conts", "Conts"}.text(7), C{"conta", "Conta"}.text(25), C{"moneda", "Moneda"}.text(3),
         C{"den_conta", "DenumireConta"}.text(100), C{"gr_chelt_ven_postc", "GrCheltVenPostc"}.text(25),
         C{"proc_deductibilitate", "%Ded"}, kInactiv, C{"conts_profit"}.text(7), C{"conta_profit"}.text(25)});
    conta.readOnly = true;
    conta.setup = [](ListWindow& w) {
        // The shortcut is a child of the window, so it goes away with it; F2 acts as a click on
        // the OK button, taking the current account.
        auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), &w);
        QObject::connect(f2, &QShortcut::activated, &w, [&w] { w.okButton()->click(); });
    };
    // Each time the list is shown, the filter cell of the synthetic account gets the focus, ready
    // for typing.
    conta.shown = [](ListWindow& w) { w.grid()->focusFilterCell("conts"); };
    out << conta;

    out << member("TfrmJurnal", "Jurnal", "jurnal", {"jurnal"}, "THSPG",
                  {C{"jurnal", "Jurnal"}.text(10), C{"den_jurnal", "Denumire Jurnal"}.text(50), kInactiv});

    out << member("TfrmTip_mag", "Tipuri magazie", "tip_mag", {"tip_mag"}, "THSPG",
                  {C{"tip_mag", "TipMagazie"}.text(15), kInactiv});

    ListDescriptor magazie = member(
        "TfrmMagazie", "Magazii", "magazie", {"magazie"}, "THSPGR",
        {C{"magazie", "Magazie"}.text(5), C{"den_magazie", "DenumireMagazie"}.text(50),
         C{"eu_punct_lucru", "EuPunctLucru"}.text(50), C{"gestionar", "Gestionar"}.text(100),
         C{"localit", "Localitate"}.text(30), C{"adresa", "Adresa"}.text(50),
         C{"tip_mag", "TipMagazie"}.text(15), C{"jurnal", "Jurnal"}.text(10),
         C{"data_blocare", "DataBlocare"}, C{"aq", "AQ"}, C{"operator_blocare", "OperatorBlocare"}.text(100),
         C{"data_actiune", "DataActiune"}, C{"da_nu_pos", "POS"}, C{"da_nu_modif_pret_pos", "ModifPretPOS"},
         C{"da_nu_cod_bare", "CodBare"}, C{"magazie_sup", "MagazieSup"}.text(5),
         C{"data_licitatie", "DataLicitatie"}, C{"da_nu_magazie_rezervare", "MagazieRezervare"}.required(),
         kInactiv});
    magazie.pickers = {pick("eu_punct_lucru", "TfrmEu_punct_lucru"),
                       pick("gestionar", "TfrmEmitenti", "emitent"),
                       pick("localit", "TfrmLocalitate"),
                       pick("tip_mag", "TfrmTip_mag"),
                       pick("jurnal", "TfrmJurnal"),
                       pick("operator_blocare", "TfrmEmitenti", "emitent")};
    out << magazie;

    // Built by hand instead of by member(): it has its own query with a join and sets neither
    // table nor key.
    ListDescriptor ljt;
    ljt.windowName = "Tfrmlocalitate_judet_tara";
    ljt.caption = "Localitati - Judete - Tari";
    // The subquery keeps one non-discontinued county row per upper-cased name, so a county stored
    // twice cannot repeat a locality; the join also compares upper-cased names, so case
    // differences still match, and the left join keeps localities whose county is not found, with
    // an empty cod_judet.
    ljt.sql =
        "select localitate_judet_tara.localitate, localitate_judet_tara.judet, "
        "localitate_judet_tara.cod_postal_localitate, localitate_judet_tara.cod_iso_tara, judet.cod_judet "
        "from localitate_judet_tara "
        "left join (select distinct on (upper(judet)) * from judet where not discontinued) as judet "
        "on upper(localitate_judet_tara.judet)=upper(judet.judet) "
        "order by localitate_judet_tara.localitate";
    ljt.columns = {C{"localitate", "Localitate"}, C{"judet", "Judet"},
                   C{"cod_postal_localitate", "CodPostal"}, C{"cod_iso_tara", "Cod ISO Tara"},
                   C{"cod_judet", "CodJudet"}};
    platform::setTraits(ljt, "TSPR");
    ljt.readOnly = true;
    ljt.rowAutoHeight = true;
    out << ljt;

    // Upper-level partner groups read the same table as the next list, whose tree points back at
    // this window.
    out << member("TfrmGr_partener_sup", "Grupe parteneri superioare", "gr_partener", {"gr_partener"}, "THSP",
                  {C{"gr_partener"}.text(20), C{"gr_partener_den"}.text(50), C{"discontinued", "inactiv"}});

    ListDescriptor grPartener =
        member("TfrmGr_Partener", "Grupe parteneri", "gr_partener", {"gr_partener"}, "THSPG",
               {C{"gr_partener"}.text(20), C{"gr_partener_den"}.text(50), C{"gr_partener_sup"}.text(20),
                C{"discontinued", "inactiv"}});
    // A partner group's parent, gr_partener_sup, is chosen from the upper-level window.
    grPartener.tree = {"gr_partener_sup", "TfrmGr_partener_sup"};
    out << grPartener;

    ListDescriptor locSup = member("TfrmLoc_sup", "Locuri superioare", "loc", {"loc"}, "THSPG",
                                   {C{"loc", "Loc"}.text(25), C{"conts_gest", "ContsGest"}.text(7),
                                    C{"conta_gest", "ContaGest"}.text(25), kInactiv});
    // The upper-level places only pick accounts; the places list below adds its own pickers before
    // the account pair.
    locSup.pickers = pickAccounts("conts_gest", "conta_gest");
    out << locSup;

    ListDescriptor loc =
        member("TfrmLoc", "Locuri", "loc", {"loc"}, "THSPGR",
               {C{"loc", "Loc"}.text(25), C{"eu_punct_lucru", "EuPunctLucru"}.text(50),
                C{"loc_sup", "LocSuperior"}.text(25), C{"loc_detalii", "LocDetalii"}.text(50),
                C{"com_int", "ComInt"}.text(25), C{"conts_gest", "ContsGest"}.text(7),
                C{"conta_gest", "ContaGest"}.text(25), kInactiv});
    loc.tree = {"loc_sup", "TfrmLoc_sup"};
    loc.pickers = {pick("eu_punct_lucru", "TfrmEu_punct_lucru"), pick("com_int", "TfrmCom_int")};
    // Appended, not assigned, so the work point and internal order pickers set on the line above
    // are kept.
    loc.pickers += pickAccounts("conts_gest", "conta_gest");
    out << loc;

    ListDescriptor um =
        member("TfrmUm", "Unitati de masura", "um", {"um"}, "THSPGNR",
               {C{"um", "UM"}.text(5).required(), C{"um_inf", "UM inf"}.text(5), C{"putere", "Putere"},
                C{"da_nu_nr_etichete_cb", "NrEticheteCb"}, C{"da_nu_cant_intreg", "CantIntreg"}, kInactiv});
    // The unit list moves the current cell to the unit column and then puts typing in the filter
    // cell of the lower unit.
    um.shown = [](ListWindow& w) {
        // The first column is the one being worked on; typing goes to the second filter cell.
        QTableView* view = w.grid()->view();
        const int first = w.dataset()->fieldIndex("um");
        if (view->model() && first >= 0)
            view->setCurrentIndex(view->model()->index(qMax(0, view->currentIndex().row()), first));
        // The focus moves after the current index is set, so the keyboard lands in the filter cell
        // while the grid's current cell stays on the unit column.
        w.grid()->focusFilterCell("um_inf");
    };
    out << um;

    ListDescriptor tara =
        member("TfrmTara", "Tara", "tara", {"tara"}, "THSPGR",
               {C{"tara", "Tara (3)"}.text(3).required(), C{"da_nu_ue", "    UE"}.required(),
                C{"den_tara", "DenumireTara"}.text(50), C{"tara_2", "Tara (2)"}.text(2),
                C{"cod_tara", "CodTara"}, C{"discontinued", "Inactiv"}.required()});
    tara.filterColumns = {"tara", "den_tara"};
    tara.closeGuard = platform::kCloseGuardTyped;
    tara.setup = [](ListWindow& w) {
        w.addLink(" help ", platform::helpUrl("frmTara.htm"));
        // The second link follows isoCountryCodesUrl, so RUVAZUR_ISO_URL also changes where this
        // link points.
        w.addLink(" Codificare ISO a tarilor ", isoCountryCodesUrl());
    };
    out << tara;

    out << member("TfrmTip_Benef_taxe", "Tipuri beneficiari taxe", "tip_benef_taxe", {"tip_benef_taxe"},
                  "THSPG", {C{"tip_benef_taxe", "TipBenefTaxe"}.text(20), kInactiv});
    return out;
}

void registerCompanyLists() {
    // Registers each descriptor in the order the list was built.
    for (const ListDescriptor& d : companyListDescriptors())
        platform::registerList(d);
}

} // namespace company
