// TfrmEFactura talking to the e-invoice stand-in: sending, following, the lost answer, the login
// and the received invoices, pressed through the window's own buttons on the demo database.
#include "../report/PdfProbe.h"
#include "ProgramWindows.h"
#include "ServedStandIn.h"
#include "core/report/LocalReport.h"
#include "efactura/transport/Client.h"
#include "efactura/transport/Exchange.h"
#include "efactura/transport/TokenStore.h"
#include "efactura/window/EFacturaSending.h"
#include "efactura/window/EFacturaWindow.h"
#include "efactura/window/ReceivedInvoicesPage.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateBox.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using efactura::transport::Tokens;
using efactura::transport::TokenStore;
using efacturaservice::EFacturaServiceStandIn;
using platform::Dataset;
using platform::ListWindow;

namespace {

void press(QWidget* w, const QString& name) {
    test::press(w, name, true);
}

QString where(const QString& nrDoc) {
    return QString(" where tip_doc = 'FactCI' and nr_doc = '%1'").arg(nrDoc);
}

} // namespace

class EFacturaSendTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        program::registerWindows();
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
        QVERIFY(config.isValid());
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8()); // the token file lands here
        QVERIFY(standIn.listen());
    }
    void init() {
        service = &standIn.renew();
        fx = std::make_unique<test::CoreFixture>();
        fx->ui->clock = QDateTime::currentDateTime(); // the stand-in and the demo invoices live now
        authorise();
    }
    void cleanup() {
        core::setReportOutput({});
        fx.reset();
        tokens().clear();
    }

    void sentAcceptedAndNeverSentTwice();
    void rejectedShowsItsErrorsAndIsSentAgain();
    void lostAnswerLeftUnknownThenDecided_data();
    void lostAnswerLeftUnknownThenDecided();
    void authorisationRenewedOrExpired_data();
    void authorisationRenewedOrExpired();
    void authorisedInTheBrowser();
    void issuerWithoutTheRightCannotSend();
    void followedByItselfOnlyWhileOpen();
    void receivedInvoicesListedViewedAndSaved();

private:
    static TokenStore tokens() { return TokenStore("test"); }
    void authorise(qint64 accessSeconds = 90 * 86400, qint64 refreshSeconds = 365 * 86400) {
        const EFacturaServiceStandIn::Tokens t = service->issueTokens(accessSeconds, refreshSeconds);
        QVERIFY(tokens().save({t.access, t.refresh, QDateTime::currentDateTimeUtc().addSecs(accessSeconds)}));
    }
    ListWindow* shown() {
        ListWindow* w = test::shown("TfrmEFactura");
        w->dataset()->fetchAll();
        return w;
    }
    void select(ListWindow* w, const QStringList& numbers) {
        QList<int> rows;
        for (const QString& nr : numbers) {
            QVERIFY2(w->dataset()->locate({{"nr_doc", nr}}), qPrintable(nr));
            rows << w->dataset()->currentRow();
        }
        QVERIFY(w->dataset()->locate({{"nr_doc", numbers.first()}}));
        w->grid()->selectRows(rows);
    }
    // Generated and sent through the window's buttons; waits until the window has the answer.
    void generateAndSend(ListWindow* w, const QStringList& numbers) {
        select(w, numbers);
        press(w, "Genereaza XML");
        select(w, numbers);
        fx->ui->clear();
        press(w, "Trimite");
        QTRY_COMPARE_WITH_TIMEOUT(efactura::transmission(*w)->exchange()->running(), 0, 10000);
    }
    // The state the window shows for the invoice.
    QString shownState(ListWindow* w, const QString& nr) {
        Dataset* ds = w->dataset();
        for (int r = 0; r < ds->recordCount(); ++r)
            if (ds->fieldValue(r, ds->fieldIndex("nr_doc")).toString() == nr)
                return ds->fieldValue(r, ds->fieldIndex("stare")).toString();
        return {};
    }
    // "Actualizeaza stare" until the system has decided on the invoice.
    void followUntilDecided(ListWindow* w, const QString& nr) {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (efactura::transmission(*w)->exchange()->running() == 0)
                    press(w, "Actualizeaza stare");
                return shownState(w, nr) == "acceptat" || shownState(w, nr) == "respins";
            }(),
            15000);
    }
    QString stored(const QString& nr, const QString& column) {
        return fx->db.scalar("select " + column + " from ruvazur.efactura" + where(nr)).toString();
    }

    QTemporaryDir config;
    efacturaservice::ServedStandIn standIn;
    EFacturaServiceStandIn* service = nullptr;
    std::unique_ptr<test::CoreFixture> fx;
};

