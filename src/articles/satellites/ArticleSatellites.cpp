/*
 * Builds the list descriptors of the article editor's satellite windows and the "Alte informatii"
 * window. Each satellite is tied through a ListOwner to the dsArticol dataset of the editor
 * window, and its query names the article through a parameter paired with that dataset's articol
 * column. Some descriptors add pickers for columns, a newRow hook that fills a fresh row, a setup
 * hook that adds widgets, or a hidden hook that closes the dataset. The other-information window
 * binds its edits straight to dsArticol, so posting or cancelling there acts on the editor's own
 * record.
 */
#include "ArticleSatellites.h"

#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/RecordNavigator.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace articles {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListWindow;
using platform::pick;
using C = platform::ListColumn;

namespace {

// The editor's article, which every satellite belongs to and follows.
platform::ListOwner editorArticle(const QString& param = "articol") {
    // The owner is the dsArticol dataset of the TfrmArticolForma window, with `param` paired to
    // its articol column; the EAN codes window passes particol here because its query uses that
    // name.
    return {"TfrmArticolForma", "dsArticol", {{param, "articol"}}, {{"articol", "articol"}}, true};
}

// A window of the editor's article: `sql` names it as `param`.
ListDescriptor satellite(const QString& window, const QString& caption, const QString& sql, const QString& table,
                         const QStringList& key, const QString& traits, const QList<C>& columns,
                         const QString& param = "articol") {
    // Only the owner and the columns are added to what makeList builds from the given traits.
    ListDescriptor d = platform::makeList(window, caption, sql, table, key, traits);
    d.owner = editorArticle(param);
    d.columns = columns;
    return d;
}

// Components are numbered after the last one shown and come one at a time.
void newComponent(Dataset& ds) {
    // The current row is the one being inserted, so it is skipped, and a null scv reads as 0. With
    // loaded scv values 1, 2 and 5 the new component gets 6; in an otherwise empty list it gets 1.
    // Only rows already loaded are scanned.
    int last = 0;
    for (int row = 0; row < ds.loadedCount(); ++row)
        if (row != ds.currentRow())
            last = qMax(last, ds.fieldValue(row, ds.fieldIndex("scv")).toInt());
    ds.setValue("scv", last + 1);
    ds.setValue("cant", 1);
}

// The animal details name their article above the grid; the sexes come from their table.
void animalDetailsSetup(ListWindow& w) {
    auto* name = new QLabel(&w);
    name->setObjectName("articol");
    w.topArea()->addWidget(name);
    Dataset* ds = w.dataset();
    // The label is rewritten on every viewReset, so it shows the article the dataset was last
    // opened on.
    QObject::connect(ds, &Dataset::viewReset, name, [ds, name] { name->setText(ds->param("articol").toString()); });
    // The sexes get a dataset of their own on the kPgConn connection, parented to the window so it
    // goes away with it.
    auto* sexes = new Dataset(core::TdmZelto::kPgConn, &w);
    sexes->setObjectName("dsSex");
    sexes->setSql("select * from sex;");
    // The choices are worked out each time the grid asks for them: the sex table is opened the
    // first time and refreshed after that, so rows added meanwhile show up; the list holds the sex
    // column of every loaded row.
    w.grid()->setCellChoices("sex", [sexes] {
        if (sexes->isOpen())
            sexes->refresh();
        else
            sexes->open();
        QStringList out;
        for (int row = 0; row < sexes->loadedCount(); ++row)
            out << sexes->fieldValue(row, sexes->fieldIndex("sex")).toString();
        return out;
    });
}

} // namespace

