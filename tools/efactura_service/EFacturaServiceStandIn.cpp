/*
 * Answers HTTP requests on the e-invoice REST paths and the OAuth2 authorise and token paths from
 * in-memory state. serve routes three prefixes to answer, which sends OAuth calls to authorise and
 * token and everything else to fctel. fctel checks the bearer token, dispatches upload,
 * stareMesaj, descarcare and listaMesajeFactura, then lets faulty alter the reply when a fault is
 * set. Uploads live in m_uploads by upload index, and m_downloadToUpload maps download ids back to
 * them. An upload counts as processed only once m_processingMs have passed since it was received.
 * Replies are built by hand as XML, JSON or uncompressed ZIP archives.
 */
#include "EFacturaServiceStandIn.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

#include <zlib.h>

namespace efacturaservice {

namespace {

using Response = StubHttpServer::Response;

// Namespaces for the reply headers: upload replies, state replies, and the error report inside a
// download ZIP.
const char* kUploadNs = "mfp:anaf:dgti:spv:respUploadFisier:v1";
const char* kStateNs = "mfp:anaf:dgti:efactura:stareMesajFactura:v1";
const char* kErrorsNs = "mfp:anaf:dgti:efactura:raspunsValidareFacturi:v1";
// UBL invoice namespaces. The helpers below match these URIs, not prefixes, so uploads must be
// parsed namespace-aware.
const char* kUblNs = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
const char* kCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";
const char* kCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const QString kDemoCif = "18547290";

// Local time to the minute, used as dateResponse on XML headers.
QString stamp() {
    return QDateTime::currentDateTime().toString("yyyyMMddHHmm");
}

// A 200 XML reply with the declaration prepended, so callers pass only the root element.
Response xml(const QByteArray& body) {
    return {200, "application/xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body, 0, 0};
}

Response json(int status, const QJsonObject& body) {
    return {status, "application/json", QJsonDocument(body).toJson(QJsonDocument::Compact), 0, 0};
}

QByteArray escaped(const QString& text) {
    return text.toHtmlEscaped().toUtf8();
}

// Error replies carry ExecutionStatus 1 and an Errors element whose message is escaped, quotes
// included, for use inside an attribute. Success replies use 0.
Response errorHeader(const char* ns, const QString& message) {
    return xml(QByteArray("<header xmlns=\"") + ns + "\" dateResponse=\"" + stamp().toUtf8() +
               "\" ExecutionStatus=\"1\">\n  <Errors errorMessage=\"" + escaped(message) +
               "\"/>\n</header>\n");
}

// Keeps only the digits, e.g. "RO 123" gives "123". Callers compare the result with the input to
// check that a CIF is all digits.
QString digitsOf(const QString& text) {
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

// The children of `parent` named `name` in namespace `ns`.
QList<QDomElement> children(const QDomElement& parent, const char* ns, const QString& name) {
    QList<QDomElement> out;
    // Only direct children are walked, so a matching element deeper down is not returned.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.namespaceURI() == QLatin1String(ns) && e.localName() == name)
            out << e;
    return out;
}

// The rules the stand-in checks, as "rule|text".
QStringList violationsOf(const QDomElement& root) {
    QStringList out;
    const QList<QDomElement> ids = children(root, kCbc, "ID");
    // BR-RO-010: the first top-level cbc:ID must hold a digit, and a missing ID fails too.
    if (ids.isEmpty() || !ids.first().text().contains(QRegularExpression("[0-9]")))
        out << "BR-RO-010|Numarul facturii (BT-1) trebuie sa contina cel putin un caracter numeric";
    for (const QDomElement& line : children(root, kCac, "InvoiceLine")) {
        const QList<QDomElement> quantity = children(line, kCbc, "InvoicedQuantity");
        // Text that does not parse as a number also reads as 0.0 and is flagged. The line is named
        // by its own cbc:ID, which is empty if it has none.
        if (!quantity.isEmpty() && quantity.first().text().toDouble() == 0.0)
            out << QString("BR-RO-Q0|Cantitatea facturata (BT-129) a liniei %1 nu poate fi zero")
                       .arg(children(line, kCbc, "ID").value(0).text());
    }
    // Each Note over 300 characters adds its own entry, so two long notes give two violations.
    for (const QDomElement& note : children(root, kCbc, "Note"))
        if (note.text().size() > 300)
            out << "BR-RO-N300|Comentariul facturii (BT-22) poate avea cel mult 300 de caractere";
    return out;
}

// Takes the first cbc:CompanyID anywhere under the buyer party, with non-digits dropped. partyXml
// puts the tax-scheme one first, so "RO123" yields "123". No buyer party gives an empty string.
QString buyerCifOf(const QDomElement& root) {
    const QList<QDomElement> buyer = children(root, kCac, "AccountingCustomerParty");
    const QDomNodeList ids =
        buyer.isEmpty() ? QDomNodeList() : buyer.first().elementsByTagNameNS(kCbc, "CompanyID");
    return ids.isEmpty() ? QString() : digitsOf(ids.item(0).toElement().text());
}

// Formats an amount in bani as lei with two decimals: 24550 gives "245.50" and 5 gives "0.05".
QString lei(qint64 bani) {
    return QString("%1.%2").arg(bani / 100).arg(bani % 100, 2, 10, QChar('0'));
}

// Role fills both the opening and closing tags, and the CIF goes into both CompanyID elements with
// an RO prefix.
QString partyXml(const char* role, const QString& name, const QString& cif, const QString& street,
                 const QString& city, const QString& county) {
    return QString(R"(<cac:%1><cac:Party><cac:PostalAddress><cbc:StreetName>%2</cbc:StreetName>
<cbc:CityName>%3</cbc:CityName><cbc:CountrySubentity>%4</cbc:CountrySubentity>
<cac:Country><cbc:IdentificationCode>RO</cbc:IdentificationCode></cac:Country></cac:PostalAddress>
<cac:PartyTaxScheme><cbc:CompanyID>RO%5</cbc:CompanyID><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:PartyTaxScheme>
<cac:PartyLegalEntity><cbc:RegistrationName>%6</cbc:RegistrationName>
<cbc:CompanyID>RO%5</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:%1>)")
        .arg(role, street.toHtmlEscaped(), city.toHtmlEscaped(), county, cif, name.toHtmlEscaped());
}

// A supplier's invoice to the demo shop, whole: parties with addresses, lines, VAT at 21% and
// totals, as the system hands it over.
QByteArray supplierInvoiceXml(const SupplierInvoice& invoice, const QDate& day) {
    QString lines;
    qint64 net = 0;
    int id = 0;
    for (const SoldLine& l : invoice.lines) {
        // Line value is quantity times unit price in bani, e.g. 2 x 24550 = 49100, written as
        // "491.00". These values add up to the net.
        const qint64 value = l.quantity * l.priceBani;
        net += value;
        lines +=
            QString(
                R"(<cac:InvoiceLine><cbc:ID>%1</cbc:ID><cbc:InvoicedQuantity unitCode="%2">%3</cbc:InvoicedQuantity>
<cbc:LineExtensionAmount currencyID="RON">%4</cbc:LineExtensionAmount>
<cac:Item><cbc:Name>%5</cbc:Name><cac:ClassifiedTaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent>
<cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:ClassifiedTaxCategory></cac:Item>
<cac:Price><cbc:PriceAmount currencyID="RON">%6</cbc:PriceAmount></cac:Price></cac:InvoiceLine>
)")
                .arg(++id)
                .arg(l.unit)
                .arg(l.quantity)
                .arg(lei(value), l.name.toHtmlEscaped(), lei(l.priceBani));
    }
    // VAT at 21% rounded half up in bani. For the first seeded invoice, net 147521 gives (3097941
    // + 50) / 100 = 30979, so 1475.21 net, 309.79 VAT and 1785.00 payable.
    const qint64 vat = (net * 21 + 50) / 100;
    // %9, %10 and %11 recur, and the multi-argument arg fills every occurrence. The due date is 30
    // days after the issue day.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<Invoice xmlns="%1" xmlns:cbc="%2" xmlns:cac="%3">
<cbc:CustomizationID>urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1</cbc:CustomizationID>
<cbc:ID>%4</cbc:ID><cbc:IssueDate>%5</cbc:IssueDate><cbc:DueDate>%6</cbc:DueDate><cbc:InvoiceTypeCode>380</cbc:InvoiceTypeCode>
<cbc:DocumentCurrencyCode>RON</cbc:DocumentCurrencyCode>
%7
%8
<cac:TaxTotal><cbc:TaxAmount currencyID="RON">%10</cbc:TaxAmount><cac:TaxSubtotal>
<cbc:TaxableAmount currencyID="RON">%9</cbc:TaxableAmount><cbc:TaxAmount currencyID="RON">%10</cbc:TaxAmount>
<cac:TaxCategory><cbc:ID>S</cbc:ID><cbc:Percent>21</cbc:Percent><cac:TaxScheme><cbc:ID>VAT</cbc:ID></cac:TaxScheme></cac:TaxCategory>
</cac:TaxSubtotal></cac:TaxTotal>
<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID="RON">%9</cbc:LineExtensionAmount>
<cbc:TaxExclusiveAmount currencyID="RON">%9</cbc:TaxExclusiveAmount>
<cbc:TaxInclusiveAmount currencyID="RON">%11</cbc:TaxInclusiveAmount>
<cbc:PayableAmount currencyID="RON">%11</cbc:PayableAmount></cac:LegalMonetaryTotal>
%12</Invoice>
)")
        .arg(kUblNs, kCbc, kCac, invoice.number.toHtmlEscaped(), day.toString(Qt::ISODate),
             day.addDays(30).toString(Qt::ISODate),
             partyXml("AccountingSupplierParty", invoice.supplier, invoice.cif, invoice.street, invoice.city,
                      invoice.county),
             partyXml("AccountingCustomerParty", "SC RUVAZUR UVAR SERVICE SRL", kDemoCif, "Str. Fabricii 12",
                      "Cluj-Napoca", "RO-CJ"),
             lei(net), lei(vat), lei(net + vat), lines)
        .toUtf8();
}

// Wraps the SHA-256 digest of the invoice in an XML-DSig shaped file. DigestValue is the base64
// digest, and SignatureValue is the hex of that base64 text, so no key is involved.
QByteArray signatureOf(const QByteArray& invoice) {
    const QByteArray digest = QCryptographicHash::hash(invoice, QCryptographicHash::Sha256).toBase64();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"\">"
           "<DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><DigestValue>" +
           digest + "</DigestValue></Reference></SignedInfo><SignatureValue>" + digest.toHex() +
           "</SignatureValue></Signature>\n";
}

// Little-endian field writers: put16(0x0800) appends 0x00 then 0x08, and put32 writes the low half
// first.
void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff)).append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v) {
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

} // namespace

