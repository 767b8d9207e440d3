/*
 * Checks the data-aware widgets against a Dataset over t_item: RecordNavigator tooltips, enabled
 * buttons in each dataset state and delete confirmation, record counter labels, bound edits, check
 * box, date edit, combo box and label, and whether the long-text dialog fits on screen. One
 * PlatformFixture lasts the whole run. For each test, init resets it and prepares a fresh Dataset
 * with a grouped two-decimal price format but leaves it closed; each test opens it itself. The
 * fixture's scripted UI answers questions and records messages, which tests read back.
 */
#include "Fixture.h"
#include "platform/ui/LongTextDialog.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/RecordNavigator.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace platform;
using Nav = RecordNavigator;

class WidgetsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlatformFixture> fx;
    // Left unopened by init so navigatorStates can see the navigator bound to a closed dataset.
    std::unique_ptr<Dataset> ds;

    // Enabled buttons as a string of their indexes, e.g. "2389" for next, last, post, refresh.
    static QString enabled(const Nav& nav) {
        QString s;
        // Walks every button index in ascending order, so the string lists enabled indexes
        // ascending and is empty when none is enabled.
        for (int b = 0; b < Nav::ButtonCount; ++b)
            if (nav.button(Nav::Button(b))->isEnabled())
                s += QString::number(b);
        return s;
    }

private slots:
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        fx = std::make_unique<test::PlatformFixture>();
    }
    void init() {
        fx->reset();
        ds = std::make_unique<Dataset>("pgConn");
        ds->setSql("SELECT * FROM t_item ORDER BY code");
        ds->setUpdateTable("t_item", {"id"});
        ds->setDisplayFormat("price", ",0.00");
    }
    void cleanup() { ds.reset(); }
    void cleanupTestCase() { fx.reset(); }

    void navigatorHints();
    void navigatorStates();
    void navigatorDeleteAsks();
    void counterTexts();
    void boundWidgets();
    void longTextFitsTheScreen();
};

void WidgetsTest::navigatorHints() {
    Nav nav(ds.get());
    QStringList hints;
    // Tooltips are collected in button index order, so the expected list follows the Nav::Button
    // order.
    for (int b = 0; b < Nav::ButtonCount; ++b)
        hints << nav.button(Nav::Button(b))->toolTip();
    QCOMPARE(hints, (QStringList{"Prima inregistrare", "Inregistrarea anterioara", "Inregistrarea urmatoare",
                                 "Ultima inregistrare", "Adaugare", "Stergere", "Modificare", "Salvare",
                                 "Anulare", "Refresh"}));
    nav.show();
    // setVisibleButtons hides every button not listed; the check follows show because isVisible is
    // false for any widget whose window is hidden.
    nav.setVisibleButtons({Nav::Cancel});
    QVERIFY(nav.button(Nav::Cancel)->isVisible() && !nav.button(Nav::Insert)->isVisible());
}

void WidgetsTest::navigatorStates() {
    Nav nav(ds.get());
    // With the dataset not open, every button is disabled.
    QCOMPARE(enabled(nav), "");
    QVERIFY(ds->open());
    QCOMPARE(enabled(nav), "234569"); // first row: forward, insert, delete, edit, refresh
    // On the last of three rows, forward moves disable and backward moves (0 and 1) enable; recNo
    // counts from 1, so the last row is 3.
    nav.press(Nav::Last);
    QCOMPARE(ds->recNo(), 3);
    QCOMPARE(enabled(nav), "014569");
    nav.press(Nav::Edit);
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(enabled(nav), "78"); // only post and cancel while editing
    nav.press(Nav::Cancel);
    nav.press(Nav::Insert);
    QCOMPARE(ds->state(), DatasetState::Insert);
    nav.press(Nav::Cancel);
    // A dataset with no update table cannot be changed, so after setDataset rebinds the navigator,
    // only moves and refresh remain; on its first row that is next, last and refresh.
    Dataset plain("pgConn");
    plain.setSql("SELECT * FROM t_item");
    nav.setDataset(&plain);
    QVERIFY(plain.open());
    QCOMPARE(enabled(nav), "239"); // read-only: moves and refresh
}

void WidgetsTest::navigatorDeleteAsks() {
    QVERIFY(ds->open());
    Nav nav(ds.get());
    // Scripted answers to the two confirmations: the first No leaves all three rows and the second
    // Yes deletes one, and the same question is asked both times.
    fx->ui->questionAnswers = {false, true};
    nav.press(Nav::Delete);
    QCOMPARE(fx->db.scalar("SELECT count(*) FROM t_item").toInt(), 3);
    nav.press(Nav::Delete);
    QCOMPARE(fx->db.scalar("SELECT count(*) FROM t_item").toInt(), 2);
    QCOMPARE(fx->ui->texts("question"), (QStringList{"Stergeti inregistrarea?", "Stergeti inregistrarea?"}));
}

