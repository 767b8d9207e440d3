/*
 * Exercises the platform's data grid, dataset model and list windows against the fixture's
 * database with Qt Test. init() prepares each test: after reset it adds D4 and E5, opens a QPSQL
 * Dataset ordered by code with a caption, display formats and a hidden column set before opening,
 * and shows a DataGrid attached to it. cleanup() destroys the grid before the dataset it points
 * at. The tests cover number formatting in both styles, editing through the model, row sync
 * between view and dataset, selection, filter rows, sorting, colouring, summaries and grouping,
 * cell buttons, choice and picker cells, list windows, and saving and restoring layouts.
 */
#include "Fixture.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/QtUiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DisplayFormat.h"
#include "platform/widgets/GridView.h"
#include "platform/widgets/RecordNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace platform;

class GridTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::PlatformFixture> fx;
    // The grid holds a pointer to this dataset, which is why cleanup resets the grid first.
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DataGrid> grid;

    // The tests use a field's dataset index directly as its model column.
    int col(const QString& name) const { return ds->fieldIndex(name); }
    // Reads codes in the dataset's current order. Because filters and sorts change the dataset's
    // own records, the list shows exactly the rows a filter left and the order a sort gave.
    QStringList shownCodes() {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r)
            out << ds->fieldValue(r, col("code")).toString();
        return out;
    }

private slots:
    void initTestCase() {
        // The C locale keeps QLocale-based text identical on every workstation.
        // doublesInTheirShortestForm changes it and puts it back.
        QLocale::setDefault(QLocale::c());
        // One fixture serves the whole run, so the two connections stay open across tests and only
        // the rows are reset.
        fx = std::make_unique<test::PlatformFixture>();
    }
    void init() {
        fx->reset();
        // Five rows in all: A1, B2, C3, D4, E5. D4's name holds a percent sign and E5's an
        // underscore, for the wildcard tests. D4's 1234.5 needs a thousands group.
        fx->db.exec("INSERT INTO t_item (code, name, price, active) VALUES "
                    "('D4', '100% ulei', 1234.5, true), ('E5', 'ulei_fin', 3.25, false)");
        ds = std::make_unique<Dataset>("pgConn");
        ds->setSql("SELECT * FROM t_item ORDER BY code");
        // id is the key used to write edits back to t_item.
        ds->setUpdateTable("t_item", {"id"});
        ds->setCaption("name", "Denumire");
        // Two sections: the text before ';' is for positive values and the text after it for
        // negative ones.
        ds->setDisplayFormat("price", ",0.00;-,0.00");
        ds->setDisplayFormat("made", "dd.MM.yyyy");
        ds->setVisible("stamp", false);
        // Caption, formats and visibility are set before open, and the grid must still show them
        // once the fields exist.
        QVERIFY(ds->open());
        grid = std::make_unique<DataGrid>();
        grid->setDataset(ds.get());
        grid->resize(800, 400);
        grid->show();
    }
    void cleanup() {
        // The grid goes first because it points at ds.
        grid.reset();
        ds.reset();
    }
    void cleanupTestCase() { fx.reset(); }

    void displayFormats_data();
    void displayFormats();
    void doublesInTheirShortestForm();
    void modelShowsAndEdits();
    void currentRowFollowsBothWays();
    void severalRowsSelected();
    void filterRowTakesTypedWildcards_data();
    void filterRowTakesTypedWildcards();
    void filterCellsOfColumnsScrolledIntoView();
    void columnFilterAndSorting();
    void rowsColouredByTheirValues();
    void footerAndGroupSums();
    void groupsNewestFirst();
    void cellButton();
    void editorsHoldTheColumnsLength();
    void choiceCells();
    void pickButtonOnlyForRegisteredWindows();
    void designedColumnsAndEditorLength();
    void listWindowAppendsAtTheEnd();
    void listJustOpenedIsReadOnce();
    void shownListComesUpAsAPicker();
    void pickIntoAnOpenerThatCannotTakeIt();
    void pickerButtonOnlyForRegisteredWindow();
    void shownColumnsSurviveReopening();
    void layoutRoundTrip();
    void brokenLayoutKeepsDesign_data();
    void brokenLayoutKeepsDesign();
};

