#pragma once

#include "TokenStore.h"

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <utility>

class QNetworkReply;

namespace efactura::transport {

// Where the e-invoice system is: RUVAZUR_EFACTURA_URL (the API host), RUVAZUR_EFACTURA_OAUTH_URL
// (the authorisation host), RUVAZUR_EFACTURA_MEDIU ("test" or "prod", the path prefix) and
// RUVAZUR_EFACTURA_CLIENT_ID (the program's registration with the authority).
struct Endpoint {
    QUrl api;
    QUrl oauth;
    QString environment;
    QString clientId;

    static Endpoint fromEnvironment();
    QUrl call(const QString& name, const QUrlQuery& query) const;
    QUrl tokenUrl() const;
    QUrl authorizeUrl() const;
};

// A call's outcome. NoAnswer means the request may have reached the system but its answer never
// came back (time-out, line dropped): what it did is not known.
struct Reply {
    enum class Kind { Answer, Failed, NoAnswer };
    Kind kind = Kind::Failed;
    QByteArray body;
    QString error; // Romanian, for Failed and NoAnswer
    bool ok() const { return kind == Kind::Answer; }
};

// Asynchronous client of the e-invoice system: every call returns at once and reports through its
// callback on the event loop. It adds the access token, renews it with the refresh token shortly
// before it expires (or when the system refuses it), and never puts a token in a message.
class Client : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const Reply&)>;

    Client(const Endpoint& endpoint, const TokenStore& tokens, QObject* parent = nullptr);

    void upload(const QByteArray& xml, const QString& sellerCif, Done done);
    void state(qint64 uploadIndex, Done done);
    void download(qint64 downloadId, Done done);
    void messages(int days, const QString& cif, Done done);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaxBodyBytes(qint64 bytes) { m_maxBody = bytes; }
    // The access token is renewed when it expires within this many seconds.
    void setRenewalMarginSeconds(qint64 seconds) { m_renewalMargin = seconds; }

    // Digits of a fiscal code ("RO18547290" -> "18547290"), as the system takes it.
    static QString cifDigits(const QString& fiscalCode);

private:
    struct Call {
        QByteArray method;
        QUrl url;
        QByteArray body;
        QList<QByteArray> contentTypes; // what a good answer may be
        Done done;
        bool retried = false;
    };
    void start(Call call);
    void send(Call call, const QString& accessToken);
    void finish(QNetworkReply* reply, Call call);
    void renew(std::function<void(const QString& token, const QString& error)> then);
    void renewed(QNetworkReply* reply);
    QNetworkReply* watch(QNetworkReply* reply);

    Endpoint m_endpoint;
    TokenStore m_tokens;
    QNetworkAccessManager m_network;
    int m_timeoutMs = 60000;
    qint64 m_maxBody = 64 * 1024 * 1024;
    qint64 m_renewalMargin = 7 * 86400;
    bool m_renewing = false;
    QList<std::function<void(const QString&, const QString&)>> m_waitingForToken;
};

} // namespace efactura::transport
