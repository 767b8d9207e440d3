#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

namespace platform {

// The cells of one sheet of a workbook: numbers as doubles, texts as strings, empty cells
// invalid. Rows and columns from the sheet's top-left cell.
struct SheetData {
    QString name;
    QVector<QVector<QVariant>> rows;
    int columnCount() const { return rows.isEmpty() ? 0 : int(rows.first().size()); }
};

// Reads .xlsx and .ods (through liborcus) and .xls (through freexl) workbooks.
class SpreadsheetReader {
public:
    // Every sheet in workbook order; throws std::runtime_error with a readable message.
    static QVector<SheetData> read(const QString& path);
    // The first sheet (the active one for files written by this program).
    static SheetData readFirst(const QString& path);
};

} // namespace platform