void GridTest::displayFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("romanian");
    QTest::addColumn<QString>("english");
    // Builds a Decimal from text, so amounts are exact rather than passed through a double.
    const auto dec = [](const char* s) { return QVariant::fromValue(Decimal::fromString(s)); };
    // 1234567.005 rounded to two places gives .01, and ',' asks for thousands groups.
    QTest::newRow("thousands 2 dec") << dec("1234567.005") << ",0.00;-,0.00"
                                     << "1.234.567,01"
                                     << "1,234,567.01";
    QTest::newRow("negative section") << dec("-1234.5") << ",0.00;-,0.00"
                                      << "-1.234,50"
                                      << "-1,234.50";
    // '#' digits are dropped when they would be zeros: 1234.5 shows one decimal and 12.00 shows
    // none.
    QTest::newRow("optional decimals") << dec("1234.5") << "##,###.##"
                                       << "1.234,5"
                                       << "1,234.5";
    QTest::newRow("optional none") << dec("12.00") << "##,###.##"
                                   << "12"
                                   << "12";
    // 0.1 + 0.2 as a double is just above 0.3. Two fixed places give 0.30.
    QTest::newRow("double") << QVariant(0.1 + 0.2) << "0.00"
                            << "0,30"
                            << "0.30";
    QTest::newRow("double thousands") << QVariant(1209.25) << ",0.00"
                                      << "1.209,25"
                                      << "1,209.25";
    // A third section is used for zero, in place of the digits.
    QTest::newRow("zero section") << QVariant(0) << "0.00;-0.00;zero"
                                  << "zero"
                                  << "zero";
    // A quoted '0' in the zero section is text, not a digit placeholder.
    QTest::newRow("quoted zero section") << QVariant(0.0) << "#,##0;-#,##0;'0'"
                                         << "0"
                                         << "0";
    // Quoted text, including double quotes, is copied as it stands beside the digits.
    QTest::newRow("quoted text beside digits") << dec("-12.5") << "0.0' lei';-0.0' lei (\"minus\")'"
                                               << "-12,5 lei (\"minus\")"
                                               << "-12.5 lei (\"minus\")";
    QTest::newRow("date") << QVariant(QDate(2024, 3, 1)) << "dd.MM.yyyy"
                          << "01.03.2024"
                          << "01.03.2024";
    // With no format a Decimal keeps the scale it was read with (0.30 keeps its trailing zero) and
    // gets groups, except a whole number, which is shown ungrouped like a code.
    QTest::newRow("decimal as read") << dec("0.30") << ""
                                     << "0,30"
                                     << "0.30";
    QTest::newRow("decimal as read, grouped") << dec("-1007.000") << ""
                                              << "-1.007,000"
                                              << "-1,007.000";
    QTest::newRow("whole decimal as read: a code") << dec("1234567") << ""
                                                   << "1234567"
                                                   << "1234567";
    // A double with no format gets no groups, only the style's decimal separator.
    QTest::newRow("double as read") << QVariant(1234.5) << ""
                                    << "1234,5"
                                    << "1234.5";
    QTest::newRow("integer as read") << QVariant(2015) << ""
                                     << "2015"
                                     << "2015";
    // Null shows empty whatever the format.
    QTest::newRow("null") << QVariant() << "0.00"
                          << ""
                          << "";
}

// Every format in both styles: the style alone decides the separators.
void GridTest::displayFormats() {
    QFETCH(QVariant, value);
    QFETCH(QString, format);
    QFETCH(QString, romanian);
    QFETCH(QString, english);
    QCOMPARE(numberStyle(), NumberStyle::Romanian); // the shop's, until an issuer says otherwise
    QCOMPARE(formatValue(value, format), romanian);
    setNumberStyle(NumberStyle::English);
    const QString shown = formatValue(value, format);
    // The style is restored before comparing, so a failing QCOMPARE, which returns at once, does
    // not leave the English style for later tests.
    setNumberStyle(NumberStyle::Romanian);
    QCOMPARE(shown, english);
}

// Doubles without a format are written by a fast path; it must give QLocale's 'g' text with
// the style's decimal separator and no groups, whatever the workstation's locale.
void GridTest::doublesInTheirShortestForm() {
    // Fixed values cover negative zero, the smallest subnormal, the largest double, and magnitudes
    // around 1e15 and 1e16, where 'g' with 15 significant digits switches between plain and
    // exponent notation.
    QList<double> values{0,
                         -0.0,
                         0.1 + 0.2,
                         1e-5,
                         1.5e-5,
                         123456789012345.0,
                         1e15,
                         1e16,
                         1.23456789012345678e17,
                         -2.5e-300,
                         5e-324,
                         1.7976931348623157e308,
                         21,
                         218.03,
                         161.5,
                         0.000123,
                         99999999999999.9};
    // A fixed seed gives the same 40000 extra values on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        // A value in -0.5..0.5 scaled by 10 to a power from -12 to 19.
        values << (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-12, 20));
        // amounts as people type them: few digits, at every magnitude
        const double digits = std::round(random.generateDouble() * std::pow(10.0, random.bounded(1, 16)));
        // Alternate iterations flip the sign.
        values << digits * std::pow(10.0, random.bounded(-20, 20)) * (i % 2 ? 1 : -1);
    }
    // German writes a decimal comma and dot groups. The expected text is built from QLocale::c(),
    // so the fast path must ignore the default locale.
    QLocale::setDefault(QLocale(QLocale::German)); // not the workstation's separators
    for (const NumberStyle style : {NumberStyle::Romanian, NumberStyle::English}) {
        setNumberStyle(style);
        const QChar point = style == NumberStyle::Romanian ? ',' : '.';
        for (double v : std::as_const(values))
            QCOMPARE(formatValue(v, QString()), QLocale::c().toString(v, 'g', 15).replace('.', point));
    }
    setNumberStyle(NumberStyle::Romanian);
    // Puts back the locale initTestCase set, for the tests that follow.
    QLocale::setDefault(QLocale::c());
}

