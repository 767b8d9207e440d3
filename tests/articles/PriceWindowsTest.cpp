// The price windows against the real database: supplier prices in lei, a partner's articles
// picked from the article list, price groups, and the repricing at new rates with its work
// table.
#include "ArticleFixture.h"
#include "articles/list/TfrmArticol.h"
#include "partners/TfrmPartener.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

using platform::Dataset;
using platform::ListWindow;

namespace {

const QString kFilter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
// Repricing multiplies this 11.47 EUR price by the new rate.
const QString kEuroFilter = "Filtru aer Mann-Filter MNF-0023 (VW Golf/Passat)"; // 11.47 EUR
// The message shown while another connection holds the repricing lock. It is expected both on
// opening and on Actualizeaza.
const QString kBusy =
    "Actualizarea preturilor la curs este deschisa pe alta statie. Reluati dupa ce se inchide acolo.";

// Every price window is reached by name through the shared registry, as a plain ListWindow.
ListWindow* window(const QString& name) {
    return platform::windows().get<ListWindow>(name);
}

// Presses the first button whose caption matches. QFAIL marks the test failed when none matches,
// returning from this helper only.
void click(ListWindow* w, const QString& caption) {
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    QFAIL(qPrintable("no button " + caption));
}

// Fails with the column's name in the message when setValue refuses the value.
void set(Dataset* ds, const QString& column, const QVariant& value) {
    QVERIFY2(ds->setValue(column, value), qPrintable(column));
}

} // namespace

class PriceWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Partner windows are registered because the supplier column's picker opens TfrmPartener.
    void initTestCase() { partners::registerWindows(); }
    void init() { fx = std::make_unique<test::ArticleFixture>(); }
    void cleanup() { fx.reset(); }

    void supplierPriceInLeiFollowsPriceAndRate();
    void supplierBringsItsCurrency();
    void partnerArticleTakesTheListsRow();
    void newPriceGroupIsActive();
    void repricingAtNewRates();
    void repricingTakesOverATableLeftBehind();
    void repricingOpenElsewhereIsLeftAlone();

private:
    std::unique_ptr<test::ArticleFixture> fx;
};

void PriceWindowsTest::supplierPriceInLeiFollowsPriceAndRate() {
    ListWindow* w = window("TfrmArticolPretLaFurn");
    // The article parameter is set before show, so the list opens for that one article.
    w->dataset()->setParam("articol", kFilter);
    w->show();
    QCOMPARE(test::names(*w->dataset(), "partener"), QStringList{"Transilvania Logistic SRL"}); // its client
    Dataset* ds = w->dataset();
    QVERIFY(ds->append());
    QCOMPARE(ds->value("articol").toString(), kFilter);
    // A new row starts with the window's article, the issuer, today's date, and lei at rate 1.0.
    QCOMPARE(ds->value("emitent").toString(), "ZELTO");
    QCOMPARE(ds->value("data_pret").toDate(), fx->ui->today());
    QCOMPARE(ds->value("moneda").toString(), "Lei");
    QCOMPARE(ds->value("curs").toDouble(), 1.0);
    set(ds, "partener", "Materom SRL");
    set(ds, "pret_la_furnizor", 12.345);
    // The lei price is the supplier price times the rate, rounded to two decimals: 12.345 at rate
    // 1.0 is expected as 12.34.
    QCOMPARE(ds->value("pret_la_furnizor_lei").toDouble(), 12.34);
    set(ds, "moneda", "EUR"); // the currency alone changes nothing
    QCOMPARE(ds->value("pret_la_furnizor_lei").toDouble(), 12.34);
    set(ds, "curs", 4.9);
    // The rate recomputes from the unrounded price. 12.345 × 4.9 = 60.4905 is kept as 60.49,
    // whereas 12.34 × 4.9 would have given 60.47.
    QCOMPARE(ds->value("pret_la_furnizor_lei").toDouble(), 60.49);
    QVERIFY(ds->post());
    QCOMPARE(
        fx->scalar("select pret_la_furnizor_lei from partener_articol where partener = 'Materom SRL' and "
                   "articol = '" +
                   kFilter + "'")
            .toDouble(),
        60.49);
    w->close(); // nothing pending: it closes
    QVERIFY(!w->isVisible());
}

