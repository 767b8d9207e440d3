/*
 * Describes the partner code lists, each built by codeList from makeList and then adjusted, and
 * the window that corrects da_nu_persoana_juridica. In that window, "Cauta" runs the database
 * function for the chosen period, which fills corectie_pj, and the grid rereads it. "Modifica"
 * clears the flag for each selected partner, one statement at a time, then proposes again. The
 * date boxes are found by object name, so the names given in setup must match those read in shown
 * and in the proposal.
 */
#include "PartnerLists.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateBox.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace partners {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListWindow;
using C = platform::ListColumn;
using platform::kInactiv;

namespace {

const char* const kCorrectionQuestion =
    "Sigur doriti updatarea da_nu_persoana_juridica la randurile selectate?";
const char* const kCorrectionDone = "S-a updatat da_nu_persoana_juridica pentru partenerii selectati!";

ListDescriptor codeList(const QString& window, const QString& caption, const QString& sql,
                        const QString& table, const QString& traits, const QList<C>& columns) {
    // The table is passed both as the edited table and as the one-element table list. The traits
    // string is passed through unchanged.
    ListDescriptor d = platform::makeList(window, caption, sql, table, {table}, traits);
    d.columns = columns;
    return d;
}

ListDescriptor pricePolicies() {
    ListDescriptor d = codeList("TfrmPolitica_Pret", "Politica pret",
                                "select * from politica_pret order by politica_pret", "politica_pret", "THSP",
                                {C{"politica_pret", "PoliticaPret"}.required(),
                                 C{"politica_pret_den", "DenumirePoliticaPret"}, kInactiv});
    d.noDelete = true;
    d.rereadAfterSave = true;
    d.closeGuard = "Tastati Commit sau RollBack...";
    return d;
}

ListDescriptor volumeCommissions() {
    ListDescriptor d = codeList("TfrmComis_volum_vinz_client", "Comision volum vanzari client",
                                "select * from comis_volum_vinz_client order by comis_volum_vinz_client",
                                "comis_volum_vinz_client", "THSPN",
                                {C{"comis_volum_vinz_client", "ComisVolumVinzClient"}.required(),
                                 C{"proc_comis", "%Comis"}, kInactiv});
    d.rereadAfterSave = true;
    d.closeGuard = "Tastati Comit sau RollBack..";
    return d;
}

ListDescriptor deliveryModes() {
    return codeList("TfrmModLivrareMarfa", "Mod livrare marfa",
                    "select * from mod_livrare_marfa order by mod_livrare_marfa;", "mod_livrare_marfa",
                    "THSPN", {C{"mod_livrare_marfa", "ModLivrareMarfa"}.required(), kInactiv});
}

ListDescriptor transferKinds() {
    // No table is named and the list is read-only.
    ListDescriptor d = codeList("TfrmTip_transfer_marfa", "Tip transfer marfa",
                                "select * from tip_transfer_marfa order by tip_transfer_marfa", {}, "SP",
                                {C{"tip_transfer_marfa", "TipTransferMarfa"}, kInactiv});
    d.readOnly = true;
    return d;
}

ListDescriptor delayCommissions() {
    // This list names its key column explicitly, and its discontinued column is declared as a
    // required column rather than through kInactiv.
    ListDescriptor d =
        codeList("TfrmComisNrZileInt", "Comisioane pe zile intarziere",
                 "select * from comis_nr_zile_int order by nr_zile_int;", "comis_nr_zile_int", "SGR",
                 {C{"nr_zile_int", "NrZileIntarziere"}.required(), C{"proc_comis", "%Comis"},
                  C{"discontinued", "Inactiv"}.required()});
    d.key = {"nr_zile_int"};
    return d;
}

platform::DateBox* dateBox(const QString& name, QWidget* parent) {
    auto* edit = new platform::DateBox(parent);
    edit->setObjectName(name);
    // Dates before the session's zero date cannot be chosen.
    edit->setMinimumDate(core::Session::zeroDate());
    return edit;
}

ListDescriptor legalPersonCorrection() {
    ListDescriptor d =
        platform::makeList("TfrmCorectareDaNuPersoanaJuridica", "Corectare da_nu_persoana_juridica",
                           "select * from corectie_pj;", {}, {}, "T");
    d.readOnly = true;
    d.navigator = false;
    d.okButton = false;
    // Nothing is read until the first "Cauta", and "Cauta" fills corectie_pj before reading it.
    d.refreshOnShow = false; // read at the first "Cauta"
    d.columns = {C{"partener"}, C{"cod_cci"}, C{"da_nu_persoana_juridica"}};
    // The grid allows several selected rows so that "Modifica" can act on all of them. The buttons
    // capture the window by reference, and they are children of it.
    d.setup = [](ListWindow& w) {
        auto* period = new QGroupBox("Perioada", &w);
        auto* row = new QHBoxLayout(period);
        row->addWidget(new QLabel("DataInceput", period));
        row->addWidget(dateBox("DataInceput", period));
        row->addWidget(new QLabel("Data de sfirsit", period));
        row->addWidget(dateBox("DataSfarsit", period));
        row->addStretch(1);
        w.topArea()->addWidget(period);
        w.grid()->setMultiSelect(true);
        w.addButton("Cauta", [&w] { proposeLegalPersonCorrections(w); });
        w.addButton("Modifica", [&w] { correctSelectedLegalPersons(w); });
    };
    d.shown = [](ListWindow& w) {
        // Each showing resets the period, from the accounting close date to today.
        w.findChild<platform::DateBox*>("DataInceput")->setDate(core::session().accountingCloseDate);
        w.findChild<platform::DateBox*>("DataSfarsit")->setDate(platform::ui().today());
    };
    return d;
}

void reread(Dataset* ds) {
    // Refreshes an open dataset, or opens it the first time, since the list is not read on show.
    if (ds->isOpen())
        ds->refresh();
    else
        ds->open();
}

} // namespace