void GridTest::modelShowsAndEdits() {
    DatasetModel* m = grid->model();
    QCOMPARE(m->headerData(col("name"), Qt::Horizontal).toString(), "Denumire");
    // Row 3 is D4, ordered by code, and its price 1234.5 goes through ",0.00".
    QCOMPARE(m->index(3, col("price")).data().toString(), "1.234,50");
    QCOMPARE(m->index(0, col("made")).data().toString(), "01.03.2024");
    // Row 1 is B2, which is stored inactive, so its boolean cell is an unchecked check box.
    QCOMPARE(m->index(1, col("active")).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QVERIFY(m->flags(m->index(1, col("active"))) & Qt::ItemIsUserCheckable);
    QVERIFY(grid->view()->isColumnHidden(col("stamp")));

    // Ticking a cell in row 1 moves the dataset there (recNo counts from 1, so it reads 2) and
    // starts an edit.
    QVERIFY(m->setData(m->index(1, col("active")), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(ds->recNo(), 2);
    QCOMPARE(ds->state(), DatasetState::Edit);
    // The typed text "5.55" becomes the price of the row being edited.
    QVERIFY(m->setData(m->index(1, col("price")), "5.55"));
    QVERIFY(ds->next()); // leaving the row posts it
    // Concatenating a boolean in PostgreSQL gives 'true' or 'false', so one scalar checks both
    // written values.
    QCOMPARE(fx->db.scalar("SELECT active || '/' || price FROM t_item WHERE code = 'B2'").toString(),
             "true/5.55");

    // Read-only on the dataset field also stops editing in the grid.
    ds->setReadOnly("name", true);
    QVERIFY(!(m->flags(m->index(0, col("name"))) & Qt::ItemIsEditable));
    // Read-only in the grid only: code still writes it.
    grid->setColumnReadOnly("qty");
    QVERIFY(!(m->flags(m->index(0, col("qty"))) & Qt::ItemIsEditable));
    // The dataset accepts the write even though the grid will not. The edit is then cancelled.
    QVERIFY(ds->edit() && ds->setValue("qty", 9));
    ds->cancel();
    // Making the whole grid read-only covers columns that had no read-only setting of their own.
    grid->setReadOnly(true);
    QVERIFY(!(m->flags(m->index(0, col("code"))) & Qt::ItemIsEditable));
}

void GridTest::currentRowFollowsBothWays() {
    // moveTo takes a row counted from 0, which is the same row in the view. recNo counts from 1,
    // so view row 1 gives 2.
    ds->moveTo(3);
    QCOMPARE(grid->view()->currentIndex().row(), 3);
    grid->view()->setCurrentIndex(grid->model()->index(1, 1));
    QCOMPARE(ds->recNo(), 2);
}

// Ctrl+click adds a row and Shift+click a range, each becoming the current row.
void GridTest::severalRowsSelected() {
    grid->setMultiSelect(true);
    // Clicks the middle of the row's code cell with the given modifier keys.
    const auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
        const QRect cell = grid->view()->visualRect(grid->model()->index(row, col("code")));
        QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    click(0, Qt::NoModifier);
    click(2, Qt::ControlModifier);
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 2}));
    QCOMPARE(ds->currentRow(), 2);
    // Shift extends from the last clicked row, row 2, to row 3 and keeps row 0 from the Ctrl
    // click.
    click(3, Qt::ShiftModifier);
    QCOMPARE(grid->selectedRows(), (QList<int>{0, 2, 3}));
    QCOMPARE(ds->currentRow(), 3);
    // Moved by code, the grid selects that row alone.
    ds->first();
    QCOMPARE(grid->selectedRows(), QList<int>{0});
}

void GridTest::filterRowTakesTypedWildcards_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("codes");
    // Typed text matches the start of the name, in any case: 'Ulei motor' and 'ulei_fin', but not
    // '100% ulei'.
    QTest::newRow("ignores case") << "ULEI" << QStringList{"A1", "E5"};
    // '_' stands for any one character, so the space in 'Ulei motor' matches as well.
    QTest::newRow("underscore wildcard") << "ulei_" << QStringList{"A1", "E5"};
    // A backslash makes '_' literal, so only E5 matches.
    QTest::newRow("escaped underscore") << "ulei\\_" << QStringList{"E5"};
    // A leading '%' matches anywhere in the name, which adds D4.
    QTest::newRow("percent wildcard") << "%ulei" << QStringList{"A1", "D4", "E5"};
    QTest::newRow("escaped percent") << "100\\%" << QStringList{"D4"};
    // A quote and a lone trailing backslash must go through without matching any row.
    QTest::newRow("quote and trailing backslash") << "O'\\" << QStringList();
}

void GridTest::filterRowTakesTypedWildcards() {
    QFETCH(QString, typed);
    QFETCH(QStringList, codes);
    grid->showFilterRow(true);
    grid->setFilterText("name", typed);
    QCOMPARE(shownCodes(), codes);
    // The model shows no more rows than the filtered dataset holds.
    QCOMPARE(grid->model()->rowCount(), codes.size());
    grid->setFilterText("name", "");
    // Empty text removes the filter and all five rows return.
    QCOMPARE(ds->recordCount(), 5);
}

// Filter cells are made when their column first shows: a text set before, or restored with a
// layout, is there when the user scrolls to it, and typing in it filters.
void GridTest::filterCellsOfColumnsScrolledIntoView() {
    // A narrow grid with 150-pixel columns leaves the big column off screen at first.
    grid->resize(200, 300);
    for (const Field& f : ds->fields())
        grid->setColumnWidth(f.name, 150);
    grid->showFilterRow(true);
    // The filter is set before its cell exists. The text matches the start of the value, so '9'
    // keeps A1's 9000000000.
    grid->setFilterText("big", "9");
    QCOMPARE(shownCodes(), QStringList{"A1"});
    grid->focusFilterRow();
    // Filter cells are named "filter_" followed by the field name. focusFilterRow puts focus in
    // the first column's cell.
    auto* first = grid->findChild<QLineEdit*>("filter_id");
    QVERIFY(first && grid->window()->focusWidget() == first);
    QVERIFY(!grid->findChild<QLineEdit*>("filter_big") ||
            !grid->findChild<QLineEdit*>("filter_big")->isVisible());
    // Scrolling the column into view creates its cell with the text already set.
    grid->view()->scrollTo(grid->model()->index(0, col("big")));
    auto* far = grid->findChild<QLineEdit*>("filter_big");
    QVERIFY(far && far->isVisible());
    QCOMPARE(far->text(), "9");
    // Typing in the cell filters at once: '-' keeps C3's -5, and B2, whose big is null, is left
    // out.
    far->setText("-");
    QCOMPARE(shownCodes(), QStringList{"C3"});
    QCOMPARE(grid->filterText("big"), "-");
}

