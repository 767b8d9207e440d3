/*
 * Tests ReportServiceStandIn, which answers printRaportDoiParam SOAP envelopes from the database
 * and the report project folder, both called directly and behind a StubHttpServer. It checks the
 * PDF for an article label, the faults with status 500 for refused conditions, reports and
 * passwords, and printArticleLabelThroughService, which must find exactly one active label
 * template before posting. PDF contents are checked by extracting text with the pdftotext tool.
 */
#include "ReportServiceStandIn.h"
#include "StubHttpServer.h"
#include "core/data/TdmZelto.h"
#include "core/report/ReportSoap.h"
#include "core/report/ServiceError.h"
#include "core/report/TfrmProcedures.h"
#include "core/session/Session.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace core;
using reportservice::ReportServiceStandIn;

namespace {

// The report project is looked up under the folder named by the RUVAZUR_SOURCE_DIR environment
// variable.
QString projectFolder() {
    return QDir(qEnvironmentVariable("RUVAZUR_SOURCE_DIR")).filePath("reports/rpt_zelto");
}

// The report name is sent both as the access point's report name and as the title; the password
// defaults to the one the service accepts.
QByteArray request(const QString& reportName, const QString& where, const QString& password = "kru") {
    return soap::printRaportDoiParamEnvelope({"ruvazur_demo", "pdf", password, reportName, "ZELTO"},
                                             reportName, where);
}

// pdftotext reads a file, so the bytes go to a temporary file first; "-" sends the text to
// standard output, and the wait is capped at sixty seconds. An empty string comes back if the tool
// fails, which makes content checks fail.
QString pdfText(const QByteArray& pdf) {
    QTemporaryDir dir;
    QFile file(dir.filePath("p.pdf"));
    file.open(QIODevice::WriteOnly);
    file.write(pdf);
    file.close();
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", file.fileName(), "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An article whose name holds a quote, priced like a demo part with a bar code.
QString quotedArticle(const test::CoreFixture& f) {
    // Copies unit, bar code, price and VAT from the alphabetically first article with a bar code;
    // the doubled quotes in the SQL literal store a single quote in the name, and the name is
    // returned unescaped.
    f.db.exec("insert into articol (articol, um, cod_bare, pret_vanz_lei, proc_tva) "
              "select 'Ulei ''Castrol'' 5W30', um, cod_bare, pret_vanz_lei, proc_tva from articol "
              "where articol = (select min(articol) from articol where cod_bare is not null)");
    return "Ulei 'Castrol' 5W30";
}

} // namespace

class ReportServiceStandInTest : public QObject {
    Q_OBJECT
private slots:
    void labelRequestGivesThePdfOfTheArticle() {
        test::CoreFixture f;
        const QString articol = quotedArticle(f);
        const ReportServiceStandIn service(f.db.connect("standin"), projectFolder());
        const reportservice::SoapAnswer a =
            service.answer(request("EtichetaArticol", " where articol = " + sqlLiteral(articol) + " "));
        // A successful answer has status 200, and printResult decodes its body to the PDF bytes.
        QCOMPARE(a.status, 200);
        const QByteArray pdf = soap::printResult(a.body);
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY2(pdfText(pdf).contains("Castrol"), qPrintable(pdfText(pdf)));
    }

