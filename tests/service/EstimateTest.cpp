/*
 * Drives the estimate window through QTest against the demo database, acting as a user would:
 * navigator buttons, "..." pickers, typed fields and grid cells, and scripted modal dialogs. Each
 * test then checks datasets, messages shown by the scripted UI, and rows read back with scalar
 * queries. Every slot gets a fresh EstimateFixture from init. Printing tests route reports through
 * core::setReportOutput, either counting calls or exporting a PDF whose text is compared with the
 * stored totals; cleanup removes that output before the fixture goes.
 */
#include "EstimateFixture.h"
#include "articles/list/TfrmArticol.h"
#include "core/report/LocalReport.h"
#include "core/report/TfrmAlegeTipizat.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DisplayFormat.h"
#include "platform/widgets/RecordNavigator.h"
#include "report/PdfProbe.h"
#include "report/ReportEngine.h"
#include "service/estimate/EstimatePrint.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/estimate/TfrmDoc_poz_det_manop.h"
#include "support/GridTyping.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using platform::Dataset;
using platform::RecordNavigator;
using service::TfrmDevize_Auto;
using test::set;

namespace {

// The "..." beside a header field, pressed as the user would.
void pressPicker(TfrmDevize_Auto* w, const QString& window) {
    // Picker buttons are named "pick_" plus the window they open; a missing or hidden button fails
    // here before any click.
    auto* button = w->findChild<QToolButton*>("pick_" + window);
    QVERIFY2(button && !button->isHidden(), qPrintable(window));
    button->click();
}

// What a user does in the article list: a piece of the name, "Cauta", the row, "Ok".
test::ScriptedUi::ModalHandler chooseArticle(const QString& piece, const QString& articol) {
    // The position and search text are set and "Cauta" is clicked before chooseRow runs, so the
    // row is sought in the filtered list, and the dialog's result is whatever chooseRow returns.
    return [piece, articol](QDialog* window) {
        auto* list = static_cast<articles::TfrmArticol*>(window);
        list->positionChoice()->setCurrentText("Mijloc");
        list->searchText()->setText(piece);
        list->findChild<QPushButton*>("Cauta")->click();
        return test::chooseRow({{"articol", articol}})(window);
    };
}

// kOperation is a labour operation and kFilter a material; codeOfTheOtherGridRefused types each
// into the other grid, and the trailing figures are what the pricing tests expect.
const QString kOperation = QString::fromUtf8("Înlocuire plăcuțe frână față");      // Mecanica, 0.8 h, 180 lei
const QString kFilter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";        // 39.56 lei
const QString kRenaultFilter = "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)"; // not on a price list
const QString kAllianz = QString::fromUtf8("Allianz-Țiriac Asigurări SA");
} // namespace

class EstimateTest : public QObject {
    Q_OBJECT
private slots:
    // A new fixture per test function keeps one test's database changes from reaching the next.
    void init() { fx = std::make_unique<test::EstimateFixture>(); }
    void cleanup() {
        // The output lambdas installed by printing tests capture the test's locals by reference,
        // so they are removed before anything else; a later print would otherwise call into a
        // finished stack frame.
        core::setReportOutput({});
        fx.reset();
    }

    void newEstimateTakesItsNumberFromTheOrder();
    void typedOrderActsAsAPick();
    void newHeaderDefaults_data();
    void newHeaderDefaults();
    void newExtensionTakesTheOrdersOdometer();
    void materialLineNumberedPricedAndKeptSelected();
    void zeroPriceKeepsTypedPrice();
    void clientPolicy_data();
    void clientPolicy();
    void labourTariff_data();
    void labourTariff();
    void operationWithoutStandardTimeKeepsTypedTime();
    void headerPickers_data();
    void headerPickers();
    void codeOfTheOtherGridRefused_data();
    void codeOfTheOtherGridRefused();
    void refusedSaveKeepsTheRow_data();
    void refusedSaveKeepsTheRow();
    void closingGuard();
    void headerSaveKeepsThePendingLine();
    void readOnlyHeaderFieldsTakeNoTyping();
    void typedNumbersInTheHeader();
    void splitFollowsTheLabourLine();
    void printRefused_data();
    void printRefused();
    void printedEstimateShowsLinesAndTotals();
    void printedTotalsAreTheStoredOnes_data();
    void printedTotalsAreTheStoredOnes();
    void templateChoice();

private:
    std::unique_ptr<test::EstimateFixture> fx;
};

void EstimateTest::newEstimateTakesItsNumberFromTheOrder() {
    // Order 10059 is moved to the greatest non-discontinued location, so the location the pick
    // copies into the header is an active one.
    fx->db.exec(
        "update com_int set loc = (select max(loc) from loc where not discontinued) where com_int = '10059'");
    // With an empty number nothing is loaded, so the header dataset is open but has no rows.
    TfrmDevize_Auto* w = fx->open("");
    Dataset* doc = w->dsDoc();
    QVERIFY(doc->isOpen() && doc->isEmpty());
    w->navDoc()->press(RecordNavigator::Insert);
    QCOMPARE(doc->state(), platform::DatasetState::Insert);
    // The order window closed any other way than OK changes nothing.
    pressPicker(w, "TfrmCom_int_Service");
    // No handler is registered yet, so the order window is recorded in modalShown but closes
    // without a choice.
    QCOMPARE(fx->ui->modalShown, QStringList({"TfrmCom_int_Service"}));
    QVERIFY(doc->value("com_int").isNull() && doc->value("nr_doc").isNull());
    fx->ui->onModal("TfrmCom_int_Service", test::chooseRow({{"com_int", "10059"}}));
    pressPicker(w, "TfrmCom_int_Service");
    // The pick fills nr_doc from the order's code as well as com_int.
    QCOMPARE(doc->value("com_int").toString(), "10059");
    QCOMPARE(doc->value("nr_doc").toString(), "10059");
    QCOMPARE(doc->value("partener"), fx->scalar("select partener from com_int where com_int='10059'"));
    QCOMPARE(doc->value("loc"), fx->scalar("select loc from com_int where com_int='10059'"));
    QVERIFY(doc->post());
    // While the estimate number and the order agree, post shows no mismatch message.
    QVERIFY(!fx->ui->texts().contains("Numar Deviz diferit de Numar Comanda"));
    QCOMPARE(fx->scalar("select partener from doc where tip_doc='DevAuto' and nr_doc='10059'").toString(),
             "Sopor Imobiliare SRL");
    // The vehicle dataset follows the saved header to the order's vehicle.
    QCOMPARE(w->dsVehicul()->value("id_auto").toString(), "FA00030");
    QCOMPARE(w->counterDoc()->text(), "Inreg.1  din 1");

    // Another order later: order, customer and location change, the number stays.
    fx->ui->onModal("TfrmCom_int_Service", test::chooseRow({{"com_int", "10060"}}));
    pressPicker(w, "TfrmCom_int_Service");
    QCOMPARE(doc->value("partener"), fx->scalar("select partener from com_int where com_int='10060'"));
    // A second pick changes order, customer and location but leaves nr_doc at 10059, so post warns
    // about the mismatch and still stores the new order, as the query below shows.
    QCOMPARE(doc->value("nr_doc").toString(), "10059");
    QVERIFY(doc->post());
    QCOMPARE(fx->ui->lastText(), "Numar Deviz diferit de Numar Comanda");
    QCOMPARE(fx->scalar("select com_int from doc where tip_doc='DevAuto' and nr_doc='10059'").toString(),
             "10060");
    QVERIFY(!doc->isEmpty());
}

