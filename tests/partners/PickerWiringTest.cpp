/*
 * Drives each window that asks for a partner through its pick button or grid cell button, and
 * answers the partner list modal through the fixture's onModal hook. Each test checks both the
 * value written into the caller's dataset and the role label the list showed. initTestCase
 * registers the service, vehicles, partners and registry windows once for the whole run. init then
 * gives every test a fresh CoreFixture and issuer session and empties roles, which pickBy appends
 * to each time the list opens. A test queues its answer with pickBy before the click, so the
 * handler is already waiting when the modal opens.
 */
#include "core/data/TdmZelto.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartener.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "registry/Windows.h"
#include "service/Windows.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/internal/InternalOrders.h"
#include "service/internal/OrderSearch.h"
#include "service/orders/TfrmCom_int_Service.h"
#include "support/CoreFixture.h"
#include "vehicles/Windows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace platform;
using partners::TfrmPartener;

// Every window that waits for a partner picks it from the partner list, as the program
// registers its windows, naming its role.
class PickerWiringTest : public QObject {
    Q_OBJECT
private slots:
    // Registration runs once, before init creates any fixture; afterwards windows() hands these
    // windows back by name in every test.
    void initTestCase() {
        service::registerWindows();
        vehicles::registerWindows();
        partners::registerWindows();
        registry::registerWindows();
    }
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        // An issuer session is loaded for each test, and roles is emptied so a test's final
        // comparison counts only the list openings of that test.
        core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
        roles.clear();
    }
    void cleanup() { fixture.reset(); }

    void estimateCustomerAndInsurer();
    void insurerOfAnEstimateWithoutItsExtension();
    void serviceOrderCustomer();
    void internalOrderCustomer();
    void vehicleOwnerAndUser();
    void insurerOfATariff();

private:
    // The list answers with the first partner whose name contains `piece` (or cancels).
    void pickBy(const QString& piece, bool ok = true) {
        // The role label is recorded before the search, so a cancelled pick still adds its role to
        // roles.
        fixture->ui->onModal("TfrmPartener", [this, piece, ok](QDialog* d) {
            auto* list = static_cast<TfrmPartener*>(d);
            roles << list->roleLabel()->text();
            // The Position::Mijloc search mode lets a piece from inside the name, such as
            // "logistic", find the partner.
            list->setSearch(piece, TfrmPartener::Position::Mijloc);
            list->search();
            // With ok false the handler returns Rejected without touching the OK button, which is
            // how a cancelled pick is simulated.
            if (!ok)
                return int(QDialog::Rejected);
            list->okButton()->click();
            // The dialog's own result after OK is returned, so the test sees whatever OK set
            // rather than a forced Accepted.
            return d->result();
        });
    }
    ListWindow* list(const QString& name) { return windows().get<ListWindow>(name); }

    std::unique_ptr<test::CoreFixture> fixture;
    // Role labels in the order the list opened; a window that sets no role adds an empty string.
    QStringList roles;
};

void PickerWiringTest::estimateCustomerAndInsurer() {
    auto* w = windows().get<service::TfrmDevize_Auto>("TfrmDevize_Auto");
    const QString nr = fixture->db.scalar("select min(nr_doc) from doc_devauto").toString();
    w->openEstimate(
        fixture->db.scalar("select data_doc from doc_devauto where nr_doc = '" + nr + "'").toDate(),
        "DevAuto", nr);
    w->show();
    // Two partner pick buttons are expected: index 0 fills the document's customer on dsDoc, index
    // 1 the insurer on dsDocDevauto.
    const QList<QToolButton*> buttons = w->findChildren<QToolButton*>("pick_TfrmPartener");
    QCOMPARE(buttons.size(), 2);
    QVERIFY(buttons[0]->isVisibleTo(w));
    // A new estimate's customer, found by a piece of the name.
    QVERIFY(w->dsDoc()->insert());
    pickBy("logistic");
    buttons[0]->click();
    QCOMPARE(w->dsDoc()->value("partener").toString(), QString("Transilvania Logistic SRL"));
    w->dsDoc()->cancel();
    // The insurer of a saved one; a cancelled pick changes nothing.
    pickBy("groupama");
    buttons[1]->click();
    QCOMPARE(w->dsDocDevauto()->value("asigurator").toString(), QString("Groupama Asigurări SA"));
    // Posting stores the first insurer; the cancelled pick that follows must leave dsDocDevauto in
    // Browse and the stored insurer unchanged.
    QVERIFY(w->dsDocDevauto()->post());
    pickBy("omniasig", false);
    buttons[1]->click();
    QCOMPARE(w->dsDocDevauto()->state(), DatasetState::Browse);
    QCOMPARE(fixture->db.scalar("select asigurator from doc_devauto where nr_doc = '" + nr + "'").toString(),
             QString("Groupama Asigurări SA"));
    // Three openings: the customer, then two insurer picks, one of them cancelled but still
    // recorded.
    QCOMPARE(roles, (QStringList{"client", "asigurator", "asigurator"}));
}

