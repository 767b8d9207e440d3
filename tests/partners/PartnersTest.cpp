/*
 * Drives the partner list and partner editor windows through their buttons, fields and modal
 * dialogs, on a new database with an issuer session loaded for each test. openEditorOn shows the
 * list, searches for one partner and presses the detail button while the fixture answers the
 * editor's modal show as accepted, so the editor is left loaded on that partner. Results are
 * checked against the partener and partener_cifra_afaceri tables through count and turnoverRows,
 * and against the messages, shell calls and busy depth the fixture records. Modal, file and shell
 * answers must be queued before the click that needs them.
 */
#include "PartnerTestSupport.h"
#include "company/Windows.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "partners/PartnerRecord.h"
#include "partners/TfrmPartener.h"
#include "partners/TfrmPartenerForma.h"
#include "partners/Windows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "registry/Windows.h"
#include "support/CoreFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace platform;
using partners::TfrmPartener;
using partners::TfrmPartenerForma;
using test::partnerEditor;
using test::partnerList;
using test::sqlText;

namespace {

// Types into a field and leaves it, as a user does.
void type(QLineEdit* edit, const QString& text) {
    // Select-all and Delete empty the field so the typed text replaces its content; Return then
    // ends the edit as a user's Enter would.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Finds a line edit by an object name equal to the column name; returns null when none carries
// that name.
QLineEdit* field(QWidget* w, const QString& column) {
    for (auto* edit : w->findChildren<QLineEdit*>())
        if (edit->objectName() == column)
            return edit;
    return nullptr;
}

} // namespace

class PartnersTest : public QObject {
    Q_OBJECT
private slots:
    // The windows are registered once for the run, while each test gets its own session from init.
    void initTestCase() { test::registerPartnerWindows(); }
    // A new database and issuer session for every test function and every data row.
    void init() { fixture = test::zeltoSession(); }
    void cleanup() { fixture.reset(); }

    void identityCheckChoice_data();
    void identityCheckChoice();
    void newPartnerFromAnEmptyList();
    void vatOnCollectionAfterSave_data();
    void vatOnCollectionAfterSave();
    void carriedColumnsAreWrittenBackUnchanged();
    void readOnlyWhenTheIssuerMayNotAddPartners();
    void closingWithAPendingChangeIsRefused();
    void salesAgentFromCommissionAgentsOnly();
    void registryButtonsAndPages();
    void zeltoLabel();
    void search_data();
    void search();
    void searchTakesTypedWildcards_data();
    void searchTakesTypedWildcards();
    void filterOverLoadedRows();
    void okLoadsTheChosenPartnerIntoTheEditor();
    void exportAndOpen();

private:
    // where is pasted as raw SQL, so callers pass a ready condition on partener.
    int count(const QString& where) const {
        return fixture->db.scalar("select count(*) from partener where " + where).toInt();
    }
    // Saves a partner with the given values through the editor's navigator and fields.
    TfrmPartenerForma* openEditorOn(const QString& partner) {
        // The search must find the partner before the detail button is pressed. The queued answer
        // accepts the editor at once, so the click returns with the editor loaded on that partner.
        partnerList()->show();
        partnerList()->setSearch(partner);
        partnerList()->search();
        fixture->ui->onModal("TfrmPartenerForma", [](QDialog*) { return int(QDialog::Accepted); });
        QPushButton* detail = partnerList()->findChild<QPushButton*>("Detaliu/Adaugare");
        detail->click();
        return partnerEditor();
    }
    // A rise in this count shows that the VAT-on-collection routine wrote a row for the partner.
    int turnoverRows(const QString& partner) const {
        return fixture->db
            .scalar("select count(*) from partener_cifra_afaceri where partener = " + sqlText(partner))
            .toInt();
    }

