/*
 * Describes the seven vehicle code lists, each built by one helper, and registers all of them. The
 * helper takes the key from the first column and writes three statements over the table, all with
 * the same order: the non-discontinued rows, the discontinued rows, and the opening statement,
 * which is either the first of these or every row. The body-type list then has its active
 * statement replaced by the opening one and its inactive statement cleared.
 */
#include "VehicleLists.h"

#include "platform/lists/ListWindow.h"

namespace vehicles {

namespace {

// A member of the family told on the colour list: "Query" and "QueryInactive" over the
// member's table, the counter and the closing guard.
platform::ListDescriptor member(const QString& window, const QString& caption, const QString& connection,
                                const QString& table, const QString& order, bool startActive, bool translate,
                                QList<platform::ListColumn> columns) {
    platform::ListDescriptor d;
    d.windowName = window;
    d.caption = caption;
    d.connection = connection;
    d.table = table;
    // The key is the first column, so columns must not be empty; every call in this file puts the
    // code column first.
    d.key = {columns.first().name};
    d.columns = columns;
    d.activeSql = QString("select * from %1 where not discontinued order by %2").arg(table, order);
    d.inactiveSql = QString("select * from %1 where discontinued order by %2").arg(table, order);
    // startActive chooses what the list opens on. Colours, for example, open on their
    // non-discontinued rows only, while fuels open on every row, discontinued ones included.
    d.sql = startActive ? d.activeSql : QString("select * from %1 order by %2").arg(table, order);
    d.translate = translate;
    d.counter = true;
    d.closeGuard = platform::kCloseGuard;
    return d;
}

} // namespace

QList<platform::ListDescriptor> vehicleListDescriptors() {
    using C = platform::ListColumn;
    QList<platform::ListDescriptor> out;
    out << member(
        "TfrmAuto_Culoare", "Culoare", "pgConn", "auto_culoare", "cod_culoare, den_culoare", true, true,
        {C{"cod_culoare", "CodCuloare"}, C{"den_culoare", "DenumireCuloare"}, C{"discontinued", "Inactiv"}});

    platform::ListDescriptor body =
        member("TfrmTip_Caroserie", "Tip Caroserie", "conZELTO", "tip_caroserie", "tip_caroserie", false,
               false, {C{"tip_caroserie", ""}, C{"discontinued", ""}});
    body.activeSql = body.sql; // "Query" re-reads every body type
    // With this statement cleared, body types have no discontinued-only statement at all.
    body.inactiveSql.clear();
    out << body;

    out << member("TfrmCombustibil", "Combustibil", "pgConn", "combustibil", "combustibil", false, true,
                  {C{"combustibil", "Combustibil"}, C{"discontinued", "Inactiv"}});
    out << member("TfrmGr_pret_manopera_service", "Grupe pret manopera service", "conZELTO",
                  "gr_pret_manopera_service", "gr_pret_manopera_service", true, false,
                  {C{"gr_pret_manopera_service", ""}, C{"discontinued", ""}});
    out << member("TfrmAuto_Gr_Clasificare", "Grupe clasificare", "pgConn", "auto_gr_clasificare",
                  "auto_gr_clasificare", false, true,
                  {C{"auto_gr_clasificare", "GrupaClasificare"}, C{"discontinued", "Inactiv"}});
    out << member("TfrmAuto_Alimentare", "Alimentare", "pgConn", "auto_alimentare", "auto_alimentare", false,
                  true, {C{"auto_alimentare", ""}, C{"discontinued", ""}});
    out << member("TfrmAuto_Dimensiune_Anvelopa", "Dimensiuni anvelope", "pgConn", "auto_dimensiune_anvelopa",
                  "auto_dimensiune_anvelopa", false, true,
                  {C{"auto_dimensiune_anvelopa", "Dimensiune"}, C{"discontinued", "Inactiv"}});
    return out;
}

void registerVehicleLists() {
    // Each of the seven descriptors is registered under its own window name.
    for (const platform::ListDescriptor& d : vehicleListDescriptors())
        platform::registerList(d);
}

} // namespace vehicles
