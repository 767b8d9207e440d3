/*
 * Drives a Dataset over t_item through the DataGrid cell editor, a bound DbLineEdit, the grid's
 * filter row and a RecordNavigator, then reads back what the database holds to check how typed
 * text becomes stored values. One PlatformFixture lasts the whole run. init resets it and, before
 * each test, opens a fresh Dataset positioned on row B2; cleanup drops that Dataset. The stored
 * helper queries the column's text form directly, so checks see what was written rather than what
 * the dataset caches. Refusals are observed through the messages the fixture's UI records.
 */
#include "Fixture.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/DisplayFormat.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/GridTyping.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace platform;

// Registers NumberStyle with Qt's meta-type system so QTest::addColumn<NumberStyle> and QFETCH can
// carry it as test data.
Q_DECLARE_METATYPE(platform::NumberStyle)

// What a user types, read the way a Romanian user types it, through the editors people use:
// the grid's cell editor and a bound edit. Nothing typed is ever stored as another number.
class TypingTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlatformFixture> fx;
    // Recreated by init for every test function and destroyed in cleanup, so no edit state carries
    // over from one test to the next.
    std::unique_ptr<Dataset> ds;

    // Reads the column of row B2 as text straight from the database. coalesce turns SQL NULL into
    // the word NULL, so an emptied field compares differently from an empty string. The column
    // name is spliced into the SQL unquoted, so callers pass only fixed column names.
    QString stored(const QString& column) {
        return fx->db
            .scalar(QString("SELECT coalesce(%1::text, 'NULL') FROM t_item WHERE code = 'B2'").arg(column))
            .toString();
    }

private slots:
    // Sets Qt's default locale to C before the fixture is built, so any code that falls back on
    // the default QLocale behaves the same on every machine.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        fx = std::make_unique<test::PlatformFixture>();
    }
    // Each test starts from the fixture's reset data with the cursor on B2, the row that stored
    // reads; if open or locate fails, the test stops here.
    void init() {
        fx->reset();
        ds = std::make_unique<Dataset>("pgConn");
        ds->setSql("SELECT * FROM t_item ORDER BY code");
        ds->setUpdateTable("t_item", {"id"});
        QVERIFY(ds->open());
        QVERIFY(ds->locate({{"code", "B2"}}));
    }
    void cleanup() { ds.reset(); }
    void cleanupTestCase() { fx.reset(); }

    void typedAndStored_data();
    void typedAndStored();
    void passingThroughAnEditorKeepsEveryDigit_data();
    void passingThroughAnEditorKeepsEveryDigit();
    void filterRowReadsTypedNumbers();
    void readOnlyColumnsTakeNoTyping();
    void navigatorTakesTheCellBeingTyped_data();
    void navigatorTakesTheCellBeingTyped();
};

void TypingTest::typedAndStored_data() {
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored"); // empty: refused
    // Price comes back with two decimals (1,5 is stored as 1.50), so '1,234' on price is refused
    // as more decimals than kept rather than read as thousands. On big, digit groups must be full,
    // which is why '123 903' passes and '1 23' fails.
    const QList<std::tuple<const char*, const char*, const char*, const char*>> cases{
        {"comma decimal", "price", "1,5", "1.50"},
        {"dot decimal", "price", "1.5", "1.50"},
        {"dot thousands", "price", "1.234,56", "1234.56"},
        {"comma thousands", "price", "1,234.56", "1234.56"},
        {"blank thousands", "price", "1 234,5", "1234.50"},
        {"blank digit groups", "big", "123 903", "123903"},
        {"repeated dots group", "big", "1.234.567", "1234567"},
        {"negative float", "qty", "-0,25", "-0.25"},
        {"float comma", "qty", "1,5", "1.5"},
        {"integer", "units", "42", "42"},
        {"emptied", "qty", "", "NULL"},
        {"date", "made", "25.12.2026", "2026-12-25"},
        {"short date", "made", "5.1.26", "2026-01-05"},
        {"date and time", "stamp", "5.1.2026 14:30", "2026-01-05 14:30:00"},
        {"letters", "price", "12a", ""},
        {"two decimal signs", "price", "1,2,3.4,5", ""},
        {"decimals in an integer", "units", "1,5", ""},
        {"more decimals than kept", "price", "1,234", ""},
        {"short digit group", "big", "1 23", ""},
        {"too big for an integer", "units", "3000000000", ""},
        {"no such day", "made", "31.02.2026", ""},
        {"words for a date", "made", "maine", ""},
    };
    // Each case is added twice, once per editor, so the grid cell and the bound edit are held to
    // the same rules; row names come out as e.g. 'grid: comma decimal'.
    for (const char* via : {"grid", "edit"})
        for (const auto& [name, column, typed, stored] : cases)
            QTest::addRow("%s: %s", via, name) << via << column << typed << stored;
}

