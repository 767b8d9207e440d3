/*
 * Qt Test suite for the estimate window TfrmDevize_Auto and its neighbours: bonDeConsum and
 * facturaClient, which write BC and FactCI rows, plus the estimate search window, the analysis
 * window and the menu entries that open them. init builds a fresh test::EstimateFixture before
 * every test and cleanup destroys it, so each test starts from what the fixture's constructor sets
 * up. Modal dialogs are scripted in advance: fx->ui->onModal registers a handler under a dialog
 * name, and that handler fills or presses the dialog when the code under test shows it. Outcomes
 * are read back from what fx->ui recorded (texts, modalShown, busyDepth, shellCalls) and from SQL
 * run through fx->scalar. Data-driven tests pair a _data slot, which declares columns and rows,
 * with a test slot that reads them through QFETCH.
 */
#include "EstimateFixture.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/menu/TfrmMenuService.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DisplayFormat.h"
#include "service/analysis/TfrmAnaliza_DevAuto.h"
#include "service/analysis/TfrmDevize_Auto_Cauta.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/followup/FollowUp.h"
#include "service/internal/InternalOrders.h"
#include "service/internal/OrderSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using platform::Dataset;
using service::TfrmDevize_Auto;

// QtTest runs each private slot as a test, calling init before it and cleanup after it; the _data
// slots only supply rows to the slot of the same name.
class FollowUpTest : public QObject {
    Q_OBJECT
private slots:
    // Replacing the fixture per test keeps database writes, recorded messages and registered modal
    // handlers from one test out of the next.
    void init() { fx = std::make_unique<test::EstimateFixture>(); }
    void cleanup() { fx.reset(); }

    void voucherRefused_data();
    void voucherRefused();
    void voucherIssued();
    void voucherForAnotherOrder();
    void invoiceFromLabourOnly();
    void issuedInvoiceOpensItsEInvoice();
    void invoiceRefusedWithoutLines();
    void generatorFailureWritesNothing();
    void issuingRefusedWhileTyping_data();
    void issuingRefusedWhileTyping();
    void blankNumberRefused_data();
    void blankNumberRefused();
    void generariMenu();
    void searchReopensFromDocumentDays();
    void searchDateIsTypedWhole();
    void editeazaOnEmptyList();
    void analysisWritesThePeriod();
    void analysisEditsTheOneRowOfParameters();
    void analysisExportMatchesTheGrid();
    void menuEntries();

private:
    // Counts doc rows of one document type by splicing tipDoc into a quoted literal, so callers
    // pass plain type codes such as "BC" or "FactCI"; tests take it before and after a call to
    // prove nothing was written.
    int count(const QString& tipDoc) {
        return fx->scalar("select count(*) from doc where tip_doc='" + tipDoc + "'").toInt();
    }
    std::unique_ptr<test::EstimateFixture> fx;
};

// Each row alters estimate 10057 so that bonDeConsum must refuse. A null and an empty
// magazie_sursa must give the same message, and the third row deletes every line whose article is
// not da_nu_operatie, leaving only labour lines.
void FollowUpTest::voucherRefused_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("message");
    QTest::newRow("no warehouse")
        << "update doc set magazie_sursa = null where tip_doc='DevAuto' and nr_doc='10057'"
        << "Devizulul nu are magazie - nu se poate genera bon!";
    QTest::newRow("empty warehouse")
        << "update doc set magazie_sursa = '' where tip_doc='DevAuto' and nr_doc='10057'"
        << "Devizulul nu are magazie - nu se poate genera bon!";
    QTest::newRow("labour only")
        << "delete from doc_poz p using articol a where a.articol = p.articol and not "
           "a.da_nu_operatie and p.tip_doc='DevAuto' and p.nr_doc='10057'"
        << "Devizulul nu are pozitii de materiale!";
}

void FollowUpTest::voucherRefused() {
    QFETCH(QString, setup);
    QFETCH(QString, message);
    // The setup runs before the window opens, so the window loads the already altered estimate.
    fx->db.exec(setup);
    TfrmDevize_Auto* w = fx->open("10057");
    const int before = count("BC");
    w->bonDeConsum();
    // Exactly one message, no dialog shown and an unchanged BC count show that the refusal comes
    // before TfrmEmitBCNIR is ever opened.
    QCOMPARE(fx->ui->texts(), QStringList({message}));
    QVERIFY(fx->ui->modalShown.isEmpty());
    QCOMPARE(count("BC"), before);
}

