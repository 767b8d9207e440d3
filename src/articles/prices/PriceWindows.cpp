/*
 * Builds the list descriptors of five price windows: supplier prices of an article, a partner's
 * articles, the supplier catalogue, the price groups, and the sale-price history of an article.
 * Each descriptor comes from makeList with the window name, caption, select statement, table, key
 * columns and a flags string, and then gets its columns, pickers and hooks. setup hooks run per
 * window and attach new-row defaults, price recalculation, picker buttons and an export bar. The
 * shown and hidden hooks of the history window reopen its rows on each show and close them on
 * hide. Parameters such as articol and partener are bound by the callers, and the new-row hooks
 * read them back from the dataset.
 */
#include "PriceWindows.h"

#include "articles/record/ArticleRecord.h"
#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace articles {

using platform::Dataset;
using platform::ui;
using C = platform::ListColumn;

namespace {

// The editor's current article, bound by the editor as the rows' "articol" parameter.
QVariant boundArticle(const platform::ListWindow& w) {
    // The value is whatever the editor last bound. New rows copy it, so they belong to the article
    // being shown.
    return w.dataset()->param("articol");
}

} // namespace

// Rows are keyed by partner and article, and the statement shows only the bound article's rows in
// partner order.
platform::ListDescriptor supplierPricesDescriptor() {
    platform::ListDescriptor d =
        platform::makeList("TfrmArticolPretLaFurn", "Preturi la furnizori",
                           "select * from partener_articol where articol = :articol order by partener",
                           "partener_articol", {"partener", "articol"}, "TSG");
    d.columns = {C{"partener"},
                 C{"cod_art_la_furnizor", "cod_art_la_furn"},
                 C{"pret_la_furnizor", "pret_la_furn"},
                 C{"pret_la_furnizor_lei", "pret_la_furn_lei"},
                 C{"um_la_furnizor", "um_la_furn"},
                 C{"coef_um_coresp_furn"},
                 C{"cod_bare", "cod2_art"},
                 C{"moneda"},
                 C{"curs"},
                 C{"data_pret"},
                 C{"emitent"}};
    // The currency is chosen from TfrmMoneda, and the supplier's unit from TfrmUm's "um" column.
    d.pickers = {{"moneda", "TfrmMoneda", {{"moneda", "moneda"}}},
                 {"um_la_furnizor", "TfrmUm", {{"um_la_furnizor", "um"}}}};
    // The hooks capture the window by reference, so they rely on the window living as long as its
    // dataset.
    d.setup = [](platform::ListWindow& w) {
        Dataset* ds = w.dataset();
        // A new row starts with today's date, the session's issuer, the bound article, and Lei at
        // a rate of 1, so its price in lei matches the price until either one changes.
        ds->hooks.onNewRecord = [&w](Dataset& row) {
            row.setValue("emitent", core::session().issuer);
            row.setValue("data_pret", ui().today());
            row.setValue("articol", boundArticle(w));
            row.setValue("moneda", "Lei");
            row.setValue("curs", 1.0);
        };
        // The price in lei follows the price and the rate; a change of currency alone waits
        // for the next change of either.
        ds->hooks.onFieldChanged = [](Dataset& row, const QString& column) {
            // Changes to any other column, currency included, leave the price in lei as it is.
            if (column != "pret_la_furnizor" && column != "curs")
                return;
            // Price 10 with rate 4.97 in a foreign currency gives 49.7. The same price in Lei
            // gives 10 whatever the rate. A null price, or a null rate outside Lei, gives no
            // value, which is then written as a typed null.
            const std::optional<double> lei = supplierPriceLei(
                row.value("pret_la_furnizor"), row.value("curs"), platform::textOf(row.value("moneda")));
            row.setValue("pret_la_furnizor_lei",
                         lei ? QVariant(*lei) : QVariant(QMetaType(QMetaType::Double)));
        };
        // A supplier brings his usual currency.
        w.grid()->setPickerButton("partener", "TfrmPartener", [](Dataset& row) {
            // Nothing happens if the pick is cancelled or if the row cannot be put into edit mode.
            Dataset* partner = platform::pickRow("TfrmPartener", "furnizor");
            if (!partner || (!row.isEditing() && !row.edit()))
                return;
            // An empty partner list clears the partner instead of keeping the old one.
            row.setValue("partener", partner->isEmpty() ? QVariant() : partner->value("partener"));
            // The currency changes only when the partner has a usual currency; otherwise the row
            // keeps its own.
            if (!partner->isEmpty() && !platform::textOf(partner->value("moneda_default")).isEmpty())
                row.setValue("moneda", partner->value("moneda_default"));
        });
        // The export bar is added to every supplier-prices window.
        w.addBarWidget(new core::GridExportBar(w.grid(), {}, {}, &w));
    };
    return d;
}

