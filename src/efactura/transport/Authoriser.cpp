/*
 * Runs one OAuth2 authorisation-code login per start. It checks the issuer's right, builds a flow
 * whose reply handler listens on a loopback port, and routes the flow's outcomes to finish. finish
 * returns at once when no flow is set, so it emits done once per flow and later signals of that
 * flow add nothing.
 */
#include "Authoriser.h"

#include "Ledger.h"

#include <QDesktopServices>
#include <QOAuth2AuthorizationCodeFlow>
#include <QOAuthHttpServerReplyHandler>

namespace efactura::transport {

Authoriser::Authoriser(const Endpoint& endpoint, const TokenStore& tokens, QObject* parent)
    : QObject(parent), m_endpoint(endpoint), m_tokens(tokens),
      m_browser([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

Authoriser::~Authoriser() = default;

void Authoriser::start(const QSqlDatabase& db, const QString& issuer) {
    // Without the right, done is emitted at once and no flow or port is opened.
    if (!mayUseEFactura(db, issuer)) {
        emit done(noRightMessage(issuer));
        return;
    }
    // A login still under way is dropped, without its own done, before the new flow replaces it.
    if (m_flow)
        m_flow->deleteLater();
    auto* flow = new QOAuth2AuthorizationCodeFlow(this);
    m_flow = flow;
    // An unset or non-numeric variable gives port 0.
    const quint16 port = quint16(qEnvironmentVariableIntValue("RUVAZUR_EFACTURA_REDIRECT_PORT"));
    auto* handler = new QOAuthHttpServerReplyHandler(port, flow);
    if (!handler->isListening()) {
        // m_flow is already set here, so finish emits done and deletes the flow together with its
        // handler.
        finish(QString("Portul local %1 pentru raspunsul autorizarii e-Factura este ocupat.").arg(port));
        return;
    }
    handler->setCallbackText("Autorizarea e-Factura s-a incheiat. Puteti inchide aceasta pagina.");
    flow->setReplyHandler(handler);
    flow->setAuthorizationUrl(m_endpoint.authorizeUrl());
    flow->setAccessTokenUrl(m_endpoint.tokenUrl());
    flow->setClientIdentifier(m_endpoint.clientId);
    flow->setClientIdentifierSharedKey(qEnvironmentVariable("RUVAZUR_EFACTURA_CLIENT_SECRET"));
    connect(flow, &QAbstractOAuth::authorizeWithBrowser, this, [this](const QUrl& url) {
        if (!m_browser(url))
            finish("Navigatorul de internet nu poate fi deschis pentru autorizarea e-Factura.");
    });
    connect(flow, &QAbstractOAuth::granted, this, [this, flow] {
        const Tokens tokens{flow->token(), flow->refreshToken(), flow->expirationAt().toUTC()};
        finish(m_tokens.save(tokens) ? QString()
                                     : "Tokenul e-Factura nu poate fi salvat in " + m_tokens.path() + ".");
    });
    // The authority's own words are shown; the tokens never appear in them.
    connect(flow, &QAbstractOAuth2::error, this, [this](const QString& error, const QString& description) {
        finish("Autorizarea e-Factura a fost refuzata: " +
               (description.isEmpty() ? error : description).left(300));
    });
    connect(flow, &QAbstractOAuth::requestFailed, this,
            [this] { finish("Autorizarea e-Factura nu s-a putut incheia: serviciul nu a dat tokenul."); });
    flow->grant();
}

void Authoriser::finish(const QString& error) {
    if (!m_flow)
        return;
    m_flow->deleteLater(); // closes the loopback port
    m_flow.clear();
    emit done(error);
}

} // namespace efactura::transport
