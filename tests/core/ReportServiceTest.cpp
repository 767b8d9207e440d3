/*
 * Tests the client side of report printing: soap::printRaportDoiParamEnvelope builds the request,
 * and TfrmProcedures::printRaportDoiParam posts it to the endpoint built from the session, decodes
 * the base64 PDF, writes it as the file name plus .pdf in the folder named by Temp and applies the
 * shell verb once per copy. It returns the text of the last failed shell call, or an empty string.
 * PrintFixture sets up the session, StubHttpServer, a private temp folder and test::ScriptedUi, so
 * each test only chooses the answer. Any failure throws ServiceError with a fixed text, writes no
 * file, opens nothing and leaves the busy indicator released.
 */
#include "StubHttpServer.h"
#include "core/report/ReportSoap.h"
#include "core/report/ServiceError.h"
#include "core/report/SoapTransport.h"
#include "core/report/TfrmProcedures.h"
#include "core/session/Session.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace core;

namespace {

// The client posts to this path with ?WSDL appended.
const char* const kPath = "/JavaReportService/ZeltoWebReportService";

// Success answer as printResult reads it: the PDF in base64 inside the return element.
QByteArray resultEnvelope(const QByteArray& pdf) {
    return "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\">"
           "<S:Body><ns2:printRaportDoiParamResponse xmlns:ns2=\"http://zeltoWebReport/\"><return>" +
           pdf.toBase64() + "</return></ns2:printRaportDoiParamResponse></S:Body></S:Envelope>";
}

// The detail element is left out when detail is empty; the test rows show a detail message is
// reported in place of the fault string.
QByteArray faultEnvelope(const QByteArray& faultString, const QByteArray& detail) {
    const QByteArray detailXml = detail.isEmpty()
                                     ? QByteArray()
                                     : "<detail><ns2:Exception xmlns:ns2=\"http://zeltoWebReport/\">"
                                       "<message>" +
                                           detail + "</message></ns2:Exception></detail>";
    return "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
           "<faultcode>S:Server</faultcode><faultstring>" +
           faultString + "</faultstring>" + detailXml + "</S:Fault></S:Body></S:Envelope>";
}

// One print against a stub service in a private Temp folder, with scripted UI services.
struct PrintFixture {
    // ScriptedUi is installed and the session reset before its fields are set, and the server must
    // listen before its port goes into reportHost.
    PrintFixture() {
        ui = test::ScriptedUi::install();
        resetSession();
        session().issuer = "ZELTO";
        session().reportPassword = "kru";
        session().database = "ruvazur_demo";
        session().reportScheme = "http";
        QVERIFY(server.listen());
        session().reportHost = QString("127.0.0.1:%1").arg(server.port());
        qputenv("Temp", temp.path().toUtf8());
    }
    // Restores the timeout of 0 so one test's short timeout does not carry into later tests.
    ~PrintFixture() { soap::setTimeoutMs(0); }

    // Replaces the handler on kPath, so every later request gets this body, status and delay until
    // the next call.
    void answer(const QByteArray& body, int status = 200, int delayMs = 0) {
        server.handle(kPath, [=](const StubHttpServer::Request&) {
            return StubHttpServer::Response{status, "text/xml; charset=utf-8", body, delayMs};
        });
    }
    // Title, condition and report are fixed; fileName names the written PDF and "Open" is the verb
    // applied per copy.
    QString print(int copies, const QString& fileName = "EtichetaArticol") {
        return procedures.printRaportDoiParam("Titlu", " where articol = 'X' ", "EtichetaArticol", fileName,
                                              "Open", copies);
    }
    QString file(const QString& name = "EtichetaArticol") const { return temp.filePath(name + ".pdf"); }
    // Gives an empty array when the file does not exist, so a missing file fails byte comparisons.
    QByteArray fileBytes(const QString& name = "EtichetaArticol") const {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs a print that must fail; returns the error's text.
    QString failure() {
        try {
            print(1);
        } catch (const ServiceError& e) {
            return e.text();
        }
        // Reached only when print did not throw, which fails the caller's comparison.
        return "no error";
    }

    test::ScriptedUi* ui = nullptr;
    StubHttpServer server;
    QTemporaryDir temp;
    TfrmProcedures procedures;
};

// The explicit length of 27 keeps the embedded NUL byte, and the 0xff byte and CR LF check that
// bytes survive base64 and the file write unchanged.
const QByteArray kPdf("%PDF-1.4\n\x00\x01\xff binary \r\n%%EOF", 27);

} // namespace

class ReportServiceTest : public QObject {
    Q_OBJECT
private slots:
    // The password and condition are XML-escaped, the non-ASCII title passes as UTF-8, access
    // point members come in this order, and the envelope ends with a newline.
    void envelopeHasTheServiceShape() {
        const QByteArray xml =
            soap::printRaportDoiParamEnvelope({"ruvazur_demo", "pdf", "k<r>u", "EtichetaArticol", "ZELTO"},
                                              "Titlu ș", " where articol = 'A&B' ");
        QCOMPARE(
            QString::fromUtf8(xml),
            QString(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                "<zwr:printRaportDoiParam xmlns:zwr=\"http://zeltoWebReport/\"><accessPoint>"
                "<dataBase>ruvazur_demo</dataBase><fileType>pdf</fileType><password>k&lt;r&gt;u</password>"
                "<reportName>EtichetaArticol</reportName><user>ZELTO</user></accessPoint>"
                "<pTitluRaport>Titlu ș</pTitluRaport><pWhere> where articol = 'A&amp;B' </pWhere>"
                "</zwr:printRaportDoiParam></soap:Body></soap:Envelope>\n"));
    }

