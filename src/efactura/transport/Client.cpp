/*
 * Talks to the e-invoice REST API with the stored OAuth2 tokens. Endpoint builds the API and
 * authority URLs from the environment. Each public call packs method, URL, body, accepted content
 * types and callback into a Call for start, which sends it with the stored access token while that
 * is valid and otherwise renews it first. send attaches the token, watch bounds time and size, and
 * finish turns the reply into one Reply, renewing and resending once after a 401.
 */
#include "Client.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

namespace efactura::transport {

namespace {

const char* kTimedOut = "efacturaTimedOut";
const char* kTooLarge = "efacturaTooLarge";

QUrl hostFromEnvironment(const char* name, const char* fallback) {
    const QString value = qEnvironmentVariable(name);
    return QUrl(value.isEmpty() ? QString(fallback) : value);
}

QString authoriseAgain() {
    return "Autorizarea e-Factura a expirat sau lipseste. Folositi „Autorizare e-Factura” si "
           "autentificati-va din nou cu certificatul calificat.";
}

QString httpError(int status) {
    return QString("Serviciul e-Factura a raspuns cu eroarea HTTP %1.").arg(status);
}

bool sentAndLost(QNetworkReply::NetworkError error) {
    return error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::TimeoutError ||
           error == QNetworkReply::OperationCanceledError || error == QNetworkReply::UnknownNetworkError;
}

} // namespace

Endpoint Endpoint::fromEnvironment() {
    Endpoint e;
    e.api = hostFromEnvironment("RUVAZUR_EFACTURA_URL", "https://api.anaf.ro");
    e.oauth = hostFromEnvironment("RUVAZUR_EFACTURA_OAUTH_URL", "https://logincert.anaf.ro");
    // Any value other than "test", including none, selects "prod".
    e.environment = qEnvironmentVariable("RUVAZUR_EFACTURA_MEDIU") == "test" ? "test" : "prod";
    e.clientId = qEnvironmentVariable("RUVAZUR_EFACTURA_CLIENT_ID");
    return e;
}

QUrl Endpoint::call(const QString& name, const QUrlQuery& query) const {
    QUrl url = api;
    // Appended to the API host's own path: environment "test" and name "stareMesaj" add
    // /test/FCTEL/rest/stareMesaj.
    url.setPath(url.path() + "/" + environment + "/FCTEL/rest/" + name);
    url.setQuery(query);
    return url;
}

QUrl Endpoint::tokenUrl() const {
    QUrl url = oauth;
    url.setPath(url.path() + "/anaf-oauth2/v1/token");
    return url;
}

QUrl Endpoint::authorizeUrl() const {
    QUrl url = oauth;
    url.setPath(url.path() + "/anaf-oauth2/v1/authorize");
    return url;
}

Client::Client(const Endpoint& endpoint, const TokenStore& tokens, QObject* parent)
    : QObject(parent), m_endpoint(endpoint), m_tokens(tokens) {}

QString Client::cifDigits(const QString& fiscalCode) {
    QString out;
    // Keeps digits only, so "RO123" becomes "123".
    for (const QChar c : fiscalCode)
        if (c.isDigit())
            out += c;
    return out;
}

void Client::upload(const QByteArray& xml, const QString& sellerCif, Done done) {
    QUrlQuery q;
    q.addQueryItem("standard", "UBL");
    q.addQueryItem("cif", cifDigits(sellerCif));
    start({"POST", m_endpoint.call("upload", q), xml, {"application/xml", "text/xml"}, std::move(done)});
}

void Client::state(qint64 uploadIndex, Done done) {
    QUrlQuery q;
    q.addQueryItem("id_incarcare", QString::number(uploadIndex));
    start({"GET", m_endpoint.call("stareMesaj", q), {}, {"application/xml", "text/xml"}, std::move(done)});
}

void Client::download(qint64 downloadId, Done done) {
    QUrlQuery q;
    q.addQueryItem("id", QString::number(downloadId));
    // The system answers an unknown id with a JSON error instead of a ZIP.
    start({"GET",
           m_endpoint.call("descarcare", q),
           {},
           {"application/zip", "application/octet-stream", "application/json"},
           std::move(done)});
}

void Client::messages(int days, const QString& cif, Done done) {
    QUrlQuery q;
    q.addQueryItem("zile", QString::number(days));
    q.addQueryItem("cif", cifDigits(cif));
    start({"GET", m_endpoint.call("listaMesajeFactura", q), {}, {"application/json"}, std::move(done)});
}

void Client::start(Call call) {
    const Tokens tokens = m_tokens.load();
    // With no stored tokens the callback fails at once, and no request is sent.
    if (tokens.isEmpty()) {
        call.done({Reply::Kind::Failed, {}, authoriseAgain()});
        return;
    }
    // The token is used only while it stays valid m_renewalMargin seconds past now. An invalid
    // expiry also leads to renewal.
    if (tokens.accessExpires.isValid() &&
        tokens.accessExpires > QDateTime::currentDateTimeUtc().addSecs(m_renewalMargin)) {
        send(std::move(call), tokens.access);
        return;
    }
    renew([this, call](const QString& token, const QString& error) {
        if (!error.isEmpty())
            call.done({Reply::Kind::Failed, {}, error});
        else
            send(call, token);
    });
}

QNetworkReply* Client::watch(QNetworkReply* reply) {
    // The timer is a child of the reply and goes with it. The property is set before abort so that
    // finish can tell a timeout from other aborts.
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply] {
        reply->setProperty(kTimedOut, true);
        reply->abort();
    });
    deadline->start(m_timeoutMs);
    // The read is capped: a body larger than any answer of the system is dropped, not buffered.
    connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 received, qint64 total) {
        // total is -1 while the size is unknown, so the bytes received are checked as well.
        if (received > m_maxBody || total > m_maxBody) {
            reply->setProperty(kTooLarge, true);
            reply->abort();
        }
    });
    return reply;
}