void GridTest::columnFilterAndSorting() {
    grid->setColumnFilter("active", true);
    // Only A1, C3 and D4 are active.
    QCOMPARE(shownCodes(), (QStringList{"A1", "C3", "D4"}));
    grid->sortByColumn("price", Qt::DescendingOrder);
    // Ordered by price, highest first: 1234.5, 10.50, 7.
    QCOMPARE(shownCodes(), (QStringList{"D4", "A1", "C3"}));
    grid->clearColumnFilter("active");
    // Removing the filter keeps the sort: E5 (3.25) and B2 (0.30) join below.
    QCOMPARE(shownCodes(), (QStringList{"D4", "A1", "C3", "E5", "B2"}));
}

// A row's colour comes from its own values: it follows sorting, grouping, an edit and a
// dataset given again, and reaches every cell of the row.
void GridTest::rowsColouredByTheirValues() {
    grid->setRowColour([](const Dataset& d, int row) {
        // An invalid QColor leaves the default background. Inactive rows turn red.
        return d.fieldValue(row, d.fieldIndex("active")).toBool() ? QColor() : QColor(Qt::red);
    });
    const auto redCodes = [this] {
        QStringList red;
        DatasetModel* m = grid->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            // Group rows have no dataset row, shown by a negative value, and must not take a data
            // row's colour.
            const int dsRow = m->datasetRow(r);
            const bool first = m->index(r, 0).data(Qt::BackgroundRole).value<QColor>() == Qt::red;
            // The first and last columns are compared so that a row coloured only in part is
            // caught.
            const bool last =
                m->index(r, m->columnCount() - 1).data(Qt::BackgroundRole).value<QColor>() == Qt::red;
            if (dsRow < 0) {
                if (first || last)
                    red << "group";
                continue;
            }
            if (first != last)
                red << "part of a row";
            else if (first)
                red << ds->fieldValue(dsRow, col("code")).toString();
        }
        red.sort();
        return red;
    };
    QCOMPARE(redCodes(), (QStringList{"B2", "E5"}));
    grid->sortByColumn("price", Qt::DescendingOrder);
    QCOMPARE(redCodes(), (QStringList{"B2", "E5"}));
    // Grouping inserts header and footer rows, which the helper reports as "group" if they turn
    // red.
    grid->setGroupBy({"active"});
    QCOMPARE(redCodes(), (QStringList{"B2", "E5"}));
    grid->setGroupBy({});
    QVERIFY(ds->locate({{"code", "A1"}}));
    // A1 is made inactive and posted, and its colour must change without the grid being rebuilt.
    QVERIFY(ds->edit() && ds->setValue("active", false) && ds->post());
    QCOMPARE(redCodes(), (QStringList{"A1", "B2", "E5"}));
    // Giving the same dataset again keeps the colour function.
    grid->setDataset(ds.get());
    QCOMPARE(redCodes(), (QStringList{"A1", "B2", "E5"}));
}

void GridTest::footerAndGroupSums() {
    // Each summary names a field, what to compute, and the format used for the result.
    grid->setSummaries({{"price", Summary::Sum, "##,###.##"}, {"code", Summary::Count, ""}});
    QCOMPARE(grid->footerText("price"), "1.255,55"); // 10.50 + 0.30 + 7 + 1234.5 + 3.25, exact
    QCOMPARE(grid->footerText("code"), "5");
    grid->setGroupSummaries({{"price", Summary::Sum, ",0.00;-,0.00"}});
    grid->setGroupBy({"active"});
    DatasetModel* m = grid->model();
    // false group: header, B2, E5, footer; true group: header, A1, C3, D4, footer
    QCOMPARE(m->rowCount(), 9);
    QCOMPARE(m->rowKind(0), DatasetModel::GroupHeader);
    // Row 3 is the inactive group's footer: B2 0.30 + E5 3.25 = 3.55.
    QCOMPARE(m->index(3, col("price")).data().toString(), "3,55");
    // Row 8 is the active group's footer: 10.50 + 7 + 1234.5 = 1252.00, grouped by the format.
    QCOMPARE(m->index(8, col("price")).data().toString(), "1.252,00");
    m->toggleGroup(0); // collapsed: its footer stays
    // Collapsing hides B2 and E5: 9 - 2 = 7.
    QCOMPARE(m->rowCount(), 7);
    QCOMPARE(m->rowKind(1), DatasetModel::GroupFooter);
    QCOMPARE(m->index(1, col("price")).data().toString(), "3,55");
    grid->setGroupFooterMode(GroupFooterMode::WhenExpanded); // the collapsed group loses its footer
    // With the collapsed footer gone, row 1 is the next group's header: 7 - 1 = 6.
    QCOMPARE(m->rowCount(), 6);
    QCOMPARE(m->rowKind(1), DatasetModel::GroupHeader);
    grid->setGroupFooterMode(GroupFooterMode::Never);
    // Never leaves two headers and three data rows.
    QCOMPARE(m->rowCount(), 5);
    grid->setGroupFooterMode(GroupFooterMode::Always);
    // Always brings back both footers next to the collapsed group.
    QCOMPARE(m->rowCount(), 7);
    grid->setFilterText("code", "a"); // groups and sums follow the filters
    // Only A1's code starts with 'a', so the last row is the active group's footer, holding A1's
    // price alone.
    QCOMPARE(m->index(m->rowCount() - 1, col("price")).data().toString(), "10,50");
}

