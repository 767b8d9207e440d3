/*
 * Describes the read-only lists that show one article's stock and movements, and the list of one
 * warehouse's stock. The four article views are built by articleView, which rebinds the article
 * parameter through articleOf each time the dataset is bound, taking the article from the opener's
 * articol property or else from the article list's current row. Three of them add an export bar
 * and a Print button; the receipts view instead shows a wait cursor while binding and closes its
 * dataset on hide. The warehouse list is bound by its caller and keeps its OK button for picking.
 */
#include "StockViews.h"

#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

namespace articles {

using platform::Dataset;
using platform::ListColumn;
using platform::ListDescriptor;
using platform::ListWindow;

namespace {

// The article a view shows: the one its opener named (the window's "articol" property), else
// the current row of the article list.
QVariant articleOf(const QObject* window) {
    // A valid property wins even when it holds an empty value; only an unset one falls through to
    // the article list.
    const QVariant named = window ? window->property("articol") : QVariant();
    if (named.isValid())
        return named;
    // The article list is read only when its window is registered and its dataset is open and has
    // rows; otherwise the result is an empty string.
    Dataset* list =
        platform::windows().exists("TfrmArticol") ? platform::pickerListDataset("TfrmArticol") : nullptr;
    if (list && list->isOpen() && !list->isEmpty())
        return list->value("articol");
    return QString();
}

// A view of one article: reopened on it at every show; with the export pair and "Print" when
// it offers them.
ListDescriptor articleView(const QString& window, const QString& caption, const QString& sql,
                           const QString& param, const QList<ListColumn>& columns, bool exportAndPrint) {
    // Each view has no table or key, no navigator and no OK button, and cannot be edited.
    ListDescriptor d = platform::makeList(window, caption, sql, {}, {}, "T");
    d.readOnly = true;
    d.navigator = false;
    d.okButton = false;
    d.columns = columns;
    // articleOf reads the property from the dataset's parent, so the article is taken when the
    // parameters are bound, not when the descriptor is built.
    d.bindParams = [param](Dataset& ds) { ds.setParam(param, articleOf(ds.parent())); };
    if (exportAndPrint)
        d.setup = [window](ListWindow& w) {
            w.addBarWidget(new core::GridExportBar(w.grid(), {}, {}, &w));
            w.addButton("Print", [&w, window] { core::printGrid(*w.grid(), window); });
        };
    return d;
}

} // namespace

ListDescriptor currentStockDescriptor() {
    // Rabat is how far the stock price lies under the sale price, as a whole percentage: with
    // pret_vanz_lei 50 and pret 40 it is 20, and nullif leaves it empty for a zero sale price. Val
    // is the remaining quantity times the stock price in whole units. The left joins keep stock
    // lines with no matching work point or article.
    return articleView(
        "TfrmUJ_Stoc_Curent", "Stoc Curent",
        "select partener_punct_lucru.partener as custodie, partener_punct_lucru.partener_punct_lucru as "
        "custodie_pl, "
        "view_stoc_curent_map.magazie_sursa, view_stoc_curent_map.cod_art, view_stoc_curent_map.articol, "
        "view_stoc_curent_map.cant_sold, articol.pret_amanunt, cast((pret_vanz_lei - pret) / "
        "nullif(pret_vanz_lei,0)*100 as numeric(18,0)) as rabat, view_stoc_curent_map.pret, "
        "cast(view_stoc_curent_map.cant_sold * view_stoc_curent_map.pret as numeric(18,0)) as val, "
        "articol.isbn_carte, articol.um, view_stoc_curent_map.grupa_articol from view_stoc_curent_map left "
        "outer "
        "join partener_punct_lucru on view_stoc_curent_map.magazie_sursa = partener_punct_lucru.magazie_pl "
        "left "
        "outer join articol on view_stoc_curent_map.articol = articol.articol where "
        "view_stoc_curent_map.articol = "
        ":pArticol order by partener_punct_lucru.partener, partener_punct_lucru.partener_punct_lucru, "
        "view_stoc_curent_map.magazie_sursa, view_stoc_curent_map.articol ",
        "pArticol",
        {{"custodie", "Custodie"},
         {"custodie_pl", "CustodiePL"},
         {"magazie_sursa", "Magazie"},
         {"cod_art", "CodArt"},
         {"articol", "Articol"},
         {"cant_sold", "Cant", false, ",0.##"},
         {"pret_amanunt", "PretAm", false, ",0.00"},
         {"rabat", "Rabat"},
         {"pret", "Pret", false, ",0.00"},
         {"val", "Val", false, ",0"},
         {"isbn_carte", "ISBN"},
         {"grupa_articol", "GrupaArticol"},
         {"um", "UM"}},
        true);
}

ListDescriptor stockSituationDescriptor() {
    // The parameter is named particol here; the columns come straight from view_uj_situatie_titlu,
    // several under shorter captions.
    return articleView("TfrmUJ_SituatieTitlu_art", "Situatie Titlu",
                       "select view_uj_situatie_titlu.* from view_uj_situatie_titlu where articol=:particol "
                       "order by partener,partener_punct_lucru",
                       "particol",
                       {{"partener"},
                        {"fel", "tip_tranzactie"},
                        {"stoc"},
                        {"cant_livrat", "livrat"},
                        {"cant_aprov"},
                        {"cant_vandut", "vandut"},
                        {"cant_e_retur", "retur"},
                        {"partener_punct_lucru"},
                        {"an_aparitie_carte"},
                        {"autor_carte"},
                        {"isbn_carte"},
                        {"proc_tva"},
                        {"cod_art"},
                        {"articol"},
                        {"pret_vanz_lei", {}, false, ",0.00"},
                        {"val_vanzare", {}, false, ",0.00"}},
                       true);
}

// The sale value: invoices, customer delivery notes and cash receipts count a missing discount
// as none; other documents leave the value empty when the discount is missing.
ListDescriptor stockCardDescriptor() {
    // For val_vanzare, 10 sold at 5.00 with a 20% discount gives 10 × 5 × 80 / 100 = 40.00; with
    // no discount a FactCI row gives 50.00 and any other document type an empty value. A missing
    // cant_vandut counts as 0. The left join on doc supplies emitent and keeps lines with no
    // matching document.
    return articleView(
        "TfrmUJ_FisaMag_art", "Fisa Magazie",
        "select doc.emitent, view_uj_fisamag.*, "
        "cast(coalesce(view_uj_fisamag.cant_vandut,0) * view_uj_fisamag.pret_vanz_lei * (100 - case when "
        "view_uj_fisamag.tip_doc in ('FactCI','AVZ_C','B_Casa') then "
        "coalesce(view_uj_fisamag.proc_discont_emitent,0) else view_uj_fisamag.proc_discont_emitent end) / "
        "100 "
        "as numeric(18,2)) as val_vanzare, cast(null as numeric(14)) as cant_stoc_i, "
        "cast(null as numeric(14)) as cant_stoc_d "
        "from view_uj_fisamag left outer join doc on view_uj_fisamag.data_doc = doc.data_doc and "
        "view_uj_fisamag.tip_doc = doc.tip_doc and view_uj_fisamag.nr_doc = doc.nr_doc "
        "where view_uj_fisamag.articol=:particol "
        "order by view_uj_fisamag.tip desc, view_uj_fisamag.data_doc, view_uj_fisamag.tip_doc, "
        "view_uj_fisamag.nr_doc",
        "particol",
        {{"partener"},
         {"partener_punct_lucru"},
         {"data_doc"},
         {"tip_doc"},
         {"nr_doc"},
         {"cant_aprov", "aprov"},
         {"cant_cump", "cump"},
         {"cant_i_retur", "retur_i"},
         {"cant_livrat", "livrat"},
         {"cant_vandut", "vandut"},
         {"cant_e_retur", "retur_e"},
         {"cant_pe_traseu", "pe_traseu"},
         {"cant_stoc_i", "stoc_titlu"},
         {"cant_stoc_d", "stoc_d"},
         {"cant_fara_factura", "cant_ff"},
         {"proc_discont_emitent", "rabat"},
         {"val_vanzare", {}, false, ",0.00"},
         {"cod_art"},
         {"grupa_articol", "colectia"},
         {"articol"},
         {"pret_vanz_lei", "pret_fara_tva", false, ",0.00"},
         {"pret_amanunt", {}, false, ",0.00"},
         {"gr_doc"},
         {"magazie"},
         {"tip_doc_fel"},
         {"producator"},
         {"an_aparitie_carte"},
         {"autor_carte"},
         {"isbn_carte"},
         {"proc_tva"},
         {"tip"},
         {"cant_stoc_intern"},
         {"emitent"}},
        true);
}

ListDescriptor receiptsDescriptor() {
    // Receipts are the article's document lines with a positive quantity whose document type is
    // marked stoc_intrare, shown without the export bar or Print.
    ListDescriptor d = articleView(
        "TfrmArticolIntrari", "Intrari articol",
        "select doc_poz.data_doc, doc_poz.tip_doc,doc_poz.nr_doc, "
        "doc_poz.articol,doc_poz.cant,doc_poz.cant_sold, "
        "doc_poz.pret from doc_poz join tip_doc on doc_poz.tip_doc = tip_doc.tip_doc where doc_poz.articol = "
        ":pArticol and doc_poz.cant > 0 and tip_doc.stoc_intrare ;",
        "pArticol",
        {{"data_doc", "DataDoc"},
         {"articol", "Articol"},
         {"pret", "Pret", false, ",0.00"},
         {"tip_doc", "TipDoc"},
         {"nr_doc", "NrDoc"},
         {"cant", "Cant", false, ",0.##"},
         {"cant_sold", "CantSold", false, ",0.##"}},
        false);
    // Read with the wait cursor on every show, let go on close.
    const auto bind = d.bindParams;
    // The binding articleView set is kept and called inside the wrapper, so the article still
    // comes from articleOf; the BusyCursor lasts only until that call returns.
    d.bindParams = [bind](Dataset& ds) {
        platform::BusyCursor busy;
        bind(ds);
    };
    // The rows are dropped on hide, until the next show binds and opens the dataset again.
    d.hidden = [](ListWindow& w) { w.dataset()->close(); };
    return d;
}

ListDescriptor warehouseStockDescriptor() {
    // Not tied to an article: a row qualifies when its warehouse is magazie itself or any
    // warehouse whose magazie_sup is magazie1. The left join on the pLang translations keeps
    // articles with no translation, with an empty articol_lang; rabat is always 0.
    ListDescriptor d = platform::makeList(
        "TfrmStoc_curent_ma", "Stoc curent magazie",
        "select view_stoc_curent_ma.articol, a_l.articol_lang, view_stoc_curent_ma.cod_art, "
        "view_stoc_curent_ma.pret, "
        "view_stoc_curent_ma.cant_sold, view_stoc_curent_ma.magazie_sursa, articol.um, articol.conta_cump as "
        "conta, "
        "articol.conts_cump as conts, articol.conts_venit, articol.conta_venit, articol.conts_chelt, "
        "articol.conta_chelt, articol.proc_tva, articol.cod_ean, articol.cod_bare, articol.pret_amanunt, "
        "articol.isbn_carte, view_stoc_curent_ma.grupa_articol, articol.locatie_linie, 0 as rabat, "
        "articol.gr_chelt_ven_postc, articol.cod_la_producator "
        "from view_stoc_curent_ma join articol on view_stoc_curent_ma.articol = articol.articol "
        "left join (select articol, articol_lang from articol_lang where lang = :pLang) as a_l "
        "on view_stoc_curent_ma.articol = a_l.articol "
        "where view_stoc_curent_ma.magazie_sursa = :magazie or view_stoc_curent_ma.magazie_sursa in "
        "(select magazie from magazie where magazie_sup = :magazie1) "
        "order by articol",
        {}, {}, "TSPR");
    // okButton is left as makeList sets it, since the caller reads the chosen row on OK.
    d.readOnly = true;
    d.navigator = false;
    // The stock price is the shop's own business: never shown here.
    d.shown = [](ListWindow& w) { w.grid()->setColumnVisible("pret", false); };
    return d;
}

} // namespace articles
