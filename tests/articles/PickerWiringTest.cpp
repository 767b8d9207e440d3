// The article pickers in the windows that wait for them, registered as the program registers
// them: the estimate's material and labour lines, a "client"-policy customer's price list and
// the service order's customer parts.
#include "ArticleFixture.h"
#include "articles/Windows.h"
#include "articles/list/TfrmArticol.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/EstimateFixture.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/orders/OrderWindows.h"
#include "service/orders/TfrmCom_int_Service.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using platform::Dataset;
using service::TfrmDevize_Auto;

namespace {

// Picking this operation is expected to fill the labour line's quantity with its 0.8 hours.
const QString kOperation = QString::fromUtf8("Înlocuire plăcuțe frână față"); // 0.8 h
const QString kPads = QString::fromUtf8("Plăcuțe frână față TRW TRW-0054 (Skoda Octavia/Fabia)");

// What a user does in the article list: a piece of the name in the middle, "Cauta", the row, "Ok".
test::ScriptedUi::ModalHandler choose(const QString& piece, const QString& articol,
                                      QStringList* seen = nullptr) {
    // The handler plays the modal article list. It sets the search position to Mijloc so the piece
    // can match in the middle of a name, types the piece and presses Cauta. When seen is given, it
    // collects every name the search left, before any row is chosen.
    return [piece, articol, seen](QDialog* w) {
        auto* list = static_cast<articles::TfrmArticol*>(w);
        list->positionChoice()->setCurrentText("Mijloc");
        list->searchText()->setText(piece);
        list->findChild<QPushButton*>("Cauta")->click();
        if (seen)
            for (int r = 0; r < list->dataset()->recordCount(); ++r)
                *seen << list->dataset()->fieldValue(r, list->dataset()->fieldIndex("articol")).toString();
        // An empty articol, or one the search did not find, returns Rejected without pressing Ok;
        // this is how a test cancels the list.
        if (articol.isEmpty() || !list->dataset()->locate({{"articol", articol}}))
            return int(QDialog::Rejected);
        list->okButton()->click();
        // Returning the list's own result means the caller sees Accepted only when Ok really
        // closed the list.
        return list->result();
    };
}

} // namespace

class PickerWiringTest : public QObject {
    Q_OBJECT
private slots:
    // Windows are registered once per program, while init and cleanup build and drop an
    // EstimateFixture around each test.
    void initTestCase() {
        articles::registerWindows();
        service::registerOrderWindows();
    }
    void init() { fx = std::make_unique<test::EstimateFixture>(); }
    void cleanup() { fx.reset(); }

    void materialLineFromAPieceOfTheName();
    void labourLineFromTheOperationsOnly();
    void clientPolicyLineFromThePriceList();
    void orderPartFromTheArticleList();

private:
    std::unique_ptr<test::EstimateFixture> fx;
};

void PickerWiringTest::materialLineFromAPieceOfTheName() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* mat = w->dsMat();
    QVERIFY(mat->append());
    // The quantity is set before the pick and must survive it: the posted line's cant times pret
    // is checked against twice the article's price.
    test::set(*mat, "cant", 2);
    // The piece is lower case while the name has TRW and Skoda, so the search is expected to
    // ignore case.
    fx->ui->onModal("TfrmArticol", choose("trw-0054 (skoda", kPads));
    QVERIFY(w->gridMat()->pressCellButton("articol"));
    QCOMPARE(mat->value("articol").toString(), kPads);
    QCOMPARE(mat->value("um").toString(), "set");
    const double price =
        fx->scalar("select pret_vanz_lei from articol where articol = '" + kPads + "'").toDouble();
    // The line's price is expected to equal the article's pret_vanz_lei, as read from the
    // database.
    QCOMPARE(mat->value("pret").toDouble(), price);
    QVERIFY(mat->post());
    QCOMPARE(fx->scalar("select cant * pret from doc_poz where tip_doc = 'DevAuto' and nr_doc = '10058' and "
                        "articol = '" +
                        kPads + "'")
                 .toDouble(),
             2 * price);

    // A cancelled list leaves the line as it was.
    QVERIFY(mat->append());
    // An empty articol makes the handler reject, so the new line's articol must stay null.
    fx->ui->onModal("TfrmArticol", choose("trw", QString()));
    QVERIFY(w->gridMat()->pressCellButton("articol"));
    QVERIFY(mat->value("articol").isNull());
}

