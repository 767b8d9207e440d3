/*
 * Tests the internal-order list window "TfrmCom_int": its search panel, the pickers its grid cells
 * open, the export bar, the booking to-do list and the destination-correction table. Qt Test runs
 * init before each test, giving a new CoreFixture with the company and internal-order windows
 * registered and the accounting close date set to 2026-11-01. Modal windows are answered by
 * handlers registered by window name through fixture->ui->onModal; each handler runs while the
 * button that opened the window is being pressed. The correction tests all start from
 * correctDestinations and work on the temp_cordest rows inside the handler of
 * "TfrmCorectieDestinatie".
 */
#include "service/internal/InternalOrders.h"
#include "company/Windows.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "service/followup/FollowUp.h"
#include "service/internal/OrderSearch.h"
#include "support/CoreFixture.h"
#include "support/ListWindows.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace platform;
using service::OrderSearch;
using test::choose;
using test::list;
using test::shown;
using test::values;

namespace {

// Types the search and runs it as "Cauta" does.
void runSearch(ListWindow& w, const QString& text, const QString& match = "Inceput", bool all = false,
               const QString& searchColumn = "com_int") {
    // Fills the panel the way a user would: text, match kind ("Inceput", "Mijloc" or "Sfarsit" in
    // the tests below), search column, then the all/open choice.
    OrderSearch* s = service::orderSearch(w);
    s->textEdit()->setText(text);
    s->matchChoice()->setCurrentText(match);
    s->columnChoice()->setCurrentText(searchColumn);
    {
        // The blocker lasts only to the closing brace, so checking the radio button starts no
        // search, while the click below still runs exactly one.
        const QSignalBlocker quiet(s); // the choice alone would search too
        (all ? s->allOrdersChoice() : s->openOrdersChoice())->setChecked(true);
    }
    // After this click the window's dataset holds the rows found; the tests read them back with
    // values().
    s->searchButton()->click();
}

// Modal answer of an internal-order window: search, make the order current, press OK.
test::ScriptedUi::ModalHandler chooseOrder(const QString& code) {
    // The dialog must be a ListWindow; the cast is not checked.
    return [code](QDialog* d) {
        auto& w = *static_cast<ListWindow*>(d);
        // Searches all orders, not just open ones, so an order that has already ended can still be
        // chosen.
        runSearch(w, code, "Inceput", true);
        // The picker's choice is its current row, so the answer is Accepted only when a row with
        // exactly this code became current; on Rejected the caller keeps its earlier value, as
        // otherWindowsPickOrdersHere checks.
        return w.dataset()->locate({{"com_int", code}}) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

// Presses a window's button by its caption.
void press(QWidget* window, const QString& caption) {
    // The caption must match exactly, and the first matching button is pressed.
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    // QFAIL records the failure and returns from this helper only; the calling test goes on.
    QFAIL(qPrintable("no button " + caption));
}

// "Corectii Destinatii" of the order list.
void correctDestinations() {
    // The button opens the correction window modally, so the test must register its handler before
    // calling this.
    press(shown("TfrmCom_int"), "Corectii Destinatii");
}

// The destinations of temp_cordest, one "group/country/city" per row in scv order.
QStringList destinations(Dataset* ds) {
    // Reads every record of the dataset, using recordCount.
    QStringList out;
    for (int r = 0; r < ds->recordCount(); ++r) {
        QStringList parts;
        for (const char* c : {"gr_com_int", "tara_destinatie", "oras_destinatie"})
            parts << ds->fieldValue(r, ds->fieldIndex(c)).toString();
        out << parts.join('/');
    }
    return out;
}

} // namespace

// Each test creates its own list windows through shown() or list() and reads the results from the
// window datasets or straight from fixture->db.
class InternalOrdersTest : public QObject {
    Q_OBJECT
private slots:
    // Each test starts from a new fixture, so rows inserted or changed by one test are not seen by
    // the next.
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        company::registerWindows();
        service::registerInternalOrderWindows();
        // This date is bound as :data_inchidere in open-order searches, and the expected rows of
        // search_data depend on it.
        core::session().accountingCloseDate = QDate(2026, 11, 1);
    }
    void cleanup() { fixture.reset(); }

    // Checks the statement text and its bound parameters, not only the rows found.
    void searchBindsTheTextAndKeepsTheStatementsShape() {
        ListWindow* w = shown("TfrmCom_int");
        // The list stays closed until the first search, and the cursor starts in the search text.
        QVERIFY(!w->dataset()->isOpen()); // empty until the first search
        QCOMPARE(w->focusWidget(), service::orderSearch(*w)->textEdit());
        runSearch(*w, "O'Brien%_\\", "Mijloc");
        // With the open choice the statement adds the end-date test: an order with no data_sf, or
        // one ending on or after the close date, counts as open.
        QCOMPARE(w->dataset()->sql(),
                 QString("select * from com_int where lower(com_int.com_int) ilike :pattern"
                         " and ((data_sf is null) or (data_sf >= :data_inchidere)) "
                         "order by com_int"));
        // The typed wildcards stay; the backslash at the end stands for itself.
        QCOMPARE(w->dataset()->param("pattern").toString(), QString("%o'brien%_\\\\%"));
        QCOMPARE(w->dataset()->param("data_inchidere").toDate(), QDate(2026, 11, 1));
        // With all orders chosen, the end-date clause and its parameter drop out, and only the
        // pattern is left.
        runSearch(*w, "x", "Inceput", true);
        QCOMPARE(
            w->dataset()->sql(),
            QString("select * from com_int where lower(com_int.com_int) ilike :pattern order by com_int"));
        // Enter in the text searches and leaves the picker open.
        service::orderSearch(*w)->textEdit()->setText("regie-2026");
        // Return searches like the button; the lower-case "regie-2026" still finds "REGIE-2026"
        // because the match ignores case.
        QTest::keyClick(service::orderSearch(*w)->textEdit(), Qt::Key_Return);
        QVERIFY(w->isVisible());
        QCOMPARE(values(w->dataset(), "com_int"), QStringList{"REGIE-2026"});
    }

    // Each row gives the typed text, the match kind, the all/open choice, the close date and the
    // codes expected in com_int order.
    void search_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("match");
        QTest::addColumn<bool>("all");
        QTest::addColumn<QDate>("closeDate");
        QTest::addColumn<QStringList>("found");
        const QDate close(2026, 11, 1);
        QTest::newRow("open at the close date, any case")
            << "regie"
            << "Inceput" << false << close << QStringList{"REGIE-2026", "REGIE-UTIL"};
        QTest::newRow("all orders") << "REGIE"
                                    << "Inceput" << true << close
                                    << QStringList{"REGIE-2025", "REGIE-2026", "REGIE-UTIL"};
        // With the zero date the open choice also returns REGIE-2025, which the first row, using
        // the real close date, leaves out.
        QTest::newRow("zero close date until the locks are read")
            << "regie"
            << "Inceput" << false << core::Session::zeroDate()
            << QStringList{"REGIE-2025", "REGIE-2026", "REGIE-UTIL"};
        // The SDV orders ended before the close date: the open choice finds none, while the "end"
        // row, searching all orders, finds SDV-2026.
        QTest::newRow("ended before the close date") << "sdv"
                                                     << "Inceput" << false << close << QStringList{};
        // The five Z rows that search() inserts have no end date, so they count as open.
        QTest::newRow("no end date is open")
            << "Z"
            << "Inceput" << false << close << QStringList{"Z%1", "Z'1", "ZX1", "Z\\1", "Z_1"};
        QTest::newRow("middle") << "bosch"
                                << "Mijloc" << false << close << QStringList{"INSTR-BOSCH"};
        QTest::newRow("end") << "2026"
                             << "Sfarsit" << true << close << QStringList{"REGIE-2026", "SDV-2026"};
        // An underscore matches any one character, so z_1 matches all five Z rows.
        QTest::newRow("underscore wildcard")
            << "z_1"
            << "Inceput" << false << close << QStringList{"Z%1", "Z'1", "ZX1", "Z\\1", "Z_1"};
        // The percent matches any run of characters, so z%x needs an X later on, and only ZX1 has
        // one.
        QTest::newRow("percent wildcard") << "z%x"
                                          << "Inceput" << false << close << QStringList{"ZX1"};
        // A backslash makes the next wildcard literal: z\% matches only the code that really holds
        // a percent sign.
        QTest::newRow("escaped percent") << "z\\%"
                                         << "Inceput" << false << close << QStringList{"Z%1"};
        QTest::newRow("escaped underscore") << "\\_"
                                            << "Mijloc" << false << close << QStringList{"Z_1"};
        QTest::newRow("quote") << "Z'"
                               << "Inceput" << false << close << QStringList{"Z'1"};
        // In the typed text \\1 the first backslash escapes the second, and "Sfarsit" anchors it
        // at the end, giving only Z\1.
        QTest::newRow("escaped backslash") << "\\\\1"
                                           << "Sfarsit" << false << close << QStringList{"Z\\1"};
        QTest::newRow("trailing backslash") << "z\\"
                                            << "Inceput" << false << close << QStringList{"Z\\1"};
        // Even with all orders chosen, the orders matching "arhiva" are not returned.
        QTest::newRow("withdrawn orders hidden") << "arhiva"
                                                 << "Inceput" << true << close << QStringList{};
    }
    void search() {
        QFETCH(QString, text);
        QFETCH(QString, match);
        QFETCH(bool, all);
        QFETCH(QDate, closeDate);
        QFETCH(QStringList, found);
        // Adds one code for each character that needs care in a pattern; the SQL literal E'Z\\1'
        // stores Z followed by one backslash and 1.
        fixture->db.exec(
            "insert into com_int (com_int, den_comanda) values ('Z%1', 'procent'), ('Z_1', 'linie'), "
            "('ZX1', 'litera'), ('Z''1', 'apostrof'), (E'Z\\\\1', 'backslash')");
        core::session().accountingCloseDate = closeDate;
        ListWindow* w = shown("TfrmCom_int");
        runSearch(*w, text, match, all);
        QCOMPARE(values(w->dataset(), "com_int"), found);
        // Every busy state the search entered has been left again, even for searches that find
        // nothing.
        QCOMPARE(fixture->ui->busyDepth, 0);
    }

