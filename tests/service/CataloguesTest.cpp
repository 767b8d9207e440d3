/*
 * Drives the program's catalogue list windows (labour operations, service works and insurer
 * tariffs) through a CoreFixture built before each test function. The fixture's db.scalar computes
 * each expected count or value straight from the database. The fixture's ui records modal windows,
 * shell calls and messages, and onModal scripts which row a modal list returns. The windows are
 * registered once, and each test looks them up by name through the registry.
 */
#include "ProgramWindows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "support/CoreFixture.h"
#include "support/GridTyping.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace platform;

namespace {
// Looks the window up by its registered name and returns it as a ListWindow.
ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

// Returns one field's values as strings, in the dataset's current order.
QStringList column(Dataset* ds, const QString& name) {
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, ds->fieldIndex(name)).toString();
    return out;
}
} // namespace

// The labour operations, the service works and the insurer tariffs, with the program's windows
// behind their "..." buttons.
class CataloguesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { program::registerWindows(); }
    // A fresh fixture for each test function, released in cleanup, so no test sees another's
    // changes.
    void init() { fixture = std::make_unique<test::CoreFixture>(); }
    void cleanup() { fixture.reset(); }

    void search_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        // expected is an SQL count, and the window must show that same number of rows.
        QTest::addColumn<QString>("expected"); // counts the rows the search keeps
        const QString operations =
            "select count(*) from articol where da_nu_operatie and not discontinued and ";
        // Leading and trailing blanks and lower case in the text must still find the capitalised
        // names.
        QTest::newRow("operation names, any case, blanks trimmed")
            << "TfrmArticol_Operatii"
            << "articol"
            << "  diagnoză " << operations + "articol like 'Diagnoză%'";
        QTest::newRow("operation codes") << "TfrmArticol_Operatii"
                                         << "cod_art"
                                         << "op011" << operations + "cod_art like 'OP011%'";
        // In SQL an underscore matches any one character, so the count may be zero. The check
        // below allows that.
        QTest::newRow("operation underscore is a wildcard") << "TfrmArticol_Operatii"
                                                            << "cod_art"
                                                            << "OP_1" << operations + "cod_art ilike 'OP_1%'";
        QTest::newRow("tariffs by insurer")
            << "TfrmTarif_Asigurator"
            << "asigurator"
            << "groupama"
            << "select count(*) from tarif_asigurator where asigurator like 'Groupama%'";
        QTest::newRow("tariffs by operation type")
            << "TfrmTarif_Asigurator"
            << "tip_operatie"
            << "Vops"
            << "select count(*) from tarif_asigurator where tip_operatie like 'Vops%'";
        QTest::newRow("service works") << "TfrmLucrare_service"
                                       << "lucrare_service"
                                       << " revizie"
                                       << "select count(*) from lucrare_service where not discontinued and "
                                          "lucrare_service like 'Revizie%'";
    }
    void search() {
        QFETCH(QString, window);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const int rows = fixture->db.scalar(expected).toInt();
        // Only the underscore rows may expect zero rows; any other row needs the demo data to hold
        // matches.
        QVERIFY2(rows > 0 || text.contains('_'), "the demo holds no such rows");
        ListWindow* w = list(window);
        w->show();
        // The search box must have focus as soon as the window is shown.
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
        QCOMPARE(before,
                 fixture->db.scalar("select count(*) from articol where da_nu_operatie and not discontinued")
                     .toInt());
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("articol", "Reglaj faruri"));
        QVERIFY(ds->setValue("um", "ora"));
        QVERIFY(ds->setValue("timp_unitar", 0.5));
        QVERIFY(ds->post());
        // Of the ten flags, in the listed order, only the operation flag and the catalogue listing
        // flag must be set on a new operation.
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
        // The counter reads "Inreg.", the current record number, "din" and the total.
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.%1 din %2").arg(ds->recNo()).arg(before + 1));
        QCOMPARE(w->grid()->maxLength("articol"), 80);
        // The help link opens through the shell, and the fixture records the URL it was given.
        w->findChild<LinkLabel*>()->open();
        QVERIFY(fixture->ui->shellCalls.last().second.endsWith("/help_zelto/frmServiceOperatii.htm"));
    }

    // Each "..." of the catalogue opens the program's list and takes the chosen row's code; a
    // list closed otherwise leaves the operation as it was.
    void operationPickers_data() {
        QTest::addColumn<QString>("columnName");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("listColumn");
        // The value chosen, another than the operation's (%1), read from the database.
        QTest::addColumn<QString>("choice");
        QTest::newRow("unit") << "um"
                              << "TfrmUm"
                              << "um"
                              << "select max(um) from um where not discontinued and um <> '%1'";
        QTest::newRow("VAT rate")
            << "proc_tva"
            << "TfrmTVA"
            << "proc_tva"
            << "select min(proc_tva) from tva where not discontinued and proc_tva::text <> '%1'";
        QTest::newRow("post-calculation group")
            << "gr_chelt_ven_postc"
            << "TfrmGr_Chelt_Ven_Postc"
            << "gr_chelt_ven_postc"
            << "select max(gr_chelt_ven_postc) from gr_chelt_ven_postc where not discontinued and "
               "gr_chelt_ven_postc <> '%1'";
        QTest::newRow("operation type")
            << "grupa_articol"
            << "TfrmGrupa_articol"
            << "grupa_articol"
            << "select max(grupa_articol) from grupa_articol where grupa_articol <> '%1'";
    }
    void operationPickers() {
        QFETCH(QString, columnName);
        QFETCH(QString, window);
        QFETCH(QString, listColumn);
        QFETCH(QString, choice);
        ListWindow* w = list("TfrmArticol_Operatii");
        w->show();
        // A picker whose list window is not registered must not have a cell button.
        if (!windows().isRegistered(window)) {
            // Until the program has that list, the code is typed and no dead button is shown.
            QVERIFY(!w->grid()->hasCellButton(columnName));
            QSKIP("the program has no such list yet");
        }
        Dataset* ds = w->dataset();
        const QVariant before = ds->value(columnName);
        const QVariant chosen = fixture->db.scalar(choice.arg(before.toString()));
        QVERIFY(!chosen.isNull());
        // The first press shows the modal list. No choice is scripted yet, so the list closes
        // without a row and the dataset stays in Browse.
        QVERIFY(w->grid()->pressCellButton(columnName));
        QCOMPARE(fixture->ui->modalShown, QStringList({window}));
        QCOMPARE(ds->state(), DatasetState::Browse);
        fixture->ui->onModal(window, test::chooseRow({{listColumn, chosen}}));
        // With the choice scripted, the second press puts the dataset into Edit with the chosen
        // code.
        QVERIFY(w->grid()->pressCellButton(columnName));
        QCOMPARE(ds->state(), DatasetState::Edit);
        QCOMPARE(ds->value(columnName).toString(), chosen.toString());
        QVERIFY(ds->post());
    }

    void serviceWorks() {
        const int active =
            fixture->db.scalar("select count(*) from lucrare_service where not discontinued").toInt();
        ListWindow* w = list("TfrmLucrare_service");
        w->show();
        QCOMPARE(w->counterLabel()->text(), QString("Inreg.1  din %1").arg(active));
        // Lists only the discontinued works, which must equal the database's list in name order.
        w->queryInactive();
        QCOMPARE(
            column(w->dataset(), "lucrare_service").join('|'),
            fixture->db
                .scalar(
                    "select string_agg(lucrare_service, '|' order by lucrare_service) from lucrare_service "
                    "where discontinued")
                .toString());
        // Showing again goes back to the works in use.
        w->hide();
        w->show();
        QCOMPARE(w->dataset()->recordCount(), active);
        QVERIFY(w->dataset()->append());
        // The window refuses to close while the appended row is pending and shows the commit or
        // rollback message. cancel then drops the row.
        QVERIFY(!w->close());
        QCOMPARE(fixture->ui->lastText(), QString("Apasati Commit sau RollBack.."));
        w->dataset()->cancel();
    }

    void tariffPickers() {
        ListWindow* w = list("TfrmTarif_Asigurator");
        w->show();
        Dataset* ds = w->dataset();
        QCOMPARE(w->counterLabel()->text(),
                 QString("Inreg.1 din %1")
                     .arg(fixture->db.scalar("select count(*) from tarif_asigurator").toInt()));
        // The scripted choice stays in effect for later presses of this list, including the one on
        // the new row below.
        fixture->ui->onModal("TfrmGr_pret_manopera_service",
                             test::chooseRow({{"gr_pret_manopera_service", "Autoturisme medii"}}));
        QVERIFY(ds->locate({{"gr_pret_manopera_service", "Autoturisme mici"}, {"tip_operatie", "Mecanica"}}));
        QVERIFY(w->grid()->pressCellButton("gr_pret_manopera_service"));
        QCOMPARE(ds->value("gr_pret_manopera_service").toString(), QString("Autoturisme medii"));
        // Another insurer, operation type and group combination: saved as a row of its own, in
        // the currency chosen from the currency list.
        ds->cancel();
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("asigurator", "Omniasig VIG"));
        QVERIFY(ds->setValue("tip_operatie", "Geometrie"));
        QVERIFY(w->grid()->pressCellButton("gr_pret_manopera_service"));
        fixture->ui->onModal("TfrmMoneda", test::chooseRow({{"moneda", "EUR"}}));
        QVERIFY(w->grid()->pressCellButton("moneda"));
        QVERIFY(ds->setValue("tarif_lei", 160.5));
        QVERIFY(ds->post());
        // The new combination is saved as its own row, with the amount and the chosen currency.
        QCOMPARE(
            fixture->db.scalar("select tarif_lei || ' ' || moneda from tarif_asigurator where tip_operatie = "
                               "'Geometrie' and gr_pret_manopera_service = 'Autoturisme medii'"),
            QVariant("160.5 EUR"));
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
        // The comma decimal "1,25" must be stored as 1.25 when Query saves the row.
        test::typeIntoCell(*w->grid(), "timp_unitar", "1,25");
        query->click();
        QVERIFY(!ds->isEditing());
        QCOMPARE(fixture->db.scalar("select timp_unitar from articol where articol = '" + operation + "'"),
                 QVariant(1.25));
        QVERIFY(ds->locate({{"articol", operation}}));
        // "1 ora" is not a number, so the row cannot be saved: Query shows one warning and leaves
        // the same operation in edit.
        test::typeIntoCell(*w->grid(), "timp_unitar", "1 ora");
        // Cleared so that only the warning from this query is counted.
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
