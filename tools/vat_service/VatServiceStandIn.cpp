/*
 * Plays the VAT-status service: each request is checked, then answered either with a canned
 * failure for a few reserved codes or with entries looked up in a fixed register. answer() runs
 * its checks in a fixed order (method and path, content type, body shape) before any code is
 * looked at, so a malformed request never reaches the failure cases. serve() hooks answer() onto a
 * StubHttpServer under path(). The Response fields delayMs and trickleMs carry the slow cases to
 * the server, which does the waiting.
 */
#include "VatServiceStandIn.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vatservice {

namespace {

// One register row. Codes are kept as strings and matched to the request by exact string equality,
// and an empty scpEnd or splitStart means that date is absent.
struct Company {
    QString cui;
    QString denumire;
    QString adresa;
    bool scpTVA = false;
    QString scpStart, scpEnd;
    QString splitStart;
    bool misDecoded = false;
};

// What the service shows when UTF-8 text went through a single-byte decoding on its way.
QString misDecoded(const QString& text) {
    // Each non-ASCII letter turns into two or more characters: Ş, two bytes in UTF-8, comes out as
    // two Latin-1 characters, while ASCII text passes unchanged.
    return QString::fromLatin1(text.toUtf8());
}

const QList<Company>& registerOfCompanies() {
    // Built once, on the first call, and shared by every answer after that.
    static const QList<Company> companies{
        {"301047296", "TRANSILVANIA LOGISTIC SRL", "MUN. CLUJ-NAPOCA, STR. DOROBANȚILOR, NR.4, JUD. CLUJ",
         true, "2015-03-01", "", "", false},
        {"303141876", "NAPOCA CONSTRUCT SRL", "MUN. CLUJ-NAPOCA, STR. FABRICII, NR.10, JUD. CLUJ", false, "",
         "", "", false},
        {"305120020", "FELEACU METAL SRL", "SAT FELEACU, COM. FELEACU, STR. PRINCIPALĂ, NR.12, JUD. CLUJ",
         false, "2012-05-01", "2024-09-30", "", false},
        {"307711104", "FRIGOTEHNICA SOMEȘ SRL", "MUN. DEJ, STR. 1 MAI, NR.40, JUD. CLUJ", true, "2010-01-01",
         "", "2019-02-01", false},
        {"309901237", "ŞERBAN ŢURCAN TRANS SRL", "MUN. TURDA, STR. ŞTEFAN CEL MARE, NR.7, JUD. CLUJ", true,
         "2016-06-01", "", "", true},
        {"4224224224", "CAMP LIPSA SRL", "MUN. CLUJ-NAPOCA", true, "2018-01-01", "", "", false},
        {"1231231231", QString("SOCIETATEA CU NUME FOARTE LUNG ").repeated(5), "MUN. CLUJ-NAPOCA", false, "",
         "", "", false},
    };
    return companies;
}

QJsonObject found(const Company& c, const QString& day) {
    const QString name = c.misDecoded ? misDecoded(c.denumire) : c.denumire;
    const QString address = c.misDecoded ? misDecoded(c.adresa) : c.adresa;
    // cui goes back as a JSON number, as the request sends it. data echoes the asked day
    // unchanged, and no field of the register depends on it.
    QJsonObject o{{"cui", c.cui.toLongLong()},
                  {"data", day},
                  {"denumire", name},
                  {"adresa", address},
                  {"scpTVA", c.scpTVA},
                  {"data_inceput_ScpTVA", c.scpStart},
                  {"data_sfarsit_ScpTVA", c.scpEnd},
                  {"data_anul_imp_ScpTVA", c.scpEnd.isEmpty() ? "" : c.scpEnd},
                  {"mesaj_ScpTVA", c.scpTVA ? "platitor IN SCOPURI de TVA la data cautata"
                                            : "NU este platitor IN SCOPURI de TVA la data cautata"},
                  {"dataInceputTvaInc", ""},
                  {"dataSfarsitTvaInc", ""},
                  {"dataActualizareTvaInc", ""},
                  {"dataPublicareTvaInc", ""},
                  {"tipActTvaInc", ""},
                  {"statusTvaIncasare", false},
                  {"dataInactivare", ""},
                  {"dataReactivare", ""},
                  {"dataPublicare", ""},
                  {"dataRadiere", ""},
                  {"statusInactivi", false},
                  {"dataInceputSplitTVA", c.splitStart},
                  {"dataAnulareSplitTVA", ""},
                  {"statusSplitTVA", !c.splitStart.isEmpty()},
                  {"iban", ""},
                  {"statusRO_e_Factura", false}};
    // The only register row whose answer drops this field.
    if (c.cui == "4224224224")
        o.remove("statusSplitTVA");
    return o;
}

// The trailing 0 is delayMs, and trickleMs keeps its default of 0.
StubHttpServer::Response json(int status, const QJsonObject& body) {
    return {status, "application/json;charset=UTF-8", QJsonDocument(body).toJson(QJsonDocument::Compact), 0};
}

StubHttpServer::Response badRequest(const QString& why) {
    return json(400, {{"cod", 400}, {"message", why}});
}

} // namespace