// The partner list, told it picks a supplier, gives the row its partner and usual currency.
void PriceWindowsTest::supplierBringsItsCurrency() {
    ListWindow* w = window("TfrmArticolPretLaFurn");
    w->dataset()->setParam("articol", kFilter);
    w->show();
    Dataset* ds = w->dataset();
    QVERIFY(ds->append());
    QString role;
    // The handler records the partner list's role label, searches for Autoteile from the start of
    // names and takes the found row with Ok.
    fx->ui->onModal("TfrmPartener", [&role](QDialog* d) {
        auto* list = static_cast<partners::TfrmPartener*>(d);
        role = list->roleLabel()->text();
        list->setSearch("Autoteile", partners::TfrmPartener::Position::Inceput);
        list->search();
        list->okButton()->click();
        return d->result();
    });
    QVERIFY(w->grid()->pressCellButton("partener"));
    QCOMPARE(role, "furnizor");
    QCOMPARE(ds->value("partener").toString(), QString::fromUtf8("Autoteile Müller GmbH"));
    // The supplier's usual currency is copied into the price row along with its name.
    QCOMPARE(ds->value("moneda").toString(), "EUR");
}

// The article comes from the list's row; a barcode it lacks leaves the row's own.
void PriceWindowsTest::partnerArticleTakesTheListsRow() {
    // The article's barcode is cleared and a price date is given, to show which values the pick
    // copies: the date is copied, while the empty barcode leaves CB-CLIENT in place.
    fx->db.exec("update articol set cod_bare = null, data_pret = '2026-11-30' where articol = '" +
                kEuroFilter + "'");
    ListWindow* w = window("TfrmArticolPartener_articol");
    w->dataset()->setParam("partener", "Transilvania Logistic SRL");
    w->show();
    Dataset* ds = w->dataset();
    QVERIFY(ds->recordCount() > 0);
    QVERIFY(ds->append());
    QCOMPARE(ds->value("partener").toString(), "Transilvania Logistic SRL");
    set(ds, "cod_bare", "CB-CLIENT");
    fx->ui->onModal("TfrmArticol", [this](QDialog* list) {
        fx->search("MNF-0023 (VW", "Mijloc");
        static_cast<articles::TfrmArticol*>(list)->okButton()->click();
        return list->result();
    });
    QVERIFY(w->grid()->pressCellButton("articol"));
    QCOMPARE(ds->value("articol").toString(), kEuroFilter);
    QCOMPARE(ds->value("moneda").toString(), "EUR");
    // 5.085 is the EUR rate, the same old rate that repricing later lists for EUR.
    QCOMPARE(ds->value("curs").toDouble(), 5.085);
    QCOMPARE(ds->value("data_pret").toDate(), QDate(2026, 11, 30));
    QCOMPARE(ds->value("cod_bare").toString(), "CB-CLIENT");
    QCOMPARE(ds->value("emitent").toString(), "ZELTO");
    set(ds, "pret_la_client_lei", 50.0);
    // Closing with an unposted row is refused: the window stays visible and asks for Commit or
    // RollBack, and the row can still be posted afterwards.
    w->close();
    QVERIFY(w->isVisible());
    QCOMPARE(fx->ui->lastText(), "Apasati Commit sau RollBack..");
    QVERIFY(ds->post());
    QCOMPARE(
        fx->scalar(
              "select pret_la_client_lei from partener_articol where partener = 'Transilvania Logistic SRL' "
              "and articol = '" +
              kEuroFilter + "'")
            .toDouble(),
        50.0);
}

void PriceWindowsTest::newPriceGroupIsActive() {
    ListWindow* w = window("TfrmGrArticolPret");
    w->show();
    QVERIFY(w->dataset()->append());
    set(w->dataset(), "gr_articol_pret", "Anvelope");
    QVERIFY(w->dataset()->post());
    QCOMPARE(
        fx->scalar("select discontinued from gr_articol_pret where gr_articol_pret = 'Anvelope'").toBool(),
        false);
    QVERIFY(w->okButton());
}