// Groups from the highest value down; the rows inside a group keep the statement's order.
void GridTest::groupsNewestFirst() {
    // Active true sorts above false, so the true group comes first.
    grid->setGroupOrder(Qt::DescendingOrder);
    grid->setGroupBy({"active"});
    DatasetModel* m = grid->model();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r)
        shown << (m->rowKind(r) == DatasetModel::DataRow
                      ? ds->fieldValue(m->datasetRow(r), col("code")).toString()
                      : QString(m->rowKind(r) == DatasetModel::GroupHeader ? "+" : "="));
    // "+" stands for a group header and "=" for a group footer.
    QCOMPARE(shown, (QStringList{"+", "A1", "C3", "D4", "=", "+", "B2", "E5", "="}));
    grid->setGroupOrder(Qt::AscendingOrder);
    // Ascending puts the inactive group first, so view row 1 holds B2.
    QCOMPARE(ds->fieldValue(m->datasetRow(1), col("code")).toString(), QString("B2"));
}

void GridTest::cellButton() {
    QString seen;
    // The callback gets the dataset, already moved to the clicked row.
    grid->setCellButton("name", [&](Dataset& d) { seen = d.value("code").toString(); });
    const QModelIndex idx = grid->model()->index(2, col("name"));
    QTableView* v = grid->view();
    v->scrollTo(idx);
    const QRect cell = v->visualRect(idx);
    // The button sits at the cell's right edge, so the click is 5 pixels inside it.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(cell.right() - 5, cell.center().y()));
    QCOMPARE(seen, "C3");
    QCOMPARE(ds->recNo(), 3);
    // pressCellButton reports false for a column with no button.
    QVERIFY(!grid->pressCellButton("code"));
    // Column names are looked up in any case.
    QVERIFY(grid->hasCellButton("NAME") && !grid->hasCellButton("code"));

    // While typing in the cell, its button stays there: Ctrl+Enter or a click presses it once,
    // keeping the text, also when the cell was reached with Tab.
    const QModelIndex typedCell = grid->model()->index(0, col("name"));
    // With byTab it edits the cell to the left of name, by visual order, and presses Tab to reach
    // name. Otherwise it opens name's editor directly.
    const auto openEditor = [&](bool byTab) {
        if (byTab) {
            const QHeaderView* header = v->horizontalHeader();
            const QModelIndex previous =
                grid->model()->index(0, header->logicalIndex(header->visualIndex(col("name")) - 1));
            v->setCurrentIndex(previous);
            v->edit(previous);
            // The key goes to the editor's focus proxy when it has one, since that is the widget
            // taking keys.
            QTest::keyClick(v->indexWidget(previous)->focusProxy() ? v->indexWidget(previous)->focusProxy()
                                                                   : v->indexWidget(previous),
                            Qt::Key_Tab);
        } else {
            v->setCurrentIndex(typedCell);
            v->edit(typedCell);
        }
        return qobject_cast<ButtonEdit*>(v->indexWidget(typedCell));
    };
    int presses = 0;
    // Setting a button again replaces the earlier callback.
    grid->setCellButton("name", [&](Dataset&) { ++presses; });
    for (const bool byTab : {false, true})
        for (const bool byKey : {false, true}) {
            ButtonEdit* editor = openEditor(byTab);
            QVERIFY(editor);
            QVERIFY(editor->button()->isVisible());
            editor->line()->setText("Filtru nou");
            const int before = presses;
            if (byKey)
                QTest::keyClick(editor->line(), Qt::Key_Return, Qt::ControlModifier);
            else
                QTest::mouseClick(editor->button(), Qt::LeftButton);
            QCOMPARE(presses, before + 1);
            // Pressing the button keeps the typed text in the row being edited, not the value from
            // before.
            QCOMPARE(ds->value("name").toString(), "Filtru nou");
            // Cancelling returns to browse, so each round starts from the stored row.
            ds->cancel();
        }
    grid->setCellButton("name", [&](Dataset& d) { seen = d.value("code").toString(); });
    v->setCurrentIndex(grid->model()->index(1, col("name")));
    seen.clear();
    QTest::keyClick(v, Qt::Key_Return, Qt::ControlModifier); // not editing: the same
    QCOMPARE(seen, ds->value("code").toString());

    // On a row being typed, the button fills that row: nothing is saved half-filled.
    QVERIFY(ds->insert());
    // modelRow maps the dataset's current row to its row in the view.
    const int typed = grid->model()->modelRow(ds->currentRow());
    const QRect newCell = v->visualRect(grid->model()->index(typed, col("name")));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, QPoint(newCell.right() - 5, newCell.center().y()));
    QCOMPARE(ds->state(), DatasetState::Insert);
    // The scripted UI recorded no message during the click.
    QVERIFY(fx->ui->messages.isEmpty());
    ds->cancel();
}

void GridTest::editorsHoldTheColumnsLength() {
    // This limit is tighter than the column's, so the editor must take it.
    ds->setMaxLength("name", 6);
    QTableView* v = grid->view();
    const auto editorAt = [&](const QString& column) {
        const QModelIndex idx = grid->model()->index(0, col(column));
        v->setCurrentIndex(idx);
        v->edit(idx);
        return qobject_cast<QLineEdit*>(v->indexWidget(idx));
    };
    // The code editor takes 10 from the varchar(10) column.
    QLineEdit* code = editorAt("code"); // varchar(10)
    QVERIFY(code);
    QCOMPARE(code->maxLength(), 10);
    // Moving the current cell closes the open editor before the next one opens.
    v->setCurrentIndex(grid->model()->index(1, col("code"))); // closes the editor
    QLineEdit* name = editorAt("name");
    QVERIFY(name);
    QCOMPARE(name->maxLength(), 6);
    ds->cancel();

    grid->showFilterRow(true);
    grid->focusFilterCell("name");
    // The filter cell for name takes focus even though no text was set in it.
    QCOMPARE(grid->focusWidget(), grid->filterCell("name"));
}