void proposeLegalPersonCorrections(ListWindow& w) {
    // The busy cursor lasts through the reread. A database error is shown and the grid is reread
    // anyway.
    platform::BusyCursor busy;
    try {
        core::sql::exec(core::dmZelto().pgConn(),
                        "SELECT o_corectare_da_nu_persoana_juridica(:pdata_incep, :pdata_sf)",
                        {{"pdata_incep", w.findChild<platform::DateBox*>("DataInceput")->date()},
                         {"pdata_sf", w.findChild<platform::DateBox*>("DataSfarsit")->date()}});
    } catch (const core::DbError& e) {
        platform::ui().error("Eroare " + e.text());
    }
    reread(w.dataset());
}

void correctSelectedLegalPersons(ListWindow& w) {
    if (!platform::ui().question(kCorrectionQuestion))
        return;
    Dataset* ds = w.dataset();
    QString failure;
    {
        platform::BusyCursor busy;
        // Grid row numbers are used as dataset positions. A move that fails ends the loop without
        // a message, and the first database error ends it with the partner's name kept for later.
        for (const int row : w.grid()->selectedRows()) {
            if (!ds->moveTo(row))
                break;
            const QString partner = ds->value("partener").toString();
            try {
                // Each partner is written at once: those before a failure stay corrected.
                core::sql::exec(
                    core::dmZelto().pgConn(),
                    "update partener set da_nu_persoana_juridica=false where partener =:partener;",
                    {{"partener", partner}});
            } catch (const core::DbError& e) {
                failure = "Eroare:  " + partner + " " + e.text();
                break;
            }
        }
    }
    platform::ui().info(kCorrectionDone);
    // corectie_pj holds the flags as they were proposed: the proposal is made again, as "Cauta"
    // makes it, so that the grid shows the partners as they are now.
    proposeLegalPersonCorrections(w);
    // The error is shown last, after the proposal has been made again and the grid reread.
    if (!failure.isEmpty())
        platform::ui().error(failure);
}

QList<ListDescriptor> partnerListDescriptors() {
    // The lists in the order they are returned.
    return {pricePolicies(), volumeCommissions(), deliveryModes(),
            transferKinds(), delayCommissions(),  legalPersonCorrection()};
}

} // namespace partners
