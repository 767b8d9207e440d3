#include "ServedStandIn.h"
#include "efactura/EInvoice.h"
#include "efactura/transport/Authoriser.h"
#include "efactura/transport/Exchange.h"
#include "support/TestDatabase.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace efactura::transport;
using efactura::InvoiceKey;
using efacturaservice::EFacturaServiceStandIn;

namespace {

// Every Qt log text of the run, kept so tokensStayOutOfSight can search the log for secrets; only
// that test clears it.
QStringList gLog;
// The handler that was active before keepLog, so log output still reaches it.
QtMessageHandler gPreviousHandler = nullptr;

// The exact text Exchange reports when no usable authorisation exists; compared against both
// messages and stored attempts.
const QString kAuthoriseAgain =
    "Autorizarea e-Factura a expirat sau lipseste. Folositi „Autorizare e-Factura” si "
    "autentificati-va din nou cu certificatul calificat.";

// Records the text first, then forwards it unchanged to the earlier handler, if there was one.
void keepLog(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    gLog << text;
    if (gPreviousHandler)
        gPreviousHandler(type, context, text);
}

} // namespace

class TransportTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once for the whole run, so the server and the log handler are shared by every test; the
    // handler is never uninstalled.
    void initTestCase() {
        QVERIFY(standIn.listen());
        gPreviousHandler = qInstallMessageHandler(keepLog);
    }
    // The order matters: service must be renewed before authorise() calls issueTokens, and tokens
    // must exist before authorise() saves into it and before Client takes a reference to it.
    void init() {
        service = &standIn.renew();
        folder = std::make_unique<QTemporaryDir>();
        tokens =
            std::make_unique<TokenStore>(TokenStore::atPath(folder->filePath("config/efactura-test.token")));
        authorise();
        tdb = std::make_unique<test::TestDatabase>();
        db = tdb->connect(tdb->name());
        client = std::make_unique<Client>(Endpoint::fromEnvironment(), *tokens);
        exchange = std::make_unique<Exchange>(db, "ZELTO", client.get());
        messages.clear();
        // Formats each signal as "state", "state: message" or, with no state, the message alone;
        // e.g. state "respins" with a rule text gives "respins: BR-RO-…", while an empty state
        // gives kAuthoriseAgain as it is.
        connect(exchange.get(), &Exchange::invoiceDone, this,
                [this](const InvoiceKey& key, const QString& state, const QString& message) {
                    messages[key.nrDoc]
                        << (state.isEmpty() ? message : state + (message.isEmpty() ? "" : ": " + message));
                });
    }
    // exchange goes before client because it was given client.get() as a raw pointer; this copy of
    // the connection is dropped before the test database object is destroyed.
    void cleanup() {
        exchange.reset();
        client.reset();
        db = QSqlDatabase();
        tdb.reset();
    }

    void acceptedAndNeverSentTwice();
    void rejectedCorrectedAndSentAgain();
    void followedByItself();
    void lostAnswerLeftUnknown();
    void badAnswersChangeOnlyTheAttempt_data();
    void badAnswersChangeOnlyTheAttempt();
    void tokenRenewed_data();
    void tokenRenewed();
    void authorisationExpired_data();
    void authorisationExpired();
    void tokensStayOutOfSight();
    void issuerWithoutTheRightSendsNothing();
    void receivedInvoicesListedAndDownloadedOnce();
    void authorisedInTheBrowser_data();
    void authorisedInTheBrowser();