void TypingTest::typedAndStored() {
    QFETCH(QString, via);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    // The value before typing is read only for refused cases, to prove at the end that nothing was
    // written.
    const QString before = stored.isEmpty() ? this->stored(column) : QString();
    DataGrid grid;
    grid.setDataset(ds.get());
    // Grid and edit share one dataset, so whichever one is typed into, the other must show the
    // same pending text.
    DbLineEdit edit(ds.get(), column);
    grid.show();
    edit.show();
    QApplication::setActiveWindow(&edit);
    if (via == "grid")
        test::typeIntoCell(grid, column, typed);
    else
        test::typeInto(edit, typed);
    // Typing helpers fail through QTest checks that cannot return from this function; stopping
    // here avoids a cascade of checks against an editor that never took the text.
    if (QTest::currentTestFailed())
        return;

    // Accepted case: no message may have been raised, post must succeed, and the database's text
    // form must match exactly.
    if (!stored.isEmpty()) {
        QVERIFY2(fx->ui->messages.isEmpty(), qPrintable(fx->ui->lastText()));
        QVERIFY(ds->post());
        QCOMPARE(this->stored(column), stored);
        return;
    }
    // Refused: said at once, the typed text stays where it was typed, and nothing is written.
    QCOMPARE(fx->ui->texts("warning").size(), 1);
    QVERIFY2(fx->ui->lastText().contains(typed), qPrintable(fx->ui->lastText()));
    QVERIFY(ds->isEditing());
    const int c = ds->fieldIndex(column);
    QCOMPARE(grid.model()->index(ds->currentRow(), c).data().toString(), typed);
    QCOMPARE(edit.text(), typed);
    // A refused value blocks both post and moving to the next row, and the dataset stays in edit
    // with the text kept; only cancel leaves, after which the edit no longer shows the refused
    // text.
    QVERIFY(!ds->post());
    QVERIFY(!ds->next());
    QVERIFY(ds->isEditing());
    // Compared with the value read before typing, proving the refusal wrote nothing.
    QCOMPARE(this->stored(column), before);
    ds->cancel();
    QVERIFY(edit.text() != typed);
}

// Per style, the expected texts for the qty cell shown with format 0.00, the cell editor opened on
// it, and the bound price edit.
void TypingTest::passingThroughAnEditorKeepsEveryDigit_data() {
    QTest::addColumn<NumberStyle>("style");
    QTest::addColumn<QStringList>("shown"); // the cell, its editor, the bound edit
    QTest::newRow("romanian") << NumberStyle::Romanian << QStringList{"1,23", "1,23456789", "1234,30"};
    QTest::newRow("english") << NumberStyle::English << QStringList{"1.23", "1.23456789", "1234.30"};
}

// A value shown with fewer decimals than it has keeps them all when an editor opens and closes
// on it: the grid's cell editor and a bound edit start from every digit, with the decimal
// separator of the numbers on screen.
void TypingTest::passingThroughAnEditorKeepsEveryDigit() {
    QFETCH(NumberStyle, style);
    QFETCH(QStringList, shown);
    // The number style is process-wide, so the scope guard restores Romanian even when a check
    // fails and returns early, leaving later tests on the style they type in.
    setNumberStyle(style);
    const auto romanianAgain = qScopeGuard([] { setNumberStyle(NumberStyle::Romanian); });
    // qty gets eight decimals but is shown with two, and price has a trailing zero; refresh
    // reloads the row so the dataset sees both new values.
    fx->db.exec("UPDATE t_item SET qty = 1.23456789, price = 1234.30 WHERE code = 'B2'");
    QVERIFY(ds->refresh());
    ds->setDisplayFormat("qty", "0.00");
    DataGrid grid;
    grid.setDataset(ds.get());
    DbLineEdit price(ds.get(), "price");
    grid.show();
    QApplication::setActiveWindow(&grid);
    QCOMPARE(grid.model()->index(ds->currentRow(), ds->fieldIndex("qty")).data().toString(), shown[0]);
    QLineEdit* editor = test::openCellEditor(grid, "qty");
    QVERIFY(editor);
    QCOMPARE(editor->text(), shown[1]);
    // Return closes the cell editor and commits its text; had the editor started from the shown
    // 1,23, the stored qty would lose digits.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(price.text(), shown[2]);
    // Return in the price edit must likewise hand back the same value. Changing name then gives
    // post a real change to write, so the stored qty and price show what both editors committed.
    price.setFocus();
    QTest::keyClick(&price, Qt::Key_Return);
    QVERIFY(ds->setValue("name", "Filtru aer sport"));
    QVERIFY(ds->post());
    QCOMPARE(stored("qty"), "1.23456789");
    QCOMPARE(stored("price"), "1234.30");
    QVERIFY(fx->ui->messages.isEmpty());
}