// Three invoices leave at once with the progress bar moving; each row shows its upload index and
// then "acceptat" on the row the user was on. An accepted invoice is refused a second sending.
void EFacturaSendTest::sentAcceptedAndNeverSentTwice() {
    ListWindow* w = shown();
    QList<int> steps;
    connect(efactura::generationProgress(*w), &QProgressBar::valueChanged, this, [&](int v) { steps << v; });
    generateAndSend(w, {"EF2", "EF1", "EF3"});
    QCOMPARE(fx->ui->texts(), QStringList());
    QCOMPARE(steps.last(), 3);
    QVERIFY(efactura::generationProgress(*w)->isHidden());
    QCOMPARE(standIn.calls("upload"), 3);
    QCOMPARE(w->dataset()->value("nr_doc").toString(), QString("EF2"));
    QCOMPARE(w->dataset()->value("stare").toString(), QString("in prelucrare"));
    QCOMPARE(w->dataset()->value("index_incarcare").toString(), stored("EF2", "index_incarcare"));
    QVERIFY(!stored("EF2", "index_incarcare").isEmpty());

    for (const char* nr : {"EF1", "EF2", "EF3"})
        followUntilDecided(w, nr);
    QCOMPARE(w->dataset()->value("nr_doc").toString(), QString("EF2"));
    QCOMPARE(w->dataset()->value("stare").toString(), QString("acceptat"));

    // Another workstation adds an invoice ahead of it in the list and changes it: the row stays.
    fx->db.exec("create temp table alta as select * from doc" + where("EF1"));
    fx->db.exec("update alta set nr_doc = 'EF0'");
    fx->db.exec("insert into doc select * from alta");
    fx->db.exec("update doc_poz set cant = cant + 1" + where("EF2"));
    press(w, "Actualizeaza stare");
    QTRY_COMPARE(w->dataset()->recordCount(), 4);
    QCOMPARE(w->dataset()->value("nr_doc").toString(), QString("EF2"));
    QVERIFY(w->dataset()->value("modificat").toBool());
    QVERIFY(w->dataset()->locate({{"nr_doc", "EF1"}}));
    QCOMPARE(w->dataset()->value("stare").toString(), QString("acceptat"));
    QCOMPARE(stored("EF1", "stare"), QString("acceptat"));
    QVERIFY(!stored("EF1", "raspuns is not null").isEmpty());

    select(w, {"EF1"});
    press(w, "Trimite");
    QTRY_COMPARE(fx->ui->messages.size(), 1);
    QCOMPARE(fx->ui->messages.first().kind, QString("warning"));
    QVERIFY2(fx->ui->lastText().contains("Factura EF1 din") && fx->ui->lastText().contains("deja trimisa"),
             qPrintable(fx->ui->lastText()));
    QCOMPARE(standIn.calls("upload"), 3);
}

// The system's rule and its text stand beside the rejected invoice; corrected and generated again,
// it goes once more, and the attempts under the grid keep both verdicts.
void EFacturaSendTest::rejectedShowsItsErrorsAndIsSentAgain() {
    fx->db.exec("update doc_poz set cant = 0" + where("EF2") + " and scv = 1");
    ListWindow* w = shown();
    generateAndSend(w, {"EF2"});
    followUntilDecided(w, "EF2");
    QVERIFY(w->dataset()->locate({{"nr_doc", "EF2"}}));
    QCOMPARE(w->dataset()->value("stare").toString(), QString("respins"));
    const QString errors = "BR-RO-Q0: Cantitatea facturata (BT-129) a liniei 1 nu poate fi zero";
    QCOMPARE(w->dataset()->value("erori").toString(), errors);

    fx->db.exec("update doc_poz set cant = 1" + where("EF2") + " and scv = 1");
    generateAndSend(w, {"EF2"});
    followUntilDecided(w, "EF2");
    QVERIFY(w->dataset()->locate({{"nr_doc", "EF2"}}));
    QCOMPARE(w->dataset()->value("stare").toString(), QString("acceptat"));
    QVERIFY(w->dataset()->value("erori").isNull());
    QCOMPARE(test::values(w->detailDataset(), "stare"), (QStringList{"respins", "acceptat"}));
    QCOMPARE(test::values(w->detailDataset(), "eroare"), (QStringList{errors, QString()}));
    QCOMPARE(standIn.calls("upload"), 2);
}

void EFacturaSendTest::lostAnswerLeftUnknownThenDecided_data() {
    QTest::addColumn<bool>("takeTheIndex");
    QTest::addColumn<QString>("state");
    QTest::newRow("the upload found is taken") << true << "in prelucrare";
    QTest::newRow("marked to be sent again") << false << "generat";
}

