// The article list against the real database: the search as typed (quotes, wildcards, long
// text), showing, the picker contract, the editor and grid editor opened from it, its tools,
// and the small article picker.
#include "ArticleFixture.h"
#include "articles/editor/TfrmArticolForma.h"
#include "articles/list/TfrmArticol.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/FilterCondition.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using articles::TfrmArticol;
using platform::Dataset;

namespace {

// kFilter and kRetired share the prefix up to BSH-0011, so the "all" row finds both while a status
// choice splits them; kRetired is the withdrawn one, found only under "inactive" or "toate".
const QString kFilter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
const QString kRetired = "Filtru ulei Bosch BSH-0011 (model vechi, retras)";

// Captions in menu order, so a whole menu compares as one list.
QStringList menuItems(QMenu* menu) {
    QStringList out;
    for (QAction* a : menu->actions())
        out << a->text();
    return out;
}

} // namespace

class ArticleListTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The grid-layout scratch file goes to a documents folder of our own.
        qputenv("HOME", home.path().toUtf8());
        // Set in initTestCase, before any fixture exists, so every window built later in the run
        // sees these folders.
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    }
    void init() {
        fx = std::make_unique<test::ArticleFixture>();
        // Rows for the pattern cases of search_data: "100%" beside "1000", "A_B" beside "AxB" so a
        // bare underscore finds both, "1\2" beside "12" for the backslash rows, and the one
        // barcode, ending in 0998, for the barcode row.
        fx->db.exec("insert into articol (articol, um, cod_art, cod_bare) values "
                    "('Reducere 100% test', 'buc', 'T1', null), ('Pachet 1000 buc', 'buc', 'T2', null), "
                    "('Cablu A_B', 'buc', 'T3', '5940000000998'), ('Cablu AxB', 'buc', 'T4', null), "
                    "('Cheie 1\\2', 'buc', 'T5', null), ('Cheie 12', 'buc', 'T6', null)");
    }
    // Destroying the fixture here means each test function starts from the fresh fixture built in
    // init.
    void cleanup() { fx.reset(); }

    void search_data();
    void search();
    void searchWordsAreBoundNotSpliced();
    void translatedNamesOfTheEmptyLanguage();
    void showingResetsTheChoicesAndAppliesTheLayout();
    void okLoadsTheChosenArticleIntoTheEditor();
    void cancelOrAnEmptyListChoosesNothing();
    void okWaitsForTheEditorsUnsavedArticle();
    void detailedUpdateFollowsTheArticleRight();
    void detailedUpdateOnAnEmptyListAddsAnArticle();
    void gridEditorOnAnInactiveArticle();
    void toolsMenuOffersTheWindowsThatExist();
    void smallPickerAddsFromTheEditorsArticle();

private:
    std::unique_ptr<test::ArticleFixture> fx;
    // Lives as long as the test object, so one folder serves every test function and is removed
    // when the run ends.
    QTemporaryDir home;
};