    std::unique_ptr<test::CoreFixture> fixture;
};

// tara as a null QVariant stands for a partner with no country. check is the identity check kind
// expected from the code, country and legal-person flag, and valid is whether the editor shows the
// code as valid. The quote row holds SQL text inside a code and must be handled as an ordinary
// invalid company code.
void PartnersTest::identityCheckChoice_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("tara");
    QTest::addColumn<bool>("legalPerson");
    QTest::addColumn<int>("check");
    QTest::addColumn<bool>("valid");
    using partners::IdentityCheck;
    QTest::newRow("RO prefix, foreign country, person")
        << "RO18547290" << QVariant("DE") << false << int(IdentityCheck::Company) << true;
    QTest::newRow("RO prefix, wrong check digit")
        << "RO18547291" << QVariant("RO") << true << int(IdentityCheck::Company) << false;
    QTest::newRow("foreign code") << "ATU-XYZ" << QVariant("AT") << true << int(IdentityCheck::Foreign)
                                  << true;
    QTest::newRow("company without country")
        << "18547290" << QVariant() << true << int(IdentityCheck::Company) << true;
    QTest::newRow("lower-case ro with blanks")
        << "ro 1854 7290" << QVariant("RO") << true << int(IdentityCheck::Company) << true;
    QTest::newRow("company code with a dash")
        << "1854-7290" << QVariant("RO") << true << int(IdentityCheck::Company) << false;
    QTest::newRow("person") << "2750320121360" << QVariant("RO") << false << int(IdentityCheck::Personal)
                            << true;
    QTest::newRow("person, wrong check digit")
        << "2750320121361" << QVariant() << false << int(IdentityCheck::Personal) << false;
    QTest::newRow("person, letters") << "19602x9120011" << QVariant() << false << int(IdentityCheck::Personal)
                                     << false;
    QTest::newRow("quote") << "RO'; drop table partener; --" << QVariant("RO") << true
                           << int(IdentityCheck::Company) << false;
}

// The choice, asked of the database, drawn in the editor when the field is left.
void PartnersTest::identityCheckChoice() {
    QFETCH(QString, code);
    QFETCH(QVariant, tara);
    QFETCH(bool, legalPerson);
    QFETCH(int, check);
    QFETCH(bool, valid);
    QCOMPARE(int(partners::identityCheckFor(code, tara, legalPerson)), check);
    const QString partner = "Popescu Andrei";
    // A null tara is written as SQL null; every text goes through sqlText so quotes are doubled.
    fixture->db.exec(
        QString("update partener set tara = %1, da_nu_persoana_juridica = %2 where partener = %3")
            .arg(tara.isNull() ? "null" : sqlText(tara.toString()), legalPerson ? "true" : "false",
                 sqlText(partner)));
    TfrmPartenerForma* form = openEditorOn(partner);
    // Leaving the field draws the choice. Once the row is posted, the column must hold the typed
    // text cut to its first 20 characters, with blanks and case kept.
    type(form->fiscalCodeEdit(), code);
    QCOMPARE(form->fiscalCodeShownValid(), valid);
    // An invalid code is marked only by a colour in the field's style sheet.
    QCOMPARE(form->fiscalCodeEdit()->styleSheet().contains("color"), !valid);
    // An invalid code is shown, never refused.
    QVERIFY(form->dataset()->post());
    // The field holds what the column holds.
    QCOMPARE(
        fixture->db.scalar("select cod_cci from partener where partener = " + sqlText(partner)).toString(),
        code.left(20));
}