private:
    // Defaults give 90 days of access and 365 days of refresh; the expiry is computed locally from
    // accessSeconds, so negative values such as (-60, -10) store tokens that have already expired.
    void authorise(qint64 accessSeconds = 90 * 86400, qint64 refreshSeconds = 365 * 86400) {
        const EFacturaServiceStandIn::Tokens t = service->issueTokens(accessSeconds, refreshSeconds);
        QVERIFY(tokens->save({t.access, t.refresh, QDateTime::currentDateTimeUtc().addSecs(accessSeconds)}));
    }
    // Finds the document date of the FactCI invoice, generates and stores its XML, and returns the
    // key used for sending.
    InvoiceKey generated(const QString& nr) {
        const InvoiceKey key{
            tdb->scalar("SELECT data_doc FROM doc WHERE tip_doc = 'FactCI' AND nr_doc = '" + nr + "'")
                .toDate(),
            nr};
        const efactura::Outcome out = efactura::generateAndStore(db, key, "ZELTO");
        // QVERIFY2 returns from the function it is written in, so it is wrapped in a lambda to let
        // generated() still return a key; a failure is recorded, but this caller carries on.
        [&] { QVERIFY2(out.ok(), qPrintable(out.message())); }();
        return key;
    }
    // The column text is pasted into the SQL as it is, so callers can pass expressions such as
    // "md5(raspuns)".
    QVariant cell(const QString& nr, const QString& column) const {
        return tdb->scalar(QString("SELECT %1 FROM ruvazur.efactura WHERE nr_doc = '%2'").arg(column, nr));
    }
    // "stare | eroare" of every attempt, oldest first.
    QStringList attempts(const QString& nr) const {
        QStringList out;
        QSqlQuery q(db);
        // coalesce makes a missing error show as an empty tail, e.g. "acceptat | ".
        q.exec("SELECT stare, coalesce(eroare, '') FROM ruvazur.efactura_incercare WHERE nr_doc = '" + nr +
               "' ORDER BY id");
        while (q.next())
            out << q.value(0).toString() + " | " + q.value(1).toString();
        return out;
    }
    // Waits up to 20 s for every exchange job to finish and returns false if that time runs out.
    bool idle() {
        return QTest::qWaitFor([this] { return exchange->running() == 0; }, 20000);
    }
    void send(const QList<InvoiceKey>& keys) {
        exchange->send(keys);
        QVERIFY(idle());
    }
    // Follows the pending invoices until the system has decided on `nr`.
    void followUntilDecided(const QString& nr) {
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Each round starts a follow-up, waits for it to finish, and stops once stare has
                // left "in prelucrare"; otherwise it pauses 100 ms, all within 20 s.
                exchange->followPending();
                idle();
                if (cell(nr, "stare").toString() != "in prelucrare")
                    return true;
                QTest::qWait(100);
                return false;
            },
            20000));
    }
    int calls(const QString& name) const { return standIn.calls(name); }

    efacturaservice::ServedStandIn standIn;
    // A reference into standIn, so it must stay declared after standIn.
    StubHttpServer& server = standIn.server;
    EFacturaServiceStandIn* service = nullptr;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<TokenStore> tokens;
    std::unique_ptr<test::TestDatabase> tdb;
    QSqlDatabase db;
    std::unique_ptr<Client> client;
    std::unique_ptr<Exchange> exchange;
    QHash<QString, QStringList> messages;
};

// One upload, refused twice afterwards: once while processing and once after acceptance, with the
// upload count staying at 1.
void TransportTest::acceptedAndNeverSentTwice() {
    const InvoiceKey key = generated("EF1");
    send({key});
    QCOMPARE(messages["EF1"], QStringList{"in prelucrare"});
    QCOMPARE(cell("EF1", "stare").toString(), QString("in prelucrare"));
    QCOMPARE(cell("EF1", "index_incarcare").toLongLong(), 4100000004); // after the three supplier invoices
    QVERIFY(server.received.last().path.startsWith("/test/FCTEL/rest/upload?standard=UBL&cif=18547290"));
    QCOMPARE(server.received.last().body, cell("EF1", "xml").toString().toUtf8());

    // Sending an invoice that is already "in prelucrare" only produces a message and makes no new
    // upload.
    send({key});
    QCOMPARE(messages["EF1"].last(),
             QString("Factura EF1 a fost deja trimisa (starea „in prelucrare”) si nu se "
                     "trimite din nou."));
    QCOMPARE(calls("upload"), 1);

    followUntilDecided("EF1");
    QCOMPARE(cell("EF1", "stare").toString(), QString("acceptat"));
    QVERIFY(!cell("EF1", "raspuns_la").isNull());
    // The response archive holds the same invoice XML that was stored, and its second entry is the
    // signature named after the upload index.
    const Archive zip = readArchive(cell("EF1", "raspuns").toByteArray());
    QVERIFY2(zip.ok(), qPrintable(zip.error));
    QCOMPARE(invoiceOf(zip), cell("EF1", "xml").toString().toUtf8());
    QCOMPARE(zip.entries.value(1).first, QString("semnatura_4100000004.xml"));
    QCOMPARE(attempts("EF1"), QStringList{"acceptat | "});

    send({key});
    QVERIFY(messages["EF1"].last().contains("„acceptat”"));
    QCOMPARE(calls("upload"), 1);
}

