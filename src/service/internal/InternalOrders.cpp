/*
 * Builds the list-window descriptors for the internal orders, their parent-order picker, the order
 * groups, the booking to-do list with its operation types and the destination correction, and
 * registers them. Each descriptor carries its statement, columns, pickers and row hooks; its setup
 * lambda adds widgets once the ListWindow exists, and its shown lambda runs on every show. In the
 * two order windows the search bar replaces the window's statement through searchOrders. The
 * destination correction runs in order: correctDestinations takes a PostgreSQL advisory lock,
 * rebuilds the shared temp_cordest table and shows the window modally, and its "Corecteaza" button
 * calls applyDestinationCorrections, which writes the corrections into com_int with one update.
 */
#include "InternalOrders.h"

#include "OrderSearch.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace service {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListWindow;
using C = platform::ListColumn;

namespace {

// Registry names of the windows this file fetches again by name; kOrders is read by currentOrder
// and by the refresh that closes correctDestinations.
const char* kOrders = "TfrmCom_int";
const char* kToDoList = "TfrmToDoListAgTurismRezervare";
const char* kCorrection = "TfrmCorectieDestinatie";
// Base statement of both order windows; each search replaces it with OrderSearch::statement.
const char* kAllOrders = "select * \nfrom com_int \norder by com_int";
// One order's to-do rows; the joins bring the operation's scv, the sort key, and the order's name
// and dates. :com_int is bound before each query by bindParams, and a null order matches no row
// because "= null" is never true in SQL.
const char* kToDoListSql =
    "select to_do_list_ag_turism_rezervare.*, \n       to_do_list_tip_op_rezervare.scv,\n"
    "       com_int.den_comanda, com_int.data_incep, com_int.data_sf\n"
    "from to_do_list_ag_turism_rezervare\n"
    "left outer join to_do_list_tip_op_rezervare on to_do_list_ag_turism_rezervare.operatie = "
    "to_do_list_tip_op_rezervare.operatie\n"
    "left outer join com_int on to_do_list_ag_turism_rezervare.com_int = com_int.com_int\n"
    "where to_do_list_ag_turism_rezervare.com_int = :com_int\n"
    "order by to_do_list_ag_turism_rezervare.com_int,\n         to_do_list_tip_op_rezervare.scv";
const char* kMissingCorrection =
    "Trebuie sa corectati toate informatiile (DestinatieCorectata,TaraCorectata,OrasCorectat) !";

// The transport modes offered by the grid's drop-down, read again by reloadTransportModes.
void addTransportModes(ListWindow& w) {
    // Parented to the window so it is destroyed with it; the object name is how
    // reloadTransportModes finds it. It is not opened here, so the drop-down is empty until the
    // first reload.
    auto* modes = new Dataset(core::TdmZelto::kPgConn, &w);
    modes->setObjectName("transportModes");
    modes->setSql("select *\nfrom to_do_list_mod_transport\nwhere not discontinued\n"
                  "order by to_do_list_mod_transport\n;");
    // The lambda reads the dataset on each call, so a refresh shows new modes without touching the
    // grid; a closed dataset yields an empty list because isOpen is tested in the loop condition.
    w.grid()->setCellChoices("to_do_list_mod_transport", [modes] {
        QStringList out;
        const int c = modes->fieldIndex("to_do_list_mod_transport");
        for (int r = 0; modes->isOpen() && r < modes->recordCount(); ++r)
            out << modes->fieldValue(r, c).toString();
        return out;
    });
}

// First call opens the modes, later calls refresh them; runs after every order search and on every
// show of the operation types.
void reloadTransportModes(ListWindow& w) {
    auto* modes = w.findChild<Dataset*>("transportModes");
    if (modes->isOpen())
        modes->refresh();
    else
        modes->open();
}

// The order search above the grid, beside the window's " Filtru " box when it has one.
OrderSearch* addOrderSearch(ListWindow& w, const QStringList& columns) {
    // Parented to the window, which is how orderSearch finds it again with findChild.
    auto* search = new OrderSearch(columns, &w);
    auto* row = new QHBoxLayout;
    row->addWidget(search, 1);
    // With a filter box the window's own box is moved out of the top area and beside the search,
    // so both sit on one row; index 0 puts that row above everything else.
    if (QLineEdit* filter = w.filterEdit()) {
        QWidget* box = filter->parentWidget();
        w.topArea()->removeWidget(box);
        row->addWidget(box);
    }
    w.topArea()->insertLayout(0, row);
    return search;
}

// Run as the shown hook of both order windows, so typing starts in the search text.
void focusSearch(ListWindow& w) {
    orderSearch(w)->textEdit()->setFocus();
}

// The order list's current com_int, or a null QVariant when that window has not been created, its
// dataset is closed, or it has no rows.
QVariant currentOrder() {
    auto* orders = platform::windows().get<ListWindow>(kOrders);
    Dataset* ds = orders ? orders->dataset() : nullptr;
    return ds && ds->isOpen() && !ds->isEmpty() ? ds->value("com_int") : QVariant();
}

// The partner picker shows the role it picks for.
void pickCustomer(Dataset& order) {
    // The partner picker's answer fills the order's partener column.
    platform::pickInto("TfrmPartener", order, {{"partener", "partener"}}, "client");
}

ListDescriptor orderList() {
    // The list stays empty until the first search.
    ListDescriptor d =
        platform::makeList(kOrders, "Comenzi interne", kAllOrders, "com_int", {"com_int"}, "THPG");
    d.filterColumns = {"com_int", "den_comanda", "eu_punct_lucru"};
    d.filterCaption = "Filtru";
    d.columns = {C{"com_int", "ComInt"},
                 C{"den_comanda", "DenumireComanda"},
                 C{"data_incep", "DataInceput"},
                 C{"data_sf", "DataSfarsit"},
                 C{"com_int_sup", "ComIntSup"},
                 C{"gr_com_int", "GrComInt"},
                 C{"tip_com_int", "TipComInt"},
                 C{"data_confirmare_decont", "DataConfirmareDecont", false, "dd.MM.yyyy HH:mm"},
                 C{"partener", "Partener"},
                 C{"da_nu_voucher", "Vou"},
                 C{"conts_gest", "ContsGest"},
                 C{"conta_gest", "ContaGest"},
                 C{"tara_destinatie", "TaraDestinatie"},
                 C{"oras_destinatie", "OrasDestinatie"},
                 C{"to_do_list_mod_transport", "ToDoListModTransport"},
                 C{"aeroport_destinatie", "AeroportDestinatie"},
                 C{"loc", "Loc"},
                 C{"tip_centru_cost", "TipCentruCost"},
                 C{"da_nu_regie", "Regie"},
                 C{"moneda", "Moneda"},
                 C{"eu_punct_lucru", "EuPunctLucru"},
                 C{"tara_plecare", "TaraPlecare"},
                 C{"oras_plecare", "OrasPlecare"},
                 C{"aeroport_plecare", "AeroportPlecare"},
                 C{"nume_hotel", "NumeHotel"},
                 C{"val_comanda", "ValComanda"},
                 C{"proc_regie_controlat", "Coef2"},
                 C{"nr_ore_manopera", "NrOreManopera"},
                 C{"obs_aproviz", "Observatii"},
                 C{"cant_lans", "Cant"},
                 C{"da_nu_in_postcalcul", "Postcalcul"},
                 C{"da_nu_returnare_piese_inlocuite", "Turism"},
                 C{"data_sf_estimata", "DataSfarsitEstimata"},
                 C{"data_sf_initiala", "DataSfarsitInitiala", true},
                 C{"data_emitere", "DataEmitere"},
                 C{"emitent_com_int", "Responsabil"},
                 C{"discontinued", "Discontinued"}};
    // A new order takes the session's work point, or an empty value when there is none, and the
    // session's issuer as responsible.
    d.newRow = [](Dataset& ds) {
        ds.setValue("eu_punct_lucru", core::session().workPointOrEmpty());
        ds.setValue("emitent_com_int", core::session().issuer);
    };
    // Shared by both account columns: picking from TfrmConta in either column fills conts_gest
    // from conts and conta_gest from conta together.
    const platform::PickCopy accounts{{"conts_gest", "conts"}, {"conta_gest", "conta"}};
    d.pickers = {{"com_int_sup", "TfrmCom_int_sup", {{"com_int_sup", "com_int"}}},
                 {"gr_com_int", "TfrmGr_com_int", {{"gr_com_int", "gr_com_int"}}},
                 {"conts_gest", "TfrmConta", accounts},
                 {"conta_gest", "TfrmConta", accounts},
                 {"eu_punct_lucru", "TfrmEu_punct_lucru", {{"eu_punct_lucru", "eu_punct_lucru"}}},
                 {"loc", "TfrmLoc", {{"loc", "loc"}}},
                 {"moneda", "TfrmMoneda", {{"moneda", "moneda"}}}};
    // Runs once per window: size, partner picker, transport modes, search bar, the two buttons and
    // the grid layout save/restore bar.
    d.setup = [](ListWindow& w) {
        w.resize(1240, 700);
        w.grid()->setPickerButton("partener", "TfrmPartener", pickCustomer);
        addTransportModes(w);
        OrderSearch* search = addOrderSearch(w, {"com_int"});
        // After every search the transport modes are read again, so modes added elsewhere show up
        // in the drop-down.
        QObject::connect(search, &OrderSearch::searchRequested, &w, [&w] {
            searchOrders(w);
            reloadTransportModes(w);
        });
        w.addButton("ToDoList AgTurismRezervare", [] { showBookingToDoList(); });
        w.addButton("Corectii Destinatii", [] { correctDestinations(); });
        w.addBarWidget(
            new core::GridExportBar(w.grid(), "ComInt", "Salvare/Restaurare Mod Prezentare Grid", &w));
    };
    d.shown = focusSearch;
    return d;
}

// Picker for com_int_sup: a two-column list without navigator, searchable by code or name.
ListDescriptor parentOrders() {
    ListDescriptor d = platform::makeList("TfrmCom_int_sup", "Comenzi interne superioare", kAllOrders,
                                          "com_int", {"com_int"}, "TPG");
    d.navigator = false;
    d.columns = {C{"com_int", "ComInt"}, C{"den_comanda", "DenumireComanda"}};
    d.setup = [](ListWindow& w) {
        OrderSearch* search = addOrderSearch(w, {"com_int", "den_comanda"});
        // Every grid column filter is cleared first, so a filter set on the last result cannot
        // hide rows of the new one.
        QObject::connect(search, &OrderSearch::searchRequested, &w, [&w] {
            for (const QString& column : w.grid()->columnFilters().keys())
                w.grid()->clearColumnFilter(column);
            searchOrders(w);
        });
    };
    d.shown = focusSearch;
    return d;
}

ListDescriptor orderGroups() {
    ListDescriptor d = platform::makeList("TfrmGr_com_int", "Grupe comenzi interne",
                                          "select * \nfrom gr_com_int  \norder by gr_com_int", "gr_com_int",
                                          {"gr_com_int"}, "THSP");
    d.columns = {C{"gr_com_int", "GrComInt"}.text(20), C{"discontinued", "inactiv"}};
    return d;
}

// Read-only list; setup builds the transport-mode choices once and every show reloads them.
ListDescriptor bookingOperationTypes() {
    ListDescriptor d =
        platform::makeList("TfrmToDoListTipOpRezervare", "Operatii ToDoList rezervare",
                           "select *\nfrom to_do_list_tip_op_rezervare\norder by scv", {}, {}, "TSP");
    d.readOnly = true;
    d.helpPage = "frmToDoListTipOpRezervare.htm";
    d.columns = {C{"scv", "scv"},
                 C{"operatie", "operatie"},
                 C{"da_nu_operatie_principala", "OperatiePrincipala"},
                 C{"nr_zile_fata_de_referinta", "NrZileFataDeReferinta"},
                 C{"da_nu_referinta_data_incep", "ReferintaDataInceput"},
                 C{"to_do_list_mod_transport", "ToDoListModTransport"}};
    d.setup = addTransportModes;
    d.shown = reloadTransportModes;
    return d;
}

ListDescriptor bookingToDoList() {
    // Keyed by order and operation, so each operation appears at most once per order.
    ListDescriptor d = platform::makeList(kToDoList, "ToDoList AgTurismRezervare", kToDoListSql,
                                          "to_do_list_ag_turism_rezervare", {"com_int", "operatie"}, "TSG");
    d.columns = {C{"scv", "scv", true},
                 C{"operatie", "de rezolvat"}.text(100),
                 C{"data_limita_rezolvare", "data limita rezolvare"},
                 C{"data_rezolvare", "rezolvat"},
                 C{"agent_rezolvat", "cine a rezolvat"}.text(100),
                 C{"obs", "observatii"},
                 C{"den_comanda", "rezervare", true},
                 C{"data_incep", "plecare", true},
                 C{"data_sf", "sosire", true}};
    // Bound before each query, so reopening the list follows whatever order is current in the
    // order list at that moment.
    d.bindParams = [](Dataset& ds) { ds.setParam("com_int", currentOrder()); };
    // A new row belongs to the order the list was queried for, copied from the bound parameter
    // rather than looked up again.
    d.newRow = [](Dataset& ds) { ds.setValue("com_int", ds.param("com_int")); };
    d.pickers = {{"operatie", "TfrmToDoListTipOpRezervare", {{"operatie", "operatie"}}}};
    d.setup = [](ListWindow& w) {
        // The label's object name lets the shown hook find it to write the current issuer, e.g.
        // "Agent " followed by the session's issuer.
        auto* agent = new QLabel(&w);
        agent->setObjectName("agent");
        platform::markAsData(agent);
        w.topArea()->addWidget(agent);
        // The operation's number and the order's columns come from the joins.
        w.dataset()->hooks.afterPost = [](Dataset& ds) { ds.refresh(); };
    };
    d.shown = [](ListWindow& w) {
        w.findChild<QLabel*>("agent")->setText("Agent " + core::session().issuer);
    };
    return d;
}

// Refuses a correction row until all three corrected values are typed.
bool correctionComplete(Dataset& ds) {
    for (const char* column : {"gr_com_int_corectat", "tara_destinatie_corectat", "oras_destinatie_corectat"})
        if (ds.value(column).toString().trimmed().isEmpty()) {
            platform::ui().warning(kMissingCorrection);
            return false;
        }
    return true;
}

ListDescriptor destinationCorrection() {
    // Key scv is the row number given in prepareCorrectionTable; without an OK button the window
    // closes by accept only through "Corecteaza".
    ListDescriptor d = platform::makeList(kCorrection, "Corectii Destinatii", "select * from temp_cordest",
                                          "temp_cordest", {"scv"}, "TSG");
    d.okButton = false;
    d.navigator = false; // the rows are the orders' destinations: corrected, never added
    d.columns = {C{"gr_com_int", "Destinatie", true},
                 C{"tara_destinatie", "Tara", true},
                 C{"oras_destinatie", "Oras", true},
                 C{"gr_com_int_corectat", "DestinatieCorectata"}.text(20),
                 C{"tara_destinatie_corectat", "TaraCorectata"},
                 C{"oras_destinatie_corectat", "OrasCorectat"}};
    d.setup = [](ListWindow& w) {
        // Every post of a correction row must pass correctionComplete first.
        w.dataset()->hooks.beforePost = correctionComplete;
        w.addButton("Corecteaza", [&w] { applyDestinationCorrections(w); });
    };
    return d;
}

// The correction's work table is one for every workstation: whoever corrects holds this
// session lock from before the table is made anew until the correction window closes.
class CorrectionLock {
public:
    // pg_try_advisory_lock answers at once with true or false instead of waiting; the lock belongs
    // to this connection's session, keyed by the hash of the table name, so every workstation
    // competes for the same key.
    CorrectionLock() {
        m_held = core::sql::boolValue(core::sql::firstRow(core::dmZelto().pgConn(), kTry), "locked");
    }
    // Unlocks only a lock this object took, so a refused attempt never releases another session's
    // lock.
    ~CorrectionLock() {
        if (!m_held)
            return;
        try {
            core::sql::exec(core::dmZelto().pgConn(), "select pg_advisory_unlock(hashtext('temp_cordest'))");
        } catch (const core::DbError&) {
            // The lock went with a lost connection.
        }
    }
    // Not copyable, so a held lock is released exactly once.
    CorrectionLock(const CorrectionLock&) = delete;
    CorrectionLock& operator=(const CorrectionLock&) = delete;
    bool held() const { return m_held; }

private:
    static constexpr const char* kTry = "select pg_try_advisory_lock(hashtext('temp_cordest')) as locked";
    bool m_held = false;
};

// Rebuilds the work table from nothing each time: the drop may fail harmlessly, the create then
// gives the fixed seven columns with scv as key.
void prepareCorrectionTable() {
    const QSqlDatabase db = core::dmZelto().pgConn();
    try {
        core::sql::execDirect(db, "drop table if exists temp_cordest;");
    } catch (const core::DbError&) {
        // Made anew below all the same.
    }
    core::sql::execDirect(
        db, "CREATE TABLE temp_cordest(   scv integer,  gr_com_int varchar(20),  tara_destinatie text,  "
            "oras_destinatie text,  gr_com_int_corectat varchar(20),  tara_destinatie_corectat text,  "
            "oras_destinatie_corectat text,  CONSTRAINT temp_cordest_pkey PRIMARY KEY (scv))");
    // One row per distinct destination triple of com_int, leaving out orders whose country and
    // city are both null or both empty; row_number gives scv 1, 2, 3…, and the three corrected
    // columns start null. Example: two orders at (G1, RO, Cluj) and one at (G1, RO, Iasi) give two
    // rows.
    core::sql::exec(
        db,
        "insert into temp_cordest (select scv,gr_com_int,tara_destinatie,oras_destinatie,gr_com_int_corectat,"
        "tara_destinatie_corectat,oras_destinatie_corectat from      (      select *,row_number() over() as "
        "scv  "
        "     from         (          select distinct gr_com_int,tara_destinatie,oras_destinatie,null as "
        "gr_com_int_corectat,null as tara_destinatie_corectat,null as oras_destinatie_corectat          from "
        "com_int          where (not(tara_destinatie is null and oras_destinatie is null))           and "
        "(not(tara_destinatie ='' and oras_destinatie =''))       order by tara_destinatie,oras_destinatie) "
        "as a "
        "     ) as b order by tara_destinatie,oras_destinatie)");
}

} // namespace

