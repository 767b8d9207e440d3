#pragma once

#include "EFacturaServiceStandIn.h"
#include "StubHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <memory>

namespace efacturaservice {

// The stand-in on a free loopback port, with the program's e-invoice hosts pointed at it (its test
// environment). renew() gives each test case a service with no uploads and its own tokens.
class ServedStandIn {
public:
    bool listen() {
        if (!server.listen())
            return false;
        qputenv("RUVAZUR_EFACTURA_URL", server.baseUrl().toUtf8());
        qputenv("RUVAZUR_EFACTURA_OAUTH_URL", server.baseUrl().toUtf8());
        qputenv("RUVAZUR_EFACTURA_MEDIU", "test");
        return true;
    }
    EFacturaServiceStandIn& renew(int processingMs = 200) {
        service = std::make_unique<EFacturaServiceStandIn>();
        service->setProcessingMs(processingMs);
        serve(server, *service);
        server.received.clear();
        return *service;
    }
    // Requests to one of the e-invoice calls ("upload", "stareMesaj", "descarcare"...).
    int calls(const QString& name) const {
        int n = 0;
        for (const StubHttpServer::Request& r : server.received)
            n += r.path.contains("/FCTEL/rest/" + name);
        return n;
    }

    StubHttpServer server;
    std::unique_ptr<EFacturaServiceStandIn> service;
};

// The browser a test plays: opens the login page, which sends it back to the program's loopback
// port.
inline void followLogin(QNetworkAccessManager& browser, const QUrl& url) {
    QNetworkReply* page = browser.get(QNetworkRequest(url));
    QObject::connect(page, &QNetworkReply::finished, page, [&browser, page] {
        page->deleteLater();
        const QRegularExpressionMatch back =
            QRegularExpression("url=([^\"]+)\"").match(QString::fromUtf8(page->readAll()));
        if (back.hasMatch())
            browser.get(QNetworkRequest(QUrl(back.captured(1).replace("&amp;", "&"))));
    });
}

} // namespace efacturaservice