// Each entry is stored uncompressed with a zero timestamp. Its local header and data go to out
// while the matching central record is gathered separately. The directory is then appended,
// followed by the end record that points at it. Sizes and offsets are 32-bit and the entry count
// is 16-bit.
QByteArray zipOf(const QList<QPair<QString, QByteArray>>& entries) {
    QByteArray out, directory;
    for (const auto& [name, data] : entries) {
        const QByteArray file = name.toUtf8();
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())));
        // The offset is taken before the local header is written, because the central record gives
        // readers the header's start.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 20);
        put16(out, 0x0800); // names in UTF-8
        put16(out, 0);      // stored
        put32(out, 0);      // time and date
        put32(out, crc);
        // With stored data the compressed and uncompressed sizes are the same.
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint16(file.size()));
        put16(out, 0);
        out += file + data;
        put32(directory, 0x02014b50);
        // Version made by, then version needed.
        put16(directory, 20);
        put16(directory, 20);
        put16(directory, 0x0800);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, quint32(data.size()));
        put32(directory, quint32(data.size()));
        put16(directory, quint16(file.size()));
        put32(directory, 0); // extra and comment lengths
        put32(directory, 0); // disk, internal attributes
        put32(directory, 0); // external attributes
        put32(directory, offset);
        directory += file;
    }
    // The directory starts right after the last entry's data. The end record gives this offset and
    // the directory size.
    const quint32 start = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    // This disk's number and the number of the disk holding the directory, both zero in a one-part
    // archive.
    put32(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, start);
    put16(out, 0);
    return out;
}

