/*
 * Drives grid cell editing as a user would. openCellEditor activates the grid's window, makes the
 * cell of the dataset's current row current and asks the view to edit it. typeInto clears the
 * editor by keystrokes, types the text and ends with Return.
 */
#include "GridTyping.h"

#include "platform/data/Dataset.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace test {

QLineEdit* openCellEditor(platform::DataGrid& grid, const QString& column) {
    QApplication::setActiveWindow(grid.window());
    QTableView* view = grid.view();
    // The dataset's current row goes through modelRow because the view indexes model rows, not
    // dataset rows.
    const int row = grid.model()->modelRow(grid.dataset()->currentRow());
    const QModelIndex cell = grid.model()->index(row, grid.dataset()->fieldIndex(column));
    view->setCurrentIndex(cell);
    view->edit(cell);
    // Null when no edit started or when the focused editor is not a line edit.
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

void typeIntoCell(platform::DataGrid& grid, const QString& column, const QString& text) {
    QLineEdit* editor = openCellEditor(grid, column);
    QVERIFY2(editor, qPrintable("no text editor opened on " + column));
    typeInto(*editor, text);
    QCoreApplication::processEvents(); // the view takes the editor's text on its next turn
}

void typeInto(QLineEdit& edit, const QString& text) {
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Delete);
    QTest::keyClicks(&edit, text);
    QTest::keyClick(&edit, Qt::Key_Return);
}

} // namespace test