    // The all/open choice searches again; the quick filter narrows the rows already found.
    void choiceAndQuickFilter() {
        ListWindow* w = shown("TfrmCom_int");
        OrderSearch* s = service::orderSearch(*w);
        s->textEdit()->setText("regie");
        // Unlike runSearch, nothing blocks the signals here, so checking the choice alone runs the
        // search.
        s->allOrdersChoice()->setChecked(true);
        QCOMPARE(values(w->dataset(), "com_int"), (QStringList{"REGIE-2025", "REGIE-2026", "REGIE-UTIL"}));
        s->openOrdersChoice()->setChecked(true);
        QCOMPARE(values(w->dataset(), "com_int"), (QStringList{"REGIE-2026", "REGIE-UTIL"}));
        // The quick filter acts on the rows already loaded, keeping the one whose work point
        // contains "atelier".
        w->setFilterColumn("eu_punct_lucru");
        w->setFilterText("atelier");
        QCOMPARE(values(w->dataset(), "com_int"), QStringList{"REGIE-UTIL"});
        // Changing the filter column empties the filter text, and the two open rows come back.
        w->setFilterColumn("den_comanda");
        QVERIFY(w->filterEdit()->text().isEmpty());
        QCOMPARE(w->dataset()->recordCount(), 2);
    }

