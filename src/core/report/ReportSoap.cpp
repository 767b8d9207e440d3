/*
 * Builds the printRaportDoiParam request envelope and reads the service's answer. readAnswer walks
 * the answer once with a stream reader, keeping the path of open element names so character data
 * can be tied to its enclosing element. printResult turns that pass into either the decoded
 * document bytes or a ServiceError, and isFault uses the same pass to spot fault envelopes.
 */
#include "ReportSoap.h"

#include "ServiceError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace core::soap {

namespace {

void writeIfSet(QXmlStreamWriter& w, const QString& name, const QString& value) {
    // Empty members are left out of the access record entirely rather than sent as empty elements.
    if (!value.isEmpty())
        w.writeTextElement(name, value);
}

void writeAccess(QXmlStreamWriter& w, const AccessClass& a) {
    w.writeStartElement("accessPoint");
    writeIfSet(w, "dataBase", a.dataBase);
    writeIfSet(w, "fileType", a.fileType);
    writeIfSet(w, "password", a.password);
    writeIfSet(w, "reportName", a.reportName);
    writeIfSet(w, "user", a.user);
    w.writeEndElement();
}

// What a SOAP answer carries, read in one pass.
struct Answer {
    QString malformed; // the parser's complaint when the answer is not well-formed XML
    bool fault = false;
    QString faultString;
    QString detailMessage;
    bool hasReturn = false;
    QString returnText;
};

Answer readAnswer(const QByteArray& xml) {
    Answer a;
    QXmlStreamReader r(xml);
    QStringList path;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString name = r.name().toString();
            // Only a Fault in the SOAP envelope namespace counts, so an element named Fault
            // elsewhere in a payload does not.
            if (name == "Fault" && r.namespaceUri() == QLatin1String(kEnvelopeNamespace))
                a.fault = true;
            // Noted even inside a fault; printResult looks at it only after the fault check.
            a.hasReturn = a.hasReturn || name == "return";
            path.append(name);
        } else if (token == QXmlStreamReader::EndElement) {
            path.removeLast();
        } else if (token == QXmlStreamReader::Characters && !path.isEmpty()) {
            const QString& leaf = path.last();
            if (a.fault && leaf == "faultstring")
                a.faultString += r.text();
            else if (a.fault && leaf == "message" && path.contains("detail"))
                a.detailMessage += r.text();
            else if (!a.fault && leaf == "return")
                a.returnText += r.text();
        }
    }
    if (r.hasError())
        a.malformed = r.errorString();
    return a;
}

} // namespace

QByteArray printRaportDoiParamEnvelope(const AccessClass& access, const QString& titluRaport,
                                       const QString& where) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvelopeNamespace, "soap");
    w.writeStartElement(kEnvelopeNamespace, "Envelope");
    w.writeStartElement(kEnvelopeNamespace, "Body");
    // Declared on the operation itself, as the service's own clients send it.
    w.writeStartElement("zwr:printRaportDoiParam");
    w.writeNamespace(kNamespace, "zwr");
    writeAccess(w, access);
    w.writeTextElement("pTitluRaport", titluRaport);
    w.writeTextElement("pWhere", where);
    // writeEndDocument closes every element still open, so the operation, Body and Envelope need
    // no explicit end calls.
    w.writeEndDocument();
    return out;
}

bool isFault(const QByteArray& answer) {
    return readAnswer(answer).fault;
}

QByteArray printResult(const QByteArray& answer) {
    const Answer a = readAnswer(answer);
    // Checks run in order: malformed XML, then fault, then a missing or empty return, then bad
    // base64, so each answer gets the most specific message.
    if (!a.malformed.isEmpty())
        throw ServiceError("Raspunsul serviciului de rapoarte nu este un document XML valid: " + a.malformed);
    if (a.fault)
        throw ServiceError(a.detailMessage.isEmpty() ? a.faultString : a.detailMessage);
    // Blanks may break a long base64 text; anything else that is not base64 is no document.
    QByteArray text = a.returnText.toLatin1();
    text.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // A return element holding only blanks counts as missing, since its text is empty after
    // stripping.
    if (!a.hasReturn || text.isEmpty())
        throw ServiceError("Raspunsul serviciului de rapoarte nu contine documentul.");
    if (!decoded)
        throw ServiceError(
            "Documentul primit de la serviciul de rapoarte nu este codificat corect (base64).");
    return *decoded;
}

} // namespace core::soap
