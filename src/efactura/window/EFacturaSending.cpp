/*
 * Connects the e-invoice list window's sending buttons to a transport::Exchange and gathers its
 * asynchronous answers. The constructor builds a Client over the environment's token file and an
 * Exchange on the shop database, then connects four Exchange signals to it. sendSelected,
 * followNow and checkUnknown start work; onInvoiceDone, onProgress, onUnknownFound and onFinished
 * receive the results. During a round, m_sending, m_notSent, m_notFollowed and m_userFollows
 * gather what happened, and onFinished reports them and resets them. The list is reread through
 * refreshKeepingRow, so the user's current row stays current.
 */
#include "EFacturaSending.h"

#include "EFacturaWindow.h"
#include "core/data/DbError.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "efactura/transport/Authoriser.h"
#include "efactura/transport/Exchange.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"

#include <QDir>

#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace efactura {

using platform::ListWindow;
using platform::ui;

namespace {

// These are object names looked up in the window; they match the captions given in
// EFacturaWindow's addSendingButtons.
const char* const kGuardedButtons[] = {"Trimite", "Verifica necunoscut", "Autorizare e-Factura"};

transport::TokenStore tokenStore(const transport::Endpoint& endpoint) {
    return transport::TokenStore(endpoint.environment);
}

// "reason:\n  invoice, invoice" per reason: one expired authorisation is said once, not per invoice.
QString grouped(const QList<std::pair<QString, QStringList>>& reasons) {
    // Each block is the comma-joined invoices, a colon, a line break and then the reason, and
    // blocks are split by a blank line. Two invoices refused for reason R make the single block
    // "F1, F2:\nR".
    QStringList parts;
    for (const auto& [reason, invoices] : reasons)
        parts << invoices.join(", ") + ":\n" + reason;
    return parts.join("\n\n");
}

void addReason(QList<std::pair<QString, QStringList>>& reasons, const QString& reason,
               const QString& invoice) {
    // A linear search keeps reasons in first-seen order; a reason already listed only gains the
    // invoice.
    for (auto& [known, invoices] : reasons)
        if (known == reason) {
            invoices << invoice;
            return;
        }
    reasons.append({reason, {invoice}});
}

// How far back the authority's list is searched for an upload whose answer was lost.
int daysSince(const QDateTime& sentAt) {
    // An upload three days ago gives 3 + 1 = 4 days, so the sending day itself is searched. With
    // no sending time the search falls back to 60 days. The clamp turns a future time into 1 and
    // anything older into 60.
    const qint64 days = sentAt.isValid() ? sentAt.date().daysTo(ui().today()) + 1 : 60;
    return int(std::clamp<qint64>(days, 1, 60));
}

} // namespace

Transmission::Transmission(ListWindow& window) : QObject(&window), m_window(window) {
    // The object name is what transmission() finds this object by.
    setObjectName("transmisie_efactura");
    const transport::Endpoint endpoint = transport::Endpoint::fromEnvironment();
    m_client = new transport::Client(endpoint, tokenStore(endpoint), this);
    m_exchange = new transport::Exchange(core::dmZelto().pgConn(), core::session().issuer, m_client, this);
    connect(m_exchange, &transport::Exchange::invoiceDone, this, &Transmission::onInvoiceDone);
    connect(m_exchange, &transport::Exchange::progress, this, &Transmission::onProgress);
    connect(m_exchange, &transport::Exchange::finished, this, &Transmission::onFinished);
    connect(m_exchange, &transport::Exchange::unknownFound, this, &Transmission::onUnknownFound);
    // Starting a running single-shot timer restarts it, so a burst of answers ends in one refresh
    // 300 ms after the last.
    m_refresh.setSingleShot(true);
    // Answers for many invoices come close together: the list is read again a few times a second
    // at most, not once per answer.
    m_refresh.setInterval(300);
    connect(&m_refresh, &QTimer::timeout, this, &Transmission::refreshKeepingRow);
    try {
        // A database error while checking the right counts as no right, so the guarded buttons are
        // disabled once the window is shown.
        m_mayUse = transport::mayUseEFactura(core::dmZelto().pgConn(), core::session().issuer);
    } catch (const core::DbError&) {
        m_mayUse = false;
    }
}