void PartnersTest::newPartnerFromAnEmptyList() {
    partnerList()->show();
    QVERIFY(!partnerList()->dataset()->isOpen()); // empty until a search or "Query"
    const int before = turnoverRows("Client Nou SRL");
    // The answer runs inside the click. It rejects unless the editor opened empty and the inserted
    // row defaults to the fixture clock's date, currency Lei and not discontinued. It then types a
    // name and a code of blanks, ticks supplier and posts.
    fixture->ui->onModal("TfrmPartenerForma", [this](QDialog* d) {
        auto* form = static_cast<TfrmPartenerForma*>(d);
        Dataset* ds = form->dataset();
        if (!ds->isEmpty())
            return int(QDialog::Rejected);
        form->navigator()->press(RecordNavigator::Insert);
        if (ds->value("data_ins").toDate() != fixture->ui->clock.date() ||
            ds->value("moneda_default") != "Lei" || ds->value("discontinued") != false)
            return int(QDialog::Rejected);
        type(field(form, "partener"), "Client Nou SRL");
        type(form->fiscalCodeEdit(), "   ");
        form->findChild<QCheckBox*>("da_nu_furnizor")->click();
        form->navigator()->press(RecordNavigator::Post);
        return int(QDialog::Accepted);
    });
    partnerList()->findChild<QPushButton*>("Detaliu/Adaugare")->click();
    // The editor must be shown modally exactly once and no message may appear.
    QCOMPARE(fixture->ui->modalShown, QStringList{"TfrmPartenerForma"});
    QCOMPARE(fixture->ui->texts(), QStringList());
    // The code of blanks must be stored as null, and data_ins must be the fixture clock's date.
    QCOMPARE(count("partener = 'Client Nou SRL' and cod_cci is null and data_ins = '2026-12-12' and "
                   "moneda_default = "
                   "'Lei' and not discontinued and da_nu_furnizor"),
             1);
    QCOMPARE(partnerEditor()->dataset()->value("partener").toString(), QString("Client Nou SRL"));
    QCOMPARE(turnoverRows("Client Nou SRL"), before); // no code, no VAT-on-collection step
    // A busy depth back at zero means every busy state opened during the save was closed.
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// code is typed only when non-empty, so an empty one keeps the partner's stored code. setup is SQL
// run before the editor opens. called says whether a turnover row must be added. messages lists
// the texts expected, in order.
void PartnersTest::vatOnCollectionAfterSave_data() {
    QTest::addColumn<QString>("partner");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("called");
    QTest::addColumn<QStringList>("messages");
    const QString supplier = "Materom SRL";
    QTest::newRow("supplier with a valid code") << supplier << ""
                                                << "" << true << QStringList();
    QTest::newRow("customer that is not a supplier") << "Transilvania Logistic SRL"
                                                     << ""
                                                     << "" << false << QStringList();
    // When the company's latest turnover entry says it applies VAT on collection itself, the
    // routine is not called.
    QTest::newRow("company applies VAT on collection")
        << supplier << ""
        << "update eu_cifra_afaceri set da_nu_tva_la_incasare = true where data_schimbare_plafon = (select "
           "max(data_schimbare_plafon) from eu_cifra_afaceri)"
        << false << QStringList();
    // With no company turnover history the routine is not called and the user gets
    // kNoCompanyTurnover.
    QTest::newRow("no company turnover history")
        << supplier << ""
        << "delete from eu_cifra_afaceri" << false << QStringList{partners::kNoCompanyTurnover};
    QTest::newRow("invalid code") << supplier << "RO18547291"
                                  << "" << false << QStringList();
    // The routine's own error text reaches the user unchanged as the message.
    QTest::newRow("routine refuses the code")
        << "Autoteile Müller GmbH"
        << "GB-123"
        << "" << false
        << QStringList{"o_partener_aplic_tva_la_incas_mf_zelto: pcodcci \"GB-123\" is not a fiscal code"};
}

void PartnersTest::vatOnCollectionAfterSave() {
    QFETCH(QString, partner);
    QFETCH(QString, code);
    QFETCH(QString, setup);
    QFETCH(bool, called);
    QFETCH(QStringList, messages);
    if (!setup.isEmpty())
        fixture->db.exec(setup);
    const int before = turnoverRows(partner);
    TfrmPartenerForma* form = openEditorOn(partner);
    if (!code.isEmpty())
        type(form->fiscalCodeEdit(), code);
    type(field(form, "telefon"), "0264 000 111");
    // Posting must end in Browse with the new phone stored. The turnover count must rise exactly
    // when called is true.
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(form->dataset()->state(), DatasetState::Browse);
    QCOMPARE(count("partener = " + sqlText(partner) + " and telefon = '0264 000 111'"), 1);
    QCOMPARE(turnoverRows(partner) > before, called);
    // The message counts must match, and each expected text must be contained in the message at
    // the same position.
    QCOMPARE(fixture->ui->texts().size(), messages.size());
    for (int i = 0; i < messages.size(); ++i)
        QVERIFY2(fixture->ui->texts()[i].contains(messages[i]), qPrintable(fixture->ui->texts()[i]));
    QCOMPARE(fixture->ui->busyDepth, 0);
}

void PartnersTest::carriedColumnsAreWrittenBackUnchanged() {
    const QString partner = "Inter Cars România SRL";
    // The carried columns are set to values that are easy to lose on a round trip: a fractional
    // amount, a timestamp, a large integer id and another user's name in cine_ins.
    fixture->db.exec(
        "update partener set limita_creditare_la_client = 12500.5, nr_zile_intirz_admise = 7, "
        "data_export = '2025-01-02 03:04:05', partener_id_ext = 9007199254740993, judet_ro = 'Cluj', "
        "cine_ins = 'ALTCINEVA' where partener = " +
        sqlText(partner));
    TfrmPartenerForma* form = openEditorOn(partner);
    // Another workstation changes a carried column while the partner is shown.
    fixture->db.exec("update partener set val_asig_neplata = 3000 where partener = " + sqlText(partner));
    type(field(form, "partener_obs"), "client vechi");
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fixture->ui->texts("error"), QStringList());
    // The saved row must hold the new note and every carried value as set. It must also keep the
    // other workstation's val_asig_neplata rather than the value loaded with the editor, and an
    // unchanged data_ins.
    QCOMPARE(
        count("partener = " + sqlText(partner) +
              " and partener_obs = 'client vechi' and limita_creditare_la_client = 12500.5 and "
              "nr_zile_intirz_admise = 7 and data_export = '2025-01-02 03:04:05' and partener_id_ext = "
              "9007199254740993 and judet_ro = 'Cluj' and cine_ins = 'ALTCINEVA' and val_asig_neplata = 3000 "
              "and data_ins = '2020-02-01'::date + 11"),
        1);
}