// An upload whose answer never came is "necunoscut" and is not sent again by itself; the user has
// the system's list searched, and either takes the upload found or has the invoice sent anew.
void EFacturaSendTest::lostAnswerLeftUnknownThenDecided() {
    QFETCH(bool, takeTheIndex);
    QFETCH(QString, state);
    ListWindow* w = shown();
    service->setFault(EFacturaServiceStandIn::Fault::Slow);
    service->setSlowAnswerMs(3000);
    efactura::transmission(*w)->client()->setTimeoutMs(300);
    generateAndSend(w, {"EF1"});
    QCOMPARE(shownState(w, "EF1"), QString("necunoscut"));
    QCOMPARE(fx->ui->texts("warning").size(), 1);
    QVERIFY2(fx->ui->lastText().contains("Verifica necunoscut"), qPrintable(fx->ui->lastText()));

    service->setFault(EFacturaServiceStandIn::Fault::None);
    efactura::transmission(*w)->client()->setTimeoutMs(60000);
    press(w, "Trimite");
    QTRY_COMPARE(fx->ui->messages.size(), 2);
    QCOMPARE(standIn.calls("upload"), 1);

    QTest::qWait(300); // the system's list shows it once processed
    fx->ui->questionAnswers = {takeTheIndex};
    press(w, "Verifica necunoscut");
    QTRY_COMPARE_WITH_TIMEOUT(fx->ui->texts("question").size(), 1, 10000);
    QVERIFY2(fx->ui->lastText().contains("4100000004"), qPrintable(fx->ui->lastText()));
    QTRY_COMPARE(shownState(w, "EF1").replace("acceptat", "in prelucrare"), state);
    if (takeTheIndex) {
        followUntilDecided(w, "EF1");
        QCOMPARE(stored("EF1", "index_incarcare"), QString("4100000004"));
    } else {
        generateAndSend(w, {"EF1"});
        QCOMPARE(shownState(w, "EF1"), QString("in prelucrare"));
        QCOMPARE(standIn.calls("upload"), 2);
    }
}

void EFacturaSendTest::authorisationRenewedOrExpired_data() {
    QTest::addColumn<qint64>("accessSeconds");
    QTest::addColumn<qint64>("refreshSeconds");
    QTest::addColumn<QString>("message");
    QTest::newRow("access token close to expiry") << qint64(3600) << qint64(365 * 86400) << "";
    QTest::newRow("refresh token expired")
        << qint64(-60) << qint64(-10)
        << "Factura EF1 din %1, Factura EF2 din %2:\nAutorizarea e-Factura a expirat sau lipseste. Folositi "
           "„Autorizare e-Factura” si autentificati-va din nou cu certificatul calificat.";
}

// A token close to expiry is renewed on the way; an expired authorisation stops the sending with
// one message asking for the login again, and the invoices stay as they were.
void EFacturaSendTest::authorisationRenewedOrExpired() {
    QFETCH(qint64, accessSeconds);
    QFETCH(qint64, refreshSeconds);
    QFETCH(QString, message);
    authorise(accessSeconds, refreshSeconds);
    const Tokens before = tokens().load();
    ListWindow* w = shown();
    generateAndSend(w, {"EF1", "EF2"});
    const auto day = [this](const QString& nr) {
        return fx->db.scalar("select to_char(data_doc, 'DD.MM.YYYY') from doc" + where(nr)).toString();
    };
    if (message.isEmpty()) {
        QCOMPARE(fx->ui->texts(), QStringList());
        QCOMPARE(shownState(w, "EF1"), QString("in prelucrare"));
        QVERIFY(tokens().load().access != before.access);
        QVERIFY(tokens().load().accessExpires > QDateTime::currentDateTimeUtc().addDays(89));
        return;
    }
    QCOMPARE(fx->ui->texts("warning"),
             QStringList{"Nu s-au trimis:\n\n" + message.arg(day("EF1"), day("EF2"))});
    QCOMPARE(shownState(w, "EF1"), QString("generat"));
    QCOMPARE(standIn.calls("upload"), 0);
}

// "Autorizare e-Factura" opens the login page through the desktop; coming back from the browser,
// the tokens are stored in the user's own file, which the message names, and sending works.
void EFacturaSendTest::authorisedInTheBrowser() {
    tokens().clear();
    ListWindow* w = shown();
    press(w, "Autorizare e-Factura");
    QTRY_COMPARE(fx->ui->shellCalls.size(), 1);
    QCOMPARE(fx->ui->shellCalls.first().first, QString("open"));
    const QUrl login(fx->ui->shellCalls.first().second);
    QVERIFY(login.toString().startsWith(standIn.server.baseUrl() + "/anaf-oauth2/v1/authorize?"));
    QNetworkAccessManager browser;
    efacturaservice::followLogin(browser, login);
    QTRY_COMPARE_WITH_TIMEOUT(fx->ui->messages.size(), 1, 10000);
    QCOMPARE(fx->ui->messages.first().kind, QString("info"));
    QVERIFY2(fx->ui->lastText().contains(tokens().path()), qPrintable(fx->ui->lastText()));
    const Tokens got = tokens().load();
    QVERIFY(!got.access.isEmpty());
    QVERIFY(!fx->ui->lastText().contains(got.access) && !fx->ui->lastText().contains(got.refresh));
    generateAndSend(w, {"EF1"});
    QCOMPARE(shownState(w, "EF1"), QString("in prelucrare"));
}