Transmission::~Transmission() = default;

// Runs from startFollowing, when the window is shown, by which time the buttons exist.
void Transmission::disableWithoutRight() {
    if (m_mayUse)
        return;
    for (const char* caption : kGuardedButtons)
        if (auto* button = m_window.findChild<QPushButton*>(caption)) {
            button->setEnabled(false);
            button->setToolTip(transport::noRightMessage(core::session().issuer));
        }
}

void Transmission::sendSelected() {
    platform::Dataset* ds = m_window.dataset();
    if (!ds->isOpen() || ds->isEmpty() || !ds->checkBrowseMode())
        return;
    if (!m_mayUse) {
        ui().warning(transport::noRightMessage(core::session().issuer));
        return;
    }
    const QList<InvoiceKey> keys = chosenInvoices(m_window);
    // The keys are recorded before sending so onInvoiceDone can tell these answers apart from
    // answers produced by following.
    m_sending += keys;
    m_exchange->send(keys);
}

void Transmission::followNow() {
    // This makes onFinished report invoices whose state could not be learned; automatic following
    // stays silent about them.
    m_userFollows = true;
    m_exchange->followPending();
}

void Transmission::checkUnknown() {
    platform::Dataset* ds = m_window.dataset();
    if (!ds->isOpen() || ds->isEmpty() || !ds->checkBrowseMode())
        return;
    const InvoiceKey key{ds->value("data_doc").toDate(), ds->value("nr_doc").toString()};
    // Only an invoice in 'necunoscut' is searched for in the system's list; any other state stops
    // here with a warning.
    if (ds->value("stare").toString() != "necunoscut") {
        ui().warning(invoiceName(key) + " nu este in starea „necunoscut”: nu are ce fi verificat.");
        return;
    }
    m_exchange->findUnknown(key, daysSince(ds->value("trimis_la").toDateTime()));
}

void Transmission::authorise() {
    if (!m_mayUse) {
        ui().warning(transport::noRightMessage(core::session().issuer));
        return;
    }
    const transport::Endpoint endpoint = transport::Endpoint::fromEnvironment();
    // Any earlier authoriser is scheduled for deletion, and only the newest one stays referenced.
    if (m_authoriser)
        m_authoriser->deleteLater();
    m_authoriser = new transport::Authoriser(endpoint, tokenStore(endpoint), this);
    m_authoriser->setBrowser([](const QUrl& url) { return ui().shellExecute("open", url.toString()) > 32; });
    // The path is taken now so the success message can name the file that received the tokens.
    const QString where = QDir::toNativeSeparators(tokenStore(endpoint).path());
    connect(m_authoriser, &transport::Authoriser::done, this, [where](const QString& error) {
        if (!error.isEmpty())
            ui().error(error);
        else
            ui().info("Autorizarea e-Factura s-a incheiat. Tokenul este pastrat in " + where +
                      ", un fisier pe care doar utilizatorul acestui calculator il poate citi, nu in baza de "
                      "date comuna: el deschide mesajele fiscale ale firmei.");
    });
    m_authoriser->start(core::dmZelto().pgConn(), core::session().issuer);
}

void Transmission::startFollowing() {
    disableWithoutRight();
    if (m_mayUse)
        m_exchange->followEvery(m_followMs);
}

void Transmission::stopFollowing() {
    m_exchange->followEvery(0);
}