void ArticleListTest::search_data() {
    QTest::addColumn<QString>("criterion");
    QTest::addColumn<QString>("position");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found"); // all of the names found, or some of them when "more" is set
    // When true, the list found is only a subset; search() then checks every returned name against
    // the typed text instead.
    QTest::addColumn<bool>("more");
    // Upper-case "ULEI" finding mixed-case names shows that the match ignores case.
    QTest::newRow("a piece of the name in any case, active")
        << "articol"
        << "Mijloc"
        << "active"
        << "ULEI" << QStringList{kFilter, "Ulei motor 5W30 Castrol CST-0371 (Dacia Logan/Sandero)"} << true;
    // With "inactive", kRetired is the one match for "ulei"; the active oil filter is left out.
    QTest::newRow("withdrawn only") << "articol"
                                    << "Mijloc"
                                    << "inactive"
                                    << "ulei" << QStringList{kRetired} << false;
    QTest::newRow("all") << "articol"
                         << "Inceput"
                         << "toate"
                         << "filtru ulei bosch bsh-0011" << QStringList{kFilter, kRetired} << false;
    // The leading apostrophe must reach the search as text and leave the statement intact.
    QTest::newRow("an apostrophe") << "articol"
                                   << "Mijloc"
                                   << "active"
                                   << "'Contact"
                                   << QStringList{"Spray contacte electrice 'Contact Cleaner' 200 ml"}
                                   << false;
    // What is typed is a pattern: % and _ are wildcards, a backslash takes the next character as
    // itself, and one left at the end, with nothing to take, stands for itself.
    QTest::newRow("a percent sign between words") << "articol"
                                                  << "Mijloc"
                                                  << "active"
                                                  << "ulei%5w30"
                                                  << QStringList{"Ulei motor 5W30 Castrol CST-0371 (Dacia "
                                                                 "Logan/Sandero)"}
                                                  << true;
    // The % joins 100 to a later t: "Reducere 100% test" has one, while "Pachet 1000 buc" has none
    // after its 100.
    QTest::newRow("a percent sign") << "articol"
                                    << "Mijloc"
                                    << "active"
                                    << "100%t" << QStringList{"Reducere 100% test"} << false;
    // Escaped, the % must follow 100 directly, which "Pachet 1000 buc" fails because a 0 follows.
    QTest::newRow("an escaped percent sign") << "articol"
                                             << "Mijloc"
                                             << "active"
                                             << "100\\%" << QStringList{"Reducere 100% test"} << false;
    // The bare _ stands for any one character, so "AxB" matches as well as "A_B".
    QTest::newRow("an underscore") << "articol"
                                   << "Mijloc"
                                   << "active"
                                   << "cablu a_b" << QStringList{"Cablu A_B", "Cablu AxB"} << false;
    // Escaped, the underscore matches only itself.
    QTest::newRow("an escaped underscore") << "articol"
                                           << "Mijloc"
                                           << "active"
                                           << "A\\_B" << QStringList{"Cablu A_B"} << false;
    // The backslash takes 2 as itself, so the text is a plain 12: "Cheie 12" matches, while "Cheie
    // 1\2" has a backslash between the digits.
    QTest::newRow("a backslash takes the next character") << "articol"
                                                          << "Sfarsit"
                                                          << "active"
                                                          << "1\\2" << QStringList{"Cheie 12"} << false;
    // Doubled in the pattern, the backslash matches one backslash, so only "Cheie 1\2" is found.
    QTest::newRow("an escaped backslash") << "articol"
                                          << "Sfarsit"
                                          << "active"
                                          << "1\\\\2" << QStringList{"Cheie 1\\2"} << false;
    // The final backslash has nothing to take, so it matches a literal backslash after "Cheie 1".
    QTest::newRow("a trailing backslash") << "articol"
                                          << "Inceput"
                                          << "active"
                                          << "Cheie 1\\" << QStringList{"Cheie 1\\2"} << false;
    // Across all statuses a single "\" finds exactly one article, so no other name holds a
    // backslash.
    QTest::newRow("a lone backslash") << "articol"
                                      << "Mijloc"
                                      << "toate"
                                      << "\\" << QStringList{"Cheie 1\\2"} << false;
    QTest::newRow("the start only") << "articol"
                                    << "Inceput"
                                    << "active"
                                    << "cablu" << QStringList{"Cablu A_B", "Cablu AxB"} << false;
    // Overlong text returns no rows, and search() also requires that no message was shown.
    QTest::newRow("10,000 characters find nothing")
        << "articol"
        << "Mijloc"
        << "toate" << QString(10000, 'x') << QStringList{} << false;
    // An exact, ordered list: with "more" false, the three names must come back in this order and
    // no others.
    QTest::newRow("by code") << "cod_art"
                             << "Inceput"
                             << "active"
                             << "imp"
                             << QStringList{"Kit reparație etrier frână față (import SUA)",
                                            "Set chei tubulare 1/2\" 24 piese Britool",
                                            "Ulei transmisie automată ATF Dexron VI 1 l"}
                             << false;
    QTest::newRow("by the end of the barcode") << "cod_bare"
                                               << "Sfarsit"
                                               << "active"
                                               << "0998" << QStringList{"Cablu A_B"} << false;
    // Only a subset is given, and the name check in search() is skipped for this criterion, since
    // the typed text need not occur in the name.
    QTest::newRow("by group") << "grupa_articol"
                              << "Inceput"
                              << "active"
                              << "Lichide" << QStringList{"Vopsea auto Gri Platine 1 l"} << true;
}

