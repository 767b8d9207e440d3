// The windows a shop's user reaches from the main menu, as issuer JOHN reaches them: the entry's
// English caption, a click on it, the window shown by the menu's own dispatch.
#include "ProgramWindows.h"
#include "articles/list/TfrmArticol.h"
#include "core/menu/TfrmMenuService.h"
#include "core/translation/TTraducere.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

using platform::Dataset;

namespace {

QTreeWidgetItem* itemCaptioned(QTreeWidget* tree, const QString& caption) {
    // Returns the first exact match anywhere in the tree, nested entries included, and null when
    // no entry has that caption.
    const QList<QTreeWidgetItem*> found = tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

bool isShown(const QString& window) {
    // Existence is checked first so that window() is asked only for a window the registry already
    // has.
    return platform::windows().exists(window) && platform::windows().window(window)->isVisible();
}

QStringList columnValues(Dataset* ds, const QString& column) {
    QStringList out;
    // Reads every record by its index; the column's index is looked up again on each row.
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, ds->fieldIndex(column)).toString();
    return out;
}

QStringList entries(const QMenu* menu) {
    QStringList out;
    // Separators are skipped, leaving only the entry texts in their menu order.
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            out << a->text();
    return out;
}

// The entries of the menu that pops up while `open` runs; the menu is closed unchosen.
QStringList popupEntries(const std::function<void()>& open) {
    // A timer checks every 20 ms for an active popup, records its entries and closes it unchosen.
    // This counts on open running the popup's own event loop, in which the timer still fires;
    // closing the popup lets open return. When no popup appears, the result is empty.
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shown = entries(popup);
            popup->close();
        }
    });
    poll.start(20);
    open();
    return shown;
}

// The article list as the user answers it: a piece of the name, "Cauta", the row, "Ok".
test::ScriptedUi::ModalHandler chooseArticle(const QString& articol) {
    // The first 12 characters of the article go into the search. When "Cauta" does not bring up
    // the article's row, the dialog is rejected instead of pressing Ok.
    return [articol](QDialog* w) {
        auto* list = static_cast<articles::TfrmArticol*>(w);
        list->positionChoice()->setCurrentText("Mijloc");
        list->searchText()->setText(articol.left(12));
        list->findChild<QPushButton*>("Cauta")->click();
        if (!list->dataset()->locate({{"articol", articol}}))
            return int(QDialog::Rejected);
        return test::pressOk(w);
    };
}

} // namespace

class MenuWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // The windows are registered once for the whole test case; menu and fixture are made again for
    // each test.
    void initTestCase() { program::registerWindows(); }
    void init() {
        // Each test gets a fresh fixture for issuer JOHN. The translation is installed before the
        // menu is made, so the menu's captions are in English.
        fx = std::make_unique<test::CoreFixture>("JOHN");
        core::installTranslation();
        menu = std::make_unique<core::TfrmMenuService>();
    }
    void cleanup() {
        // The menu goes before the fixture, and the translator is cleared so that the next test
        // starts from untranslated captions.
        menu.reset();
        fx.reset();
        platform::Window::setTranslator({});
    }

    void entryOpensItsWindow_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        // Both BNR entries lead to TfrmMoneda, so a single window can be the target of several
        // entries.
        const QList<QPair<QString, QString>> rows{
            {"Internal orders", "TfrmCom_int"},
            {"Partners", "TfrmPartener"},
            {"Articles", "TfrmArticol"},
            {"Currencies and BNR rates", "TfrmMoneda"},
            {"Import BNR exchange rates", "TfrmMoneda"},
            {"Import producer codes", "TfrmImportExcelCodLaProducator"},
            {"Update medicines prices (CANA)", "TfrmActualizareCana"},
            {"Article labels", "TfrmListareArticol_etichete_cod_bare"},
            {"Issuers", "TfrmEmitenti"},
            {"Company work points", "TfrmEu_punct_lucru"},
            {"Company bank accounts", "TfrmEu_Banca"},
            {"Turnover", "TfrmEuCifraAfaceri"},
            {"Company activity codes", "TfrmEu_caen"},
        };
        for (const auto& [caption, window] : rows)
            QTest::newRow(qPrintable(caption)) << caption << window;
    }
    void entryOpensItsWindow() {
        QFETCH(QString, caption);
        QFETCH(QString, window);
        QTreeWidgetItem* item = itemCaptioned(menu->tree(), caption);
        QVERIFY2(item, qPrintable("no menu entry " + caption));
        // The window must not be shown beforehand, so that the check after the click proves the
        // menu showed it.
        QVERIFY(!isShown(window));
        menu->activateItem(item);
        QVERIFY(isShown(window));
        // No message may have been shown to the user along the way.
        QCOMPARE(fx->ui->texts(), QStringList());
    }

    // The stock views show one article: the user names it in the article list first.
    void articleViewsShowThePickedArticle_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("window");
        QTest::newRow("current stock") << "Stock of an article"
                                       << "TfrmUJ_Stoc_Curent";
        QTest::newRow("stock situation") << "Stock situation of an article"
                                         << "TfrmUJ_SituatieTitlu_art";
        QTest::newRow("stock card") << "Stock card of an article"
                                    << "TfrmUJ_FisaMag_art";
        QTest::newRow("receipts") << "Receipts of an article"
                                  << "TfrmArticolIntrari";
    }
    void articleViewsShowThePickedArticle() {
        QFETCH(QString, caption);
        QFETCH(QString, window);
        // A part the demo shop received on NIR 41 and keeps in two warehouses.
        const QString articol = fx->db
                                    .scalar("select articol from doc_poz where tip_doc = 'NIR' and nr_doc = "
                                            "'41' order by scv limit 1")
                                    .toString();
        QTreeWidgetItem* item = itemCaptioned(menu->tree(), caption);
        QVERIFY(item);
        // Leaving the article list without "Ok" opens nothing.
        menu->activateItem(item);
        QCOMPARE(fx->ui->modalShown, QStringList{"TfrmArticol"});
        QVERIFY(!isShown(window));

        fx->ui->onModal("TfrmArticol", chooseArticle(articol));
        menu->activateItem(item);
        QVERIFY(isShown(window));
        Dataset* ds = platform::windows().get<platform::ListWindow>(window)->dataset();
        QVERIFY(ds->recordCount() > 0);
        // Every row of the view must belong to the picked article.
        QCOMPARE(columnValues(ds, "articol"), QStringList(ds->recordCount(), articol));
    }

    void warehouseStockOfThePickedWarehouse() {
        // The warehouse list answers by choosing the M5 row, and every stock row that follows must
        // come from that warehouse.
        fx->ui->onModal("TfrmMagazie", test::chooseRow({{"magazie", "M5"}}));
        menu->activateItem(itemCaptioned(menu->tree(), "Warehouse stock"));
        QCOMPARE(fx->ui->modalShown, QStringList{"TfrmMagazie"});
        QVERIFY(isShown("TfrmStoc_curent_ma"));
        Dataset* ds = platform::windows().get<platform::ListWindow>("TfrmStoc_curent_ma")->dataset();
        QVERIFY(ds->recordCount() > 0);
        QCOMPARE(columnValues(ds, "magazie_sursa"), QStringList(ds->recordCount(), "M5"));
    }

    // The entries of a list's " Meniu Alte Functiuni" are captions too: the article list's
    // menu belongs to the window, the partner list's is made when it pops up.
    void listMenuEntriesInEnglish() {
        menu->activateItem(itemCaptioned(menu->tree(), "Articles"));
        QDialog* articlesList = platform::windows().window("TfrmArticol");
        // The list is made active before its menu is read.
        activate(articlesList);
        const auto* tools = articlesList->findChild<QMenu*>();
        QVERIFY(tools);
        // On failure the message lists every entry found, so a missing translation shows which
        // captions appeared.
        QVERIFY2(entries(tools).contains("Current stock"), qPrintable(entries(tools).join('|')));
        QVERIFY(entries(tools).contains("Stock card"));
        QVERIFY(!entries(tools).contains("Stoc Curent"));

        menu->activateItem(itemCaptioned(menu->tree(), "Partners"));
        QDialog* partners = platform::windows().window("TfrmPartener");
        activate(partners);
        platform::ActionLabel* other = partners->findChild<platform::ActionLabel*>(" Meniu Alte Functiuni");
        QVERIFY(other);
        QCOMPARE(other->text(), QString("Other functions"));
        // The partner menu exists only while it pops up, so its entries are read through
        // popupEntries.
        const QStringList shown = popupEntries([other] { other->click(); });
        QVERIFY2(shown.contains("Customer ledger"), qPrintable(shown.join('|')));
        QVERIFY(!shown.contains("FisaClient"));
        // A grid's header menu is made when it pops up too.
        auto* list = static_cast<platform::ListWindow*>(partners);
        QHeaderView* header = list->grid()->view()->horizontalHeader();
        const QStringList headerMenu =
            popupEntries([header] { emit header->customContextMenuRequested(QPoint(5, 5)); });
        QVERIFY2(headerMenu.contains("Columns"), qPrintable(headerMenu.join('|')));
    }

private:
    static void activate(QWidget* w) {
        // Waits until the window is really active; the QVERIFY fails the test when it does not
        // become active.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    std::unique_ptr<test::CoreFixture> fx;
    std::unique_ptr<core::TfrmMenuService> menu;
};

QTEST_MAIN(MenuWindowsTest)
#include "MenuWindowsTest.moc"