// Without the order window, a typed order code does what a pick does once the field is left.
void EstimateTest::typedOrderActsAsAPick() {
    TfrmDevize_Auto* w = fx->open("");
    Dataset* doc = w->dsDoc();
    QVERIFY(doc->insert());
    auto* field = w->findChild<QLineEdit*>("com_int");
    QVERIFY(field);
    QTest::keyClicks(field, "10060");
    QCOMPARE(doc->value("com_int").toString(), "10060");
    // keyClicks only writes the field; the order lookup waits for editingFinished, which is
    // emitted by hand because no focus change happens in the test.
    QVERIFY(doc->value("partener").isNull());
    emit field->editingFinished();
    QCOMPARE(doc->value("partener").toString(), "Ardelean Ana");
    QCOMPARE(doc->value("loc").toString(), "Receptie");
    QCOMPARE(doc->value("nr_doc").toString(), "10060");
    // A code that names no order is left as typed, for the database to judge.
    field->selectAll();
    QTest::keyClicks(field, "999");
    emit field->editingFinished();
    QCOMPARE(doc->value("com_int").toString(), "999");
    // An unknown code leaves the customer of the previous order in place.
    QCOMPARE(doc->value("partener").toString(), "Ardelean Ana");
}

// ZELTO has a default warehouse, work point and bank; JOHN has none of them; MIHAI has only a work
// point.
void EstimateTest::newHeaderDefaults_data() {
    QTest::addColumn<QString>("issuer");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QVariant>("workPoint");
    QTest::addColumn<QVariant>("bank");
    QTest::newRow("warehouse and work point")
        << "ZELTO"
        << "M1" << QVariant("Sediu Cluj") << QVariant("Banca Transilvania");
    QTest::newRow("neither") << "JOHN"
                             << "" << QVariant() << QVariant();
    QTest::newRow("work point only") << "MIHAI"
                                     << "" << QVariant(QString::fromUtf8("Atelier Florești")) << QVariant();
}

void EstimateTest::newHeaderDefaults() {
    QFETCH(QString, issuer);
    QFETCH(QString, warehouse);
    QFETCH(QVariant, workPoint);
    QFETCH(QVariant, bank);
    // The init() fixture is dropped first, so two fixtures never exist at once when the issuer's
    // own is built.
    fx.reset();
    fx = std::make_unique<test::EstimateFixture>(issuer);
    Dataset* doc = fx->open("")->dsDoc();
    QVERIFY(doc->insert());
    QCOMPARE(doc->value("tip_doc").toString(), "DevAuto");
    QCOMPARE(doc->value("data_doc").toDate(), QDate(2026, 12, 12));
    QCOMPARE(doc->value("data_emitere").toDateTime(), QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    QCOMPARE(doc->value("moneda").toString(), "Lei");
    QCOMPARE(doc->value("curs").toDouble(), 1.0);
    QCOMPARE(doc->value("da_nu_contare").toBool(), true);
    QCOMPARE(doc->value("da_nu_jurnal_tva").toBool(), false);
    QCOMPARE(doc->value("emitent").toString(), issuer);
    QCOMPARE(doc->value("operator").toString(), issuer);
    QCOMPARE(doc->value("magazie_sursa").toString(), warehouse);
    // Null-ness is checked separately because a null QVariant and an empty string give the same
    // toString().
    QCOMPARE(doc->value("eu_punct_lucru").isNull(), workPoint.isNull());
    QCOMPARE(doc->value("eu_punct_lucru").toString(), workPoint.toString());
    QCOMPARE(doc->value("banca_eu").toString(), bank.toString());
}

void EstimateTest::newExtensionTakesTheOrdersOdometer() {
    TfrmDevize_Auto* w = fx->open("");
    QVERIFY(w->dsDoc()->insert());
    fx->ui->onModal("TfrmCom_int_Service", test::chooseRow({{"com_int", "10059"}}));
    pressPicker(w, "TfrmCom_int_Service");
    QVERIFY(w->dsDoc()->post());
    // The extension is inserted only after the header is saved with order 10059, so the new row
    // can take that order's odometer.
    w->navExt()->press(RecordNavigator::Insert);
    QCOMPARE(w->dsDocDevauto()->value("km_bord"),
             fx->scalar("select km_bord from com_int where com_int='10059'"));
    set(*w->dsDocDevauto(), "asigurator", kAllianz);
    QVERIFY(w->dsDocDevauto()->post());
    QCOMPARE(fx->scalar("select km_bord from doc_devauto where nr_doc='10059'"),
             fx->scalar("select km_bord from com_int where com_int='10059'"));
    QCOMPARE(w->counterExt()->text(), "Inreg.1  din 1");
}

void EstimateTest::materialLineNumberedPricedAndKeptSelected() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* mat = w->dsMat();
    const int before = mat->recordCount();
    QVERIFY(before > 0);
    // The expected number is one above the highest stored line of the estimate, whatever row is
    // current; first() shows that the cursor position does not matter.
    const int next =
        fx->scalar("select max(scv) from doc_poz where tip_doc='DevAuto' and nr_doc='10058'").toInt() + 1;
    mat->first();
    QVERIFY(mat->insert());
    QCOMPARE(mat->value("scv").toInt(), next);
    set(*mat, "cant", 3);
    set(*mat, "articol", kFilter); // a typed code is priced like a chosen one
    QCOMPARE(mat->value("um").toString(), "buc");
    // A material's price is written to both pret and the initial selling price.
    QCOMPARE(mat->value("pret").toDouble(), 39.56);
    QCOMPARE(mat->value("pret_vanz_lei_initial").toDouble(), 39.56);
    QVERIFY(mat->post());
    QCOMPARE(w->lastSavedLine(), next);
    QCOMPARE(mat->recordCount(), before + 1);
    // After post the dataset is re-read in scv order; the new line has the highest scv, so it is
    // last and recNo is before + 1.
    QCOMPARE(mat->value("scv").toInt(), next); // still the saved line after the re-read in scv order
    QCOMPARE(mat->recNo(), before + 1);
    // 3 × 39.56 = 118.68, as computed by the database.
    QCOMPARE(mat->value("valoare").toString(), "118.68");

    // An earlier line edited stays current, with the value the database computes (rounded).
    mat->first();
    const int first = mat->value("scv").toInt();
    QVERIFY(mat->edit());
    set(*mat, "cant", 1.005);
    set(*mat, "pret", 10);
    QVERIFY(mat->post());
    QCOMPARE(mat->value("scv").toInt(), first);
    // 1.005 × 10 = 10.05, stored and shown with two decimals.
    QCOMPARE(mat->value("valoare").toString(), "10.05");
}

