// The windows of the editor's article, opened by the editor's buttons as the program registers
// them, against the demo database.
#include "ArticleFixture.h"
#include "ProgramWindows.h"
#include "articles/editor/TfrmArticolForma.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/GridTyping.h"
#include "support/ListWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using articles::TfrmArticolForma;
using platform::Dataset;
using platform::DatasetState;
using platform::ListWindow;
using test::choose;
using test::values;

using test::press;

namespace {

// The four article keys are rows of the demo database that the tests depend on; for example,
// components() expects kKit to start with exactly two components, and the data rows of
// satellitesFollowTheEditor need each "first" article to already have rows in its table.
const QString kKit = QString::fromUtf8("Kit reparație etrier frână față (import SUA)");
const QString kOil = QString::fromUtf8("Ulei transmisie automată ATF Dexron VI 1 l");
const QString kFilter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
const QString kOperation = QString::fromUtf8("Înlocuire plăcuțe frână față");

// Looks up a window by its registered name and casts it to a ListWindow; the tests call this only
// after pressing the button that opens that window.
ListWindow* satellite(const QString& name) {
    return platform::windows().get<ListWindow>(name);
}

} // namespace

class SatellitesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any init(), so that pressing the editor's buttons can find each window by
    // the name it is registered under.
    void initTestCase() { program::registerWindows(); }
    // Each test builds a new fixture, so rows inserted or deleted by one test are not seen by the
    // next.
    void init() {
        fx = std::make_unique<test::ArticleFixture>();
        // The demo data has no animal details, so this row gives kOil, the "first" article of the
        // "animal details" data row, something to show; without it the check rowsOf(first) > 0
        // fails.
        fx->db.exec("insert into articol_detalii_animale (articol, sex, categorie) values ('" + kOil +
                    "', 'F', 'Animale')");
    }
    // Dropping the fixture after each test releases its database and the stubbed modal handlers it
    // recorded.
    void cleanup() { fx.reset(); }

    // Each window shows the rows of the editor's article and follows the editor to another one.
    void satellitesFollowTheEditor_data() {
        // Columns: the editor button's text, the registry name of the window it opens, the table
        // counted, and two articles to switch between, of which the first must have rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // For example, "cost shares" presses "Cheltuieli" and expects TfrmArticol_chelt_pr to list
        // the articol_chelt_pr rows of kKit, then those of kFilter.
        QTest::newRow("cost shares") << "Cheltuieli"
                                     << "TfrmArticol_chelt_pr"
                                     << "articol_chelt_pr" << kKit << kFilter;
        QTest::newRow("dealer types") << "Tip_Dealer"
                                      << "TfrmArticol_Tip_Dealer"
                                      << "articol_tip_dealer" << kOil << kKit;
        QTest::newRow("translations") << "Limba"
                                      << "TfrmArticol_lang"
                                      << "articol_lang" << kOperation << kKit;
        QTest::newRow("components") << "Componenta"
                                    << "TfrmArticol_component"
                                    << "articol_component" << kKit << kOil;
        QTest::newRow("packing") << "Baxare"
                                 << "TfrmArticol_baxare"
                                 << "articol_baxare" << kOil << kKit;
        QTest::newRow("animal details") << "Detalii Animale"
                                        << "TfrmArticolDetaliiAnimale"
                                        << "articol_detalii_animale" << kOil << kKit;
        QTest::newRow("EAN codes") << "Articole Cod EAN"
                                   << "TfrmArticolCodEAN"
                                   << "articol_cod_ean" << kFilter << kOil;
    }
    void satellitesFollowTheEditor() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, first);
        QFETCH(QString, second);
        // Counts the database rows of the current data row's table for one article, so that each
        // expected count comes from the data rather than being hard-coded.
        const auto rowsOf = [&](const QString& articol) {
            return fx->scalar("select count(*) from " + table + " where articol = '" + articol + "'").toInt();
        };
        // If the article had no rows, an empty window would pass the checks below trivially.
        QVERIFY(rowsOf(first) > 0);
        TfrmArticolForma* form = fx->edit(first);
        press(form, button);
        ListWindow* w = satellite(window);
        QVERIFY(w->isVisible());
        QCOMPARE(w->dataset()->recordCount(), rowsOf(first));
        // Together with the record count above, this shows that every row belongs to the first
        // article and no row of another article slipped in.
        QCOMPARE(values(w->dataset(), "articol").count(first), rowsOf(first));

        // The editor goes to another article (the list's "Ok" loads it): the window follows.
        QVERIFY(form->loadArticle(second));
        // Only the editor's article changes, and the window is not pressed again, so the new count
        // shows that its dataset reloads by itself.
        QCOMPARE(w->dataset()->recordCount(), rowsOf(second));
        QVERIFY(form->loadArticle(first));
        QCOMPARE(w->dataset()->recordCount(), rowsOf(first));
        // A new article has nothing yet.
        QVERIFY(form->dsArticol()->append());
        QCOMPARE(w->dataset()->recordCount(), 0);
        // Cancelling returns the editor to the first article and leaves no pending insert for
        // cleanup.
        form->dsArticol()->cancel();
        QVERIFY(fx->ui->texts("error").isEmpty());
    }

    // A new component is numbered after the others and comes one at a time; without a
    // quantity it is refused and stays as typed.
    void components() {
        TfrmArticolForma* form = fx->edit(kKit);
        press(form, "Componenta");
        ListWindow* w = satellite("TfrmArticol_component");
        Dataset* ds = w->dataset();
        QCOMPARE(ds->recordCount(), 2);
        QVERIFY(ds->append());
        // With components 1 and 2 already present, the new row is numbered 3.
        QCOMPARE(ds->value("scv").toInt(), 3);
        QCOMPARE(ds->value("cant").toDouble(), 1.0);
        // The handler must be registered before the cell button opens the picker; it selects the
        // picker row whose articol is kFilter.
        fx->ui->onModal("TfrmArticolC", choose({{"articol", kFilter}}));
        QVERIFY(w->grid()->pressCellButton("articol_component"));
        QVERIFY(ds->post());
        QCOMPARE(
            fx->scalar("select articol_component || ' x ' || cant from articol_component where articol = '" +
                       kKit + "' and scv = 3")
                .toString(),
            kFilter + " x 1");

        // After the first is deleted the next still takes a free number.
        QVERIFY(ds->first());
        // first() and remove() delete one old component, leaving two rows, one of which is 3. A
        // count-based number would give 3 and collide, so the 4 expected below shows the number is
        // taken past the highest one in use.
        QVERIFY(ds->remove());
        QVERIFY(ds->append());
        QCOMPARE(ds->value("scv").toInt(), 4);
        QVERIFY(ds->setValue("articol_component", kFilter));
        // A null quantity makes the post fail, and the message checked next names the cant column.
        QVERIFY(ds->setValue("cant", QVariant()));
        QVERIFY(!ds->post());
        QVERIFY2(fx->ui->lastText().contains("cant", Qt::CaseInsensitive), qPrintable(fx->ui->lastText()));
        // The refused row is kept in Insert state with what was typed, so the user can correct it
        // instead of retyping it.
        QCOMPARE(ds->state(), DatasetState::Insert);
        QCOMPARE(ds->value("articol_component").toString(), kFilter);
        // A pending insert blocks closing the window and shows the commit/rollback prompt;
        // cancel() below clears it.
        QVERIFY(!w->close());
        QCOMPARE(fx->ui->lastText(), "Apasati Commit sau RollBack..");
        ds->cancel();
    }

    // A translation takes its language from the language list; the same language twice is
    // refused with the database's words.
    void translations() {
        TfrmArticolForma* form = fx->edit(kKit);
        press(form, "Limba");
        ListWindow* w = satellite("TfrmArticol_lang");
        // The first pass stores EN; the second pass tries EN again for the same article, which the
        // database refuses.
        for (const QString name : {"Brake caliper repair kit", "again"}) {
            QVERIFY(w->dataset()->append());
            fx->ui->onModal("TfrmLang", choose({{"lang", "EN"}}));
            QVERIFY(w->grid()->pressCellButton("lang"));
            QCOMPARE(w->dataset()->value("lang").toString(), "EN");
            test::typeIntoCell(*w->grid(), "articol_lang", name);
            // Expects the post to succeed on the first pass and fail on the second.
            QCOMPARE(w->dataset()->post(), name != "again");
        }
        // The message shown comes from the database and names the primary key that was violated.
        QVERIFY(fx->ui->lastText().contains("articol_lang_pkey"));
        QCOMPARE(w->dataset()->state(), DatasetState::Insert);
        w->dataset()->cancel();
        // Only the first translation was stored, with its text unchanged.
        QCOMPARE(
            fx->scalar("select articol_lang from articol_lang where articol = '" + kKit + "' and lang = 'EN'")
                .toString(),
            "Brake caliper repair kit");
    }

    // The site-group window is modal; a partner's group brings the partner and the group.
    void groupsOnPartnersSites() {
        TfrmArticolForma* form = fx->edit(kKit);
        // The window is modal, so all the work runs inside its handler. It appends a row,
        // registers the nested group picker, and accepts only if the post succeeds.
        fx->ui->onModal("TfrmArticolGrupaLaPartener", [this](QDialog* d) {
            auto* w = static_cast<ListWindow*>(d);
            w->dataset()->append();
            fx->ui->onModal("TfrmGrupaLaPartener",
                            choose({{"partener", QString::fromUtf8("Inter Cars România SRL")},
                                    {"gr_art", "FRANE-DISCURI"}}));
            // Pressing the partener cell button opens TfrmGrupaLaPartener, whose one chosen row
            // fills both partener and gr_art.
            w->grid()->pressCellButton("partener");
            return int(w->dataset()->post() ? QDialog::Accepted : QDialog::Rejected);
        });
        press(form, "GrLaPartener");
        // modalShown records the names in the order they were opened, so this also checks that the
        // group picker opened inside the site-group window.
        QCOMPARE(fx->ui->modalShown, (QStringList{"TfrmArticolGrupaLaPartener", "TfrmGrupaLaPartener"}));
        QCOMPARE(fx->scalar("select partener || ' / ' || gr_art from articol_site_gr_art where articol = '" +
                            kKit + "'")
                     .toString(),
                 QString::fromUtf8("Inter Cars România SRL / FRANE-DISCURI"));
        QVERIFY(!satellite("TfrmArticolGrupaLaPartener")->dataset()->isOpen()); // closed with its window
    }

    // Other information edits the editor's own row and opens the authors and print orders.
    void otherInformation() {
        // A print order for kKit that the orders window must list later, with print run 500.
        fx->db.exec("insert into com_int_tipografie (com_int, articol, tiraj) values ('10001', '" + kKit +
                    "', 500)");
        TfrmArticolForma* form = fx->edit(kKit);
        press(form, "Alte informatii");
        QDialog* info = platform::windows().window("TfrmArticolAlteInformatii");
        QVERIFY(info->isVisible());
        test::typeInto(*info->findChild<QLineEdit*>("isbn_carte"), "978-973-0-00000-1");
        // Typing in the info window puts the editor's own dataset into Edit, showing that both
        // work on the same row.
        QCOMPARE(form->dsArticol()->state(), DatasetState::Edit);
        // Posting through the info window's navigator writes to the articol table.
        info->findChild<platform::RecordNavigator*>()->press(platform::RecordNavigator::Post);
        QCOMPARE(fx->scalar("select isbn_carte from articol where articol = '" + kKit + "'").toString(),
                 "978-973-0-00000-1");

        press(info, "Autori");
        ListWindow* authors = satellite("TfrmArticolAutorCarte");
        QVERIFY(authors->isVisible());
        QVERIFY(authors->dataset()->append());
        // A new author row starts with currency "Lei" and the editor's article.
        QCOMPARE(authors->dataset()->value("moneda").toString(), "Lei");
        QCOMPARE(authors->dataset()->value("articol").toString(), kKit);
        fx->ui->onModal("TfrmAutorCarte", choose({{"autor_carte", "Pop Vasile"}}));
        QVERIFY(authors->grid()->pressCellButton("autor_carte"));
        QVERIFY(authors->dataset()->post());
        QCOMPARE(fx->scalar("select autor_carte || ' ' || moneda from articol_autor_carte where articol = '" +
                            kKit + "'")
                     .toString(),
                 "Pop Vasile Lei");

        press(info, "ComenziTipar");
        ListWindow* orders = satellite("TfrmArticolComInt");
        QVERIFY(orders->isVisible());
        // Only the print order inserted above belongs to kKit.
        QCOMPARE(values(orders->dataset(), "com_int"), QStringList{"10001"});
        QCOMPARE(orders->dataset()->value("tiraj").toInt(), 500);
        QVERIFY(!orders->dataset()->value("data_emitere").isNull());
    }

    // Animal details: named after their article, a new row belongs to it, its columns come from
    // their lists.
    void animalDetails() {
        TfrmArticolForma* form = fx->edit(kKit);
        press(form, "Detalii Animale");
        ListWindow* w = satellite("TfrmArticolDetaliiAnimale");
        // The window's label carries the article the details are named after.
        QCOMPARE(w->findChild<QLabel*>("articol")->text(), kKit);
        Dataset* ds = w->dataset();
        QVERIFY(ds->append());
        QCOMPARE(ds->value("articol").toString(), kKit);
        QStringList sexes = w->grid()->cellChoices("sex");
        // The order of the choices is not part of the check, so they are sorted before comparing.
        sexes.sort();
        QCOMPARE(sexes, (QStringList{"F", "M"}));
        QVERIFY(ds->setValue("sex", "M"));
        // Each entry gives a column, the picker window its cell button opens, and the picker row
        // to choose.
        const QList<std::tuple<QString, QString, QVariantMap>> picks{
            {"categorie", "TfrmCategorie", {{"categorie", QString::fromUtf8("Câini de pază")}}},
            {"magazie_sursa", "TfrmMagazie", {{"magazie", "M1"}}},
            {"magazie_curenta", "TfrmMagazie", {{"magazie", "M2"}}},
            {"tip_ies_mif", "TfrmTip_ies_mif", {{"tip_ies_mif", "Casare"}}}};
        // The handler for each picker is registered just before its button is pressed; QVERIFY2
        // names the column whose button failed.
        for (const auto& [column, picker, row] : picks) {
            fx->ui->onModal(picker, choose(row));
            QVERIFY2(w->grid()->pressCellButton(column), qPrintable(column));
        }
        QVERIFY(ds->post());
        // concat_ws joins the stored columns with "|", so one comparison checks all five values.
        QCOMPARE(
            fx->scalar("select concat_ws('|', sex, categorie, magazie_sursa, magazie_curenta, tip_ies_mif) "
                       "from articol_detalii_animale where articol = '" +
                       kKit + "'")
                .toString(),
            QString::fromUtf8("M|Câini de pază|M1|M2|Casare"));
    }

    // Closing the EAN window saves what was typed (it has no guard) and closes its rows.
    void eanCodesSavedOnClose() {
        TfrmArticolForma* form = fx->edit(kKit);
        press(form, "Articole Cod EAN");
        ListWindow* w = satellite("TfrmArticolCodEAN");
        QVERIFY(w->dataset()->append());
        QCOMPARE(w->dataset()->value("articol").toString(), kKit);
        QVERIFY(w->dataset()->setValue("cod_ean", "5901234123457"));
        // Unlike the components window, this close succeeds with an insert pending, and the typed
        // code is saved.
        QVERIFY(w->close());
        QVERIFY(!w->dataset()->isOpen());
        QCOMPARE(fx->scalar("select cod_ean from articol_cod_ean where articol = '" + kKit + "'").toString(),
                 "5901234123457");
    }

private:
    // Created in init() and destroyed in cleanup(), so each test owns one fixture.
    std::unique_ptr<test::ArticleFixture> fx;
};

// QTEST_MAIN supplies main(); the generated .moc file is included because the Q_OBJECT class is
// declared in this .cpp file.
QTEST_MAIN(SatellitesTest)
#include "SatellitesTest.moc"
