#pragma once

// The e-invoice system's answers read into values. Each reader is a pure function of the bytes
// received: it returns what the answer says, or a Romanian message saying why it could not be read.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace efactura::transport {

struct UploadAnswer {
    qint64 index = 0;     // index_incarcare when the system took the invoice
    QString error;        // the system's refusal, or why the answer could not be read
    bool refused = false; // the system answered and refused (ExecutionStatus 1)
    bool ok() const { return error.isEmpty(); }
};
UploadAnswer parseUploadAnswer(const QByteArray& body);

enum class Processing { Pending, Accepted, Rejected, Unreadable };
struct StateAnswer {
    Processing state = Processing::Pending;
    qint64 downloadId = 0; // the answer's ZIP, for Accepted and Rejected
    QString stare;         // as the system wrote it
    QString error;
    bool ok() const { return error.isEmpty(); }
};
StateAnswer parseStateAnswer(const QByteArray& body);

struct Message {
    QDateTime created;
    QString cif;
    qint64 uploadIndex = 0;
    QString details;
    QString type;  // FACTURA TRIMISA, FACTURA PRIMITA, ERORI FACTURA or a buyer's message
    qint64 id = 0; // what descarcare takes
};
struct MessageList {
    QList<Message> messages;
    QString error; // empty also when the system says there are no messages
    bool ok() const { return error.isEmpty(); }
};
MessageList parseMessageList(const QByteArray& body);

// The entries of a ZIP received from the system, by name, read in memory only.
struct Archive {
    QList<QPair<QString, QByteArray>> entries;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
Archive readArchive(const QByteArray& zip);

// One fault in the system's error file: the rule broken and what it says.
struct RuleError {
    QString rule;
    QString text;
};
// The faults listed in a rejected invoice's error file; empty with `error` set when unreadable.
QList<RuleError> parseRuleErrors(const QByteArray& errorXml, QString* error = nullptr);
// "rule: text", one fault a line.
QString readable(const QList<RuleError>& errors);

// What the received-invoices list shows of a supplier's invoice.
struct ReceivedInvoice {
    QString supplier;
    QString supplierCif;
    QString number;
    QDate date;
    QString amount;
    QString currency;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
ReceivedInvoice readReceivedInvoice(const QByteArray& ublXml);

// The invoice in a ZIP the system signed (the entry that is not the signature).
QByteArray invoiceOf(const Archive& archive);

} // namespace efactura::transport