// Only operations are offered, and the list is unfiltered again afterwards, also when cancelled.
void PickerWiringTest::labourLineFromTheOperationsOnly() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* manop = w->dsManop();
    QVERIFY(manop->append());
    QStringList offered;
    // offered receives every name the search for frână returned, so each one can be checked as an
    // operation below.
    fx->ui->onModal("TfrmArticol", choose(QString::fromUtf8("frână"), kOperation, &offered));
    QVERIFY(w->gridManop()->pressCellButton("articol"));
    QVERIFY(offered.contains(kOperation));
    for (const QString& name : offered)
        QVERIFY2(fx->scalar("select da_nu_operatie from articol where articol = '" + name + "'").toBool(),
                 qPrintable(name));
    QCOMPARE(manop->value("articol").toString(), kOperation);
    QCOMPARE(manop->value("cant").toDouble(), 0.8);
    // The picker's list dataset is shared between picks, and its filter to operations must be gone
    // once the pick returns.
    Dataset* rows = platform::pickerListDataset("TfrmArticol");
    QVERIFY(!rows->isFiltered());
    QVERIFY(manop->post());

    QVERIFY(manop->append());
    // Cancelling must also drop the filter. The brake pads, a material, showing in the list again
    // confirm this.
    fx->ui->onModal("TfrmArticol", choose(QString::fromUtf8("frână"), QString()));
    QVERIFY(w->gridManop()->pressCellButton("articol"));
    QVERIFY(manop->value("articol").isNull());
    QVERIFY(!rows->isFiltered());
    QVERIFY(test::names(*rows).contains(kPads)); // the materials show again
}

void PickerWiringTest::clientPolicyLineFromThePriceList() {
    TfrmDevize_Auto* w = fx->open("10058");
    Dataset* doc = w->dsDoc();
    QVERIFY(doc->edit());
    // This customer's price policy is client, so the material picker opens the partner-article
    // list instead of the article list.
    test::set(*doc, "partener", "Transilvania Logistic SRL");
    QVERIFY(doc->post());
    const QString filter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
    Dataset* mat = w->dsMat();
    QVERIFY(mat->append());
    QStringList offered;
    fx->ui->onModal("TfrmArticolPartener_articol", [&](QDialog* d) {
        auto* list = static_cast<platform::ListWindow*>(d);
        offered = test::names(*list->dataset());
        list->dataset()->locate({{"articol", filter}});
        list->okButton()->click();
        return list->result();
    });
    QVERIFY(w->gridMat()->pressCellButton("articol"));
    // The list offers exactly the customer's partener_articol rows. Only that list was shown,
    // never TfrmArticol.
    QCOMPARE(offered.size(),
             fx->scalar("select count(*) from partener_articol where partener = 'Transilvania Logistic SRL'")
                 .toInt());
    QCOMPARE(mat->value("articol").toString(), filter);
    // The 34.81 price is taken from the customer's price-list row for the filter, not from the
    // article.
    QCOMPARE(mat->value("pret").toDouble(), 34.81);
    QCOMPARE(mat->value("um").toString(), "buc");
    QCOMPARE(fx->ui->modalShown, QStringList{"TfrmArticolPartener_articol"});

    // The line is cancelled and the customer's prices are deleted, so the second press finds no
    // declared prices.
    mat->cancel();
    fx->db.exec("delete from partener_articol where partener = 'Transilvania Logistic SRL'");
    QVERIFY(mat->append());
    QVERIFY(w->gridMat()->pressCellButton("articol"));
    // With no declared prices the picker shows a message and opens no list, so modalShown still
    // holds only the first list.
    QCOMPARE(fx->ui->lastText(),
             "Acest client are politica de pret 'client' si nu are declarate preturi. Rezolvati si reluati!");
    QCOMPARE(fx->ui->modalShown.size(), 1);
}

void PickerWiringTest::orderPartFromTheArticleList() {
    // The service order window comes from the registry filled in initTestCase, and its
    // customer-parts grid uses the same article picker.
    auto* orders = platform::windows().get<service::TfrmCom_int_Service>("TfrmCom_int_Service");
    orders->show();
    Dataset* parts = orders->customerParts();
    QVERIFY(parts->append());
    fx->ui->onModal("TfrmArticol", choose("trw-0054 (skoda", kPads));
    QVERIFY(orders->partsGrid()->pressCellButton("articol"));
    QCOMPARE(parts->value("articol").toString(), kPads);
}

QTEST_MAIN(PickerWiringTest)
#include "PickerWiringTest.moc"
