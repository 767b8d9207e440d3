/*
 * Turns the e-invoice system's answers into values: the XML headers of upload and state answers,
 * the JSON message list, received ZIP archives, a rejected invoice's error file and a received UBL
 * invoice. The XML readers share readXmlAnswer, and each reader falls back on notExpected when the
 * bytes are not the kind expected. directoryOf vets an archive before liborcus unpacks it, and
 * invoiceOf picks the invoice from what readArchive returned.
 */
#include "Answers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

namespace efactura::transport {

namespace {

// The system's files are small; an archive holding more than this is not one of them.
constexpr qint64 kMaxEntryBytes = 64 * 1024 * 1024;

QString notExpected(const QByteArray& body, const QString& what) {
    // Only the first 200 bytes are lowercased and inspected to spot a web page. An empty or
    // whitespace-only body falls through to the second test.
    const QByteArray head = body.left(200).trimmed().toLower();
    if (head.startsWith("<!doctype html") || head.startsWith("<html"))
        return QString("Serviciul e-Factura a trimis o pagina web in locul %1.").arg(what);
    if (body.trimmed().isEmpty())
        return QString("Serviciul e-Factura a trimis un raspuns gol in locul %1.").arg(what);
    return QString("Raspunsul serviciului e-Factura nu este %1.").arg(what);
}

// The root element's attributes and its children's, by local name; false when not XML.
struct XmlAnswer {
    QString root;
    QXmlStreamAttributes attributes;
    QStringList childErrors; // errorMessage of Errors/Error children
};

// depth counts open elements, so the first start element is the root. Errors and Error elements
// are collected at any depth below it; one without errorMessage adds an empty string, which
// systemErrors drops. The result is false on a parse error or when no element was read, as with an
// empty body.
bool readXmlAnswer(const QByteArray& body, XmlAnswer& out) {
    QXmlStreamReader xml(body);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (++depth == 1) {
                out.root = xml.name().toString();
                out.attributes = xml.attributes();
            } else if (xml.name() == QLatin1String("Errors") || xml.name() == QLatin1String("Error")) {
                out.childErrors << xml.attributes().value("errorMessage").toString();
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return !xml.hasError() && !out.root.isEmpty();
}

bool positiveNumber(const QString& text, qint64& out) {
    bool ok = false;
    // toLongLong gives 0 for text that is not a whole number, so "", "12a" and "0" all fail, and
    // "-5" fails with -5 left in out.
    out = text.toLongLong(&ok);
    return ok && out > 0;
}

QString systemErrors(const QStringList& errors) {
    QStringList lines;
    for (const QString& e : errors)
        if (!e.trimmed().isEmpty())
            lines << e.trimmed();
    // Blank entries are dropped and the rest trimmed: " A ", "", "B" gives "Serviciul e-Factura a
    // raspuns: A; B".
    return lines.isEmpty() ? QString("Serviciul e-Factura a raspuns cu o eroare fara descriere.")
                           : "Serviciul e-Factura a raspuns: " + lines.join("; ");
}

// Reads width bytes at `at` as a little-endian number, as ZIP stores its fields: bytes 01 02 give
// 0x0201. Each caller checks that at + width lies within bytes first.
quint32 little(const QByteArray& bytes, qsizetype at, int width) {
    quint32 v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | quint8(bytes.at(at + i));
    return v;
}

// What the archive's directory declares before anything is unpacked: liborcus allocates what an
// entry declares before it reads it, so the sizes are checked first.
enum class Directory { Fits, Damaged, TooLarge };
Directory directoryOf(const QByteArray& zip) {
    // The end-of-central-directory record is found from the end. Its fixed part is 22 bytes, with
    // the entry total at offset 10 and the directory's start at offset 16.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0 || end + 22 > zip.size())
        return Directory::Damaged;
    // Every directory header is checked, however many the counts say: liborcus reads headers as
    // long as it finds them, and the counts must then agree with what is there.
    const quint32 entries = little(zip, end + 10, 2);
    qsizetype at = little(zip, end + 16, 4);
    quint32 found = 0;
    qint64 total = 0;
    // Each central header needs its 46 fixed bytes. Its entry's local header must exist and carry
    // its own signature, and neither compressed size may exceed the archive.
    while (at >= 0 && at + 4 <= zip.size() && little(zip, at, 4) == 0x02014b50) {
        if (at + 46 > zip.size())
            return Directory::Damaged;
        // The entry's own header repeats the sizes, and liborcus trusts either.
        const qsizetype local = little(zip, at + 42, 4);
        if (local + 30 > zip.size() || little(zip, local, 4) != 0x04034b50 ||
            little(zip, at + 20, 4) > zip.size() || little(zip, local + 18, 4) > zip.size())
            return Directory::Damaged;
        // The larger of the central (offset 24) and local (offset 22) uncompressed sizes is
        // summed, so neither copy can slip past kMaxEntryBytes across all entries.
        total += qMax(little(zip, at + 24, 4), little(zip, local + 22, 4));
        if (total > kMaxEntryBytes)
            return Directory::TooLarge;
        // Skips the fixed part plus the file name, extra field and comment lengths to reach the
        // next header.
        at += 46 + qsizetype(little(zip, at + 28, 2)) + little(zip, at + 30, 2) + little(zip, at + 32, 2);
        ++found;
    }
    // The headers found must match both the record's total count and its count for this disk at
    // offset 8.
    if (found != entries || little(zip, end + 8, 2) != entries)
        return Directory::Damaged;
    return Directory::Fits;
}

} // namespace

UploadAnswer parseUploadAnswer(const QByteArray& body) {
    UploadAnswer out;
    XmlAnswer xml;
    if (!readXmlAnswer(body, xml) || xml.root != QLatin1String("header")) {
        out.error = notExpected(body, "raspunsul la incarcarea facturii");
        return out;
    }
    const QString status = xml.attributes.value("ExecutionStatus").toString();
    if (status == QLatin1String("1")) {
        out.refused = true;
        out.error = systemErrors(xml.childErrors);
    } else if (status != QLatin1String("0") ||
               !positiveNumber(xml.attributes.value("index_incarcare").toString(), out.index)) {
        // positiveNumber may leave a non-positive value, such as -5 from "-5", so the index is
        // reset. Any status other than 0 or 1 also ends here.
        out.index = 0;
        out.error = "Raspunsul la incarcarea facturii nu are un index de incarcare valid.";
    }
    return out;
}

StateAnswer parseStateAnswer(const QByteArray& body) {
    StateAnswer out;
    XmlAnswer xml;
    if (!readXmlAnswer(body, xml) || xml.root != QLatin1String("header")) {
        out.error = notExpected(body, "starea facturii");
        return out;
    }
    // Any Error child counts as a failure even when ExecutionStatus is not 1, and stare is then
    // not read.
    if (!xml.childErrors.isEmpty() || xml.attributes.value("ExecutionStatus") == QLatin1String("1")) {
        out.error = systemErrors(xml.childErrors);
        return out;
    }
    out.stare = xml.attributes.value("stare").toString();
    if (out.stare == QLatin1String("in prelucrare")) {
        out.state = Processing::Pending;
    } else if (out.stare == QLatin1String("XML cu erori nepreluat de sistem")) {
        out.state = Processing::Unreadable;
    } else if (out.stare == QLatin1String("ok") || out.stare == QLatin1String("nok")) {
        // Both final states require a download id. The state is still set when it is missing, with
        // the error beside it.
        out.state = out.stare == QLatin1String("ok") ? Processing::Accepted : Processing::Rejected;
        if (!positiveNumber(xml.attributes.value("id_descarcare").toString(), out.downloadId))
            out.error = "Starea facturii nu are un id de descarcare valid.";
    } else {
        out.error = QString("Stare necunoscuta a facturii: „%1”.").arg(out.stare.left(60));
    }
    return out;
}

MessageList parseMessageList(const QByteArray& body) {
    MessageList out;
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject()) {
        out.error = notExpected(body, "lista de mesaje");
        return out;
    }
    const QJsonObject root = doc.object();
    // An eroare field ends the reading whatever else the object holds.
    if (root.contains("eroare")) {
        const QString why = root.value("eroare").toString();
        // No messages in the period is an empty list, not a fault.
        if (!why.startsWith("Nu exista mesaje"))
            out.error = "Serviciul e-Factura a raspuns: " + why.left(300);
        return out;
    }
    if (!root.value("mesaje").isArray()) {
        out.error = "Lista de mesaje a serviciului e-Factura nu are campul „mesaje”.";
        return out;
    }
    for (const QJsonValue& v : root.value("mesaje").toArray()) {
        const QJsonObject o = v.toObject();
        Message m;
        // data_creare must be twelve digits, year to minute. Any other form gives an invalid time
        // and rejects the list.
        m.created = QDateTime::fromString(o.value("data_creare").toString(), "yyyyMMddHHmm");
        m.cif = o.value("cif").toString();
        m.details = o.value("detalii").toString();
        m.type = o.value("tip").toString();
        // The result is ignored, so a missing id_solicitare leaves uploadIndex at 0 without
        // rejecting the message.
        positiveNumber(o.value("id_solicitare").toString(), m.uploadIndex);
        // One bad message discards those already read, so the list is whole or empty with an
        // error. A non-object entry reads as an empty object and ends here too.
        if (!v.isObject() || !positiveNumber(o.value("id").toString(), m.id) || !m.created.isValid() ||
            m.type.isEmpty()) {
            out.messages.clear();
            out.error = "Lista de mesaje a serviciului e-Factura are un mesaj fara id, data sau tip.";
            return out;
        }
        out.messages << m;
    }
    return out;
}

Archive readArchive(const QByteArray& zip) {
    Archive out;
    // Anything not starting with a local file header, such as the JSON error a download can
    // return, goes through notExpected.
    if (!zip.startsWith("PK\x03\x04")) {
        out.error = notExpected(zip, "o arhiva ZIP");
        return out;
    }
    const QString damaged = "Arhiva ZIP primita de la serviciul e-Factura este deteriorata.";
    const Directory directory = directoryOf(zip);
    if (directory != Directory::Fits) {
        out.error = directory == Directory::Damaged
                        ? damaged
                        : QString("Arhiva ZIP primita de la serviciul e-Factura este prea mare (peste %1 MB "
                                  "dezarhivata).")
                              .arg(kMaxEntryBytes / (1024 * 1024));
        return out;
    }
    try {
        orcus::zip_archive_stream_blob stream(reinterpret_cast<const unsigned char*>(zip.constData()),
                                              std::size_t(zip.size()));
        orcus::zip_archive archive(&stream);
        archive.load();
        for (std::size_t i = 0; i < archive.get_file_entry_count(); ++i) {
            const std::string_view raw = archive.get_file_entry_name(i);
            const QString name = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
            // Entries are only ever kept in memory; a name that leaves its folder means the
            // archive was not made by the system.
            if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains(':') ||
                name.split('/').contains("..")) {
                out.entries.clear();
                out.error = QString("Arhiva primita contine un fisier in afara folderului ei („%1”).")
                                .arg(name.left(80));
                return out;
            }
            if (name.endsWith('/'))
                continue;
            std::vector<unsigned char> bytes;
            // The cap allows one byte over kMaxEntryBytes for the NUL liborcus appends. A failed
            // read or a larger entry is thrown and reported as damage by the catch below.
            if (!archive.read_file_entry(raw, bytes) || qsizetype(bytes.size()) > kMaxEntryBytes + 1)
                throw orcus::zip_error("entry");
            // liborcus ends every entry it reads with a NUL of its own, for its parsers.
            if (!bytes.empty() && bytes.back() == 0)
                bytes.pop_back();
            out.entries.append(
                {name, QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))});
        }
    } catch (const std::exception&) {
        // Entries read before the exception are discarded, so this path never returns partial
        // content.
        out.entries.clear();
        out.error = damaged;
        return out;
    }
    if (out.entries.isEmpty())
        out.error = "Arhiva ZIP primita de la serviciul e-Factura este goala.";
    return out;
}