void PriceWindowsTest::repricingAtNewRates() {
    // An article in CHF with no rate adds a fourth currency, whose old rate must read as null.
    fx->db.exec("insert into articol (articol, um, moneda) values ('Articol in franci', 'buc', 'CHF')");
    ListWindow* w = window("Tfrmarticol_act_pret");
    w->show();
    // Opening with no work table present shows no message at all.
    QCOMPARE(fx->ui->texts().join("|"), QString());
    Dataset* ds = w->dataset();
    QStringList currencies = test::names(*ds, "moneda"); // in the order the server made them
    currencies.sort();
    QCOMPARE(currencies, (QStringList{"CHF", "EUR", "GBP", "USD"}));
    // Looks up a currency in the work table. The "?" marks a missing currency, so a missing row
    // cannot be mistaken for a null rate.
    const auto rate = [ds](const QString& currency) {
        return ds->locate({{"moneda", currency}}) ? ds->value("curs_vechi") : QVariant("?");
    };
    QVERIFY(rate("CHF").isNull());
    QCOMPARE(rate("EUR").toDouble(), 5.085);
    QCOMPARE(rate("USD").toDouble(), 4.371);

    // The work table takes no new rows: append either fails or leaves the dataset browsing, and
    // the count stays at four.
    QVERIFY(!ds->append() || ds->state() == platform::DatasetState::Browse);
    QCOMPARE(ds->recordCount(), 4);

    ds->locate({{"moneda", "EUR"}});
    QVERIFY(ds->edit());
    set(ds, "curs_nou", 5.2);
    // Updating while an edit is pending is refused with a message. Only after post does
    // Actualizeaza apply the new rate.
    click(w, "Actualizeaza");
    QCOMPARE(fx->ui->lastText(), "Apasati commit sau rollback inainte de actualizare");
    QVERIFY(ds->post());
    click(w, "Actualizeaza");
    QCOMPARE(fx->ui->lastText(), "Actualizare incheiata");
    // The EUR article's rate and lei price are read together as one row text: 11.47 × 5.2 =
    // 59.644, stored as 59.64.
    QCOMPARE(fx->scalar("select (curs_de_schimb, pret_vanz_lei)::text from articol where articol = '" +
                        kEuroFilter + "'")
                 .toString(),
             "(5.2,59.64)");
    QCOMPARE(
        fx->scalar(
              "select pret_vanz_lei from articol where articol = 'Kit reparație etrier frână față (import "
              "SUA)'")
            .toDouble(),
        185.90);

    w->close();
    // Closing the window drops its temp_art work table.
    QCOMPARE(fx->scalar("select to_regclass('temp_art') is null").toBool(), true);
}

// A table left by a program that ended with the window open is made anew.
void PriceWindowsTest::repricingTakesOverATableLeftBehind() {
    // A temp_art with an XYZ row is left as if a program had ended with the window open. Opening
    // must rebuild it without a message, so XYZ is gone.
    fx->db.exec("create table temp_art as select 'XYZ'::varchar(3) as moneda, 1::float8 as curs_vechi, "
                "2::float8 as curs_nou");
    ListWindow* w = window("Tfrmarticol_act_pret");
    w->show();
    QCOMPARE(fx->ui->texts(), QStringList());
    QStringList currencies = test::names(*w->dataset(), "moneda");
    currencies.sort();
    // With no article in CHF here, the fixture's currencies are just EUR, GBP and USD.
    QCOMPARE(currencies, (QStringList{"EUR", "GBP", "USD"}));
}

// While another workstation reprices, its table is neither used nor dropped.
void PriceWindowsTest::repricingOpenElsewhereIsLeftAlone() {
    // A second connection plays the other workstation. It takes the session-level advisory lock
    // keyed by hashtext('temp_art') and builds its own table, holding the lock until the explicit
    // unlock below.
    QSqlDatabase other = fx->db.connect("other");
    QSqlQuery q(other);
    QVERIFY2(q.exec("select pg_advisory_lock(hashtext('temp_art'))"), qPrintable(q.lastError().text()));
    QVERIFY(
        q.exec("create table temp_art as select 'EUR'::varchar(3) as moneda, 5.085::float8 as curs_vechi, "
               "9::float8 as curs_nou"));
    ListWindow* w = window("Tfrmarticol_act_pret");
    w->show();
    // The window sees the lock and shows kBusy once on opening and again on Actualizeaza. It
    // neither changes nor drops the other table.
    QCOMPARE(fx->ui->texts(), QStringList{kBusy});
    click(w, "Actualizeaza");
    QCOMPARE(fx->ui->texts(), (QStringList{kBusy, kBusy}));
    w->close();
    QCOMPARE(fx->scalar("select count(*) from temp_art").toInt(), 1);
    // The EUR article keeps rate 5.085, although the other table's new rate was 9.
    QCOMPARE(
        fx->scalar("select curs_de_schimb from articol where articol = '" + kEuroFilter + "'").toDouble(),
        5.085);

    // Once the other workstation is done, the window works here.
    QVERIFY(q.exec("drop table temp_art"));
    // The table is dropped before the lock is released, so the window here can build its own table
    // on the next show, with three currencies.
    QVERIFY(q.exec("select pg_advisory_unlock(hashtext('temp_art'))"));
    // Earlier messages are cleared so the empty list checks only this opening.
    fx->ui->clear();
    w->show();
    QCOMPARE(fx->ui->texts(), QStringList());
    QCOMPARE(w->dataset()->recordCount(), 3);
}

QTEST_MAIN(PriceWindowsTest)
#include "PriceWindowsTest.moc"