void EstimateTest::zeroPriceKeepsTypedPrice() {
    // da_nu_operatie false makes the new article a material, so it belongs in the material grid.
    fx->db.exec("insert into articol (articol, um, da_nu_operatie) values ('Piesa fara pret', 'buc', false)");
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* mat = w->dsMat();
    QVERIFY(mat->append());
    set(*mat, "cant", 2);
    set(*mat, "pret", 55.5);
    set(*mat, "articol", "Piesa fara pret");
    // The code is typed after the price; pricing finds nothing for this article, so the typed 55.5
    // stays.
    QCOMPARE(mat->value("pret").toDouble(), 55.5);
    // A pricing error is shown with the server's text; the line keeps what it had.
    fx->ui->clear();
    // An empty code makes the server raise its not-null error. Exactly one error is expected, and
    // busyDepth must return to 0, so the busy state is released on the error path as well.
    w->priceMaterial(QString());
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY2(fx->ui->lastText().contains("articol must not be null"), qPrintable(fx->ui->lastText()));
    QCOMPARE(fx->ui->busyDepth, 0);
    QCOMPARE(mat->value("articol").toString(), "Piesa fara pret");
    QCOMPARE(mat->value("pret").toDouble(), 55.5);
    QVERIFY(mat->post());
    // 2 × 55.5 = 111.00.
    QCOMPARE(mat->value("valoare").toString(), "111.00");
}

// The rows cover: a price from the customer's list; a list price of zero, kept as 0 rather than as
// no price; an article missing from the list; and a customer left with no list at all.
void EstimateTest::clientPolicy_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("articol");
    QTest::addColumn<QVariant>("price"); // null: the line keeps no price
    QTest::addColumn<QString>("message");
    const QString customer = "Transilvania Logistic SRL";
    QTest::newRow("listed") << "" << kFilter << QVariant(34.81) << "";
    QTest::newRow("listed at no charge")
        << "update partener_articol set pret_la_client_lei = 0 where partener = '" + customer +
               "' and articol = '" + kFilter + "'"
        << kFilter << QVariant(0.0) << "";
    QTest::newRow("not on the list")
        << "" << kRenaultFilter << QVariant()
        << QString("Articolul \"%1\" nu este in lista de preturi a clientului %2: completati pretul.")
               .arg(kRenaultFilter, customer);
    QTest::newRow("no list at all") << "delete from partener_articol where partener = '" + customer + "'"
                                    << kFilter << QVariant()
                                    << "Acest client are politica de pret 'client' si nu are declarate "
                                       "preturi. Rezolvati si reluati!";
}

// The customer of the policy "client" buys at his own price list: an article code typed into
// the line is priced as the pick from that list prices it, and both say the same when they
// cannot.
void EstimateTest::clientPolicy() {
    QFETCH(QString, setup);
    QFETCH(QString, articol);
    QFETCH(QVariant, price);
    QFETCH(QString, message);
    if (!setup.isEmpty())
        fx->db.exec(setup);
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* doc = w->dsDoc();
    // The estimate is switched to a customer with policy "client" and saved, so dsPartener holds
    // that customer's policy before any line is priced.
    QVERIFY(doc->edit());
    set(*doc, "partener", "Transilvania Logistic SRL");
    QVERIFY(doc->post());
    QCOMPARE(w->dsPartener()->value("politica_pret").toString(), "client");
    Dataset* mat = w->dsMat();
    // Snapshots the price-related columns as text, with null spelled out, so a typed line and a
    // picked line can be compared column by column.
    const auto priced = [mat] {
        QStringList out;
        for (const char* column :
             {"pret", "pret_vanz_lei_initial", "pret_fara_adaos_lei_init", "proc_discount_init", "um"})
            out << QString("%1=%2").arg(column, mat->isNull(column) ? "null" : mat->value(column).toString());
        return out;
    };

    fx->ui->clear();
    QVERIFY(mat->append());
    set(*mat, "cant", 1);
    set(*mat, "articol", articol);
    QCOMPARE(fx->ui->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(mat->value("pret").isNull(), price.isNull());
    if (!price.isNull())
        QCOMPARE(mat->value("pret").toDouble(), price.toDouble());
    const QStringList typed = priced();
    // The typed line is cancelled, so the pick starts from a freshly appended row with the same
    // quantity.
    mat->cancel();

    fx->ui->clear();
    QVERIFY(mat->append());
    set(*mat, "cant", 1);
    // The pick goes through the customer's article list rather than the general article list.
    fx->ui->onModal("TfrmArticolPartener_articol", test::chooseRow({{"articol", articol}}));
    QVERIFY(w->gridMat()->pressCellButton("articol"));
    if (articol == kFilter) // what the list offers is picked
        QCOMPARE(priced(), typed);
    // A warning carrying the message after the pick is expected only for the row whose message
    // begins with "Acest client".
    QCOMPARE(fx->ui->texts("warning").contains(message), message.startsWith("Acest client"));
    mat->cancel();
}

// Rows: an insurer set gives its tariff of 170; no insurer gives 0; an engine type no model
// matches gives 0; tariffs deleted for the vehicle's price group give 0.
void EstimateTest::labourTariff_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<double>("tariff");
    // Estimate 10058: Toyota Yaris, labour-price group "Autoturisme mici".
    QTest::newRow("insurer tariff")
        << "update doc_devauto set asigurator = 'Allianz-Țiriac Asigurări SA' where nr_doc='10058'" << 170.0;
    QTest::newRow("no insurer") << "" << 0.0;
    QTest::newRow("no model")
        << "update doc_devauto set asigurator = 'Allianz-Țiriac Asigurări SA' where nr_doc='10058';"
           "update fisa_auto set tip_motor='1.0 Test' where id_auto='FA00023'"
        << 0.0;
    QTest::newRow("other price group")
        << "update doc_devauto set asigurator = 'Allianz-Țiriac Asigurări SA' where nr_doc='10058';"
           "delete from tarif_asigurator where gr_pret_manopera_service = "
           "'Autoturisme mici'"
        << 0.0;
}