void PartnersTest::readOnlyWhenTheIssuerMayNotAddPartners() {
    // With the session flag off when the editor opens, the code field is read-only, Insert is
    // disabled, edit() is refused and the stored phone stays as it was.
    core::session().mayAddPartners = false;
    const QString partner = "Materom SRL";
    TfrmPartenerForma* form = openEditorOn(partner);
    QVERIFY(form->fiscalCodeEdit()->isReadOnly());
    QVERIFY(!form->navigator()->button(RecordNavigator::Insert)->isEnabled());
    QVERIFY(!form->dataset()->edit());
    QCOMPARE(count("partener = " + sqlText(partner) + " and telefon = '0264 415 201'"), 1);
    // The same editor is editable again for an issuer who may add partners.
    core::session().mayAddPartners = true;
    // The same form pointer is checked after reopening, so the editor instance is reused and its
    // read-only state must follow the flag anew.
    openEditorOn(partner);
    QVERIFY(!form->fiscalCodeEdit()->isReadOnly());
}

void PartnersTest::closingWithAPendingChangeIsRefused() {
    TfrmPartenerForma* form = openEditorOn("Materom SRL");
    form->show();
    // Typing leaves a pending change, so close is refused with the Commit/RollBack message. Cancel
    // drops the change, after which close succeeds and the stored phone is the original.
    type(field(form, "telefon"), "0700 000 000");
    QVERIFY(!form->close());
    QCOMPARE(fixture->ui->lastText(), QString("Apasati Commit sau RollBack.."));
    form->navigator()->press(RecordNavigator::Cancel);
    QVERIFY(form->close());
    QCOMPARE(count("partener = 'Materom SRL' and telefon = '0264 415 201'"), 1);
}

void PartnersTest::salesAgentFromCommissionAgentsOnly() {
    // One issuer is marked commission agent. The test relies on it being the only one, since the
    // offered list must contain exactly it.
    fixture->db.exec("update emitent set este_comisionar = true where emitent = 'MIHAI'");
    TfrmPartenerForma* form = openEditorOn("Materom SRL");
    auto* issuers = windows().get<ListWindow>("TfrmEmitenti");
    const QString unrestricted = issuers->dataset()->sql();
    QStringList offered;
    // Queues a modal answer for the issuer list that records the issuers offered and then accepts
    // or rejects. It must be queued again before each click.
    const auto answer = [&](bool ok) {
        fixture->ui->onModal("TfrmEmitenti", [&offered, ok](QDialog* d) {
            Dataset* ds = static_cast<ListWindow*>(d)->dataset();
            offered.clear();
            for (int r = 0; r < ds->recordCount(); ++r)
                offered << ds->fieldValue(r, ds->fieldIndex("emitent")).toString();
            return int(ok ? QDialog::Accepted : QDialog::Rejected);
        });
    };
    auto* pick = form->findChild<QToolButton*>("pick_TfrmEmitenti");
    answer(false);
    pick->click();
    // A rejected pick leaves the editor in Browse, not in edit.
    QCOMPARE(offered, QStringList{"MIHAI"});
    QCOMPARE(form->dataset()->state(), DatasetState::Browse);
    answer(true);
    pick->click();
    // An accepted pick writes the chosen issuer into comisionar_default.
    QCOMPARE(form->dataset()->value("comisionar_default").toString(), QString("MIHAI"));
    // Its next opener finds every issuer again.
    QCOMPARE(issuers->dataset()->sql(), unrestricted);
    QVERIFY(!issuers->dataset()->isOpen());
    // Cancelling drops the pending pick. Shown on its own afterwards, the issuer list loads every
    // issuer.
    form->dataset()->cancel();
    issuers->show();
    QCOMPARE(issuers->dataset()->recordCount(), fixture->db.scalar("select count(*) from emitent").toInt());
}

