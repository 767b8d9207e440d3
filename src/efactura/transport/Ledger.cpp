/*
 * Keeps the database record of each invoice's e-invoice submission: ruvazur.efactura holds its
 * current state and last answer, and ruvazur.efactura_incercare holds one row per upload attempt.
 * beginUpload moves a 'generat' or 'respins' invoice to 'trimis' and opens an attempt. The
 * upload's outcome then closes that attempt through recordUploaded, recordUploadRefused,
 * recordUnusableAnswer or recordLost, each in its own transaction. Uploaded invoices stay 'in
 * prelucrare' until recordAccepted or recordRejected stores the verdict; lost ones stay
 * 'necunoscut' until resolveUnknown.
 */
#include "Ledger.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/Transaction.h"

#include <QSqlDatabase>
#include <QSqlRecord>

namespace efactura::transport {

namespace {

// Adds the key's date and number under the names that kThisInvoice's placeholders use.
QVariantMap keyParams(const InvoiceKey& key, QVariantMap more = {}) {
    more.insert("data_doc", key.dataDoc);
    more.insert("nr_doc", key.nrDoc);
    return more;
}

// Selects the one invoice, with the document type fixed to 'FactCI'.
const char* kThisInvoice = "data_doc = :data_doc AND tip_doc = 'FactCI' AND nr_doc = :nr_doc";

// A missing index or an empty error is written as a typed null, so those columns stay NULL rather
// than holding 0 or an empty text.
void closeAttempt(const QSqlDatabase& db, qint64 attempt, const QString& state, const QVariant& index,
                  const QString& error) {
    core::sql::exec(db,
                    "UPDATE ruvazur.efactura_incercare SET stare = :stare, index_incarcare = :idx, "
                    "raspuns_la = localtimestamp, eroare = :eroare WHERE id = :id",
                    {{"stare", state},
                     {"idx", index.isValid() ? index : QVariant(QMetaType::fromType<qint64>())},
                     {"eroare", error.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : error},
                     {"id", attempt}});
}

// The invoice's state before the attempt, for an attempt that changed nothing at the system.
void restoreBefore(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, const QVariant& errors) {
    // Acts only while the invoice is still 'trimis' and the attempt belongs to it. A null `errors`
    // keeps the invoice's earlier errors through coalesce, while a text replaces them.
    core::sql::exec(
        db,
        "UPDATE ruvazur.efactura e SET stare = i.stare_anterioara, "
        "erori = coalesce(CAST(:erori AS text), e.erori) FROM ruvazur.efactura_incercare i "
        "WHERE i.id = :id AND e.stare = 'trimis' AND e.data_doc = i.data_doc "
        "AND e.tip_doc = i.tip_doc AND e.nr_doc = i.nr_doc AND i.data_doc = :data_doc AND i.nr_doc = :nr_doc",
        keyParams(key, {{"id", attempt}, {"erori", errors}}));
}

// An upload that reached the system, or may have: it is the invoice's submission from now on,
// sent when its attempt began, and what an earlier submission brought back is superseded.
void markSubmitted(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, const QString& state,
                   const QVariant& index) {
    // The submission time is taken from the attempt's start, not from when the answer came; the
    // earlier verdict, download id and errors are cleared.
    core::sql::exec(
        db,
        QString("UPDATE ruvazur.efactura SET stare = :stare, index_incarcare = :idx, "
                "trimis_la = (SELECT incercare_la FROM ruvazur.efactura_incercare WHERE id = :id), "
                "id_descarcare = NULL, raspuns_la = NULL, raspuns = NULL, erori = NULL WHERE %1")
            .arg(kThisInvoice),
        keyParams(key, {{"stare", state}, {"idx", index}, {"id", attempt}}));
}

} // namespace

bool mayUseEFactura(const QSqlDatabase& db, const QString& issuer) {
    return core::sql::boolValue(
        core::sql::firstRow(db,
                            "SELECT da_nu_acces_efactura FROM ruvazur.emitent_efactura WHERE emitent = :e",
                            {{"e", issuer}}),
        "da_nu_acces_efactura");
}

QString noRightMessage(const QString& issuer) {
    return QString("Emitentul %1 nu are dreptul de a autoriza sau trimite e-facturi.").arg(issuer);
}

QString shopFiscalCode(const QSqlDatabase& db) {
    // With several rows, the lowest code is taken, so the result stays the same between calls.
    return core::sql::textValue(core::sql::firstRow(db, "SELECT cod_cci FROM eu ORDER BY cod_cci LIMIT 1"),
                                "cod_cci");
}

Sending beginUpload(const QSqlDatabase& db, const InvoiceKey& key, const QString& issuer) {
    // The transaction and FOR UPDATE lock the row. A second upload of the same invoice waits, then
    // reads 'trimis' and is refused.
    core::sql::Transaction tx(db);
    const QSqlRecord row = core::sql::firstRow(
        db, QString("SELECT stare, xml FROM ruvazur.efactura WHERE %1 FOR UPDATE").arg(kThisInvoice),
        keyParams(key));
    const QString state = core::sql::textValue(row, "stare");
    Sending out;
    // A missing row also gives an empty state and is refused as not generated.
    if (state.isEmpty() || state == "negenerat") {
        out.refusal = QString("Factura %1 nu are e-factura generata.").arg(key.nrDoc);
        return out;
    }
    // Only 'generat' and 'respins' may be sent; 'trimis', 'in prelucrare', 'necunoscut' and
    // 'acceptat' are all refused.
    if (state != "generat" && state != "respins") {
        out.refusal = QString("Factura %1 a fost deja trimisa (starea „%2”) si nu se trimite din nou.")
                          .arg(key.nrDoc, state);
        return out;
    }
    out.xml = core::sql::textValue(row, "xml").toUtf8();
    // The attempt keeps the state from before, so restoreBefore can put it back if the upload
    // changes nothing.
    out.attempt = core::sql::execFirstRow(
                      db,
                      "INSERT INTO ruvazur.efactura_incercare (data_doc, nr_doc, emitent, "
                      "stare_anterioara) VALUES (:data_doc, :nr_doc, :emitent, :stare) RETURNING id",
                      keyParams(key, {{"emitent", issuer}, {"stare", state}}))
                      .value("id")
                      .toLongLong();
    // Only the state: what the last upload left (a rejection's errors and answer) stays until
    // this one is known to have reached the system.
    core::sql::exec(db, QString("UPDATE ruvazur.efactura SET stare = 'trimis' WHERE %1").arg(kThisInvoice),
                    keyParams(key));
    tx.commit();
    return out;
}

void recordUploaded(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, qint64 index) {
    core::sql::Transaction tx(db);
    // The attempt and the invoice both take the index, so follow rounds can ask about it.
    closeAttempt(db, attempt, "in prelucrare", index, {});
    markSubmitted(db, key, attempt, "in prelucrare", index);
    tx.commit();
}

void recordUploadRefused(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt,
                         const QString& error) {
    core::sql::Transaction tx(db);
    // The attempt is closed as 'refuzat', and the invoice goes back to its earlier state with the
    // refusal as its errors.
    closeAttempt(db, attempt, "refuzat", {}, error);
    restoreBefore(db, key, attempt, error);
    tx.commit();
}

void recordUnusableAnswer(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt,
                          const QString& error) {
    core::sql::Transaction tx(db);
    closeAttempt(db, attempt, "eroare", {}, error);
    // A null errors value keeps whatever the invoice had before, because nothing new is known
    // about it.
    restoreBefore(db, key, attempt, QVariant(QMetaType::fromType<QString>()));
    tx.commit();
}

void recordLost(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, const QString& error) {
    core::sql::Transaction tx(db);
    closeAttempt(db, attempt, "necunoscut", {}, error);
    // Submitted with no index: the invoice leaves 'trimis' but cannot be followed until
    // resolveUnknown gives it one.
    markSubmitted(db, key, attempt, "necunoscut", QVariant(QMetaType::fromType<qint64>()));
    tx.commit();
}

QList<Pending> pendingInvoices(const QSqlDatabase& db) {
    QList<Pending> out;
    // Oldest submission first, then by date and number.
    for (const QSqlRecord& r :
         core::sql::rows(db, "SELECT data_doc, nr_doc, index_incarcare FROM ruvazur.efactura "
                             "WHERE stare = 'in prelucrare' AND tip_doc = 'FactCI' "
                             "ORDER BY trimis_la, data_doc, nr_doc"))
        out << Pending{{r.value("data_doc").toDate(), r.value("nr_doc").toString()},
                       r.value("index_incarcare").toLongLong()};
    return out;
}

namespace {

void recordVerdict(const QSqlDatabase& db, const InvoiceKey& key, const QString& state, qint64 downloadId,
                   const QByteArray& zip, const QString& errors) {
    core::sql::Transaction tx(db);
    const QVariantMap params =
        keyParams(key, {{"stare", state},
                        {"idd", downloadId},
                        {"zip", zip},
                        {"erori", errors.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : errors}});
    // Only an invoice still being processed takes a verdict: a late answer changes nothing else.
    const int changed = core::sql::exec(
        db,
        QString("UPDATE ruvazur.efactura SET stare = :stare, id_descarcare = :idd, raspuns = :zip, "
                "raspuns_la = localtimestamp, erori = :erori WHERE stare = 'in prelucrare' AND %1")
            .arg(kThisInvoice),
        params);
    // The latest attempt, by highest id, takes the verdict only when the invoice row changed; an
    // answer for an invoice no longer being processed changes nothing.
    if (changed)
        core::sql::exec(
            db,
            QString("UPDATE ruvazur.efactura_incercare SET stare = :stare, raspuns_la = localtimestamp, "
                    "eroare = :erori WHERE id = (SELECT max(id) FROM ruvazur.efactura_incercare "
                    "WHERE %1)")
                .arg(kThisInvoice),
            params);
    tx.commit();
}

} // namespace

void recordAccepted(const QSqlDatabase& db, const InvoiceKey& key, qint64 downloadId, const QByteArray& zip) {
    recordVerdict(db, key, "acceptat", downloadId, zip, {});
}

void recordRejected(const QSqlDatabase& db, const InvoiceKey& key, qint64 downloadId, const QByteArray& zip,
                    const QString& errors) {
    recordVerdict(db, key, "respins", downloadId, zip, errors);
}

// Only the latest attempt's error is written; the invoice's state and errors stay as they are.
void recordFollowError(const QSqlDatabase& db, const InvoiceKey& key, const QString& error) {
    core::sql::exec(
        db,
        QString("UPDATE ruvazur.efactura_incercare SET eroare = :eroare WHERE id = (SELECT max(id) FROM "
                "ruvazur.efactura_incercare WHERE %1)")
            .arg(kThisInvoice),
        keyParams(key, {{"eroare", error}}));
}

void resolveUnknown(const QSqlDatabase& db, const InvoiceKey& key, qint64 index) {
    core::sql::Transaction tx(db);
    // A positive index puts the invoice back into processing with that index, where follow rounds
    // pick it up. Zero or less returns it to 'generat' to be sent again, and closes the attempt as
    // 'eroare'. Nothing changes unless the invoice is still 'necunoscut'.
    const QVariantMap params =
        keyParams(key, {{"idx", index > 0 ? QVariant(index) : QVariant(QMetaType::fromType<qint64>())},
                        {"stare", index > 0 ? "in prelucrare" : "generat"}});
    if (core::sql::exec(db,
                        QString("UPDATE ruvazur.efactura SET stare = :stare, index_incarcare = :idx "
                                "WHERE stare = 'necunoscut' AND %1")
                            .arg(kThisInvoice),
                        params))
        core::sql::exec(
            db,
            QString(
                "UPDATE ruvazur.efactura_incercare SET stare = CASE WHEN CAST(:idx AS bigint) IS NULL THEN "
                "'eroare' ELSE 'in prelucrare' END, index_incarcare = :idx WHERE id = (SELECT "
                "max(id) FROM ruvazur.efactura_incercare WHERE %1)")
                .arg(kThisInvoice),
            params);
    tx.commit();
}

} // namespace efactura::transport
