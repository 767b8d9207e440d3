/*
 * Checks that each window reached from the menu shows its grid titles and captions in the
 * dictionary's English once it is active, for an issuer whose interface language is EN. Each case
 * builds a fresh estimate fixture, installs translation and only then creates the menu service.
 * Cleanup tears these down in reverse and clears the window translator. english looks a caption up
 * in den_frm_lang, ignoring case and surrounding spaces. expectEnglishTitles compares every
 * visible header with that lookup, so a missing dictionary row fails the test instead of passing
 * as an empty title.
 */
#include "EstimateFixture.h"
#include "core/menu/TfrmMenuService.h"
#include "core/session/Session.h"
#include "core/translation/TTraducere.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "service/analysis/TfrmAnaliza_DevAuto.h"
#include "service/analysis/TfrmDevize_Auto_Cauta.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using platform::DataGrid;

// Issuer JOHN works in English: every window he reaches from the menu shows its grid titles
// and captions from the dictionary as soon as it becomes active.
class TranslationTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fx = std::make_unique<test::EstimateFixture>("JOHN");
        core::installTranslation();
        menu = std::make_unique<core::TfrmMenuService>(); // reads the issuer's language
    }
    void cleanup() {
        // The menu is released before the fixture, whose destructor destroys every registered
        // window and closes the data module's connections.
        menu.reset();
        fx.reset();
        // An empty translator keeps this case's translation from carrying over; the next case
        // installs its own.
        platform::Window::setTranslator({});
    }

    void listWindow() {
        // Precondition for the whole case: unless the session took EN from the issuer, every
        // English comparison below would be made against designed captions.
        QCOMPARE(core::session().interfaceLanguage, "EN");
        menu->dispatch("Culoare");
        auto* list = platform::windows().get<platform::ListWindow>("TfrmAuto_Culoare");
        activate(list);
        expectEnglishTitles(list->grid());
        // The title is read by field name, and the expected text is the English for the column's
        // designed caption, so the two lookups meet only if the header was translated.
        QCOMPARE(title(list->grid(), "discontinued"), english("Inactiv"));
        // The counter is data: it keeps its Romanian words.
        QVERIFY(list->counterLabel()->text().startsWith("Inreg."));
    }

    void estimateGrids() {
        menu->dispatch("Devize Auto");
        auto* search = platform::windows().get<service::TfrmDevize_Auto_Cauta>("TfrmDevize_Auto_Cauta");
        activate(search);
        expectEnglishTitles(search->grid());
        search->fromDate()->setDate(QDate(2000, 1, 1)); // JOHN's document days list today only
        search->search();
        QVERIFY(!search->dataset()->isEmpty());
        service::TfrmDevize_Auto* estimate = nullptr;
        bool active = false;
        // The estimate opens modally. The handler activates it so that its on-activation
        // translation runs, records whether it became active, and then rejects so the modal call
        // returns. The grids are then read through the captured pointer.
        fx->ui->onModal("TfrmDevize_Auto", [&](QDialog* d) {
            estimate = static_cast<service::TfrmDevize_Auto*>(d);
            d->activateWindow();
            active = QTest::qWaitForWindowActive(d);
            return int(QDialog::Rejected);
        });
        // The Edit button is found by its translated text, which also proves that the button was
        // translated; if none matches, estimate stays null and the check below fails.
        for (QPushButton* b : search->findChildren<QPushButton*>())
            if (b->text() == english("Editeaza"))
                b->click();
        QVERIFY(estimate && active);
        expectEnglishTitles(estimate->gridMat());
        expectEnglishTitles(estimate->gridManop());
        // Here the field name and the designed caption differ, so these checks show that the title
        // comes from the caption's translation, not the field name's.
        QCOMPARE(title(estimate->gridManop(), "cant"), english("timp"));
        QCOMPARE(title(estimate->gridManop(), "pret"), english("tarif"));
        // A label still showing the designed section heading means the window's captions stayed
        // untranslated even though its grids were translated.
        for (QLabel* label : estimate->findChildren<QLabel*>())
            QVERIFY2(label->text() != "Deviz Auto Materiale", "a section title stayed Romanian");
    }

    void analysisGrid() {
        menu->dispatch("Analiza Devize Auto");
        auto* analysis = platform::windows().get<service::TfrmAnaliza_DevAuto>("TfrmAnaliza_DevAuto");
        activate(analysis);
        // The search runs after a start date is set, so the grid holds rows; the group row read
        // below needs a row at index 0.
        analysis->startDate()->setDate(QDate(2026, 12, 1));
        analysis->search();
        expectEnglishTitles(analysis->grid());
        QCOMPARE(title(analysis->grid(), "loc"), english("atelier"));
        // A group's header names the column as shown; its footer figure is data.
        analysis->grid()->setGroupBy({"nr_doc"});
        platform::DatasetModel* model = analysis->grid()->model();
        QVERIFY(model->index(0, 0).data().toString().contains(english("nr_doc") + ": "));
    }

    // The vehicle's history, the service plan and the due list.
    void historyAndReminders() {
        menu->dispatch("Revizii Scadente");
        auto* due = platform::windows().get<platform::ListWindow>("TfrmRevizii_Scadente");
        activate(due);
        expectEnglishTitles(due->grid());
        // The button is found by its object name, which keeps the designed word, so its text can
        // be compared with the English for that same word.
        QCOMPARE(due->findChild<QPushButton*>("Programeaza")->text(), english("Programeaza"));
        menu->dispatch("Plan Revizii");
        auto* plan = platform::windows().get<platform::ListWindow>("TfrmPlan_Revizii");
        activate(plan);
        expectEnglishTitles(plan->grid());
        // The history window is opened through the registry's showOn, filtered on one vehicle by
        // id_auto, rather than through the menu.
        platform::windows().showOn("TfrmIstoricAuto", "id_auto", "FA00015");
        auto* history = platform::windows().get<platform::ListWindow>("TfrmIstoricAuto");
        activate(history);
        expectEnglishTitles(history->grid());
        QStringList captions;
        for (QLabel* label : history->findChildren<QLabel*>())
            captions << label->text();
        // Each caption must translate to something non-empty and appear among the labels; the
        // non-empty check stops an empty lookup from matching an empty label.
        for (const char* caption : {"Kilometraj", "Lucrare sau piesa:", "Serie caroserie (VIN)"})
            QVERIFY2(captions.contains(english(caption)) && !english(caption).isEmpty(), caption);
    }

