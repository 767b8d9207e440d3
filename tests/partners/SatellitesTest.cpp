/*
 * Opens the partner editor's satellite list windows the way a user does, by loading a partner into
 * the editor and then showing the list or pressing the editor's button. It checks what each window
 * shows, the defaults of new rows, what its pickers offer and write, its guards on close and what
 * reaches the database. Each test gets a fresh zeltoSession fixture, and cleanup destroys every
 * window before dropping it, so no loaded partner or open edit passes to the next test.
 * Data-driven tests pair a _data function of rows with a body that fetches them, and database
 * results are read back as text through db().
 */
#include "partners/Satellites.h"
#include "PartnerTestSupport.h"
#include "company/Windows.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExport.h"
#include "core/grid/GridPrinting.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/RecordNavigator.h"
#include "registry/Windows.h"
#include "report/PdfProbe.h"
#include "report/ReportEngine.h"
#include "support/CoreFixture.h"
#include "support/GridTyping.h"
#include "support/ListWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace platform;
using partners::TfrmPartenerForma;
using test::choose;
using test::list;
using test::partnerEditor;
using test::sqlText;
using test::values;

namespace {

// The demo partner most tests load; the partener column of every satellite row it owns is compared
// against this exact name.
const QString kFleet = "Transilvania Logistic SRL";

} // namespace

// The partner's satellite windows, reached from the partner editor as a user reaches them.
class SatellitesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { test::registerPartnerWindows(); }
    void init() { fixture = test::zeltoSession(); }
    void cleanup() {
        // Windows are destroyed while the fixture they were opened under still exists, and before
        // the next test shows them again.
        windows().destroyAll();
        fixture.reset();
    }

    void editorButtonsOpenTheirWindows_data();
    void editorButtonsOpenTheirWindows();
    void everyListBelongsToTheEditorsPartner();
    void followersFollowTheEditorsRow();
    void newRowsTakeTheirDefaults_data();
    void newRowsTakeTheirDefaults();
    void contactLineFollowsTheHighestOne();
    void pickers_data();
    void pickers();
    void accountPickerOffersTheRowsCurrencyAndPrefix();
    void salesAgentOfAWorkPointIsACommissionAgent();
    void bankAccountIbanWarnsButSaves_data();
    void bankAccountIbanWarnsButSaves();
    void closingGuards_data();
    void closingGuards();
    void ftpPasswordsNeverLeaveTheGrid();
    void insolvencyNoteTakesIssuerAndDate();
    void turnoverChangesAreLogged();
    void editorFieldWindowsEditTheEditorsRow();

private:
    // The satellite window shown for a partner loaded in the editor, as on screen.
    ListWindow* openFor(const QString& window, const QString& partner) {
        // The editor is loaded before the list is shown, because a list that does not follow the
        // editor takes its partner when shown.
        partnerEditor()->load(partner);
        ListWindow* w = list(window);
        w->show();
        return w;
    }
    // Returns the scalar as text, so booleans and numbers compare as the database renders them,
    // such as "f" or "4".
    QString db(const QString& sql) const { return fixture->db.scalar(sql).toString(); }

    std::unique_ptr<test::CoreFixture> fixture;
};

void SatellitesTest::editorButtonsOpenTheirWindows_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("modal");
    // modal tells whether the button runs its window as a modal, recorded in modalShown, or shows
    // it modeless and leaves it visible.
    QTest::newRow("work points") << "Puncte de Lucru"
                                 << "TfrmPartener_Punct_Lucru_Partener" << true;
    QTest::newRow("company accounts") << "Banca mea la Partener"
                                      << "TfrmPartener_Eu_Banca" << true;
    QTest::newRow("bank accounts") << "Conturi Bancare"
                                   << "TfrmPartener_Banca" << true;
    QTest::newRow("contacts") << "Persoane de Contact"
                              << "TfrmPartenerContact" << true;
    QTest::newRow("accounts") << "Conturi Contabile"
                              << "TfrmPartenerConta" << true;
    QTest::newRow("ftp") << "Adrese FTP"
                         << "TfrmPartenerFtpUser" << true;
    QTest::newRow("insolvency") << "Bonitate"
                                << "TfrmClienti_Nesolvabili" << true;
    QTest::newRow("other information") << "Alte Informatii"
                                       << "Tfrmpartener_AlteInformatii" << false;
    QTest::newRow("reporting name") << "Partener Raportare"
                                    << "TfrmPartenerRaportare" << false;
    QTest::newRow("turnover") << "Cifra de Afaceri"
                              << "TfrmPartenerCifraAfaceri" << false;
}

