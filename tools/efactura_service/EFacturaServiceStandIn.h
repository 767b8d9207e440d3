#pragma once

#include "StubHttpServer.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QString>
#include <QUrlQuery>

namespace efacturaservice {

// Local stand-in of the tax authority's e-invoice system for the tests and the demo, under the
// prefixes /test and /prod:
//   POST /FCTEL/rest/upload?standard=UBL&cif=N   the XML as the body; answers an XML header
//   GET  /FCTEL/rest/stareMesaj?id_incarcare=N    ok / nok / in prelucrare / XML cu erori ...
//   GET  /FCTEL/rest/descarcare?id=N              ZIP: invoice and signature, or the error XML
//   GET  /FCTEL/rest/listaMesajeFactura?zile=D&cif=N  JSON list of messages
// and the authorisation server:
//   GET  /anaf-oauth2/v1/authorize   approves at once: a page that sends the browser to the
//                                    redirect_uri with a code
//   POST /anaf-oauth2/v1/token       grant_type=authorization_code (any code it gave) or
//                                    refresh_token
// Every FCTEL call needs "Authorization: Bearer" with a live access token (401 otherwise).
// An upload is processed after a few seconds: 'nok' when the invoice breaks one of the rules it
// checks (BR-RO-010: the number holds a digit; BR-RO-Q0: no line invoices a zero quantity;
// BR-RO-N300: the note is at most 300 characters),
// 'XML cu erori nepreluat de sistem' when it is not XML, 'ok' otherwise. Supplier invoices to
// the demo company (fiscal code 18547290) are listed from the start.
// A supplier's invoice to the demo shop, as the stand-in hands it over: its lines' prices in
// bani, VAT at 21%.
struct SoldLine {
    QString name;
    int quantity = 0;
    QString unit; // UN/ECE recommendation 20
    qint64 priceBani = 0;
};
struct SupplierInvoice {
    QString cif, supplier, number, street, city, county;
    QList<SoldLine> lines;
};

class EFacturaServiceStandIn {
public:
    // How the service misbehaves on every FCTEL call while set (tests, RUVAZUR_EFACTURA_SIMULARE).
    enum class Fault { None, Slow, Html500, WrongType, Huge, DamagedZip, EscapingZip };
    struct Tokens {
        QString access;
        QString refresh;
    };

    EFacturaServiceStandIn();

    StubHttpServer::Response answer(const StubHttpServer::Request& request);

    // Issues a token pair as the authorisation flow would, with these lifetimes.
    Tokens issueTokens(qint64 accessSeconds = 90 * 86400, qint64 refreshSeconds = 365 * 86400);
    void setAccessLifetime(qint64 seconds) { m_accessSeconds = seconds; }
    void setProcessingMs(int ms) { m_processingMs = ms; }
    // Uploads and downloads numbered from here on (a demo restarted must not give a number twice).
    void numberFrom(qint64 uploadIndex, qint64 downloadId);
    void setFault(Fault fault) { m_fault = fault; }
    void setSlowAnswerMs(int ms) { m_slowMs = ms; }
    static Fault faultNamed(const QString& name);

    // What the service holds of an upload (tests compare it with what the program stored).
    int uploadCount() const { return int(m_uploads.size()); }

private:
    struct Upload {
        qint64 index = 0;
        QString cif; // the seller's
        QString buyerCif;
        QByteArray xml;
        QDateTime received;
        QStringList violations; // rule id and text, "BR-RO-010|Numarul facturii ..."
        bool wellFormed = true;
        qint64 downloadId = 0;
    };

    StubHttpServer::Response authorise(const StubHttpServer::Request& request);
    StubHttpServer::Response token(const StubHttpServer::Request& request);
    StubHttpServer::Response fctel(const StubHttpServer::Request& request);
    StubHttpServer::Response upload(const QUrlQuery& query, const QByteArray& body);
    StubHttpServer::Response state(const QUrlQuery& query);
    StubHttpServer::Response download(const QUrlQuery& query);
    StubHttpServer::Response messages(const QUrlQuery& query);
    StubHttpServer::Response faulty(StubHttpServer::Response normal) const;
    bool processed(const Upload& u) const;
    void addSupplierInvoice(const SupplierInvoice& invoice, const QDate& day);

    QMap<qint64, Upload> m_uploads; // by upload index
    QHash<qint64, qint64> m_downloadToUpload;
    QHash<QString, QDateTime> m_access; // token -> expiry
    QHash<QString, QDateTime> m_refresh;
    QHash<QString, bool> m_codes;
    qint64 m_nextIndex = 4100000001;
    qint64 m_nextDownload = 3900000001;
    qint64 m_accessSeconds = 90 * 86400;
    int m_processingMs = 3000;
    int m_slowMs = 15000;
    Fault m_fault = Fault::None;
};

// Serves the stand-in on a stub server.
void serve(StubHttpServer& server, EFacturaServiceStandIn& service);

// A ZIP archive of stored (uncompressed) entries, as the service packs its answers.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries);

} // namespace efacturaservice