void Client::send(Call call, const QString& accessToken) {
    QNetworkRequest request(call.url);
    request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
    if (call.method == "POST")
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    QNetworkReply* reply =
        watch(call.method == "POST" ? m_network.post(request, call.body) : m_network.get(request));
    connect(reply, &QNetworkReply::finished, this, [this, reply, call] { finish(reply, call); });
}

void Client::finish(QNetworkReply* reply, Call call) {
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // This is checked first because an abort after the headers arrived can leave status 200, and
    // the cut body would otherwise pass as an answer.
    if (reply->property(kTooLarge).toBool()) {
        call.done({Reply::Kind::Failed,
                   {},
                   QString("Raspunsul serviciului e-Factura este prea mare (peste %1 MB) si a fost oprit.")
                       .arg(m_maxBody / (1024 * 1024))});
        return;
    }
    // One 401 renews the token and resends the same call, marked retried, so a second 401 asks for
    // a new login instead of looping.
    if (status == 401 && !call.retried) {
        call.retried = true;
        renew([this, call](const QString& token, const QString& error) {
            if (!error.isEmpty())
                call.done({Reply::Kind::Failed, {}, error});
            else
                send(call, token);
        });
        return;
    }
    if (status == 401) {
        call.done({Reply::Kind::Failed, {}, authoriseAgain()});
        return;
    }
    // Only a timeout, or no HTTP status with a sentAndLost error, gives NoAnswer; every failure
    // below is Failed.
    if (reply->property(kTimedOut).toBool() || (status == 0 && sentAndLost(reply->error()))) {
        call.done({Reply::Kind::NoAnswer,
                   {},
                   "Raspunsul serviciului e-Factura nu a sosit (timp depasit sau legatura intrerupta)."});
        return;
    }
    if (status == 0) {
        call.done(
            {Reply::Kind::Failed, {}, "Serviciul e-Factura nu poate fi contactat: " + reply->errorString()});
        return;
    }
    if (status != 200) {
        call.done({Reply::Kind::Failed, {}, httpError(status)});
        return;
    }
    const QByteArray header = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // The media type is cut at the first ';' and lowercased: "Application/XML; charset=UTF-8"
    // gives "application/xml".
    const QByteArray type =
        header.left(header.indexOf(';') < 0 ? header.size() : header.indexOf(';')).trimmed().toLower();
    if (!call.contentTypes.contains(type)) {
        call.done({Reply::Kind::Failed,
                   {},
                   QString("Serviciul e-Factura a trimis un raspuns de tip neasteptat („%1”).")
                       .arg(QString::fromLatin1(type.left(60)))});
        return;
    }
    call.done({Reply::Kind::Answer, reply->readAll(), {}});
}

void Client::renew(std::function<void(const QString&, const QString&)> then) {
    // The callback is queued before anything else, so a renewal already under way also answers it.
    // One refresh request serves every queued caller.
    m_waitingForToken << std::move(then);
    if (m_renewing)
        return;
    const Tokens tokens = m_tokens.load();
    // Without a refresh token, every waiting caller is told to authorise again, and no request is
    // sent.
    if (tokens.refresh.isEmpty()) {
        renewed(nullptr);
        return;
    }
    m_renewing = true;
    QUrlQuery form;
    form.addQueryItem("grant_type", "refresh_token");
    form.addQueryItem("refresh_token", QString::fromUtf8(QUrl::toPercentEncoding(tokens.refresh)));
    if (!m_endpoint.clientId.isEmpty())
        form.addQueryItem("client_id", m_endpoint.clientId);
    QNetworkRequest request(m_endpoint.tokenUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    QNetworkReply* reply = watch(m_network.post(request, form.toString(QUrl::FullyEncoded).toUtf8()));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { renewed(reply); });
}

void Client::renewed(QNetworkReply* reply) {
    // The error starts as the request to authorise again. It stays for a missing reply and for a
    // 400 or 401 from the authority.
    QString token, error = authoriseAgain();
    if (reply) {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (status == 200 && !answer.value("access_token").toString().isEmpty()) {
            // A missing refresh_token keeps the stored one. expires_in is in seconds, so 3600 sets
            // the expiry an hour from now; a missing value sets it to now, so the next call renews
            // again.
            const Tokens fresh{
                answer.value("access_token").toString(),
                answer.value("refresh_token").toString(m_tokens.load().refresh),
                QDateTime::currentDateTimeUtc().addSecs(answer.value("expires_in").toInteger())};
            if (m_tokens.save(fresh)) {
                token = fresh.access;
                error.clear();
            } else {
                error = "Tokenul e-Factura nu poate fi salvat in " + m_tokens.path() + ".";
            }
        } else if (status != 400 && status != 401) {
            error = status ? httpError(status) : "Serviciul de autorizare e-Factura nu raspunde.";
        }
    }
    // The flag is cleared and the queue swapped out before the callbacks run. A callback that
    // leads to a new renewal therefore queues into a fresh list and sends a fresh request.
    m_renewing = false;
    const auto waiting = std::exchange(m_waitingForToken, {});
    for (const auto& then : waiting)
        then(token, error);
}

} // namespace efactura::transport
