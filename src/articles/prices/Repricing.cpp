#include "PriceWindows.h"

#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/RecordNavigator.h"

namespace articles {

using platform::ui;

namespace {

const char* kCreate =
    "create table temp_art as select distinct articol.moneda, max(articol.curs_de_schimb) as "
    "curs_vechi , cast(null as float8) as curs_nou from articol group by articol.moneda having "
    "articol.moneda <> 'Lei' and articol.moneda is not null ;";
const char* kOwner = "ownsTempArt"; // the window's property: this session holds the work table
const char* kBusy =
    "Actualizarea preturilor la curs este deschisa pe alta statie. Reluati dupa ce se inchide "
    "acolo.";

// temp_art is one table for every workstation, so only one repricing runs at a time. The one
// that runs holds a lock of its session, which the server lets go when that session ends: a
// table left behind by a program that ended without closing the window belongs to nobody and
// is made anew, while the table of a repricing still open elsewhere is left alone.
bool takeWorkTable(platform::ListWindow& w) {
    try {
        QSqlDatabase db = core::dmZelto().pgConn();
        if (!w.property(kOwner).toBool()) {
            const QSqlRecord lock =
                core::sql::firstRow(db, "select pg_try_advisory_lock(hashtext('temp_art')) as ok");
            if (!core::sql::boolValue(lock, "ok")) {
                ui().warning(kBusy);
                return false;
            }
            w.setProperty(kOwner, true);
        }
        core::sql::execDirect(db, "drop table if exists temp_art");
        core::sql::execDirect(db, kCreate);
        return true;
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return false;
    }
}

void releaseWorkTable(platform::ListWindow& w) {
    w.dataset()->close();
    if (!w.property(kOwner).toBool())
        return;
    w.setProperty(kOwner, false);
    try {
        QSqlDatabase db = core::dmZelto().pgConn();
        core::sql::execDirect(db, "drop table if exists temp_art");
        core::sql::exec(db, "select pg_advisory_unlock(hashtext('temp_art'))");
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

void reprice(platform::ListWindow& w) {
    if (w.dataset()->isEditing()) {
        ui().warning("Apasati commit sau rollback inainte de actualizare");
        return;
    }
    if (!w.property(kOwner).toBool()) {
        ui().warning(kBusy);
        return;
    }
    try {
        platform::BusyCursor busy;
        core::routines::repriceCurrencyArticles();
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    ui().info("Actualizare incheiata");
}

} // namespace

platform::ListDescriptor repricingDescriptor() {
    platform::ListDescriptor d = platform::makeList("Tfrmarticol_act_pret", "Actualizare preturi la curs",
                                                    "select * from temp_art", "temp_art", {"moneda"}, "T");
    d.columns = {platform::ListColumn{"moneda", "", true}, platform::ListColumn{"curs_vechi", "", true},
                 platform::ListColumn{"curs_nou"}};
    d.setup = [](platform::ListWindow& w) {
        // The currencies are the articles': a row cannot be added.
        w.dataset()->hooks.onNewRecord = [](platform::Dataset& row) { row.cancel(); };
        w.navigator()->setButtonVisible(platform::RecordNavigator::Insert, false);
        w.navigator()->setButtonVisible(platform::RecordNavigator::Delete, false);
        w.addButton("Actualizeaza", [&w] { reprice(w); });
    };
    d.shown = [](platform::ListWindow& w) {
        if (takeWorkTable(w))
            w.dataset()->open();
    };
    d.hidden = [](platform::ListWindow& w) { releaseWorkTable(w); };
    return d;
}

} // namespace articles