    // The condition must be exactly a blank, "where articol = ", one quoted literal and a blank;
    // an unquoted value, an extra clause, missing blanks or an unbalanced quote all give the same
    // fault text.
    void refusalsAreFaults_data() {
        QTest::addColumn<QString>("reportName");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("injection") << "EtichetaArticol"
                                   << " where articol = 'x' or 1=1 --' "
                                   << "kru"
                                   << "Conditie nesuportata";
        QTest::newRow("unquoted") << "EtichetaArticol"
                                  << " where articol = x "
                                  << "kru"
                                  << "Conditie nesuportata";
        QTest::newRow("missing blanks") << "EtichetaArticol"
                                        << "where articol = 'x'"
                                        << "kru"
                                        << "Conditie nesuportata";
        QTest::newRow("single quote inside") << "EtichetaArticol"
                                             << " where articol = 'a'b' "
                                             << "kru"
                                             << "Conditie nesuportata";
        // A well-formed condition naming no article gets its own fault naming the article.
        QTest::newRow("unknown article") << "EtichetaArticol"
                                         << " where articol = 'Nu exista' "
                                         << "kru"
                                         << "Articol inexistent: Nu exista";
        QTest::newRow("unknown report") << "Balanta"
                                        << " where articol = 'x' "
                                        << "kru"
                                        << "Raport necunoscut: Balanta";
        QTest::newRow("wrong password") << "EtichetaArticol"
                                        << " where articol = 'x' "
                                        << "rau"
                                        << "Parola incorecta pentru utilizatorul ZELTO";
    }
    void refusalsAreFaults() {
        QFETCH(QString, reportName);
        QFETCH(QString, where);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        test::CoreFixture f;
        const ReportServiceStandIn service(f.db.connect("standin"), projectFolder());
        const reportservice::SoapAnswer a = service.answer(request(reportName, where, password));
        // Every refusal comes back with status 500, and printResult throws ServiceError carrying
        // the fault text; returning normally means no fault, hence QFAIL.
        QCOMPARE(a.status, 500);
        try {
            soap::printResult(a.body);
            QFAIL("no fault");
        } catch (const ServiceError& e) {
            QCOMPARE(e.text(), expected);
        }
    }

    // Covers the whole client path: template lookup, envelope, HTTP post to the stub, the
    // service's answer, the PDF written under Temp and the shell Open call.
    void labelPrintGoesThroughTheTemplateAndTheService() {
        test::CoreFixture f;
        const QString articol = quotedArticle(f);
        const ReportServiceStandIn service(f.db.connect("standin"), projectFolder());
        StubHttpServer server;
        // Every request under the prefix is passed to the service, and its status and body are
        // returned with no delay.
        server.handle("/JavaReportService/", [&service](const StubHttpServer::Request& r) {
            const reportservice::SoapAnswer a = service.answer(r.body);
            return StubHttpServer::Response{a.status, "text/xml", a.body, 0};
        });
        QVERIFY(server.listen());
        session().reportScheme = "http";
        // The session's scheme and host decide where the client posts, so they point at the stub's
        // port.
        session().reportHost = QString("127.0.0.1:%1").arg(server.port());
        QTemporaryDir temp;
        // The PDF is written to the folder named by the Temp environment variable, under the
        // report's name.
        qputenv("Temp", temp.path().toUtf8());
        // An empty string means the print and the shell call both succeeded.
        QCOMPARE(printArticleLabelThroughService(articol), QString());
        const QString file = temp.filePath("EtichetaArticol.pdf");
        QCOMPARE(f.ui->shellCalls, (QList<QPair<QString, QString>>{{"Open", file}}));
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdfText(pdf.readAll()).contains("Castrol"));
        // The posted body carries the template's report name as title and the article literal with
        // its quote doubled.
        QVERIFY(server.received.value(0).body.contains("<pTitluRaport>EtichetaArticol</pTitluRaport><pWhere> "
                                                       "where articol = 'Ulei ''Castrol'' 5W30' </pWhere>"));
    }

    // One row leaves no active template by discontinuing it; the other adds a second active row
    // with the same tipizat.
    void labelPrintNeedsExactlyOneTemplate_data() {
        QTest::addColumn<QString>("change");
        QTest::newRow("none")
            << "update raport_tipizate set discontinued = true where tipizat = 'EtichetaArt'";
        QTest::newRow("two")
            << "insert into raport_tipizate (raport, den_raport, tipizat, da_nu_valuta, "
               "discontinued, r_java_service) values ('E2', 'Alta', 'EtichetaArt', false, false, 'E2')";
    }
    void labelPrintNeedsExactlyOneTemplate() {
        QFETCH(QString, change);
        test::CoreFixture f;
        f.db.exec(change);
        try {
            // Both cases throw the same error before any request, so nothing is opened.
            printArticleLabelThroughService("Orice");
            QFAIL("no error");
        } catch (const ServiceError& e) {
            QCOMPARE(e.text(),
                     QString("In tabela raport_tipizate trebuie sa aveti un singur raport activ cu numele "
                             "EtichetaArt"));
        }
        QVERIFY(f.ui->shellCalls.isEmpty());
    }
};

// The QApplication is created here before the tests run.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ReportServiceStandInTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "ReportServiceStandInTest.moc"