// The operation chosen with the labour line's "..." takes the insurer's tariff for its type and
// the vehicle's labour-price group.
void EstimateTest::labourTariff() {
    QFETCH(QString, setup);
    QFETCH(double, tariff);
    if (!setup.isEmpty())
        fx->db.exec(setup);
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* manop = w->dsManop();
    QVERIFY(manop->append());
    fx->ui->onModal("TfrmArticol", chooseArticle(QString::fromUtf8("plăcuțe"), kOperation));
    QVERIFY(w->gridManop()->pressCellButton("articol"));
    QCOMPARE(manop->value("articol").toString(), kOperation);
    // The quantity of a labour line is the operation's standard time timp_unitar.
    QCOMPARE(manop->value("cant"),
             fx->scalar("select timp_unitar from articol where articol='" + kOperation + "'"));
    QCOMPARE(manop->value("pret").toDouble(), tariff);
    QVERIFY(manop->post());

    // A typed operation goes through the same step.
    QVERIFY(manop->append());
    set(*manop, "articol", QString::fromUtf8("Înlocuire discuri frână față"));
    // 1.2 is the demo's standard time for the typed operation, taken the same way as for a pick.
    QCOMPARE(manop->value("cant").toDouble(), 1.2);
    QCOMPARE(manop->value("pret").toDouble(), tariff);
}

void EstimateTest::operationWithoutStandardTimeKeepsTypedTime() {
    // With the standard time cleared, the pick has nothing to write into cant.
    fx->db.exec("update articol set timp_unitar = null where articol = '" + kOperation + "'");
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* manop = w->dsManop();
    QVERIFY(manop->append());
    set(*manop, "cant", 2.5);
    fx->ui->onModal("TfrmArticol", chooseArticle(QString::fromUtf8("plăcuțe"), kOperation));
    QVERIFY(w->gridManop()->pressCellButton("articol"));
    QCOMPARE(manop->value("articol").toString(), kOperation);
    QCOMPARE(manop->value("cant").toDouble(), 2.5);
}

void EstimateTest::headerPickers_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("listColumn");
    QTest::addColumn<QString>("table");
    QTest::newRow("location") << "TfrmLoc"
                              << "loc"
                              << "loc"
                              << "loc";
    QTest::newRow("warehouse") << "TfrmMagazie"
                               << "magazie_sursa"
                               << "magazie"
                               << "magazie";
}

// The "..." beside "*Locatie" and "*Mag": the list's row chosen with its OK goes into the
// header; the list closed otherwise changes nothing.
void EstimateTest::headerPickers() {
    QFETCH(QString, window);
    QFETCH(QString, column);
    QFETCH(QString, listColumn);
    QFETCH(QString, table);
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* doc = w->dsDoc();
    const QVariant before = doc->value(column);
    // The greatest active value other than the current one is chosen, so a successful pick visibly
    // changes the field.
    const QString chosen = fx->scalar(QString("select max(%1) from %2 where not discontinued and %1 <> '%3'")
                                          .arg(listColumn, table, before.toString()))
                               .toString();
    QVERIFY(!chosen.isEmpty());
    pressPicker(w, window);
    QCOMPARE(fx->ui->modalShown, QStringList({window}));
    // Closing the list without OK does not even put the header into edit.
    QCOMPARE(doc->state(), platform::DatasetState::Browse);
    QCOMPARE(doc->value(column), before);
    fx->ui->onModal(window, test::chooseRow({{listColumn, chosen}}));
    pressPicker(w, window);
    // A choice puts the header into Edit by itself; the user does not press Edit first.
    QCOMPARE(doc->state(), platform::DatasetState::Edit);
    QCOMPARE(doc->value(column).toString(), chosen);
    QVERIFY(doc->post());
    QCOMPARE(fx->scalar(QString("select %1 from doc where tip_doc='DevAuto' and nr_doc='10058'").arg(column))
                 .toString(),
             chosen);
}

void EstimateTest::codeOfTheOtherGridRefused_data() {
    QTest::addColumn<bool>("labourGrid");
    QTest::addColumn<QString>("articol");
    QTest::addColumn<QString>("message");
    QTest::newRow("operation typed as a material")
        << false << kOperation
        << QString("Articolul \"%1\" este o operatie de manopera: treceti-l in grila de manopera.")
               .arg(kOperation);
    QTest::newRow("material typed as an operation")
        << true << kFilter
        << QString("Articolul \"%1\" nu este o operatie de manopera: treceti-l in grila de materiale.")
               .arg(kFilter);
}

