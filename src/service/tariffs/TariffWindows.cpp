/*
 * Builds the list description for the insurer labour-tariff window: the query and table, a
 * three-column key, the column formats, the filterable columns, the pickers to other registered
 * windows and a setup step. The setup resizes the window and, when the partner window is
 * registered, puts a cell button on the insurer column. That button writes the chosen partner into
 * the current tariff row.
 */
#include "TariffWindows.h"

#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

namespace service {

platform::ListDescriptor tariffDescriptor() {
    using C = platform::ListColumn;
    platform::ListDescriptor d;
    d.windowName = "TfrmTarif_Asigurator";
    d.caption = "Tarife Asiguratori";
    d.connection = "conZELTO";
    d.sql = "select * from tarif_asigurator order by asigurator,tip_operatie";
    // The active query starts as the full query, ordered by insurer and then operation type.
    d.activeSql = d.sql;
    d.queryOnShow = true;
    d.table = "tarif_asigurator";
    // A row is identified by all three columns together, so one insurer and operation type may
    // hold one tariff for each labour-price group.
    d.key = {"asigurator", "tip_operatie", "gr_pret_manopera_service"};
    d.columns = {C{"asigurator"},
                 C{"tip_operatie"},
                 C{"gr_pret_manopera_service"},
                 C{"tarif_lei", "", false, ",0.00"},
                 C{"tarif_mon", "", false, ",0.00"},
                 C{"moneda"},
                 C{"data_tarif_lei"}};
    d.filterColumns = {"asigurator", "tip_operatie"};
    d.trimFilter = true;
    d.counter = true;
    d.okButton = false;
    d.closeGuard = platform::kCloseGuard;
    d.helpPage = "frmServiceTarifAsigurator.htm";
    // Each copy pair is {target column, source column}: picking an operation type writes the
    // picked row's grupa_articol into tip_operatie.
    d.pickers = {{"tip_operatie", "TfrmGrupa_articol", {{"tip_operatie", "grupa_articol"}}},
                 {"gr_pret_manopera_service",
                  "TfrmGr_pret_manopera_service",
                  {{"gr_pret_manopera_service", "gr_pret_manopera_service"}}},
                 {"moneda", "TfrmMoneda", {{"moneda", "moneda"}}}};
    d.setup = [](platform::ListWindow& w) {
        w.resize(980, 560);
        // The insurer comes from the partner picker, which leaves the tariff alone when it
        // hands back no partner.
        if (!platform::windows().isRegistered("TfrmPartener"))
            return;
        w.grid()->setCellButton("asigurator", [](platform::Dataset& ds) {
            platform::Dataset* chosen = platform::pickRow("TfrmPartener", "asigurator");
            // A cancelled pick, a closed dataset or an empty one leaves the row untouched.
            if (!chosen || !chosen->isOpen() || chosen->isEmpty())
                return;
            const QVariant partner = chosen->value("partener");
            // Short-circuit order: an empty partner returns before edit() is tried, and edit() is
            // called only when the row is not already being edited. A failed edit() also leaves
            // the row as it was.
            if (partner.toString().isEmpty() || (!ds.isEditing() && !ds.edit()))
                return;
            ds.setValue("asigurator", partner);
        });
    };
    return d;
}

} // namespace service
