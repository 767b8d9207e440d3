/*
 * Tests the menu layer: buildMenuTree merges rows of per-level captions and keys into a tree, and
 * TfrmMenuService shows that tree in a QTreeWidget for the session's issuer, filtered by rights,
 * captioned in the interface language and dispatched to registered windows by key. Each slot
 * creates a test::CoreFixture for an issuer before any menu, and rows are changed before a
 * TfrmMenuService is built, since a second menu is needed to see a database change. The helpers
 * turn rows and trees into indented text so a whole tree compares in one QCOMPARE.
 * TfrmServiceBlocari lock dates and applyCaptionPrefix are checked too.
 */
#include "core/menu/MenuTree.h"
#include "core/menu/TfrmMenuService.h"
#include "core/menu/TfrmServiceBlocari.h"
#include "core/session/Session.h"
#include "platform/ui/WindowRegistry.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTreeWidget>

using namespace core;

namespace {

// Level i of the row gets the i-th caption and the key "k:" plus that caption, so path({"A","B"})
// has captions A, B and keys k:A, k:B; levels past the list keep their default values.
MenuPathRow path(std::initializer_list<QString> captions) {
    MenuPathRow row;
    int level = 0;
    for (const QString& c : captions) {
        row.caption[level] = c;
        row.key[level] = "k:" + c;
        ++level;
    }
    return row;
}

// Prints the children of node depth-first, one caption per line, indented two spaces per depth;
// the node itself is never printed, so the root's children start at column zero.
QString dump(const MenuNode& node, int depth = 0) {
    QString out;
    for (const auto& child : node.children)
        out += QString(depth * 2, ' ') + child->caption + "\n" + dump(*child, depth + 1);
    return out;
}

// Uses the same format as dump so tree and widget expectations read alike; the lambda is held in a
// std::function because it must call itself.
QString dumpTree(QTreeWidget* tree) {
    QString out;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        out += QString(depth * 2, ' ') + item->text(0) + "\n";
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return out;
}

// A stand-in window registered by the test to observe dispatch.
QStringList shownWindows;
// The factory appends the name to shownWindows each time it builds a dialog, so a test sees which
// key reached which window; shownWindows is global and must be cleared by the test first.
void registerProbe(const QString& name) {
    platform::windows().registerWindow(name, [name] {
        auto* d = new QDialog;
        shownWindows << name;
        return d;
    });
}

} // namespace

class MenuTest : public QObject {
    Q_OBJECT
private slots:
    void treeFromRows() {
        // The two rows sharing A and B merge into one branch, and D follows C in row order.
        const auto root = buildMenuTree({path({"A", "B", "C"}), path({"A", "B", "D"}), path({"E", "F"})});
        QCOMPARE(dump(*root), QString("A\n  B\n    C\n    D\nE\n  F\n"));
        // A node's key comes from the key of its row at that level, so the second-level node under
        // A has key k:B.
        QCOMPARE(root->children[0]->children[0]->key, QString("k:B"));
    }

    void sameCaptionTopNodesShareTheFirst() {
        // Two top nodes with one caption next to each other: the second's children go under
        // the first node that bears each caption.
        const auto root =
            buildMenuTree({path({"X", "Y"}), path({"X", "Z"}), path({"W", "Y"}), path({"W", "Q"})});
        QCOMPARE(dump(*root), QString("X\n  Y\n  Z\nW\n  Y\n  Q\n"));
        // A row continuing W looks Y up over the whole tree: the first Y is under X.
        const auto root2 = buildMenuTree({path({"X", "Y"}), path({"W", "V"}), path({"W", "Y", "T"})});
        QCOMPARE(dump(*root2), QString("X\n  Y\n    T\nW\n  V\n"));
    }