    // A new order is the session's; a duplicate code is refused with the database's words.
    void newOrderDefaultsAndDuplicateCode() {
        // A new row takes its work point from the session, so the test sets one before appending.
        core::session().workPoint = QString("Atelier Florești");
        ListWindow* w = shown("TfrmCom_int");
        runSearch(*w, "regie");
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        QCOMPARE(ds->value("eu_punct_lucru").toString(), "Atelier Florești");
        QCOMPARE(ds->value("emitent_com_int").toString(), "ZELTO");
        ds->setValue("com_int", "REGIE-2026");
        ds->setValue("den_comanda", "Regie dublata");
        // The primary key refuses the duplicate code; the row stays in Insert with what was typed,
        // and the message passes on the constraint name.
        QVERIFY(!ds->post());
        QCOMPARE(ds->state(), DatasetState::Insert);
        QVERIFY2(fixture->ui->lastText().contains("com_int_pkey"), qPrintable(fixture->ui->lastText()));
        QCOMPARE(ds->value("den_comanda").toString(), "Regie dublata");
        // While the insert is pending the window refuses to close and tells the user to commit or
        // roll back.
        QVERIFY(!w->close()); // the closing guard
        QCOMPARE(fixture->ui->lastText(), "Apasati Commit sau RollBack..");
        ds->setValue("com_int", "REGIE-2027");
        // Once the code is changed the same row posts, and the two defaults reach the database
        // together.
        QVERIFY(ds->post());
        QCOMPARE(fixture->db
                     .scalar("select eu_punct_lucru || '/' || emitent_com_int from com_int "
                             "where com_int = 'REGIE-2027'")
                     .toString(),
                 "Atelier Florești/ZELTO");
        // With nothing pending the window closes.
        QVERIFY(w->close());
    }