void ArticleListTest::search() {
    QFETCH(QString, criterion);
    QFETCH(QString, position);
    QFETCH(QString, status);
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QFETCH(bool, more);
    TfrmArticol* list = fx->search(text, position, criterion, status);
    // No message of any kind may appear during the search, whatever was typed.
    QCOMPARE(fx->ui->texts(), QStringList());
    const QStringList names = test::names(*list->dataset());
    if (!more) {
        // An exact comparison, so both the order and the count of the returned names matter.
        QCOMPARE(names, found);
        return;
    }
    for (const QString& name : found)
        QVERIFY2(names.contains(name), qPrintable(name));
    // Only the name criterion is checked this way: each returned name must match the text with %
    // on both sides, ignoring case, so a subset row cannot hide unrelated results.
    if (criterion == "articol")
        for (const QString& name : names)
            QVERIFY2(platform::likeMatch(name, "%" + text + "%", Qt::CaseInsensitive), qPrintable(name));
    // Every row with "more" set searches active articles, so the withdrawn filter must never
    // appear.
    QVERIFY(!names.contains(kRetired));
}

// The statement is the same whatever is typed; the text travels as a parameter.
void ArticleListTest::searchWordsAreBoundNotSpliced() {
    // Text holding a quote, a statement separator and a comment marker.
    TfrmArticol* list = fx->search("x'); drop table articol; --");
    QCOMPARE(list->dataset()->sql(), list->currentSearch().statement());
    QVERIFY(!list->dataset()->sql().contains("drop"));
    QCOMPARE(list->dataset()->recordCount(), 0);
    // The table still holds over 2000 articles, so nothing was dropped.
    QVERIFY(fx->scalar("select count(*) from articol").toInt() > 2000);
    // The statement's own words, with the criterion at its place.
    QCOMPARE(
        list->dataset()->sql(),
        "select articol.*,a_l.articol_lang from articol left join (select articol,articol_lang,lang from "
        "articol_lang where lang = :pLang) as a_l on articol.articol=a_l.articol where (articol.articol) "
        "ilike "
        ":pattern and not discontinued order by articol");
}

// The list joins the names of the empty language only; the column is hidden but searchable.
void ArticleListTest::translatedNamesOfTheEmptyLanguage() {
    fx->db.exec("insert into articol_lang (articol, lang, articol_lang) values ('" + kFilter +
                "', '', 'Oil filter Bosch')");
    TfrmArticol* list = fx->search("oil filter", "Inceput", "articol_lang");
    QCOMPARE(test::names(*list->dataset()), QStringList{kFilter});
    // The current row carries the joined translation in its own column.
    QCOMPARE(list->dataset()->value("articol_lang").toString(), "Oil filter Bosch");
    QVERIFY(!list->grid()->isColumnVisible("articol_lang"));
    list = fx->search("Replace", "Inceput", "articol_lang"); // the English names are of another language
    QCOMPARE(list->dataset()->recordCount(), 0);
}

void ArticleListTest::showingResetsTheChoicesAndAppliesTheLayout() {
    TfrmArticol* list = fx->list();
    list->show();
    // Showing opens the dataset without running a search, so there are no rows yet.
    QVERIFY(list->dataset()->isOpen() && list->dataset()->isEmpty());
    QCOMPARE(list->grid()
                 ->view()
                 ->model()
                 ->headerData(list->dataset()->fieldIndex("pret_vanz_lei"), Qt::Horizontal)
                 .toString(),
             "PretVanzLei");
    // The issuer's latest arrangement, hiding the code.
    list->grid()->setColumnVisible("cod_art", false);
    // The layout is saved with cod_art hidden and the column is then shown again, so only the
    // stored layout can hide it after the next show.
    const QString layout = list->grid()->saveLayout();
    list->grid()->setColumnVisible("cod_art", true);
    // Inserted through a separate "setup" connection under grid name ArticolCautare for issuer
    // ZELTO, the default fixture's issuer, with the layout stored as UTF-8 bytes.
    QSqlQuery q(fx->db.connect("setup"));
    q.prepare("insert into grid_style (grid_name, style_name, emitent, grid_style_bytea) values "
              "('ArticolCautare', 'fara cod', 'ZELTO', ?)");
    q.addBindValue(layout.toUtf8());
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));

    // Searching with "toate" first lets the reshow below prove that the status choice goes back to
    // "active".
    fx->search("ulei", "Mijloc", "articol", "toate");
    list->hide();
    list->show();
    QCOMPARE(list->statusChoice()->checkedButton()->text(), "active");
    QVERIFY(!list->grid()->isColumnVisible("cod_art"));
    QVERIFY(!list->grid()->isColumnVisible("articol_lang"));
    QVERIFY(list->dataset()->recordCount() > 0); // the rows of the last search stay
    QCOMPARE(list->grid()->groupFooterMode(), platform::GroupFooterMode::Always);

    // Clicking PersonalizareCautare must open TfrmGridStyle on this very grid object, under the
    // ArticolCautare name that the stored layout used.
    list->findChild<QPushButton*>("PersonalizareCautare")->click();
    auto* style = platform::windows().get<core::TfrmGridStyle>("TfrmGridStyle");
    QVERIFY(style->isVisible());
    QCOMPARE(style->gridName(), "ArticolCautare");
    QCOMPARE(style->grid(), list->grid());
}

