#pragma once

#include "efactura/EInvoice.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <utility>

namespace platform {
class ListWindow;
}

namespace efactura {

namespace transport {
class Authoriser;
class Client;
class Exchange;
} // namespace transport

// What the e-invoice window does with the tax authority's system: "Trimite", "Actualizeaza
// stare", "Verifica necunoscut" and "Autorizare e-Factura". Answers come asynchronously; each one
// refreshes the list on its invoice, and what did not move is told once the round is over.
class Transmission : public QObject {
    Q_OBJECT
public:
    // How often the pending invoices are followed while the window is open.
    static constexpr int kFollowMs = 3 * 60 * 1000;

    explicit Transmission(platform::ListWindow& window);
    ~Transmission() override;

    void sendSelected();
    void followNow();
    void checkUnknown();
    void authorise();
    // Following by itself while the window is shown; stopped when it is closed.
    void startFollowing();
    void stopFollowing();
    void setFollowIntervalMs(int ms) { m_followMs = ms; }

    transport::Client* client() const { return m_client; }
    transport::Exchange* exchange() const { return m_exchange; }
    bool mayUse() const { return m_mayUse; }

private:
    void disableWithoutRight();
    void onInvoiceDone(const InvoiceKey& key, const QString& state, const QString& message);
    void onProgress(int done, int total);
    void onFinished();
    void onUnknownFound(const InvoiceKey& key, qint64 uploadIndex, const QString& error);
    void resolve(const InvoiceKey& key, qint64 uploadIndex);
    void refreshSoon();
    void refreshKeepingRow();

    platform::ListWindow& m_window;
    transport::Client* m_client;
    transport::Exchange* m_exchange;
    transport::Authoriser* m_authoriser = nullptr;
    bool m_mayUse = false;
    int m_followMs = kFollowMs;
    QList<InvoiceKey> m_sending;                      // sent in this round, told apart from followed ones
    bool m_userFollows = false;                       // "Actualizeaza stare" pressed in this round
    QList<std::pair<QString, QStringList>> m_notSent; // reason -> invoices, in the order they came
    QStringList m_notFollowed;
    QTimer m_refresh;
};

Transmission* transmission(platform::ListWindow& window);

} // namespace efactura
