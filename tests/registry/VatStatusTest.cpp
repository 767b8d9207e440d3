#include "StubHttpServer.h"
#include "VatServiceStandIn.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "registry/TfrmSplitANAF.h"
#include "registry/VerificareAnaf.h"
#include "registry/Windows.h"
#include "support/CoreFixture.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

using namespace platform;
using partners::TfrmPartenerForma;
using registry::TfrmSplitANAF;

namespace {

// Quotes a string as an SQL literal by doubling each single quote: a'b becomes 'a''b'.
QString sqlText(const QString& s) {
    return "'" + QString(s).replace("'", "''") + "'";
}

// What the user ticks in the answer window, and whether "Preluare" closes it.
struct Ticks {
    // All three default to ticked, so answer({}) takes over everything.
    bool name = true, address = true, payer = true;
};

} // namespace

class VatStatusTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        partners::registerWindows();
        registry::registerWindows();
        vatservice::serve(server, service);
        QVERIFY(server.listen());
    }
    void init() {
        qputenv("RUVAZUR_ANAF_WS_URL", server.baseUrl().toUtf8());
        fixture = std::make_unique<test::CoreFixture>();
        core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
        server.received.clear();
    }
    void cleanup() {
        registry::setVatTimeoutMs(0);
        registry::setVatDeadlineMs(0);
        fixture.reset();
    }

    void requestAsTheServiceExpects();
    void digitsSent_data();
    void digitsSent();
    void normalisation_data();
    void normalisation();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
    void takeOver_data();
    void takeOver();
    void ticksKeepTheirStateAndCancelChangesNothing();
    void readOnlyPartnerIsNotChanged();

private:
    // A null code leaves the partner's cod_cci as it is, an empty one sets it to NULL, and any
    // other is written quoted. The form comes from the window registry and is loaded with the
    // session's mayAddPartners flag, which readOnlyPartnerIsNotChanged turns off.
    TfrmPartenerForma* editorOn(const QString& partner, const QString& code = {}) {
        if (!code.isNull())
            fixture->db.exec(QString("update partener set cod_cci = %1 where partener = %2")
                                 .arg(code.isEmpty() ? "null" : sqlText(code), sqlText(partner)));
        auto* form = windows().get<TfrmPartenerForma>("TfrmPartenerForma");
        form->load(partner, core::session().mayAddPartners);
        return form;
    }
    void answer(const Ticks& ticks, bool ok = true) {
        // Registers a handler for the modal TfrmSplitANAF: it sets the three ticks and, when ok,
        // clicks the first push button found and returns the dialog's result; otherwise it returns
        // Rejected without clicking.
        fixture->ui->onModal("TfrmSplitANAF", [ticks, ok](QDialog* d) {
            auto* w = static_cast<TfrmSplitANAF*>(d);
            w->takeName()->setChecked(ticks.name);
            w->takeAddress()->setChecked(ticks.address);
            w->takeVatPayer()->setChecked(ticks.payer);
            if (ok)
                w->findChild<QPushButton*>()->click();
            return ok ? d->result() : int(QDialog::Rejected);
        });
    }
    void pressAnafV4(TfrmPartenerForma* form) { form->findChild<QPushButton*>("ANAF V4")->click(); }
    // Flattens one partner row with '|', using empty strings for missing addresses and
    // PostgreSQL's boolean text, t or f, for the VAT-payer flag; concat_ws skips a NULL cod_cci,
    // so a row without a code has one field fewer.
    QString row(const QString& partner) const {
        return fixture->db
            .scalar(
                "select concat_ws('|', partener, cod_cci, coalesce(adresa, ''), coalesce(adr_adresa, ''), "
                "da_nu_platitor_tva) from partener "
                "where partener = " +
                sqlText(partner))
            .toString();
    }

    StubHttpServer server;
    vatservice::VatServiceStandIn service;
    std::unique_ptr<test::CoreFixture> fixture;
};