// "Ok" makes the editor's article the chosen one; callers read it there, or the list's row.
void ArticleListTest::okLoadsTheChosenArticleIntoTheEditor() {
    // The handler plays the user in the modal list: it searches, moves to kFilter, presses Ok and
    // returns the dialog's own result.
    fx->ui->onModal("TfrmArticol", [this](QDialog* w) {
        auto* list = static_cast<TfrmArticol*>(w);
        fx->search("bsh-0011", "Mijloc");
        list->dataset()->locate({{"articol", kFilter}});
        list->okButton()->click();
        return list->result();
    });
    // pickRow returns the editor's dataset itself, the same pointer, and the list's dataset still
    // sits on the chosen row.
    Dataset* chosen = platform::pickRow("TfrmArticol");
    QVERIFY(chosen);
    QCOMPARE(chosen, fx->editor()->dsArticol());
    QCOMPARE(chosen->value("articol").toString(), kFilter);
    QCOMPARE(chosen->value("pret_vanz_lei").toDouble(), 39.56);
    QCOMPARE(platform::pickerListDataset("TfrmArticol")->value("articol").toString(), kFilter);

    // A filter set by the caller on the list's rows: only operations.
    Dataset* rows = platform::pickerListDataset("TfrmArticol");
    // The caller's filter keeps only rows whose da_nu_operatie is true, and it must survive the
    // new search below.
    rows->setFilter({platform::FilterCondition::equals("da_nu_operatie", true)});
    rows->setFiltered(true);
    fx->search("frână", "Mijloc");
    const QStringList operations = test::names(*rows);
    QVERIFY(!operations.isEmpty());
    // Each shown name is checked against the database, one query per name.
    for (const QString& name : operations)
        QVERIFY2(fx->scalar("select da_nu_operatie from articol where articol = '" + name + "'").toBool(),
                 qPrintable(name));
    rows->setFiltered(false);
    // Turning the filter off must show more rows, proving that it actually removed some.
    QVERIFY(rows->recordCount() > operations.size());
}

void ArticleListTest::cancelOrAnEmptyListChoosesNothing() {
    // The editor starts on kFilter so that the end of the test can show an empty choice leaves it
    // untouched.
    fx->editor()->loadArticle(kFilter);
    fx->ui->onModal("TfrmArticol", [this](QDialog* w) {
        fx->search("nu exista asa ceva");
        static_cast<TfrmArticol*>(w)->okButton()->click();
        // If Ok left the window open, nothing was chosen and the handler reports Rejected;
        // otherwise it returns the result that Ok set.
        return w->isVisible() ? int(QDialog::Rejected) : w->result();
    });
    QVERIFY(!platform::pickRow("TfrmArticol"));
    QCOMPARE(fx->editor()->dsArticol()->value("articol").toString(), kFilter);
}

// The editor holds an article it cannot save: "Ok" hands nobody that article as the chosen one;
// the list stays open and the editor keeps what was typed.
void ArticleListTest::okWaitsForTheEditorsUnsavedArticle() {
    Dataset* editor = fx->editor()->dsArticol();
    QVERIFY(fx->editor()->loadArticle(kFilter, true));
    QVERIFY(editor->edit());
    // "mult" is not a number, so proc_adaos holds it as unparsed text and the record cannot be
    // saved.
    editor->setValue("proc_adaos", "mult");
    // Messages from the loading are cleared so that the count below sees only what Ok produces.
    fx->ui->clear();
    fx->ui->onModal("TfrmArticol", [this](QDialog* w) {
        fx->search("Cablu", "Inceput");
        static_cast<TfrmArticol*>(w)->dataset()->locate({{"articol", "Cablu AxB"}});
        static_cast<TfrmArticol*>(w)->okButton()->click();
        return w->isVisible() ? int(QDialog::Rejected) : w->result();
    });
    QVERIFY(!platform::pickRow("TfrmArticol"));
    // Exactly one warning is shown for the refused Ok.
    QCOMPARE(fx->ui->texts("warning").size(), 1);
    QCOMPARE(editor->value("articol").toString(), kFilter);
    QVERIFY(editor->isEditing());
    // The typed text survives as the field's unparsed text, neither converted nor cleared.
    QCOMPARE(*editor->unparsedText(editor->fieldIndex("proc_adaos")), QString("mult"));
    editor->cancel();
}