void PartnersTest::registryButtonsAndPages() {
    // The environment variable redirects the tax agency links to a local host; it is unset again
    // after the check.
    qputenv("RUVAZUR_ANAF_URL", "http://anaf.local");
    TfrmPartenerForma* form = openEditorOn("Materom SRL");
    // The M.Finante button only reports that the function is no longer available.
    form->findChild<QPushButton*>("M.Finante")->click();
    QCOMPARE(fixture->ui->texts("error"),
             QStringList{"Functia nu mai este disponibila datorita modificarilor facute in SITE"});
    fixture->ui->clear();
    QStringList opened;
    // Each link label is opened, then Aplica, Iban and the e-mail button are pressed. The fixture
    // records shell calls instead of launching them, and the targets must arrive in exactly this
    // order.
    for (auto* link : form->findChildren<LinkLabel*>())
        link->open();
    for (const char* caption : {"Aplica", "Iban"})
        form->findChild<QPushButton*>(caption)->click();
    form->findChild<QToolButton*>("Trimite e-mail")->click();
    for (const auto& [verb, target] : fixture->ui->shellCalls)
        opened << target;
    QCOMPARE(opened, (QStringList{"https://www.mfinante.gov.ro/agenticod.html",
                                  "https://portal.onrc.ro/ONRCPortalWeb/ONRCPortal.portal",
                                  "http://anaf.local/IncasareTva/index.jsp", "http://anaf.local/inactivi",
                                  "http://anaf.local/RegPlataDefalcataTVA/", "http://anaf.local/ContIBANTVA/",
                                  "Mailto:comenzi@materom.ro"}));
    qunsetenv("RUVAZUR_ANAF_URL");
    // The satellite windows are there; the two that are not part of the program are never offered.
    QVERIFY(form->findChild<QPushButton*>("Puncte de Lucru"));
    QVERIFY(!form->findChild<QPushButton*>("Limita de Creditare"));
    QVERIFY(!form->findChild<QPushButton*>("Delegati"));
}

void PartnersTest::zeltoLabel() {
    const QString partner = "Materom SRL";
    TfrmPartenerForma* form = openEditorOn(partner);
    // Clicking the label runs the VAT-on-collection routine for the shown partner; it adds one
    // turnover row and says nothing.
    auto* zelto = form->findChild<ActionLabel*>("ZELTO");
    const int before = turnoverRows(partner);
    zelto->click();
    QCOMPARE(turnoverRows(partner), before + 1);
    QCOMPARE(fixture->ui->texts(), QStringList());
    // An invalid code stops without a word; a missing company history is reported.
    type(form->fiscalCodeEdit(), "RO18547291");
    zelto->click();
    QCOMPARE(fixture->ui->texts(), QStringList());
    // Cancel drops the invalid code before the company history is deleted, so the third click
    // reaches the missing-history warning.
    form->dataset()->cancel();
    fixture->db.exec("delete from eu_cifra_afaceri");
    zelto->click();
    QCOMPARE(fixture->ui->texts("warning"), QStringList{partners::kNoCompanyTurnover});
    QCOMPARE(fixture->ui->busyDepth, 0);
}