void VatStatusTest::requestAsTheServiceExpects() {
    const QString partner = "Transilvania Logistic SRL";
    // Only the digits of the code are sent, as the cui number: 'ro 3010 4729-6' goes out as
    // 301047296.
    TfrmPartenerForma* form = editorOn(partner, "ro 3010 4729-6");
    answer({false, true, true});
    pressAnafV4(form);
    // A successful lookup raises no message of any kind.
    QCOMPARE(fixture->ui->texts(), QStringList());
    QCOMPARE(server.received.size(), 1);
    const StubHttpServer::Request& r = server.received.first();
    QCOMPARE(r.method, QByteArray("POST"));
    QCOMPARE(r.path, QString("/PlatitorTvaRest/api/v4/ws/tva"));
    // The body is compared byte for byte, spacing included.
    QCOMPARE(r.body, QByteArray("[{\"cui\":301047296, \"data\":\"2026-12-12\" }]"));
    QCOMPARE(r.headers.value("accept"), QByteArray("application/json"));
    QCOMPARE(r.headers.value("content-type"), QByteArray("application/json; charset=UTF-8"));
    QCOMPARE(r.headers.value("content-encoding"), QByteArray("UTF-8"));
    // The answer as shown, and as taken over: the row waits in edit to be saved.
    auto* window = windows().get<TfrmSplitANAF>("TfrmSplitANAF");
    // shown(i) reads the answer window's fields by index; flags appear as True or False and dates
    // as day.month.year.
    QCOMPARE(window->shown(0), QString("301047296"));
    QCOMPARE(window->shown(1), QString("12.12.2026"));
    QCOMPARE(window->shown(4), QString("True"));
    QCOMPARE(window->shown(5), QString("01.03.2015"));
    QCOMPARE(window->shown(8), QString("platitor IN SCOPURI de TVA la data cautata"));
    QCOMPARE(window->shown(21), QString("False"));
    Dataset* ds = form->dataset();
    // With name unticked and address ticked, the form is left in edit with the code prefixed RO
    // and the address filled in; nothing is written until post, after which both address columns
    // hold the same text.
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->value("cod_cci").toString(), QString("RO301047296"));
    QCOMPARE(ds->value("adresa").toString(), QString("MUN. CLUJ-NAPOCA, STR. DOROBANȚILOR, NR.4, JUD. CLUJ"));
    QVERIFY(ds->post());
    QCOMPARE(row(partner),
             QString("Transilvania Logistic SRL|RO301047296|MUN. CLUJ-NAPOCA, STR. DOROBANȚILOR, NR.4, "
                     "JUD. CLUJ|MUN. CLUJ-NAPOCA, STR. DOROBANȚILOR, NR.4, JUD. CLUJ|t"));
    // busyDepth back at zero shows that each busy indicator raised during the lookup was lowered.
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// Calls the lookup directly with a fixed date. Non-digits are stripped, and leading zeros vanish
// in the number (0099 goes out as 99); more than ten digits, a single digit or none are refused
// before any request, so nothing reaches the server.
void VatStatusTest::digitsSent_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("status");
    QTest::newRow("letters, blanks and dashes")
        << "RO 30-104 7296x" << QByteArray("[{\"cui\":301047296, \"data\":\"2026-12-12\" }]") << "SUCCESS";
    QTest::newRow("leading zeros") << "0099" << QByteArray("[{\"cui\":99, \"data\":\"2026-12-12\" }]")
                                   << "CIF-ul 0099 nu a fost gasit la ANAF.";
    QTest::newRow("11 digits") << "12345678901" << QByteArray()
                               << "(proc_VerificareANAF) - CIF-ul are mai mult de 10 cifre.";
    QTest::newRow("one digit") << "RO7" << QByteArray()
                               << "(proc_VerificareANAF) - Nu exista CIF pentru verificare.";
    QTest::newRow("no digit") << "ro" << QByteArray()
                              << "(proc_VerificareANAF) - Nu exista CIF pentru verificare.";
}

void VatStatusTest::digitsSent() {
    QFETCH(QString, code);
    QFETCH(QByteArray, body);
    QFETCH(QString, status);
    const registry::VatAnswer a = registry::proc_VerificareANAF(code, QDate(2026, 12, 12));
    // endsWith allows a prefix before the expected status text.
    QVERIFY2(a.status.endsWith(status), qPrintable(a.status));
    QCOMPARE(server.received.size(), body.isEmpty() ? 0 : 1);
    if (!body.isEmpty())
        QCOMPARE(server.received.first().body, body);
    if (status != "SUCCESS") {
        QVERIFY(a.entries.isEmpty());
        return;
    }
    // A successful answer flattens into 22 entries in a fixed order; most read 'key: value', but
    // the flags read 'key:value' with no blank, and an absent date leaves the value empty.
    QCOMPARE(a.entries.size(), 22);
    QCOMPARE(a.entries[0], QString("cui: 301047296"));
    QCOMPARE(a.entries[1], QString("data: 2026-12-12"));
    QCOMPARE(a.entries[2], QString("denumire: TRANSILVANIA LOGISTIC SRL"));
    QCOMPARE(a.entries[4], QString("scpTVA:True"));
    QCOMPARE(a.entries[13], QString("statusTvaIncasare:False"));
    QCOMPARE(a.entries[19], QString("dataInceputSplitTVA:"));
    QCOMPARE(a.entries[21], QString("statusSplitTVA:False"));
}

