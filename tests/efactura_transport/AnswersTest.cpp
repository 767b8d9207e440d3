/*
 * Unit tests, run with Qt Test without a GUI, for the e-Factura transport readers: upload answers,
 * invoice state answers, the JSON message list, ZIP result archives, rule error files and received
 * UBL invoices. Most tests are data-driven: a _data slot lists rows of raw response bodies with
 * expected fields and an expected error substring, and the matching slot fetches the row, calls
 * the parser and compares the results. An empty expected error means the result must report ok().
 * The rows also rely on contains() of an empty substring being true, so ok rows pass the error
 * check too. Archive tests build real ZIPs by running the external zip program in a temporary
 * directory.
 */
#include "efactura/transport/Answers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace efactura::transport;

namespace {

// A successful upload answer: ExecutionStatus 0 and index_incarcare 5013, which the "taken" row
// expects as the parsed index.
const QByteArray kUploadOk = R"(<?xml version="1.0" encoding="UTF-8"?>
<header xmlns="mfp:anaf:dgti:spv:respUploadFisier:v1" dateResponse="202612130910" ExecutionStatus="0" index_incarcare="5013"/>)";

// The refused row expects a prefix followed by the message's first sentence, so the contains()
// check holds whether or not the parser keeps the SAX details after it.
const QByteArray kUploadRefused = R"(<?xml version="1.0" encoding="UTF-8"?>
<header xmlns="mfp:anaf:dgti:spv:respUploadFisier:v1" dateResponse="202612130910" ExecutionStatus="1">
  <Errors errorMessage="Fisierul transmis nu este valid. org.xml.sax.SAXParseException; lineNumber: 1"/>
</header>)";

// An HTML error page that several tests feed to each reader to check that it is reported as a web
// page rather than as malformed data.
const QByteArray kHtml500 = "<!DOCTYPE html>\n<html><head><title>500 Internal Server Error</title></head>"
                            "<body><h1>Internal Server Error</h1></body></html>";

// With no children the header element is self-closed; for example, stateHeader("stare=\"ok\"")
// yields an XML declaration followed by <header xmlns="…" stare="ok"/>.
QByteArray stateHeader(const QByteArray& attributes, const QByteArray& children = {}) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<header "
           "xmlns=\"mfp:anaf:dgti:efactura:stareMesajFactura:v1\" " +
           attributes + (children.isEmpty() ? "/>" : ">" + children + "</header>");
}