// Finds the first OrderSearch child; addOrderSearch makes exactly one per order window.
OrderSearch* orderSearch(ListWindow& window) {
    return window.findChild<OrderSearch*>();
}

void searchOrders(ListWindow& window) {
    // The busy cursor lasts while the statement runs.
    const platform::BusyCursor busy;
    const OrderSearch* search = orderSearch(window);
    // The window's statement becomes the search's, run with its :pattern and, for open orders,
    // :data_inchidere.
    window.runStatement(search->statement(), search->params());
}

void showBookingToDoList() {
    // The to-do list's bindParams reads the order list's current order when the list queries.
    platform::windows().showModal(kToDoList);
}

void correctDestinations() {
    auto* window = platform::windows().get<ListWindow>(kCorrection);
    try {
        // Declared inside the try so its destructor runs when the block ends, after the modal
        // window closes or when a DbError leaves it; the lock thus covers the whole correction.
        const CorrectionLock lock;
        if (!lock.held()) {
            platform::ui().warning(kCorrectionBusy);
            return;
        }
        // Closed before the table is dropped and made again, so the window does not keep rows of
        // the previous table.
        window->dataset()->close();
        {
            const platform::BusyCursor busy;
            prepareCorrectionTable();
        }
        platform::ui().execModal(window);
        // Closed again so the next correction reads the new table from the start.
        window->dataset()->close();
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        return;
    }
    // The orders show their corrected destinations.
    if (auto* orders = platform::windows().get<ListWindow>(kOrders); orders && orders->dataset()->isOpen())
        orders->dataset()->refresh();
}