void VatStatusTest::normalisation_data() {
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("taken");
    // Reproduces UTF-8 text read as Latin-1, so each non-ASCII letter becomes two characters, a
    // lead and a trailing one; for the letters in the first row, each such pair becomes one plain
    // capital.
    const auto misDecoded = [](const QString& s) { return QString::fromLatin1(s.toUtf8()); };
    QTest::newRow("mis-decoded Ş Ţ Ș") << misDecoded("ŞERBAN ŢURCAN ȘTEFAN") << "SERBAN TURCAN STEFAN";
    // Only the lead character of the other mis-decoded letters is replaced.
    QTest::newRow("mis-decoded ă î") << misDecoded("Vlădeasa Îngerul")
                                     << QString("VlA") + QChar(0x83) + "deasa I" + QChar(0x8E) + "ngerul";
    QTest::newRow("capitals") << "ĂÂÎŢȘŞ"
                              << "AAITSS";
    QTest::newRow("small letters") << "șățîâş"
                                   << "satias";
    // Characters the normaliser does not map are left as they are, including accented letters from
    // other languages.
    QTest::newRow("left as they are") << "Ț ţ é Müller"
                                      << "Ț ţ é Müller";
}

void VatStatusTest::normalisation() {
    QFETCH(QString, sent);
    QFETCH(QString, taken);
    QCOMPARE(registry::normaliseRegistryText(sent), taken);
}

// Each row names one way the lookup can fail and the message the user must get; the two prefixes
// separate errors from the lookup's own checks from errors reaching the web service, and an empty
// code gets only a prompt to fill it in.
void VatStatusTest::failuresChangeNothing_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");
    const QString apel = "err.apel getMFinanteInformation=(proc_VerificareANAF) - ";
    const QString web = "(proc_VerificareANAF) - Eroare ANAF = ";
    QTest::newRow("empty code") << ""
                                << ""
                                << "Completati CUI-ul!";
    QTest::newRow("11 digits") << "RO12345678901"
                               << "" << apel + "CIF-ul are mai mult de 10 cifre.";
    QTest::newRow("not found") << "ro 311 997 757"
                               << "" << apel + "CIF-ul 311997757 nu a fost gasit la ANAF.";
    QTest::newRow("missing field") << "4224224224"
                                   << "" << apel + "Raspunsul ANAF nu contine campul statusSplitTVA.";
    QTest::newRow("not JSON") << "4004004004"
                              << "" << apel + "Raspunsul ANAF nu poate fi citit (nu este JSON valid).";
    QTest::newRow("error status") << "5005005005"
                                  << ""
                                  << web + "serviciul a raspuns cu eroarea HTTP 503 Service Unavailable";
    QTest::newRow("time-out") << "9009009009"
                              << "" << web + "serviciul nu a raspuns in 1 secunde";
    // Every byte within the time-out, the whole answer far past the deadline.
    QTest::newRow("trickle") << "7007007007"
                             << ""
                             << web +
                                    "serviciul nu a terminat raspunsul in 2.5 secunde; incercati mai tarziu";
    QTest::newRow("refused") << "RO301047296"
                             << "http://127.0.0.1:1" << web + "conexiunea a fost refuzata";
    QTest::newRow("fiscal attribute too long")
        << "ABCD123"
        << ""
        << "o_cui_atribut_fiscal: pcuiatributfiscal \"ABCD123\" has a fiscal "
           "attribute longer than 3 letters";
}