// position chooses whether the text must start, be inside or end the column value; where is the
// SQL condition that gives the rows expected.
void PartnersTest::search_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("discontinued");
    QTest::addColumn<QString>("where");
    using P = TfrmPartener::Position;
    QTest::newRow("name starts") << "mo" << int(P::Inceput) << "partener" << false
                                 << "lower(partener) like 'mo%' and not discontinued";
    QTest::newRow("name contains, any case") << "TRANS" << int(P::Mijloc) << "partener" << false
                                             << "lower(partener) like '%trans%' and not discontinued";
    QTest::newRow("name ends") << "srl" << int(P::Sfarsit) << "partener" << false
                               << "lower(partener) like '%srl' and not discontinued";
    // A Romanian letter is compared with ilike, so the search must match it in either case.
    QTest::newRow("Romanian letters")
        << "Ș" << int(P::Mijloc) << "partener" << false << "partener ilike '%ș%' and not discontinued";
    QTest::newRow("fiscal code starts")
        << "ro" << int(P::Inceput) << "cod_cci" << false << "lower(cod_cci) like 'ro%' and not discontinued";
    QTest::newRow("every active partner")
        << "" << int(P::Mijloc) << "partener" << false << "not discontinued";
    // An empty text on cod_cci finds only partners that have a code.
    QTest::newRow("no partner without a code")
        << "" << int(P::Mijloc) << "cod_cci" << false << "cod_cci is not null and not discontinued";
    QTest::newRow("discontinued") << "" << int(P::Mijloc) << "partener" << true << "discontinued";
}

void PartnersTest::search() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(QString, column);
    QFETCH(bool, discontinued);
    QFETCH(QString, where);
    // Two partners are marked discontinued so both the active and the discontinued rows have
    // content.
    fixture->db.exec(
        "update partener set discontinued = true where partener in ('Materom SRL', 'Pop Maria')");
    TfrmPartener* w = partnerList();
    w->show();
    w->setSearch(text, TfrmPartener::Position(position), column, discontinued);
    QTest::keyClick(w->searchText(), Qt::Key_Return); // searches, does not press "Ok"
    // The list stays open; Return only runs the search.
    QVERIFY(w->isVisible());
    const int expected = count(where);
    QVERIFY(expected > 0);
    QCOMPARE(w->dataset()->recordCount(), expected);
    // The current record must be the first match by name, and the counter shows "Inreg.1 din N".
    QCOMPARE(w->dataset()->value("partener"), fixture->db.scalar("select partener from partener where " +
                                                                 where + " order by partener limit 1"));
    QCOMPARE(w->counterLabel()->text(), QString("Inreg.1 din %1").arg(expected));
}

// What is typed is a pattern, in the search as in the filter: % and _ are wildcards, a
// backslash takes the next character as itself, and one left at the end stands for itself.
void PartnersTest::searchTakesTypedWildcards_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("quote") << "o'b" << QStringList{"O'Brien Auto"};
    QTest::newRow("percent between words") << "100%srl" << QStringList{"Proc 100% SRL"};
    // An underscore stands for any one character, so both names with a character between A and B
    // match.
    QTest::newRow("underscore") << "a_b piese" << QStringList{"A_B Piese SRL", "AxB Piese SRL"};
    QTest::newRow("escaped percent") << "100\\%" << QStringList{"Proc 100% SRL"};
    QTest::newRow("escaped underscore") << "a\\_b" << QStringList{"A_B Piese SRL"};
    QTest::newRow("escaped backslash") << "back\\\\slash" << QStringList{"Back\\slash SRL"};
    QTest::newRow("trailing backslash") << "back\\" << QStringList{"Back\\slash SRL"};
    QTest::newRow("lone backslash") << "\\" << QStringList{"Back\\slash SRL"};
    // A text of ten thousand letters finds nothing and must raise no message.
    QTest::newRow("10,000 characters") << QString(10000, 'a') << QStringList{};
}

void PartnersTest::searchTakesTypedWildcards() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    // The added names hold a quote, a percent sign, an underscore and a backslash, the characters
    // the rows test.
    fixture->db.exec(
        "insert into partener (partener) values ('O''Brien Auto'), ('Proc 100% SRL'), ('A_B Piese SRL'), "
        "('AxB Piese SRL'), ('Back\\slash SRL')");
    TfrmPartener* w = partnerList();
    w->show();
    w->setSearch(text, TfrmPartener::Position::Mijloc);
    w->search();
    QStringList names;
    // Names are read from the dataset's first field, in dataset order.
    for (int r = 0; r < w->dataset()->recordCount(); ++r)
        names << w->dataset()->fieldValue(r, 0).toString();
    QCOMPARE(names, found);
    QCOMPARE(fixture->ui->texts(), QStringList());
    // The same text in the filter over every loaded row.
    w->query();
    w->setFilter(text);
    names.clear();
    for (int r = 0; r < w->dataset()->recordCount(); ++r)
        names << w->dataset()->fieldValue(r, 0).toString();
    QCOMPARE(names, found);
}

