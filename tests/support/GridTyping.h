#pragma once

#include <QString>

class QLineEdit;

namespace platform {
class DataGrid;
}

namespace test {

// The editor the grid itself opens on the column's cell of the current row (nullptr if none).
QLineEdit* openCellEditor(platform::DataGrid& grid, const QString& column);
// Types into that editor as a user does: what it shows replaced by `text`, then Enter.
void typeIntoCell(platform::DataGrid& grid, const QString& column, const QString& text);
// The same into a line edit: its text replaced by `text`, then Enter.
void typeInto(QLineEdit& edit, const QString& text);

} // namespace test