void VatStatusTest::failuresChangeNothing() {
    QFETCH(QString, code);
    QFETCH(QString, url);
    QFETCH(QString, message);
    // Only a row with a URL overrides the service address; init sets it back for the next test.
    if (!url.isEmpty())
        qputenv("RUVAZUR_ANAF_WS_URL", url.toUtf8());
    // A byte every 100 ms keeps well within the time-out on a busy machine.
    registry::setVatTimeoutMs(1000);
    registry::setVatDeadlineMs(2500);
    service.setSlowAnswerMs(3000);
    service.setTrickleMs(100);
    const QString partner = "Napoca Construct SRL";
    TfrmPartenerForma* form = editorOn(partner, code);
    const QString before = row(partner);
    // The answer is scripted to take over everything if the window opens, but each failure must
    // keep it closed, raise exactly one message, leave the form browsing and leave the row as it
    // was.
    answer({});
    pressAnafV4(form);
    QCOMPARE(fixture->ui->messages.size(), 1);
    QVERIFY2(fixture->ui->lastText().contains(message), qPrintable(fixture->ui->lastText()));
    QVERIFY(!fixture->ui->modalShown.contains("TfrmSplitANAF"));
    QCOMPARE(form->dataset()->state(), DatasetState::Browse);
    QCOMPARE(row(partner), before);
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// A null code leaves the stored code untouched. savedAtOnce marks answers the form saves by
// itself; otherwise the row changes only at post. Even with payer unticked, the RO prefix follows
// the service's verdict: it is dropped for a partner who no longer pays VAT and added for one who
// does.
void VatStatusTest::takeOver_data() {
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("address");
    QTest::addColumn<bool>("payer");
    QTest::addColumn<bool>("savedAtOnce");
    QTest::addColumn<QString>("after");
    QTest::newRow("no longer a VAT payer loses RO")
        << "Feleacu Metal SRL" << QString() << false << true << true << false
        << "Feleacu Metal SRL|305120020|SAT FELEACU, COM. FELEACU, STR. PRINCIPALA, NR.12, JUD. CLUJ|SAT "
           "FELEACU, COM. "
           "FELEACU, STR. PRINCIPALA, NR.12, JUD. CLUJ|f";
    QTest::newRow("VAT payer gets RO with nothing ticked; split VAT saves at once")
        << "Frigotehnica Someș SRL" << QString() << false << false << false << true
        << "Frigotehnica Someș SRL|RO307711104|Str. 1 Mai 40||f";
    QTest::newRow("mis-decoded name and address")
        << "Șerban Țurcan Trans SRL" << QString() << true << true << false << false
        << "SERBAN TURCAN TRANS SRL|RO309901237|MUN. TURDA, STR. STEFAN CEL MARE, NR.7, JUD. CLUJ|MUN. "
           "TURDA, STR. "
           "STEFAN CEL MARE, NR.7, JUD. CLUJ|t";
    // The 100 characters after the colon begin with its blank.
    QTest::newRow("150-character name keeps 99")
        << "Arieș Agro SRL"
        << "1231231231" << true << true << true << false
        << QString("SOCIETATEA CU NUME FOARTE LUNG ").repeated(5).left(99) +
               "|1231231231|MUN. CLUJ-NAPOCA|MUN. CLUJ-NAPOCA|f";
}

void VatStatusTest::takeOver() {
    QFETCH(QString, partner);
    QFETCH(QString, code);
    QFETCH(bool, name);
    QFETCH(bool, address);
    QFETCH(bool, payer);
    QFETCH(bool, savedAtOnce);
    QFETCH(QString, after);
    TfrmPartenerForma* form = editorOn(partner, code);
    // Read before the button is pressed, so a case left in edit can prove that nothing reached the
    // database before post.
    const QString before = row(partner);
    answer({name, address, payer});
    pressAnafV4(form);
    QCOMPARE(fixture->ui->texts(), QStringList());
    Dataset* ds = form->dataset();
    QCOMPARE(ds->state(), savedAtOnce ? DatasetState::Browse : DatasetState::Edit);
    if (!savedAtOnce) {
        QCOMPARE(row(partner), before); // nothing written yet
        QVERIFY(ds->post());
    }
    // The row is looked up by the dataset's partener value, because a taken-over name can change
    // it.
    QCOMPARE(row(ds->value("partener").toString()), after);
    QCOMPARE(fixture->ui->busyDepth, 0);
}

void VatStatusTest::ticksKeepTheirStateAndCancelChangesNothing() {
    const QString partner = "Feleacu Metal SRL";
    const QString before = row(partner);
    TfrmPartenerForma* form = editorOn(partner);
    // The answer window is dismissed without clicking. The registry then returns the same window,
    // whose boxes keep the ticks set before dismissal, while the form stays browsing and nothing
    // is written.
    answer({false, true, false}, false);
    pressAnafV4(form);
    QCOMPARE(form->dataset()->state(), DatasetState::Browse);
    QCOMPARE(row(partner), before);
    auto* window = windows().get<TfrmSplitANAF>("TfrmSplitANAF");
    QVERIFY(!window->takeName()->isChecked());
    QVERIFY(window->takeAddress()->isChecked());
    QVERIFY(!window->takeVatPayer()->isChecked());
}

void VatStatusTest::readOnlyPartnerIsNotChanged() {
    // With mayAddPartners off, the answer window still opens exactly once, but taking over
    // everything leaves the row and the form's state as they were.
    core::session().mayAddPartners = false;
    const QString partner = "Feleacu Metal SRL";
    const QString before = row(partner);
    TfrmPartenerForma* form = editorOn(partner);
    answer({});
    pressAnafV4(form);
    QCOMPARE(fixture->ui->modalShown, QStringList{"TfrmSplitANAF"});
    QCOMPARE(form->dataset()->state(), DatasetState::Browse);
    QCOMPARE(row(partner), before);
    QCOMPARE(fixture->ui->busyDepth, 0);
}

QTEST_MAIN(VatStatusTest)
#include "VatStatusTest.moc"