void FollowUpTest::voucherIssued() {
    TfrmDevize_Auto* w = fx->open("10057");
    const QDate date = fx->estimateDate("10057");
    QString proposed, order, loc;
    // The handler copies what the dialog proposes before pressing OK, so the defaults can be
    // checked after the dialog is gone.
    fx->ui->onModal("TfrmEmitBCNIR", [&](QDialog* d) {
        auto* dialog = static_cast<service::TfrmEmitBCNIR*>(d);
        proposed = dialog->nrDoc();
        order = dialog->comInt();
        loc = dialog->loc();
        return test::pressOk(d);
    });
    w->bonDeConsum();
    QCOMPARE(proposed, "BC115"); // the series of warehouse M1
    QCOMPARE(order, "10057");
    QCOMPARE(loc, "Receptie");
    // busyDepth back at 0 means every busy state entered while generating was left again.
    QCOMPARE(fx->ui->lastText(), "s-a generat bonul : BC115 ! ");
    QCOMPARE(fx->ui->busyDepth, 0);
    // The voucher takes the estimate's date, not the current date.
    QCOMPARE(fx->scalar("select data_doc from doc where tip_doc='BC' and nr_doc='BC115'").toDate(), date);
    // The voucher links back to the estimate through nr_doc_baza and tip_doc_baza, uses the
    // estimate number as com_int by default, and copies the estimate's warehouse.
    QCOMPARE(
        fx->scalar("select nr_doc_baza || '/' || tip_doc_baza || '/' || com_int || '/' || magazie_sursa from "
                   "doc where tip_doc='BC' and nr_doc='BC115'")
            .toString(),
        "10057/DevAuto/10057/M1");
    // One voucher line per material record held in the window's dsMat.
    QVERIFY(fx->scalar("select count(*) from doc_poz where tip_doc='BC' and nr_doc='BC115'").toInt() ==
            w->dsMat()->recordCount());

    // A cancelled dialog issues nothing.
    fx->ui->onModal("TfrmEmitBCNIR", [](QDialog*) { return int(QDialog::Rejected); });
    const int before = count("BC");
    fx->ui->clear();
    w->bonDeConsum();
    QCOMPARE(count("BC"), before);
    QVERIFY(fx->ui->texts().isEmpty());
}