void TransportTest::rejectedCorrectedAndSentAgain() {
    tdb->exec("UPDATE doc_poz SET cant = 0 WHERE tip_doc = 'FactCI' AND nr_doc = 'EF2' AND scv = 1");
    const InvoiceKey key = generated("EF2");
    send({key});
    followUntilDecided("EF2");
    QCOMPARE(cell("EF2", "stare").toString(), QString("respins"));
    const QString errors = cell("EF2", "erori").toString();
    QCOMPARE(errors, QString("BR-RO-Q0: Cantitatea facturata (BT-129) a liniei 1 nu poate fi zero"));
    QCOMPARE(messages["EF2"].last(), "respins: " + errors);
    QVERIFY(readArchive(cell("EF2", "raspuns").toByteArray()).ok());

    // A second try that never reaches the system leaves the rejection as it was.
    const QStringList kept{"index_incarcare", "trimis_la", "raspuns_la", "erori", "md5(raspuns)"};
    QVariantList before;
    for (const QString& column : kept)
        before << cell("EF2", column);
    // Expired tokens make the send fail before any upload, so only a new "eroare" attempt is added
    // and the decision columns stay equal to their earlier values.
    authorise(-60, -10);
    send({key});
    QCOMPARE(cell("EF2", "stare").toString(), QString("respins"));
    for (int i = 0; i < kept.size(); ++i)
        QVERIFY2(cell("EF2", kept[i]) == before[i], qPrintable(kept[i]));
    authorise();

    // Restoring the quantity and generating again moves EF2 back to "generat", so it may be sent
    // once more.
    tdb->exec("UPDATE doc_poz SET cant = 1 WHERE tip_doc = 'FactCI' AND nr_doc = 'EF2' AND scv = 1");
    generated("EF2");
    QCOMPARE(cell("EF2", "stare").toString(), QString("generat"));
    send({key});
    followUntilDecided("EF2");
    QCOMPARE(cell("EF2", "stare").toString(), QString("acceptat"));
    QVERIFY(cell("EF2", "erori").isNull());
    // The attempts keep the history in order: rejection, the authorisation failure, then
    // acceptance, from two uploads in all.
    QCOMPARE(attempts("EF2"),
             (QStringList{"respins | " + errors, "eroare | " + kAuthoriseAgain, "acceptat | "}));
    QCOMPARE(calls("upload"), 2);
}

void TransportTest::followedByItself() {
    send({generated("EF1")});
    // Follows pending invoices every 100 ms without any explicit call; the interval is set back to
    // 0 before the test ends.
    exchange->followEvery(100);
    QTRY_COMPARE_WITH_TIMEOUT(cell("EF1", "stare").toString(), QString("acceptat"), 10000);
    exchange->followEvery(0);
}

void TransportTest::lostAnswerLeftUnknown() {
    const InvoiceKey key = generated("EF1");
    service->setFault(EFacturaServiceStandIn::Fault::Slow);
    service->setSlowAnswerMs(3000);
    client->setTimeoutMs(300);
    send({key});
    QCOMPARE(cell("EF1", "stare").toString(), QString("necunoscut"));
    QCOMPARE(service->uploadCount(), 4); // the system did take it
    QCOMPARE(attempts("EF1"),
             QStringList{"necunoscut | Raspunsul serviciului e-Factura nu a sosit (timp depasit "
                         "sau legatura intrerupta)."});

    service->setFault(EFacturaServiceStandIn::Fault::None);
    client->setTimeoutMs(60000);
    // An unknown invoice is neither uploaded again by send nor decided by followPending; it stays
    // "necunoscut".
    send({key});
    exchange->followPending();
    QVERIFY(idle());
    QCOMPARE(cell("EF1", "stare").toString(), QString("necunoscut"));
    QCOMPARE(calls("upload"), 1);

    // The user has the system's list searched, and takes the upload found.
    QTest::qWait(300);
    // -1 marks that unknownFound has not arrived yet.
    qint64 index = -1;
    connect(exchange.get(), &Exchange::unknownFound, this,
            [&](const InvoiceKey& k, qint64 found, const QString& error) {
                QCOMPARE(k.nrDoc, QString("EF1"));
                QVERIFY2(error.isEmpty(), qPrintable(error));
                index = found;
            });
    exchange->findUnknown(key, 1);
    QVERIFY(QTest::qWaitFor([&] { return index != -1; }, 10000));
    QCOMPARE(index, 4100000004);
    // Storing the upload index that was found lets the normal follow-up decide the invoice.
    resolveUnknown(db, key, index);
    followUntilDecided("EF1");
    QCOMPARE(cell("EF1", "stare").toString(), QString("acceptat"));
    QCOMPARE(cell("EF1", "index_incarcare").toLongLong(), index);
}