// A drop-down cell offers its choices and the value the row holds; only a changed choice is
// written, the empty one as null, in the column's own type.
void GridTest::choiceCells() {
    // Choices come from a callback, so they can change between edits.
    grid->setCellChoices("name", [] { return QStringList{"ulei", "filtru"}; });
    grid->setCellChoices("units", [] { return QStringList{"360", "365"}; });
    QTableView* v = grid->view();
    QAbstractItemDelegate* delegate = v->itemDelegate();
    const auto editorAt = [&](const QString& column) {
        const QModelIndex idx = grid->model()->index(0, col(column));
        v->setCurrentIndex(idx);
        v->edit(idx);
        return std::pair{qobject_cast<QComboBox*>(v->indexWidget(idx)), idx};
    };
    const QString held = ds->fieldValue(0, col("name")).toString();
    auto [names, nameCell] = editorAt("name");
    QVERIFY(names);
    // The first entry is empty and stands for null.
    QCOMPARE(names->itemText(0), QString());
    // The row's own value is shown even though it is not among the choices.
    QCOMPARE(names->currentText(), held);
    delegate->setModelData(names, grid->model(), nameCell);
    // Writing back an unchanged choice does not start an edit.
    QCOMPARE(ds->state(), DatasetState::Browse);
    names->setCurrentText("filtru");
    delegate->setModelData(names, grid->model(), nameCell);
    QCOMPARE(ds->value("name").toString(), "filtru");
    names->setCurrentIndex(0);
    // The empty entry is written as null, not as an empty string.
    delegate->setModelData(names, grid->model(), nameCell);
    QVERIFY(ds->isNull("name"));
    // Moving to another cell closes the name editor before the units one opens.
    v->setCurrentIndex(grid->model()->index(0, col("code")));

    auto [units, unitCell] = editorAt("units");
    QVERIFY(units);
    units->setCurrentText("365");
    delegate->setModelData(units, grid->model(), unitCell);
    // units is an int column, so the text "365" is stored as the integer 365.
    QCOMPARE(ds->value("units"), QVariant(365));
    ds->cancel();
}

void GridTest::pickButtonOnlyForRegisteredWindows() {
    // No picker window: the column takes a typed code.
    QVERIFY(!addPickButton(*grid, "name", "TfrmNuExistaInca", {{"name", "code"}}));
    QVERIFY(!grid->pressCellButton("name"));
    // A registered picker: OK copies into the grid's current row and runs the follow-up.
    Dataset source("pgConn");
    source.setSql("SELECT code FROM t_item WHERE code = 'C3'");
    windows().registerWindow("TfrmSursaTest", [&source] {
        // The window is both a dialog and a PickSource handing back the source dataset, whose
        // current row is copied on OK.
        struct Picker : QDialog, PickSource {
            Dataset* ds;
            explicit Picker(Dataset* d) : ds(d) { setObjectName("TfrmSursaTest"); }
            Dataset* pickDataset() override { return ds; }
        };
        return new Picker(&source);
    });
    QVERIFY(source.open());
    // The scripted UI accepts the modal picker at once.
    fx->ui->onModal("TfrmSursaTest", [](QDialog*) { return int(QDialog::Accepted); });
    int followed = 0;
    // Maps the grid's name to the source's code, so the row gets 'C3'.
    QVERIFY(addPickButton(*grid, "name", "TfrmSursaTest", {{"name", "code"}}, [&](Dataset&) { ++followed; }));
    QVERIFY(grid->pressCellButton("name"));
    QCOMPARE(ds->state(), DatasetState::Edit);
    QCOMPARE(ds->value("name").toString(), QString("C3"));
    QCOMPARE(followed, 1);
    ds->cancel();
    // Removes the test windows from the registry so later tests start without them.
    windows().destroyAll();
}

namespace {
// A list over t_item showing code and name, keyed on id for writes.
ListDescriptor itemList() {
    ListDescriptor d;
    d.windowName = "TfrmArticoleTest";
    d.caption = "Articole";
    d.sql = "SELECT * FROM t_item ORDER BY code";
    d.table = "t_item";
    d.key = {"id"};
    d.columns = {ListColumn{"code", "Cod"}, ListColumn{"name", "Denumire"}};
    setTraits(d, "SPG");
    return d;
}
} // namespace

// In a list, a new row goes at the end, from the navigator and from Down on the last row, and is
// the current row; Down on a new row nobody typed into adds no other.
void GridTest::listWindowAppendsAtTheEnd() {
    ListWindow w(itemList());
    w.show();
    Dataset* items = w.dataset();
    QVERIFY(items->first());
    // Insert from the navigator appends after the last record and makes that row current.
    w.navigator()->press(RecordNavigator::Insert);
    QCOMPARE(items->state(), DatasetState::Insert);
    QCOMPARE(items->currentRow(), items->recordCount() - 1);
    QCOMPARE(w.grid()->view()->currentIndex().row(), items->currentRow());
    QVERIFY(items->setValue("code", "Z9"));
    // Down on a filled new row saves it and appends another: 6 saved rows plus the new one puts
    // recNo at 7.
    QTest::keyClick(w.grid()->view(), Qt::Key_Down);
    QCOMPARE(items->state(), DatasetState::Insert);
    QCOMPARE(items->recNo(), 7);
    // Down on the untouched new row adds nothing, so the count stays 7.
    QTest::keyClick(w.grid()->view(), Qt::Key_Down);
    QCOMPARE(items->recordCount(), 7);
    // Z9 was written once, by the first Down.
    QCOMPARE(fx->db.scalar("SELECT count(*) FROM t_item WHERE code = 'Z9'").toInt(), 1);
    items->cancel();
}