bool applyDestinationCorrections(ListWindow& window) {
    // A row still in edit is posted first, passing through correctionComplete; a refused post
    // stops before anything is written.
    if (!window.dataset()->checkBrowseMode())
        return false;
    try {
        // An order changes only when its three current values equal a row's original values, where
        // "is not distinct from" lets null match null, and that row has all three corrected values
        // set; e.g. an order with a null city matches the row with a null city.
        core::sql::exec(
            core::dmZelto().pgConn(),
            "update com_int set gr_com_int=gr_com_int_corectat,                 "
            "tara_destinatie=tara_destinatie_corectat,                 "
            "oras_destinatie=oras_destinatie_corectat  "
            "from temp_cordest where (com_int.gr_com_int is not distinct from temp_cordest.gr_com_int)   and "
            "(com_int.tara_destinatie is not distinct from temp_cordest.tara_destinatie)   and "
            "(com_int.oras_destinatie is not distinct from temp_cordest.oras_destinatie)   and "
            "(gr_com_int_corectat "
            "is not null) and (tara_destinatie_corectat is not null) and (oras_destinatie_corectat is not "
            "null)");
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        return false;
    }
    // Closes the modal window, so correctDestinations continues and refreshes the order list.
    window.accept();
    return true;
}

// The six descriptors of this file, in the order they are registered.
QList<ListDescriptor> internalOrderDescriptors() {
    return {orderList(),       parentOrders(),          orderGroups(),
            bookingToDoList(), bookingOperationTypes(), destinationCorrection()};
}

void registerInternalOrderWindows() {
    for (const ListDescriptor& d : internalOrderDescriptors())
        platform::registerList(d);
}

} // namespace service