// The rows are those of the bound partner, limited to articles that are not discontinued. The
// article's codes are joined in from the article table.
platform::ListDescriptor partnerArticlesDescriptor() {
    platform::ListDescriptor d = platform::makeList(
        "TfrmArticolPartener_articol", "Articole partener",
        "select partener_articol.*, articol.cod_ean, articol.cod_art from partener_articol join articol on "
        "partener_articol.articol=articol.articol where partener = :partener and not articol.discontinued "
        "order by partener_articol.partener, partener_articol.articol",
        "partener_articol", {"partener", "articol"}, "TSPG");
    d.columns = {C{"partener", "Partener"},
                 C{"articol", "Articol"},
                 C{"cod_art", "CodArtEu", true},
                 C{"cod_art_la_client", "CodArtLaClient"},
                 C{"pret_la_client_lei", "PretLaClient Lei"},
                 C{"pret_la_furnizor_lei", "PretLaFurnizor Lei"},
                 C{"moneda", "Moneda"},
                 C{"curs", "Curs"},
                 C{"pret_la_client", "PretLaClient"},
                 C{"pret_la_furnizor", "PretLaFurnizor"},
                 C{"data_pret", "DataPret"},
                 C{"cod_art_la_furnizor", "CodArtLaFurnizor"},
                 C{"cod_ean", "Cod_ean", true},
                 C{"cod_bare", "CodBare"},
                 C{"emitent", "Emitent"}};
    d.pickers = {{"partener", "TfrmPartener", {{"partener", "partener"}}}};
    d.setup = [](platform::ListWindow& w) {
        // New rows take the partner bound by the caller.
        w.dataset()->hooks.onNewRecord = [&w](Dataset& row) {
            row.setValue("partener", w.dataset()->param("partener"));
        };
        // The article comes from the article list's row: its name, then its currency, rate,
        // price date and barcode when it has them, and the row names the issuer.
        w.grid()->setPickerButton("articol", "TfrmArticol", [](Dataset& row) {
            // The picked row is read from the article list's own dataset, its current row, once
            // the pick succeeds.
            if (!platform::pickRow("TfrmArticol"))
                return;
            Dataset* list = platform::pickerListDataset("TfrmArticol");
            if (!list || list->isEmpty() || (!row.isEditing() && !row.edit()))
                return;
            row.setValue("articol", list->value("articol"));
            // A value is copied only when it is non-empty, so the row keeps its own values for the
            // rest. The rate is taken from the article's curs_de_schimb.
            for (const auto& [to, from] : QList<QPair<QString, QString>>{{"moneda", "moneda"},
                                                                         {"curs", "curs_de_schimb"},
                                                                         {"data_pret", "data_pret"},
                                                                         {"cod_bare", "cod_bare"}})
                if (!platform::textOf(list->value(from)).isEmpty())
                    row.setValue(to, list->value(from));
            // The issuer is set on every pick, even when nothing but the article was copied.
            row.setValue("emitent", core::session().issuer);
        });
    };
    return d;
}

platform::ListDescriptor supplierCatalogueDescriptor() {
    // The catalogue is keyed by partner and the supplier's article code, and the partner is chosen
    // from TfrmPartener.
    platform::ListDescriptor d =
        platform::makeList("TfrmCatalog_pret_furn", "Catalog preturi furnizori",
                           "select * from catalog_pret_furn order by partener, articol", "catalog_pret_furn",
                           {"partener", "cod_art"}, "TSPGR");
    d.pickers = {{"partener", "TfrmPartener", {{"partener", "partener"}}}};
    return d;
}

platform::ListDescriptor priceGroupsDescriptor() {
    platform::ListDescriptor d = platform::makeList("TfrmGrArticolPret", "Grupe articole pret",
                                                    "select * from gr_articol_pret order by gr_articol_pret",
                                                    "gr_articol_pret", {"gr_articol_pret"}, "TSPGN");
    // The price groups are keyed by their own name, and each row names its parent group in
    // gr_articol_pret_sup.
    d.columns = {C{"gr_articol_pret"}, C{"gr_articol_pret_sup"}, C{"proc_abatere_pret_raft", "proc_abatere"},
                 C{"proc_adaos_preferat", "proc_adaos"}, C{"discontinued", "inactiv"}};
    return d;
}

platform::ListDescriptor priceHistoryDescriptor() {
    // The statement filters on :particol, which the shown hook sets. The window is read-only.
    platform::ListDescriptor d =
        platform::makeList("TfrmArticol_Istoric_Pret", "Istoric modificare preturi vanzare",
                           "select * from jurnal_modif_preturi where articol = :particol ;", {}, {}, "T");
    d.columns = {C{"eu_punct_lucru"},    C{"data_modif"},    C{"articol"},
                 C{"pret_vanz_lei_ant"}, C{"pret_vanz_lei"}, C{"emitent"}};
    d.readOnly = true;
    // The journal of the article list's current article, read afresh on every show.
    d.shown = [](platform::ListWindow& w) {
        // The rows are closed, re-bound and reopened on every show. A missing "articol" property
        // becomes an empty string.
        platform::BusyCursor busy;
        w.dataset()->close();
        w.dataset()->setParam("particol", w.property("articol").toString());
        w.dataset()->open();
    };
    // Closing the rows on hide means a later show never briefly keeps the previous article's
    // journal.
    d.hidden = [](platform::ListWindow& w) { w.dataset()->close(); };
    return d;
}

} // namespace articles