// "Comanda" comes from the internal-order picker, with its place of use.
void FollowUpTest::voucherForAnotherOrder() {
    // Makes the TfrmCom_int window available to the voucher dialog's order picker.
    service::registerInternalOrderWindows();
    TfrmDevize_Auto* w = fx->open("10057");
    // The picker handler searches for "regie-util" and accepts only if exactly one order is
    // listed, so an ambiguous or empty search leaves no voucher and the final comparison fails.
    fx->ui->onModal("TfrmCom_int", [](QDialog* d) {
        auto& orders = *static_cast<platform::ListWindow*>(d);
        service::orderSearch(orders)->textEdit()->setText("regie-util");
        service::orderSearch(orders)->searchButton()->click();
        return orders.dataset()->recordCount() == 1 ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    fx->ui->onModal("TfrmEmitBCNIR", [&](QDialog* d) {
        // The picker button is found by its object name; if it is missing or hidden the dialog is
        // rejected, and the later query then finds no BC115 row.
        auto* pick = d->findChild<QToolButton*>("pick_TfrmCom_int");
        if (!pick || pick->isHidden())
            return int(QDialog::Rejected);
        pick->click();
        return test::pressOk(d);
    });
    w->bonDeConsum();
    // com_int is stored as the picked row holds it, not in the case typed into the search. loc
    // comes with the order and replaces the default "Receptie", while nr_doc_baza still points to
    // the estimate.
    QCOMPARE(fx->scalar("select com_int || '/' || coalesce(loc, '-') || '/' || nr_doc_baza from doc where "
                        "tip_doc='BC' and nr_doc='BC115'")
                 .toString(),
             "REGIE-UTIL/Vopsitorie/10057");
}

void FollowUpTest::invoiceFromLabourOnly() {
    // Deletes the material lines only, leaving an estimate with labour lines alone.
    fx->db.exec(
        "delete from doc_poz p using articol a where a.articol = p.articol and not a.da_nu_operatie and "
        "p.tip_doc='DevAuto' and p.nr_doc='10057'");
    TfrmDevize_Auto* w = fx->open("10057");
    const QDate date = fx->estimateDate("10057");
    // Precondition: no material lines, some labour lines.
    QVERIFY(w->dsMat()->isEmpty() && !w->dsManop()->isEmpty());
    // The voucher is refused for lack of materials, yet the invoice below is still issued from
    // labour alone.
    w->bonDeConsum();
    QCOMPARE(fx->ui->lastText(), "Devizulul nu are pozitii de materiale!");

    QString proposed, idAuto;
    QDateTime shownDate;
    fx->ui->onModal("TfrmEmitFactCI", [&](QDialog* d) {
        auto* dialog = static_cast<service::TfrmEmitFactCI*>(d);
        proposed = dialog->nrDoc();
        idAuto = dialog->idAuto();
        shownDate = dialog->dataDoc();
        return test::pressOk(d);
    });
    w->facturaClient();
    QCOMPARE(proposed, "RUV1025");
    // The dialog proposes the estimate's date at midnight.
    QCOMPARE(shownDate, QDateTime(date, QTime(0, 0)));
    QCOMPARE(idAuto, w->dsVehicul()->value("id_auto").toString());
    // Non-empty so the comparison above cannot pass with two empty strings.
    QVERIFY(!idAuto.isEmpty());
    QCOMPARE(fx->ui->lastText(), "S-a generat factura client : RUV1025 ! ");
    QCOMPARE(fx->scalar("select data_doc from doc where tip_doc='FactCI' and nr_doc='RUV1025'").toDate(),
             date);
    QCOMPARE(fx->scalar("select partener from doc where tip_doc='FactCI' and nr_doc='RUV1025'").toString(),
             "Feleac Impex SRL");

    // The date typed in the dialog dates the invoice.
    QDateTime typed;
    // The typed text "11.12.26 9:05" is read as day.month.two-digit-year hour:minute, giving
    // 2026-12-11 09:05. The invoice number has advanced to RUV1026 because RUV1025 now exists.
    fx->ui->onModal("TfrmEmitFactCI", [&](QDialog* d) {
        auto* dialog = static_cast<service::TfrmEmitFactCI*>(d);
        proposed = dialog->nrDoc();
        platform::DateBox* when = dialog->dataDocEdit();
        when->selectAll();
        QTest::keyClicks(when, "11.12.26 9:05");
        QTest::keyClick(when, Qt::Key_Return);
        typed = dialog->dataDoc();
        return test::pressOk(d);
    });
    w->facturaClient();
    QCOMPARE(proposed, "RUV1026");
    QCOMPARE(typed, QDateTime(QDate(2026, 12, 11), QTime(9, 5)));
    // Only the date part of the typed value is stored in data_doc.
    QCOMPARE(fx->scalar("select data_doc from doc where tip_doc='FactCI' and nr_doc='RUV1026'").toDate(),
             QDate(2026, 12, 11));
}

// Once issued, the invoice is shown in the e-invoice window, whatever its period was, unless the
// user unticks the box; the messages stay as they were.
void FollowUpTest::issuedInvoiceOpensItsEInvoice() {
    TfrmDevize_Auto* w = fx->open("10057");
    const QDate date = fx->estimateDate("10057");
    bool offered = false;
    fx->ui->onModal("TfrmEmitFactCI", [&](QDialog* d) {
        // isVisibleTo(d) checks that the checkbox would be shown inside the dialog, whether or not
        // the dialog itself is on screen.
        offered = static_cast<service::TfrmEmitFactCI*>(d)->openEInvoiceBox()->isVisibleTo(d);
        return test::pressOk(d);
    });
    w->facturaClient();
    QVERIFY(offered);
    // Opening the e-invoice window adds no message beyond the usual success text.
    QCOMPARE(fx->ui->texts(), QStringList({"S-a generat factura client : RUV1025 ! "}));
    auto* einvoices = platform::windows().get<platform::ListWindow>("TfrmEFactura");
    QVERIFY(einvoices && einvoices->isVisible());
    // The e-invoice list is positioned on the new invoice, dated like the estimate, in state
    // "negenerat".
    QCOMPARE(einvoices->dataset()->value("nr_doc").toString(), "RUV1025");
    QCOMPARE(einvoices->dataset()->value("data_doc").toDate(), date);
    QCOMPARE(einvoices->dataset()->value("stare").toString(), "negenerat");

    // Hidden first so that isVisible afterwards shows whether the second issue reopened it.
    einvoices->hide();
    fx->ui->onModal("TfrmEmitFactCI", [&](QDialog* d) {
        static_cast<service::TfrmEmitFactCI*>(d)->openEInvoiceBox()->setChecked(false);
        return test::pressOk(d);
    });
    w->facturaClient();
    // With the box unticked the invoice is still written; only the e-invoice window stays closed.
    QCOMPARE(fx->scalar("select count(*) from doc where tip_doc='FactCI' and nr_doc='RUV1026'").toInt(), 1);
    QVERIFY(!einvoices->isVisible());
}

void FollowUpTest::invoiceRefusedWithoutLines() {
    // Removes every line, materials and labour alike, which gives a different message from the
    // voucher refusal.
    fx->db.exec("delete from doc_poz where tip_doc='DevAuto' and nr_doc='10057'");
    TfrmDevize_Auto* w = fx->open("10057");
    const int before = count("FactCI");
    w->facturaClient();
    QCOMPARE(fx->ui->texts(), QStringList({"Devizulul nu are pozitii de materiale si/sau manopera!"}));
    QCOMPARE(count("FactCI"), before);
}

void FollowUpTest::generatorFailureWritesNothing() {
    TfrmDevize_Auto* w = fx->open("10057");
    fx->ui->onModal("TfrmEmitBCNIR", [&](QDialog* d) {
        // An internal order that does not exist makes generation fail after the dialog is
        // accepted.
        static_cast<service::TfrmEmitBCNIR*>(d)->comIntEdit()->setText("NU-EXISTA");
        return test::pressOk(d);
    });
    const int before = count("BC");
    w->bonDeConsum();
    // The failure is reported as an error naming the bad order; the busy state is still left, no
    // BC row remains and no success message is shown.
    QCOMPARE(fx->ui->messages.last().kind, "error");
    QVERIFY2(fx->ui->lastText().contains("NU-EXISTA"), qPrintable(fx->ui->lastText()));
    QCOMPARE(fx->ui->busyDepth, 0);
    QCOMPARE(count("BC"), before);
    QVERIFY(!fx->ui->texts("info").join("").contains("s-a generat"));
}

// Names which of the window's three datasets is put into edit state.
void FollowUpTest::issuingRefusedWhileTyping_data() {
    QTest::addColumn<QString>("dataset");
    QTest::newRow("header") << "header";
    QTest::newRow("material line") << "mat";
    QTest::newRow("labour line") << "manop";
}

// The routines read the saved estimate: while the header or a line is being typed (here a
// warehouse changed and not saved) nothing is issued.
void FollowUpTest::issuingRefusedWhileTyping() {
    QFETCH(QString, dataset);
    TfrmDevize_Auto* w = fx->open("10057");
    // Maps the row's name onto the matching dataset; anything other than "header" or "mat" selects
    // dsManop.
    Dataset* ds = dataset == "header" ? w->dsDoc() : dataset == "mat" ? w->dsMat() : w->dsManop();
    // edit() must succeed, otherwise the test would not prove anything about an editing dataset.
    QVERIFY(ds->edit());
    // Only the header gets a changed value; the line datasets are just put into edit state without
    // changes.
    if (dataset == "header")
        test::set(*ds, "magazie_sursa", "M2");
    const int vouchers = count("BC"), invoices = count("FactCI");
    fx->ui->onModal("TfrmEmitBCNIR", test::pressOk);
    fx->ui->onModal("TfrmEmitFactCI", test::pressOk);
    w->bonDeConsum();
    w->facturaClient();
    // One "Tastati Commit sau RollBack" per call, no dialog opened, and the dataset is neither
    // posted nor cancelled by the refusal.
    QCOMPARE(fx->ui->texts(), QStringList({"Tastati Commit sau RollBack", "Tastati Commit sau RollBack"}));
    QVERIFY(fx->ui->modalShown.isEmpty());
    QVERIFY(ds->isEditing());
    QCOMPARE(count("BC"), vouchers);
    QCOMPARE(count("FactCI"), invoices);
}

// An empty number and one made only of spaces must both be refused, so the check trims blanks
// before testing for emptiness.
void FollowUpTest::blankNumberRefused_data() {
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("number");
    QTest::newRow("voucher, empty") << "TfrmEmitBCNIR"
                                    << "";
    QTest::newRow("invoice, blanks") << "TfrmEmitFactCI"
                                     << "   ";
}

// A number emptied in the dialog is refused at its OK; the dialog stays and nothing is issued.
void FollowUpTest::blankNumberRefused() {
    QFETCH(QString, dialog);
    QFETCH(QString, number);
    TfrmDevize_Auto* w = fx->open("10057");
    bool stayed = false;
    fx->ui->onModal(dialog, [&](QDialog* d) {
        // qobject_cast yields null for the invoice dialog, which then takes the static_cast
        // branch, so one handler serves both rows.
        auto* voucher = qobject_cast<service::TfrmEmitBCNIR*>(d);
        (voucher ? voucher->nrDocEdit() : static_cast<service::TfrmEmitFactCI*>(d)->nrDocEdit())
            ->setText(number);
        const int result = test::pressOk(d);
        // Read right after pressOk: a dialog still visible means OK was refused instead of closing
        // it.
        stayed = d->isVisible();
        return result;
    });
    // Picks the document type that the selected dialog would write.
    const int before = count(dialog == "TfrmEmitBCNIR" ? "BC" : "FactCI");
    if (dialog == "TfrmEmitBCNIR")
        w->bonDeConsum();
    else
        w->facturaClient();
    QVERIFY(stayed);
    QCOMPARE(fx->ui->texts(), QStringList({"Completati numarul documentului!"}));
    QCOMPARE(count(dialog == "TfrmEmitBCNIR" ? "BC" : "FactCI"), before);
}

void FollowUpTest::generariMenu() {
    TfrmDevize_Auto* w = fx->open("10057");
    // The first action of generariMenu carries the "Generare" submenu, whose entries must be
    // exactly these two, in this order.
    QMenu* generare = w->generariMenu()->actions().value(0)->menu();
    QVERIFY(generare);
    QCOMPARE(generare->title(), "Generare");
    QStringList entries;
    for (QAction* a : generare->actions())
        entries << a->text();
    QCOMPARE(entries, QStringList({"Bon de Consum", "Factura Client"}));
    // Triggering "Bon de Consum" must lead to the voucher dialog, recorded in modalShown.
    generare->actions().at(0)->trigger();
    QCOMPARE(fx->ui->modalShown, QStringList({"TfrmEmitBCNIR"}));
}

// The period is typed as a whole date; text that is no date is refused and the last date stays,
// so the list is never searched from a date nobody typed.
void FollowUpTest::searchDateIsTypedWhole() {
    auto* search = platform::windows().get<service::TfrmDevize_Auto_Cauta>("TfrmDevize_Auto_Cauta");
    search->show();
    platform::DateBox* from = search->fromDate();
    // The cases run in order on one DateBox, so each kept date depends on the cases before it.
    // "1.3.26" becomes 01.03.2026, "15.01.2026" replaces it, then the impossible 31 February, the
    // word "ieri" and empty text all leave 15.01.2026; only the first two of these three raise a
    // warning.
    const struct {
        QString typed;
        QDate kept;
        bool refused;
    } cases[] = {{"1.3.26", QDate(2026, 3, 1), false},
                 {"15.01.2026", QDate(2026, 1, 15), false},
                 {"31.02.2026", QDate(2026, 1, 15), true},
                 {"ieri", QDate(2026, 1, 15), true},
                 {"", QDate(2026, 1, 15), false}};
    for (const auto& c : cases) {
        fx->ui->clear();
        from->setFocus();
        from->selectAll();
        QTest::keyClicks(from, c.typed);
        QTest::keyClick(from, Qt::Key_Return);
        QCOMPARE(from->date(), c.kept);
        // Whatever was typed, the box shows the kept date reformatted as dd.MM.yyyy.
        QCOMPARE(from->text(), c.kept.toString("dd.MM.yyyy"));
        QCOMPARE(fx->ui->texts("warning").size(), c.refused ? 1 : 0);
        // A refusal warning quotes the rejected text.
        if (c.refused)
            QVERIFY2(fx->ui->lastText().contains(c.typed), qPrintable(fx->ui->lastText()));
    }
    // The list is searched from the last accepted date, 2026-01-15.
    search->search();
    Dataset* ds = search->dataset();
    const int listed =
        fx->scalar("select count(*) from doc where tip_doc='DevAuto' and data_doc >= '2026-01-15'").toInt();
    QCOMPARE(ds->recordCount(), listed);
}

void FollowUpTest::searchReopensFromDocumentDays() {
    auto* search = platform::windows().get<service::TfrmDevize_Auto_Cauta>("TfrmDevize_Auto_Cauta");
    // Before the first show, the picker holds the placeholder date.
    QCOMPARE(search->fromDate()->date(), service::TfrmDevize_Auto_Cauta::placeholderDate());
    search->show();
    // Showing resets the start to 2026-12-12 minus documentDays; with documentDays at 30 that is
    // 2026-11-12.
    const QDate from = QDate(2026, 12, 12).addDays(-core::session().documentDays);
    QCOMPARE(core::session().documentDays, 30);
    QCOMPARE(search->fromDate()->date(), from);
    Dataset* ds = search->dataset();
    const int recent = fx->scalar("select count(*) from doc where tip_doc='DevAuto' and data_doc >= '" +
                                  from.toString(Qt::ISODate) + "'")
                           .toInt();
    QCOMPARE(ds->recordCount(), recent);
    QCOMPARE(ds->recNo(), recent); // the last row is current
    // Counter format "Inreg.<current> din <total>"; here both equal the row count.
    QCOMPARE(search->counterLabel()->text(), QString("Inreg.%1 din %1").arg(recent));

    // An older date lists more; reopening lists from the document days again while the picker
    // keeps the older date.
    search->fromDate()->setDate(QDate(2026, 1, 1));
    search->search();
    QVERIFY(ds->recordCount() > recent);
    search->hide();
    search->show();
    QCOMPARE(ds->recordCount(), recent);
    QCOMPARE(search->fromDate()->date(), QDate(2026, 1, 1));

    // The quick filter: column chosen, text as typed followed by anything, without regard to
    // case; % and _ typed are wildcards.
    search->filterColumn()->setCurrentText("partener");
    // Both inputs must narrow the list to the single estimate 10057: one with surrounding spaces
    // and other case, one with _ standing for a character.
    for (const char* typed : {"  feleac ", "f_leac"}) {
        search->filterEdit()->setText(typed);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value("nr_doc").toString(), "10057");
    }
    // A backslash followed by a percent sign must match no row.
    search->filterEdit()->setText("\\%");
    QCOMPARE(ds->recordCount(), 0);

    // "Editeaza" opens the current estimate in the estimate window.
    search->filterEdit()->clear();
    // Makes 10057 the current row, since editeaza opens the current estimate.
    QVERIFY(ds->locate({{"nr_doc", "10057"}}));
    // Accepts only if the estimate window loaded 10057 together with its material lines.
    fx->ui->onModal("TfrmDevize_Auto", [](QDialog* d) {
        auto* w = static_cast<TfrmDevize_Auto*>(d);
        return w->dsDoc()->value("nr_doc").toString() == "10057" && !w->dsMat()->isEmpty()
                   ? int(QDialog::Accepted)
                   : int(QDialog::Rejected);
    });
    search->editeaza();
    QCOMPARE(fx->ui->modalShown, QStringList({"TfrmDevize_Auto"}));
    auto* w = fx->window();
    QCOMPARE(w->dsDoc()->value("nr_doc").toString(), "10057");
    // The search window counts its own list, whatever the estimate window holds.
    QVERIFY(recent > 1);
    QCOMPARE(search->counterLabel()->text(), QString("Inreg.%1 din %2").arg(ds->recNo()).arg(recent));
    // Closing the search window closes the estimate's datasets.
    search->close();
    QVERIFY(!w->dsDoc()->isOpen() && !w->dsMat()->isOpen());
}

// With every DevAuto estimate deleted, editeaza must still open the estimate window with an open,
// empty dsDoc that accepts an insert; the handler cancels that insert and rejects.
void FollowUpTest::editeazaOnEmptyList() {
    fx->db.exec("delete from doc where tip_doc='DevAuto'");
    auto* search = platform::windows().get<service::TfrmDevize_Auto_Cauta>("TfrmDevize_Auto_Cauta");
    search->show();
    QVERIFY(search->dataset()->isEmpty());
    bool ready = false;
    fx->ui->onModal("TfrmDevize_Auto", [&](QDialog* d) {
        auto* w = static_cast<TfrmDevize_Auto*>(d);
        ready = w->dsDoc()->isOpen() && w->dsDoc()->isEmpty() && w->dsDoc()->insert();
        w->dsDoc()->cancel();
        return int(QDialog::Rejected);
    });
    search->editeaza();
    QVERIFY(ready);
}

void FollowUpTest::analysisWritesThePeriod() {
    // Emptying data_list makes the search create the parameter row itself.
    fx->db.exec("delete from data_list");
    auto* analysis = platform::windows().get<service::TfrmAnaliza_DevAuto>("TfrmAnaliza_DevAuto");
    analysis->show();
    // Default period: the 30 days up to 2026-12-12.
    QCOMPARE(analysis->startDate()->date(), QDate(2026, 12, 12).addDays(-30));
    QCOMPARE(analysis->endDate()->date(), QDate(2026, 12, 12));
    analysis->startDate()->setDate(QDate(2026, 12, 1));
    analysis->search();
    // One row holding the chosen start and the default end.
    QCOMPARE(fx->scalar("select count(*) || ' ' || min(data_incep) || ' ' || min(data_sf) from data_list")
                 .toString(),
             "1 2026-12-01 2026-12-12");
    Dataset* ds = analysis->dataset();
    const int lines = fx->scalar("select count(*) from doc_poz where tip_doc='DevAuto' and data_doc between "
                                 "'2026-12-01' and '2026-12-12'")
                          .toInt();
    QVERIFY(lines > 0);
    QCOMPARE(ds->recordCount(), lines);
    // Field captions differ from field names: loc is shown as "atelier" and com_int_doc as
    // "com_int".
    QCOMPARE(ds->field("loc").caption, "atelier");
    QCOMPARE(ds->field("com_int_doc").caption, "com_int");
    // Each line's cant*pret is cast to numeric(18,2) before summing; the footer shows that total
    // formatted with "##,###.##".
    const QVariant sum =
        fx->scalar("select sum(cast(cant*pret as numeric(18,2))) from doc_poz where tip_doc='DevAuto' "
                   "and data_doc between '2026-12-01' and '2026-12-12'");
    QCOMPARE(analysis->grid()->footerText("val_poz"), platform::formatValue(sum.toDouble(), "##,###.##"));

    // A second search edits the same row.
    analysis->endDate()->setDate(QDate(2026, 12, 5));
    analysis->search();
    QCOMPARE(fx->scalar("select count(*) || ' ' || min(data_sf) from data_list").toString(), "1 2026-12-05");
    QVERIFY(ds->recordCount() < lines);

    // Grouping by estimate keeps a footer per group.
    analysis->grid()->setGroupBy({"nr_doc"});
    platform::DatasetModel* model = analysis->grid()->model();
    int footers = 0;
    for (int r = 0; r < model->rowCount(); ++r)
        if (model->rowKind(r) == platform::DatasetModel::GroupFooter) {
            ++footers;
            QVERIFY(!model->index(r, ds->fieldIndex("val_poz")).data().toString().isEmpty());
        }
    QCOMPARE(footers,
             fx->scalar("select count(distinct nr_doc) from doc_poz where tip_doc='DevAuto' and data_doc "
                        "between '2026-12-01' and '2026-12-05'")
                 .toInt());
    // The layout window opens on this grid under its name, without being modal.
    core::registerGridStyleWindow();
    analysis->layoutButton()->click();
    auto* styles = platform::windows().get<core::TfrmGridStyle>("TfrmGridStyle");
    QVERIFY(styles && styles->isVisible() && !styles->isModal());
    QCOMPARE(styles->gridName(), "analiza_devize_auto");
    QCOMPARE(styles->grid(), analysis->grid());
    // "&Deschide" before any export does nothing.
    analysis->openLastExport();
    QVERIFY(fx->ui->shellCalls.isEmpty());
    QCOMPARE(analysis->lastExportLabel()->text(), "----");
}

// data_list has no key: the window names its one row by what it holds, sets the period and
// leaves the other parameters (a rate with its decimals, through the ODBC connection) as they were.
void FollowUpTest::analysisEditsTheOneRowOfParameters() {
    // Presets the one row with a currency, a rate with four decimals and data_incep_f, leaving
    // data_incep null.
    fx->db.exec("update data_list set moneda_raportare = 'EUR', curs_raportare = 4.9731, data_incep_f = "
                "'2020-01-01', data_incep = null");
    auto* analysis = platform::windows().get<service::TfrmAnaliza_DevAuto>("TfrmAnaliza_DevAuto");
    analysis->show();
    analysis->startDate()->setDate(QDate(2026, 12, 1));
    analysis->search();
    // No message may appear; printing the texts on failure shows what went wrong.
    QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
    // Only the period fields change; the rate keeps all four decimals and the other values stay.
    QCOMPARE(
        fx->scalar("select string_agg(concat_ws(' ', data_incep, data_sf, moneda_raportare, curs_raportare, "
                   "data_incep_f), ';') from data_list")
            .toString(),
        "2026-12-01 2026-12-12 EUR 4.9731 2020-01-01");
    const int lines = fx->scalar("select count(*) from doc_poz where tip_doc='DevAuto' and data_doc between "
                                 "'2026-12-01' and '2026-12-12'")
                          .toInt();
    QVERIFY(lines > 0);
    QCOMPARE(analysis->dataset()->recordCount(), lines);
}

// "E&xportGrid" writes what the grid shows: a hidden column left out, a moved one in its
// place, the captions and the texts as shown.
void FollowUpTest::analysisExportMatchesTheGrid() {
    // The temporary directory and the exported file are removed when the test ends.
    QTemporaryDir dir;
    auto* analysis = platform::windows().get<service::TfrmAnaliza_DevAuto>("TfrmAnaliza_DevAuto");
    analysis->show();
    analysis->startDate()->setDate(QDate(2026, 12, 1));
    analysis->search();
    platform::DataGrid* grid = analysis->grid();
    Dataset* ds = analysis->dataset();
    // Hides "tip" and moves "partener" to the first visual position, so the export must follow the
    // view, not the dataset order.
    grid->setColumnVisible("tip", false);
    QHeaderView* header = grid->view()->horizontalHeader();
    header->moveSection(header->visualIndex(ds->fieldIndex("partener")), 0);
    // Queued answer for the save-file prompt: a path without extension, to which ".csv" is added,
    // as the expected file name shows.
    fx->ui->fileAnswers << dir.filePath("analiza");
    // The handler chooses CSV, clicks "E&xporta" and returns whatever result that click left on
    // the dialog.
    fx->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
        auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
        dialog->setFormat(core::ExportFormat::Csv);
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text() == "E&xporta")
                b->click();
        return d->result();
    });
    for (QPushButton* b : analysis->findChildren<QPushButton*>())
        if (b->text() == "E&xportGrid")
            b->click();
    const QString file = dir.filePath("analiza.csv");
    QCOMPARE(analysis->lastExportLabel()->text(), file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
    // SkipEmptyParts drops the empty piece after the final newline, so the lines are exactly the
    // header plus one per record.
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + ds->recordCount());
    platform::DatasetModel* model = grid->model();
    // Builds the expected line from the view: sections in visual order, hidden ones skipped, each
    // value quoted and joined by ';'; row -1 yields the header captions.
    const auto shown = [&](int row) {
        QStringList cells;
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (!header->isSectionHidden(c))
                cells << "\"" +
                             (row < 0 ? model->headerData(c, Qt::Horizontal) : model->index(row, c).data())
                                 .toString() +
                             "\"";
        }
        return cells.join(';'); // the decimal separator is a comma
    };
    QCOMPARE(lines[0], shown(-1));
    // After the move, partener comes first and data_doc second; tip is absent and loc appears
    // under its caption "atelier".
    QVERIFY(lines[0].startsWith("\"partener\";\"data_doc\""));
    QVERIFY(!lines[0].contains("\"tip\""));
    QVERIFY(lines[0].contains("\"atelier\""));
    for (int r = 0; r < ds->recordCount(); ++r)
        QCOMPARE(lines[1 + r], shown(r));
    analysis->openLastExport();
    // After an export, opening passes the written file to the shell with the "Open" verb.
    QCOMPARE(fx->ui->shellCalls, (QList<QPair<QString, QString>>{{"Open", file}}));
}

void FollowUpTest::menuEntries() {
    core::TfrmMenuService menu;
    // "Devize Auto" creates the estimate window without showing it and shows the search window;
    // "Analiza Devize Auto" shows the analysis window.
    menu.dispatch("Devize Auto");
    QVERIFY(platform::windows().exists("TfrmDevize_Auto"));
    QVERIFY(platform::windows().window("TfrmDevize_Auto_Cauta")->isVisible());
    QVERIFY(!platform::windows().window("TfrmDevize_Auto")->isVisible());
    menu.dispatch("Analiza Devize Auto");
    QVERIFY(platform::windows().window("TfrmAnaliza_DevAuto")->isVisible());
}

// QTEST_MAIN supplies main() with a QApplication; the .moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(FollowUpTest)
#include "FollowUpTest.moc"
