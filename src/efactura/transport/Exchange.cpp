/*
 * Drives the e-invoice work behind the window: uploading invoices, following uploaded ones to the
 * system's verdict, finding an invoice whose upload answer was lost, and listing received supplier
 * invoices. Each operation asks the Client for a network call; its callback stores the outcome
 * through the ledger functions and then reports it. Progress is counted in rounds: begin() adds
 * invoices to the current round, and step() closes one of them. finished is emitted when the
 * running count is back to zero. Uploads wait in a queue that pump() drains, keeping at most six
 * in flight and refilling after each answer.
 */
#include "Exchange.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"

#include <QPointer>
#include <QSqlRecord>

namespace efactura::transport {

namespace {

// Runs a storing step; a database fault becomes the step's message instead of leaving the loop.
template <typename F> QString stored(F&& f) {
    // Only core::DbError is turned into text, with a Romanian prefix so it can stand as the step's
    // message; an empty result means the step stored without a database error, and any other
    // exception leaves the caller.
    try {
        f();
        return {};
    } catch (const core::DbError& e) {
        return "Eroare la salvarea in baza de date: " + e.text();
    }
}

// A callback that does nothing once the exchange is gone (a window closed while answers come).
template <typename F> Client::Done guarded(QObject* owner, F f) {
    // The owner is held through a QPointer, which becomes null when the QObject is destroyed, so
    // an answer that arrives afterwards is dropped without touching the captured object.
    return [owner = QPointer<QObject>(owner), f](const Reply& reply) {
        if (owner)
            f(reply);
    };
}

} // namespace

Exchange::Exchange(const QSqlDatabase& db, const QString& issuer, Client* client, QObject* parent)
    : QObject(parent), m_db(db), m_issuer(issuer), m_client(client) {
    // A tick starts a follow round only when nothing is being counted, so ticks during a long
    // round or an upload batch are skipped rather than stacked.
    connect(&m_followTimer, &QTimer::timeout, this, [this] {
        if (m_running == 0)
            followPending();
    });
}

// A positive interval starts the timer or restarts it with the new period; zero or a negative
// value stops it.
void Exchange::followEvery(int ms) {
    if (ms > 0)
        m_followTimer.start(ms);
    else
        m_followTimer.stop();
}

// Counters reset only when the exchange is idle; otherwise the new invoices join the running
// round. For example, with 2 of 5 done and 3 running, begin(2) reports progress 2 of 7.
void Exchange::begin(int count) {
    if (m_running == 0)
        m_total = m_done = 0;
    m_running += count;
    m_total += count;
    emit progress(m_done, m_total);
    // begin(0) on an idle exchange ends the round at once, so an empty list still reaches
    // finished.
    if (m_running == 0)
        emit finished();
}

// Called once for each invoice counted by begin(); the last call of a round emits finished.
void Exchange::step(const InvoiceKey& key, const QString& state, const QString& message) {
    emit invoiceDone(key, state, message);
    --m_running;
    emit progress(++m_done, m_total);
    if (m_running == 0)
        emit finished();
}

void Exchange::send(const QList<InvoiceKey>& invoices) {
    begin(int(invoices.size()));
    // Without the right, every invoice is still closed through step(), so the round counts down to
    // finished.
    if (!mayUseEFactura(m_db, m_issuer)) {
        for (const InvoiceKey& key : invoices)
            step(key, {}, noRightMessage(m_issuer));
        return;
    }
    m_queue += invoices;
    pump();
}

void Exchange::pump() {
    // As many uploads in flight as the network layer opens lines to one host; each one's database
    // step is short, so the event loop runs between them.
    constexpr int kLines = 6;
    // The line count drops when an upload ends, whether it fails locally or an answer arrives, and
    // that ending schedules another pump().
    while (m_uploading < kLines && !m_queue.isEmpty()) {
        ++m_uploading;
        uploadOne(m_queue.takeFirst());
    }
}

void Exchange::uploadOne(const InvoiceKey& key) {
    Sending sending;
    // beginUpload claims the invoice in the database and returns its XML and a new attempt id. A
    // database fault or a refusal closes the invoice's step without a network call and frees the
    // line it took.
    const QString fault = stored([&] { sending = beginUpload(m_db, key, m_issuer); });
    if (!fault.isEmpty() || !sending.ok()) {
        --m_uploading;
        step(key, {}, fault.isEmpty() ? sending.refusal : fault);
        return;
    }
    // The attempt id is captured so the answer closes the same attempt row that beginUpload
    // opened.
    const qint64 attempt = sending.attempt;
    m_client->upload(
        sending.xml, shopFiscalCode(m_db), guarded(this, [this, key, attempt](const Reply& reply) {
            QString state, message = reply.error;
            QString fault;
            // The upload may have reached the system, so the invoice is kept as submitted in
            // 'necunoscut' instead of being put back; findUnknown and resolveUnknown settle it
            // later.
            if (reply.kind == Reply::Kind::NoAnswer) {
                state = "necunoscut";
                fault = stored([&] { recordLost(m_db, key, attempt, reply.error); });
            } else if (reply.kind == Reply::Kind::Failed) {
                // The state stays empty, so the window shows that the invoice did not move; the
                // ledger puts it back to its state before the attempt.
                fault = stored([&] { recordUnusableAnswer(m_db, key, attempt, reply.error); });
            } else {
                // The parsed answer's error replaces the transport's text. An accepted upload
                // carries the index that later follow rounds ask about.
                const UploadAnswer answer = parseUploadAnswer(reply.body);
                message = answer.error;
                if (answer.ok()) {
                    state = "in prelucrare";
                    fault = stored([&] { recordUploaded(m_db, key, attempt, answer.index); });
                } else if (answer.refused) {
                    fault = stored([&] { recordUploadRefused(m_db, key, attempt, answer.error); });
                } else {
                    fault = stored([&] { recordUnusableAnswer(m_db, key, attempt, answer.error); });
                }
            }
            --m_uploading;
            // A storage fault overrides both the state and the message, so the window never shows
            // a state that was not saved.
            step(key, fault.isEmpty() ? state : QString(), fault.isEmpty() ? message : fault);
            // Posted rather than called, so the next upload starts after this callback has
            // returned instead of inside it.
            QTimer::singleShot(0, this, &Exchange::pump);
        }));
}

void Exchange::followPending() {
    QList<Pending> pending;
    // If reading fails, the list stays empty and begin(0) ends the round at once.
    const QString fault = stored([&] { pending = pendingInvoices(m_db); });
    begin(int(pending.size()));
    for (const Pending& p : pending)
        followOne(p);
}

void Exchange::followOne(const Pending& pending) {
    const InvoiceKey key = pending.key;
    m_client->state(pending.index, guarded(this, [this, key](const Reply& reply) {
                        // A transport failure is written on the invoice's latest attempt; the
                        // invoice stays 'in prelucrare', so the next round asks again.
                        if (!reply.ok()) {
                            stored([&] { recordFollowError(m_db, key, reply.error); });
                            step(key, {}, reply.error);
                            return;
                        }
                        const StateAnswer state = parseStateAnswer(reply.body);
                        if (!state.ok()) {
                            stored([&] { recordFollowError(m_db, key, state.error); });
                            step(key, {}, state.error);
                        } else if (state.state == Processing::Pending) {
                            // Still in processing: nothing is stored, and the invoice is asked
                            // about again in the next round.
                            step(key, "in prelucrare", {});
                        } else if (state.state == Processing::Unreadable) {
                            const QString why = "Sistemul nu a preluat factura: " + state.stare + ".";
                            // The invoice is stored as rejected with download id 0 and no archive,
                            // because there is no verdict to download.
                            const QString fault = stored([&] { recordRejected(m_db, key, 0, {}, why); });
                            step(key, fault.isEmpty() ? "respins" : QString(), fault.isEmpty() ? why : fault);
                        } else {
                            // Any other state is a verdict whose archive must be downloaded before
                            // it is stored.
                            fetchVerdict(key, state);
                        }
                    }));
}

void Exchange::fetchVerdict(const InvoiceKey& key, const StateAnswer& state) {
    const qint64 id = state.downloadId;
    const bool accepted = state.state == Processing::Accepted;
    m_client->download(
        id, guarded(this, [this, key, id, accepted](const Reply& reply) {
            const Archive archive = reply.ok() ? readArchive(reply.body) : Archive{{}, reply.error};
            QString errors, why = archive.error;
            // For a rejection, the first archive entry is parsed for rule errors. Trouble reading
            // them lands in `why` and stops the verdict from being stored. For an acceptance,
            // errors stay empty.
            if (archive.ok() && !accepted) {
                QString unreadable;
                errors = readable(parseRuleErrors(archive.entries.value(0).second, &unreadable));
                why = unreadable;
            }
            // The invoice stays 'in prelucrare' with the problem on its latest attempt, so a later
            // round fetches the verdict again.
            if (!why.isEmpty()) {
                stored([&] { recordFollowError(m_db, key, why); });
                step(key, {}, why);
                return;
            }
            // The whole downloaded ZIP is stored as the invoice's answer.
            const QString fault = stored([&] {
                if (accepted)
                    recordAccepted(m_db, key, id, reply.body);
                else
                    recordRejected(m_db, key, id, reply.body, errors);
            });
            step(key, fault.isEmpty() ? (accepted ? "acceptat" : "respins") : QString(),
                 fault.isEmpty() ? errors : fault);
        }));
}

void Exchange::findUnknown(const InvoiceKey& key, int days) {
    m_client->messages(
        days, shopFiscalCode(m_db), guarded(this, [this, key](const Reply& reply) {
            const MessageList list = reply.ok() ? parseMessageList(reply.body) : MessageList{{}, reply.error};
            QList<Message> candidates;
            // Candidates are sent invoices whose upload index is not yet on any stored invoice
            // row.
            for (const Message& m : list.messages)
                if (m.type == "FACTURA TRIMISA" &&
                    core::sql::firstRow(m_db,
                                        "SELECT 1 AS x FROM ruvazur.efactura WHERE index_incarcare = :idx",
                                        {{"idx", m.uploadIndex}})
                        .isEmpty())
                    candidates << m;
            // A list failure or no candidate reports 0 at once, with the list's error if there is
            // one.
            if (!list.ok() || candidates.isEmpty()) {
                emit unknownFound(key, 0, list.error);
                return;
            }
            // The counters are shared by the candidates' callbacks, and only the last answer
            // reports. With three candidates, left goes 3, 2, 1, 0. When several signed copies
            // name key.nrDoc, the one whose answer arrives last wins; failed downloads only count
            // down.
            auto left = std::make_shared<int>(int(candidates.size()));
            auto found = std::make_shared<qint64>(0);
            for (const Message& m : candidates)
                m_client->download(m.id, guarded(this, [this, key, m, left, found](const Reply& answer) {
                                       const Archive archive =
                                           answer.ok() ? readArchive(answer.body) : Archive{{}, answer.error};
                                       if (archive.ok() &&
                                           readReceivedInvoice(invoiceOf(archive)).number == key.nrDoc)
                                           *found = m.uploadIndex;
                                       if (--*left == 0)
                                           emit unknownFound(key, *found, {});
                                   }));
        }));
}

void Exchange::listReceived(int days) {
    const QString cif = shopFiscalCode(m_db);
    m_client->messages(
        days, cif, guarded(this, [this, days](const Reply& reply) {
            const MessageList list = reply.ok() ? parseMessageList(reply.body) : MessageList{{}, reply.error};
            // The tab still gets the invoices already stored, together with the error.
            if (!list.ok()) {
                emit receivedListed(storedReceived(days), list.error);
                return;
            }
            storeReceived(list.messages, days);
        }));
}

void Exchange::storeReceived(const QList<Message>& messages, int days) {
    QList<Message> missing;
    // Only received invoices whose download id is not yet stored are downloaded.
    for (const Message& m : messages)
        if (m.type == "FACTURA PRIMITA" &&
            core::sql::firstRow(m_db, "SELECT 1 AS x FROM ruvazur.efactura_primita WHERE id_descarcare = :id",
                                {{"id", m.id}})
                .isEmpty())
            missing << m;
    if (missing.isEmpty()) {
        emit receivedListed(storedReceived(days), {});
        return;
    }
    auto left = std::make_shared<int>(int(missing.size()));
    auto errors = std::make_shared<QStringList>();
    // The digits-only code is stored, matching the filter storedReceived uses.
    const QString cif = Client::cifDigits(shopFiscalCode(m_db));
    for (const Message& m : missing) {
        m_client->download(
            m.id, guarded(this, [this, m, cif, days, left, errors](const Reply& reply) {
                const Archive archive = reply.ok() ? readArchive(reply.body) : Archive{{}, reply.error};
                ReceivedInvoice invoice;
                if (archive.ok())
                    invoice = readReceivedInvoice(invoiceOf(archive));
                else
                    invoice.error = archive.error;
                // Failures are gathered per message id, and the other downloads go on.
                if (!invoice.ok()) {
                    *errors << QString("Mesajul %1: %2").arg(m.id).arg(invoice.error);
                } else {
                    const QString fault = stored([&] {
                        // A download id already present is skipped by ON CONFLICT instead of
                        // raising an error. The amount is cast to numeric and the currency is cut
                        // to three characters.
                        core::sql::exec(
                            m_db,
                            "INSERT INTO ruvazur.efactura_primita (id_descarcare, index_incarcare, cif, "
                            "data_creare, detalii, furnizor, cif_furnizor, numar, data_factura, valoare, "
                            "moneda, raspuns, descarcat_la) VALUES (:id, :idx, :cif, :creat, :detalii, "
                            ":furnizor, :cif_furnizor, :numar, :data, CAST(:valoare AS numeric), :moneda, "
                            ":zip, localtimestamp) ON CONFLICT (id_descarcare) DO NOTHING",
                            {{"id", m.id},
                             {"idx", m.uploadIndex},
                             {"cif", cif},
                             {"creat", m.created},
                             {"detalii", m.details},
                             {"furnizor", invoice.supplier},
                             {"cif_furnizor", invoice.supplierCif},
                             {"numar", invoice.number},
                             {"data", invoice.date},
                             {"valoare", invoice.amount},
                             {"moneda", invoice.currency.left(3)},
                             {"zip", reply.body}});
                    });
                    if (!fault.isEmpty())
                        *errors << fault;
                }
                // The last answer reports the whole stored list for the period, with every error
                // on its own line.
                if (--*left == 0)
                    emit receivedListed(storedReceived(days), errors->join('\n'));
            }));
    }
}

QList<Received> Exchange::storedReceived(int days) const {
    QList<Received> out;
    // Newest first, with ties by download id. The amount is read as text, so numeric digits are
    // not passed through a floating-point value.
    for (const QSqlRecord& r : core::sql::rows(
             m_db,
             "SELECT id_descarcare, data_creare, furnizor, cif_furnizor, numar, data_factura, valoare::text "
             "AS valoare, "
             "moneda FROM ruvazur.efactura_primita WHERE cif = :cif AND data_creare >= localtimestamp - "
             "make_interval(days => :zile) ORDER BY data_creare DESC, id_descarcare",
             {{"cif", Client::cifDigits(shopFiscalCode(m_db))}, {"zile", days}})) {
        Received rec;
        rec.downloadId = r.value("id_descarcare").toLongLong();
        rec.created = r.value("data_creare").toDateTime();
        // The last member is left empty, because a stored invoice carries no reading error.
        rec.invoice = {r.value("furnizor").toString(),
                       r.value("cif_furnizor").toString(),
                       r.value("numar").toString(),
                       r.value("data_factura").toDate(),
                       r.value("valoare").toString(),
                       r.value("moneda").toString(),
                       {}};
        out << rec;
    }
    return out;
}

QByteArray Exchange::receivedZip(qint64 downloadId) const {
    return core::sql::firstRow(m_db, "SELECT raspuns FROM ruvazur.efactura_primita WHERE id_descarcare = :id",
                               {{"id", downloadId}})
        .value("raspuns")
        .toByteArray();
}

} // namespace efactura::transport