void SatellitesTest::editorButtonsOpenTheirWindows() {
    QFETCH(QString, button);
    QFETCH(QString, window);
    QFETCH(bool, modal);
    partnerEditor()->load(kFleet);
    auto* b = partnerEditor()->findChild<QPushButton*>(button);
    QVERIFY2(b, qPrintable(button));
    b->click();
    // A modal window is expected in modalShown and hidden after the click; a modeless one is
    // expected visible and never recorded.
    QCOMPARE(fixture->ui->modalShown, modal ? QStringList{window} : QStringList{});
    QCOMPARE(windows().window(window)->isVisible(), !modal);
}

// Each list shows its table's rows of the editor's partner (the withdrawn ones hidden).
void SatellitesTest::everyListBelongsToTheEditorsPartner() {
    for (const ListDescriptor& d : partners::satelliteDescriptors()) {
        // Descriptors with no owner window are not tied to the editor and are skipped.
        if (d.owner.window.isEmpty())
            continue;
        ListWindow* w = openFor(d.windowName, kFleet);
        Dataset* ds = w->dataset();
        QVERIFY2(ds->isOpen(), qPrintable(d.windowName));
        // Tables with a discontinued column count only active rows, matching the list that hides
        // withdrawn ones.
        const bool hasInactive = ds->fieldIndex("discontinued") >= 0;
        // For such a table the query reads "select count(*) from <table> where partener = <quoted
        // name> and not discontinued"; otherwise the suffix is empty.
        const int expected =
            fixture->db
                .scalar(QString("select count(*) from %1 where partener = %2%3")
                            .arg(d.table, sqlText(kFleet), hasInactive ? " and not discontinued" : ""))
                .toInt();
        QCOMPARE(ds->recordCount(), expected);
        // Besides the count, every row shown must belong to kFleet.
        for (const QString& partner : values(ds, "partener"))
            QCOMPARE(partner, kFleet);
    }
    // The demo's fleet customer has its two work points and two contacts.
    QCOMPARE(values(openFor("TfrmPartener_Punct_Lucru_Partener", kFleet)->dataset(), "partener_punct_lucru"),
             QStringList({"Depozit Jucu", "Sediu"}));
    QCOMPARE(values(openFor("TfrmPartenerContact", kFleet)->dataset(), "persoana_contact"),
             QStringList({"Moldovan Călin", "Pop Ioana"}));
}

// A list that follows the editor moves with it; the others keep the partner they were shown for
// until they are shown again.
void SatellitesTest::followersFollowTheEditorsRow() {
    Dataset* contacts = openFor("TfrmPartenerContact", kFleet)->dataset();
    // Contacts follow the editor while bank accounts do not, which the next checks tell apart.
    Dataset* banks = openFor("TfrmPartener_Banca", kFleet)->dataset();
    QCOMPARE(values(contacts, "partener").value(0), kFleet);
    partnerEditor()->load("Someș Trans SRL");
    // Loading another partner into the editor moves the contacts at once, while the bank list
    // keeps kFleet.
    QCOMPARE(values(contacts, "persoana_contact"), QStringList{"Szabó Attila"});
    QCOMPARE(values(banks, "partener").value(0), kFleet);
    // Hiding and showing the bank list again reloads it for the partner now in the editor.
    list("TfrmPartener_Banca")->hide();
    list("TfrmPartener_Banca")->show();
    QCOMPARE(values(banks, "partener").value(0), QString("Someș Trans SRL"));

    // A partner being typed has nothing yet.
    QVERIFY(partnerEditor()->dataset()->insert());
    QVERIFY(contacts->isEmpty());
}

