#pragma once

#include "EFacturaServiceStandIn.h"
#include "StubHttpServer.h"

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

} // namespace efacturaservice