// Only raises the counters, never lowers them, so later indexes and download ids are at least
// these values.
void EFacturaServiceStandIn::numberFrom(qint64 uploadIndex, qint64 downloadId) {
    m_nextIndex = qMax(m_nextIndex, uploadIndex);
    m_nextDownload = qMax(m_nextDownload, downloadId);
}

// Seeds three received invoices to the demo buyer, dated 2, 6 and 40 days back, so message lists
// have entries before any upload. A window of under about 40 days leaves the oldest out.
EFacturaServiceStandIn::EFacturaServiceStandIn() {
    const QDate today = QDate::currentDate();
    addSupplierInvoice({"14399840",
                        "AUTO PIESE TRANSILVANIA SRL",
                        "APT-2026-0917",
                        "Str. Traian Vuia 208",
                        "Cluj-Napoca",
                        "RO-CJ",
                        {{"Set placute frana fata", 2, "H87", 24550},
                         {"Disc frana ventilat 280 mm", 2, "H87", 31240},
                         {"Kit distributie cu pompa de apa", 1, "H87", 35941}}},
                       today.addDays(-2));
    addSupplierInvoice({"27619874",
                        "LUBRIFIANTI SOMES SRL",
                        "LS 4410",
                        "Str. Somesului 4",
                        "Dej",
                        "RO-CJ",
                        {{"Ulei motor 5W30 5 l", 4, "H87", 9850}, {"Lichid frana DOT4 1 l", 6, "H87", 2300}}},
                       today.addDays(-6));
    addSupplierInvoice(
        {"38881020",
         "ANVELOPE NORD SRL",
         "AN/12033",
         "Bd. Independentei 17",
         "Baia Mare",
         "RO-MM",
         {{"Anvelopa iarna 205/55 R16", 4, "H87", 61200}, {"Ventil si echilibrare roata", 4, "H87", 3250}}},
        today.addDays(-40));
}