// A list its opener has just opened on its own parameters is not read a second time by its show;
// shown again later, it is re-read.
void GridTest::listJustOpenedIsReadOnce() {
    // Each row read calls nextval once, so the sequence's last value counts rows read.
    fx->db.exec("DROP SEQUENCE IF EXISTS t_reads");
    fx->db.exec("CREATE SEQUENCE t_reads");
    ListDescriptor d = itemList();
    d.sql = "SELECT t_item.*, nextval('t_reads') AS reading FROM t_item ORDER BY code";
    ListWindow w(d);
    const auto reads = [&] { return fx->db.scalar("SELECT last_value FROM t_reads").toInt(); };
    const int rows = fx->db.scalar("SELECT count(*) FROM t_item").toInt();
    // Opened by the opener before show: showing must not read again, so the count equals one pass
    // over the rows.
    QVERIFY(w.dataset()->open());
    w.show();
    QCOMPARE(reads(), rows);
    w.hide();
    // A later show reads all rows again, making two passes.
    w.show();
    QCOMPARE(reads(), 2 * rows);
}

// A list already on screen (opened from a menu), then asked for by a "..." button: it comes up
// modal and re-read; asked for again from inside itself, it says so instead of nesting.
void GridTest::shownListComesUpAsAPicker() {
    registerList(itemList());
    QDialog* list = windows().window("TfrmArticoleTest");
    list->show();
    fx->db.exec("INSERT INTO t_item (code, name) VALUES ('F6', 'Lichid frana')");
    int rowsSeen = 0;
    // It starts non-null, so the check below sees that the nested request returned null.
    Dataset* nested = reinterpret_cast<Dataset*>(1);
    fx->ui->onModal("TfrmArticoleTest", [&](QDialog* shown) {
        auto* w = static_cast<ListWindow*>(shown);
        rowsSeen = w->dataset()->recordCount();
        // Asked for from inside its own modal run, the list answers null and shows a warning.
        nested = pickRow("TfrmArticoleTest");
        // The row found here becomes the picked row once the dialog is accepted.
        w->dataset()->locate({{"code", "F6"}});
        return int(QDialog::Accepted);
    });
    Dataset* picked = pickRow("TfrmArticoleTest");
    QVERIFY(picked);
    QCOMPARE(picked->value("name").toString(), "Lichid frana");
    // The list was read again on coming up: the five rows from init plus F6 make 6.
    QCOMPARE(rowsSeen, 6);
    QVERIFY(!nested);
    QCOMPARE(fx->ui->texts("warning"), QStringList{"Fereastra Articole este deja deschisa."});

    // On the desktop: the window shown without being modal comes up modal.
    list->show();
    QtUiServices desktop;
    bool modal = false;
    // Runs inside the modal loop, after the dialog has come up.
    QTimer::singleShot(0, list, [&] {
        modal = list->isVisible() && list->isModal();
        list->accept();
    });
    // QtUiServices is the real desktop service rather than the scripted one.
    QCOMPARE(desktop.execModal(list), int(QDialog::Accepted));
    QVERIFY(modal);
    windows().destroyAll();
}

// The opener's row cannot go into edit: the data layer says why, and nothing changes.
void GridTest::pickIntoAnOpenerThatCannotTakeIt() {
    registerList(itemList());
    fx->ui->onModal("TfrmArticoleTest", [](QDialog*) { return int(QDialog::Accepted); });
    // This dataset has no update table, so it cannot go into edit.
    Dataset readOnly("pgConn");
    readOnly.setSql("SELECT * FROM t_item ORDER BY code");
    QVERIFY(readOnly.open());
    // pickInto fails and the error shown comes from the data layer.
    QVERIFY(!pickInto("TfrmArticoleTest", readOnly, {{"name", "name"}}));
    QCOMPARE(fx->ui->texts("error"), QStringList{"Aceste date nu pot fi modificate."});
    // The failed pick leaves the opener in browse.
    QCOMPARE(readOnly.state(), DatasetState::Browse);
    windows().destroyAll();
}

void GridTest::designedColumnsAndEditorLength() {
    // Designed before the dataset has its columns, kept when a new column set arrives.
    Dataset other("pgConn");
    other.setSql("SELECT * FROM t_item ORDER BY code");
    other.setUpdateTable("t_item", {"id"});
    DataGrid g;
    // Order, width and length are set while the dataset has no fields yet.
    g.setDataset(&other);
    g.setColumnOrder({"price", "code", "name"});
    g.setColumnWidth("code", 61);
    g.setMaxLength("name", 12);
    QVERIFY(other.open());
    // The second pass repeats the checks after reopening with a different column list.
    for (int pass = 0; pass < 2; ++pass) {
        QHeaderView* header = g.view()->horizontalHeader();
        QCOMPARE(header->visualIndex(other.fieldIndex("price")), 0);
        QCOMPARE(header->visualIndex(other.fieldIndex("code")), 1);
        QCOMPARE(header->visualIndex(other.fieldIndex("name")), 2);
        // Columns left out of the designed order are hidden.
        QVERIFY(!g.isColumnVisible("qty") && !g.isColumnVisible("id"));
        QCOMPARE(g.view()->columnWidth(other.fieldIndex("code")), 61);
        // Requery keeps the designed order.
        QVERIFY(other.requery());
        QCOMPARE(header->visualIndex(other.fieldIndex("price")), 0);
        other.close();
        other.setSql("SELECT code, name, price, qty, id FROM t_item ORDER BY code");
        QVERIFY(other.open());
    }
    // Editors hold the column's size unless the window holds less.
    QCOMPARE(g.maxLength("code"), 10);
    QCOMPARE(g.maxLength("name"), 12);
    // price is numeric, so it has no length limit, shown as -1.
    QCOMPARE(g.maxLength("price"), -1);
    // 0 clears the grid's limit, so name, a text column, has none.
    g.setMaxLength("name", 0);
    QCOMPARE(g.maxLength("name"), -1); // text: unbounded
    g.show();
    const QModelIndex cell = g.model()->index(0, other.fieldIndex("code"));
    g.view()->edit(cell);
    auto* editor = g.view()->findChild<QLineEdit*>();
    QVERIFY(editor);
    QCOMPARE(editor->maxLength(), 10);
}