// Ten descriptors, returned in this order: costs, dealers, translations, components, packing, site
// groups, authors, print orders, animal details and EAN codes.
QList<ListDescriptor> satelliteDescriptors() {
    QList<ListDescriptor> out;

    ListDescriptor costs =
        satellite("TfrmArticol_chelt_pr", "Cheltuieli productie",
                  "select * from articol_chelt_pr where articol = :articol order by tip_chelt_pr ;",
                  "articol_chelt_pr", {"articol", "tip_chelt_pr"}, "TSG",
                  {C{"articol"}.text(200).filled(), C{"tip_chelt_pr"}.text(15), C{"proc_chelt_pr", "valoare"}});
    // The cost type is chosen from the TfrmTip_Chelt_Pr list; the key pairs it with the article.
    costs.pickers = {pick("tip_chelt_pr", "TfrmTip_Chelt_Pr")};
    out << costs;

    ListDescriptor dealers = satellite(
        "TfrmArticol_Tip_Dealer", "Tip dealer articol", "select * from articol_tip_dealer where articol = :articol",
        "articol_tip_dealer", {"articol", "tip_dealer"}, "TSG",
        {C{"tip_dealer", "TipDealer"}.text(15), C{"proc_dealer", "%Dealer"}, C{"data_export"}, C{"data_import"}});
    dealers.pickers = {pick("tip_dealer", "TfrmTip_Dealer")};
    out << dealers;

    ListDescriptor languages =
        satellite("TfrmArticol_lang", "Traduceri articol", "select * from articol_lang where articol = :articol",
                  "articol_lang", {"articol", "lang"}, "TSG",
                  {C{"lang"}, C{"articol_lang"}, C{"detaliu_articol_lang"}, C{"um_lang"}});
    languages.pickers = {pick("lang", "TfrmLang")};
    out << languages;

    ListDescriptor components = satellite(
        "TfrmArticol_component", "Componente articol",
        "select * from articol_component where articol = :articol order by articol, scv ;", "articol_component",
        {"articol", "scv"}, "TSG",
        {C{"scv", "Scv"}, C{"articol_component", "ArticolComponent"}.text(80), C{"cant", "Cant"}});
    // Components are picked from TfrmArticolC by its articol column, and newComponent numbers each
    // new row.
    components.pickers = {pick("articol_component", "TfrmArticolC", "articol")};
    components.newRow = newComponent;
    out << components;

    out << satellite("TfrmArticol_baxare", "Baxare articol", "select * from articol_baxare where articol = :articol",
                     "articol_baxare", {"articol", "lot"}, "SG",
                     {C{"lot"}.text(20), C{"greutate_neta_box"}, C{"greutate_bruta_box"}, C{"lungime_cm_box"},
                      C{"adancime_cm_box"}, C{"inaltime_cm_box"}, C{"volum_box"}, C{"uv_box"},
                      C{"cod_ean_box"}.text(20), C{"box_pe_rand_palet"}, C{"randuri_pe_palet"},
                      C{"uv_pe_strat_palet"}, C{"uv_pe_palet"}, C{"box_pe_palet"},
                      C{"indicativ_h_strat_palet"}.text(20), C{"inaltime_h_palet"}, C{"volum_mc_palet"},
                      C{"masa_bruta_palet"}});

    ListDescriptor siteGroups = satellite(
        "TfrmArticolGrupaLaPartener", "Grupe articol la parteneri",
        "select * from articol_site_gr_art where articol = :articol order by partener", "articol_site_gr_art",
        {"articol", "partener"}, "TS",
        {C{"articol", "Articol"}.text(200).filled(), C{"partener", "Partener"}.text(100),
         C{"gr_art", "GrupaArticol"}.text(30)});
    // One pick from TfrmGrupaLaPartener fills two columns, partener and gr_art, from the picked
    // row's columns of the same names.
    siteGroups.pickers = {{"partener", "TfrmGrupaLaPartener", {{"partener", "partener"}, {"gr_art", "gr_art"}}}};
    // The dataset is closed whenever the window is hidden, so no rows are held while it is not
    // shown.
    siteGroups.hidden = [](ListWindow& w) { w.dataset()->close(); };
    out << siteGroups;

    ListDescriptor authors = satellite(
        "TfrmArticolAutorCarte", "Autori articol",
        "select * from articol_autor_carte where articol = :articol order by articol, autor_carte ;",
        "articol_autor_carte", {"articol", "autor_carte"}, "TS", {C{"autor_carte"}.text(200), C{"moneda"}.text(3)});
    authors.pickers = {pick("autor_carte", "TfrmAutorCarte")};
    // New author rows start with the currency Lei.
    authors.newRow = [](Dataset& ds) { ds.setValue("moneda", "Lei"); };
    out << authors;

    // The print orders come from a join, so the list has no table or key and is read-only; the
    // left join keeps a print line whose com_int row is absent, with an empty issue date.
    ListDescriptor printOrders = satellite(
        "TfrmArticolComInt", "frmArticolComIntTipografie",
        "select com_int.data_emitere, com_int_tipografie.com_int, com_int_tipografie.tiraj from com_int_tipografie "
        "left join com_int on com_int.com_int = com_int_tipografie.com_int "
        "where com_int_tipografie.articol = :articol order by data_emitere, com_int",
        {}, {}, "S", {C{"data_emitere"}, C{"com_int"}.text(25), C{"tiraj"}});
    printOrders.readOnly = true;
    out << printOrders;

    ListDescriptor animals = satellite(
        "TfrmArticolDetaliiAnimale", "Detalii animale",
        "select * from articol_detalii_animale where articol = :articol ;", "articol_detalii_animale", {"articol"},
        "SG",
        {C{"sex"}, C{"categorie"}, C{"magazie_sursa"}, C{"magazie_curenta"}, C{"data_nastere"}, C{"data_iesire"},
         C{"tip_ies_mif"}, C{"explicatie"}, C{"informatii_generale"}});
    // Source and current warehouse are both picked from TfrmMagazie by its magazie column.
    animals.pickers = {pick("categorie", "TfrmCategorie"), pick("magazie_sursa", "TfrmMagazie", "magazie"),
                       pick("magazie_curenta", "TfrmMagazie", "magazie"), pick("tip_ies_mif", "TfrmTip_ies_mif")};
    animals.setup = animalDetailsSetup;
    out << animals;

    ListDescriptor eanCodes =
        satellite("TfrmArticolCodEAN", "Coduri EAN articol", "select * from articol_cod_ean where articol = :particol ;",
                  "articol_cod_ean", {"articol", "cod_ean"}, "S", {C{"cod_ean"}, C{"detalii_cod_ean"}}, "particol");
    // Closed on hide, like the partner groups.
    eanCodes.hidden = [](ListWindow& w) { w.dataset()->close(); };
    out << eanCodes;
    return out;
}