void WidgetsTest::counterTexts() {
    QVERIFY(ds->open());
    // Double spacing puts two blanks before 'din'; both labels follow the dataset's moves, posts
    // and refreshes.
    QLabel single, twice;
    bindCounter(&single, ds.get(), CounterSpacing::Single);
    bindCounter(&twice, ds.get(), CounterSpacing::Double);
    QCOMPARE(single.text(), "Inreg.1 din 3");
    QCOMPARE(twice.text(), "Inreg.1  din 3");
    ds->last();
    QCOMPARE(single.text(), "Inreg.3 din 3");
    ds->append();
    ds->setValue("code", "Z1");
    QVERIFY(ds->post());
    QCOMPARE(single.text(), "Inreg.4 din 4");
    // The row is deleted outside the dataset, so the count drops only after refresh.
    fx->db.exec("DELETE FROM t_item WHERE code = 'A1'");
    QVERIFY(ds->refresh());
    QCOMPARE(twice.text(), "Inreg.3  din 3");
    // A large result is not read to its end for the count: it grows as pages arrive.
    Dataset many("pgConn");
    many.setSql("SELECT g FROM generate_series(1, 500) g ORDER BY g");
    // With 200-row pages only the first page is fetched on open, so the total is unknown and shown
    // with a plus; each fetchMore adds a page, and after last the exact total of 500 is shown.
    many.setPageSize(200);
    QVERIFY(many.open());
    QLabel counter;
    bindCounter(&counter, &many);
    QCOMPARE(counter.text(), "Inreg.1 din 200+");
    QCOMPARE(many.loadedCount(), 200);
    QVERIFY(many.fetchMore());
    QCOMPARE(counter.text(), "Inreg.1 din 400+");
    many.last();
    QCOMPARE(counter.text(), "Inreg.500 din 500");
}

void WidgetsTest::boundWidgets() {
    // A separate dataset supplies the combo's items: the label is shown and the code is matched
    // against the bound field.
    Dataset units("pgConn");
    units.setSql("SELECT * FROM (VALUES ('Bucata', 'A1'), ('Litru', 'B2')) v(label, code)");
    QVERIFY(units.open());
    QVERIFY(ds->open());
    DbLineEdit code(ds.get(), "code");
    DbLineEdit name(ds.get(), "name");
    DbCheckBox active(ds.get(), "active", "Activ");
    DbDateEdit made(ds.get(), "made");
    DbComboBox combo(ds.get(), "code");
    combo.setItemsFrom(&units, "label", "code");
    DbLabel price(ds.get(), "price");
    ds->setDisplayFormat("qty", ",0.00");
    ds->setReadOnly("qty", true);
    DbLineEdit qty(ds.get(), "qty"); // read-only: shown in its display format
    QCOMPARE(qty.text(), "1,50");
    QCOMPARE(code.maxLength(), 10);
    QCOMPARE(code.text(), "A1");
    QCOMPARE(combo.currentText(), "Bucata");
    QVERIFY(active.isChecked());
    QCOMPARE(made.date(), QDate(2024, 3, 1));
    QCOMPARE(price.text(), "10,50");

    ds->next(); // B2: no date, inactive
    QVERIFY(made.isNull() && !active.isChecked());
    QCOMPARE(combo.currentText(), "Litru");
    // Typing into a bound edit puts the dataset into edit at once and writes the text into the
    // field, so value sees the appended text before post.
    QTest::keyClicks(&name, " nou");
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->value("name").toString(), "Filtru aer nou");
    active.click();
    made.setDate(QDate(2025, 1, 2));
    QVERIFY(ds->post());
    QCOMPARE(
        fx->db.scalar("SELECT name || '/' || active || '/' || made FROM t_item WHERE code = 'B2'").toString(),
        "Filtru aer nou/true/2025-01-02");
    ds->next();
    QCOMPARE(name.text(), "Bujie");
    QVERIFY(combo.currentIndex() < 0); // C3 is not among the items
    QVERIFY(fx->ui->messages.isEmpty());
}

// A document of thousands of lines (a day's rate file is a few hundred) opens in a box within the
// screen: the text scrolls and OK stays where it can be pressed.
void WidgetsTest::longTextFitsTheScreen() {
    // 3000 lines are more than any screen can show, so the dialog must cap its size and let the
    // text view scroll.
    QStringList lines;
    for (int i = 0; i < 3000; ++i)
        lines << QString("<Rate currency=\"C%1\">%2</Rate>").arg(i).arg(i * 0.01);
    const QString text = lines.join('\n');
    LongTextDialog box("Curs BNR", text);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const QRect screen = box.screen()->availableGeometry();
    // frameGeometry includes the window frame, so the whole window must fit the screen's available
    // area; on failure the message gives both sizes.
    QVERIFY2(box.frameGeometry().height() <= screen.height() && box.frameGeometry().width() <= screen.width(),
             qPrintable(QString("%1x%2 on %3x%4")
                            .arg(box.frameGeometry().width())
                            .arg(box.frameGeometry().height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QCOMPARE(box.textView()->toPlainText(), text);
    QVERIFY(box.textView()->isReadOnly());
    QVERIFY(box.textView()->verticalScrollBar()->maximum() > 0);
    // OK's rectangle, mapped into dialog coordinates, must lie inside the dialog, so the long text
    // cannot push it out of reach.
    QVERIFY(box.rect().contains(QRect(box.okButton()->mapTo(&box, QPoint(0, 0)), box.okButton()->size())));
    box.okButton()->click();
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

QTEST_MAIN(WidgetsTest)
#include "WidgetsTest.moc"