// A picker column shows its button only once the picker window exists in the registry.
void GridTest::pickerButtonOnlyForRegisteredWindow() {
    int pressed = 0;
    grid->setPickerButton("name", "TfrmGridProbePicker", [&](Dataset&) { ++pressed; });
    // Until the window is registered, the column has no button and pressing does nothing.
    QVERIFY(!grid->hasCellButton("name"));
    QVERIFY(!grid->pressCellButton("name"));
    QCOMPARE(pressed, 0);
    QWidget form;
    // A form's picker button stays hidden while the window is missing.
    QVERIFY(pickerButton("TfrmGridProbePicker", &form, [] {})->isHidden());
    // Registering the window makes the button appear, without setting the column again.
    windows().registerWindow("TfrmGridProbePicker", [] { return new QDialog; });
    QVERIFY(grid->hasCellButton("name"));
    QVERIFY(grid->pressCellButton("name"));
    QCOMPARE(pressed, 1);
    QVERIFY(!pickerButton("TfrmGridProbePicker", &form, [] {})->isHidden());
    // A column with several possible pickers shows its button while any of them exists.
    grid->setPickerButton("code", QStringList{"TfrmGridProbeMissing", "TfrmGridProbePicker"},
                          [](Dataset&) {});
    // One registered window out of the list is enough to show the button.
    QVERIFY(grid->hasCellButton("code"));
    grid->setPickerButton("code", QStringList{"TfrmGridProbeMissing"}, [](Dataset&) {});
    QVERIFY(!grid->hasCellButton("code"));
}

// The designed columns and their order come back when the dataset brings its columns again.
void GridTest::shownColumnsSurviveReopening() {
    grid->setColumnOrder({"price", "code"});
    const auto check = [this] {
        QHeaderView* header = grid->view()->horizontalHeader();
        QCOMPARE(header->logicalIndex(0), col("price"));
        QCOMPARE(header->logicalIndex(1), col("code"));
        // Every column outside the designed order stays hidden, each time the fields are rebuilt.
        for (const Field& f : ds->fields())
            QCOMPARE(grid->isColumnVisible(f.name), f.name == "price" || f.name == "code");
    };
    check();
    ds->close();
    // A different column list rebuilds the fields, and the design must come back.
    ds->setSql("SELECT id, code, name, price FROM t_item ORDER BY code");
    QVERIFY(ds->open());
    check();
}

void GridTest::layoutRoundTrip() {
    grid->setColumnWidth("name", 177);
    grid->setColumnVisible("stamp", true);
    grid->setColumnVisible("qty", false);
    // Logical and visual indexes still match here, so col("price") is also price's visual
    // position.
    grid->view()->horizontalHeader()->moveSection(col("price"), 0);
    grid->sortByColumn("name", Qt::DescendingOrder);
    grid->showFilterRow(true);
    // The text holds an escaped percent and a newline, to check that both survive saving.
    grid->setFilterText("name", "u\\%\n");
    grid->setColumnFilter("active", false);
    grid->setSummaries({{"price", Summary::Sum, ",0.00;-,0.00"}});
    grid->setGroupSummaries({{"price", Summary::Max, "0.0"}});
    grid->setGroupBy({"active"});
    grid->setGroupFooterMode(GroupFooterMode::WhenExpanded);
    const QString saved = grid->saveLayout();

    DataGrid other;
    other.setDataset(ds.get());
    QString error;
    QVERIFY2(other.restoreLayout(saved, &error), qPrintable(error));
    // Restoring and saving again gives the same text, so nothing is lost or added.
    QCOMPARE(other.saveLayout(), saved);
    QCOMPARE(other.view()->columnWidth(col("name")), 177);
    QVERIFY(other.isColumnVisible("stamp") && !other.isColumnVisible("qty"));
    QCOMPARE(other.view()->horizontalHeader()->logicalIndex(0), col("price"));
    QCOMPARE(other.filterText("name"), "u\\%\n");
    QCOMPARE(other.groupBy(), QStringList{"active"});
    QCOMPARE(other.groupFooterMode(), GroupFooterMode::WhenExpanded);
}

void GridTest::brokenLayoutKeepsDesign_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("message");
    // Each row pairs a broken layout with a piece of text its error message must contain.
    QTest::newRow("not a layout") << "hello world"
                                  << "linia 1";
    QTest::newRow("no version") << "[Grid]\nColumns=code\n"
                                << "lipseste [Grid] Version=1";
    QTest::newRow("bad width") << "[Grid]\nVersion=1\n[Column.code]\nWidth=wide\n"
                               << "Width";
    QTest::newRow("bad summary") << "[Grid]\nVersion=1\n[Column.price]\nSummary=total|0\n"
                                 << "Summary";
    QTest::newRow("bad filter") << "[Grid]\nVersion=1\n[Column.active]\nColumnFilter=equals|bool:maybe\n"
                                << "ColumnFilter";
    QTest::newRow("bad footer mode") << "[Grid]\nVersion=1\nGroupFooters=sometimes\n"
                                     << "GroupFooters";
}

void GridTest::brokenLayoutKeepsDesign() {
    QFETCH(QString, ini);
    QFETCH(QString, message);
    // The layout is saved first, to show that a failed restore changes nothing.
    const QString before = grid->saveLayout();
    QString error;
    QVERIFY(!grid->restoreLayout(ini, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(grid->saveLayout(), before);
}

QTEST_MAIN(GridTest)
#include "GridTest.moc"
