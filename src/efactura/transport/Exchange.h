#pragma once

// What the e-invoice window's buttons call: send invoices, follow them to the system's verdict,
// and read the supplier invoices the shop received. Every network step is asynchronous; each
// invoice's outcome is stored as soon as its answer comes, and reported through the signals.

#include "Answers.h"
#include "Client.h"
#include "Ledger.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTimer>

namespace efactura::transport {

// A supplier invoice as the received-invoices tab lists it.
struct Received {
    qint64 downloadId = 0;
    QDateTime created;
    ReceivedInvoice invoice;
};

class Exchange : public QObject {
    Q_OBJECT
public:
    Exchange(const QSqlDatabase& db, const QString& issuer, Client* client, QObject* parent = nullptr);

    // Sends these generated invoices; refused ones are reported at once and not sent.
    void send(const QList<InvoiceKey>& invoices);
    // Asks the state of every invoice being processed; fetches and stores the verdicts.
    void followPending();
    // Looks for an invoice left 'necunoscut' among the invoices the system accepted in the last
    // `days` days (their signed copies name the invoice); reports the upload index found, 0 when
    // none, for the user to decide with resolveUnknown().
    void findUnknown(const InvoiceKey& key, int days);
    // Follows the pending invoices by itself this often while the window is open (0 stops);
    // a round still running is not doubled.
    void followEvery(int ms);
    // Lists the received invoices of the last `days` days (1 to 60), downloading the new ones.
    void listReceived(int days);
    // The stored ZIP of a received invoice (as the system sent it); empty when not downloaded.
    QByteArray receivedZip(qint64 downloadId) const;

    int running() const { return m_running; }

signals:
    // One invoice's step done: its new state, or the Romanian reason it did not move.
    void invoiceDone(const efactura::InvoiceKey& key, const QString& state, const QString& message);
    void progress(int done, int total);
    void finished();
    void unknownFound(const efactura::InvoiceKey& key, qint64 uploadIndex, const QString& error);
    void receivedListed(const QList<efactura::transport::Received>& invoices, const QString& error);

private:
    void pump();
    void uploadOne(const InvoiceKey& key);
    void followOne(const Pending& pending);
    void fetchVerdict(const InvoiceKey& key, const StateAnswer& state);
    void storeReceived(const QList<Message>& messages, int days);
    QList<Received> storedReceived(int days) const;
    void begin(int count);
    void step(const InvoiceKey& key, const QString& state, const QString& message);

    QTimer m_followTimer;
    QSqlDatabase m_db;
    QString m_issuer;
    Client* m_client;
    QList<InvoiceKey> m_queue; // waiting for a free line: the window stays responsive for many
    int m_uploading = 0;
    int m_running = 0;
    int m_total = 0;
    int m_done = 0;
};

} // namespace efactura::transport