void SatellitesTest::newRowsTakeTheirDefaults_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("work point") << "TfrmPartener_Punct_Lucru_Partener" << QVariantMap{{"partener", kFleet}};
    // The contact row also takes the next line number, 3 after the two demo contacts, and a fixed
    // data_ins.
    QTest::newRow("contact") << "TfrmPartenerContact"
                             << QVariantMap{
                                    {"partener", kFleet}, {"scv", 3}, {"data_ins", QDate(2026, 12, 12)}};
    // A new bank account starts neither discontinued nor marked as the default account.
    QTest::newRow("bank account") << "TfrmPartener_Banca"
                                  << QVariantMap{{"partener", kFleet},
                                                 {"discontinued", false},
                                                 {"da_nu_implicit", false}};
    QTest::newRow("company account") << "TfrmPartener_Eu_Banca" << QVariantMap{{"partener", kFleet}};
    QTest::newRow("accounts") << "TfrmPartenerConta" << QVariantMap{{"partener", kFleet}};
    QTest::newRow("ftp") << "TfrmPartenerFtpUser" << QVariantMap{{"partener", kFleet}};
    QTest::newRow("insolvency") << "TfrmClienti_Nesolvabili" << QVariantMap{{"partener", kFleet}};
    QTest::newRow("turnover") << "TfrmPartenerCifraAfaceri" << QVariantMap{{"partener", kFleet}};
}

void SatellitesTest::newRowsTakeTheirDefaults() {
    QFETCH(QString, window);
    QFETCH(QVariantMap, expected);
    ListWindow* w = openFor(window, kFleet);
    // The navigator's Insert puts the dataset in Insert state, and each expected field is then
    // compared as a QVariant.
    w->navigator()->press(RecordNavigator::Insert);
    QCOMPARE(w->dataset()->state(), DatasetState::Insert);
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(w->dataset()->value(it.key()), it.value());
    // The insert is cancelled so no row is saved.
    w->dataset()->cancel();
}

// A withdrawn contact is hidden but keeps its line number: the new one comes after it.
void SatellitesTest::contactLineFollowsTheHighestOne() {
    fixture->db.exec("insert into partener_contact (partener, scv, persoana_contact, discontinued) values (" +
                     sqlText(kFleet) + ", 3, 'Fost sofer', true)");
    ListWindow* w = openFor("TfrmPartenerContact", kFleet);
    Dataset* ds = w->dataset();
    QCOMPARE(ds->recordCount(), 2);
    w->navigator()->press(RecordNavigator::Insert);
    QCOMPARE(ds->value("scv").toInt(), 4);
    QVERIFY(ds->setValue("persoana_contact", "Rus Vlad"));
    QVERIFY(ds->post());
    QCOMPARE(db("select scv from partener_contact where persoana_contact = 'Rus Vlad'"), QString("4"));
    // The e-mail picture writes to the current contact.
    QVERIFY(ds->locate({{"persoana_contact", "Pop Ioana"}}));
    // The first tool button found opens a Mailto for the current contact's address through the
    // shell.
    w->findChild<QToolButton*>()->click();
    QCOMPARE(fixture->ui->shellCalls.value(0),
             (QPair<QString, QString>{"open", "Mailto:contabilitate@translog.ro"}));
    // Shown again, the withdrawn contacts are hidden again.
    w->grid()->clearColumnFilter("discontinued");
    QCOMPARE(ds->recordCount(), 4);
    w->hide();
    w->show();
    QCOMPARE(ds->recordCount(), 3);
}

