/*
 * Describes two list windows field by field: the labour operations, articles flagged
 * da_nu_operatie, and the service works. Each descriptor carries statements, key, columns, filter
 * columns, counter and close guard; the operations' setup also sets the flags of a new article so
 * it is stored as an operation.
 */
#include "OperationWindows.h"

#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/widgets/DataGrid.h"

namespace service {

namespace {}

platform::ListDescriptor operationsDescriptor() {
    using C = platform::ListColumn;
    platform::ListDescriptor d;
    d.windowName = "TfrmArticol_Operatii";
    d.caption = "Operatii";
    d.connection = "conZELTO";
    // Only operations still in use; the same statement is the active one.
    d.sql = "select * from articol  where da_nu_operatie and not discontinued order by articol ";
    d.activeSql = d.sql;
    d.queryOnShow = true;
    d.table = "articol";
    d.key = {"articol"};
    d.columns = {C{"articol"},
                 C{"cod_art"},
                 C{"um"},
                 C{"proc_tva"},
                 C{"pret_vanz_lei", "", false, ",0.00"},
                 C{"grupa_articol"},
                 C{"gr_chelt_ven_postc"},
                 C{"timp_unitar"},
                 C{"discontinued"}};
    // The filter searches article and code, with the typed text trimmed.
    d.filterColumns = {"articol", "cod_art"};
    d.trimFilter = true;
    d.counter = true;
    d.closeGuard = platform::kCloseGuard;
    d.helpPage = "frmServiceOperatii.htm";
    // Picker per column: unit, VAT rate, article group and cost group, each copying the picked
    // value into the same-named column.
    d.pickers = {
        {"um", "TfrmUm", {{"um", "um"}}},
        {"proc_tva", "TfrmTVA", {{"proc_tva", "proc_tva"}}},
        {"grupa_articol", "TfrmGrupa_articol", {{"grupa_articol", "grupa_articol"}}},
        {"gr_chelt_ven_postc", "TfrmGr_Chelt_Ven_Postc", {{"gr_chelt_ven_postc", "gr_chelt_ven_postc"}}}};
    d.setup = [](platform::ListWindow& w) {
        w.resize(1160, 600);
        w.grid()->setMaxLength("articol", 80);
        // An operation is not stocked and is offered on no partner document; the rest of the
        // article row takes the database's defaults.
        w.dataset()->hooks.onNewRecord = [](platform::Dataset& ds) {
            for (const char* column :
                 {"da_nu_stocabil", "da_nu_serial_no", "apare_furn", "apare_client", "apare_cump_casa",
                  "da_nu_produs_finit", "da_nu_component", "discontinued"})
                ds.setValue(column, false);
            // Set after the false flags: a new operation appears in the catalogue listing and is
            // an operation, which puts it in this window's own statement.
            ds.setValue("da_nu_listare_catalog", true);
            ds.setValue("da_nu_operatie", true);
        };
    };
    return d;
}

platform::ListDescriptor serviceWorksDescriptor() {
    platform::ListDescriptor d;
    d.windowName = "TfrmLucrare_service";
    d.caption = "Lucrari service";
    // Active and inactive statements split the works on discontinued; the window starts on the
    // active ones.
    d.activeSql = "select * from lucrare_service where not discontinued order by lucrare_service";
    d.inactiveSql = "select * from lucrare_service where discontinued order by lucrare_service";
    d.sql = d.activeSql;
    d.queryOnShow = true;
    d.table = "lucrare_service";
    d.key = {"lucrare_service"};
    d.columns = {platform::ListColumn{"lucrare_service"}, platform::ListColumn{"discontinued"}};
    d.filterColumns = {"lucrare_service"};
    d.trimFilter = true;
    d.counter = true;
    d.counterSpacing = platform::CounterSpacing::Double;
    d.closeGuard = platform::kCloseGuard;
    d.setup = [](platform::ListWindow& w) { w.resize(560, 520); };
    return d;
}

} // namespace service