QString VatServiceStandIn::path() {
    return "/PlatitorTvaRest/api/v4/ws/tva";
}

StubHttpServer::Response VatServiceStandIn::answer(const StubHttpServer::Request& request) const {
    if (request.method != "POST" || request.path != path())
        return {404, "text/plain", "Not Found", 0};
    // Header names arrive lower-cased, so the key is lower case. A missing header yields an empty
    // value and fails the check.
    if (!request.headers.value("content-type").startsWith("application/json"))
        return badRequest("Content-Type trebuie sa fie application/json");
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    // Only a one-element array holding an object is accepted. Anything else, a parse failure
    // included, becomes an empty object and fails the next check.
    const QJsonObject query =
        doc.isArray() && doc.array().size() == 1 ? doc.array().at(0).toObject() : QJsonObject();
    if (!query.value("cui").isDouble() || !query.value("data").isString())
        return badRequest("Cerere invalida: " + QString::fromUtf8(request.body));
    // The number goes through double to qint64, so any fraction is dropped: 301047296.7 becomes
    // "301047296".
    const QString cui = QString::number(qint64(query.value("cui").toDouble()));
    const QString day = query.value("data").toString();

    if (cui == "5005005005")
        return {503, "text/html", "<html><body>Service Unavailable</body></html>", 0};
    if (cui == "9009009009") {
        StubHttpServer::Response late =
            json(200, {{"cod", 200}, {"message", "SUCCESS"}, {"found", QJsonArray{}}});
        late.delayMs = m_slowMs;
        return late;
    }
    // The body is cut off mid-object while the status stays 200, so only parsing the body fails.
    if (cui == "4004004004")
        return {200, "application/json;charset=UTF-8",
                "{\"cod\":200,\"message\":\"SUCCESS\",\"found\":[{\"cui\":", 0};

    QJsonArray hits, misses;
    // This code borrows the first company's row, so the trickled body carries cui 301047296, not
    // the asked code.
    const QString registered = cui == "7007007007" ? "301047296" : cui;
    for (const Company& c : registerOfCompanies())
        if (c.cui == registered)
            hits << found(c, day);
    // notFound lists the asked code only when nothing matched, so found and notFound are never
    // both filled.
    if (hits.isEmpty())
        misses << cui.toLongLong();
    StubHttpServer::Response answer =
        json(200, {{"cod", 200}, {"message", "SUCCESS"}, {"found", hits}, {"notFound", misses}});
    if (cui == "7007007007")
        answer.trickleMs = m_trickleMs;
    return answer;
}

// The handler keeps a reference to service, so service must outlive every request the server
// answers. The server routes by prefix, and answer() still checks the exact path and method.
void serve(StubHttpServer& server, const VatServiceStandIn& service) {
    server.handle(VatServiceStandIn::path(),
                  [&service](const StubHttpServer::Request& r) { return service.answer(r); });
}

} // namespace vatservice
