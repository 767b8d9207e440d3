// The article classification lists and the cost objects, registered as the program registers
// them (with the company windows and the partner list they pick from), against the demo database.
#include "ArticleFixture.h"
#include "ProgramWindows.h"
#include "articles/classif/ClassificationLists.h"
#include "articles/costs/CostObjects.h"
#include "articles/editor/TfrmArticolForma.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"
#include "support/ListWindows.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace platform;
using test::choose;
using test::shown;
using test::values;

namespace {

// The exact text the loop check shows; treeParentsAndLoops compares the last message with it, so a
// change in wording in either place breaks that test.
const QString kLoop = "Superiorul ales este chiar acest rand sau unul dintre subordonatii lui.";

// The "..." beside one of the editor's fields.
QToolButton* besideField(articles::TfrmArticolForma* form, const QString& column) {
    // The "..." button is looked up as a direct child of the field's own parent, so it must sit in
    // the same container as the field. Returns null when the editor has no field for the column or
    // the field has no parent, and the callers check for that.
    QWidget* field = form->field(column);
    return field && field->parentWidget()
               ? field->parentWidget()->findChild<QToolButton*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

// Precondition: the window has a child label named "swatch"; its Window palette colour is what the
// colour list paints for the current row.
QColor swatchColour(ListWindow* w) {
    return w->findChild<QLabel*>("swatch")->palette().color(QPalette::Window);
}

} // namespace

class ClassificationTest : public QObject {
    Q_OBJECT
private slots:
    // Windows are registered once for the whole run, before any test shows one by name.
    void initTestCase() { program::registerWindows(); }
    // Each test gets a new fixture; it is dropped in cleanup, so UI messages and answers queued
    // for modal windows never leak into the next test.
    void init() { fx = std::make_unique<test::ArticleFixture>(); }
    void cleanup() { fx.reset(); }

    // Every member reads its table and shows the described columns with their traits.
    void everyMemberOpensWithItsColumns() {
        // Both descriptor lists are joined and walked in one loop, so every classification list
        // and every cost object is opened the same way.
        for (const ListDescriptor& d :
             articles::classificationDescriptors() + articles::costObjectDescriptors()) {
            ListWindow* w = shown(d.windowName);
            QVERIFY2(w->dataset()->isOpen(), qPrintable(d.windowName));
            QStringList described;
            for (const ListColumn& c : d.columns)
                described << c.name;
            // The comparison is ordered: the grid must show exactly the described columns, in the
            // described order, and no others.
            QCOMPARE(test::visibleColumns(w), described);
            for (const ListColumn& c : d.columns)
                if (!c.caption.isEmpty())
                    QCOMPARE(w->dataset()->field(c.name).caption, c.caption);
            // A descriptor that hides inactive rows must put a filter on the "discontinued"
            // column; one that does not must leave that column unfiltered.
            QCOMPARE(w->grid()->columnFilters().contains("discontinued"), d.hideInactive);
            // Either flag is enough for an OK button; with neither, the window must have none.
            QCOMPARE(w->okButton() != nullptr, d.okButton || d.okCancel);
            QCOMPARE(w->translateMode() == TranslateMode::OnActivation, d.translate);
            // Closed before the next descriptor, so at most one list window is open at a time.
            w->close();
        }
        // Checked after the loop: opening every member in turn must not raise a single message
        // box.
        QCOMPARE(fx->ui->messages.size(), 0);
    }