// A code of the other grid's kind is refused when typed and on save: nothing priced, nothing
// saved, the row stays in edit with what was typed.
void EstimateTest::codeOfTheOtherGridRefused() {
    QFETCH(bool, labourGrid);
    QFETCH(QString, articol);
    QFETCH(QString, message);
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* lines = labourGrid ? w->dsManop() : w->dsMat();
    const QString saved = "select count(*) from doc_poz where tip_doc='DevAuto' and nr_doc='10058'";
    const int before = fx->scalar(saved).toInt();
    QVERIFY(lines->append());
    set(*lines, "cant", 2);
    set(*lines, "pret", 10);
    set(*lines, "articol", articol);
    // The refusal is shown once on typing, and the typed price stays because nothing is priced.
    QCOMPARE(fx->ui->texts(), QStringList({message}));
    QCOMPARE(lines->value("pret").toDouble(), 10.0);
    QVERIFY(!lines->post());
    // Post shows the same message again and stores no row, as the count below confirms.
    QCOMPARE(fx->ui->texts(), QStringList({message, message}));
    QVERIFY(lines->isEditing());
    QCOMPARE(lines->value("articol").toString(), articol);
    QCOMPARE(fx->scalar(saved).toInt(), before);
    // Moving to another line keeps the refused one in edit too.
    QVERIFY(!lines->first());
    QVERIFY(lines->isEditing());
    lines->cancel();
}

// Every row types the same unknown value, which holds a quote and a percent sign, and expects it
// back unchanged inside the message.
void EstimateTest::refusedSaveKeepsTheRow_data() {
    QTest::addColumn<QString>("dataset");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("article") << "mat"
                             << "articol"
                             << "Articolul \"X'9%\" nu exista in nomenclator.";
    QTest::newRow("unit") << "mat"
                          << "um"
                          << "Unitatea de masura \"X'9%\" nu exista.";
    QTest::newRow("workshop") << "manop"
                              << "loc"
                              << "Atelierul (locatia) \"X'9%\" nu exista.";
    QTest::newRow("crew") << "manop"
                          << "nr_obiect"
                          << "Echipa (obiectul de cost) \"X'9%\" nu exista.";
    QTest::newRow("location") << "doc"
                              << "loc"
                              << "Locatia \"X'9%\" nu exista.";
    QTest::newRow("warehouse") << "doc"
                               << "magazie_sursa"
                               << "Magazia \"X'9%\" nu exista.";
    QTest::newRow("customer") << "doc"
                              << "partener"
                              << "Partenerul \"X'9%\" nu exista.";
    QTest::newRow("order") << "doc"
                           << "com_int"
                           << "Comanda \"X'9%\" nu exista.";
    QTest::newRow("insurer") << "ext"
                             << "asigurator"
                             << "Asiguratorul \"X'9%\" nu exista.";
}

// A typed code that names nothing: the database refuses it in words, the row stays in edit
// with what the user typed.
void EstimateTest::refusedSaveKeepsTheRow() {
    QFETCH(QString, dataset);
    QFETCH(QString, column);
    QFETCH(QString, message);
    TfrmDevize_Auto* w = fx->open("10057");
    // The row's dataset name picks one of the four datasets; anything other than "mat", "manop" or
    // "ext" means the header.
    Dataset* ds = dataset == "mat"     ? w->dsMat()
                  : dataset == "manop" ? w->dsManop()
                  : dataset == "ext"   ? w->dsDocDevauto()
                                       : w->dsDoc();
    const bool line = dataset == "mat" || dataset == "manop";
    QVERIFY(line ? ds->append() : ds->edit());
    // A line gets a valid article unless the article is the column under test, so the tested
    // column is the only bad value.
    if (line && column != "articol")
        set(*ds, "articol", dataset == "manop" ? kOperation : kFilter);
    set(*ds, column, "X'9%");
    if (line)
        set(*ds, "cant", 4);
    // Messages are cleared just before post, so only the refusal of this post is compared.
    fx->ui->clear();
    QVERIFY(!ds->post());
    QVERIFY(ds->isEditing());
    QCOMPARE(ds->value(column).toString(), "X'9%");
    QCOMPARE(fx->ui->texts("error"), QStringList({message}));
    ds->cancel();
}

void EstimateTest::closingGuard() {
    TfrmDevize_Auto* w = fx->open("10058");
    // Each dataset in turn is left pending, by append when empty because edit needs a record.
    for (Dataset* ds : {w->dsDoc(), w->dsDocDevauto(), w->dsMat(), w->dsManop()}) {
        fx->ui->clear();
        QVERIFY(ds->isEmpty() ? ds->append() : ds->edit());
        // close is refused while any dataset is pending; cancel ends it before the next one, so
        // each refusal comes from one dataset.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        QCOMPARE(fx->ui->lastText(), "Apasati Commit sau RollBack..");
        ds->cancel();
    }
    // With nothing pending, close succeeds.
    QVERIFY(w->close());
}

// Obs changed in the header, a quantity typed the Romanian way into material line 2 and left
// pending, then the header saved: the line is saved first, with one and a half, not fifteen.
void EstimateTest::headerSaveKeepsThePendingLine() {
    TfrmDevize_Auto* w = fx->open("10058");
    auto* obs = w->findChild<QLineEdit*>("obs_txt");
    QVERIFY(obs);
    obs->setFocus();
    QTest::keyClicks(obs, " - revine luni");
    Dataset* mat = w->dsMat();
    QVERIFY(mat->recordCount() >= 2);
    // moveTo is zero-based, so 1 is the second material line.
    QVERIFY(mat->moveTo(1));
    const int scv = mat->value("scv").toInt();
    test::typeIntoCell(*w->gridMat(), "cant", "1,5");
    QCOMPARE(mat->state(), platform::DatasetState::Edit);
    // Post is pressed on the header navigator while the material line is still in edit.
    w->navDoc()->press(RecordNavigator::Post);
    // No message at all may appear, neither a refusal nor a warning.
    QVERIFY2(fx->ui->messages.isEmpty(), qPrintable(fx->ui->lastText()));
    QVERIFY(!mat->isEditing() && !w->dsDoc()->isEditing());
    QCOMPARE(
        fx->scalar(QString("select cant from doc_poz where tip_doc='DevAuto' and nr_doc='10058' and scv=%1")
                       .arg(scv))
            .toDouble(),
        1.5);
    QVERIFY(fx->scalar("select obs_txt from doc where tip_doc='DevAuto' and nr_doc='10058'")
                .toString()
                .endsWith(" - revine luni"));
}

