/*
 * Writes rows into the action log over the native connection and builds the audit hooks of the
 * turnover-history lists, whose log callback turns the affected row into a note and hands it to
 * logDatabaseAction.
 */
#include "ActionLog.h"

#include "Sql.h"
#include "TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"

#include <QLocale>

namespace core {

void logDatabaseAction(const QString& action, const QString& note) {
    const Session& s = session();
    // The timestamp comes from the workstation, not the server; a session without a work point
    // stores null in eu_punct_lucru.
    sql::exec(dmZelto().pgConn(),
              "insert into actiuni_baza_date (data_actiune,actiune,emitent,eu_punct_lucru,obs) "
              "values (:pdata,cast(:pactiune as varchar(50)),:pemitent,:peu_punct_lucru,"
              "cast(:pobs as varchar(50)))",
              {{"pdata", platform::ui().now()},
               {"pactiune", action},
               {"pemitent", s.issuer},
               {"peu_punct_lucru", s.workPoint ? QVariant(*s.workPoint) : QVariant()},
               {"pobs", note}});
}

platform::ListAudit turnoverAudit(const QString& table) {
    platform::ListAudit audit;
    audit.saved = "adaugare/modificare in " + table;
    audit.deleted = "stergere in " + table;
    audit.log = [](const platform::Dataset& ds, const QString& action) {
        QStringList note;
        // Only a partner's table has this column; fieldIndex is -1 on the company's, so there the
        // note starts at the date.
        if (ds.fieldIndex("partener") >= 0)
            note << ds.value("partener").toString();
        note << QLocale::system().toString(ds.value("data_schimbare_plafon").toDate(), QLocale::ShortFormat)
             << (ds.value("da_nu_tva_la_incasare").toBool() ? "True" : "False")
             << ds.value("cifra_afaceri").toString();
        logDatabaseAction(action, note.join(' '));
    };
    return audit;
}

} // namespace core