    // The editor's fields are picked from their lists and saved with the article; a picked
    // colour shows in the swatch at once.
    void editorPicksFromTheLists() {
        const QString article = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
        // The editor is opened on an article that exists in the demo data.
        articles::TfrmArticolForma* form = fx->edit(article);
        // Each tuple is the picker window, the article column it fills and the value chosen there;
        // the brand and the colour are picked the same way as the group and the VAT treatment.
        const QList<std::tuple<QString, QString, QString>> picks{
            {"TfrmGrupa_articol_LookUp", "grupa_articol", "Frane"},
            {"TfrmTip_tratare_tva", "tip_tratare_tva", "TI"},
            {"TfrmCuloare", "cod_culoare", "C8102E"},
            {"TfrmBrand", "brand", "Mahle"}};
        for (const auto& [window, column, value] : picks) {
            // The answer is queued before the click, so the modal window the button opens picks
            // the row whose column holds the value and closes with it.
            fx->ui->onModal(window, choose({{column, value}}));
            // The pick button is found by the name "pick_" followed by the picker window's name,
            // for example "pick_TfrmBrand".
            form->findChild<QToolButton*>("pick_" + window)->click();
            // Checked after each pick, before saving: the value is already in the edited record,
            // not only on the screen.
            QCOMPARE(form->dsArticol()->value(column).toString(), value);
        }
        // The colour code is read as three hex pairs: "C8102E" gives red C8, green 10 and blue 2E,
        // the colour expected in the swatch before anything is saved.
        QCOMPARE(form->colourSwatch()->palette().color(QPalette::Window), QColor(0xC8, 0x10, 0x2E));
        // All four picks are saved together by one post.
        QVERIFY(form->dsArticol()->post());
        // The four saved columns are joined with "|" so that one query checks them all against the
        // database.
        QCOMPARE(
            fx->scalar(
                  "select concat_ws('|', grupa_articol, tip_tratare_tva, cod_culoare, brand) from articol "
                  "where articol = '" +
                  article + "'")
                .toString(),
            "Frane|TI|C8102E|Mahle");
        // Only "error" messages are checked here; other kinds may appear.
        QVERIFY(fx->ui->texts("error").isEmpty());
    }

    // Each account "..." of the editor brings the account's synthetic and analytic parts into its
    // own pair and the account's expense/revenue group into the article.
    void editorAccountPickers_data() {
        // Name of the synthetic account column on the article.
        QTest::addColumn<QString>("synthetic");
        // The account chosen in TfrmConta.
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("stored"); // synthetic|analytic|group as saved
        // Buying account 6028 is analytic: its synthetic part is 602 and its analytic part is the
        // whole 6028.
        QTest::newRow("purchase") << "conts_cump"
                                  << "6028"
                                  << "602|6028|Cheltuieli materiale";
        // For 607 the synthetic and analytic parts are the same code.
        QTest::newRow("expense") << "conts_chelt"
                                 << "607"
                                 << "607|607|Cheltuieli materiale";
        QTest::newRow("revenue") << "conts_venit"
                                 << "704"
                                 << "704|704|Venituri manopera";
    }
    void editorAccountPickers() {
        QFETCH(QString, synthetic);
        QFETCH(QString, conta);
        QFETCH(QString, stored);
        const QString article = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
        // The analytic column's name comes from the synthetic one: "conts_cump".mid(5) is "_cump",
        // so the pair is conts_cump and conta_cump.
        const QString analytic = "conta" + synthetic.mid(5);
        // Besides the pair, the expense/revenue group column gr_chelt_ven_postc is read, since
        // picking the account fills it too.
        const QString columns =
            QString("concat_ws('|', %1, %2, gr_chelt_ven_postc)").arg(synthetic, analytic);
        // The stored values are read before the edit, so the last check can show the pick really
        // changed something.
        const QString before =
            fx->scalar("select " + columns + " from articol where articol = '" + article + "'").toString();
        articles::TfrmArticolForma* form = fx->edit(article);
        QToolButton* button = besideField(form, synthetic);
        // The button must exist and be visible inside the editor, not only be present as a child.
        QVERIFY(button && button->isVisibleTo(form));
        // No answer is queued yet, so the picker closes without a choice.
        button->click(); // closed without a choice: nothing changes
        // The cancelled click must still have opened TfrmConta, and only that modal window.
        QCOMPARE(fx->ui->modalShown, QStringList{"TfrmConta"});
        // A cancelled pick must not put the article into edit.
        QCOMPARE(form->dsArticol()->state(), DatasetState::Browse);
        // With the answer queued, the second click copies the chosen account into the article.
        fx->ui->onModal("TfrmConta", choose({{"conta", conta}}));
        button->click();
        QVERIFY(form->dsArticol()->post());
        QCOMPARE(
            fx->scalar("select " + columns + " from articol where articol = '" + article + "'").toString(),
            stored);
        // Guards against data rows whose expected value matches the demo data already, which would
        // make the test pass without any change.
        QVERIFY(stored != before);
    }

