/*
 * Posts SOAP envelopes over HTTP and waits for the answer, with a time-out kept in one file-level
 * variable that setTimeoutMs changes for every later call.
 */
#include "SoapTransport.h"

#include "ReportSoap.h"
#include "ServiceError.h"
#include "core/web/WaitForReply.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace core::soap {

namespace {

constexpr int kDefaultTimeoutMs = 1200000;
int g_timeoutMs = kDefaultTimeoutMs;

QNetworkRequest soapRequest(const QString& endpoint) {
    QNetworkRequest request{QUrl(endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
    request.setRawHeader("SOAPAction", "\"\"");
    request.setTransferTimeout(0); // waitForReply restarts its own timer on every movement
    return request;
}

} // namespace

int timeoutMs() {
    return g_timeoutMs;
}

void setTimeoutMs(int ms) {
    // Zero or negative values fall back to the default instead of disabling the time-out.
    g_timeoutMs = ms > 0 ? ms : kDefaultTimeoutMs;
}

QByteArray post(const QString& endpoint, const QByteArray& envelope) {
    QNetworkAccessManager manager;
    // The reply is declared after the manager, so it is deleted before the manager that created
    // it.
    std::unique_ptr<QNetworkReply> reply(manager.post(soapRequest(endpoint), envelope));
    if (!web::waitForReply(reply.get(), g_timeoutMs))
        throw ServiceError(
            QString("Serviciul de rapoarte nu a raspuns in %1 ms (%2).").arg(g_timeoutMs).arg(endpoint));
    const QByteArray body = reply->readAll();
    // An HTTP error whose body is a fault envelope is returned as a body, so printResult can
    // report the service's own message instead of the transport's.
    if (reply->error() != QNetworkReply::NoError && !isFault(body))
        throw ServiceError(reply->errorString());
    return body;
}

} // namespace core::soap