// chosen is the row the picker's handler locates; expected lists every field the pick must fill,
// which can be more than the field picked.
void SatellitesTest::pickers_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("picker");
    QTest::addColumn<QVariantMap>("chosen");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("work point locality") << "TfrmPartener_Punct_Lucru_Partener"
                                         << "localit_punct_lucru"
                                         << "TfrmLocalitate" << QVariantMap{{"localit", "Turda"}}
                                         << QVariantMap{{"localit_punct_lucru", "Turda"}};
    QTest::newRow("work point warehouse")
        << "TfrmPartener_Punct_Lucru_Partener"
        << "magazie_pl"
        << "TfrmMagazie" << QVariantMap{{"magazie", "M2"}} << QVariantMap{{"magazie_pl", "M2"}};
    // A structured locality fills the county and both ISO codes as well as the locality itself.
    QTest::newRow("work point structured locality")
        << "TfrmPartener_Punct_Lucru_Partener"
        << "adr_pl_localitate"
        << "Tfrmlocalitate_judet_tara" << QVariantMap{{"localitate", "Turda"}}
        << QVariantMap{{"adr_pl_localitate", "Turda"},
                       {"adr_pl_judet", "Cluj"},
                       {"adr_pl_cod_iso_judet", "CJ"},
                       {"adr_pl_cod_iso_tara", "RO"}};
    QTest::newRow("work point group") << "TfrmPartener_Punct_Lucru_Partener"
                                      << "gr_partener_pl"
                                      << "TfrmGr_Partener" << QVariantMap{{"gr_partener", "Flote"}}
                                      << QVariantMap{{"gr_partener_pl", "Flote"}};
    QTest::newRow("contact's work point")
        << "TfrmPartenerContact"
        << "partener_punct_lucru"
        << "TfrmPartener_punct_lucru" << QVariantMap{{"partener_punct_lucru", "Depozit Jucu"}}
        << QVariantMap{{"partener_punct_lucru", "Depozit Jucu"}};
    QTest::newRow("bank") << "TfrmPartener_Banca"
                          << "banca"
                          << "TfrmBanca" << QVariantMap{{"banca", "BRD"}} << QVariantMap{{"banca", "BRD"}};
    QTest::newRow("bank account currency")
        << "TfrmPartener_Banca"
        << "moneda"
        << "TfrmMoneda" << QVariantMap{{"moneda", "EUR"}} << QVariantMap{{"moneda", "EUR"}};
    // Picking a company account by its bank also writes its account number, so expected holds both
    // fields.
    QTest::newRow("company account by its number")
        << "TfrmPartener_Eu_Banca"
        << "cont_banca"
        << "TfrmEu_Banca" << QVariantMap{{"banca", "BRD"}}
        << QVariantMap{{"banca", "BRD"}, {"cont_banca", "RO81BRDE130SV53218401300"}};
    QTest::newRow("accounts currency")
        << "TfrmPartenerConta"
        << "moneda"
        << "TfrmMoneda" << QVariantMap{{"moneda", "EUR"}} << QVariantMap{{"moneda", "EUR"}};
}

// Each "..." takes the chosen row's values into the row; closed without OK it changes nothing.
void SatellitesTest::pickers() {
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, picker);
    QFETCH(QVariantMap, chosen);
    QFETCH(QVariantMap, expected);
    // A company account row is inserted for kFleet so the TfrmPartener_Eu_Banca list is not empty;
    // the other windows rely on their demo rows.
    fixture->db.exec("insert into partener_eu_banca (partener, banca, cont_banca) values (" +
                     sqlText(kFleet) + ", 'Banca Transilvania', 'RO49BTRL01301202925689XX')");
    ListWindow* w = openFor(window, kFleet);
    Dataset* ds = w->dataset();
    QVERIFY(!ds->isEmpty());
    // With no handler queued the picker opens and closes without OK: it is recorded in modalShown
    // and the row stays in Browse.
    QVERIFY(w->grid()->pressCellButton(button));
    QCOMPARE(fixture->ui->modalShown, QStringList{picker});
    QCOMPARE(ds->state(), DatasetState::Browse);

    // choose(chosen) answers the picker with the row matching chosen.
    fixture->ui->onModal(picker, choose(chosen));
    QVERIFY(w->grid()->pressCellButton(button));
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(ds->value(it.key()).toString(), it.value().toString());
    QVERIFY(ds->post());
    // The descriptor's key builds the readback's WHERE clause, for example "partener = <quoted>
    // and banca = <quoted>" for a two-field key, so only the posted row is read.
    const auto key = w->descriptor().key;
    for (auto it = expected.begin(); it != expected.end(); ++it) {
        QStringList where;
        for (const QString& k : key)
            where << k + " = " + sqlText(ds->value(k).toString());
        QCOMPARE(db(QString("select %1 from %2 where %3")
                        .arg(it.key(), w->descriptor().table, where.join(" and "))),
                 it.value().toString());
    }
}

