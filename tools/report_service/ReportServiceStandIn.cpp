#include "ReportServiceStandIn.h"

#include "report/Project.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace reportservice {

namespace {

// Namespace of the operation response and of the fault's Exception detail, bound to the prefix ns2
// in every answer.
const char* const kNs = "http://zeltoWebReport/";
const char* const kSoapNs = "http://schemas.xmlsoap.org/soap/envelope/";

// A refusal that becomes a SOAP fault with this message.
struct Refusal : std::runtime_error {
    explicit Refusal(const QString& m) : std::runtime_error(m.toStdString()), message(m) {}
    QString message;
};

// The operation's name and the text of its leaf elements by local name (access record
// members included), read without regard to prefixes.
struct Call {
    QString operation;
    QHash<QString, QString> values;
};

// Elements before the SOAP Body (a Header, say) are skipped because bodyDepth stays -1 until Body
// opens; the Body's first child names the operation and every deeper element becomes a key, so
// <password>x</password> inside it gives values["password"] == "x".
Call readCall(const QByteArray& xml) {
    Call call;
    QXmlStreamReader r(xml);
    int depth = 0;
    int bodyDepth = -1;
    QString leaf;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            leaf = r.name().toString();
            if (leaf == "Body" && r.namespaceUri() == QLatin1String(kSoapNs))
                bodyDepth = depth;
            else if (bodyDepth > 0 && depth == bodyDepth + 1)
                call.operation = leaf;
            else if (bodyDepth > 0)
                call.values.insert(leaf, QString());
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            // Clearing the leaf stops whitespace after a closing tag from being added to an outer
            // element's value.
            leaf.clear();
        } else if (token == QXmlStreamReader::Characters && !leaf.isEmpty() && call.values.contains(leaf)) {
            call.values[leaf] += r.text();
        }
    }
    if (r.hasError())
        throw Refusal("Cerere SOAP invalida: " + r.errorString());
    return call;
}

// The callback may leave its elements open: writeEndDocument closes them together with Body and
// Envelope.
QByteArray envelope(const std::function<void(QXmlStreamWriter&)>& body) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kSoapNs, "S");
    w.writeStartElement(kSoapNs, "Envelope");
    w.writeStartElement(kSoapNs, "Body");
    body(w);
    w.writeEndDocument();
    return out;
}

// The label table of one article, as the label project expects it.
report::MemoryTable labelTable(const QSqlDatabase& db, const QString& articol) {
    QSqlQuery q(db);
    // A missing VAT rate counts as 0, and the cast to numeric lets PostgreSQL round to 2 decimals:
    // 10.00 at 21% gives pret_cu_tva 12.10.
    q.prepare(
        "select articol, cod_bare, pret_vanz_lei as pret,"
        "       round((pret_vanz_lei * (1 + coalesce(proc_tva, 0) / 100))::numeric, 2) as pret_cu_tva, um"
        "  from articol where articol = :articol");
    q.bindValue(":articol", articol);
    if (!q.exec())
        throw Refusal(q.lastError().text());
    report::MemoryTable table({"id", "articol", "cod_bare", "pret", "pret_cu_tva", "um"});
    // The id column numbers the rows from 1, in the order the query returns them.
    while (q.next())
        table.appendRow(QVariantList{table.rowCount() + 1, q.value(0), q.value(1), q.value(2).toDouble(),
                                     q.value(3).toDouble(), q.value(4)});
    // An article name that matches nothing is refused rather than rendered as an empty label.
    if (table.rowCount() == 0)
        throw Refusal("Articol inexistent: " + articol);
    return table;
}

} // namespace

bool parseArticleCondition(const QString& where, QString& articol) {
    // Only this exact shape with its leading and trailing spaces is accepted: " where articol =
    // 'Filtru d''ulei' " yields Filtru d'ulei, and any other condition gives false.
    static const QRegularExpression re("^ where articol = '((?:[^']|'')*)' $");
    const QRegularExpressionMatch m = re.match(where);
    if (!m.hasMatch())
        return false;
    articol = m.captured(1).replace("''", "'");
    return true;
}

ReportServiceStandIn::ReportServiceStandIn(QSqlDatabase db, QString projectFolder, QString password)
    : m_db(std::move(db)), m_projectFolder(std::move(projectFolder)), m_password(std::move(password)) {}

SoapAnswer ReportServiceStandIn::fault(const QString& message) {
    return {500, envelope([&](QXmlStreamWriter& w) {
                w.writeStartElement(kSoapNs, "Fault");
                w.writeTextElement("faultcode", "S:Server");
                w.writeTextElement("faultstring", message);
                // detail, Exception and the fault itself stay open here and are closed by
                // envelope().
                w.writeStartElement("detail");
                w.writeStartElement("ns2:Exception");
                w.writeNamespace(kNs, "ns2");
                w.writeTextElement("message", message);
            })};
}

SoapAnswer ReportServiceStandIn::result(const QString& operation, const QByteArray& returnText) {
    return {200, envelope([&](QXmlStreamWriter& w) {
                w.writeStartElement("ns2:" + operation + "Response");
                w.writeNamespace(kNs, "ns2");
                // The return text is base64, which is plain ASCII, so reading it as Latin-1 leaves
                // it unchanged.
                w.writeTextElement("return", QString::fromLatin1(returnText));
            })};
}

SoapAnswer ReportServiceStandIn::answer(const QByteArray& request) const {
    try {
        const Call call = readCall(request);
        // version is answered before the password check, so it needs no credentials.
        if (call.operation == "version")
            return result("version", "ruvazur-report-service 1.0");
        if (call.operation != "printRaportDoiParam")
            throw Refusal("Operatie nesuportata: " + call.operation);
        // A missing password field reads as an empty string and is compared like any other value.
        if (call.values.value("password") != m_password)
            throw Refusal("Parola incorecta pentru utilizatorul " + call.values.value("user"));
        const QString reportName = call.values.value("reportName");
        if (reportName != "EtichetaArticol")
            throw Refusal("Raport necunoscut: " + reportName);
        return result("printRaportDoiParam", labelPdf(call.values.value("pWhere")).toBase64());
    } catch (const Refusal& r) {
        return fault(r.message);
    } catch (const report::ReportError& e) {
        return fault(e.message());
    }
}

QByteArray ReportServiceStandIn::labelPdf(const QString& where) const {
    QString articol;
    if (!parseArticleCondition(where, articol))
        throw Refusal("Conditie nesuportata");
    const report::MemoryTable table = labelTable(m_db, articol);
    // The engine is declared after the table it is given a pointer to, so it is destroyed first.
    report::ReportEngine engine(report::Project::load(QDir(m_projectFolder).filePath("Rv_Etichete.rav")));
    engine.setConnection("RvDSCEtichete", &table);
    // The temporary folder and the PDF in it are removed when this method returns, so the file is
    // read completely before that.
    QTemporaryDir dir;
    const QString file = dir.filePath("eticheta.pdf");
    engine.exportPdf(file, "Eticheta");
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        throw Refusal(pdf.errorString());
    return pdf.readAll();
}

} // namespace reportservice
