#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

class QSqlDatabase;

namespace efactura {

// A client invoice (tip_doc 'FactCI') is named by its date and number.
struct InvoiceKey {
    QDate dataDoc;
    QString nrDoc;
    bool operator==(const InvoiceKey&) const = default;
};

// Why an invoice cannot become an e-invoice: the record and field to fix, and the Romanian message.
struct Refusal {
    QString record;
    QString field;
    QString message;
};

struct Outcome {
    QByteArray xml; // UBL 2.1 in UTF-8; empty when refused
    QList<Refusal> refusals;
    bool ok() const { return refusals.isEmpty() && !xml.isEmpty(); }
    // The refusals' messages, one per line.
    QString message() const;
};

// Reads the invoice, checks what the e-invoice needs and writes it. Stores nothing.
Outcome produce(const QSqlDatabase& db, const InvoiceKey& key);

// produce(), then records the outcome in ruvazur.efactura in one transaction: state 'generat' with
// the XML and its fingerprint, or the refusals as the row's errors (an XML produced before is kept).
Outcome generateAndStore(const QSqlDatabase& db, const InvoiceKey& key, const QString& issuer);

} // namespace efactura