// The customer pair of a row in EUR offers the accounts beginning "411" in EUR or lei; the
// supplier pairs those beginning "40"; the "Cont" box narrows them.
void SatellitesTest::accountPickerOffersTheRowsCurrencyAndPrefix() {
    // Adds a customer account in USD and an EUR account with another prefix, neither of which may
    // be offered, and moves kFleet's row to EUR.
    fixture->db.exec("insert into conta (conts, conta, moneda, den_conta) values ('4111', '4111.USD', 'USD', "
                     "'Clienti USD'), ('5121', '5121.EUR', 'EUR', 'Banca EUR')");
    fixture->db.exec("update part_mon_conta set moneda = 'EUR' where partener = " + sqlText(kFleet));
    ListWindow* w = openFor("TfrmPartenerConta", kFleet);
    QStringList offered;
    // Each pickAccount queues a handler that types the filter, records every conta the picker
    // lists, and accepts only if the wanted row is found.
    const auto pickAccount = [&](const QString& button, const QString& filter, const QVariantMap& row) {
        fixture->ui->onModal("TfrmConta_part", [&offered, filter, row](QDialog* d) {
            auto* picker = static_cast<ListWindow*>(d);
            picker->searchEdit()->setText(filter);
            offered.clear();
            // The dataset is walked row by row, so offered holds exactly what the picker lists
            // after the filter.
            for (int r = 0; r < picker->dataset()->recordCount(); ++r) {
                picker->dataset()->moveTo(r);
                offered << picker->dataset()->value("conta").toString();
            }
            return picker->dataset()->locate(row) ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
        return w->grid()->pressCellButton(button);
    };
    QVERIFY(pickAccount("conta_client", "", {{"conta", "4111.EUR"}}));
    // In EUR the customer pair offers 4111 and 4111.EUR; 4111.USD is left out for its currency and
    // 5121.EUR for its prefix.
    QCOMPARE(offered, QStringList({"4111", "4111.EUR"}));
    // One pick fills both fields of the pair, conts_client and conta_client.
    QCOMPARE(w->dataset()->value("conts_client").toString(), QString("4111"));
    QCOMPARE(w->dataset()->value("conta_client").toString(), QString("4111.EUR"));

    // The supplier pairs offer the accounts beginning 40, and typing 409 in the box narrows them
    // to one.
    QVERIFY(pickAccount("conts_avzf", "", {{"conta", "409"}}));
    QCOMPARE(offered, QStringList({"401", "401.EUR", "409"}));
    QVERIFY(pickAccount("conts_furn", "409", {{"conta", "409"}}));
    QCOMPARE(offered, QStringList{"409"});
    QVERIFY(w->dataset()->post());
    // Both supplier pairs hold 409 in each of their two fields, since 409 was picked for each
    // pair.
    QCOMPARE(db("select concat_ws('|', conts_client, conta_client, conts_furn, conta_furn, conts_avzf, "
                "conta_avzf) "
                "from part_mon_conta where partener = " +
                sqlText(kFleet)),
             QString("4111|4111.EUR|409|409|409|409"));
}

// As in the editor: commission agents only for this pick, every issuer again afterwards.
void SatellitesTest::salesAgentOfAWorkPointIsACommissionAgent() {
    // Only this issuer is made a commission agent, so the narrowed picker must offer it alone.
    fixture->db.exec("update emitent set este_comisionar = true where emitent = 'MIHAI'");
    ListWindow* w = openFor("TfrmPartener_Punct_Lucru_Partener", kFleet);
    Dataset* issuers = list("TfrmEmitenti")->dataset();
    // The issuer list's own SQL is kept so the test can check it is restored after the narrowed
    // pick.
    const QString ownSql = issuers->sql();
    QStringList offered;
    fixture->ui->onModal("TfrmEmitenti", [&offered](QDialog* d) {
        Dataset* ds = static_cast<ListWindow*>(d)->dataset();
        offered = values(ds, "emitent");
        return ds->locate({{"emitent", "MIHAI"}}) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    QVERIFY(w->grid()->pressCellButton("comisionar"));
    QCOMPARE(offered, QStringList{"MIHAI"});
    QCOMPARE(w->dataset()->value("comisionar").toString(), QString("MIHAI"));
    // After the pick the issuer list has its own SQL back and is left closed.
    QCOMPARE(issuers->sql(), ownSql);
    QVERIFY(!issuers->isOpen());
    QVERIFY(w->dataset()->post());
    // Saved rows are read again.
    QCOMPARE(db("select comisionar from partener_punct_lucru where partener = " + sqlText(kFleet) +
                " and partener_punct_lucru = 'Depozit Jucu'"),
             QString("MIHAI"));
}

void SatellitesTest::bankAccountIbanWarnsButSaves_data() {
    QTest::addColumn<QString>("iban");
    QTest::addColumn<bool>("warned");
    // Only the first row passes the IBAN check; the quote and percent row also shows that the text
    // is saved intact.
    QTest::newRow("valid") << "RO49AAAA1B31007593840000" << false;
    QTest::newRow("wrong check digits") << "RO48AAAA1B31007593840000" << true;
    QTest::newRow("quote and percent") << "cont 'nou' 50%" << true;
}

void SatellitesTest::bankAccountIbanWarnsButSaves() {
    QFETCH(QString, iban);
    QFETCH(bool, warned);
    ListWindow* w = openFor("TfrmPartener_Banca", kFleet);
    Dataset* ds = w->dataset();
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(ds->setValue("banca", "BRD"));
    // Setting cont_banca runs the IBAN check at once, and a warning never blocks the post that
    // follows.
    QVERIFY(ds->setValue("cont_banca", iban));
    QCOMPARE(fixture->ui->texts("warning"),
             warned ? QStringList{"IBAN-ul introdus este incorect!"} : QStringList{});
    QVERIFY(ds->post());
    // moneda is null and concat_ws skips nulls, so three parts are joined: the partner and the two
    // false defaults.
    QCOMPARE(
        db("select concat_ws('|', partener, moneda, da_nu_implicit, discontinued) from partener_banca where "
           "cont_banca = " +
           sqlText(iban)),
        kFleet + "|f|f");
}

void SatellitesTest::closingGuards_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("message");
    // An empty message means the window closes on an open insert without any warning.
    QTest::newRow("work points") << "TfrmPartener_Punct_Lucru_Partener"
                                 << "Apasati Commit sau RollBack..";
    QTest::newRow("bank accounts") << "TfrmPartener_Banca"
                                   << "Tastati Commit sau RollBack..";
    QTest::newRow("company accounts") << "TfrmPartener_Eu_Banca"
                                      << "Apasati Commit sau RollBack..";
    QTest::newRow("every work point") << "TfrmPartener_punct_lucru"
                                      << "Apasati Commit sau RollBack..";
    QTest::newRow("contacts") << "TfrmPartenerContact"
                              << "";
    QTest::newRow("accounts") << "TfrmPartenerConta"
                              << "";
}

void SatellitesTest::closingGuards() {
    QFETCH(QString, window);
    QFETCH(QString, message);
    ListWindow* w = openFor(window, kFleet);
    w->navigator()->press(RecordNavigator::Insert);
    w->close();
    // A guarded window stays visible and shows its warning; the others close silently.
    QCOMPARE(w->isVisible(), !message.isEmpty());
    QCOMPARE(fixture->ui->texts("warning"), message.isEmpty() ? QStringList{} : QStringList{message});
}

// A password shows masked, is typed unseen, and never reaches an export, a print or the
// clipboard; the column's other values do.
void SatellitesTest::ftpPasswordsNeverLeaveTheGrid() {
    const QString supplier = "Inter Cars România SRL";
    const QString password = "Fl0resti#2026";
    ListWindow* w = openFor("TfrmPartenerFtpUser", supplier);
    DataGrid* grid = w->grid();
    DatasetModel* model = grid->model();
    const int pass = w->dataset()->fieldIndex("user_pass");
    // The display role shows kSecretMask, while the tooltip and ValueRole return invalid, so
    // neither hands out the real password.
    QCOMPARE(model->data(model->index(0, pass)).toString(), QString(kSecretMask));
    for (int role : {int(Qt::ToolTipRole), int(DatasetModel::ValueRole)})
        QVERIFY(!model->data(model->index(0, pass), role).isValid());

    grid->view()->setCurrentIndex(model->index(0, pass));
    // Copying the cell puts the mask on the clipboard, not the password.
    QTest::keySequence(grid->view(), QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), QString(kSecretMask));

    QTemporaryDir dir;
    // Each of the four export formats must keep the row's other values but neither the password
    // nor the text "Parola".
    for (const core::ExportFormat format : {core::ExportFormat::Csv, core::ExportFormat::Html,
                                            core::ExportFormat::Xml, core::ExportFormat::Text}) {
        const QString file = dir.filePath("ftp");
        core::exportGrid(*grid, format, file, true);
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY(text.contains("ruvazur.comenzi"));
        QVERIFY2(!text.contains(password.toUtf8()) && !text.contains("Parola"), text.constData());
    }
    QString printed;
    // Report output is redirected into a PDF in the temporary directory and its page text is
    // collected; the empty callback afterwards resets the output.
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        engine.exportPdf(dir.filePath("ftp.pdf"), name);
        printed = pdfprobe::pages(dir.filePath("ftp.pdf")).join('\n');
    });
    core::printGrid(*grid, "Adrese FTP");
    core::setReportOutput({});
    QVERIFY(printed.contains("ruvazur.comenzi"));
    QVERIFY(!printed.contains(password) && !printed.contains("Parola"));

    // A new password is typed without being shown, and stored as typed.
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(w->dataset()->setValue("user_name", "facturi"));
    // The cell editor must hide what is typed.
    QLineEdit* editor = test::openCellEditor(*grid, "user_pass");
    QVERIFY(editor);
    QCOMPARE(editor->echoMode(), QLineEdit::Password);
    // A value with a quote and a percent sign must be stored exactly as typed.
    test::typeIntoCell(*grid, "user_pass", "a'b%2");
    QVERIFY(w->dataset()->post());
    QCOMPARE(db("select user_pass from partener_ftp_user where user_name = 'facturi'"), QString("a'b%2"));
}