// Without da_nu_acces_efactura the buttons that reach the system are off and nothing is sent.
void EFacturaSendTest::issuerWithoutTheRightCannotSend() {
    fx->db.exec("update ruvazur.emitent_efactura set da_nu_acces_efactura = false where emitent = 'ZELTO'");
    ListWindow* w = shown();
    for (const char* caption : {"Trimite", "Verifica necunoscut", "Autorizare e-Factura"}) {
        QPushButton* button = w->findChild<QPushButton*>(caption);
        QVERIFY2(button && !button->isEnabled(), caption);
        QCOMPARE(button->toolTip(),
                 QString("Emitentul ZELTO nu are dreptul de a autoriza sau trimite e-facturi."));
    }
    QVERIFY(w->findChild<QPushButton*>("Genereaza XML")->isEnabled());
    QCOMPARE(standIn.calls("upload"), 0);
}

// While the window is open the pending invoices are followed without a press; closed, it stops.
void EFacturaSendTest::followedByItselfOnlyWhileOpen() {
    ListWindow* w = shown();
    w->close();
    efactura::transmission(*w)->setFollowIntervalMs(100);
    w = shown();
    generateAndSend(w, {"EF1"});
    QTRY_COMPARE_WITH_TIMEOUT(shownState(w, "EF1"), QString("acceptat"), 10000);

    service->setProcessingMs(60000);
    generateAndSend(w, {"EF2"});
    QTRY_VERIFY(standIn.calls("stareMesaj") > 3);
    w->close();
    const int asked = standIn.calls("stareMesaj");
    QTest::qWait(500);
    QCOMPARE(standIn.calls("stareMesaj"), asked);
    QCOMPARE(stored("EF2", "stare"), QString("in prelucrare"));
}

// The second page lists the supplier invoices of the chosen days as read from their files, shows
// one as a document and saves its ZIP as received; a longer period downloads only what is new.
void EFacturaSendTest::receivedInvoicesListedViewedAndSaved() {
    QTemporaryDir dir;
    core::setReportOutput([&](const report::ReportEngine& engine, const QString&) {
        engine.exportPdf(dir.filePath("primita.pdf"));
    });
    ListWindow* w = shown();
    w->pages()->setCurrentIndex(1);
    QCOMPARE(w->pages()->tabText(1), QString("Facturi primite"));
    auto* page = w->findChild<efactura::ReceivedInvoicesPage*>();
    page->days()->setValue(30);
    press(page, "Lista");
    QTRY_COMPARE_WITH_TIMEOUT(page->dataset()->recordCount(), 2, 10000);
    QCOMPARE(test::values(page->dataset(), "numar"), (QStringList{"APT-2026-0917", "LS 4410"}));
    QCOMPARE(page->dataset()->value("furnizor").toString(), QString("AUTO PIESE TRANSILVANIA SRL"));
    QCOMPARE(page->dataset()->value("data_factura").toDate(), QDate::currentDate().addDays(-2));
    QCOMPARE(page->dataset()->value("valoare").toDouble(), 1785.0);
    QCOMPARE(standIn.calls("descarcare"), 2);

    press(page, "Vizualizeaza primita");
    QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
    const QString text = pdfprobe::pages(dir.filePath("primita.pdf")).join('\n').simplified();
    QVERIFY2(text.contains("APT-2026-0917") && text.contains("AUTO PIESE TRANSILVANIA SRL"),
             qPrintable(text));

    fx->ui->fileAnswers << dir.filePath("primita.zip");
    press(page, "Salveaza primita");
    QFile saved(dir.filePath("primita.zip"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), fx->db
                                  .scalar("select raspuns from ruvazur.efactura_primita where numar = "
                                          "'APT-2026-0917'")
                                  .toByteArray());

    page->days()->setValue(60);
    press(page, "Lista");
    QTRY_COMPARE_WITH_TIMEOUT(page->dataset()->recordCount(), 3, 10000);
    QCOMPARE(standIn.calls("descarcare"), 3);
}

QTEST_MAIN(EFacturaSendTest)
#include "EFacturaSendTest.moc"