// --- other information --------------------------------------------------------------------

namespace {

// One edit of the other-information window: its label, the article column it edits and whether it
// needs a date editor.
struct InfoField {
    QString caption;
    QString column;
    bool date = false;
};

// The order here is the row order of labels and edits in the window's grid.
const QList<InfoField> kInfoFields{
    {"Data_aparitie", "data_aparitie", true},
    {"Data_ins", "data_ins"},
    {"Emitent", "emitent"},
    {"An_aparitie", "an_aparitie_carte"},
    {"Nr_pag_carte", "nr_pagini_carte"},
    {"ISBN", "isbn_carte"},
    {"Articol_corect", "articol_corect"},
    {"Contract", "nr_contract_drept_autor"},
    {"Data_contract", "data_contract_drept_autor", true},
    {"Durata_contract", "nr_ani_valabilitate_contract"},
    {"Data_expirare", "data_valabilitate_contract_drept_autor", true},
};

} // namespace

TfrmArticolAlteInformatii::TfrmArticolAlteInformatii(QWidget* parent)
    : platform::Window("TfrmArticolAlteInformatii", parent) {
    setWindowTitle("Alte informatii");
    // Every edit below is bound to the editor's dsArticol, found through the window registry, so
    // the TfrmArticolForma window must be registered before this one is built.
    Dataset* article = platform::windows().window("TfrmArticolForma")->findChild<Dataset*>("dsArticol");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const InfoField& f : kInfoFields) {
        // Date columns get a DbDateEdit, the rest a DbLineEdit; each edit is named after its
        // column.
        QWidget* edit = f.date ? static_cast<QWidget*>(new platform::DbDateEdit(article, f.column, this))
                               : new platform::DbLineEdit(article, f.column, this);
        edit->setObjectName(f.column);
        grid->addWidget(new QLabel(f.caption, this), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    // Each button opens a satellite window by name through the registry; autoDefault is off so
    // neither becomes a default button.
    for (const auto& [caption, window] : {std::pair{"Autori", "TfrmArticolAutorCarte"},
                                          std::pair{"ComenziTipar", "TfrmArticolComInt"}}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(caption);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [window] { platform::windows().show(window); });
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // The row is the editor's: saved or given up here or there.
    auto* navigator = new platform::RecordNavigator(article, this);
    using N = platform::RecordNavigator;
    // Only editing, posting, cancelling and refreshing are offered: no moving to other rows,
    // inserting or deleting.
    navigator->setVisibleButtons({N::Edit, N::Post, N::Cancel, N::Refresh});
    layout->addWidget(navigator);
}

} // namespace articles