// Whoever saves a note signs it, with the day.
void SatellitesTest::insolvencyNoteTakesIssuerAndDate() {
    const QString partner = "Dâmbul Rotund Service SRL";
    // Every note is first stamped with another issuer and day, so the readback proves that saving
    // restamps both on the edited and the new note alike.
    fixture->db.exec("update clienti_nesolvabili set emitent = 'JOHN', data_ins = '2025-01-01'");
    ListWindow* w = openFor("TfrmClienti_Nesolvabili", partner);
    Dataset* ds = w->dataset();
    QVERIFY(ds->edit());
    QVERIFY(ds->setValue("obs", "Plata doar la ridicare; garantie refuzata"));
    QVERIFY(ds->post());
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(ds->setValue("obs", "Cec refuzat"));
    QVERIFY(ds->post());
    QCOMPARE(db("select string_agg(concat_ws('|', partener, obs, emitent, data_ins), ';' order by obs) from "
                "clienti_nesolvabili"),
             partner + "|Cec refuzat|ZELTO|2026-12-12;" + partner +
                 "|Plata doar la ridicare; garantie refuzata|ZELTO|2026-12-12");
    // The table has no key: of two notes alike, one only is changed, then deleted.
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(ds->setValue("obs", "Cec refuzat"));
    QVERIFY(ds->post());
    // Two identical notes now exist; editing the current one must change only that row, which the
    // readback shows as one of each.
    QVERIFY(ds->edit());
    QVERIFY(ds->setValue("obs", "Cec refuzat de banca"));
    QVERIFY(ds->post());
    const QString notes = "select string_agg(obs, ';' order by obs) from clienti_nesolvabili";
    QCOMPARE(db(notes),
             QString("Cec refuzat;Cec refuzat de banca;Plata doar la ridicare; garantie refuzata"));
    // The queued answer confirms the delete question, which removes the current, edited note and
    // leaves its twin.
    fixture->ui->questionAnswers << true;
    w->navigator()->press(RecordNavigator::Delete);
    QCOMPARE(db(notes), QString("Cec refuzat;Plata doar la ridicare; garantie refuzata"));
    QVERIFY(fixture->ui->texts("error").isEmpty());
}