QList<RuleError> parseRuleErrors(const QByteArray& errorXml, QString* error) {
    XmlAnswer xml;
    QList<RuleError> out;
    // An error file that parses but lists no Error element is treated as unreadable. error is
    // written only when a pointer is given.
    if (!readXmlAnswer(errorXml, xml) || xml.childErrors.isEmpty()) {
        if (error)
            *error = notExpected(errorXml, "fisierul de erori al facturii");
        return out;
    }
    // The rule runs up to the first comma after "regula:", and the text is the rest, without an
    // optional "mesaj:". For example, "regula: R1, mesaj: Lipseste X" gives rule "R1" and text
    // "Lipseste X".
    static const QRegularExpression rule("regula:\\s*([^,]+),\\s*(?:mesaj:\\s*)?(.*)$",
                                         QRegularExpression::DotMatchesEverythingOption);
    for (const QString& e : xml.childErrors) {
        const QRegularExpressionMatch m = rule.match(e);
        // A line without that shape is kept whole, with an empty rule.
        if (m.hasMatch())
            out << RuleError{m.captured(1).trimmed(), m.captured(2).trimmed()};
        else
            out << RuleError{QString(), e.trimmed()};
    }
    return out;
}

QString readable(const QList<RuleError>& errors) {
    QStringList lines;
    for (const RuleError& e : errors)
        lines << (e.rule.isEmpty() ? e.text : e.rule + ": " + e.text);
    return lines.join('\n');
}