// Tip, PL, Emitent, Operator and Valoare are shown, never typed into, whatever the header does.
void EstimateTest::readOnlyHeaderFieldsTakeNoTyping() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* doc = w->dsDoc();
    const QStringList shownOnly{"tip_doc", "eu_punct_lucru", "emitent", "operator", "val_mon_marfa"};
    // The same checks run once after Edit and once after Insert.
    for (const RecordNavigator::Button step : {RecordNavigator::Edit, RecordNavigator::Insert}) {
        w->navDoc()->press(step);
        QVERIFY(doc->isEditing());
        for (const QString& name : shownOnly) {
            auto* field = w->findChild<QLineEdit*>(name);
            QVERIFY2(field && field->isReadOnly(), qPrintable(name));
        }
        auto* issuer = w->findChild<QLineEdit*>("emitent");
        issuer->setFocus();
        // Typing into a read-only field leaves the value at ZELTO, the default fixture's issuer.
        QTest::keyClicks(issuer, "X");
        QCOMPARE(doc->value("emitent").toString(), "ZELTO");
        w->navDoc()->press(RecordNavigator::Cancel);
    }
    // The total is shown through the ",0.00" display format.
    QCOMPARE(w->findChild<QLineEdit*>("val_mon_marfa")->text(),
             platform::formatValue(doc->value("val_mon_marfa"), ",0.00"));
    QVERIFY(w->findChild<QLineEdit*>("val_mon_marfa")->text().contains(',')); // the Romanian decimal comma
}

// A number typed into a bound edit of the header is read as typed, or refused and kept there.
void EstimateTest::typedNumbersInTheHeader() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* ext = w->dsDocDevauto();
    QVERIFY(!ext->isEmpty());
    auto* km = w->findChild<QLineEdit*>("km_bord");
    QVERIFY(km);
    // "12,5" is refused with a whole-numbers message, yet the text stays in the edit, so the
    // extension cannot be posted.
    test::typeInto(*km, "12,5");
    QVERIFY(fx->ui->lastText().contains("numere intregi"));
    QCOMPARE(km->text(), "12,5");
    QVERIFY(!ext->post());
    // The group space in "128 500" is accepted and read as 128500.
    test::typeInto(*km, "128 500");
    QVERIFY(ext->post());
    QCOMPARE(fx->scalar("select km_bord from doc_devauto where tip_doc='DevAuto' and nr_doc='10058'").toInt(),
             128500);
}

void EstimateTest::splitFollowsTheLabourLine() {
    // All labour lines of 10058 are priced at 181.37, so their value has more than two decimals;
    // for example 0.8 × 181.37 = 145.096.
    fx->db.exec("update doc_poz set pret = 181.37 where tip_doc='DevAuto' and nr_doc='10058' and articol in "
                "(select articol from articol where da_nu_operatie)");
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* manop = w->dsManop();
    QVERIFY(manop->recordCount() >= 2);
    manop->first();
    // detaliuManopera shows the split window for the current labour line.
    w->detaliuManopera();
    auto* split = platform::windows().get<service::TfrmDoc_poz_det_manop>("TfrmDoc_poz_det_manop");
    QVERIFY(split->isVisible());
    QStringList captions;
    for (const QLabel* label : split->findChildren<QLabel*>())
        captions << label->text();
    QVERIFY(captions.contains("*TotalValoareDetaliu") && captions.contains("*TotalValoarePozitie"));
    // The splits' sum as money, the line's value with all its decimals, both as numbers are shown.
    const auto money = [](double v) { return platform::formatValue(v, ",0.00"); };
    const auto lineValue = [&] {
        return fx
            ->scalar(QString("select cant*pret from doc_poz where tip_doc='DevAuto' and nr_doc='10058' and "
                             "scv=%1")
                         .arg(manop->value("scv").toInt()))
            .toDouble();
    };
    // The line's value is shown with up to eight more optional decimals, e.g. 145.096 rather than
    // 145.10.
    const auto lineShown = [&] { return platform::formatValue(lineValue(), ",0.00########"); };
    QCOMPARE(split->dsLineValue()->value("scv").toInt(), manop->value("scv").toInt());
    QCOMPARE(split->lineValueLabel()->text(), lineShown());
    // The first labour line starts with no splits, so the total is 0.
    QCOMPARE(split->splitTotalLabel()->text(), money(0));

    // A new split takes the order and the line's workshop; its total is read again on save.
    QVERIFY(split->dsSplits()->append());
    QCOMPARE(split->dsSplits()->value("com_int").toString(), "10058");
    QCOMPARE(split->dsSplits()->value("loc"), manop->value("loc"));
    set(*split->dsSplits(), "scv_det", 1);
    set(*split->dsSplits(), "proc", 50);
    set(*split->dsSplits(), "val_mon", 1070.1);
    // The total label is re-read after each post.
    QVERIFY(split->dsSplits()->post());
    QCOMPARE(split->splitTotalLabel()->text(), money(1070.1));
    // ... and on delete.
    QVERIFY(split->dsSplits()->append());
    set(*split->dsSplits(), "scv_det", 2);
    set(*split->dsSplits(), "val_mon", 10);
    QVERIFY(split->dsSplits()->post());
    QCOMPARE(split->splitTotalLabel()->text(), money(1080.1));
    // remove deletes the current split (the one worth 10), so the total falls back to 1070.1.
    QVERIFY(split->dsSplits()->remove());
    QCOMPARE(split->splitTotalLabel()->text(), money(1070.1));

    manop->next();
    // The next labour line has no splits of its own.
    QCOMPARE(split->dsSplits()->recordCount(), 0);
    QCOMPARE(split->dsLineValue()->value("scv").toInt(), manop->value("scv").toInt());
    QCOMPARE(split->lineValueLabel()->text(), lineShown());
    QCOMPARE(split->splitTotalLabel()->text(), money(0));
    // The estimate grid shows the same product rounded to 2 decimals.
    QCOMPARE(manop->value("valoare").toString(), QString::number(lineValue(), 'f', 2));
    // Makes sure the line value really has more than two decimals, so the rounded grid value and
    // the full shown value differ.
    QVERIFY(qAbs(lineValue() * 100 - qRound(lineValue() * 100)) > 1e-6); // more than two decimals

    // Hidden, the split reads nothing while the user moves in the labour grid; shown again, it
    // is on the current line.
    split->hide();
    // While the window is hidden, every reset or reload of its three datasets is counted; the
    // connections are cut before the count is compared, so later reads are not counted.
    int reads = 0;
    QList<QMetaObject::Connection> watching;
    for (Dataset* ds : {split->dsSplits(), split->dsSplitTotal(), split->dsLineValue()}) {
        watching << connect(ds, &Dataset::viewReset, this, [&reads] { ++reads; });
        watching << connect(ds, &Dataset::dataReloaded, this, [&reads] { ++reads; });
    }
    manop->first();
    manop->next();
    for (const QMetaObject::Connection& c : watching)
        disconnect(c);
    QCOMPARE(reads, 0);
    w->detaliuManopera();
    QVERIFY(split->isVisible());
    QCOMPARE(split->dsLineValue()->value("scv").toInt(), manop->value("scv").toInt());
    // Back on the first line, the window shows the one split that remains there.
    manop->first();
    QCOMPARE(split->dsSplits()->recordCount(), 1);
    QCOMPARE(split->splitTotalLabel()->text(), money(1070.1));
}