// A log row after every save and before every delete; the row of a failed delete stays logged,
// and a save whose log fails stays saved with the error shown.
void SatellitesTest::turnoverChangesAreLogged() {
    const QString partner = "Baterii Expert SRL";
    partnerEditor()->load(partner);
    partnerEditor()->findChild<QPushButton*>("Cifra de Afaceri")->click();
    ListWindow* w = list("TfrmPartenerCifraAfaceri");
    QCOMPARE(w->findChild<QLineEdit*>("partener")->text(), partner);
    QVERIFY(w->findChild<QLineEdit*>("partener")->isReadOnly());
    Dataset* ds = w->dataset();
    const auto log = [this] {
        return db("select string_agg(concat_ws('|', data_actiune, actiune, emitent, eu_punct_lucru, obs), "
                  "';' order "
                  "by id) from actiuni_baza_date");
    };
    // The day is formatted in the system locale's short format, as it appears in the log's obs
    // text.
    const QString day = QLocale::system().toString(QDate(2026, 3, 1), QLocale::ShortFormat);
    w->navigator()->press(RecordNavigator::Insert);
    QVERIFY(ds->setValue("data_schimbare_plafon", QDate(2026, 3, 1)));
    QVERIFY(ds->setValue("da_nu_tva_la_incasare", true));
    QVERIFY(ds->setValue("cifra_afaceri", 4500000));
    QVERIFY(ds->post());
    // obs joins the partner, the day, the flag and the amount with spaces, cut to 50 characters by
    // left(50).
    const QString saved =
        "2026-12-12 10:30:00|adaugare/modificare in partener_cifra_afaceri|ZELTO|Sediu Cluj|" +
        QString(partner + " " + day + " True 4500000").left(50);
    QCOMPARE(log(), saved);

    // A trigger raises on every delete from the turnover table, so the delete fails after its log
    // row is already written.
    fixture->db.exec("create function keep_turnover() returns trigger language plpgsql as "
                     "$$ begin raise exception 'istoricul se pastreaza'; end $$");
    fixture->db.exec("create trigger keep before delete on partener_cifra_afaceri "
                     "for each row execute function keep_turnover()");
    QVERIFY(ds->locate({{"data_schimbare_plafon", QDate(2026, 3, 1)}}));
    QVERIFY(!ds->remove());
    QVERIFY(fixture->ui->lastText().contains("istoricul se pastreaza"));
    QCOMPARE(log(), saved + ";2026-12-12 10:30:00|stergere in partener_cifra_afaceri|ZELTO|Sediu Cluj|" +
                        QString(partner + " " + day + " True 4500000").left(50));

    // A NOT VALID check leaves the existing log rows alone but rejects every new row with an
    // action, so the next save's log insert fails.
    fixture->db.exec("alter table actiuni_baza_date add constraint no_log check (actiune is null) not valid");
    QVERIFY(ds->edit());
    QVERIFY(ds->setValue("cifra_afaceri", 4700000));
    // The post still succeeds; the error shown names the constraint, and the new amount stays
    // saved.
    QVERIFY(ds->post());
    QVERIFY(fixture->ui->lastText().contains("no_log"));
    QCOMPARE(db("select cifra_afaceri from partener_cifra_afaceri where partener = " + sqlText(partner) +
                " and data_schimbare_plafon = '2026-03-01'"),
             QString("4700000"));
}

