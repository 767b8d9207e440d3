/*
 * Tests the company lists and the company set-up windows that registerCompanyLists and
 * registerCompanySetup add, each opened through the shared test helpers. Every test function and
 * every data row gets a new CoreFixture from init, and cleanup drops it afterwards. Tests use the
 * fixture's db to seed rows and read back what a post wrote. They use its ui to script how a named
 * modal window answers (onModal) and to read the windows, messages and shell calls it recorded.
 * Table-driven tests cover every window's columns and traits, the cell-button pickers, closing
 * guards, new-row defaults and filter matching. The remaining tests each pin one window's
 * particular behaviour.
 */
#include "company/lists/CompanyLists.h"
#include "company/setup/CompanySetup.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace platform;
using test::choose;
using test::list;
using test::shown;
using test::values;
using test::visibleColumns;

// Qt Test runs each private slot as a test; the _data slots feed rows to the slot of the same name
// without the suffix.
class CompanyListsTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and every data row, so each row starts from
    // the fixture's seeded database, not one changed by an earlier row.
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        company::registerCompanyLists();
        company::registerCompanySetup();
    }
    // Releasing the fixture here keeps one test's inserts, constraints, triggers and session
    // changes out of the next test.
    void cleanup() { fixture.reset(); }

    // Every member against the documented table: caption, columns in order with their captions
    // and lengths, and traits (T translated, H inactive hidden, P "Ok", G closing guard, F filter box,
    // R filter row). Columns are written `name(length) "Caption"`; a row without columns checks
    // only the traits.
    void everyMemberOpensWithItsColumns_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("traits");
        QTest::addColumn<QString>("columns");
        // The window name doubles as the row tag, so a failing row reports which window broke.
        const auto row = [](const char* window, const char* caption, const char* traits,
                            const char* columns) {
            QTest::newRow(window) << QString(window) << QString(caption) << QString(traits)
                                  << QString(columns);
        };
        // The letters S and N are not read by everyMemberOpensWithItsColumns. N marks windows
        // whose new rows start with discontinued false, which newRows checks.
        row("TfrmTVA", "", "THSPGN",
            "proc_tva \"ProcTVA\", gr_tva \"GrTVA\", data_aplicare \"DataAplicare\", "
            "data_sf_aplicare \"DataSfAplicare\", discontinued");
        row("TfrmZona", "", "THSP", "zona(15) \"Zona\", discontinued");
        row("TfrmJudet", "", "THSPGF",
            "judet(15) \"Judet\", zona(15) \"Zona\", cod_judet(2) \"CodJudet\", "
            "cod_postal_judet(3) \"CodPostalJudet\", cod_numeric_judet(2), reges_cod_judet(20), "
            "discontinued");
        row("TfrmLocalitate", "", "THSPGFR", "localit(30) \"Localitate\", judet(15) \"Judet\", discontinued");
        row("TfrmBanca_centrala", "", "SPGR",
            "banca_centrala(100) \"BancaCentrala\", conta_banca_centrala(5) \"ContaBancaCentrala\", "
            "format_export_op(10) \"FormatExportOP\"");
        row("TfrmBanca", "", "THSPGR",
            "banca(100) \"Banca\", da_nu_trezorerie \"Trezorerie\", banca_centrala(100) \"BancaCentrala\", "
            "localit(30) \"Localit\", swift(20) \"SWIFT\", cod_bic(10) \"CodBIC\", cod_bnr(10) \"CodBNR\", "
            "discontinued");
        row("TfrmGr_Chelt_Ven_Postc_Sup", "", "THSPG",
            "gr_chelt_ven_postc(25) \"GrupaCheltuiala/Venit\", da_nu_chelt_postc \"DaNuCheltPostc\", "
            "gr_chelt_ven_postc_sup(25), discontinued");
        row("TfrmGr_Chelt_Ven_Postc", "", "THSPGFR",
            "gr_chelt_ven_postc \"GrupaCheltVenpPostc\", gr_chelt_ven_postc_sup \"GrupaCheltVenpPostcSup\", "
            "da_nu_chelt_postc \"CheltPostc\", activitate(50) \"Activitate\", proc_deductibilitate \"%Ded\", "
            "detalii_gr_chelt_ven_postc(100), ordonare \"Ordonare\", discontinued");
        // Only windows with a non-empty caption here have their title compared.
        row("TfrmConta", "Conturi Analitice", "THSPGR",
            "conts(7) \"Conts\", conta(25) \"Conta\", moneda(3) \"Moneda\", den_conta(100) "
            "\"DenumireConta\", "
            "gr_chelt_ven_postc(25) \"GrCheltVenPostc\", proc_deductibilitate \"%Ded\", discontinued, "
            "conts_profit(7), conta_profit(25)");
        row("TfrmJurnal", "Jurnal", "THSPG",
            "jurnal(10) \"Jurnal\", den_jurnal(50) \"Denumire Jurnal\", discontinued");
        row("TfrmTip_mag", "", "THSPG", "tip_mag(15) \"TipMagazie\", discontinued");
        row("TfrmMagazie", "", "THSPGR",
            "magazie(5) \"Magazie\", den_magazie(50) \"DenumireMagazie\", eu_punct_lucru(50) "
            "\"EuPunctLucru\", "
            "gestionar(100) \"Gestionar\", localit \"Localitate\", adresa(50) \"Adresa\", "
            "tip_mag \"TipMagazie\", jurnal \"Jurnal\", data_blocare \"DataBlocare\", aq \"AQ\", "
            "operator_blocare(100) \"OperatorBlocare\", data_actiune \"DataActiune\", da_nu_pos \"POS\", "
            "da_nu_modif_pret_pos \"ModifPretPOS\", da_nu_cod_bare \"CodBare\", magazie_sup(5) "
            "\"MagazieSup\", "
            "data_licitatie \"DataLicitatie\", da_nu_magazie_rezervare \"MagazieRezervare\", discontinued");
        // This register has neither H nor G. It is read-only, so the closing check is skipped for
        // it anyway.
        row("Tfrmlocalitate_judet_tara", "", "TSPR",
            "localitate \"Localitate\", judet \"Judet\", cod_postal_localitate \"CodPostal\", "
            "cod_iso_tara \"Cod ISO Tara\", cod_judet \"CodJudet\"");
        row("TfrmGr_partener_sup", "", "THSP",
            "gr_partener(20), gr_partener_den(50), discontinued \"inactiv\"");
        row("TfrmGr_Partener", "", "THSPG",
            "gr_partener, gr_partener_den, gr_partener_sup(20), discontinued \"inactiv\"");
        row("TfrmLoc_sup", "", "THSPG",
            "loc(25) \"Loc\", conts_gest(7) \"ContsGest\", conta_gest(25) \"ContaGest\", discontinued");
        row("TfrmLoc", "", "THSPGR",
            "loc \"Loc\", eu_punct_lucru \"EuPunctLucru\", loc_sup(25) \"LocSuperior\", "
            "loc_detalii(50) \"LocDetalii\", com_int(25) \"ComInt\", conts_gest, conta_gest, discontinued");
        row("TfrmUm", "", "THSPGNR",
            "um(5) \"UM\", um_inf(5) \"UM inf\", putere \"Putere\", da_nu_nr_etichete_cb \"NrEticheteCb\", "
            "da_nu_cant_intreg \"CantIntreg\", discontinued");
        row("TfrmTara", "Tara", "THSPGFR",
            "tara(3) \"Tara (3)\", da_nu_ue \"    UE\", den_tara(50) \"DenumireTara\", tara_2(2) \"Tara "
            "(2)\", "
            "cod_tara \"CodTara\", discontinued");
        row("TfrmTip_Benef_taxe", "", "THSPG", "tip_benef_taxe(20) \"TipBenefTaxe\", discontinued");
        // The company set-up: traits only.
        row("TfrmEmitenti", "", "THSPR", "");
        row("TfrmEu_punct_lucru", "", "THSPG", "");
        row("TfrmEu_punct_lucru_lookup", "", "SP", "");
        row("TfrmEu_Banca", "", "THSPGF", "");
        row("TfrmEuCifraAfaceri", "", "S", "");
        row("TfrmEu_caen", "", "SP", "");
        row("TfrmTip_punct_lucru", "", "THSP", "");
        row("TfrmTip_cont_banca", "", "THSP", "");
    }
    // Opens the window and requires it to hold rows. It then checks the caption and each listed
    // column's caption and size, then that exactly the listed columns are visible and in that
    // order. Last it maps each trait letter to the window property that shows it.
    void everyMemberOpensWithItsColumns() {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, traits);
        QFETCH(QString, columns);
        ListWindow* w = shown(window);
        QVERIFY(w->dataset()->isOpen());
        // Trait checks on an empty dataset could pass without exercising anything, so at least one
        // demo row is required.
        QVERIFY2(!w->dataset()->isEmpty(), "no demo rows");
        if (!caption.isEmpty())
            QCOMPARE(w->windowTitle(), caption);
        if (!columns.isEmpty()) {
            // Group 1 is the field name, group 2 an optional length in parentheses, group 3 an
            // optional quoted caption. For example, `judet(15) "Judet"` gives name judet, size 15
            // and caption Judet, while a bare `discontinued` checks only its position.
            static const QRegularExpression column("(\\w+)(?:\\((\\d+)\\))?(?:\\s*\"([^\"]*)\")?");
            QStringList names;
            for (const QRegularExpressionMatch& m : column.globalMatch(columns)) {
                const QString name = m.captured(1);
                names << name;
                if (m.hasCaptured(3))
                    QCOMPARE(w->dataset()->field(name).caption, m.captured(3));
                if (m.hasCaptured(2))
                    QCOMPARE(w->dataset()->field(name).size, m.captured(2).toInt());
            }
            // The names gathered in match order must equal the visible columns, so any visible
            // column missing from the table string fails too.
            QCOMPARE(visibleColumns(w), names);
        }
        QCOMPARE(w->translateMode() == TranslateMode::OnActivation, traits.contains('T'));
        // H means inactive rows are hidden by a column filter on discontinued, not by the query.
        QCOMPARE(w->grid()->columnFilters().contains("discontinued"), traits.contains('H'));
        QCOMPARE(w->okButton() != nullptr, traits.contains('P'));
        QCOMPARE(w->filterEdit() != nullptr, traits.contains('F'));
        QCOMPARE(w->grid()->isFilterRowVisible(), traits.contains('R'));
        // A read-only list has nothing to guard.
        if (!w->dataset()->isReadOnly() && w->dataset()->append()) {
            // close returns false when the window refuses to close over a pending insert.
            const bool guarded = !w->close();
            QCOMPARE(guarded, traits.contains('G'));
            if (guarded)
                QVERIFY(fixture->ui->lastText().endsWith(" Commit sau RollBack.."));
            // Cancelling drops the appended row, so the final close below is not refused a second
            // time.
            w->dataset()->cancel();
        }
        w->close();
    }

    // Pickers through the cell buttons: OK copies the named columns, anything else nothing.
    void pickerProtocol_data() {
        // opener is the window holding the cell button. openerKey and openerRow locate the row
        // edited. chosen is the picker row to select, and expected maps opener columns to the
        // values they must receive.
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("openerKey");
        QTest::addColumn<QString>("openerRow");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QVariantMap>("chosen");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("warehouse locality")
            << "TfrmMagazie"
            << "magazie"
            << "M2"
            << "localit"
            << "TfrmLocalitate" << QVariantMap{{"localit", "Turda"}} << QVariantMap{{"localit", "Turda"}};
        // One button fills two columns. The picker's conts and conta land in conts_gest and
        // conta_gest.
        QTest::newRow("account cell fills both")
            << "TfrmLoc"
            << "loc"
            << "Receptie"
            << "conta_gest"
            << "TfrmConta" << QVariantMap{{"conts", "5311"}, {"conta", "5311"}}
            << QVariantMap{{"conts_gest", "5311"}, {"conta_gest", "5311"}};
        QTest::newRow("parent place takes its loc")
            << "TfrmLoc"
            << "loc"
            << "Vopsitorie"
            << "loc_sup"
            << "TfrmLoc_sup" << QVariantMap{{"loc", "Receptie"}} << QVariantMap{{"loc_sup", "Receptie"}};
        QTest::newRow("parent group takes its group")
            << "TfrmGr_Chelt_Ven_Postc"
            << "gr_chelt_ven_postc"
            << "Venituri piese"
            << "gr_chelt_ven_postc_sup"
            << "TfrmGr_Chelt_Ven_Postc_Sup" << QVariantMap{{"gr_chelt_ven_postc", "Cheltuieli generale"}}
            << QVariantMap{{"gr_chelt_ven_postc_sup", "Cheltuieli generale"}};
        QTest::newRow("partner parent group")
            << "TfrmGr_Partener"
            << "gr_partener"
            << "Flote"
            << "gr_partener_sup"
            << "TfrmGr_partener_sup" << QVariantMap{{"gr_partener", "Furnizori"}}
            << QVariantMap{{"gr_partener_sup", "Furnizori"}};
        // Here the picker's column name differs from the target column, so the copy maps emitent
        // onto gestionar.
        QTest::newRow("warehouse keeper from the issuers")
            << "TfrmMagazie"
            << "magazie"
            << "M2"
            << "gestionar"
            << "TfrmEmitenti" << QVariantMap{{"emitent", "MIHAI"}} << QVariantMap{{"gestionar", "MIHAI"}};
        QTest::newRow("warehouse lock operator from the issuers")
            << "TfrmMagazie"
            << "magazie"
            << "M2"
            << "operator_blocare"
            << "TfrmEmitenti" << QVariantMap{{"emitent", "JOHN"}}
            << QVariantMap{{"operator_blocare", "JOHN"}};
        QTest::newRow("warehouse work point")
            << "TfrmMagazie"
            << "magazie"
            << "M2"
            << "eu_punct_lucru"
            << "TfrmEu_punct_lucru" << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}}
            << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}};
        QTest::newRow("place of use work point")
            << "TfrmLoc"
            << "loc"
            << "Receptie"
            << "eu_punct_lucru"
            << "TfrmEu_punct_lucru" << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}}
            << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}};
        // Two picker columns are copied, each into the opener column with the _pl suffix.
        QTest::newRow("work point account cell takes bank and account")
            << "TfrmEu_punct_lucru"
            << "eu_punct_lucru"
            << "Atelier Florești"
            << "cont_banca_pl"
            << "TfrmEu_Banca"
            << QVariantMap{{"banca", "Banca Transilvania"}, {"cont_banca", "RO49BTRL01301202925689XX"}}
            << QVariantMap{{"banca_pl", "Banca Transilvania"}, {"cont_banca_pl", "RO49BTRL01301202925689XX"}};
        QTest::newRow("processing point from the work point names")
            << "TfrmEu_punct_lucru"
            << "eu_punct_lucru"
            << "Atelier Florești"
            << "eu_punct_lucru_procesare"
            << "TfrmEu_punct_lucru_lookup" << QVariantMap{{"eu_punct_lucru", "Sediu Cluj"}}
            << QVariantMap{{"eu_punct_lucru_procesare", "Sediu Cluj"}};
        QTest::newRow("work point type")
            << "TfrmEu_punct_lucru"
            << "eu_punct_lucru"
            << "Sediu Cluj"
            << "tip_punct_lucru"
            << "TfrmTip_punct_lucru" << QVariantMap{{"tip_punct_lucru", "Depozit"}}
            << QVariantMap{{"tip_punct_lucru", "Depozit"}};
        QTest::newRow("bank account type")
            << "TfrmEu_Banca"
            << "cont_banca"
            << "RO49BTRL01301202925689XX"
            << "tip_cont_banca"
            << "TfrmTip_cont_banca" << QVariantMap{{"tip_cont_banca", "Depozit"}}
            << QVariantMap{{"tip_cont_banca", "Depozit"}};
    }
    // Runs each picker three times over the same opener row. First with no scripted answer, then
    // with a scripted choice that must be copied and saved, then accepting on an empty list.
    void pickerProtocol() {
        QFETCH(QString, opener);
        QFETCH(QString, openerKey);
        QFETCH(QString, openerRow);
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QVariantMap, chosen);
        QFETCH(QVariantMap, expected);
        ListWindow* w = shown(opener);
        Dataset* ds = w->dataset();
        // Every later check depends on the cursor sitting on this row, so a failed locate stops
        // the test.
        QVERIFY(ds->locate({{openerKey, openerRow}}));

        // Closed without OK: nothing changes, the row stays in browse.
        QVERIFY(w->grid()->pressCellButton(button));
        // modalShown records exactly one window, so the button opens the named picker and nothing
        // else.
        QCOMPARE(fixture->ui->modalShown, QStringList{picker});
        // A picker closed without OK must not even start an edit.
        QCOMPARE(ds->state(), DatasetState::Browse);

        // From here on, the picker answers with the row described by chosen.
        fixture->ui->onModal(picker, choose(chosen));
        QVERIFY(w->grid()->pressCellButton(button));
        // Accepting the picker is what puts the row into Edit, before the values are compared.
        QCOMPARE(ds->state(), DatasetState::Edit);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(ds->value(it.key()), it.value());
        // After the post, each expected column is read from the database using the descriptor's
        // table and the opener's key. For the first row that is select localit from the warehouse
        // table where magazie = 'M2'.
        QVERIFY(ds->post());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(fixture->db.scalar(QString("select %1 from %2 where %3 = '%4'")
                                            .arg(it.key(), w->descriptor().table, openerKey, openerRow)),
                     it.value());

        // OK on a list filtered to nothing copies empty values.
        fixture->ui->onModal(picker, [](QDialog* d) {
            static_cast<ListWindow*>(d)->dataset()->setFilterGroup(
                "test", {FilterCondition::equals("discontinued", 42)});
            return int(QDialog::Accepted);
        });
        QVERIFY(w->grid()->pressCellButton(button));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(ds->value(it.key()).isNull(), qPrintable(it.key()));
        // Cancelling keeps the emptied values from being saved, so nothing leaks into the next
        // row's data.
        ds->cancel();
    }

    // A "..." only where its window is registered; the others take a typed code.
    void cellButtonsOnlyForRegisteredPickers() {
        // Each window is paired with the columns whose cell must carry a picker button.
        const QList<QPair<QString, QStringList>> withButtons = {
            {"TfrmMagazie",
             {"localit", "tip_mag", "jurnal", "eu_punct_lucru", "gestionar", "operator_blocare"}},
            {"TfrmLoc", {"loc_sup", "conts_gest", "conta_gest", "eu_punct_lucru"}},
            {"TfrmEu_Banca", {"banca", "eu_punct_lucru", "conts", "conta", "jurnal", "tip_cont_banca"}},
        };
        // Internal orders, partners and activity codes live in other modules, not registered here.
        const QList<QPair<QString, QStringList>> withoutButtons = {
            {"TfrmMagazie", {"magazie"}},
            {"TfrmLoc", {"com_int", "loc"}},
            {"TfrmEu_Banca", {"partener_dividende"}},
            {"TfrmEu_caen", {"cod_caen"}},
        };
        // Uses list rather than shown, so the buttons are checked without the window being shown.
        // A failure message names window.column.
        for (const auto& [window, columns] : withButtons)
            for (const QString& c : columns)
                QVERIFY2(list(window)->grid()->hasCellButton(c), qPrintable(window + "." + c));
        for (const auto& [window, columns] : withoutButtons)
            for (const QString& c : columns)
                QVERIFY2(!list(window)->grid()->hasCellButton(c), qPrintable(window + "." + c));
        // Typed codes are taken as they are.
        ListWindow* w = shown("TfrmLoc");
        QVERIFY(w->dataset()->locate({{"loc", "Vopsitorie"}}));
        QVERIFY(w->dataset()->edit());
        QVERIFY(w->dataset()->setValue("com_int", "10001"));
        QVERIFY(w->dataset()->post());
        QCOMPARE(fixture->db.scalar("select com_int from loc where loc = 'Vopsitorie'").toString(), "10001");
    }

    // H: a retired code is not offered, but the rows holding it keep it.
    void retiredCodeKeptButNotOffered() {
        // The county is retired in the database before its list opens, so the H filter applies on
        // the first load.
        fixture->db.exec("update judet set discontinued = true where judet = 'Sălaj'");
        ListWindow* counties = shown("TfrmJudet");
        QVERIFY(!values(counties->dataset(), "judet").contains("Sălaj"));
        // Clearing the column filter must bring the retired row back, proving it was hidden rather
        // than deleted.
        counties->grid()->clearColumnFilter("discontinued"); // the user may clear it
        QVERIFY(values(counties->dataset(), "judet").contains("Sălaj"));
        // Restores the filter to false, so inactive rows are hidden again before the window
        // closes.
        counties->grid()->setColumnFilter("discontinued", false);
        counties->close();

        ListWindow* localities = shown("TfrmLocalitate");
        QVERIFY(localities->dataset()->locate({{"localit", "Zalău"}}));
        QCOMPARE(localities->dataset()->value("judet").toString(), "Sălaj");
        // No answer is scripted, so the county picker changes nothing. The later post must keep
        // Sălaj.
        QVERIFY(localities->grid()->pressCellButton("judet")); // closed without OK
        // Editing and re-saving the locality must not drop a county that the picker no longer
        // offers.
        QVERIFY(localities->dataset()->edit());
        QVERIFY(localities->dataset()->setValue("localit", "Zalău"));
        QVERIFY(localities->dataset()->post());
        QCOMPARE(fixture->db.scalar("select judet from localit where localit = 'Zalău'").toString(), "Sălaj");
        // Picking again offers only the active counties.
        fixture->ui->onModal("TfrmJudet", [](QDialog* d) {
            auto* w = static_cast<ListWindow*>(d);
            return w->dataset()->locate({{"judet", "Sălaj"}}) ? int(QDialog::Accepted)
                                                              : int(QDialog::Rejected);
        });
        QVERIFY(localities->grid()->pressCellButton("judet"));
        QCOMPARE(localities->dataset()->value("judet").toString(), "Sălaj");
        // The rejected picker leaves both the value and the Browse state untouched.
        QCOMPARE(localities->dataset()->state(), DatasetState::Browse);
    }

    // G: closing during an insert or edit shows the member's message and stays open.
    void closingGuard_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("VAT rates") << "TfrmTVA"
                                   << "Apasati Commit sau RollBack..";
        QTest::newRow("warehouses") << "TfrmMagazie"
                                    << "Apasati Commit sau RollBack..";
        QTest::newRow("countries") << "TfrmTara"
                                   << "Tastati Commit sau RollBack..";
        QTest::newRow("zones have no guard") << "TfrmZona"
                                             << "";
    }
    void closingGuard() {
        QFETCH(QString, window);
        QFETCH(QString, message);
        ListWindow* w = shown(window);
        // The append gives the window a pending insert to guard.
        QVERIFY(w->dataset()->append());
        // Only the first key column is filled, with a short value, which is enough to leave a
        // pending insert.
        w->dataset()->setValue(w->descriptor().key.first(), "9");
        if (message.isEmpty()) {
            QVERIFY(w->close());
            QVERIFY(fixture->ui->messages.isEmpty());
            return;
        }
        // Both close and reject are refused, and each shows the warning. That is why the warning
        // list holds the message twice.
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        w->reject(); // Esc
        QVERIFY(w->isVisible());
        QCOMPARE(fixture->ui->texts("warning"), (QStringList{message, message}));
        // Once the insert is cancelled there is nothing to guard, and close succeeds.
        w->dataset()->cancel();
        QVERIFY(w->close());
    }

    // N and required flags: what a new row starts with, what it must have.
    void newRows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("VAT") << "TfrmTVA" << QVariantMap{{"discontinued", false}}
                             << "Campul ProcTVA este obligatoriu.";
        QTest::newRow("units") << "TfrmUm" << QVariantMap{{"discontinued", false}}
                               << "Campul UM este obligatoriu.";
        QTest::newRow("countries") << "TfrmTara" << QVariantMap{{"discontinued", false}, {"da_nu_ue", false}}
                                   << "Campul Tara (3) este obligatoriu.";
        // A null QVariant here means the column must start null, which is how windows without N
        // differ.
        QTest::newRow("zones without N")
            << "TfrmZona" << QVariantMap{{"discontinued", QVariant()}} << "Campul Zona este obligatoriu.";
        QTest::newRow("issuers") << "TfrmEmitenti"
                                 << QVariantMap{{"este_emitent", false},
                                                {"este_operator", false},
                                                {"este_comisionar", false},
                                                {"este_sofer", false},
                                                {"da_nu_schimbare_pl", false},
                                                {"da_nu_adaugare_partener", true},
                                                {"da_nu_adaugare_articol", true},
                                                {"da_nu_acces_la_politica_pret", true},
                                                {"da_nu_modif_data_listare", false},
                                                {"da_nu_acces_limita_creditare", true},
                                                {"prez_of_stoc_fact_cl", false},
                                                {"prez_of_stoc_bc", false},
                                                {"pret_fact_cl_cu_tva", false},
                                                {"da_nu_fact_pe_calc", false},
                                                {"da_nu_modif_nr_fact_pe_calc", true},
                                                {"da_nu_fact_autocopy", false},
                                                {"da_nu_aviz_autocopy", false},
                                                {"nr_zile_prezentare_doc", 1},
                                                {"data_ins", QDate(2026, 12, 12)},
                                                {"da_nu_fact_ci_rosu", false},
                                                {"discontinued", false}}
                                 << "Campul Emitent este obligatoriu.";
        // A new company bank account starts with an empty work point, not null.
        QTest::newRow("bank account of an issuer without a work point")
            << "TfrmEu_Banca" << QVariantMap{{"eu_punct_lucru", ""}} << "Campul Banca este obligatoriu.";
        QTest::newRow("activity code carries the company's fiscal code")
            << "TfrmEu_caen" << QVariantMap{{"cod_cci", "RO18547290"}} << "Campul CodCAEN este obligatoriu.";
    }
    // Appends a row and compares each listed default. It then posts the untouched row, which must
    // be refused with the window's required-field message, leaving the row in Insert so the user
    // can still fill it.
    void newRows() {
        QFETCH(QString, window);
        QFETCH(QVariantMap, defaults);
        QFETCH(QString, refusal);
        ListWindow* w = shown(window);
        QVERIFY(w->dataset()->append());
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            // A null expected value is checked with isNull, because a start value of null must not
            // pass as a match for some other empty value.
            if (it.value().isNull())
                QVERIFY(w->dataset()->isNull(it.key()));
            else
                QCOMPARE(w->dataset()->value(it.key()), it.value());
        }
        QVERIFY(!w->dataset()->post());
        QCOMPARE(fixture->ui->lastText(), refusal);
        // The refused post keeps the insert open rather than discarding the user's row.
        QCOMPARE(w->dataset()->state(), DatasetState::Insert);
        w->dataset()->cancel();
    }

    // F, R and the bank search box: typed text starts the value, with its own wildcards.
    void filters_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("where"); // "box:<column>", "row:<column>", "search"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("cl any case") << "TfrmLocalitate"
                                     << "box:localit"
                                     << "cl"
                                     << "localit" << QStringList{"Cluj-Napoca"};
        QTest::newRow("CL upper") << "TfrmLocalitate"
                                  << "box:localit"
                                  << "CL"
                                  << "localit" << QStringList{"Cluj-Napoca"};
        QTest::newRow("diacritics any case") << "TfrmLocalitate"
                                             << "box:localit"
                                             << "câ"
                                             << "localit" << QStringList{"Câmpia Turzii"};
        QTest::newRow("by county") << "TfrmLocalitate"
                                   << "box:judet"
                                   << "bih"
                                   << "localit" << QStringList{"Oradea"};
        // % and _ are wildcards as typed; a backslash takes the next character as itself, and
        // one left at the end stands for itself.
        QTest::newRow("percent wildcard") << "TfrmLocalitate"
                                          << "box:localit"
                                          << "sat%vechi"
                                          << "localit" << QStringList{"SatXVechi", "Sat_Vechi"};
        // _ stands for exactly one character, so Sat_V takes both the X and the underscore
        // spelling.
        QTest::newRow("underscore wildcard") << "TfrmLocalitate"
                                             << "box:localit"
                                             << "Sat_V"
                                             << "localit" << QStringList{"SatXVechi", "Sat_Vechi"};
        // The C++ literal is Sat\%, so the percent is literal and only Sat%Nou matches.
        QTest::newRow("escaped percent") << "TfrmLocalitate"
                                         << "box:localit"
                                         << "Sat\\%"
                                         << "localit" << QStringList{"Sat%Nou"};
        QTest::newRow("escaped underscore") << "TfrmLocalitate"
                                            << "box:localit"
                                            << "Sat\\_"
                                            << "localit" << QStringList{"Sat_Vechi"};
        QTest::newRow("quote") << "TfrmLocalitate"
                               << "box:localit"
                               << "O'"
                               << "localit" << QStringList{"O'Hara"};
        QTest::newRow("trailing backslash") << "TfrmLocalitate"
                                            << "box:localit"
                                            << "Sat\\"
                                            << "localit" << QStringList{"Sat\\Deal"};
        // The C++ literal is Sat\\, an escaped backslash, which matches the same single row as the
        // trailing one.
        QTest::newRow("escaped backslash") << "TfrmLocalitate"
                                           << "box:localit"
                                           << "Sat\\\\"
                                           << "localit" << QStringList{"Sat\\Deal"};
        QTest::newRow("row ignores case") << "TfrmLocalitate"
                                          << "row:judet"
                                          << "BIHOR"
                                          << "localit" << QStringList{"Oradea"};
        QTest::newRow("row wildcards") << "TfrmLocalitate"
                                       << "row:localit"
                                       << "%_vechi"
                                       << "localit" << QStringList{"SatXVechi", "Sat_Vechi"};
        // In the filter row a lone backslash matches nothing, since no locality starts with a
        // backslash.
        QTest::newRow("row lone backslash") << "TfrmLocalitate"
                                            << "row:localit"
                                            << "\\"
                                            << "localit" << QStringList{};
        QTest::newRow("countries by name") << "TfrmTara"
                                           << "box:den_tara"
                                           << "ger"
                                           << "tara" << QStringList{"DE"};
        // The trailing space is part of the typed text, so only names that go on after "Banca "
        // match.
        QTest::newRow("bank search") << "TfrmBanca"
                                     << "search"
                                     << "Banca "
                                     << "banca" << QStringList{"Banca Transilvania"};
        QTest::newRow("bank search wildcard") << "TfrmBanca"
                                              << "search"
                                              << "B_D"
                                              << "banca" << QStringList{"BRD"};
        QTest::newRow("company accounts by bank") << "TfrmEu_Banca"
                                                  << "box:banca"
                                                  << "br"
                                                  << "banca" << QStringList{"BRD"};
        QTest::newRow("company accounts by account") << "TfrmEu_Banca"
                                                     << "box:cont_banca"
                                                     << "ro49btrl"
                                                     << "banca" << QStringList{"Banca Transilvania"};
        QTest::newRow("bank search quote") << "TfrmBanca"
                                           << "search"
                                           << "O'"
                                           << "banca" << QStringList{"O'Bank"};
    }
    void filters() {
        QFETCH(QString, window);
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, rows);
        // The extra localities exist only for the wildcard rows. In SQL, E'Sat\\Deal' stores the
        // name Sat\Deal with one backslash.
        fixture->db.exec(
            "insert into localit (localit, judet) values ('Sat%Nou', 'Cluj'), ('Sat_Vechi', 'Cluj'), "
            "('O''Hara', 'Cluj'), (E'Sat\\\\Deal', 'Cluj'), ('SatXVechi', 'Cluj')");
        fixture->db.exec("insert into banca (banca) values ('O''Bank')");
        ListWindow* w = shown(window);
        // The count is taken after the inserts, so the final comparison sees the same rows as the
        // unfiltered list.
        const int all = w->dataset()->recordCount();
        // For "search" there is no colon, so column is empty and is not used.
        const QString column = where.section(':', 1);
        if (where.startsWith("box:")) {
            w->setFilterColumn(column);
            w->setFilterText(text);
        } else if (where.startsWith("row:")) {
            w->grid()->setFilterText(column, text);
        } else {
            w->searchEdit()->setText(text);
        }
        QCOMPARE(values(w->dataset(), keyColumn), rows);
        if (where.startsWith("box:")) {
            // Another column empties the text and shows every row again.
            const QStringList choices = w->descriptor().filterColumns;
            // Switching to any other filter column must clear the box. The first column is picked
            // unless it is the current one, in which case the last is picked.
            w->setFilterColumn(column == choices.first() ? choices.last() : choices.first());
            QVERIFY(w->filterEdit()->text().isEmpty());
        } else if (where.startsWith("row:")) {
            w->grid()->setFilterText(column, "");
        } else {
            w->searchEdit()->clear();
        }
        // Whichever way the text was cleared, every row must be listed again.
        QCOMPARE(w->dataset()->recordCount(), all);
    }

    // The particulars of single members.
    void accountsListIsReadOnlyAndF2PressesOk() {
        ListWindow* w = shown("TfrmConta");
        // The accounts list has no navigator and refuses both edit and append, so it works only as
        // a lookup.
        QVERIFY(!w->navigator());
        QVERIFY(!w->dataset()->edit());
        QVERIFY(!w->dataset()->append());
        // On show, focus goes to the conts cell of the filter row.
        QCOMPARE(w->focusWidget(), w->grid()->filterCell("conts"));
        QVERIFY(w->dataset()->locate({{"conts", "401"}, {"conta", "401.EUR"}}));
        // Key events go to an active window only, so the test activates the window and waits
        // before sending F2.
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // F2 on the focused filter cell must act as OK, closing the window with Accepted.
        QTest::keyClick(w->focusWidget(), Qt::Key_F2);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void focusOnShow_data() {
        QTest::addColumn<QString>("window");
        // Row tags "row:<column>" name the filter-row cell that must have focus.
        QTest::addColumn<QString>("focus"); // "box", "search" or "row:<column>"
        for (const char* name : {"TfrmJudet", "TfrmLocalitate", "TfrmGr_Chelt_Ven_Postc", "TfrmTara"})
            QTest::newRow(name) << name << "box";
        QTest::newRow("TfrmBanca") << "TfrmBanca"
                                   << "search";
        QTest::newRow("TfrmConta") << "TfrmConta"
                                   << "row:conts";
        QTest::newRow("TfrmUm") << "TfrmUm"
                                << "row:um_inf";
    }
    void focusOnShow() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        ListWindow* w = shown(window);
        // mid(4) strips the "row:" prefix to get the column whose filter cell is expected.
        QWidget* expected = focus == "box"      ? static_cast<QWidget*>(w->filterEdit())
                            : focus == "search" ? static_cast<QWidget*>(w->searchEdit())
                                                : w->grid()->filterCell(focus.mid(4));
        QVERIFY(expected);
        QCOMPARE(w->focusWidget(), expected);
        // The units list focuses the um_inf filter cell but also moves the grid's current column
        // to um.
        if (window == "TfrmUm")
            QCOMPARE(w->grid()->view()->currentIndex().column(), w->dataset()->fieldIndex("um"));
    }

    // An issuer sees every company account but those forbidden to him, so he cannot pick them.
    void bankAccountsHideTheIssuersForbiddenOnes() {
        // An EUR account is read from the database first, so the test does not depend on how that
        // account is spelled.
        const QString euro =
            fixture->db.scalar("select cont_banca from eu_banca where moneda = 'EUR'").toString();
        ListWindow* w = shown("TfrmEu_Banca");
        QVERIFY(values(w->dataset(), "cont_banca").contains(euro));
        QCOMPARE(w->focusWidget(), w->filterEdit());
        w->close();
        // The window is closed and shown again so its rows load under the new issuer.
        core::session().issuer = "STAGIAR";
        w->show();
        QVERIFY(!values(w->dataset(), "cont_banca").contains(euro));
        // Three accounts remain visible to this issuer once the forbidden ones are hidden.
        QCOMPARE(w->dataset()->recordCount(), 3);
    }

    // A wrong IBAN is only a warning: the account is saved as typed.
    void bankAccountIbanWarnsButSaves_data() {
        QTest::addColumn<QString>("iban");
        QTest::addColumn<bool>("warned");
        QTest::newRow("valid") << "RO49AAAA1B31007593840000" << false;
        QTest::newRow("wrong check digits") << "RO48AAAA1B31007593840000" << true;
        QTest::newRow("not an account at all") << "cont 'nou' 50%" << true;
    }
    void bankAccountIbanWarnsButSaves() {
        QFETCH(QString, iban);
        QFETCH(bool, warned);
        ListWindow* w = shown("TfrmEu_Banca");
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        QVERIFY(ds->setValue("banca", "BRD"));
        // Setting the bank must raise nothing, so any warning counted below comes from the account
        // value.
        QVERIFY(fixture->ui->messages.isEmpty());
        // Setting an account value is accepted whether it is valid or not; validation only warns.
        QVERIFY(ds->setValue("cont_banca", iban));
        QCOMPARE(fixture->ui->texts("warning"),
                 warned ? QStringList{"IBAN-ul introdus este incorect!"} : QStringList{});
        QVERIFY(ds->post());
        // Quotes are doubled so the value with apostrophes and a percent sign stays a valid SQL
        // literal. A count of 1 shows it was saved exactly as typed.
        QCOMPARE(fixture->db
                     .scalar("select count(*) from eu_banca where cont_banca = '" +
                             QString(iban).replace("'", "''") + "'")
                     .toInt(),
                 1);
    }

    // The work point of an account is picked only by an issuer who may change work points.
    void bankAccountWorkPointNeedsTheRight() {
        ListWindow* w = shown("TfrmEu_Banca");
        Dataset* ds = w->dataset();
        QVERIFY(ds->locate({{"banca", "BRD"}}));
        // The picker is scripted to answer, but the right check must refuse before anything is
        // copied.
        fixture->ui->onModal("TfrmEu_punct_lucru", choose({{"eu_punct_lucru", "Sediu Cluj"}}));
        QVERIFY(w->grid()->pressCellButton("eu_punct_lucru"));
        QCOMPARE(fixture->ui->texts("warning"),
                 QStringList{"Sunteti utilizator fara drept schimbare punct de lucru!"});
        // After the refusal the row is still in Browse and keeps its old work point.
        QCOMPARE(ds->state(), DatasetState::Browse);
        QCOMPARE(ds->value("eu_punct_lucru").toString(), "Atelier Florești");

        // With the right granted and a session work point set, the same press goes through and the
        // post saves the new value.
        core::session().mayChangeWorkPoint = true;
        core::session().workPoint = QString("Sediu Cluj");
        QVERIFY(w->grid()->pressCellButton("eu_punct_lucru"));
        QVERIFY(ds->post());
        QCOMPARE(fixture->db.scalar("select eu_punct_lucru from eu_banca where banca = 'BRD'").toString(),
                 "Sediu Cluj");
        QVERIFY(ds->append());
        // New accounts start with the session's work point.
        QCOMPARE(ds->value("eu_punct_lucru").toString(), "Sediu Cluj");
        ds->cancel();
    }

    void bankAccountsExportAndOpen() {
        // Without this registration the bar's export would have no window to open.
        core::registerExportWindow();
        QTemporaryDir dir;
        // The queued file answer supplies the save path. The export adds the .csv extension, as
        // the path checked below shows.
        fixture->ui->fileAnswers << dir.filePath("conturi");
        // The scripted dialog picks CSV, exports and returns whatever result the dialog set.
        fixture->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
            auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
            dialog->setFormat(core::ExportFormat::Csv);
            dialog->exportGrid();
            return dialog->result();
        });
        ListWindow* w = shown("TfrmEu_Banca");
        auto* bar = w->findChild<core::GridExportBar*>();
        // This bar is built without a layout button.
        QVERIFY(bar && !bar->layoutButton());
        // With nothing exported yet, Open must not reach the shell.
        bar->openButton()->click(); // nothing exported yet
        QVERIFY(fixture->ui->shellCalls.isEmpty());
        bar->exportButton()->click();
        const QString file = dir.filePath("conturi.csv");
        QCOMPARE(bar->lastExportLabel()->text(), file);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file must contain a value known to be in the demo rows, showing the grid's rows were
        // written.
        QVERIFY(written.readAll().contains("Trezoreria Cluj-Napoca"));
        bar->openButton()->click();
        // After the export, Open passes the written file to the shell with the verb "Open".
        QCOMPARE(fixture->ui->shellCalls, (QList<QPair<QString, QString>>{{"Open", file}}));
    }

    // One log row after every save and before every delete; a row is deleted only once logged,
    // and a saved row stays saved when its log fails.
    void turnoverChangesAreLogged() {
        core::session().workPoint = QString("Sediu Cluj");
        // Joins every log row's action, issuer, work point and details with | and the rows with ;
        // in id order, so one string shows both the content and the order of entries.
        const auto log = [this] {
            return fixture->db
                .scalar("select string_agg(concat_ws('|', actiune, emitent, eu_punct_lucru, obs), ';' order "
                        "by id) "
                        "from actiuni_baza_date")
                .toString();
        };
        const auto rows = [this] {
            return fixture->db.scalar("select count(*) from eu_cifra_afaceri").toInt();
        };
        ListWindow* w = shown("TfrmEuCifraAfaceri");
        Dataset* ds = w->dataset();
        QVERIFY(!w->okButton());
        // This list has no OK button; it is edited in place.
        QVERIFY(ds->append());
        ds->setValue("data_schimbare_plafon", QDate(2026, 1, 1));
        ds->setValue("da_nu_tva_la_incasare", true);
        ds->setValue("cifra_afaceri", 7125000);
        QVERIFY(ds->post());
        // The details hold the row's date in the system locale's short format, followed by the
        // flag as True or False and the amount.
        const QString saved = "adaugare/modificare in eu_cifra_afaceri|ZELTO|Sediu Cluj|" +
                              QLocale::system().toString(QDate(2026, 1, 1), QLocale::ShortFormat) +
                              " True 7125000";
        QCOMPARE(log(), saved);
        // Deleting an existing row logs its values before removal, leaving three rows in the
        // table.
        QVERIFY(ds->locate({{"data_schimbare_plafon", QDate(2025, 1, 1)}}));
        QVERIFY(ds->remove());
        const QString deleted = "stergere in eu_cifra_afaceri|ZELTO|Sediu Cluj|" +
                                QLocale::system().toString(QDate(2025, 1, 1), QLocale::ShortFormat) +
                                " False 6020000";
        QCOMPARE(log(), saved + ";" + deleted);
        QCOMPARE(rows(), 3);

        // The NOT VALID check leaves existing log rows alone but refuses every new one, so the
        // next log insert fails.
        fixture->db.exec(
            "alter table actiuni_baza_date add constraint no_log check (actiune is null) not valid");
        QVERIFY(ds->locate({{"data_schimbare_plafon", QDate(2026, 1, 1)}}));
        QVERIFY(ds->edit());
        ds->setValue("cifra_afaceri", 7200000);
        // A failed log after a save must not undo the save. The post succeeds, one error is shown
        // and the new amount is in the table.
        QVERIFY(ds->post());
        QCOMPARE(fixture->ui->texts("error").size(), 1);
        QCOMPARE(
            fixture->db.scalar("select count(*) from eu_cifra_afaceri where cifra_afaceri = 7200000").toInt(),
            1);
        // Because a delete needs its log row first, the failed log blocks the delete and the row
        // count stays at three.
        QVERIFY(!ds->remove());
        QCOMPARE(rows(), 3);

        fixture->db.exec("alter table actiuni_baza_date drop constraint no_log");
        // With logging restored, a trigger now refuses every delete on the table, to show what
        // happens when the delete itself fails.
        fixture->db.exec("create function keep_turnover() returns trigger language plpgsql as "
                         "$$ begin raise exception 'istoricul se pastreaza'; end $$");
        fixture->db.exec("create trigger keep before delete on eu_cifra_afaceri "
                         "for each row execute function keep_turnover()");
        // The database's exception text reaches the user, and no row is removed.
        QVERIFY(!ds->remove());
        QVERIFY(fixture->ui->lastText().contains("istoricul se pastreaza"));
        QCOMPARE(rows(), 3);
        // The log entry written before the delete remains even though the delete failed.
        QVERIFY(log().endsWith(";stergere in eu_cifra_afaceri|ZELTO|Sediu Cluj|" +
                               QLocale::system().toString(QDate(2026, 1, 1), QLocale::ShortFormat) +
                               " True 7200000"));
    }

    void activityCodesKeepTheCompanysFiscalCode() {
        ListWindow* w = shown("TfrmEu_caen");
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        // A new activity code starts with the company's fiscal code.
        QCOMPARE(ds->value("cod_cci").toString(), "RO18547290");
        // Changing the fiscal code only warns and puts the company's code back.
        ds->setValue("cod_cci", "RO99999999");
        QCOMPARE(fixture->ui->texts("warning"),
                 QStringList{"trebuie sa aveti cod_cci declarat in tabela eu"});
        QCOMPARE(ds->value("cod_cci").toString(), "RO18547290");
        ds->setValue("cod_caen", "4511");
        QVERIFY(ds->post());
        // Posting fills the description from the activity code that was entered.
        QCOMPARE(ds->value("descriere").toString(), "Comerț cu autoturisme și autovehicule ușoare");
        // Counts every activity code row carrying the company's fiscal code after the new one is
        // added.
        QCOMPARE(fixture->db.scalar("select count(*) from eu_caen where cod_cci = 'RO18547290'").toInt(), 4);
    }

    void issuersFitTheirColumnsOnEveryShow() {
        ListWindow* w = shown("TfrmEmitenti");
        QTableView* view = w->grid()->view();
        const int emitent = w->dataset()->fieldIndex("emitent");
        const int fitted = view->columnWidth(emitent);
        // The width is changed by hand, then the window is closed and shown again.
        view->setColumnWidth(emitent, fitted + 300);
        w->close();
        w->show();
        // Showing the window refits the column, so the manual 300 extra pixels are gone.
        QCOMPARE(view->columnWidth(emitent), fitted);
    }

    void workPointNamesHaveOkAndCancel() {
        ListWindow* w = shown("TfrmEu_punct_lucru_lookup");
        // The dataset runs on its own named connection.
        QCOMPARE(w->dataset()->connectionName(), QString("conZELTO"));
        QCOMPARE(w->okButton()->text(), "OK");
        QList<QPushButton*> cancel;
        // Cancel is found by its text. Exactly one such button must exist.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            if (b->text() == "Cancel")
                cancel << b;
        QCOMPARE(cancel.size(), 1);
        cancel.first()->click();
        QCOMPARE(w->result(), int(QDialog::Rejected));
    }

    void countryLinksOpenThroughTheShell() {
        // The environment variable supplies the target of the ISO link, so the test controls the
        // URL the shell receives.
        qputenv("RUVAZUR_ISO_URL", "https://iso.example/3166");
        ListWindow* w = shown("TfrmTara");
        QList<LinkLabel*> links = w->findChildren<LinkLabel*>();
        QCOMPARE(links.size(), 2);
        // The texts are sorted in descending order. Both start with a space, and 'h' sorts after
        // 'C', so " help " comes first.
        std::sort(links.begin(), links.end(),
                  [](LinkLabel* a, LinkLabel* b) { return a->text() > b->text(); });
        QCOMPARE(links[0]->text(), " help ");
        QCOMPARE(links[1]->text(), " Codificare ISO a tarilor ");
        for (LinkLabel* l : links)
            l->open();
        // Both links use the lowercase verb "open": the help page first, then the URL from the
        // environment.
        QCOMPARE(fixture->ui->shellCalls,
                 (QList<QPair<QString, QString>>{{"open", helpUrl("frmTara.htm")},
                                                 {"open", "https://iso.example/3166"}}));
        QVERIFY(helpUrl("frmTara.htm").endsWith("/help_zelto/frmTara.htm"));
        // The variable is removed so it cannot affect later tests.
        qunsetenv("RUVAZUR_ISO_URL");
    }

    // The register joins the county code by upper-case name, from active counties only.
    void localityRegisterTakesCountyCodes() {
        // One county is given in upper case and the other in mixed case, which exercises the
        // upper-case name join.
        fixture->db.exec(
            "insert into localitate_judet_tara (localitate, judet, cod_postal_localitate, cod_iso_tara) "
            "values ('Săcădat', 'BIHOR', '417435', 'RO'), ('Șimleu Silvaniei', 'Sălaj', '455300', 'RO')");
        // The second county is retired, so its code must not be joined.
        fixture->db.exec("update judet set discontinued = true where judet = 'Sălaj'");
        ListWindow* w = shown("Tfrmlocalitate_judet_tara");
        QVERIFY(w->dataset()->isReadOnly());
        QVERIFY(w->dataset()->locate({{"localitate", "Săcădat"}}));
        // BIHOR is joined to its county's code by upper-case name.
        QCOMPARE(w->dataset()->value("cod_judet").toString(), "BH");
        QVERIFY(w->dataset()->locate({{"localitate", "Șimleu Silvaniei"}}));
        // A retired county contributes no code, so the column is null rather than missing the row.
        QVERIFY(w->dataset()->value("cod_judet").isNull());
        // The register's rows size to their contents.
        QCOMPARE(w->grid()->view()->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    }

private:
    // Owned by the test object, rebuilt by init and released by cleanup for every test and data
    // row.
    std::unique_ptr<test::CoreFixture> fixture;
};

// QTEST_MAIN creates the application object needed for the widgets and runs every slot. The moc
// include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(CompanyListsTest)
#include "CompanyListsTest.moc"
