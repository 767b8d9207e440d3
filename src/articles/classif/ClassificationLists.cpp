/*
 * Builds the descriptors of the article classification lists and of two read-only check lists, and
 * returns them in one list in the order they are appended. Most entries start from member and then
 * have single fields overridden. These overrides are an SQL that leaves out discontinued rows, a
 * tree column paired with a window, pickers that fill columns from another list, a detail grid, or
 * a setup hook run on the ListWindow it is given. Two file-local helpers supply the colour swatch
 * setup and the shape shared by the check lists.
 */
#include "ClassificationLists.h"

#include "articles/record/ColourSwatch.h"
#include "core/grid/GridExportBar.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>

namespace articles {

using platform::kInactiv;
using platform::ListDescriptor;
using platform::ListWindow;
using platform::member;
using platform::pick;
using C = platform::ListColumn;

namespace {

// The discontinued column captioned in lower case; the green tax, author type and brand lists use
// it in place of kInactiv.
const C kInactivLower{"discontinued", "inactiv"};

// The colour of the current row beside the search, following every move; a code that is no
// colour says why beside it.
void addColourSwatch(ListWindow& w) {
    // The swatch and its error label share one row added to the window's top area; the label takes
    // the stretch, so the swatch keeps its fixed 90x26 size.
    auto* row = new QHBoxLayout;
    auto* swatch = new ColourSwatch(&w);
    swatch->setFixedSize(90, 26);
    auto* error = new QLabel(&w);
    error->setObjectName("swatchError");
    row->addWidget(swatch);
    row->addWidget(error, 1);
    w.topArea()->addLayout(row);
    platform::Dataset* ds = w.dataset();
    // follow reads cod_culoare from the current row, or uses an empty code when the dataset is
    // closed or empty. It puts whatever showCode returns into the label, so an empty result clears
    // the label.
    const auto follow = [ds, swatch, error] {
        platform::BusyCursor busy;
        const bool row = ds->isOpen() && !ds->isEmpty();
        error->setText(swatch->showCode(row ? ds->value("cod_culoare").toString() : QString()));
    };
    // Both a cursor move and a change to the current row redraw the swatch; using swatch as the
    // context object ends both connections when the swatch is destroyed.
    QObject::connect(ds, &platform::Dataset::currentChanged, swatch, follow);
    QObject::connect(ds, &platform::Dataset::rowChanged, swatch, follow);
}

// A list of articles to check, read only, with export and print.
ListDescriptor checkList(const QString& window, const QString& caption, const QString& sql,
                         const QList<C>& columns) {
    // makeList is given empty braces for its two middle arguments; the result is made read only
    // with fixed columns, and its setup hook adds the core export and print bar to the window it
    // receives.
    ListDescriptor d = platform::makeList(window, caption, sql, {}, {}, "S");
    d.readOnly = true;
    d.columns = columns;
    d.setup = [](ListWindow& w) { core::addExportAndPrint(w); };
    return d;
}

} // namespace

QList<ListDescriptor> classificationDescriptors() {
    QList<ListDescriptor> out;

    // Built by member; its SQL and tree are then replaced before it is appended.
    ListDescriptor groups = member(
        "TfrmGrupa_articol", "Grupe articole", "grupa_articol", {"grupa_articol"}, "THSPGN",
        {C{"grupa_articol", "GrupaArticol"}.text(30), C{"grupa_articol_sup", "GrupaArticolSup"}.text(30),
         C{"den_grupa_articol", "DenumireGrupaArticol"}.text(100), kInactiv});
    // The statement from member is replaced so that only rows not discontinued are listed, ordered
    // by group code.
    groups.sql = "select * from grupa_articol where not discontinued order by grupa_articol";
    // tree pairs the column grupa_articol_sup with the window TfrmGrupa_articol_sup, which is the
    // next list built below.
    groups.tree = {"grupa_articol_sup", "TfrmGrupa_articol_sup"};
    out << groups;

    // A second list over the same grupa_articol table under another window name, with only the
    // code and inactive columns.
    out << member("TfrmGrupa_articol_sup", "Grupe articole superioare", "grupa_articol", {"grupa_articol"},
                  "THSPG", {C{"grupa_articol", "GrupaArticol"}.text(30), kInactiv});

    // The look-up reads the view view_grupa_articol_nivele rather than the table, so it is read
    // only; changes go through the button its setup adds.
    ListDescriptor lookUp =
        platform::makeList("TfrmGrupa_articol_LookUp", "Grupe articole",
                           "select * from view_grupa_articol_nivele order by grupa_articol", {}, {}, "THSP");
    lookUp.readOnly = true;
    // Besides the table's columns it shows grupa_articol_sup_2, which comes from the view.
    lookUp.columns = {C{"grupa_articol"}.text(30), C{"grupa_articol_sup"}.text(30),
                      C{"den_grupa_articol"}.text(100), C{"grupa_articol_sup_2"}.text(30), kInactiv};
    // The groups edited there are seen here at once.
    lookUp.setup = [](ListWindow& w) {
        w.addButton("Actualizari grupa_articol", [&w] {
            // The refresh is called after showModal returns, so it follows whatever the editing
            // window did.
            platform::windows().showModal("TfrmGrupa_articol");
            w.dataset()->refresh();
        });
    };
    out << lookUp;

    out << member("TfrmTip_Chelt_Pr", "Tipuri cheltuieli productie", "tip_chelt_pr", {"tip_chelt_pr"},
                  "THSPGN", {C{"tip_chelt_pr", "TipCheltPr"}.text(15), kInactiv});
    out << member("TfrmTip_Dealer", "Tipuri dealer", "tip_dealer", {"tip_dealer"}, "THSPGN",
                  {C{"tip_dealer", "TipDealer"}.text(15), C{"proc_dealer", "%Dealer"},
                   C{"tip_politica_pret", "TipPoliticaPret"}.text(10), kInactiv});
    out << member("TfrmLang", "Limbi", "lang", {"lang"}, "TSPG",
                  {C{"lang"}.text(15), C{"da_nu_traducere_articol"}});
    out << member("TfrmComis_vandabilitate_articol", "Comisioane vandabilitate", "comis_vandabilitate_art",
                  {"comis_vandabilitate_art"}, "THSPGN",
                  {C{"comis_vandabilitate_art", "ComisVandabilitateArticol"}.text(25),
                   C{"proc_comis", "%Comis"}, kInactiv});
    out << member("TfrmTarif_Vamal", "Tarif vamal", "tarif_vamal", {"poz_tarifara"}, "THSPGN",
                  {C{"poz_tarifara", "PozTarifara"}.text(20),
                   C{"den_poz_tarifara", "DenumirePozTarifara"}.text(100),
                   C{"proc_taxa_vamala", "%TaxaVamala"}, C{"proc_acciza", "%Acciza"}, kInactiv});

    // Keyed on the pair of partener and gr_art; the partner column is filled by picking from
    // TfrmPartener.
    ListDescriptor siteGroups =
        member("TfrmGrupaLaPartener", "Grupe articole la parteneri", "site_gr_art", {"partener", "gr_art"},
               "TSP", {C{"partener", "Partener"}.text(100), C{"gr_art", "GrupaArticol"}.text(30)});
    siteGroups.pickers = {pick("partener", "TfrmPartener")};
    out << siteGroups;

    ListDescriptor colours = member(
        "TfrmCuloare", "Culori", "articol_culoare", {"cod_culoare"}, "THSP",
        {C{"cod_culoare", "CodCuloare"}.text(20), C{"den_culoare", "DenumireCuloare"}.text(50), kInactiv});
    // setup is addColourSwatch, so this list shows the colour of whichever row is current beside
    // its search.
    colours.filterColumns = {"den_culoare", "cod_culoare"};
    colours.setup = addColourSwatch;
    out << colours;

    out << member(
        "TfrmTip_tratare_tva", "Tipuri tratare TVA", "tip_tratare_tva", {"tip_tratare_tva"}, "THSPG",
        {C{"tip_tratare_tva", "TipTratareTVA"}.text(10),
         C{"den_tip_tratare_tva", "DenumireTipTratareTVA"}.text(50), C{"da_nu_jurnal_cump", "JurnalCump"},
         C{"da_nu_jurnal_vanz", "JurnalVanz"}, C{"da_nu_tva_mare", "TVA Mare"}, C{"da_nu_tva_mic", "TVA Mic"},
         C{"da_nu_tva_zero", "TVA Zero"}, kInactiv});
    out << member("TfrmTip_deductibilitate", "frmTipDeductibilitate", "tip_deductibilitate",
                  {"tip_deductibilitate"}, "TSPG",
                  {C{"tip_deductibilitate", "TipDeductibilitate"}.text(1),
                   C{"den_tip_deductibilitate", "DenumireTipDeductibilitate"}.text(20)});

    ListDescriptor accounting =
        member("TfrmGr_art_contare", "Grupe articole contare", "gr_art_contare", {"gr_art_contare"}, "TSPG",
               {C{"gr_art_contare", "GrupaArticolContare"}.text(30), C{"conts_cump"}.text(7),
                C{"conta_cump"}.text(25), C{"conts_chelt"}.text(7), C{"conta_chelt"}.text(25),
                C{"conts_vanz"}.text(7), C{"conta_vanz"}.text(25), C{"da_nu_stocabil"}, C{"da_nu_produs"}});
    // For each use, one picker fills the conts_ and conta_ columns together from TfrmConta's conts
    // and conta. For example, use "vanz" gives conts_vanz and conta_vanz, so three pickers are
    // added.
    for (const QString use : {"cump", "chelt", "vanz"})
        accounting.pickers +=
            platform::pickTogether({"conts_" + use, "conta_" + use}, "TfrmConta", {"conts", "conta"});
    out << accounting;

    ListDescriptor cpv =
        member("Tfrmcpv", "frmCpv", "cpv", {"cod_cpv"}, "SPG", {C{"cod_cpv"}.text(20), C{"den_cpv"}});
    cpv.filterColumns = {"cod_cpv", "den_cpv"};
    out << cpv;

    ListDescriptor greenTax = member(
        "TfrmTaxa_verde", "Taxa verde", "taxa_verde", {"taxa_verde"}, "HSP",
        {C{"taxa_verde"}.text(25), C{"den_taxa_verde"}, C{"temei_legal"}, C{"um"}.text(5), kInactivLower});
    // The detail rows come from taxa_verde_val, selected by :taxa_verde and ordered by
    // data_aplicare; the single pair {taxa_verde, taxa_verde} is the only link given between
    // master and detail.
    greenTax.detail = {"select * from taxa_verde_val where taxa_verde = :taxa_verde order by data_aplicare",
                       "taxa_verde_val",
                       {"taxa_verde", "data_aplicare"},
                       {{"taxa_verde", "taxa_verde"}},
                       {C{"taxa_verde"}, C{"data_aplicare"}, C{"val_taxa_verde"}}};
    out << greenTax;

    out << member("TfrmAutorCarteTip", "Tipuri autori", "autor_carte_tip", {"autor_carte_tip"}, "THSPGN",
                  {C{"autor_carte_tip"}.text(50), C{"tip_den"}, kInactivLower});

    ListDescriptor authors =
        member("TfrmAutorCarte", "Autori", "autor_carte", {"autor_carte"}, "SP",
               {C{"autor_carte"}.text(200), C{"cnp"}.text(13), C{"adresa"}.text(200), C{"telefon"}.text(200),
                C{"mail_adr"}.text(200), C{"autor_carte_tip"}.text(50)});
    authors.pickers = {pick("autor_carte_tip", "TfrmAutorCarteTip")};
    // The setup hook sets the window's translate mode to OnCreation and adds a case-insensitive
    // search on autor_carte.
    authors.setup = [](ListWindow& w) {
        w.setTranslateMode(platform::TranslateMode::OnCreation);
        w.addSearchBox(" Cauta Autor ", "autor_carte", Qt::CaseInsensitive);
    };
    out << authors;

    out << member("TfrmBrand", "Branduri", "brand", {"brand"}, "TSPG", {C{"brand"}.text(100), kInactivLower});

    ListDescriptor activities = member("TfrmActivitate", "Activitati", "activitate", {"activitate"}, "SPG",
                                       {C{"activitate", "Activitate"}.text(50), kInactiv,
                                        C{"activitate_superioara", "ActivitateSuperioara"}.text(50)});
    // As with the article groups, the statement is replaced to leave out discontinued rows;
    // closeGuard is set to kCloseGuardTyped for this list only.
    activities.sql = "select * from activitate where not discontinued order by activitate";
    activities.closeGuard = platform::kCloseGuardTyped;
    // tree pairs activitate_superioara with TfrmActivitate_sup, the list built next.
    activities.tree = {"activitate_superioara", "TfrmActivitate_sup"};
    out << activities;

    ListDescriptor upperActivities = member("TfrmActivitate_sup", "Activitati superioare", "activitate",
                                            {"activitate"}, "SPG", {C{"activitate"}.text(50), kInactiv});
    // Unlike the other lists in this function, this one names its connection, conZELTO.
    upperActivities.connection = "conZELTO";
    upperActivities.sql = "select * from activitate where not discontinued order by activitate";
    out << upperActivities;

    out << member("TfrmGr_articol_394", "Grupe articole 394", "gr_articol_394", {"cod_gr_articol_394"},
                  "HSPG", {C{"cod_gr_articol_394"}.text(20), C{"gr_articol_394"}, kInactiv});
    out << member("Tfrmcaen", "frmCaen", "caen", {"cod_caen"}, "TSP",
                  {C{"cod_caen"}.text(6), C{"descriere"}.text(127), C{"tarif"}});

    // The exit-type list is the only one here that sets okCancel, counter and queryRefreshes.
    ListDescriptor exitTypes =
        member("TfrmTip_ies_mif", "Tip Iesiri Mijloace Fixe", "tip_ies_mif", {"tip_ies_mif"}, "S",
               {C{"tip_ies_mif", "Tip Iesire Mijloc Fix"}.text(30), C{"discontinued", "Discontinued"}});
    exitTypes.okCancel = true;
    exitTypes.counter = true;
    // activeSql is copied from sql at this point, so the two start out as the same statement.
    exitTypes.activeSql = exitTypes.sql;
    exitTypes.queryRefreshes = true;
    out << exitTypes;

    ListDescriptor categories = member("TfrmCategorie", "Categorii", "categorie", {"categorie"}, "SPG",
                                       {C{"categorie"}, C{"categorie_sup"}});
    // The tree names its column categorie_sup but no window, unlike the group and activity trees.
    categories.tree = {"categorie_sup", {}};
    out << categories;

    ListDescriptor nonLeaf =
        checkList("TfrmArticoleCuGrupa_articolNonFrunza", "Articole cu grupa_articol care nu e frunza",
                  "select * from view_articol_cu_grupa_articol_non_frunza order by articol ;",
                  {C{"articol"}.text(80), C{"grupa_articol"}.text(30)});
    nonLeaf.translate = true;
    // Only this check list sets translate and a hidden hook; the hook closes the window's dataset.
    nonLeaf.hidden = [](ListWindow& w) { w.dataset()->close(); };
    out << nonLeaf;

    // The second check list keeps checkList's settings unchanged.
    out << checkList("TfrmArticoleDetaliiAnimale", "frmArticoleDetaliiAnimale ANALIZA",
                     "select * from articol_detalii_animale order by articol",
                     {C{"articol", "Articol"}, C{"sex", "Sex"}, C{"categorie", "Categorie"},
                      C{"magazie_sursa", "MagSursa"}, C{"magazie_curenta", "MagCrt"},
                      C{"data_nastere", "DataNastere"}, C{"data_iesire", "DataIesire"},
                      C{"tip_ies_mif", "TipIes"}, C{"explicatie", "Explicatie"},
                      C{"informatii_generale", "InfGenerale"}});
    return out;
}

} // namespace articles