// Each row gives the fault, whether it hits a follow-up of an already sent invoice instead of the
// upload, and the expected message.
void TransportTest::badAnswersChangeOnlyTheAttempt_data() {
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("whileFollowing");
    QTest::addColumn<QString>("error");
    using F = EFacturaServiceStandIn::Fault;
    QTest::newRow("500 page") << int(F::Html500) << false
                              << "Serviciul e-Factura a raspuns cu eroarea HTTP 500.";
    QTest::newRow("wrong type")
        << int(F::WrongType) << false
        << "Serviciul e-Factura a trimis un raspuns de tip neasteptat („text/plain”).";
    QTest::newRow("200 MB")
        << int(F::Huge) << false
        << "Raspunsul serviciului e-Factura este prea mare (peste 64 MB) si a fost oprit.";
    QTest::newRow("damaged zip") << int(F::DamagedZip) << true
                                 << "Arhiva ZIP primita de la serviciul e-Factura este deteriorata.";
    QTest::newRow("zip leaving its folder") << int(F::EscapingZip) << true
                                            << "Arhiva primita contine un fisier in afara folderului ei "
                                               "(„../../.bashrc”).";
    QTest::newRow("500 page while following")
        << int(F::Html500) << true << "Serviciul e-Factura a raspuns cu eroarea HTTP 500.";
}

void TransportTest::badAnswersChangeOnlyTheAttempt() {
    QFETCH(int, fault);
    QFETCH(bool, whileFollowing);
    QFETCH(QString, error);
    const InvoiceKey key = generated("EF1");
    // When the fault should hit a follow-up, the invoice is sent cleanly first and given 300 ms
    // before the fault is switched on.
    if (whileFollowing) {
        send({key});
        QTest::qWait(300);
    }
    // Captured after any first send, so it is the state that must survive the bad answer.
    const QString state = cell("EF1", "stare").toString();
    service->setFault(EFacturaServiceStandIn::Fault(fault));
    if (whileFollowing) {
        exchange->followPending();
        QVERIFY(idle());
    } else {
        send({key});
    }
    QCOMPARE(messages["EF1"].last(), error);
    QCOMPARE(cell("EF1", "stare").toString(), state);
    QVERIFY(cell("EF1", "erori").isNull());
    QVERIFY(cell("EF1", "raspuns").isNull());
    // trimis_la is set only when the earlier clean send happened.
    QCOMPARE(cell("EF1", "trimis_la").isNull(), !whileFollowing);
    // The attempt keeps the state at the time of the failure: "in prelucrare" during a follow-up,
    // or "eroare" when the upload itself failed.
    QCOMPARE(attempts("EF1"), QStringList{(whileFollowing ? "in prelucrare | " : "eroare | ") + error});
}

void TransportTest::tokenRenewed_data() {
    QTest::addColumn<bool>("refusedBySystem");
    QTest::newRow("close to expiry") << false;
    QTest::newRow("refused by the system") << true;
}