    // Every "..." of the grid fills its columns and leaves the order in edit.
    void gridPickers_data() {
        // Each row gives the cell button, the picker window it opens, the row chosen in the picker
        // and the columns expected in com_int afterwards.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QVariantMap>("chosen");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("group") << "gr_com_int"
                               << "TfrmGr_com_int" << QVariantMap{{"gr_com_int", "Regie"}}
                               << QVariantMap{{"gr_com_int", "Regie"}};
        // In the account picker the chosen row's conts and conta land in two columns of the order,
        // conts_gest and conta_gest.
        QTest::newRow("account cell fills both")
            << "conta_gest"
            << "TfrmConta" << QVariantMap{{"conts", "5311"}, {"conta", "5311"}}
            << QVariantMap{{"conts_gest", "5311"}, {"conta_gest", "5311"}};
        QTest::newRow("work point") << "eu_punct_lucru"
                                    << "TfrmEu_punct_lucru"
                                    << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}}
                                    << QVariantMap{{"eu_punct_lucru", "Atelier Florești"}};
        QTest::newRow("place of use")
            << "loc"
            << "TfrmLoc" << QVariantMap{{"loc", "Vopsitorie"}} << QVariantMap{{"loc", "Vopsitorie"}};
        QTest::newRow("currency") << "moneda"
                                  << "TfrmMoneda" << QVariantMap{{"moneda", "EUR"}}
                                  << QVariantMap{{"moneda", "EUR"}};
    }
    void gridPickers() {
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QVariantMap, chosen);
        QFETCH(QVariantMap, expected);
        ListWindow* w = shown("TfrmCom_int");
        // Searches all orders because SDV-2026 does not count as open at the close date.
        runSearch(*w, "SDV-2026", "Inceput", true);
        // choose() gives a handler that makes the given row current in the picker.
        fixture->ui->onModal(picker, choose(chosen));
        QVERIFY(w->grid()->pressCellButton(button));
        // The picker puts the order in edit and leaves it there; nothing is written until the post
        // below.
        QCOMPARE(w->dataset()->state(), DatasetState::Edit);
        QVERIFY(w->dataset()->post());
        // Each expected column is read back from the database, so this checks the stored value and
        // not just the grid.
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(fixture->db.scalar("select " + it.key() + " from com_int where com_int = 'SDV-2026'"),
                     it.value());
        QVERIFY(!w->grid()->hasCellButton("partener")); // the partner list is not registered here
    }

    // An open order gets a parent, found by its name in the parent picker, and a group.
    void parentAndGroup() {
        ListWindow* w = shown("TfrmCom_int");
        runSearch(*w, "instr-bosch");
        QCOMPARE(values(w->dataset(), "com_int"), QStringList{"INSTR-BOSCH"});
        // The parent picker is searched by name, not by code, to find the parent.
        fixture->ui->onModal("TfrmCom_int_sup", [](QDialog* d) {
            auto& parents = *static_cast<ListWindow*>(d);
            parents.grid()->setColumnFilter("com_int", "nimic"); // switched off by the search
            // Searches the den_comanda column, open orders only, for a piece of the name in the
            // middle.
            runSearch(parents, "generală 2026", "Mijloc", false, "den_comanda");
            if (values(parents.dataset(), "com_int") != QStringList{"REGIE-2026"})
                return int(QDialog::Rejected);
            return int(QDialog::Accepted);
        });
        // The pressCellButton calls work on the current row, which the search above left on
        // INSTR-BOSCH.
        QVERIFY(w->grid()->pressCellButton("com_int_sup"));
        fixture->ui->onModal("TfrmGr_com_int", choose({{"gr_com_int", "Regie"}}));
        QVERIFY(w->grid()->pressCellButton("gr_com_int"));
        // One post writes both the parent and the group.
        QVERIFY(w->dataset()->post());
        QCOMPARE(fixture->db
                     .scalar("select com_int_sup || '/' || gr_com_int from com_int where com_int = "
                             "'INSTR-BOSCH'")
                     .toString(),
                 "REGIE-2026/Regie");
        // The parent picker shows only the code and name columns, checked here by their captions.
        ListWindow* parents = list("TfrmCom_int_sup");
        QStringList shownColumns;
        for (const Field& f : parents->dataset()->fields())
            if (parents->grid()->isColumnVisible(f.name))
                shownColumns << f.caption;
        QCOMPARE(shownColumns, (QStringList{"ComInt", "DenumireComanda"}));
        // The withdrawn groups are not offered.
        ListWindow* groups = shown("TfrmGr_com_int");
        // The group list leaves out the "Vechi" group.
        QVERIFY(!values(groups->dataset(), "gr_com_int").contains("Vechi"));
    }

    // The places of use and the voucher dialog pick their order here.
    void otherWindowsPickOrdersHere() {
        // The places-of-use window picks its order through the same "TfrmCom_int" list, answered
        // by chooseOrder.
        ListWindow* places = shown("TfrmLoc");
        QVERIFY(places->dataset()->locate({{"loc", "Vopsitorie"}}));
        fixture->ui->onModal("TfrmCom_int", chooseOrder("REGIE-UTIL"));
        QVERIFY(places->grid()->pressCellButton("com_int"));
        QVERIFY(places->dataset()->post());
        QCOMPARE(fixture->db.scalar("select com_int from loc where loc = 'Vopsitorie'").toString(),
                 "REGIE-UTIL");

        // The voucher window exists only once the follow-up windows are registered.
        service::registerFollowUpWindows();
        auto* voucher = windows().get<service::TfrmEmitBCNIR>("TfrmEmitBCNIR");
        auto* pick = voucher->findChild<QToolButton*>("pick_TfrmCom_int");
        QVERIFY(pick && !pick->isHidden());
        fixture->ui->onModal("TfrmCom_int", chooseOrder("INSTR-BOSCH"));
        pick->click();
        QCOMPARE(voucher->comInt(), "INSTR-BOSCH");
        // Besides the order code, the voucher's place becomes "Receptie".
        QCOMPARE(voucher->loc(), "Receptie");
        // A rejected picker leaves the voucher's earlier order in place.
        fixture->ui->onModal("TfrmCom_int", [](QDialog*) { return int(QDialog::Rejected); });
        pick->click();
        QCOMPARE(voucher->comInt(), "INSTR-BOSCH");
    }

    void exportOpenAndLayouts() {
        core::registerExportWindow();
        core::registerGridStyleWindow();
        QTemporaryDir dir;
        // The queued file answer has no extension; the export adds ".csv", as the label check
        // shows.
        fixture->ui->fileAnswers << dir.filePath("comenzi");
        fixture->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
            auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
            dialog->setFormat(core::ExportFormat::Csv);
            // The export runs inside the modal handler, and the dialog's own result is returned.
            dialog->exportGrid();
            return dialog->result();
        });
        ListWindow* w = shown("TfrmCom_int");
        runSearch(*w, "instr", "Inceput", true);
        auto* bar = w->findChild<core::GridExportBar*>();
        bar->exportButton()->click();
        QCOMPARE(bar->lastExportLabel()->text(), dir.filePath("comenzi.csv"));
        // Open hands the last exported file to the shell; shellCalls keeps each call as a pair,
        // and its second item is the path.
        bar->openButton()->click();
        QCOMPARE(fixture->ui->shellCalls.last().second, dir.filePath("comenzi.csv"));
        // The layout button opens the grid-style window, named "ComInt" and bound to this window's
        // grid.
        bar->layoutButton()->click();
        auto* styles = windows().get<core::TfrmGridStyle>("TfrmGridStyle");
        QVERIFY(styles->isVisible());
        QCOMPARE(styles->gridName(), "ComInt");
        QCOMPARE(styles->grid(), w->grid());
    }

    // The booking to-do list of the current order: new rows read back their operation and order.
    void bookingToDoList() {
        ListWindow* w = shown("TfrmCom_int");
        runSearch(*w, "INSTR-VAG");
        // Set inside the handler, which runs during the press below; it is captured by reference
        // so the test can read it afterwards.
        bool checked = false;
        fixture->ui->onModal("TfrmToDoListAgTurismRezervare", [&](QDialog* d) {
            auto& todo = *static_cast<ListWindow*>(d);
            Dataset* ds = todo.dataset();
            // The to-do list must show the agent label and the one existing operation of the
            // order, or the handler rejects.
            if (todo.findChild<QLabel*>("agent")->text() != "Agent ZELTO" ||
                values(ds, "operatie") != QStringList{"Confirmare rezervare"})
                return int(QDialog::Rejected);
            ds->append();
            // A nested handler answers the operation-type picker opened by the cell button below;
            // it rejects unless "Avion" is among the transport choices.
            fixture->ui->onModal("TfrmToDoListTipOpRezervare", [](QDialog* t) {
                auto& types = *static_cast<ListWindow*>(t);
                if (!types.grid()->cellChoices("to_do_list_mod_transport").contains("Avion"))
                    return int(QDialog::Rejected);
                return types.dataset()->locate({{"operatie", "Emitere bilete"}}) ? int(QDialog::Accepted)
                                                                                 : int(QDialog::Rejected);
            });
            todo.grid()->pressCellButton("operatie");
            // Sets the deadline of the new row before posting it.
            ds->setValue("data_limita_rezolvare", QDate(2027, 3, 1));
            if (!ds->post())
                return int(QDialog::Rejected);
            // After the post the new row reads back its operation, is numbered 2 after the
            // existing 1, and shows the order's name.
            checked = values(ds, "operatie") == QStringList{"Confirmare rezervare", "Emitere bilete"} &&
                      values(ds, "scv") == QStringList{"1", "2"} &&
                      values(ds, "den_comanda").last() == "Curs sisteme VAG";
            return int(QDialog::Accepted);
        });
        press(w, "ToDoList AgTurismRezervare");
        QVERIFY(checked);
        // The database now holds the existing row and the new one for this order.
        QCOMPARE(
            fixture->db
                .scalar("select count(*) from to_do_list_ag_turism_rezervare where com_int = 'INSTR-VAG'")
                .toInt(),
            2);
        ListWindow* types = list("TfrmToDoListTipOpRezervare");
        // The operation-type list refuses edits and carries a help link.
        QVERIFY(!types->dataset()->edit());
        QVERIFY(types->findChild<LinkLabel*>());
    }

    // One row per group, country and city of the orders, in country and city order; orders
    // without a destination give none.
    void correctionTableListsTheDestinations() {
        // Empty strings and nulls both count as no destination and give no row; the city-only
        // order still gives one.
        fixture->db.exec(
            "insert into com_int (com_int, tara_destinatie, oras_destinatie) values ('FARA-1', '', ''), "
            "('FARA-2', null, null), ('DOAR-ORAS', null, 'Sibiu')");
        QStringList rows;
        fixture->ui->onModal("TfrmCorectieDestinatie", [&](QDialog* d) {
            rows = destinations(static_cast<ListWindow*>(d)->dataset());
            return int(QDialog::Rejected);
        });
        ::correctDestinations();
        // Differently spelled destinations stay separate rows, and the order puts "germania" after
        // "Ungaria" and the null country last.
        QCOMPARE(rows, (QStringList{"Deplasari/Germania/Frankfurt", "Deplasari/Germania/Karlsruhe",
                                    "Deplasare/Ungaria/Budapest", "Deplasari/Ungaria/Budapesta",
                                    "Deplasari/germania/Wolfsburg", "//Sibiu"}));
        // scv numbers the rows 1 to 6 in the same country-and-city order.
        QCOMPARE(fixture->db
                     .scalar("select string_agg(scv::text, ',' order by tara_destinatie, oras_destinatie) "
                             "from temp_cordest")
                     .toString(),
                 "1,2,3,4,5,6");
    }

    // A row is saved only fully corrected; "Corecteaza" changes just the corrected destinations.
    void correctionRewritesTheOrders() {
        fixture->ui->onModal("TfrmCorectieDestinatie", [&](QDialog* d) {
            auto& w = *static_cast<ListWindow*>(d);
            Dataset* ds = w.dataset();
            // Only the row with the city missing is expected to fail its post.
            ds->locate({{"oras_destinatie", "Wolfsburg"}});
            ds->edit();
            ds->setValue("gr_com_int_corectat", "Deplasari");
            ds->setValue("tara_destinatie_corectat", "Germania");
            // The row lacks its corrected city, so the post must fail with the warning checked
            // below; if it saves, the handler rejects.
            if (ds->post()) // the city is missing
                return int(QDialog::Rejected);
            ds->setValue("oras_destinatie_corectat", "Wolfsburg");
            ds->locate({{"oras_destinatie", "Budapest"}}); // saves the row left
            ds->edit();
            ds->setValue("gr_com_int_corectat", "Deplasari");
            ds->setValue("tara_destinatie_corectat", "Ungaria");
            ds->setValue("oras_destinatie_corectat", "Budapesta");
            press(&w, "Corecteaza"); // saves the row being typed, corrects and closes
            // "Corecteaza" sets the dialog result, and that result is returned.
            return w.result();
        });
        ::correctDestinations();
        // Only the failed post warned; the rows saved by locate and by Corecteaza gave no warning.
        QCOMPARE(fixture->ui->texts("warning"),
                 QStringList{"Trebuie sa corectati toate informatiile "
                             "(DestinatieCorectata,TaraCorectata,OrasCorectat) !"});
        // Every order sharing a corrected row's old group, country and city is rewritten: both
        // Hungarian orders now read Budapesta, while Frankfurt and Karlsruhe stay as they were.
        QCOMPARE(
            fixture->db
                .scalar(
                    "select string_agg(com_int || ':' || gr_com_int || '/' || tara_destinatie || '/' || "
                    "oras_destinatie, ', ' order by com_int) from com_int where tara_destinatie is not null")
                .toString(),
            "CONF-HU:Deplasari/Ungaria/Budapesta, INSTR-BOSCH:Deplasari/Germania/Karlsruhe, "
            "INSTR-VAG:Deplasari/Germania/Wolfsburg, TARG-AUTO:Deplasari/Germania/Frankfurt, "
            "VIZITA-HU:Deplasari/Ungaria/Budapesta");
    }

    // A correction the database refuses writes nothing at all.
    void failedCorrectionWritesNothing() {
        // NOT VALID leaves the existing rows unchecked and applies the check only to new writes,
        // so orders already holding Budapesta do not stop the constraint from being added.
        fixture->db.exec(
            "alter table com_int add constraint no_budapest check (oras_destinatie <> 'Budapesta') "
            "not valid");
        // concat_ws skips null parts, so orders missing some destination fields still show.
        const auto trips = [this] {
            return fixture->db
                .scalar(
                    "select string_agg(concat_ws('/', gr_com_int, tara_destinatie, oras_destinatie), ', ' "
                    "order by com_int) from com_int where tara_destinatie is not null")
                .toString();
        };
        const QString before = trips();
        bool stayedOpen = false;
        fixture->ui->onModal("TfrmCorectieDestinatie", [&](QDialog* d) {
            auto& w = *static_cast<ListWindow*>(d);
            Dataset* ds = w.dataset();
            // The Wolfsburg correction would pass on its own; the Budapesta one breaks the check
            // when applied.
            for (const auto& [city, fixed] :
                 {std::pair{"Wolfsburg", "Wolfsburg"}, {"Budapest", "Budapesta"}}) {
                ds->locate({{"oras_destinatie", city}});
                ds->edit();
                ds->setValue("gr_com_int_corectat", "Deplasari");
                ds->setValue("tara_destinatie_corectat",
                             city == QString("Budapest") ? "Ungaria" : "Germania");
                ds->setValue("oras_destinatie_corectat", fixed);
                // The post results are ignored because both rows are complete; the refusal comes
                // only when the corrections are applied.
                ds->post();
            }
            // Calls the apply step directly: it must return false, and the window must still be
            // open.
            stayedOpen = !service::applyDestinationCorrections(w) && w.isVisible();
            return int(QDialog::Rejected);
        });
        ::correctDestinations();
        QVERIFY(stayedOpen);
        QVERIFY2(fixture->ui->lastText().contains("no_budapest"), qPrintable(fixture->ui->lastText()));
        // The Wolfsburg correction was not written either, so a refusal writes nothing at all.
        QCOMPARE(trips(), before);
    }

    // Another workstation's correction keeps its table; this one waits until it is done.
    void secondWorkstationIsRefused() {
        // A second connection plays the other workstation, holding the advisory lock and its own
        // temp_cordest.
        QSqlDatabase other = fixture->db.connect("other_workstation");
        QSqlQuery q(other);
        // The lock key is hashtext('temp_cordest'), and this workstation's correction must use the
        // same key.
        QVERIFY(q.exec("select pg_advisory_lock(hashtext('temp_cordest'))"));
        QVERIFY(q.exec("create table temp_cordest (scv integer primary key, oras_destinatie_corectat text)"));
        QVERIFY(q.exec("insert into temp_cordest values (1, 'pe jumatate')"));
        ::correctDestinations();
        // A single busy warning, no window opened, and the other workstation's half-typed row is
        // left as it was.
        QCOMPARE(fixture->ui->texts("warning"), QStringList{service::kCorrectionBusy});
        QVERIFY(fixture->ui->modalShown.isEmpty());
        QCOMPARE(fixture->db.scalar("select oras_destinatie_corectat from temp_cordest").toString(),
                 "pe jumatate");

        // Once the lock is free the correction opens again.
        QVERIFY(q.exec("select pg_advisory_unlock(hashtext('temp_cordest'))"));
        bool heldWhileOpen = false;
        fixture->ui->onModal("TfrmCorectieDestinatie", [&](QDialog*) {
            QSqlQuery probe(other);
            // While the window is open the other connection cannot take the lock, so this
            // workstation holds it.
            heldWhileOpen = probe.exec("select pg_try_advisory_lock(hashtext('temp_cordest'))") &&
                            probe.next() && !probe.value(0).toBool();
            return int(QDialog::Rejected);
        });
        ::correctDestinations();
        QVERIFY(heldWhileOpen);
        QVERIFY(q.exec("select pg_try_advisory_lock(hashtext('temp_cordest'))") && q.next());
        // Taken again here, the lock stays with the other connection until it closes below.
        QVERIFY(q.value(0).toBool()); // released when the window closed
        q.finish();
        other.close();
    }

private:
    // Created in init and destroyed in cleanup for each test.
    std::unique_ptr<test::CoreFixture> fixture;
};

// Builds the test runner for this class.
QTEST_MAIN(InternalOrdersTest)
#include "InternalOrdersTest.moc"