void ArticleListTest::detailedUpdateFollowsTheArticleRight() {
    // ZELTO may write articles and MIHAI may not; the editor must open read-only exactly when the
    // issuer lacks the right.
    for (const auto& [issuer, writable] : QList<QPair<QString, bool>>{{"ZELTO", true}, {"MIHAI", false}}) {
        // The old fixture is destroyed before the next one is built, so only one fixture exists at
        // a time.
        fx.reset();
        fx = std::make_unique<test::ArticleFixture>(issuer);
        bool opened = false;
        fx->ui->onModal("TfrmArticolForma", [&](QDialog* w) {
            auto* form = static_cast<articles::TfrmArticolForma*>(w);
            opened = form->dsArticol()->value("articol").toString() == kFilter &&
                     form->dsArticol()->isReadOnly() == !writable;
            return int(QDialog::Rejected);
        });
        // The text fits kFilter but not kRetired, whose name has no "(Dacia", so the list's
        // current row is kFilter.
        TfrmArticol* list = fx->search("BSH-0011 (Dacia", "Mijloc");
        list->actualizareDetaliata();
        QVERIFY2(opened, qPrintable(issuer));
    }
}

void ArticleListTest::detailedUpdateOnAnEmptyListAddsAnArticle() {
    TfrmArticol* list = fx->search("nu exista asa ceva");
    fx->ui->onModal("TfrmArticolForma", [this](QDialog* w) {
        auto* form = static_cast<articles::TfrmArticolForma*>(w);
        // An editor that received an article is rejected untouched, leaving no new row, so the
        // check below fails.
        if (!form->dsArticol()->isEmpty())
            return int(QDialog::Rejected);
        form->navigator()->press(platform::RecordNavigator::Insert);
        form->dsArticol()->setValue("articol", "Articol adaugat din lista goala");
        form->dsArticol()->setValue("um", "buc");
        // Post saves the row before the dialog returns Rejected, so the row must persist even
        // though the dialog was cancelled.
        form->navigator()->press(platform::RecordNavigator::Post);
        return int(QDialog::Rejected);
    });
    list->actualizareDetaliata();
    // The new article must carry the session's issuer, ZELTO.
    QCOMPARE(fx->scalar("select emitent from articol where articol = 'Articol adaugat din lista goala'")
                 .toString(),
             "ZELTO");
}

// The grid editor hides withdrawn articles until its "inactiv" filter is cleared.
void ArticleListTest::gridEditorOnAnInactiveArticle() {
    // "model vechi" with "inactive" finds kRetired, the current row that the grid editor opens on.
    TfrmArticol* list = fx->search("model vechi", "Mijloc", "articol", "inactive");
    platform::ListWindow* grid = nullptr;
    fx->ui->onModal("TfrmArticolUpdate", [&](QDialog* w) {
        // The window is captured and used after the modal closes, so its dataset can be checked
        // below.
        grid = static_cast<platform::ListWindow*>(w);
        return int(QDialog::Rejected);
    });
    list->actualizarePersonalizata();
    QVERIFY(grid);
    QCOMPARE(grid->dataset()->param("pArticol").toString(), kRetired);
    // Zero rows at first: the grid's discontinued filter hides the withdrawn article even though
    // pArticol names it.
    QCOMPARE(grid->dataset()->recordCount(), 0);
    grid->grid()->clearColumnFilter("discontinued");
    QCOMPARE(test::names(*grid->dataset()), QStringList{kRetired});
    // Opening without a default style for ArticolUpdate must raise exactly this warning.
    QVERIFY(fx->ui->texts("warning").contains("Nu aveti creat Style implicit la ArticolUpdate!"));
}