void TransportTest::tokenRenewed() {
    QFETCH(bool, refusedBySystem);
    if (refusedBySystem)
        QVERIFY(
            tokens->save({"revoked", tokens->load().refresh, QDateTime::currentDateTimeUtc().addDays(80)}));
    else
        authorise(3600); // within the renewal margin
    const Tokens before = tokens->load();
    send({generated("EF1")});
    QCOMPARE(cell("EF1", "stare").toString(), QString("in prelucrare"));
    const Tokens after = tokens->load();
    QVERIFY(after.access != before.access);
    QVERIFY(after.refresh != before.refresh);
    // Renewal stores fresh access and refresh tokens with a new expiry more than 89 days ahead.
    QVERIFY(after.accessExpires > QDateTime::currentDateTimeUtc().addDays(89));
    QCOMPARE(calls("upload"), refusedBySystem ? 2 : 1);
}

void TransportTest::authorisationExpired_data() {
    QTest::addColumn<bool>("neverAuthorised");
    QTest::newRow("refresh token expired") << false;
    QTest::newRow("never authorised") << true;
}

void TransportTest::authorisationExpired() {
    QFETCH(bool, neverAuthorised);
    // Both an empty store and expired tokens must stop the send before any upload and leave the
    // invoice at "generat".
    if (neverAuthorised)
        tokens->clear();
    else
        authorise(-60, -10);
    send({generated("EF1")});
    QCOMPARE(messages["EF1"], QStringList{kAuthoriseAgain});
    QCOMPARE(cell("EF1", "stare").toString(), QString("generat"));
    QCOMPARE(attempts("EF1"), QStringList{"eroare | " + kAuthoriseAgain});
    QCOMPARE(calls("upload"), 0);
}

// Drives a renewal, an expired authorisation and a server error, then searches logs, messages,
// attempt errors, stored errors and XML for any of the four token pairs.
void TransportTest::tokensStayOutOfSight() {
    authorise(3600);
    const Tokens first = tokens->load();
    gLog.clear();
    send({generated("EF1")});
    const Tokens renewed = tokens->load();
    authorise(-60, -10);
    const Tokens dead = tokens->load();
    send({generated("EF2")});
    service->setFault(EFacturaServiceStandIn::Fault::Html500);
    authorise();
    const Tokens live = tokens->load();
    // Resetting EF1 to "generat" lets it be uploaded again, so the request carrying the live token
    // meets the Html500 fault.
    tdb->exec("UPDATE ruvazur.efactura SET stare = 'generat' WHERE nr_doc = 'EF1'");
    send({{cell("EF1", "data_doc").toDate(), "EF1"}});

    QStringList seen = gLog;
    for (const QStringList& m : std::as_const(messages))
        seen += m;
    QSqlQuery q(db);
    q.exec("SELECT coalesce(eroare, '') FROM ruvazur.efactura_incercare UNION ALL "
           "SELECT coalesce(erori, '') || coalesce(xml, '') FROM ruvazur.efactura");
    while (q.next())
        seen << q.value(0).toString();
    // Guards against a search over almost nothing passing vacuously.
    QVERIFY(seen.size() > 4);
    for (const Tokens& t : {first, renewed, dead, live})
        for (const QString& secret : {t.access, t.refresh})
            for (const QString& text : seen)
                QVERIFY2(!text.contains(secret), qPrintable(text));

    const QFileInfo file(tokens->path());
    // No group or other permission bit may be set, on either the token file or its folder.
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    QCOMPARE(file.permissions() & others, QFileDevice::Permissions());
    QCOMPARE(QFileInfo(file.absolutePath()).permissions() & others, QFileDevice::Permissions());
}

void TransportTest::issuerWithoutTheRightSendsNothing() {
    // With the issuer's right turned off, nothing is uploaded and no attempt row is written.
    tdb->exec("UPDATE ruvazur.emitent_efactura SET da_nu_acces_efactura = false WHERE emitent = 'ZELTO'");
    send({generated("EF1")});
    QCOMPARE(messages["EF1"],
             QStringList{"Emitentul ZELTO nu are dreptul de a autoriza sau trimite e-facturi."});
    QCOMPARE(cell("EF1", "stare").toString(), QString("generat"));
    QVERIFY(attempts("EF1").isEmpty());
    QCOMPARE(calls("upload"), 0);
}