    void envelopeLeavesOutUnsetMembers() {
        // Empty members are left out entirely rather than written as empty elements.
        const QByteArray xml = soap::printRaportDoiParamEnvelope({"", "pdf", "", "R", ""}, "", "");
        QVERIFY(
            xml.contains("<accessPoint><fileType>pdf</fileType><reportName>R</reportName></accessPoint>"));
    }

    void successWritesThePdfAndPostsTheCall() {
        PrintFixture f;
        f.answer(resultEnvelope(kPdf));
        QCOMPARE(f.print(1), QString());
        QCOMPARE(f.fileBytes(), kPdf);
        QCOMPARE(f.ui->shellCalls, (QList<QPair<QString, QString>>{{"Open", f.file()}}));
        // A busy depth of 0 after a positive number of busy calls shows the indicator was entered
        // and left in pairs.
        QCOMPARE(f.ui->busyDepth, 0);
        QVERIFY(f.ui->busyCalls > 0);
        const StubHttpServer::Request& r = f.server.received.value(0);
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QString(kPath) + "?WSDL");
        // SOAPAction is sent as two quote characters, and header names are matched in lower case.
        QCOMPARE(r.headers.value("soapaction"), QByteArray("\"\""));
        QCOMPARE(r.headers.value("content-type"), QByteArray("text/xml; charset=utf-8"));
        QVERIFY(r.body.contains(
            "<password>kru</password><reportName>EtichetaArticol</reportName><user>ZELTO</user>"));
    }

    // A zero or negative count still writes the file but opens nothing; three opens it three
    // times.
    void copiesApplyTheVerbThatManyTimes_data() {
        QTest::addColumn<int>("copies");
        QTest::newRow("none") << 0;
        QTest::newRow("negative") << -2;
        QTest::newRow("three") << 3;
    }
    void copiesApplyTheVerbThatManyTimes() {
        QFETCH(int, copies);
        PrintFixture f;
        f.answer(resultEnvelope(kPdf));
        QCOMPARE(f.print(copies), QString());
        QCOMPARE(f.fileBytes(), kPdf);
        QCOMPARE(f.ui->shellCalls.size(), qMax(copies, 0));
        for (const auto& call : f.ui->shellCalls)
            QCOMPARE(call, qMakePair(QString("Open"), f.file()));
    }

    // The codes are the shell's results per call: in these rows 33 and 42 succeed and 0, 2, 4, 5,
    // 29 and 31 fail. The last failure's text is returned even when later calls succeed, so {5,
    // 42, 42} gives code 5's text, and a code without a text gets a general message naming the
    // code.
    void shellFailuresNameTheLastOne_data() {
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("31 with carriage return")
            << QList<int>{31}
            << QString("Nu exista nici o aplicatie asociata acestui tip de fisier\rAceasta eroare "
                       "poate aparea si daca incercati sa tipariti un fisier ce nu este tiparibil");
        QTest::newRow("0")
            << QList<int>{0}
            << QString("Insuficienta memorie sau insuficiente resurse pentru executarea operatiei");
        QTest::newRow("last failure wins") << QList<int>{2, 42, 29} << QString("Tranzactia DDE a esuat.");
        QTest::newRow("failure then success")
            << QList<int>{5, 42, 42} << QString("Accesul la fisier nu este permis");
        QTest::newRow("code outside the table")
            << QList<int>{4} << QString("Sistemul nu a putut deschide fisierul (cod de eroare 4).");
        QTest::newRow("33 is success") << QList<int>{33} << QString();
    }
    void shellFailuresNameTheLastOne() {
        QFETCH(QList<int>, codes);
        QFETCH(QString, expected);
        PrintFixture f;
        f.answer(resultEnvelope(kPdf));
        f.ui->shellResults = codes;
        // The copy count equals the number of codes, so each scripted result is used once.
        QCOMPARE(f.print(int(codes.size())), expected);
        QCOMPARE(f.ui->shellCalls.size(), codes.size());
    }

