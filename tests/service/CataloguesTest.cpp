#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/orders/OrderWindows.h"
#include "support/CoreFixture.h"
#include "support/GridTyping.h"
#include "vehicles/Windows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform;

namespace {
ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

QStringList column(Dataset* ds, const QString& name) {
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, ds->fieldIndex(name)).toString();
    return out;
}
} // namespace

// The labour operations, the service works and the insurer tariffs.
class CataloguesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        service::registerOrderWindows();
        vehicles::registerWindows();
    }
    void cleanup() { fixture.reset(); }

    void search_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::newRow("operation names, any case, blanks trimmed") << "TfrmArticol_Operatii"
                                                                   << "articol"
                                                                   << "  diagnoză " << 10;
        QTest::newRow("operation codes") << "TfrmArticol_Operatii"
                                         << "cod_art"
                                         << "op011" << 10;
        QTest::newRow("operation underscore is literal") << "TfrmArticol_Operatii"
                                                         << "cod_art"
                                                         << "OP_1" << 0;
        QTest::newRow("tariffs by insurer") << "TfrmTarif_Asigurator"
                                            << "asigurator"
                                            << "groupama" << 15;
        QTest::newRow("tariffs by operation type") << "TfrmTarif_Asigurator"
                                                   << "tip_operatie"
                                                   << "Vops" << 9;
        QTest::newRow("service works") << "TfrmLucrare_service"
                                       << "lucrare_service"
                                       << " revizie" << 1;
    }
    void search() {
        QFETCH(QString, window);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(int, rows);
        ListWindow* w = list(window);
        w->show();
        QCOMPARE(w->focusWidget(), w->filterEdit());
        w->setFilterColumn(column);
        w->setFilterText(text);
        QCOMPARE(w->dataset()->recordCount(), rows);
        // Showing again re-reads the rows and keeps the search.
        w->hide();
        w->show();
        QCOMPARE(w->dataset()->recordCount(), rows);
    }

    void newOperation() {
        ListWindow* w = list("TfrmArticol_Operatii");
        w->show();
        const int before = w->dataset()->recordCount();
        QCOMPARE(before, 200);
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("articol", "Reglaj faruri"));
        QVERIFY(ds->setValue("um", "ora"));
        QVERIFY(ds->setValue("timp_unitar", 0.5));
        QVERIFY(ds->post());
        QCOMPARE(
            fixture->db
                .scalar("select concat_ws(',', da_nu_operatie, da_nu_stocabil, da_nu_listare_catalog, "
                        "da_nu_serial_no, apare_furn, apare_client, apare_cump_casa, da_nu_produs_finit, "
                        "da_nu_component, discontinued) from articol where articol = 'Reglaj faruri'")
                .toString(),
            QString("t,f,t,f,f,f,f,f,f,f"));
        // It is an operation: the catalogue lists it on the next "Query".
        w->query();
        QCOMPARE(ds->recordCount(), before + 1);
        QVERIFY(ds->locate({{"articol", "Reglaj faruri"}}));
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.%1 din %2").arg(ds->recNo()).arg(before + 1));
        QCOMPARE(w->grid()->maxLength("articol"), 80);
        // The unit, VAT and group lists are not there yet: their codes are typed.
        for (const char* c : {"um", "proc_tva", "grupa_articol", "gr_chelt_ven_postc"})
            QVERIFY2(!w->grid()->pressCellButton(c), c);
        w->findChild<LinkLabel*>()->open();
        QVERIFY(fixture->ui->shellCalls.last().second.endsWith("/help_zelto/frmServiceOperatii.htm"));
    }

    void serviceWorks() {
        ListWindow* w = list("TfrmLucrare_service");
        w->show();
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.1  din 20"));
        w->queryInactive();
        QCOMPARE(column(w->dataset(), "lucrare_service"), QStringList{"Montaj casetofon"});
        // Showing again goes back to the works in use.
        w->hide();
        w->show();
        QCOMPARE(w->dataset()->recordCount(), 20);
        QVERIFY(w->dataset()->append());
        QVERIFY(!w->close());
        QCOMPARE(fixture->ui->lastText(), QString("Apasati Commit sau RollBack.."));
        w->dataset()->cancel();
    }

    void tariffPickers() {
        ListWindow* w = list("TfrmTarif_Asigurator");
        w->show();
        Dataset* ds = w->dataset();
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.1 din 45"));
        fixture->ui->onModal("TfrmGr_pret_manopera_service", [](QDialog* d) {
            static_cast<ListWindow*>(d)->dataset()->locate(
                {{"gr_pret_manopera_service", "Autoturisme medii"}});
            return int(QDialog::Accepted);
        });
        QVERIFY(ds->locate({{"gr_pret_manopera_service", "Autoturisme mici"}, {"tip_operatie", "Mecanica"}}));
        QVERIFY(w->grid()->pressCellButton("gr_pret_manopera_service"));
        QCOMPARE(ds->value("gr_pret_manopera_service").toString(), QString("Autoturisme medii"));
        // Another insurer, operation type and group combination: saved as a row of its own.
        ds->cancel();
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("asigurator", "Omniasig VIG"));
        QVERIFY(ds->setValue("tip_operatie", "Geometrie"));
        QVERIFY(w->grid()->pressCellButton("gr_pret_manopera_service"));
        QVERIFY(ds->setValue("tarif_lei", 160.5));
        QVERIFY(ds->post());
        QCOMPARE(
            fixture->db.scalar("select tarif_lei from tarif_asigurator where tip_operatie = 'Geometrie' and "
                               "gr_pret_manopera_service = 'Autoturisme medii'"),
            QVariant(160.5));
        QVERIFY(!w->grid()->pressCellButton("asigurator")); // typed until the partner list is there
    }

    // "Query" with a row typed but not saved: the row is saved first (the time typed the Romanian
    // way), or, when it cannot be, the query waits with the row still in edit.
    void queryKeepsAPendingRow() {
        QVERIFY(windows().show("TfrmArticol_Operatii"));
        ListWindow* w = list("TfrmArticol_Operatii");
        Dataset* ds = w->dataset();
        QPushButton* query = nullptr;
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Query")
                query = b;
        QVERIFY(query);
        QVERIFY(ds->first());
        const QString operation = ds->value("articol").toString();
        test::typeIntoCell(*w->grid(), "timp_unitar", "1,25");
        query->click();
        QVERIFY(!ds->isEditing());
        QCOMPARE(fixture->db.scalar("select timp_unitar from articol where articol = '" + operation + "'"),
                 QVariant(1.25));
        QVERIFY(ds->locate({{"articol", operation}}));
        test::typeIntoCell(*w->grid(), "timp_unitar", "1 ora");
        fixture->ui->clear();
        query->click();
        QVERIFY(ds->isEditing());
        QCOMPARE(fixture->ui->texts("warning").size(), 1);
        QCOMPARE(ds->value("articol").toString(), operation);
        ds->cancel();
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
};

QTEST_MAIN(CataloguesTest)
#include "CataloguesTest.moc"