// Archives written by the zip program, as another system would write them.
QByteArray zipped(const QTemporaryDir& dir, const QString& workFolder, const QStringList& files) {
    // The archive name comes from a hash of the file list, so two calls with different lists in
    // the same directory do not land in one archive; zip adds entries to an archive that already
    // exists.
    const QString archive = dir.filePath("out-" + QString::number(qHash(files.join('|'))) + ".zip");
    QProcess zip;
    zip.setWorkingDirectory(workFolder);
    // File names are resolved against the work folder, so the archive stores them relative to it.
    zip.start("zip", QStringList{"-q", archive} + files);
    // On timeout (30 s) or a nonzero exit code, an empty array is returned; archive() checks for
    // that before using the result.
    if (!zip.waitForFinished(30000) || zip.exitCode() != 0)
        return {};
    QFile f(archive);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so nested paths such as "a/…" can be written in a fresh
// temporary directory.
void write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// QTest runs each private slot as a test, and it runs each *_data slot first to supply rows to the
// slot of the same name.
class AnswersTest : public QObject {
    Q_OBJECT
private slots:
    void uploadAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("error");
        QTest::newRow("taken") << kUploadOk << qint64(5013) << false << "";
        QTest::newRow("refused") << kUploadRefused << qint64(0) << true
                                 << "Serviciul e-Factura a raspuns: Fisierul transmis nu este valid.";
        QTest::newRow("html page") << kHtml500 << qint64(0) << false << "pagina web";
        QTest::newRow("empty") << QByteArray("  \n") << qint64(0) << false << "raspuns gol";
        QTest::newRow("json") << QByteArray(R"({"eroare":"x"})") << qint64(0) << false << "nu este raspunsul";
        // The first 90 bytes end inside the header element, so the XML is incomplete and must not
        // yield an index.
        QTest::newRow("truncated") << kUploadOk.left(90) << qint64(0) << false << "nu este raspunsul";
        QTest::newRow("other root") << QByteArray("<raspuns ExecutionStatus=\"0\" index_incarcare=\"7\"/>")
                                    << qint64(0) << false << "nu este raspunsul";
        QTest::newRow("no index") << QByteArray("<header ExecutionStatus=\"0\"/>") << qint64(0) << false
                                  << "index de incarcare valid";
        // A negative index is rejected like a missing one, and refused stays false because the
        // service did not refuse the file.
        QTest::newRow("negative index")
            << QByteArray("<header ExecutionStatus=\"0\" index_incarcare=\"-4\"/>") << qint64(0) << false
            << "index de incarcare valid";
        // ExecutionStatus 1 counts as refused even without an Errors child, and a generic message
        // is expected in that case.
        QTest::newRow("refused without text")
            << QByteArray("<header ExecutionStatus=\"1\"/>") << qint64(0) << true << "eroare fara descriere";
    }
    void uploadAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(qint64, index);
        QFETCH(bool, refused);
        QFETCH(QString, error);
        const UploadAnswer a = parseUploadAnswer(body);
        QCOMPARE(a.index, index);
        QCOMPARE(a.refused, refused);
        // ok() must agree with whether an error text was expected.
        QCOMPARE(a.ok(), error.isEmpty());
        QVERIFY2(a.error.contains(error), qPrintable(a.error));
    }

    void stateAnswer_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<qint64>("downloadId");
        QTest::addColumn<QString>("error");
        // The states are stored as int so the data column uses a built-in type; stateAnswer()
        // converts a.state back to int before comparing.
        const int pending = int(Processing::Pending), accepted = int(Processing::Accepted),
                  rejected = int(Processing::Rejected), unreadable = int(Processing::Unreadable);
        // 3900000042 exceeds the int range, which is why downloadId is carried as qint64.
        QTest::newRow("ok") << stateHeader("stare=\"ok\" id_descarcare=\"3900000042\"") << accepted
                            << qint64(3900000042) << "";
        QTest::newRow("nok") << stateHeader("stare=\"nok\" id_descarcare=\"17\"") << rejected << qint64(17)
                             << "";
        QTest::newRow("processing") << stateHeader("stare=\"in prelucrare\"") << pending << qint64(0) << "";
        QTest::newRow("not taken") << stateHeader("stare=\"XML cu erori nepreluat de sistem\"") << unreadable
                                   << qint64(0) << "";
        // A service error with ExecutionStatus 1 leaves the state Pending, and its errorMessage
        // text becomes the error.
        QTest::newRow("system error")
            << stateHeader("ExecutionStatus=\"1\"",
                           "<Errors errorMessage=\"Nu exista factura cu id_incarcare= 9\"/>")
            << pending << qint64(0) << "Nu exista factura cu id_incarcare= 9";
        QTest::newRow("ok without id")
            << stateHeader("stare=\"ok\"") << accepted << qint64(0) << "id de descarcare valid";
        // A stare value the reader does not know is an error that quotes the value.
        QTest::newRow("unknown state") << stateHeader("stare=\"aprobat\"") << pending << qint64(0)
                                       << "Stare necunoscuta a facturii: „aprobat”";
        QTest::newRow("html page") << kHtml500 << pending << qint64(0) << "pagina web";
        // The length 7 is passed explicitly because the bytes contain NULs, which would end a
        // plain C string.
        QTest::newRow("binary") << QByteArray("PK\x03\x04\x14\x00\x00", 7) << pending << qint64(0)
                                << "nu este starea facturii";
    }
    void stateAnswer() {
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(qint64, downloadId);
        QFETCH(QString, error);
        const StateAnswer a = parseStateAnswer(body);
        QCOMPARE(a.ok(), error.isEmpty());
        QVERIFY2(a.error.contains(error), qPrintable(a.error));
        // State and download id are only compared for ok rows, since failed rows carry no
        // meaningful values there.
        if (a.ok()) {
            QCOMPARE(int(a.state), state);
            QCOMPARE(a.downloadId, downloadId);
        }
    }

    void messageList_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("error");
        QTest::newRow("two") << QByteArray(R"({"mesaje":[
 {"data_creare":"202612110915","cif":"18547290","id_solicitare":"4100000001","detalii":"Factura cu id_incarcare=4100000001 emisa de cif_emitent=14399840 pentru cif_beneficiar=18547290","tip":"FACTURA PRIMITA","id":"3900000001"},
 {"data_creare":"202612121040","cif":"18547290","id_solicitare":"4100000005","detalii":"x","tip":"ERORI FACTURA","id":"3900000009"}],
 "serial":"1234AA456","cui":"18547290","titlu":"Lista Mesaje disponibile din ultimele 10 zile"})")
                             << 2 << "";
        // An "eroare" field saying there are no messages in the period counts as an empty list,
        // not an error, unlike the next row, whose "eroare" text is reported as the error.
        QTest::newRow("none in the period")
            << QByteArray(R"({"eroare":"Nu exista mesaje in ultimele 5 zile","titlu":"Lista Mesaje"})") << 0
            << "";
        QTest::newRow("system error") << QByteArray(R"({"eroare":"Nu aveti drept in SPV pentru CIF=1"})") << 0
                                      << "Nu aveti drept in SPV pentru CIF=1";
        QTest::newRow("not json") << kHtml500 << 0 << "pagina web";
        QTest::newRow("array") << QByteArray("[1,2]") << 0 << "nu este lista de mesaje";
        QTest::newRow("mesaje not a list") << QByteArray(R"({"mesaje":{}})") << 0 << "campul „mesaje”";
        // One malformed message makes the whole list fail with no messages kept, as count 0 shows.
        QTest::newRow("message without id")
            << QByteArray(R"({"mesaje":[{"data_creare":"202612110915","tip":"FACTURA PRIMITA"}]})") << 0
            << "fara id, data sau tip";
        QTest::newRow("message not an object")
            << QByteArray(R"({"mesaje":[7]})") << 0 << "fara id, data sau tip";
    }
    void messageList() {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        QFETCH(QString, error);
        const MessageList list = parseMessageList(body);
        QCOMPARE(list.messages.size(), count);
        QCOMPARE(list.ok(), error.isEmpty());
        QVERIFY2(list.error.contains(error), qPrintable(list.error));
        // Only the first message is checked: id, id_solicitare becomes uploadIndex, tip becomes
        // type, and the twelve-digit data_creare is read as year, month, day, hour and minute.
        if (count) {
            const Message& m = list.messages.first();
            QCOMPARE(m.id, qint64(3900000001));
            QCOMPARE(m.uploadIndex, qint64(4100000001));
            QCOMPARE(m.type, QString("FACTURA PRIMITA"));
            QCOMPARE(m.created, QDateTime(QDate(2026, 12, 11), QTime(9, 15)));
        }
    }

    void archive_data() {
        QTest::addColumn<QStringList>("files"); // below the work folder "a"
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("error");
        QTest::newRow("invoice and signature")
            << QStringList{"4100000007.xml", "semnatura_4100000007.xml"} << false << "";
        // A stored path that leads out of the archive's folder is refused, and the error names
        // that path.
        QTest::newRow("path outside its folder") << QStringList{"4100000007.xml", "../evil.xml"} << false
                                                 << "in afara folderului ei („../evil.xml”)";
        QTest::newRow("truncated") << QStringList{"4100000007.xml", "semnatura_4100000007.xml"} << true
                                   << "deteriorata";
    }
    void archive() {
        QFETCH(QStringList, files);
        QFETCH(bool, truncated);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString work = dir.filePath("a");
        // The invoice is over 3000 bytes, so the data part is sizeable; halving the archive
        // therefore cuts off the central directory, which ZIP keeps at the end.
        const QByteArray invoice = "<Invoice>" + QByteArray(3000, 'f') + "</Invoice>";
        for (const QString& f : files)
            write(QDir(work).filePath(f), f.startsWith("semnatura") ? QByteArray("<Signature/>") : invoice);
        QByteArray zip = zipped(dir, work, files);
        QVERIFY(!zip.isEmpty());
        if (truncated)
            zip.truncate(zip.size() / 2);
        const Archive a = readArchive(zip);
        QCOMPARE(a.ok(), error.isEmpty());
        QVERIFY2(a.error.contains(error), qPrintable(a.error));
        if (a.ok()) {
            QCOMPARE(a.entries.size(), files.size());
            QCOMPARE(invoiceOf(a), invoice);
        } else {
            // A failed read must keep no partial entries.
            QVERIFY(a.entries.isEmpty());
        }
    }
    void notAnArchive() {
        QVERIFY(readArchive(kHtml500).error.contains("pagina web"));
        // A JSON error body from the service is not taken for an archive.
        QVERIFY(readArchive(R"({"eroare":"Pentru id=1 nu exista inregistrata nici o factura"})")
                    .error.contains("nu este o arhiva ZIP"));
        // A ZIP local header signature followed only by zero bytes looks like a ZIP but has to be
        // reported as damaged.
        QVERIFY(
            readArchive(QByteArray("PK\x03\x04", 4) + QByteArray(100, '\0')).error.contains("deteriorata"));
    }

    void archiveTooLargeWhenUnpacked() {
        QTemporaryDir dir;
        // 65 MB of zeros is one MB over the 64 MB limit, yet it compresses to under 1 MB (checked
        // below), so the limit must apply to the unpacked size.
        write(dir.filePath("a/4100000007.xml"), QByteArray(65 * 1024 * 1024, '\0'));
        const QByteArray zip = zipped(dir, dir.filePath("a"), {"4100000007.xml"});
        QVERIFY(zip.size() < 1024 * 1024);
        const QString tooLarge =
            "Arhiva ZIP primita de la serviciul e-Factura este prea mare (peste 64 MB dezarhivata).";
        QCOMPARE(readArchive(zip).error, tooLarge);
        // A small archive whose directory claims 4 GB for its entry.
        write(dir.filePath("a/small.xml"), "<Invoice/>");
        QByteArray claims = zipped(dir, dir.filePath("a"), {"small.xml"});
        // lastIndexOf finds the central directory header of the archive's single entry.
        const qsizetype central = claims.lastIndexOf(QByteArray("PK\x01\x02", 4));
        QVERIFY(central > 0);
        // Offset 24 of a ZIP central directory header is the uncompressed size field. Only that
        // claim changes while the stored data stays tiny, so the claim alone has to produce the
        // too-large message.
        claims.replace(central + 24, 4, QByteArray("\xf0\xff\xff\xff", 4));
        QCOMPARE(readArchive(claims).error, tooLarge);
    }

    // Inputs the fuzzers found: every reader refuses them with a message, in bounded memory.
    void foundByFuzzing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("archiveError");
        // The folder comes from an environment variable; if it is unset, the path starts at
        // "/tests/…", and the open below fails with the path printed.
        const QDir data(qEnvironmentVariable("RUVAZUR_SOURCE_DIR") + "/tests/efactura_transport/data");
        const QString damaged = "Arhiva ZIP primita de la serviciul e-Factura este deteriorata.";
        // Archives whose sizes made liborcus allocate 3 to 4 GB before the sizes were checked.
        QTest::newRow("upload reader's find") << data.filePath("fuzz-upload-zip-claims-4gb.bin") << damaged;
        QTest::newRow("state reader's find") << data.filePath("fuzz-state-zip-claims-4gb.bin") << damaged;
        QTest::newRow("messages reader's find")
            << data.filePath("fuzz-messages-zip-claims-4gb.bin") << damaged;
        // The directory's two entry counts disagree (3 and 0).
        QTest::newRow("state reader's second find")
            << data.filePath("fuzz-state-zip-counts-disagree.bin") << damaged;
        // Counts of 0, and a directory header past them claiming 4 GB.
        QTest::newRow("messages reader's second find")
            << data.filePath("fuzz-messages-zip-uncounted-entry.bin") << damaged;
    }
    void foundByFuzzing() {
        QFETCH(QString, file);
        QFETCH(QString, archiveError);
        QFile f(file);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
        const QByteArray body = f.readAll();
        // Besides the exact archive error, the same bytes go to the three other parsers, and each
        // must refuse them.
        QCOMPARE(readArchive(body).error, archiveError);
        QVERIFY(!parseUploadAnswer(body).ok());
        QVERIFY(!parseStateAnswer(body).ok());
        QVERIFY(!parseMessageList(body).ok());
    }

    void ruleErrors() {
        // A validation error file with two Error elements: one in the "eroare regula: X, mesaj: Y"
        // form and one plain schema message.
        const QByteArray errors = R"xml(<?xml version="1.0" encoding="UTF-8"?>
<header xmlns="mfp:anaf:dgti:efactura:raspunsValidareFacturi:v1" Index_incarcare="4100000009" Cif_emitent="18547290">
  <Error errorMessage="E: validari globale  eroare regula: BR-CO-15, mesaj: Valoarea totala a facturii cu TVA (BT-112) = Valoarea totala fara TVA (BT-109) + TVA (BT-110)"/>
  <Error errorMessage="E: schema  eroare: cvc-complex-type.2.4.a: element neasteptat cac:Delivery"/>
</header>)xml";
        QString unreadable;
        const QList<RuleError> list = parseRuleErrors(errors, &unreadable);
        QVERIFY(unreadable.isEmpty());
        // The rule message becomes "BR-CO-15: text", the schema message with no rule is kept
        // verbatim, and the two are joined by a newline.
        QCOMPARE(readable(list),
                 QString("BR-CO-15: Valoarea totala a facturii cu TVA (BT-112) = Valoarea totala fara "
                         "TVA (BT-109) + TVA (BT-110)\nE: schema  eroare: cvc-complex-type.2.4.a: "
                         "element neasteptat cac:Delivery"));
        // A header with no Error elements yields an empty list and sets the unreadable text
        // mentioning the error file.
        QVERIFY(parseRuleErrors("<header/>", &unreadable).isEmpty());
        QVERIFY(unreadable.contains("fisierul de erori"));
    }

    void receivedInvoice() {
        const QByteArray ubl = R"(<?xml version="1.0" encoding="UTF-8"?>
<ubl:Invoice xmlns:ubl="urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"
 xmlns:cbc="urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2"
 xmlns:cac="urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2">
 <cbc:ID>LS 4410</cbc:ID><cbc:IssueDate>2026-12-07</cbc:IssueDate>
 <cac:AccountingSupplierParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>LUBRIFIANTI SOMEȘ SRL</cbc:RegistrationName>
 <cbc:CompanyID>RO27619874</cbc:CompanyID></cac:PartyLegalEntity></cac:Party></cac:AccountingSupplierParty>
 <cac:AccountingCustomerParty><cac:Party><cac:PartyLegalEntity><cbc:RegistrationName>SC RUVAZUR UVAR SERVICE SRL</cbc:RegistrationName>
 </cac:PartyLegalEntity></cac:Party></cac:AccountingCustomerParty>
 <cac:InvoiceLine><cbc:ID>1</cbc:ID></cac:InvoiceLine>
 <cac:LegalMonetaryTotal><cbc:TaxInclusiveAmount currencyID="RON">642.60</cbc:TaxInclusiveAmount>
 <cbc:PayableAmount currencyID="RON">642.60</cbc:PayableAmount></cac:LegalMonetaryTotal>
</ubl:Invoice>)";
        // The UBL sample uses prefixed namespaces, and its supplier name has a non-ASCII letter
        // that must come back intact.
        const ReceivedInvoice r = readReceivedInvoice(ubl);
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(r.number, QString("LS 4410"));
        QCOMPARE(r.date, QDate(2026, 12, 7));
        QCOMPARE(r.supplier, QString("LUBRIFIANTI SOMEȘ SRL"));
        QCOMPARE(r.supplierCif, QString("RO27619874"));
        // The amount stays a string, so "642.60" keeps its trailing zero; the currency comes from
        // the currencyID attribute.
        QCOMPARE(r.amount, QString("642.60"));
        QCOMPARE(r.currency, QString("RON"));
        // The first 400 bytes stop mid-document, which must be reported as invalid XML.
        QVERIFY(readReceivedInvoice(ubl.left(400)).error.contains("nu este un XML valid"));
        // An Invoice without the UBL namespaces has its plain ID element not taken as the invoice
        // number.
        QVERIFY(readReceivedInvoice("<Invoice><ID>1</ID></Invoice>").error.contains("nu are numarul"));
    }
};

// QTEST_GUILESS_MAIN creates a core application without widgets. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(AnswersTest)
#include "AnswersTest.moc"
