#include "SoapTransport.h"

#include "ReportSoap.h"
#include "ServiceError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace core::soap {

namespace {

constexpr int kDefaultTimeoutMs = 1200000;
int g_timeoutMs = kDefaultTimeoutMs;

QNetworkRequest soapRequest(const QString& endpoint) {
    QNetworkRequest request{QUrl(endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", "\"\"");
    request.setTransferTimeout(0); // our own timer below restarts on every movement
    return request;
}

// Waits for the reply; false when it stayed silent longer than the time-out.
bool waitFor(QNetworkReply* reply) {
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    const auto moved = [&silence] { silence.start(g_timeoutMs); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    moved();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}

} // namespace

int timeoutMs() {
    return g_timeoutMs;
}

void setTimeoutMs(int ms) {
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

QByteArray post(const QString& endpoint, const QByteArray& envelope) {
    QNetworkAccessManager manager;
    std::unique_ptr<QNetworkReply> reply(manager.post(soapRequest(endpoint), envelope));
    if (!waitFor(reply.get()))
        throw ServiceError(
            QString("Serviciul de rapoarte nu a raspuns in %1 ms (%2).").arg(g_timeoutMs).arg(endpoint));
    const QByteArray body = reply->readAll();
    if (reply->error() != QNetworkReply::NoError && !isFault(body))
        throw ServiceError(reply->errorString());
    return body;
}

} // namespace core::soap