    // The price group chosen with its "..." is a price field left: the markup rules run at once.
    void editorPriceGroupFiresThePriceRules() {
        const QString article = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";
        // Sets up the prices for the markup rule: 10 lei before markup and 2 in currency, both at
        // 25 %, with the selling prices cleared or set to 1 so that a change can be seen.
        fx->db.exec("update articol set pret_fara_adaos_lei = 10, proc_adaos = 25, pret_fara_adaos_mon = 2, "
                    "pret_vanz_mon = null, curs_de_schimb = 5, rotunjire_lei = null, rotunjire_mon = null, "
                    "pret_vanz_lei = 1 where articol = '" +
                    article + "'");
        articles::TfrmArticolForma* form = fx->edit(article);
        Dataset* ds = form->dsArticol();
        // The price group column has a "..." beside it in the editor.
        QToolButton* button = besideField(form, "gr_articol_pret");
        QVERIFY(button);
        // No answer is queued: the picker closes without a choice.
        button->click(); // closed without a choice: no rule runs
        QCOMPARE(ds->state(), DatasetState::Browse);
        // Still 1, so no price rule ran after the cancelled pick.
        QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 1.0);
        fx->ui->onModal("TfrmGrArticolPret", choose({{"gr_articol_pret", "Consumabile"}}));
        // Picking a price group counts as leaving a price field, so the markup rules run at once.
        button->click();
        QCOMPARE(ds->value("gr_articol_pret").toString(), QString("Consumabile"));
        // 10 lei plus 25 % markup gives 12.5.
        QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 12.5);
        // The currency price follows the same rule: 2 plus 25 % gives 2.5.
        QCOMPARE(ds->value("pret_vanz_mon").toDouble(), 2.5);
        QVERIFY(ds->post());
        // After post the database holds both the group and the new price.
        QCOMPARE(fx->scalar("select gr_articol_pret || '|' || pret_vanz_lei from articol where articol = '" +
                            article + "'")
                     .toString(),
                 QString("Consumabile|12.5"));
    }

    // A parent comes from the parents' list; a row can be put neither under itself nor under
    // one of its own descendants, and stays in edit when refused.
    void treeParentsAndLoops_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("parentColumn");
        // An empty parents window means the grid has no cell button and the parent is typed in.
        QTest::addColumn<QString>("parentsWindow"); // empty: the parent is typed
        QTest::addColumn<QString>("parent");
        QTest::newRow("article groups") << "TfrmGrupa_articol"
                                        << "Filtre"
                                        << "grupa_articol_sup"
                                        << "TfrmGrupa_articol_sup"
                                        << "Manopera";
        // Names with diacritics are built with fromUtf8 so that they match the stored text.
        QTest::newRow("activities") << "TfrmActivitate" << QString::fromUtf8("Vânzare piese")
                                    << "activitate_superioara"
                                    << "TfrmActivitate_sup"
                                    << "Administrativ";
        // The categories row has no parents window: the demo data must already have the row under
        // its parent.
        QTest::newRow("categories") << "TfrmCategorie" << QString::fromUtf8("Câini de pază")
                                    << "categorie_sup" << QString() << "Animale";
    }
    void treeParentsAndLoops() {
        QFETCH(QString, window);
        QFETCH(QString, row);
        QFETCH(QString, parentColumn);
        QFETCH(QString, parentsWindow);
        QFETCH(QString, parent);
        ListWindow* w = shown(window);
        Dataset* ds = w->dataset();
        // The list's first key column names both the row and its parent, because a parent is
        // another row of the same table.
        const QString key = w->descriptor().key.first();
        // Reads the parent stored in the database for a row, bypassing the dataset, so that the
        // checks see only saved values.
        const auto stored = [&](const QString& of) {
            return fx
                ->scalar(QString("select %1 from %2 where %3 = '%4'")
                             .arg(parentColumn, w->descriptor().table, key, of))
                .toString();
        };
        // A parents window implies a cell button on the parent column, and no window means no
        // button.
        QCOMPARE(w->grid()->hasCellButton(parentColumn), !parentsWindow.isEmpty());
        if (!parentsWindow.isEmpty()) {
            QVERIFY(ds->locate({{key, row}}));
            const QVariant before = ds->value(parentColumn);
            // No answer is queued, so the parents window closes without OK; the value and the
            // browse state must stay as they were.
            QVERIFY(w->grid()->pressCellButton(parentColumn)); // closed without OK
            QCOMPARE(ds->value(parentColumn), before);
            QCOMPARE(ds->state(), DatasetState::Browse);
            // The parents window picks the row whose key is the parent, and its key is copied into
            // the parent column.
            fx->ui->onModal(parentsWindow, choose({{key, parent}}));
            QVERIFY(w->grid()->pressCellButton(parentColumn));
            QVERIFY(ds->post());
        }
        // Holds for both branches: for categories the demo data already store the parent.
        QCOMPARE(stored(row), parent);
        // Under itself, or its parent under it: refused, the row kept in edit as typed.
        for (const auto& [moved, under] : {std::pair{row, row}, std::pair{parent, row}}) {
            QVERIFY(ds->locate({{key, moved}}));
            QVERIFY(ds->edit());
            QVERIFY(ds->setValue(parentColumn, under));
            // The refused post returns false and leaves the loop message as the last text.
            QVERIFY(!ds->post());
            QCOMPARE(fx->ui->lastText(), kLoop);
            // The dataset stays in edit with the typed value, so the user can correct it rather
            // than lose it.
            QCOMPARE(ds->state(), DatasetState::Edit);
            QCOMPARE(ds->value(parentColumn).toString(), under);
            // Cancel drops the refused edit before the next move is tried.
            ds->cancel();
        }
        // Neither refused move reached the database.
        QCOMPARE(stored(row), parent);
    }

    // A group is new with "Inactiv" unticked; the look-up shows two levels above it and is
    // refreshed after its editor; an inactive group shows once the filter is cleared.
    void groupLookUp() {
        ListWindow* lookUp = shown("TfrmGrupa_articol_LookUp");
        // The inactive group is hidden while the look-up's "discontinued" filter is on.
        QVERIFY(!values(lookUp->dataset(), "grupa_articol").contains("Accesorii (vechi)"));
        // The queued answer adds a new group under "Filtre" in the group editor, and the editor
        // closes with Accepted only if the post succeeds.
        fx->ui->onModal("TfrmGrupa_articol", [](QDialog* d) {
            Dataset* groups = static_cast<ListWindow*>(d)->dataset();
            groups->append();
            groups->setValue("grupa_articol", "Filtre ulei");
            groups->setValue("grupa_articol_sup", "Filtre");
            return int(groups->post() ? QDialog::Accepted : QDialog::Rejected);
        });
        // The look-up's update button opens the group editor modally; the look-up must then show
        // the new group without being reopened.
        lookUp->findChild<QPushButton*>("Actualizari grupa_articol")->click();
        QCOMPARE(
            fx->scalar("select discontinued from grupa_articol where grupa_articol = 'Filtre ulei'").toBool(),
            false);
        QVERIFY(lookUp->dataset()->locate({{"grupa_articol", "Filtre ulei"}}));
        // The look-up shows two levels above the group: "Filtre ulei" is under "Filtre", and the
        // level above that is "Piese auto".
        QCOMPARE(lookUp->dataset()->value("grupa_articol_sup_2").toString(), "Piese auto");

        // Once the "discontinued" filter is cleared, the inactive group can be found.
        lookUp->grid()->clearColumnFilter("discontinued");
        QVERIFY(lookUp->dataset()->locate({{"grupa_articol", "Accesorii (vechi)"}}));
    }

    // Colours: the search keeps the chosen column's rows starting with the text in any case,
    // % and _ typed as wildcards; the swatch follows the current row.
    void colourSearch_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("ro by name") << "den_culoare"
                                    << "ro" << QStringList{"C8102E", "ROSU"};
        QTest::newRow("RO by name") << "den_culoare"
                                    << "RO" << QStringList{"C8102E", "ROSU"};
        // The code column is searched from its start: "c" keeps only the codes starting with C.
        QTest::newRow("by code") << "cod_culoare"
                                 << "c" << QStringList{"C0C0C0", "C8102E"};
        // A bracket is taken as a plain letter, not as part of a pattern.
        QTest::newRow("bracket") << "den_culoare" << QString::fromUtf8("roșu (") << QStringList{"ROSU"};
        // A typed "%" stands for any text, so "%iron" matches a name with "iron" anywhere after
        // its start.
        QTest::newRow("percent wildcard") << "den_culoare"
                                          << "%iron" << QStringList{"1F3A93"};
        // A typed "_" stands for one letter: "c_c" keeps C0C0C0.
        QTest::newRow("underscore wildcard") << "cod_culoare"
                                             << "c_c" << QStringList{"C0C0C0"};
        // A lone quote finds no row; the test expects an empty list and nothing more.
        QTest::newRow("quote") << "den_culoare"
                               << "'" << QStringList{};
    }
    void colourSearch() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QStringList, codes);
        ListWindow* w = shown("TfrmCuloare");
        // The search starts on the name column.
        QCOMPARE(w->filterColumnChoice()->currentText(), "den_culoare");
        w->setFilterColumn(column);
        w->filterEdit()->setText(text);
        QStringList shownCodes = values(w->dataset(), "cod_culoare");
        // Sorted before comparing, since the test expects the codes alphabetically whatever order
        // the grid shows.
        shownCodes.sort();
        QCOMPARE(shownCodes, codes);
        // Switching to the other column must clear the search text and show all six colours again.
        w->setFilterColumn(column == "den_culoare" ? "cod_culoare" : "den_culoare");
        QVERIFY(w->filterEdit()->text().isEmpty());
        QCOMPARE(values(w->dataset(), "cod_culoare").size(), 6);
    }
    void colourSwatch() {
        ListWindow* w = shown("TfrmCuloare");
        auto* error = w->findChild<QLabel*>("swatchError");
        // A valid hex code paints the swatch with its colour and leaves the error label empty.
        QVERIFY(w->dataset()->locate({{"cod_culoare", "C8102E"}}));
        QCOMPARE(swatchColour(w), QColor(0xC8, 0x10, 0x2E));
        QVERIFY(error->text().isEmpty());
        QVERIFY(w->dataset()->locate({{"cod_culoare", "ROSU"}}));
        // "ROSU" is not a hex colour: the swatch falls back to the window's own background colour
        // and the error label names the code.
        QCOMPARE(swatchColour(w), w->palette().color(QPalette::Window));
        QVERIFY(error->text().contains("ROSU"));
        QVERIFY(fx->ui->messages.isEmpty()); // said beside it, not in a box at every move
        QVERIFY(w->dataset()->locate({{"cod_culoare", "1F3A93"}}));
        QCOMPARE(swatchColour(w), QColor(0x1F, 0x3A, 0x93));
        QVERIFY(error->text().isEmpty());
        // Moving between rows must have called the busy indicator at least once.
        QVERIFY(fx->ui->busyCalls > 0);
    }

    // The green-tax values follow the class: a new value belongs to it, a second value on the
    // same date is refused with the database's words and stays in insert.
    void greenTaxValuesFollowTheClass() {
        ListWindow* w = shown("TfrmTaxa_verde");
        // The values are a detail dataset that follows the current class.
        Dataset* values = w->detailDataset();
        QVERIFY(w->dataset()->locate({{"taxa_verde", "Ulei"}}));
        // The demo data hold two values for "Ulei" and one for "Baterii".
        QCOMPARE(values->recordCount(), 2);
        QVERIFY(w->dataset()->locate({{"taxa_verde", "Baterii"}}));
        QCOMPARE(values->recordCount(), 1);
        QVERIFY(values->append());
        // A new value takes the current class's key at once, before anything is typed.
        QCOMPARE(values->value("taxa_verde").toString(), "Baterii");
        values->setValue("data_aplicare", QDate(2026, 1, 1));
        values->setValue("val_taxa_verde", 4.5);
        QVERIFY(values->post());
        QCOMPARE(fx->scalar("select val_taxa_verde from taxa_verde_val where taxa_verde = 'Baterii' and "
                            "data_aplicare = '2026-01-01'")
                     .toDouble(),
                 4.5);
        QVERIFY(values->append());
        values->setValue("data_aplicare", QDate(2026, 1, 1));
        // A second value of the same class on the same date is refused by the primary key.
        QVERIFY(!values->post());
        // The message holds the database's own words, here the name of the primary key it breaks.
        QVERIFY(fx->ui->lastText().contains("taxa_verde_val_pkey"));
        // The refused row stays in insert, so what was typed is not lost.
        QCOMPARE(values->state(), DatasetState::Insert);
        // Moving the class first saves the pending value, which is refused again: no move.
        QVERIFY(!w->dataset()->locate({{"taxa_verde", "Ulei"}}) ||
                w->dataset()->value("taxa_verde").toString() == "Baterii");
        // Only after the pending row is cancelled can the class move, and "Ulei" shows its two
        // values again.
        values->cancel();
        QVERIFY(w->dataset()->locate({{"taxa_verde", "Ulei"}}));
        QCOMPARE(values->recordCount(), 2);
    }

    // Authors: the search keeps names starting with the text in any case; the type comes from
    // its list only on OK.
    void authorsSearchAndType() {
        ListWindow* w = shown("TfrmAutorCarte");
        // The search box has focus whenever the window is active.
        QVERIFY(w->searchEdit()->hasFocus() || !w->isActiveWindow());
        w->searchEdit()->setText("pOp");
        // "pOp" keeps only names starting with "Pop", whatever the case.
        QCOMPARE(values(w->dataset(), "autor_carte"), QStringList{"Pop Vasile"});
        w->searchEdit()->setText("%s");
        // With "%" in front, "%s" keeps every name with an "s" anywhere.
        QCOMPARE(values(w->dataset(), "autor_carte"), (QStringList{"Pop Vasile", "Rus Ioana"}));
        // Cleared before the type test, so that the locate sees every author again.
        w->searchEdit()->clear();
        QVERIFY(w->dataset()->locate({{"autor_carte", "Pop Vasile"}}));
        // No answer is queued, so the type list is closed without OK and the type stays "Autor".
        QVERIFY(w->grid()->pressCellButton("autor_carte_tip")); // cancelled
        QCOMPARE(w->dataset()->value("autor_carte_tip").toString(), "Autor");
        QCOMPARE(w->dataset()->state(), DatasetState::Browse);
        // The queued answer picks "Traducător", which is copied into the author only because the
        // list closes with OK.
        fx->ui->onModal("TfrmAutorCarteTip", choose({{"autor_carte_tip", QString::fromUtf8("Traducător")}}));
        QVERIFY(w->grid()->pressCellButton("autor_carte_tip"));
        QVERIFY(w->dataset()->post());
        QCOMPARE(
            fx->scalar("select autor_carte_tip from autor_carte where autor_carte = 'Pop Vasile'").toString(),
            QString::fromUtf8("Traducător"));
    }

    // Exit types: OK and Cancel, the record label, "Query" reading again.
    void exitTypes() {
        ListWindow* w = shown("TfrmTip_ies_mif");
        // This member has both OK and Cancel, so the OK button exists here.
        QCOMPARE(w->okButton()->text(), "OK");
        QVERIFY(w->findChild<QPushButton*>("Query"));
        // The counter shows the position of the current row and the row count.
        QCOMPARE(w->counterLabel()->text(), "Inreg.1 din 2");
        w->dataset()->last();
        QCOMPARE(w->counterLabel()->text(), "Inreg.2 din 2");
        // Added straight to the database, behind the window's back, so only "Query" can show it.
        fx->db.exec("insert into tip_ies_mif (tip_ies_mif) values ('Donatie')");
        w->findChild<QPushButton*>("Query")->click();
        // The count rises to three and the current row, which is still the same, is now third, so
        // the new row sorts ahead of it.
        QCOMPARE(w->counterLabel()->text(), "Inreg.3 din 3"); // still on the same row, now the last
    }

    // The check lists export, open the export and print the grid under the window's caption.
    void checkListExportAndPrint() {
        // The export dialog is registered here because this test is the only one that opens it.
        core::registerExportWindow();
        QTemporaryDir dir;
        QString printed;
        // Report output is captured instead of produced: the callback stores the report's name,
        // which the print check compares with the caption.
        core::setReportOutput([&](const report::ReportEngine&, const QString& name) { printed = name; });
        ListWindow* w = shown("TfrmArticoleCuGrupa_articolNonFrunza");
        // The check list holds an article whose group is not a leaf.
        QVERIFY(values(w->dataset(), "articol").contains("Set chei tubulare 1/2\" 24 piese Britool"));
        // "Filtre" is a leaf group in the demo data, so none of its articles are listed.
        QVERIFY(!values(w->dataset(), "grupa_articol").contains("Filtre"));
        // The save-file answer has no extension; the export adds ".csv" itself.
        fx->ui->fileAnswers << dir.filePath("frunza");
        // The dialog is driven without showing it: CSV is chosen, the grid exported and the
        // dialog's own result returned.
        fx->ui->onModal("Tfrm_Export_Grid", [](QDialog* d) {
            auto* dialog = static_cast<core::Tfrm_Export_Grid*>(d);
            dialog->setFormat(core::ExportFormat::Csv);
            dialog->exportGrid();
            return dialog->result();
        });
        auto* bar = w->findChild<core::GridExportBar*>();
        QCOMPARE(bar->exportButton()->text(), "E&xportGrid");
        bar->exportButton()->click();
        QFile written(dir.filePath("frunza.csv"));
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The exported file holds the listed article.
        QVERIFY(written.readAll().contains("Britool"));
        QCOMPARE(bar->openButton()->text(), "&Deschide");
        bar->openButton()->click();
        // "Deschide" opens the exported file through exactly one shell call.
        QCOMPARE(fx->ui->shellCalls.size(), 1);
        w->findChild<QPushButton*>("Print")->click();
        // The capture is removed before the checks, so a failing comparison never leaves it in
        // place for the next test.
        core::setReportOutput({});
        QCOMPARE(printed, "Articole cu grupa_articol care nu e frunza");
        w->close();
        // Closing the check list also closes its dataset.
        QVERIFY(!w->dataset()->isOpen());
    }

    // The database's refusals keep the row in edit with its words.
    void refusalsKeepTheRow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<QString>("words");
        // "Bosch" already exists as a brand, so the new row breaks the primary key.
        QTest::newRow("duplicate brand") << "TfrmBrand" << QVariantMap{{"brand", "Bosch"}} << "brand_pkey";
        QTest::newRow("return group without its name")
            << "TfrmGr_articol_394" << QVariantMap{{"cod_gr_articol_394", "3"}} << "gr_articol_394";
        QTest::newRow("duplicate cost object")
            << "TfrmObiect_urm_chelt" << QVariantMap{{"nr_obiect", "Echipa 1"}} << "obiect_urm_chelt_pkey";
    }
    void refusalsKeepTheRow() {
        QFETCH(QString, window);
        QFETCH(QVariantMap, row);
        QFETCH(QString, words);
        ListWindow* w = shown(window);
        // The row is appended and typed column by column; each setValue must be accepted before
        // the post.
        QVERIFY(w->dataset()->append());
        for (auto it = row.begin(); it != row.end(); ++it)
            QVERIFY(w->dataset()->setValue(it.key(), it.value()));
        QVERIFY(!w->dataset()->post());
        // On failure the last message is printed, so the database's words show in the test log.
        QVERIFY2(fx->ui->lastText().contains(words), qPrintable(fx->ui->lastText()));
        QCOMPARE(w->dataset()->state(), DatasetState::Insert);
        // Every typed value is still in the refused row.
        for (auto it = row.begin(); it != row.end(); ++it)
            QCOMPARE(w->dataset()->value(it.key()), it.value());
    }

    // Closing during an edit: the member's own message, or none.
    void closingGuard_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("groups") << "TfrmGrupa_articol"
                                << "Apasati Commit sau RollBack..";
        QTest::newRow("activities") << "TfrmActivitate"
                                    << "Tastati Commit sau RollBack..";
        // The colours have no guard: they close during an edit without any message.
        QTest::newRow("colours have none") << "TfrmCuloare" << QString();
    }
    void closingGuard() {
        QFETCH(QString, window);
        QFETCH(QString, message);
        ListWindow* w = shown(window);
        QVERIFY(w->dataset()->append());
        // close() returns false when the member shows its message, and true when it has none.
        QCOMPARE(w->close(), message.isEmpty());
        // With no guard, the last text is empty.
        QCOMPARE(fx->ui->lastText(), message);
        // The pending append is cancelled, whether or not the window closed.
        w->dataset()->cancel();
    }

    // --- cost objects ---------------------------------------------------------------------

    // Every picker of an object copies its key only on OK.
    void costObjectPickers_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QVariantMap>("chosen");
        // What must be stored; it is compared as text, so the integer 102 and the text "102" are
        // the same.
        QTest::addColumn<QVariant>("copied");
        QTest::newRow("class") << "tip_obiect_urm_chelt"
                               << "TfrmTip_obiect_urm_chelt"
                               << QVariantMap{{"tip_obiect_urm_chelt", "Utilaj"}} << QVariant("Utilaj");
        QTest::newRow("group") << "tip_obiect_urm_chelt_grupa"
                               << "TfrmTip_obiect_urm_chelt_grupa"
                               << QVariantMap{{"tip_obiect_urm_chelt_grupa", "Caroserie"}}
                               << QVariant("Caroserie");
        QTest::newRow("subgroup") << "tip_obiect_urm_chelt_subgrupa"
                                  << "TfrmTip_obiect_urm_chelt_subgrupa"
                                  << QVariantMap{{"tip_obiect_urm_chelt_subgrupa", "Tura 2"}}
                                  << QVariant("Tura 2");
        QTest::newRow("warehouse") << "magazie"
                                   << "TfrmMagazie" << QVariantMap{{"magazie", "M2"}} << QVariant("M2");
        QTest::newRow("place") << "loc"
                               << "TfrmLoc" << QVariantMap{{"loc", "Vopsitorie"}} << QVariant("Vopsitorie");
        QTest::newRow("expense group")
            << "gr_chelt_ven_postc"
            << "TfrmGr_Chelt_Ven_Postc" << QVariantMap{{"gr_chelt_ven_postc", "Cheltuieli generale"}}
            << QVariant("Cheltuieli generale");
        QTest::newRow("issuer") << "emitent"
                                << "TfrmEmitenti" << QVariantMap{{"emitent", "MIHAI"}} << QVariant("MIHAI");
        QTest::newRow("fixed asset") << "nr_inv"
                                     << "TfrmMifix" << QVariantMap{{"nr_inv", 102}} << QVariant(102);
    }
    void costObjectPickers() {
        QFETCH(QString, column);
        QFETCH(QString, picker);
        QFETCH(QVariantMap, chosen);
        QFETCH(QVariant, copied);
        ListWindow* w = shown("TfrmObiect_urm_chelt");
        Dataset* ds = w->dataset();
        // Every picker is tried on the same cost object.
        QVERIFY(ds->locate({{"nr_obiect", "Elevator 2"}}));
        const QVariant before = ds->value(column);
        // No answer is queued, so the picker closes without OK and the column and the browse state
        // must stay unchanged.
        QVERIFY(w->grid()->pressCellButton(column));
        QCOMPARE(ds->value(column), before);
        QCOMPARE(ds->state(), DatasetState::Browse);
        fx->ui->onModal(picker, choose(chosen));
        // With the answer queued the key is copied, and the row is saved to check what the
        // database holds.
        QVERIFY(w->grid()->pressCellButton(column));
        QVERIFY(ds->post());
        QCOMPARE(fx->scalar("select " + column + " from obiect_urm_chelt where nr_obiect = 'Elevator 2'")
                     .toString(),
                 copied.toString());
    }

    // Only fixed assets still in use are offered.
    void retiredAssetCannotBeChosen() {
        ListWindow* w = shown("TfrmMifix");
        // Only the three assets in use are offered, in this order.
        QCOMPARE(values(w->dataset(), "nr_inv"), (QStringList{"101", "102", "103"}));
        // Inventory number 90 is a retired asset and cannot be found in the list.
        QVERIFY(!w->dataset()->locate({{"nr_inv", 90}}));
    }

    // A class names who saved it and when, also when only its rate changed.
    void classRecordsItsLastWriter() {
        // The fixture's clock is fixed, so the saved modification time can be compared to the
        // second.
        fx->ui->clock = QDateTime(QDate(2026, 12, 14), QTime(9, 45, 10));
        ListWindow* w = shown("TfrmTip_obiect_urm_chelt");
        QVERIFY(w->dataset()->locate({{"tip_obiect_urm_chelt", "Utilaj"}}));
        QVERIFY(w->dataset()->edit());
        // Only the rate changes, and that alone must still record the writer and the time.
        QVERIFY(w->dataset()->setValue("tarif", 75));
        QVERIFY(w->dataset()->post());
        // The writer and the time are joined in one string, formatted to the second.
        QCOMPARE(
            fx->scalar(
                  "select emitent_ultima_modif || ' ' || to_char(data_ultima_modif, 'YYYY-MM-DD HH24:MI:SS') "
                  "from tip_obiect_urm_chelt where tip_obiect_urm_chelt = 'Utilaj'")
                .toString(),
            "ZELTO 2026-12-14 09:45:10");
        // The writer field cannot be edited by hand.
        QVERIFY(w->dataset()->field("emitent_ultima_modif").userReadOnly);
    }

    // Groups are read afresh on every show.
    void groupsReadAfreshOnShow() {
        ListWindow* w = shown("TfrmTip_obiect_urm_chelt_grupa");
        // The window is closed and the row is added behind its back.
        w->close();
        fx->db.exec(
            "insert into tip_obiect_urm_chelt_grupa (tip_obiect_urm_chelt_grupa) values ('Electrica')");
        // Shown again, the window reads its table afresh and shows the new group.
        w = shown("TfrmTip_obiect_urm_chelt_grupa");
        QVERIFY(values(w->dataset(), "tip_obiect_urm_chelt_grupa").contains("Electrica"));
    }

private:
    // Made in init and reset in cleanup, so it exists only while a test runs.
    std::unique_ptr<test::ArticleFixture> fx;
};

QTEST_MAIN(ClassificationTest)
#include "ClassificationTest.moc"
