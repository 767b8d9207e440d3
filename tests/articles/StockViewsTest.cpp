// The stock and movement views on the demo shop, opened as the article list opens them, and the
// warehouse stock picker behind the estimate's material "...".
#include "articles/Windows.h"
#include "core/grid/GridExportBar.h"
#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/EstimateFixture.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "support/ListWindows.h"

#include <QPushButton>
#include <QTest>

using namespace platform;
using test::values;

namespace {

// The view shown on an article, as the article list's tools menu shows it.
ListWindow* showOn(const QString& window, const QString& articol) {
    ListWindow* w = test::list(window);
    w->setProperty("articol", articol);
    w->show();
    return w;
}

QVariant cell(Dataset* ds, int row, const QString& column) {
    return ds->fieldValue(row, ds->fieldIndex(column));
}

int rowWhere(Dataset* ds, const QString& column, const QString& value) {
    for (int r = 0; r < ds->recordCount(); ++r)
        if (cell(ds, r, column).toString() == value)
            return r;
    return -1;
}

} // namespace

class StockViewsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fx = std::make_unique<test::EstimateFixture>();
        articles::registerWindows();
        // A part the shop keeps in M1 and a customer's work point keeps in M5 (the demo's
        // consignment receipt), received, partly used by vouchers and invoiced.
        kStarter =
            fx->scalar(
                  "select articol from doc_poz where tip_doc = 'NIR' and nr_doc = '41' order by scv limit 1")
                .toString();
        QVERIFY(!kStarter.isEmpty());
    }
    void cleanup() {
        platform::windows().destroyAll();
        fx.reset();
    }

    // Kept in M1 by the shop and in M5 by a customer's vehicle pool: the custodian only there.
    void currentStockNamesTheCustodian() {
        ListWindow* w = showOn("TfrmUJ_Stoc_Curent", kStarter);
        Dataset* ds = w->dataset();
        QCOMPARE(ds->recordCount(), 2);
        const int m1 = rowWhere(ds, "magazie_sursa", "M1"), m5 = rowWhere(ds, "magazie_sursa", "M5");
        QVERIFY(m1 >= 0 && m5 >= 0);
        QVERIFY(cell(ds, m1, "custodie").isNull());
        QCOMPARE(cell(ds, m5, "custodie").toString(), QString("Someș Trans SRL"));
        QCOMPARE(cell(ds, m5, "custodie_pl").toString(), QString("Parc auto Apahida"));
        const double sold = cell(ds, m5, "cant_sold").toDouble(), price = cell(ds, m5, "pret").toDouble();
        QCOMPARE(cell(ds, m5, "val").value<Decimal>().toString(), QString::number(qRound(sold * price)));
        const double sale =
            fx->scalar("select pret_vanz_lei from articol where articol = '" + kStarter + "'").toDouble();
        QCOMPARE(cell(ds, m1, "rabat").value<Decimal>().toString(),
                 QString::number(qRound((sale - cell(ds, m1, "pret").toDouble()) / sale * 100)));
        QCOMPARE(ds->field("cant_sold").caption, QString("Cant"));
        QVERIFY(w->findChild<core::GridExportBar*>());

        // A sale price of 0 leaves the rebate empty; the window follows the article it is shown on.
        const QString other = fx->scalar("select articol from doc_poz where tip_doc = 'NIR' and nr_doc = "
                                         "'41' order by scv desc limit 1")
                                  .toString();
        fx->db.exec("update articol set pret_vanz_lei = 0 where articol = '" + other + "'");
        w->hide();
        showOn("TfrmUJ_Stoc_Curent", other);
        QCOMPARE(ds->recordCount(), 2);
        for (int r = 0; r < ds->recordCount(); ++r)
            QVERIFY(cell(ds, r, "rabat").isNull());
    }

    // The sale value by document type: invoices, customer delivery notes and cash receipts take
    // a missing discount as none, other documents show no value without one.
    void stockCardValuesBySaleDocumentType() {
        fx->db.exec("insert into tip_doc (tip_doc, den_tip_doc, stoc_intrare, stoc_iesire, da_nu_val_cu_tva, "
                    "da_nu_incasare) values ('AVZ_C', 'Aviz client', false, true, true, false), "
                    "('AVZ', 'Aviz', false, true, true, false)");
        for (const QString type : {"AVZ_C", "AVZ"}) {
            fx->db.exec(
                "insert into doc (data_doc, tip_doc, nr_doc, partener, magazie_sursa, emitent) values "
                "('2026-12-01', '" +
                type + "', '7', 'Someș Trans SRL', 'M1', 'ZELTO')");
            fx->db.exec("insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, "
                        "proc_discount_init, cant_sold) values ('2026-12-01', '" +
                        type + "', '7', 1, '" + kStarter + "', 'buc', 2, 1000, null, 0)");
        }
        ListWindow* w = showOn("TfrmUJ_FisaMag_art", kStarter);
        Dataset* ds = w->dataset();
        const QStringList types = values(ds, "tip_doc");
        QVERIFY2(types.contains("NIR") && types.contains("BC") && types.contains("FactCI"),
                 qPrintable(types.join(',')));
        const int avzc = rowWhere(ds, "tip_doc", "AVZ_C"), avz = rowWhere(ds, "tip_doc", "AVZ");
        QCOMPARE(cell(ds, avzc, "val_vanzare").value<Decimal>().toString(), QString("2000.00"));
        QVERIFY(cell(ds, avz, "val_vanzare").isNull());
        QCOMPARE(cell(ds, avzc, "emitent").toString(), QString("ZELTO"));
        QVERIFY(cell(ds, 0, "cant_stoc_i").isNull());
        // Receipts ("intrare") first, then the movements out in date order.
        QCOMPARE(cell(ds, 0, "tip").toString(), QString("intrare"));
        QCOMPARE(ds->field("cant_livrat").caption, QString("livrat"));
    }

    // Only lines with a positive quantity, on document types that add to stock.
    void receiptsListOnlyStockEntries() {
        fx->db.exec("insert into doc (data_doc, tip_doc, nr_doc, partener, magazie_dest, emitent) values "
                    "('2026-12-02', 'NIR', '900', 'Bardi Auto SRL', 'M1', 'ZELTO')");
        fx->db.exec("insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret) values "
                    "('2026-12-02', 'NIR', '900', 1, '" +
                    kStarter + "', 'buc', -1, 700)");
        ListWindow* w = showOn("TfrmArticolIntrari", kStarter);
        Dataset* ds = w->dataset();
        const int expected = fx->scalar("select count(*) from doc_poz where articol = '" + kStarter +
                                        "' and tip_doc in ('NIR', 'BT') and cant > 0")
                                 .toInt();
        QCOMPARE(ds->recordCount(), expected);
        QVERIFY(expected >= 2);
        QVERIFY(!values(ds, "tip_doc").contains("BC"));
        for (int r = 0; r < ds->recordCount(); ++r)
            QVERIFY(cell(ds, r, "cant").toDouble() > 0);
        // Some of the shop's receipt was used by vouchers: what is left is less than received.
        const int m1 = rowWhere(ds, "nr_doc",
                                fx->scalar("select nr_doc from doc_poz where articol = '" + kStarter +
                                           "' and tip_doc = 'NIR' and cant_sold < cant limit 1")
                                    .toString());
        QVERIFY(m1 >= 0 && cell(ds, m1, "cant_sold").toDouble() < cell(ds, m1, "cant").toDouble());
        w->close();
        QVERIFY(!ds->isOpen());
    }

    void stockSituationPerPartner() {
        ListWindow* w = showOn("TfrmUJ_SituatieTitlu_art", kStarter);
        const QStringList partners = values(w->dataset(), "partener");
        QVERIFY(partners.contains("Bardi Auto SRL"));
        QCOMPARE(w->dataset()->field("fel").caption, QString("tip_tranzactie"));
    }

    // The estimate's material "..." of scv: the stock of the estimate's warehouse, the chosen
    // article and unit on the line, the same list kept for the same warehouse.
    void estimateTakesAMaterialFromTheWarehouseStock() {
        const QString nr =
            fx->scalar("select nr_doc from doc where tip_doc = 'DevAuto' and magazie_sursa = 'M1' and "
                       "data_inchidere is null order by nr_doc limit 1")
                .toString();
        service::TfrmDevize_Auto* e = fx->open(nr);
        Dataset* stock = platform::pickerListDataset("TfrmStoc_curent_ma");
        QVERIFY(stock);
        fx->ui->onModal("TfrmStoc_curent_ma", [this](QDialog* d) {
            auto* w = static_cast<ListWindow*>(d);
            if (w->grid()->isColumnVisible("pret"))
                return int(QDialog::Rejected);
            return w->dataset()->locate({{"articol", kStarter}}) ? int(QDialog::Accepted)
                                                                 : int(QDialog::Rejected);
        });
        QVERIFY(e->dsMat()->append());
        e->pickMaterialFromStock();
        QCOMPARE(stock->param("magazie").toString(), QString("M1"));
        QVERIFY(!values(stock, "magazie_sursa").contains("M5"));
        QCOMPARE(e->dsMat()->value("articol").toString(), kStarter);
        QCOMPARE(e->dsMat()->value("um").toString(),
                 fx->scalar("select um from articol where articol = '" + kStarter + "'").toString());
        QVERIFY(e->dsMat()->value("pret").toDouble() > 0);
        QVERIFY(e->dsMat()->post());
        QCOMPARE(fx->scalar("select count(*) from doc_poz where tip_doc = 'DevAuto' and nr_doc = '" + nr +
                            "' and articol = '" + kStarter + "'")
                     .toInt(),
                 1);
        // Same warehouse: the list is where the user left it.
        const int row = stock->currentRow();
        fx->ui->onModal("TfrmStoc_curent_ma", [](QDialog*) { return int(QDialog::Rejected); });
        e->pickMaterialFromStock();
        QCOMPARE(stock->currentRow(), row);
    }

private:
    std::unique_ptr<test::EstimateFixture> fx;
    QString kStarter;
};

QTEST_MAIN(StockViewsTest)
#include "StockViewsTest.moc"