void EstimateTest::printRefused_data() {
    QTest::addColumn<QString>("situation");
    QTest::addColumn<QString>("message");
    QTest::newRow("unsaved line") << "line"
                                  << "Tastati Commit sau RollBack";
    QTest::newRow("unsaved header") << "header"
                                    << "Tastati Commit sau RollBack";
    QTest::newRow("no partner") << "partner"
                                << "Completati Partenerul";
}

void EstimateTest::printRefused() {
    QFETCH(QString, situation);
    QFETCH(QString, message);
    if (situation == "partner")
        fx->db.exec("update doc set partener = null where tip_doc='DevAuto' and nr_doc='10058'");
    TfrmDevize_Auto* w = fx->open("10058");
    int printed = 0;
    // Only counts prints; a refused print must never reach the output.
    core::setReportOutput([&](const report::ReportEngine&, const QString&) { ++printed; });
    if (situation == "line")
        QVERIFY(w->dsMat()->edit());
    if (situation == "header")
        QVERIFY(w->dsDoc()->edit());
    // Both print entry points are tried, and each must show the message once, hence the pair of
    // messages expected below.
    w->listareDeviz();
    w->printDeviz();
    QCOMPARE(printed, 0);
    QCOMPARE(fx->ui->texts(), QStringList({message, message}));
}

void EstimateTest::printedEstimateShowsLinesAndTotals() {
    QTemporaryDir dir;
    // Reports are read from the source tree; the variable is set before the window opens.
    qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    TfrmDevize_Auto* w = fx->open("10057");
    QString pdf;
    QString printedReport = "?";
    // The output exports the named report to a PDF in the temporary directory and records the name
    // it was given.
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        printedReport = name;
        pdf = dir.filePath("deviz.pdf");
        engine.exportPdf(pdf, name);
    });
    w->listareDeviz();
    QVERIFY2(!pdf.isEmpty(), qPrintable(fx->ui->lastText()));
    // An empty name means the default report.
    QCOMPARE(printedReport, QString()); // the project's default report
    // simplified() collapses line breaks and runs of spaces, so phrases split across PDF lines
    // still match.
    const QString text = pdfprobe::pages(pdf).join('\n').simplified();
    QVERIFY(text.contains("DEVIZ AUTO"));
    QVERIFY(text.contains("Nr. 10057"));
    QVERIFY(text.contains("Feleac Impex SRL"));
    const auto lines = fx->db
                           .scalar("select string_agg(p.articol, '|' order by p.scv) from doc_poz p "
                                   "where p.tip_doc='DevAuto' and p.nr_doc='10057'")
                           .toString()
                           .split('|');
    // Every word of every name is on paper (a line may break after "/" or "-"), and none runs
    // into the next column: long names wrap.
    const QList<pdfprobe::Word> words = pdfprobe::words(pdf);
    const auto printed = [&](const QString& piece) {
        return std::any_of(words.begin(), words.end(),
                           [&](const pdfprobe::Word& w) { return w.text.contains(piece); });
    };
    for (const QString& line : lines) {
        // Splits at whitespace and just after "/" or "-", keeping those signs; "A/B-C" gives "A/",
        // "B-" and "C", since a printed line may break there.
        for (const QString& piece : line.split(QRegularExpression("\\s+|(?<=[/-])"), Qt::SkipEmptyParts))
            QVERIFY2(printed(piece), qPrintable(line + ": " + piece));
    }
    const QStringList overlaps = pdfprobe::overlaps(words);
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.join('\n')));
    // The Romanian locale prints a decimal comma, as the report does.
    const auto money = [](const QVariant& v) {
        QLocale ro(QLocale::Romanian, QLocale::Romania);
        return ro.toString(v.toDouble(), 'f', 2);
    };
    // Each line is rounded to two decimals before summing, as numeric(18,2) does, and the result
    // is compared with the printed total.
    const QVariant materials =
        fx->scalar("select sum(cast(cant*pret as numeric(18,2))) from doc_poz p join articol a "
                   "using (articol) where p.tip_doc='DevAuto' and p.nr_doc='10057' and not "
                   "a.da_nu_operatie");
    const QVariant total = fx->scalar("select sum(cast(cant*pret as numeric(18,2))) from doc_poz p "
                                      "where p.tip_doc='DevAuto' and p.nr_doc='10057'");
    QVERIFY2(text.contains("Total materiale (fără TVA) " + money(materials)), qPrintable(text));
    QVERIFY2(text.contains(QString::fromUtf8("Total fără TVA ") + money(total)), qPrintable(text));
    QVERIFY(text.contains(QString::fromUtf8("Asigurător")));
    QVERIFY(!w->dsMat()->isEditing());
}

// What the customer reads is what the database holds, to the ban: the header's value, VAT and
// total, and a VAT line per rate whose amounts add up to the header's VAT.
void EstimateTest::printedTotalsAreTheStoredOnes_data() {
    QTest::addColumn<QString>("lines"); // "rate x quantity x price" per line; empty: the demo's own lines
    QTest::newRow("demo estimate") << "";
    // For the 21 % lines, VAT per line is 0.07 × 21 % = 0.0147, which rounds to 0.01, so three
    // lines give 0.03; VAT on the rate's base 0.21 is 0.0441, which rounds to 0.04.
    QTest::newRow("lines' VAT would round down, the rate's rounds up")
        << "21x1x0.07;21x1x0.07;21x1x0.07;9x1x0.5;9x1x0.5;9x1x0.5";
    QTest::newRow("three rates, half bans") << "9x3x33.335;21x2x19.99;19x1.5x10.01;21x0.8x180;9x7x1.15";
    // With a single rate, exactly one VAT line must be printed.
    QTest::newRow("one rate only: 9 %") << "9x1x1000.05;9x3x0.35";
}