ReceivedInvoice readReceivedInvoice(const QByteArray& ublXml) {
    ReceivedInvoice out;
    QXmlStreamReader xml(ublXml);
    // path holds local names from the root down, so path[1] is a direct child of the root.
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            path << xml.name().toString();
            // The supplier's name and code match by containment in the joined path, not by depth;
            // a later match overwrites an earlier one.
            const QString where = path.join('/');
            if (path.size() == 2 && path[1] == QLatin1String("ID"))
                out.number = xml.readElementText().trimmed();
            else if (path.size() == 2 && path[1] == QLatin1String("IssueDate"))
                out.date = QDate::fromString(xml.readElementText().trimmed(), Qt::ISODate);
            else if (where.contains("AccountingSupplierParty/Party/PartyLegalEntity/RegistrationName"))
                out.supplier = xml.readElementText().trimmed();
            else if (where.contains("AccountingSupplierParty/Party/PartyLegalEntity/CompanyID"))
                out.supplierCif = xml.readElementText().trimmed();
            else if (path.size() == 3 && path[1] == QLatin1String("LegalMonetaryTotal") &&
                     path[2] == QLatin1String("PayableAmount")) {
                // currencyID is read before readElementText moves past the start tag.
                out.currency = xml.attributes().value("currencyID").toString();
                out.amount = xml.readElementText().trimmed();
            }
            // readElementText leaves the reader on the element's end tag, which the loop will not
            // see again, so the name is popped here.
            if (xml.isEndElement())
                path.removeLast();
        } else if (xml.isEndElement()) {
            path.removeLast();
        }
    }
    // The supplier code and currency may be empty. The number, a valid ISO date, the supplier name
    // and the amount are required.
    if (xml.hasError())
        out.error = "Factura primita nu este un XML valid.";
    else if (out.number.isEmpty() || !out.date.isValid() || out.supplier.isEmpty() || out.amount.isEmpty())
        out.error = "Factura primita nu are numarul, data, furnizorul sau valoarea de plata.";
    return out;
}

QByteArray invoiceOf(const Archive& archive) {
    // Returns the first entry, in archive order, whose last path segment does not start with
    // semnatura_. When there is none, the result is an empty array.
    for (const auto& [name, bytes] : archive.entries)
        if (!name.section('/', -1).startsWith("semnatura_"))
            return bytes;
    return {};
}

} // namespace efactura::transport