private:
    // The window is shown, activated and then waited on, because titles are translated on
    // activation; asserting earlier would see the designed captions.
    static void activate(QWidget* w) {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // The key is trimmed and lower-cased (for example "  Inactiv " becomes "inactiv"), and any
    // quote is doubled so it can sit inside the SQL literal. coalesce turns a missing entry into
    // '' because scalar aborts the run when no row comes back.
    QString english(const QString& caption) const {
        QString key = caption.trimmed().toLower();
        key.replace('\'', "''");
        return fx
            ->scalar("select coalesce((select den_lang from den_frm_lang where lang = 'EN' and "
                     "lower(trim(den)) = '" +
                     key + "' limit 1), '')")
            .toString();
    }
    // The field name is mapped to its dataset field index, and the model's horizontal header is
    // read at that index; this is what the view displays.
    static QString title(DataGrid* grid, const QString& column) {
        return grid->model()->headerData(grid->dataset()->fieldIndex(column), Qt::Horizontal).toString();
    }
    // Every column shown has an English title from the dictionary.
    void expectEnglishTitles(DataGrid* grid) {
        const QHeaderView* header = grid->view()->horizontalHeader();
        int shown = 0;
        // Header sections are walked by logical index c, which is also the dataset field index, so
        // fields()[c] is the field behind each section.
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            ++shown;
            const QString designed = grid->dataset()->fields()[c].caption;
            const QString expected = english(designed);
            QVERIFY2(!expected.isEmpty(), qPrintable("no English for " + designed));
            QCOMPARE(title(grid, grid->dataset()->fields()[c].name), expected);
        }
        // The count of shown columns makes a grid with no visible column fail instead of passing
        // with nothing checked.
        QVERIFY(shown > 0);
    }

    // Both pointers are recreated in init for every case; menu is declared after fx and is reset
    // before it in cleanup.
    std::unique_ptr<test::EstimateFixture> fx;
    std::unique_ptr<core::TfrmMenuService> menu;
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