// What is typed or picked beside the editor goes into the editor's row, which the editor saves;
// the reporting name closes with the editor.
void SatellitesTest::editorFieldWindowsEditTheEditorsRow() {
    partnerEditor()->load(kFleet);
    partnerEditor()->findChild<QPushButton*>("Alte Informatii")->click();
    // The modeless window edits the editor's own dataset, so typing into it puts the editor into
    // Edit.
    QDialog* other = windows().window("Tfrmpartener_AlteInformatii");
    auto* code = other->findChild<QLineEdit*>("cod_incasare_non_cash");
    QTest::keyClicks(code, "NC-77");
    QCOMPARE(partnerEditor()->dataset()->state(), DatasetState::Edit);
    // The handler accepts the first beneficiary kind, whichever it is, and the test reads back the
    // one taken.
    fixture->ui->onModal("TfrmTip_Benef_taxe", [](QDialog* d) {
        Dataset* ds = static_cast<ListWindow*>(d)->dataset();
        return ds->first() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
    other->findChild<QToolButton*>("pick_TfrmTip_Benef_taxe")->click();
    const QString kind = partnerEditor()->dataset()->value("tip_benef_taxe").toString();
    QVERIFY(!kind.isEmpty());
    // Article accounting groups are offered once their window is there.
    QCOMPARE(other->findChild<QToolButton*>("pick_TfrmGr_art_contare")->isHidden(),
             !windows().isRegistered("TfrmGr_art_contare"));
    // Only the editor's post saves both fields in the partner row.
    QVERIFY(partnerEditor()->dataset()->post());
    QCOMPARE(
        db("select concat_ws('|', cod_incasare_non_cash, tip_benef_taxe) from partener where partener = " +
           sqlText(kFleet)),
        "NC-77|" + kind);

    partnerEditor()->show();
    partnerEditor()->findChild<QPushButton*>("Partener Raportare")->click();
    QDialog* reporting = windows().window("TfrmPartenerRaportare");
    QVERIFY(reporting->isVisible());
    QTest::keyClicks(reporting->findChild<QLineEdit*>("partener_corect"), "TRANSILVANIA LOGISTIC");
    QVERIFY(partnerEditor()->dataset()->post());
    // Closing the editor hides the reporting window as well.
    partnerEditor()->close();
    QVERIFY(!reporting->isVisible());
    QCOMPARE(db("select partener_corect from partener where partener = " + sqlText(kFleet)),
             QString("TRANSILVANIA LOGISTIC"));
}

QTEST_MAIN(SatellitesTest)
#include "SatellitesTest.moc"