void ArticleListTest::toolsMenuOffersTheWindowsThatExist() {
    TfrmArticol* list = fx->search("bsh-0011 (Dacia", "Mijloc");
    // The whole tools menu, in order, with captions as they stand.
    QCOMPARE(menuItems(list->toolsMenu()),
             (QStringList{"Stoc Curent", "SituatieTitlu", "FisaMagTitlu", "ActualizarePreturiLaCurs",
                          "VizualizareIntrari", "VizualizareIstoricModificarePreturiVanzare", "ExportGrid",
                          "Articole cu grupa_articol care nu e frunza", "Actualizare CANA (medicamente)",
                          "Listare etichete si coduri bare pentru articole cu coduri bare",
                          "Articole Detalii Animale", "Actualizare cod la producator", "&Help"}));
    const auto tool = [](TfrmArticol* l, const QString& caption) {
        for (QAction* a : l->toolsMenu()->actions())
            if (a->text() == caption)
                return a;
        // The cast gives both returns the type QAction*, so the lambda's return type can be
        // deduced; a missing caption yields null.
        return static_cast<QAction*>(nullptr);
    };
    // The current stock opens beside the list, on the list's article.
    tool(list, "Stoc Curent")->trigger();
    auto* stock = platform::windows().get<platform::ListWindow>("TfrmUJ_Stoc_Curent");
    QVERIFY(stock->isVisible());
    // The stock window's pArticol follows the list's current row.
    QCOMPARE(stock->dataset()->param("pArticol").toString(), kFilter);
    // Opened again for another article while it is still open: that article's stock.
    const QString other = "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)";
    fx->search("bsh-0012", "Mijloc");
    // locate must succeed, making other the current row before the tool fires again.
    QVERIFY(list->dataset()->locate({{"articol", other}}));
    tool(list, "Stoc Curent")->trigger();
    QVERIFY(stock->isVisible());
    QCOMPARE(stock->dataset()->param("pArticol").toString(), other);
    // The stock rows joined with | must equal the view's names for other, joined the same way.
    QCOMPARE(test::names(*stock->dataset()).join('|'),
             fx->scalar("select string_agg(articol, '|') from view_stoc_curent_map where articol = '" +
                        other + "'")
                 .toString());
    stock->hide();
    fx->search("bsh-0011 (Dacia", "Mijloc");
    QStringList history;
    fx->ui->onModal("TfrmArticol_Istoric_Pret", [&](QDialog* w) {
        history = test::names(*static_cast<platform::ListWindow*>(w)->dataset(), "pret_vanz_lei");
        return int(QDialog::Rejected);
    });
    // The price changes after the handler is set and before the tool fires, so the history must
    // show exactly one price, 41.
    fx->db.exec("update articol set pret_vanz_lei = 41 where articol = '" + kFilter + "'");
    tool(list, "VizualizareIstoricModificarePreturiVanzare")->trigger();
    QCOMPARE(history, QStringList{"41"});

    fx.reset();
    fx = std::make_unique<test::ArticleFixture>("JOHN"); // no price-policy right
    list = fx->search("bsh", "Mijloc");
    tool(list, "ActualizarePreturiLaCurs")->trigger();
    // The refusal is the only message, and no modal window opens.
    QCOMPARE(fx->ui->texts(), QStringList{"Nu aveti drepturi pe politica de pret!"});
    QCOMPARE(fx->ui->modalShown, QStringList());
}

void ArticleListTest::smallPickerAddsFromTheEditorsArticle() {
    // The editor's loaded article supplies the defaults for the picker's new row.
    fx->editor()->loadArticle(kFilter);
    auto* picker = platform::windows().get<platform::ListWindow>("TfrmArticolC");
    picker->show();
    // The small picker leaves out the withdrawn article.
    QVERIFY(!test::names(*picker->dataset()).contains(kRetired));
    QVERIFY(picker->dataset()->append());
    Dataset* ds = picker->dataset();
    QCOMPARE(ds->value("um").toString(), "buc");
    QCOMPARE(ds->value("conts_cump").toString(), "371");
    QCOMPARE(ds->value("cod_art").toString(), "BSH00111");
    ds->setValue("articol", "Componenta noua");
    QVERIFY(ds->post());
    // Group and VAT rate are concatenated in one query; the test set only articol, so both columns
    // were filled without the test setting them.
    QCOMPARE(fx->scalar("select grupa_articol || proc_tva from articol where articol = 'Componenta noua'")
                 .toString(),
             "Filtre21");
}

QTEST_MAIN(ArticleListTest)
#include "ArticleListTest.moc"