// Records the invoice as issued by the supplier's CIF to the demo buyer. It is received at 09:30
// on the given day (10:30 less an hour) and gets a download id straight away.
void EFacturaServiceStandIn::addSupplierInvoice(const SupplierInvoice& invoice, const QDate& day) {
    Upload u;
    u.index = m_nextIndex++;
    u.cif = invoice.cif;
    u.buyerCif = kDemoCif;
    u.xml = supplierInvoiceXml(invoice, day);
    u.received = QDateTime(day, QTime(10, 30)).addSecs(-3600);
    u.downloadId = m_nextDownload++;
    m_downloadToUpload.insert(u.downloadId, u.index);
    m_uploads.insert(u.index, u);
}

// An unknown fault name gives Fault::None.
EFacturaServiceStandIn::Fault EFacturaServiceStandIn::faultNamed(const QString& name) {
    static const QHash<QString, Fault> names{{"lent", Fault::Slow},
                                             {"html500", Fault::Html500},
                                             {"tip-gresit", Fault::WrongType},
                                             {"urias", Fault::Huge},
                                             {"zip-deteriorat", Fault::DamagedZip},
                                             {"zip-cale-afara", Fault::EscapingZip}};
    return names.value(name, Fault::None);
}

// The access token is two 32-hex-digit UUIDs joined, 64 digits in all, and the refresh token is
// one. Each is stored with its UTC expiry, which fctel and token check.
EFacturaServiceStandIn::Tokens EFacturaServiceStandIn::issueTokens(qint64 accessSeconds,
                                                                   qint64 refreshSeconds) {
    const QDateTime now = QDateTime::currentDateTimeUtc();
    Tokens t{QUuid::createUuid().toString(QUuid::Id128) + QUuid::createUuid().toString(QUuid::Id128),
             QUuid::createUuid().toString(QUuid::Id128)};
    m_access.insert(t.access, now.addSecs(accessSeconds));
    m_refresh.insert(t.refresh, now.addSecs(refreshSeconds));
    return t;
}