    // The short second answer must replace the file whole rather than leaving the tail of the
    // first 5000 bytes; copies are 0, so nothing is opened.
    void secondPrintOverwritesTheFile() {
        PrintFixture f;
        f.answer(resultEnvelope(QByteArray(5000, 'a')));
        f.print(0);
        f.answer(resultEnvelope("short"));
        f.print(0);
        QCOMPARE(f.fileBytes(), QByteArray("short"));
    }

    // Rows cover service faults with status 500, and answers with status 200 that lack the
    // document, hold an empty one, are cut short or are not base64.
    void failuresWriteNothingAndOpenNothing_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fault string")
            << faultEnvelope("Raport necunoscut: X", "") << 500 << QString("Raport necunoscut: X");
        QTest::newRow("fault detail") << faultEnvelope("java.lang.Exception", "Conditie nesuportata") << 500
                                      << QString("Conditie nesuportata");
        QTest::newRow("no return") << QByteArray("<a/>") << 200
                                   << QString("Raspunsul serviciului de rapoarte nu contine documentul.");
        QTest::newRow("empty document")
            << resultEnvelope("") << 200
            << QString("Raspunsul serviciului de rapoarte nu contine documentul.");
        QByteArray cut = resultEnvelope(kPdf);
        // Chopping 40 bytes cuts into the closing tags, and the parser's own message is appended
        // to the fixed text.
        cut.chop(40);
        QTest::newRow("not well-formed")
            << cut << 200
            << QString("Raspunsul serviciului de rapoarte nu este un document XML valid: "
                       "Premature end of document.");
        QByteArray notBase64 = resultEnvelope(kPdf);
        // Prefixing "%%" makes the return content fail base64 decoding.
        notBase64.replace("<return>", "<return>%%");
        QTest::newRow("not base64") << notBase64 << 200
                                    << QString(
                                           "Documentul primit de la serviciul de rapoarte nu este codificat "
                                           "corect (base64).");
    }
    void failuresWriteNothingAndOpenNothing() {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, expected);
        PrintFixture f;
        f.answer(body, status);
        QCOMPARE(f.failure(), expected);
        QVERIFY(!QFile::exists(f.file()));
        QVERIFY(f.ui->shellCalls.isEmpty());
        // The busy indicator is released on error paths too.
        QCOMPARE(f.ui->busyDepth, 0);
    }

    void refusedConnectionIsAnError() {
        PrintFixture f;
        QTcpServer probe; // a port nobody listens on any more
        // Gets a free local port and then closes it, so connecting to that port is refused.
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        session().reportHost = QString("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        const QString text = f.failure();
        // The error text carries the system's connection message, checked only for "refused".
        QVERIFY2(text.contains("refused", Qt::CaseInsensitive), qPrintable(text));
        QVERIFY(!QFile::exists(f.file()));
        QVERIFY(f.ui->shellCalls.isEmpty());
    }

    void silentServiceTimesOut() {
        PrintFixture f;
        // The server waits 3000 ms against a 300 ms timeout, and the error names the limit.
        soap::setTimeoutMs(300);
        f.answer(resultEnvelope(kPdf), 200, 3000);
        const QString text = f.failure();
        QVERIFY2(text.contains("300 ms"), qPrintable(text));
        QVERIFY(!QFile::exists(f.file()));
        QVERIFY(f.ui->shellCalls.isEmpty());
    }

    void unwritableFileIsAnInputOutputError() {
        PrintFixture f;
        f.answer(resultEnvelope(kPdf));
        // Temp points at a folder that does not exist, so the PDF cannot be created; the error
        // starts with the fixed input-output text and the shell is not called.
        qputenv("Temp", f.temp.filePath("missing-folder").toUtf8());
        QVERIFY(f.failure().startsWith("Eroare de intrare-iesire"));
        QVERIFY(f.ui->shellCalls.isEmpty());
    }

    void endpointComesFromTheSession() {
        // The endpoint is scheme, "://", host, the service path and ?WSDL, all taken from the
        // session.
        resetSession();
        session().reportScheme = "https";
        session().reportHost = "10.0.0.5:8443";
        QCOMPARE(TfrmProcedures::endpoint(),
                 QString("https://10.0.0.5:8443/JavaReportService/ZeltoWebReportService?WSDL"));
    }
};

int main(int argc, char** argv) {
    // The QApplication is created here before the tests run.
    QApplication app(argc, argv);
    ReportServiceTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "ReportServiceTest.moc"
