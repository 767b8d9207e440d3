/*
 * Builds and registers the vehicle-card list window. registryWindow sets the fields shared by
 * registry grids: the pgConn connection, the query used as both full and active query, refresh on
 * Query, the counter, the close guard, the help page and a setup step that only sizes the window.
 * vehicleCardsDescriptor starts from that, adds the card columns and pickers, and wraps the setup
 * so that it also adds a button opening the history of the current card.
 */
#include "VehicleCards.h"

#include "platform/lists/ListWindow.h"
#include "vehicles/history/VehicleHistory.h"

namespace vehicles {

platform::ListDescriptor registryWindow(const QString& window, const QString& caption, const QString& sql,
                                        const QString& table, const QStringList& key, const QString& help) {
    platform::ListDescriptor d;
    d.windowName = window;
    d.caption = caption;
    d.connection = "pgConn";
    d.sql = sql;
    d.activeSql = sql;
    d.queryRefreshes = true;
    d.table = table;
    d.key = key;
    d.counter = true;
    d.closeGuard = platform::kCloseGuard;
    d.helpPage = help;
    // Descriptors that need more setup wrap this lambda rather than replace it, as below, or the
    // window loses its size.
    d.setup = [](platform::ListWindow& w) { w.resize(1180, 600); };
    return d;
}

platform::ListDescriptor vehicleCardsDescriptor() {
    using C = platform::ListColumn;
    platform::ListDescriptor d =
        registryWindow("TfrmFisa_Auto", "Fisa Auto", "select * from fisa_auto order by id_auto", "fisa_auto",
                       {"id_auto"}, "frmParcFisaAuto.htm");
    d.columns = {C{"id_auto"},         C{"marca"},       C{"model"},       C{"tip_motor"},
                 C{"tip_caroserie"},   C{"nr_auto"},     C{"proprietar"},  C{"utilizator"},
                 C{"serie_caroserie"}, C{"serie_motor"}, C{"cod_culoare"}, C{"obs"}};
    // Any of the four model columns picks a whole model.
    const platform::PickCopy model{{"marca", "marca"},
                                   {"model", "model"},
                                   {"tip_motor", "tip_motor"},
                                   {"tip_caroserie", "tip_caroserie"}};
    for (const char* column : {"marca", "model", "tip_motor", "tip_caroserie"})
        d.pickers << platform::ListPicker{column, "TfrmModel_Auto", model};
    // Owner and user both pick from the partner window, but each copies partener into its own
    // column.
    d.pickers << platform::ListPicker{"proprietar", "TfrmPartener", {{"proprietar", "partener"}}}
              << platform::ListPicker{"utilizator", "TfrmPartener", {{"utilizator", "partener"}}}
              << platform::ListPicker{"cod_culoare", "TfrmAuto_Culoare", {{"cod_culoare", "cod_culoare"}}};
    // The earlier setup is captured by value because the returned descriptor outlives this
    // function's d; the new lambda runs it first.
    const auto sized = d.setup;
    d.setup = [sized](platform::ListWindow& w) {
        sized(w);
        w.addButton("Istoric Auto", [&w] {
            // A card being typed is saved first, so that the history is of a card that exists.
            platform::Dataset* ds = w.dataset();
            // checkBrowseMode is never reached on an empty list; when it returns false, the
            // history does not open.
            if (ds->isEmpty() || !ds->checkBrowseMode())
                return;
            showVehicleHistory(ds->value("id_auto").toString());
        });
    };
    return d;
}

void registerCardWindows() {
    platform::registerList(vehicleCardsDescriptor());
}

} // namespace vehicles