// An estimate without its insurance row gets one when its insurer is chosen, with the order's
// odometer reading; an estimate not yet saved has nothing to hang it on and is told so before
// the list opens.
void PickerWiringTest::insurerOfAnEstimateWithoutItsExtension() {
    const QString nr = "10058";
    // Deleting only the extension row, while its doc row stays, leaves dsDocDevauto open but empty
    // for this estimate.
    fixture->db.exec("delete from doc_devauto where tip_doc = 'DevAuto' and nr_doc = '" + nr + "'");
    auto* w = windows().get<service::TfrmDevize_Auto>("TfrmDevize_Auto");
    w->openEstimate(
        fixture->db.scalar("select data_doc from doc where tip_doc = 'DevAuto' and nr_doc = '" + nr + "'")
            .toDate(),
        "DevAuto", nr);
    w->show();
    Dataset* ext = w->dsDocDevauto();
    QVERIFY(ext->isOpen() && ext->isEmpty());
    QToolButton* insurer = w->findChildren<QToolButton*>("pick_TfrmPartener").value(1);
    QVERIFY(insurer);
    pickBy("omniasig", false);
    insurer->click();
    // A cancelled pick must not start an insert on the empty extension.
    QVERIFY(ext->isEmpty() && !ext->isEditing()); // nothing chosen, nothing made
    pickBy("groupama");
    insurer->click();
    QCOMPARE(ext->state(), DatasetState::Insert);
    QCOMPARE(ext->value("asigurator").toString(), QString("Groupama Asigurări SA"));
    // km_bord must equal the reading of the internal order joined through doc.com_int.
    QCOMPARE(ext->value("km_bord"), fixture->db.scalar("select c.km_bord from com_int c join doc d on "
                                                       "d.com_int = c.com_int where d.tip_doc = 'DevAuto' "
                                                       "and d.nr_doc = '" +
                                                       nr + "'"));
    QVERIFY(ext->post());
    QCOMPARE(fixture->db.scalar("select asigurator from doc_devauto where nr_doc = '" + nr + "'").toString(),
             QString("Groupama Asigurări SA"));
    QVERIFY(fixture->ui->texts("error").isEmpty());

    // With dsDoc inserting, the insurer button only shows the message: no modal opens, ext is not
    // edited and no role is added, so roles ends with two entries.
    QVERIFY(w->dsDoc()->insert());
    // Recorded texts are cleared so the next comparison sees only the message from this click.
    fixture->ui->clear();
    insurer->click();
    QCOMPARE(fixture->ui->texts(),
             QStringList{"Salvati intai antetul devizului, apoi alegeti asiguratorul."});
    QVERIFY(fixture->ui->modalShown.isEmpty());
    QVERIFY(!ext->isEditing());
    w->dsDoc()->cancel();
    QCOMPARE(roles, (QStringList{"asigurator", "asigurator"}));
}

void PickerWiringTest::serviceOrderCustomer() {
    auto* w = windows().get<service::TfrmCom_int_Service>("TfrmCom_int_Service");
    w->show();
    pickBy("bardi");
    QVERIFY(w->ordersGrid()->pressCellButton("partener"));
    QCOMPARE(w->orders()->value("partener").toString(), QString("Bardi Auto SRL"));
    QCOMPARE(roles, QStringList{"client"});
}

void PickerWiringTest::internalOrderCustomer() {
    ListWindow* w = list("TfrmCom_int");
    w->show();
    service::OrderSearch* search = service::orderSearch(*w);
    search->textEdit()->setText("SDV-2026");
    search->allOrdersChoice()->setChecked(true);
    service::searchOrders(*w);
    // The order is searched by its text with the all-orders choice checked, so locate can find it
    // in the list's dataset.
    QVERIFY(w->dataset()->locate({{"com_int", "SDV-2026"}}));
    pickBy("bardi");
    QVERIFY(w->grid()->pressCellButton("partener"));
    QCOMPARE(w->dataset()->value("partener").toString(), QString("Bardi Auto SRL"));
    QCOMPARE(roles, QStringList{"client"});
}

void PickerWiringTest::vehicleOwnerAndUser() {
    // The estimate names its role first: the owner's pick must not show it.
    windows().get<TfrmPartener>("TfrmPartener")->setPickRole("client");
    ListWindow* cards = list("TfrmFisa_Auto");
    cards->show();
    QVERIFY(cards->dataset()->locate({{"id_auto", "FA00001"}}));
    pickBy("Someș Trans");
    QVERIFY(cards->grid()->pressCellButton("proprietar"));
    pickBy("Cetate");
    QVERIFY(cards->grid()->pressCellButton("utilizator"));
    QVERIFY(cards->dataset()->post());
    QCOMPARE(fixture->db.scalar(
                 "select proprietar || ' / ' || utilizator from fisa_auto where id_auto = 'FA00001'"),
             QVariant("Someș Trans SRL / Cetate Curier SRL"));
    QCOMPARE(roles, (QStringList{"", ""}));
}

void PickerWiringTest::insurerOfATariff() {
    ListWindow* w = list("TfrmTarif_Asigurator");
    w->show();
    Dataset* ds = w->dataset();
    QVERIFY(ds->locate({{"tip_operatie", "Mecanica"}, {"gr_pret_manopera_service", "Autoturisme mici"}}));
    const QString before = ds->value("asigurator").toString();
    // "Ok" on an empty list hands back no partner: the tariff keeps its insurer.
    fixture->ui->onModal("TfrmPartener", [this](QDialog* d) {
        auto* list = static_cast<TfrmPartener*>(d);
        roles << list->roleLabel()->text();
        list->okButton()->click();
        return d->result();
    });
    QVERIFY(w->grid()->pressCellButton("asigurator"));
    QCOMPARE(ds->value("asigurator").toString(), before);
    QCOMPARE(ds->state(), DatasetState::Browse);
    // The prefix picked always differs from the current insurer's, so the startsWith check after
    // the pick passes only if the value changed.
    const QString other = before.startsWith("Omniasig") ? "Allianz" : "Omniasig";
    pickBy(other);
    QVERIFY(w->grid()->pressCellButton("asigurator"));
    QVERIFY(ds->value("asigurator").toString().startsWith(other));
    QCOMPARE(roles, (QStringList{"asigurator", "asigurator"}));
    // The edit is cancelled so the tariff row is not saved.
    ds->cancel();
}

QTEST_MAIN(PickerWiringTest)
#include "PickerWiringTest.moc"