Response EFacturaServiceStandIn::answer(const StubHttpServer::Request& request) {
    // The request path includes the query string, so it is cut to the path before the suffixes are
    // matched.
    const QString path = QUrl(request.path).path();
    if (path.endsWith("/anaf-oauth2/v1/authorize"))
        return authorise(request);
    if (path.endsWith("/anaf-oauth2/v1/token"))
        return token(request);
    return fctel(request);
}

Response EFacturaServiceStandIn::authorise(const StubHttpServer::Request& request) {
    // Each call stores a new code, which token accepts once.
    const QUrlQuery query(QUrl(request.path).query());
    const QString code = QUuid::createUuid().toString(QUuid::Id128);
    m_codes.insert(code, true);
    QUrl back(query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    // Only a loopback redirect host is accepted; any other host gets a 400.
    if (!back.isValid() || (back.host() != "127.0.0.1" && back.host() != "localhost"))
        return {400, "text/plain", "redirect_uri trebuie sa fie pe 127.0.0.1", 0, 0};
    QUrlQuery answer;
    answer.addQueryItem("code", code);
    answer.addQueryItem("state", query.queryItemValue("state", QUrl::FullyDecoded));
    // setQuery replaces any query the redirect already had with just code and the state echoed
    // back unchanged.
    back.setQuery(answer);
    // Escaped because it sits inside the content attribute of an immediate meta refresh.
    const QByteArray target = back.toString(QUrl::FullyEncoded).toHtmlEscaped().toUtf8();
    return {200, "text/html",
            "<html><head><meta http-equiv=\"refresh\" content=\"0;url=" + target +
                "\"></head><body>Autorizare acordata.</body></html>",
            0, 0};
}

Response EFacturaServiceStandIn::token(const StubHttpServer::Request& request) {
    // The body is a form-encoded grant, read as a query string.
    const QUrlQuery form(QString::fromUtf8(request.body));
    const QString grant = form.queryItemValue("grant_type", QUrl::FullyDecoded);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (grant == "authorization_code") {
        // QHash::remove returns how many entries it dropped, so a code is gone after one exchange
        // and a second exchange fails.
        if (!m_codes.remove(form.queryItemValue("code", QUrl::FullyDecoded)))
            return json(400,
                        {{"error", "invalid_grant"}, {"error_description", "Cod de autorizare necunoscut"}});
    } else if (grant == "refresh_token") {
        const QString refresh = form.queryItemValue("refresh_token", QUrl::FullyDecoded);
        // An unknown or expired refresh token fails. A valid one is removed before the new pair is
        // issued, so each refresh token works once.
        if (!m_refresh.contains(refresh) || m_refresh.value(refresh) < now)
            return json(
                400, {{"error", "invalid_grant"}, {"error_description", "Token de reimprospatare expirat"}});
        m_refresh.remove(refresh);
    } else {
        return json(400, {{"error", "unsupported_grant_type"}});
    }
    // Both grants end here with a fresh pair, and expires_in reports m_accessSeconds.
    const Tokens t = issueTokens(m_accessSeconds);
    return json(200, {{"access_token", t.access},
                      {"token_type", "Bearer"},
                      {"expires_in", m_accessSeconds},
                      {"refresh_token", t.refresh}});
}

Response EFacturaServiceStandIn::fctel(const StubHttpServer::Request& request) {
    const QByteArray auth = request.headers.value("authorization");
    // The token is checked before the path, so an unauthorised call gets 401 even on an unknown
    // path.
    const QString bearer = auth.startsWith("Bearer ") ? QString::fromUtf8(auth.mid(7)) : QString();
    if (!m_access.contains(bearer) || m_access.value(bearer) < QDateTime::currentDateTimeUtc())
        return json(401, {{"error", "invalid_token"}, {"error_description", "Token expirat sau necunoscut"}});
    const QUrl url(request.path);
    const QUrlQuery query(url.query());
    const QString path = url.path();
    // Test and prod behave alike; only the prefix is checked.
    if (!path.startsWith("/test/FCTEL/rest/") && !path.startsWith("/prod/FCTEL/rest/"))
        return {404, "text/plain", "Not Found", 0, 0};
    // The call name is the last path segment. Only upload requires POST; the other calls answer
    // any method.
    const QString call = path.section('/', -1);
    Response normal;
    if (call == "upload" && request.method == "POST")
        normal = upload(query, request.body);
    else if (call == "stareMesaj")
        normal = state(query);
    else if (call == "descarcare")
        normal = download(query);
    else if (call == "listaMesajeFactura")
        normal = messages(query);
    else
        return {404, "text/plain", "Not Found", 0, 0};
    // A ZIP fault spoils the downloads only.
    const bool zipFault = m_fault == Fault::DamagedZip || m_fault == Fault::EscapingZip;
    // OAuth calls return before this point, so no fault reaches authorise or token. Non-ZIP faults
    // alter every REST call.
    return zipFault && call != "descarcare" ? normal : faulty(normal);
}

// None passes the reply through, and Slow keeps it but sets its delay to m_slowMs. The other
// faults replace the body.
Response EFacturaServiceStandIn::faulty(Response normal) const {
    switch (m_fault) {
    case Fault::None:
        return normal;
    case Fault::Slow:
        normal.delayMs = m_slowMs;
        return normal;
    case Fault::Html500:
        return {500, "text/html", "<html><body><h1>500 Internal Server Error</h1></body></html>", 0, 0};
    case Fault::WrongType:
        return {200, "text/plain", "Serviciul este in mentenanta.", 0, 0};
    case Fault::Huge:
        // 200 MiB of spaces under the original content type.
        return {200, normal.contentType, QByteArray(200 * 1024 * 1024, ' '), 0, 0};
    case Fault::DamagedZip: {
        // A valid one-entry ZIP of 4108 bytes (4035 local, 51 directory, 22 end) is cut to its
        // first 2054 bytes plus the last 30. Those 30 keep the end record, which still places the
        // directory at offset 4035, past the 2084-byte body.
        QByteArray zip = zipOf({{"1.xml", QByteArray(4000, 'x')}});
        return {200, "application/zip", zip.left(zip.size() / 2) + zip.right(30), 0, 0};
    }
    case Fault::EscapingZip:
        // A well-formed ZIP whose single entry name climbs two directories above wherever it is
        // unpacked.
        return {200, "application/zip", zipOf({{"../../.bashrc", "echo pwned\n"}}), 0, 0};
    }
    return normal;
}

Response EFacturaServiceStandIn::upload(const QUrlQuery& query, const QByteArray& body) {
    const QString standard = query.queryItemValue("standard");
    const QString cif = query.queryItemValue("cif");
    if (standard != "UBL" && standard != "CII" && standard != "CN" && standard != "RASP")
        return errorHeader(kUploadNs,
                           "Valorile acceptate pentru parametrul standard sunt UBL, CN, CII sau RASP");
    // The CIF must be digits only, so "RO123" is refused because digitsOf gives "123".
    if (cif.isEmpty() || digitsOf(cif) != cif)
        return errorHeader(kUploadNs, "CIF introdus= " + cif + " nu este un numar");
    if (body.isEmpty())
        return errorHeader(kUploadNs, "Nu a fost transmis niciun fisier");
    Upload u;
    // The index is taken before parsing, so an upload refused for its root element below still
    // uses one up.
    u.index = m_nextIndex++;
    u.cif = cif;
    u.xml = body;
    u.received = QDateTime::currentDateTime();
    QDomDocument doc;
    // The parse is namespace-aware, which children() needs. A body that fails to parse is still
    // stored so stareMesaj can report it, but it gets no download id.
    u.wellFormed = bool(doc.setContent(body, true));
    if (u.wellFormed) {
        const QDomElement root = doc.documentElement();
        if (root.localName() != "Invoice" && root.localName() != "CreditNote")
            return errorHeader(kUploadNs, "Fisierul transmis nu este o factura " + standard);
        u.buyerCif = buyerCifOf(root);
        u.violations = violationsOf(root);
        u.downloadId = m_nextDownload++;
        m_downloadToUpload.insert(u.downloadId, u.index);
    }
    m_uploads.insert(u.index, u);
    return xml(QByteArray("<header xmlns=\"") + kUploadNs + "\" dateResponse=\"" + stamp().toUtf8() +
               "\" ExecutionStatus=\"0\" index_incarcare=\"" + QByteArray::number(u.index) + "\"/>\n");
}

bool EFacturaServiceStandIn::processed(const Upload& u) const {
    // Until processed, state says in prelucrare and download and messages ignore the upload.
    return u.received.msecsTo(QDateTime::currentDateTime()) >= m_processingMs;
}

Response EFacturaServiceStandIn::state(const QUrlQuery& query) {
    bool number = false;
    // Every failure here is an error header with status 200, not an HTTP error.
    const qint64 index = query.queryItemValue("id_incarcare").toLongLong(&number);
    if (!number)
        return errorHeader(kStateNs, "Id_incarcare introdus= " + query.queryItemValue("id_incarcare") +
                                         " nu este un numar intreg");
    if (!m_uploads.contains(index))
        return errorHeader(kStateNs, "Nu exista factura cu id_incarcare= " + QString::number(index));
    const Upload& u = m_uploads[index];
    QByteArray attributes;
    // The checks go in this order: not yet processed, then malformed XML, then ok or nok. Only the
    // last case gives a download id.
    if (!processed(u))
        attributes = "stare=\"in prelucrare\"";
    else if (!u.wellFormed)
        attributes = "stare=\"XML cu erori nepreluat de sistem\"";
    else
        attributes = QByteArray("stare=\"") + (u.violations.isEmpty() ? "ok" : "nok") +
                     "\" id_descarcare=\"" + QByteArray::number(u.downloadId) + "\"";
    return xml(QByteArray("<header xmlns=\"") + kStateNs + "\" " + attributes + "/>\n");
}

Response EFacturaServiceStandIn::download(const QUrlQuery& query) {
    // A missing or non-numeric id reads as 0 and is then looked up like any other.
    const qint64 id = query.queryItemValue("id").toLongLong();
    const auto it = m_downloadToUpload.constFind(id);
    // Unknown ids and unprocessed uploads get the same JSON error, with status 200.
    if (it == m_downloadToUpload.constEnd() || !processed(m_uploads[*it]))
        return json(200, {{"eroare", "Pentru id=" + query.queryItemValue("id") +
                                         " nu exista inregistrata nici o factura"},
                          {"titlu", "Descarcare mesaj"}});
    const Upload& u = m_uploads[*it];
    const QString name = QString::number(u.index);
    // A clean invoice downloads as a ZIP holding the XML, named by upload index, plus its
    // signature file.
    if (u.violations.isEmpty())
        return {200, "application/zip",
                zipOf({{name + ".xml", u.xml}, {"semnatura_" + name + ".xml", signatureOf(u.xml)}}), 0, 0};
    QByteArray errors = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header xmlns=\"") +
                        kErrorsNs + "\" dateResponse=\"" + stamp().toUtf8() + "\" Index_incarcare=\"" +
                        name.toUtf8() + "\" Cif_emitent=\"" + u.cif.toUtf8() + "\">\n";
    // Each "rule|text" violation becomes one Error element: "BR-RO-010|..." gives "eroare regula:
    // BR-RO-010, mesaj: ...". section(1) keeps everything after the first bar.
    for (const QString& v : u.violations)
        errors +=
            "  <Error errorMessage=\"E: validari globale  eroare regula: " + escaped(v.section('|', 0, 0)) +
            ", mesaj: " + escaped(v.section('|', 1)) + "\"/>\n";
    errors += "</header>\n";
    return {200, "application/zip", zipOf({{name + ".xml", errors}}), 0, 0};
}