void PartnersTest::filterOverLoadedRows() {
    TfrmPartener* w = partnerList();
    w->show();
    // Query loads every partner, active and discontinued alike.
    w->findChild<QPushButton*>("Query")->click();
    QCOMPARE(w->dataset()->recordCount(), count("true")); // active and discontinued
    // The blanks around the typed text are dropped, so the rows must equal those whose name
    // contains "ion" in any case.
    QTest::keyClicks(w->filterText(), " ion ");
    QTest::keyClick(w->filterText(), Qt::Key_Return);
    QVERIFY(w->isVisible());
    QCOMPARE(w->dataset()->recordCount(), count("partener ilike '%ion%'"));
    // A search switches the filter off: what it finds is what shows.
    w->setSearch("pop", TfrmPartener::Position::Inceput);
    w->search();
    QCOMPARE(w->filterText()->text(), QString());
    QCOMPARE(w->dataset()->recordCount(), count("lower(partener) like 'pop%' and not discontinued"));
}

void PartnersTest::okLoadsTheChosenPartnerIntoTheEditor() {
    TfrmPartener* w = partnerList();
    // "Ok" on an empty list gives an empty partner.
    fixture->ui->onModal("TfrmPartener", [](QDialog* d) {
        static_cast<TfrmPartener*>(d)->okButton()->click();
        return d->result();
    });
    // pickRow shows the list modally for the given role word and returns the chosen row's dataset,
    // or null.
    Dataset* chosen = pickRow("TfrmPartener", "furnizor");
    QVERIFY(chosen);
    QVERIFY(chosen->isOpen() && chosen->isEmpty());
    QCOMPARE(w->roleLabel()->text(), QString("furnizor"));
    // The second pick searches by name start and presses Ok, so the current row of the search is
    // chosen.
    fixture->ui->onModal("TfrmPartener", [](QDialog* d) {
        auto* list = static_cast<TfrmPartener*>(d);
        list->setSearch("bardi", TfrmPartener::Position::Inceput);
        list->search();
        list->okButton()->click();
        return d->result();
    });
    chosen = pickRow("TfrmPartener");
    QVERIFY(chosen);
    QCOMPARE(chosen->value("partener").toString(), QString("Bardi Auto SRL"));
    QCOMPARE(chosen->value("cod_cci").toString(), QString("RO157333802")); // the whole row
    QCOMPARE(w->roleLabel()->text(), QString());                           // not the former caller's word
    // Choosing from the list must not open the partner editor.
    QVERIFY(!partnerEditor()->isVisible());
}

void PartnersTest::exportAndOpen() {
    TfrmPartener* w = partnerList();
    w->show();
    // Open before any export must make no shell call.
    w->exportBar()->openButton()->click();
    QVERIFY(fixture->ui->shellCalls.isEmpty()); // nothing exported yet
    w->setSearch("bardi");
    w->search();
    const QString file = QDir::temp().filePath("parteneri-test.csv");
    // The file answer serves the save dialog, and the modal answer drives the export dialog to
    // write CSV.
    fixture->ui->fileAnswers << file;
    fixture->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
        auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
        dialog->setFormat(core::ExportFormat::Csv);
        dialog->exportGrid();
        return d->result();
    });
    w->exportBar()->exportButton()->click();
    // The lastExport label must show the written path, which Open uses later.
    QCOMPARE(w->findChild<QLabel*>("lastExport")->text(), file);
    QFile exported(file);
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(exported.readAll()).contains("Bardi Auto SRL"));
    // The file is removed and a shell result is queued. Open must still call the shell with verb
    // Open on that path, and the only error is the missing-file one.
    exported.remove();
    fixture->ui->shellResults << 2;
    w->exportBar()->openButton()->click();
    QCOMPARE(fixture->ui->shellCalls.last(), qMakePair(QString("Open"), file));
    QCOMPARE(fixture->ui->texts("error"), QStringList{"Fisier Inexistent!"});
}

QTEST_MAIN(PartnersTest)
#include "PartnersTest.moc"