void TransportTest::receivedInvoicesListedAndDownloadedOnce() {
    QList<Received> listed;
    // "-" marks that no answer has arrived yet, because an empty error means success.
    QString error = "-";
    connect(exchange.get(), &Exchange::receivedListed, this, [&](const QList<Received>& r, const QString& e) {
        listed = r;
        error = e;
    });
    exchange->listReceived(30);
    QVERIFY(QTest::qWaitFor([&] { return error != "-"; }, 10000));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(listed.size(), 2); // the third is 40 days old
    const ReceivedInvoice& newest = listed.first().invoice;
    QCOMPARE(newest.supplier, QString("AUTO PIESE TRANSILVANIA SRL"));
    QCOMPARE(newest.supplierCif, QString("RO14399840"));
    QCOMPARE(newest.number, QString("APT-2026-0917"));
    QCOMPARE(newest.date, QDate::currentDate().addDays(-2));
    QCOMPARE(newest.amount, QString("1785.00"));
    QCOMPARE(listed.last().invoice.number, QString("LS 4410"));
    // Each listed invoice is downloaded once when it is listed.
    QCOMPARE(calls("descarcare"), 2);
    const Archive zip = readArchive(exchange->receivedZip(listed.first().downloadId));
    QVERIFY(invoiceOf(zip).contains("<cbc:ID>APT-2026-0917</cbc:ID>"));

    error = "-";
    exchange->listReceived(60);
    QVERIFY(QTest::qWaitFor([&] { return error != "-"; }, 10000));
    QCOMPARE(listed.size(), 3);
    // Widening the period to 60 days downloads only the invoice not seen before: three downloads
    // in all, not five.
    QCOMPARE(calls("descarcare"), 3); // only the one not downloaded before
}

void TransportTest::authorisedInTheBrowser_data() {
    QTest::addColumn<bool>("userRefuses");
    QTest::addColumn<QString>("error");
    QTest::newRow("signed in") << false << "";
    QTest::newRow("refused in the browser")
        << true << "Autorizarea e-Factura a fost refuzata: Utilizatorul a renuntat";
    QTest::newRow("issuer without the right")
        << false << "Emitentul ZELTO nu are dreptul de a autoriza sau trimite e-facturi.";
}

void TransportTest::authorisedInTheBrowser() {
    QFETCH(bool, userRefuses);
    QFETCH(QString, error);
    // Deleting the issuer row makes authorisation fail with the "no right" message.
    if (error.startsWith("Emitentul"))
        tdb->exec("DELETE FROM ruvazur.emitent_efactura WHERE emitent = 'ZELTO'");
    tokens->clear();
    QNetworkAccessManager browser;
    Authoriser authoriser(Endpoint::fromEnvironment(), *tokens);
    QUrl opened;
    // Stands in for the desktop browser: it either completes the login, or calls the redirect
    // address with access_denied and the same state value to act as a user who refused.
    authoriser.setBrowser([&](const QUrl& url) {
        opened = url;
        if (!userRefuses) {
            efacturaservice::followLogin(browser, url);
            return true;
        }
        const QUrlQuery asked(url);
        QUrl back(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        back.setQuery("error=access_denied&error_description=Utilizatorul%20a%20renuntat&state=" +
                      asked.queryItemValue("state"));
        browser.get(QNetworkRequest(back));
        return true;
    });
    // "-" marks that done has not been emitted yet; an empty outcome means success.
    QString outcome = "-";
    connect(&authoriser, &Authoriser::done, this, [&](const QString& e) { outcome = e; });
    authoriser.start(db, "ZELTO");
    QVERIFY(QTest::qWaitFor([&] { return outcome != "-"; }, 15000));
    QCOMPARE(outcome, error);
    // On any failure, nothing may be written to the token store.
    if (!error.isEmpty()) {
        QVERIFY(tokens->load().isEmpty());
        return;
    }
    QVERIFY(opened.toString().startsWith(server.baseUrl() + "/anaf-oauth2/v1/authorize?"));
    QVERIFY(!tokens->load().access.isEmpty());
    QVERIFY(tokens->load().accessExpires > QDateTime::currentDateTimeUtc().addDays(89));
    send({generated("EF1")});
    QCOMPARE(cell("EF1", "stare").toString(), QString("in prelucrare"));
}

QTEST_GUILESS_MAIN(TransportTest)
#include "TransportTest.moc"