Response EFacturaServiceStandIn::messages(const QUrlQuery& query) {
    bool number = false;
    const int days = query.queryItemValue("zile").toInt(&number);
    const QString cif = query.queryItemValue("cif");
    // The day window must be a whole number from 1 to 60.
    if (!number || days < 1 || days > 60)
        return json(200,
                    {{"eroare", "Numarul de zile trebuie sa fie intre 1 si 60"}, {"titlu", "Lista Mesaje"}});
    if (cif.isEmpty() || digitsOf(cif) != cif)
        return json(200,
                    {{"eroare", "CIF introdus= " + cif + " nu este un numar"}, {"titlu", "Lista Mesaje"}});
    const QDateTime since = QDateTime::currentDateTime().addDays(-days);
    QJsonArray list;
    for (const Upload& u : m_uploads) {
        // Skips uploads older than the window, without a download id, not yet processed, or not
        // involving the CIF as issuer or buyer.
        if (u.received < since || !u.downloadId || !processed(u) || (u.cif != cif && u.buyerCif != cif))
            continue;
        // An invoice issued by the CIF is TRIMISA and one received by it is PRIMITA, but any
        // violation turns either into ERORI FACTURA. Seeded invoices therefore list as PRIMITA for
        // the demo buyer.
        QString type = u.cif == cif ? "FACTURA TRIMISA" : "FACTURA PRIMITA";
        if (!u.violations.isEmpty())
            type = "ERORI FACTURA";
        list << QJsonObject{{"data_creare", u.received.toString("yyyyMMddHHmm")},
                            {"cif", cif},
                            {"id_solicitare", QString::number(u.index)},
                            {"detalii", QString("Factura cu id_incarcare=%1 emisa de cif_emitent=%2 pentru "
                                                "cif_beneficiar=%3")
                                            .arg(u.index)
                                            .arg(u.cif, u.buyerCif)},
                            {"tip", type},
                            {"id", QString::number(u.downloadId)}};
    }
    // No matching upload is reported as an eroare field with status 200.
    if (list.isEmpty())
        return json(200, {{"eroare", QString("Nu exista mesaje in ultimele %1 zile").arg(days)},
                          {"titlu", "Lista Mesaje"}});
    return json(200, {{"mesaje", list},
                      {"serial", "1234AA456"},
                      {"cui", cif},
                      {"titlu", "Lista Mesaje disponibile din ultimele " + QString::number(days) + " zile"}});
}

// The handlers capture service by reference, so it must outlive the server's handlers.
void serve(StubHttpServer& server, EFacturaServiceStandIn& service) {
    for (const char* prefix : {"/test/FCTEL/", "/prod/FCTEL/", "/anaf-oauth2/"})
        server.handle(prefix, [&service](const StubHttpServer::Request& r) { return service.answer(r); });
}

} // namespace efacturaservice
