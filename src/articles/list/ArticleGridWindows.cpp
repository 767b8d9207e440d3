/*
 * Builds the descriptors of two article grids; their hooks are attached to each window's own
 * dataset in setup. The update grid reads one article by :pArticol. It fills new rows and applies
 * the saving rule for the session's issuer, and it applies the issuer's grid style only after the
 * row is open. The picker fills a new row's fields from the article currently open in
 * TfrmArticolForma.
 */
#include "ArticleGridWindows.h"

#include "articles/editor/TfrmArticolForma.h"
#include "articles/record/ArticleRecord.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QLabel>
#include <QVBoxLayout>

namespace articles {

using platform::Dataset;
using C = platform::ListColumn;

platform::ListDescriptor articleUpdateDescriptor() {
    platform::ListDescriptor d = platform::makeList("TfrmArticolUpdate", "Actualizare personalizata articol",
                                                    "select * from articol where articol = :pArticol ;",
                                                    "articol", {"articol"}, "THG");
    d.setup = [](platform::ListWindow& w) {
        auto* warning =
            new QLabel("ATENTIE la Personalizare!!! Coloane obligatorii : articol, um, proc_tva", &w);
        warning->setStyleSheet("color: red; font-weight: bold;");
        w.topArea()->addWidget(warning);
        w.dataset()->setCaption("discontinued", "inactiv");
        // New rows get the defaults for the grid-editor kind, stamped with the issuer and the
        // current time.
        w.dataset()->hooks.onNewRecord = [](Dataset& ds) {
            setNewArticleDefaults(ds, NewArticleWindow::GridEditor, core::session().issuer,
                                  platform::ui().now());
        };
        // Returns true in every case, so this hook itself never cancels a post.
        w.dataset()->hooks.beforePost = [](Dataset& ds) {
            applySavingRule(ds, core::session().issuer);
            return true;
        };
        // Captures the window by reference; the button belongs to that window.
        w.addButton("PersonalizareActualizare", [&w] { core::showGridStyle(w.grid(), "ArticolUpdate"); });
    };
    // The issuer's arrangement needs the grid's columns: the row is read first.
    d.shown = [](platform::ListWindow& w) {
        // Opens the dataset if it is not open yet; when that fails, no style is applied.
        if (!w.dataset()->isOpen() && !w.dataset()->open())
            return;
        // Without a saved style the grid keeps its own columns after the warning; the footer mode
        // is set in both cases.
        if (!core::applyLatestGridStyle(w.grid(), "ArticolUpdate"))
            platform::ui().warning("Nu aveti creat Style implicit la ArticolUpdate!");
        w.grid()->setGroupFooterMode(platform::GroupFooterMode::Always);
    };
    return d;
}

platform::ListDescriptor articlePickerDescriptor() {
    platform::ListDescriptor d =
        platform::makeList("TfrmArticolC", "Articole", "select * from articol order by articol", "articol",
                           {"articol"}, "TSPHG");
    // Only four columns are shown; pret_amanunt and discontinued carry the captions given second.
    d.columns = {C{"articol"}, C{"pret_amanunt", "pret_cu_tva"}, C{"cod_art"}, C{"discontinued", "inactiv"}};
    // A new article starts from the editor's current one.
    d.setup = [](platform::ListWindow& w) {
        w.dataset()->hooks.onNewRecord = [](Dataset& ds) {
            // Set before the editor check, so every new row is active even when no editor is open.
            ds.setValue("discontinued", false);
            // With no editor open, or with its dataset closed or empty, only discontinued is set;
            // otherwise the 14 listed fields are copied.
            auto* editor = platform::windows().get<TfrmArticolForma>("TfrmArticolForma");
            Dataset* current = editor ? editor->dsArticol() : nullptr;
            if (!current || !current->isOpen() || current->isEmpty())
                return;
            for (const char* column :
                 {"um", "proc_tva", "grupa_articol", "da_nu_stocabil", "cod_art", "rotunjire_lei",
                  "proc_subventie", "conts_cump", "conta_cump", "conts_chelt", "conta_chelt", "conts_venit",
                  "conta_venit", "data_aparitie"})
                ds.setValue(column, current->value(column));
        };
    };
    return d;
}

} // namespace articles