void EstimateTest::printedTotalsAreTheStoredOnes() {
    QFETCH(QString, lines);
    const QString doc = "tip_doc='DevAuto' and nr_doc='10058'";
    if (!lines.isEmpty()) {
        // The estimate's lines become parts of the given rates, quantities and prices.
        fx->db.exec("delete from doc_poz where " + doc);
        // The first ten material articles by name are used; each line takes the next one, so a row
        // may have at most ten lines.
        const QStringList parts = fx->scalar("select string_agg(articol, '|' order by articol) from (select "
                                             "articol from articol where not da_nu_operatie order by articol "
                                             "limit 10) a")
                                      .toString()
                                      .split('|');
        int scv = 0;
        for (const QString& line : lines.split(';')) {
            const QStringList f = line.split('x');
            // Quotes in an article name are doubled for the SQL literal.
            const QString part = QString(parts[scv]).replace('\'', "''");
            // The VAT rate is set on the article, since that is where it is kept, so each line
            // needs its own article.
            fx->db.exec(QString("update articol set proc_tva = %1 where articol = '%2'").arg(f[0], part));
            // Each line copies the header's date, type and number, with scv counting from 1.
            fx->db.exec(
                QString("insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret) "
                        "select data_doc, tip_doc, nr_doc, %1, '%2', 'buc', %3, %4 from doc where %5")
                    .arg(++scv)
                    .arg(part, f[1], f[2], doc));
        }
    }
    qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    TfrmDevize_Auto* w = fx->open("10058");
    QTemporaryDir dir;
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        engine.exportPdf(dir.filePath("deviz.pdf"), name);
    });
    w->listareDeviz();
    const QString text = pdfprobe::pages(dir.filePath("deviz.pdf")).join('\n').simplified();
    QVERIFY2(!text.isEmpty(), qPrintable(fx->ui->lastText()));
    const QLocale ro(QLocale::Romanian, QLocale::Romania);
    const auto money = [&](const QString& sql) { return ro.toString(fx->scalar(sql).toDouble(), 'f', 2); };
    // Each printed caption is paired with the header column whose stored value must follow it.
    for (const auto& [caption, column] :
         {std::pair{"Total fără TVA", "val_mon_marfa"}, std::pair{"Total TVA", "val_mon_tva"},
          std::pair{"TOTAL DE PLATĂ (cu TVA)", "val_mon"}}) {
        const QString expected =
            QString::fromUtf8(caption) + ' ' + money(QString("select %1 from doc where %2").arg(column, doc));
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    }
    // Each rate with its lines' value and its VAT: that value times the rate, rounded once to the ban.
    const QString perRate =
        "select proc_tva, sum(cast(cant*pret as numeric(18,2))) as baza, "
        "round(sum(cast(cant*pret as numeric(18,2))) * proc_tva::numeric / 100, 2) as tva "
        "from doc_poz join articol using (articol) where " +
        doc + " group by proc_tva";
    const QStringList rates =
        fx->scalar("select string_agg(proc_tva::text, ';' order by proc_tva) from (" + perRate + ") r")
            .toString()
            .split(';');
    // Exactly one "% (bază " line per rate in the estimate.
    QCOMPARE(text.count(QString::fromUtf8("% (bază ")), rates.size());
    for (const QString& rate : rates) {
        const QString row = "(" + perRate + ") r where proc_tva = " + rate;
        const QString expected =
            QString::fromUtf8("TVA %1% (bază %2) %3")
                .arg(rate, money("select baza from " + row), money("select tva from " + row));
        QVERIFY2(text.contains(expected), qPrintable(expected + "\n" + text));
    }
    // The per-rate VAT amounts must add up to the header's stored VAT.
    QCOMPARE(fx->scalar("select sum(tva) from (" + perRate + ") r").toDouble(),
             fx->scalar("select val_mon_tva from doc where " + doc).toDouble());
}

void EstimateTest::templateChoice() {
    qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    TfrmDevize_Auto* w = fx->open("10057");
    QStringList printed;
    core::setReportOutput([&](const report::ReportEngine&, const QString& name) { printed << name; });

    // Two active templates: the chooser is shown; cancelling it prints nothing.
    w->printDeviz();
    QCOMPARE(fx->ui->modalShown, QStringList({"TfrmAlegeTipizat"}));
    QVERIFY(printed.isEmpty());

    fx->ui->onModal("TfrmAlegeTipizat", [](QDialog* d) {
        auto* ds = static_cast<core::TfrmAlegeTipizat*>(d)->dataset();
        // Accepts only once Report2 is the current row of the chooser; if it cannot be located,
        // the chooser is rejected.
        if (!ds->locate({{"raport", "Report2"}}))
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    w->printDeviz();
    QCOMPARE(printed, QStringList({"Report2"}));

    // One template: its report, without asking; none: "Report1".
    fx->db.exec("update raport_tipizate set discontinued = true where raport = 'Report2'");
    fx->ui->clear();
    w->printDeviz();
    QCOMPARE(printed.last(), "Report1");
    QVERIFY(fx->ui->modalShown.isEmpty());
    // Only an active Report2 is left for Dev_Auto, so it prints without the chooser.
    fx->db.exec("delete from raport_tipizate where tipizat = 'Dev_Auto'");
    fx->db.exec(
        "insert into raport_tipizate (raport, den_raport, tipizat) values ('Report2', 'x', 'Dev_Auto')");
    w->printDeviz();
    QCOMPARE(printed.last(), "Report2");
    fx->db.exec("delete from raport_tipizate where tipizat = 'Dev_Auto'");
    w->printDeviz();
    QCOMPARE(printed.last(), "Report1");
    QVERIFY(fx->ui->modalShown.isEmpty());
}

// The moc output is included because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(EstimateTest)
#include "EstimateTest.moc"