// The filter row narrows the dataset itself, so codes lists the rows left after each filter: '1,5'
// on qty is read as the number 1.5 and leaves only A1, and an empty filter brings back all three
// rows.
void TypingTest::filterRowReadsTypedNumbers() {
    DataGrid grid;
    grid.setDataset(ds.get());
    grid.showFilterRow(true);
    grid.show();
    const auto codes = [&] {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->fieldValue(r, ds->fieldIndex("code")).toString();
        return out;
    };
    grid.setFilterText("qty", "1,5");
    QCOMPARE(codes(), QStringList{"A1"});
    grid.setFilterText("qty", "");
    QLineEdit* price = grid.filterCell("price");
    QVERIFY(price);
    // keyClicks types into the filter cell key by key, and the result is checked with no event
    // processing, so the filter applies as the text changes and not only through setFilterText.
    QTest::keyClicks(price, "0,3");
    QCOMPARE(codes(), QStringList{"B2"});
    price->clear();
    QTest::keyClicks(price, "10,5");
    QCOMPARE(codes(), QStringList{"A1"});
    price->clear();
    QCOMPARE(codes().size(), 3);
}

// A column the window shows but nobody types into stays so while the row is edited, in the grid
// and in a bound edit; the program may still set it, and it is saved.
void TypingTest::readOnlyColumnsTakeNoTyping() {
    // 1065.6 under the ',0.00' format shows both a thousands group and a padded decimal: 1.065,60.
    fx->db.exec("UPDATE t_item SET price = 1065.6 WHERE code = 'B2'");
    QVERIFY(ds->refresh());
    ds->setUserReadOnly("code");
    ds->setUserReadOnly("price");
    ds->setDisplayFormat("price", ",0.00");
    DataGrid grid;
    grid.setDataset(ds.get());
    DbLineEdit code(ds.get(), "code");
    DbLineEdit price(ds.get(), "price");
    grid.show();
    QVERIFY(code.isReadOnly() && price.isReadOnly());
    QCOMPARE(price.text(), "1.065,60");
    // Entering edit must not make the user-read-only columns editable; a typed X changes neither
    // the widget nor the field value.
    QVERIFY(ds->edit());
    QVERIFY(code.isReadOnly() && price.isReadOnly());
    code.setFocus();
    QTest::keyClicks(&code, "X");
    QCOMPARE(code.text(), "B2");
    QCOMPARE(ds->value("code").toString(), "B2");
    // In the grid, those cells carry no ItemIsEditable flag and the model refuses setData.
    for (const char* column : {"code", "price"}) {
        const QModelIndex cell = grid.model()->index(ds->currentRow(), ds->fieldIndex(column));
        QVERIFY(!(cell.flags() & Qt::ItemIsEditable));
        QVERIFY(!grid.model()->setData(cell, "9"));
    }
    // Writes from the program still pass: setValue on code succeeds, and the saved row is found
    // under its new code, with price stored with two decimals.
    QVERIFY(ds->setValue("code", "B2-NOU"));
    QVERIFY(ds->post());
    QCOMPARE(fx->db.scalar("SELECT price::text FROM t_item WHERE code = 'B2-NOU'").toString(), "1065.60");
}

QTEST_MAIN(TypingTest)
#include "TypingTest.moc"

void TypingTest::navigatorTakesTheCellBeingTyped_data() {
    // '7,5' is read as 7.5; a cleared cell is stored as SQL NULL, which stored shows as the word
    // NULL.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("number") << "7,5"
                            << "7.5";
    QTest::newRow("cleared") << ""
                             << "NULL";
}

// The navigator's buttons take no focus, so the cell being typed in is still open when one is
// pressed: Post saves what it shows, Cancel drops it. Both are enabled from the first key typed
// into a saved row.
void TypingTest::navigatorTakesTheCellBeingTyped() {
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    DataGrid grid;
    grid.setDataset(ds.get());
    RecordNavigator navigator(ds.get());
    grid.show();
    // Opens the qty cell editor on a browsing row and replaces its content without leaving the
    // cell; Post and Cancel must already be enabled, so typing alone has put the dataset into
    // edit.
    const auto typeWithoutLeaving = [&](const QString& text) {
        QCOMPARE(ds->state(), DatasetState::Browse);
        QLineEdit* editor = test::openCellEditor(grid, "qty");
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QVERIFY(navigator.button(RecordNavigator::Post)->isEnabled());
        QVERIFY(navigator.button(RecordNavigator::Cancel)->isEnabled());
    };
    typeWithoutLeaving(typed);
    // Post must take the open editor's text, not the field value from before the typing, and end
    // in browse.
    navigator.press(RecordNavigator::Post);
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(this->stored("qty"), stored);

    // Second round: Cancel drops the typed 9, so the stored qty still matches the first round's
    // value.
    typeWithoutLeaving("9");
    navigator.press(RecordNavigator::Cancel);
    // Lets anything queued by closing the editor run before the state and the stored value are
    // checked.
    QCoreApplication::processEvents();
    QCOMPARE(ds->state(), DatasetState::Browse);
    QCOMPARE(this->stored("qty"), stored);
    QVERIFY(fx->ui->messages.isEmpty());
}
