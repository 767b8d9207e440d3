/*
 * Produces the UBL e-invoice of a client invoice and records the result in ruvazur.efactura.
 * produce reads and checks the invoice and writes XML only when there are no refusals.
 * generateAndStore wraps produce in a repeatable-read transaction. It first locks any row already
 * sent, then upserts either the XML or the refusal messages.
 */
#include "EInvoice.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"
#include "document/InvoiceReader.h"
#include "document/UblWriter.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace efactura {

namespace {

// One row per date, type and number. The fingerprint is computed by a database function from the
// same key inside the transaction, and a success clears earlier errors.
const char* kStoreXml = R"(
INSERT INTO ruvazur.efactura AS e (data_doc, tip_doc, nr_doc, stare, xml, amprenta, generat_la, generat_de, erori)
VALUES (:data_doc, 'FactCI', :nr_doc, 'generat', :xml, ruvazur.efactura_amprenta(:data_doc, 'FactCI', :nr_doc),
        localtimestamp, :emitent, NULL)
ON CONFLICT (data_doc, tip_doc, nr_doc) DO UPDATE
   SET stare = 'generat', xml = excluded.xml, amprenta = excluded.amprenta, generat_la = excluded.generat_la,
       generat_de = excluded.generat_de, erori = NULL
)";

// A refusal keeps what an earlier attempt produced; an invoice never produced stays 'negenerat'.
const char* kStoreErrors = R"(
INSERT INTO ruvazur.efactura AS e (data_doc, tip_doc, nr_doc, stare, erori)
SELECT :data_doc, 'FactCI', :nr_doc, 'negenerat', :erori
 WHERE EXISTS (SELECT 1 FROM doc d WHERE d.data_doc = :data_doc AND d.tip_doc = 'FactCI' AND d.nr_doc = :nr_doc)
ON CONFLICT (data_doc, tip_doc, nr_doc) DO UPDATE SET erori = excluded.erori
)";

// Once the authority holds the e-invoice it is no longer replaced: a correction is a new invoice.
const char* kSentState = R"(
SELECT stare FROM ruvazur.efactura
 WHERE data_doc = :data_doc AND tip_doc = 'FactCI' AND nr_doc = :nr_doc
   AND stare IN ('trimis', 'in prelucrare', 'acceptat')
   FOR UPDATE
)";

} // namespace

QString Outcome::message() const {
    QStringList lines;
    for (const Refusal& r : refusals)
        lines << r.message;
    return lines.join(QLatin1Char('\n'));
}

Outcome produce(const QSqlDatabase& db, const InvoiceKey& key) {
    Reading reading = readInvoice(db, key);
    Outcome out;
    out.refusals = reading.refusals;
    // writeUbl runs only with no refusals, so a refused outcome has empty XML.
    if (out.refusals.isEmpty())
        out.xml = writeUbl(reading.invoice);
    return out;
}

Outcome generateAndStore(const QSqlDatabase& db, const InvoiceKey& key, const QString& issuer) {
    // The XML and the fingerprint stored beside it must describe the same invoice.
    core::sql::Transaction tx(db, "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    const QVariantMap docKey{{"data_doc", key.dataDoc}, {"nr_doc", key.nrDoc}};
    const QString sent = core::sql::textValue(core::sql::firstRow(db, kSentState, docKey), "stare");
    // A sent invoice returns a single refusal and stores nothing, neither XML nor errors.
    if (!sent.isEmpty()) {
        Outcome out;
        out.refusals.append(
            {"efactura " + key.nrDoc, "stare",
             QString("E-factura facturii %1 are starea „%2” si nu se mai genereaza.").arg(key.nrDoc, sent)});
        return out;
    }
    Outcome out = produce(db, key);
    // ok() also needs non-empty XML, so an empty writeUbl result is stored as errors.
    if (out.ok())
        core::sql::exec(db, kStoreXml,
                        {{"data_doc", key.dataDoc},
                         {"nr_doc", key.nrDoc},
                         {"xml", QString::fromUtf8(out.xml)},
                         {"emitent", issuer}});
    else
        core::sql::exec(db, kStoreErrors,
                        {{"data_doc", key.dataDoc}, {"nr_doc", key.nrDoc}, {"erori", out.message()}});
    // Committed only after the store, so the check, the XML and the fingerprint come from one
    // snapshot.
    tx.commit();
    return out;
}

} // namespace efactura