    // Each row gives the issuer, the expected caption of the first top node and the count of top
    // nodes; the issuers differ in interface language and in rights.
    void menuOfIssuers_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("firstTop");
        QTest::addColumn<int>("tops");
        QTest::newRow("untranslated") << "ZELTO"
                                      << "Service" << 6;
        QTest::newRow("english") << "JOHN"
                                 << "Workshop" << 6;
        QTest::newRow("language without translations") << "MIHAI"
                                                       << "Service" << 3;
    }
    void menuOfIssuers() {
        QFETCH(QString, issuer);
        QFETCH(QString, firstTop);
        QFETCH(int, tops);
        test::CoreFixture f(issuer);
        TfrmMenuService menu;
        QCOMPARE(menu.tree()->topLevelItemCount(), tops);
        QCOMPARE(menu.tree()->topLevelItem(0)->text(0), firstTop);
        // Issuers that have rights get a menu without any message.
        QVERIFY(f.ui->messages.isEmpty());
    }

    // An issuer with no rights gets an empty tree and exactly one info message, and the session's
    // interface language is RO afterwards.
    void issuerWithoutRights() {
        test::CoreFixture f("STAGIAR");
        TfrmMenuService menu;
        QCOMPARE(menu.tree()->topLevelItemCount(), 0);
        QCOMPARE(f.ui->texts("info"),
                 QStringList{"Nu aveti acordate drepturi detaliate pentru modulul Service !"});
        QCOMPARE(session().interfaceLanguage, QString("RO"));
    }

    void rightsDecideTheBranches() {
        test::CoreFixture f("MIHAI");
        // A leaf enabled under an intermediate node that is not enabled still appears with it;
        // a leaf that is not enabled does not.
        f.db.exec("insert into emitent_menuzelto values ('MIHAI', 'Culoare', 'Ruvazur Uvar')");
        TfrmMenuService menu;
        const QString stock(
            "Stocuri\n  Stoc Curent Articol\n  Situatie Titlu Articol\n  Fisa Magazie Articol\n"
            "  Intrari Articol\n  Stoc Magazie\n");
        QCOMPARE(dumpTree(menu.tree()), QString("Service\n  Devize Auto\n  Comenzi\n  Operatii\nParc Auto\n"
                                                "  Fisa Auto\n  Model Auto\n  Liste\n    Culoare\n") +
                                            stock);
        // A top node that is not enabled hides its whole branch.
        f.db.exec("delete from emitent_menuzelto where emitent = 'MIHAI' and menuzelto = 'Parc Auto'");
        // A second menu is needed because the tree is read when the menu is constructed.
        TfrmMenuService menu2;
        QCOMPARE(dumpTree(menu2.tree()), QString("Service\n  Devize Auto\n  Comenzi\n  Operatii\n") + stock);
    }

    // This issuer sees English captions, yet activation still reaches the window registered under
    // the key's window name.
    void dispatchByKeyInAnyLanguage() {
        test::CoreFixture f("JOHN");
        shownWindows.clear();
        registerProbe("TfrmFisa_Auto");
        TfrmMenuService menu;
        QTreeWidgetItem* vehicles = menu.tree()->topLevelItem(1);
        QCOMPARE(vehicles->text(0), QString("Vehicles"));
        QTreeWidgetItem* cards = vehicles->child(0);
        QCOMPARE(cards->text(0), QString("Vehicle cards"));
        // Activation builds the dialog through the probe's factory, which records the name, and
        // the dialog is then visible.
        menu.activateItem(cards);
        QCOMPARE(shownWindows, QStringList{"TfrmFisa_Auto"});
        QVERIFY(platform::windows().window("TfrmFisa_Auto")->isVisible());
        // "Liste" answers with its message, also when its expand sign is used.
        QTreeWidgetItem* lists = vehicles->child(2);
        lists->setExpanded(false);
        QCOMPARE(f.ui->texts("info"), QStringList{"in curs de elaborare..."});
        // A key whose window is not there does nothing.
        menu.dispatch("Comenzi");
        menu.dispatch("nu exista");
        // Only the Liste message was added: no window is registered for Comenzi in this test, and
        // an unknown key is ignored.
        QCOMPARE(f.ui->messages.size(), 1);
    }

    // Every menu key that has a parent in the menuzelto table for the application must appear in
    // dispatchKeys; missing keys are collected so one failure lists all of them.
    void everyMenuKeyIsDispatched() {
        test::CoreFixture f;
        const QVariant keys = f.db.scalar("select string_agg(menuzelto, '|') from menuzelto "
                                          "where aplicatie = 'Ruvazur Uvar' and menuzelto_sup is not null");
        QStringList missing;
        for (const QString& key : keys.toString().split('|'))
            if (!TfrmMenuService::dispatchKeys().contains(key))
                missing << key;
        QCOMPARE(missing, QStringList());
    }

    // Before query the accounting text shows the date given here, and query then loads the close
    // dates from the aplicatie table into the session.
    void locksDates() {
        test::CoreFixture f;
        TfrmServiceBlocari locks;
        QCOMPARE(locks.accountingText(),
                 QLocale::system().toString(QDate(1899, 12, 29), QLocale::ShortFormat));
        locks.query();
        QCOMPARE(session().accountingCloseDate, QDate(2026, 11, 1));
        // The text shows the day before the stored close date, so a close date on the first of a
        // month appears as the last day of the previous month.
        QCOMPARE(locks.accountingText(),
                 QLocale::system().toString(QDate(2026, 10, 31), QLocale::ShortFormat));
        QCOMPARE(locks.serviceLockDate(), QDate(2026, 10, 31));
        QCOMPARE(locks.stockLockDate(), QDate(2026, 11, 30));
        // Without a "Contabilitate" row the close date keeps its previous value.
        f.db.exec("delete from aplicatie where aplicatie = 'Contabilitate'");
        session().accountingCloseDate = QDate(2025, 1, 10);
        locks.query();
        QCOMPARE(session().accountingCloseDate, QDate(2025, 1, 10));
        // The text still shows one day before the kept close date.
        QCOMPARE(locks.accountingText(), QLocale::system().toString(QDate(2025, 1, 9), QLocale::ShortFormat));
        // A row without a date gives the zero date, never an invalid one.
        f.db.exec("insert into aplicatie (aplicatie) values ('Contabilitate')");
        f.db.exec("update aplicatie set data_blocare = null where aplicatie = 'Stoc'");
        locks.query();
        QCOMPARE(session().accountingCloseDate, Session::zeroDate());
        QCOMPARE(locks.stockLockDate(), Session::zeroDate());
    }

    // The database name is upper-cased and put before the title with " - "; a second call adds
    // nothing, and a title equal to the prefix alone is left as is.
    void captionPrefixOnce() {
        QWidget w;
        w.setWindowTitle("Fisa Auto");
        applyCaptionPrefix(&w, "ruvazur_demo");
        applyCaptionPrefix(&w, "ruvazur_demo");
        QCOMPARE(w.windowTitle(), QString("RUVAZUR_DEMO - Fisa Auto"));
        QWidget already;
        already.setWindowTitle("RUVAZUR_DEMO");
        applyCaptionPrefix(&already, "ruvazur_demo");
        QCOMPARE(already.windowTitle(), QString("RUVAZUR_DEMO"));
    }
};

// QTEST_MAIN creates the QApplication the widgets need before running the slots.
QTEST_MAIN(MenuTest)
#include "MenuTest.moc"
