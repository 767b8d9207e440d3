#pragma once

#include "Client.h"
#include "TokenStore.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QOAuth2AuthorizationCodeFlow;
class QSqlDatabase;

namespace efactura::transport {

// "Autorizare e-Factura": the authorisation-code login in the system browser, where the user
// signs in with the qualified certificate; the browser comes back to a loopback port of this
// program (RUVAZUR_EFACTURA_REDIRECT_PORT, the port registered with the authority; any free
// port when unset), and the tokens go to the token store.
class Authoriser : public QObject {
    Q_OBJECT
public:
    Authoriser(const Endpoint& endpoint, const TokenStore& tokens, QObject* parent = nullptr);
    ~Authoriser() override;

    // Starts the login for an issuer with the right; `done` is reported either way.
    void start(const QSqlDatabase& db, const QString& issuer);
    // How the login page is opened (the system browser unless replaced, e.g. by a test).
    void setBrowser(std::function<bool(const QUrl&)> open) { m_browser = std::move(open); }

signals:
    // Empty when the tokens are stored; otherwise the Romanian reason.
    void done(const QString& error);

private:
    void finish(const QString& error);

    Endpoint m_endpoint;
    TokenStore m_tokens;
    std::function<bool(const QUrl&)> m_browser;
    QPointer<QOAuth2AuthorizationCodeFlow> m_flow;
};

} // namespace efactura::transport
