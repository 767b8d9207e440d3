#pragma once

// What the program records of its exchanges with the e-invoice system, one function per step.
// Each step is one statement or one transaction, so that a step interrupted leaves the invoice
// in the state of the last step finished.

#include "efactura/EInvoice.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QSqlDatabase;

namespace efactura::transport {

// Whether the issuer may authorise the program and send e-invoices.
bool mayUseEFactura(const QSqlDatabase& db, const QString& issuer);
QString noRightMessage(const QString& issuer);
// The shop's fiscal code.
QString shopFiscalCode(const QSqlDatabase& db);

struct Sending {
    qint64 attempt = 0;
    QByteArray xml;
    QString refusal; // why it is not sent
    bool ok() const { return refusal.isEmpty(); }
};
// Marks a generated (or rejected) invoice 'trimis' and opens its attempt, before anything goes
// out; an invoice sent and not rejected is refused.
Sending beginUpload(const QSqlDatabase& db, const InvoiceKey& key, const QString& issuer);
// The system took it: 'in prelucrare' with its upload index.
void recordUploaded(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, qint64 index);
// The system refused the upload: the invoice is as before, with the refusal as its errors.
void recordUploadRefused(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, const QString& error);
// The answer could not be used: the invoice is as before; only the attempt keeps the error.
void recordUnusableAnswer(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt,
                          const QString& error);
// The answer never came: 'necunoscut', and it is not sent again until the user decides.
void recordLost(const QSqlDatabase& db, const InvoiceKey& key, qint64 attempt, const QString& error);

struct Pending {
    InvoiceKey key;
    qint64 index = 0;
};
// Invoices the system is processing.
QList<Pending> pendingInvoices(const QSqlDatabase& db);
// The system's verdict with its ZIP: 'acceptat', or 'respins' with the errors readable.
void recordAccepted(const QSqlDatabase& db, const InvoiceKey& key, qint64 downloadId, const QByteArray& zip);
void recordRejected(const QSqlDatabase& db, const InvoiceKey& key, qint64 downloadId, const QByteArray& zip,
                    const QString& errors);
// A problem while following an invoice: kept on its latest attempt only.
void recordFollowError(const QSqlDatabase& db, const InvoiceKey& key, const QString& error);

// The user's decision on an invoice left 'necunoscut': the system's index when its list shows the
// upload ('in prelucrare'), or none to allow sending it again ('generat').
void resolveUnknown(const QSqlDatabase& db, const InvoiceKey& key, qint64 index);

} // namespace efactura::transport