void Transmission::onInvoiceDone(const InvoiceKey& key, const QString& state, const QString& message) {
    // removeOne takes the key out of the round's list, so a later answer for the same key counts
    // as following unless the key was sent twice.
    const bool sent = m_sending.removeOne(key);
    // A sent invoice left 'necunoscut' gets the extra advice. A sent invoice with no state is a
    // refusal. A followed invoice with no state goes to m_notFollowed. Every other answer only
    // triggers a refresh.
    if (sent && state == "necunoscut")
        addReason(m_notSent,
                  message + " Factura ramane in starea „necunoscut” si nu se trimite din nou automat: "
                            "folositi „Verifica necunoscut”.",
                  invoiceName(key));
    else if (sent && state.isEmpty())
        addReason(m_notSent, message, invoiceName(key));
    else if (!sent && state.isEmpty())
        m_notFollowed << invoiceName(key) + ": " + message;
    refreshSoon();
}

void Transmission::onProgress(int done, int total) {
    QProgressBar* bar = generationProgress(m_window);
    // With fewer than two invoices the bar is not shown, as in GenerationProgress.
    if (total < 2)
        return;
    bar->setRange(0, total);
    bar->setValue(done);
    bar->show();
}

void Transmission::onFinished() {
    generationProgress(m_window)->hide();
    refreshKeepingRow();
    // The round's state is taken and cleared before any message appears, so the next round starts
    // empty even while a message is open.
    const QList<std::pair<QString, QStringList>> notSent = std::exchange(m_notSent, {});
    const QStringList notFollowed = std::exchange(m_notFollowed, {});
    const bool userFollows = std::exchange(m_userFollows, false);
    m_sending.clear();
    if (!notSent.isEmpty())
        ui().warning("Nu s-au trimis:\n\n" + grouped(notSent));
    if (userFollows && !notFollowed.isEmpty())
        ui().warning("Starea nu s-a putut afla pentru:\n\n" + notFollowed.join("\n"));
}

void Transmission::onUnknownFound(const InvoiceKey& key, qint64 uploadIndex, const QString& error) {
    if (!error.isEmpty()) {
        ui().error("Lista mesajelor e-Factura nu s-a putut citi: " + error);
        return;
    }
    // Yes keeps the found index. No, and the invoice not being found at all, both pass 0, which
    // resolveUnknown reads as no index and so makes the invoice 'generat' again.
    if (uploadIndex > 0) {
        const bool take =
            ui().question(QString("%1 apare in lista sistemului e-Factura cu indexul de incarcare %2.\n\n"
                                  "Da: se preia acest index si se urmareste raspunsul.\n"
                                  "Nu: factura se marcheaza pentru a fi trimisa din nou.")
                              .arg(invoiceName(key))
                              .arg(uploadIndex));
        resolve(key, take ? uploadIndex : 0);
    } else if (ui().question(invoiceName(key) +
                             " nu apare in lista facturilor primite de sistemul e-Factura.\n\n"
                             "Se marcheaza pentru a fi trimisa din nou?")) {
        resolve(key, 0);
    }
}

void Transmission::resolve(const InvoiceKey& key, qint64 uploadIndex) {
    try {
        transport::resolveUnknown(core::dmZelto().pgConn(), key, uploadIndex);
    } catch (const core::DbError& e) {
        // On a database error nothing is refreshed or followed; the invoice stays as it was.
        ui().error(e.text());
        return;
    }
    refreshKeepingRow();
    // With an index the invoice is 'in prelucrare', so following starts now instead of at the next
    // interval.
    if (uploadIndex > 0)
        m_exchange->followPending();
}

void Transmission::refreshSoon() {
    m_refresh.start();
}

void Transmission::refreshKeepingRow() {
    platform::Dataset* ds = m_window.dataset();
    // If the dataset is closed or cannot return to browse mode, the list is left as it is.
    if (!ds->isOpen() || !ds->checkBrowseMode())
        return;
    // The key is taken before the refresh so that locate can put the cursor back on the same
    // invoice afterwards.
    const QVariantMap current{{"data_doc", ds->value("data_doc")}, {"nr_doc", ds->value("nr_doc")}};
    ds->refresh();
    ds->locate(current);
}

Transmission* transmission(ListWindow& window) {
    return window.findChild<Transmission*>("transmisie_efactura");
}

} // namespace efactura
