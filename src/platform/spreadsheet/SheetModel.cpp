/*
 * Shows a Sheet in Qt item views as a flat table with spreadsheet headers. The model holds only
 * the pointer given to setSheet and reads every cell through it, so after the sheet is changed in
 * place, cellChanged must be called for views to repaint.
 */
#include "SheetModel.h"

namespace platform {

// Counts in base 26 with no zero digit. For column 27, c = 28 gives 'A' + 27 % 26 = 'B', then c =
// 27 / 26 = 1 gives 'A' in front, so the result is "AB".
QString columnLetters(int column) {
    QString letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar('A' + (c - 1) % 26));
    return letters;
}

void SheetModel::setSheet(const Sheet* sheet) {
    // The reset tells attached views to drop everything they cached from the previous sheet,
    // including the row and column counts.
    beginResetModel();
    m_sheet = sheet;
    endResetModel();
}

void SheetModel::cellChanged(int row, int column) {
    emit dataChanged(index(row, column), index(row, column));
}

int SheetModel::rowCount(const QModelIndex& parent) const {
    // A valid parent has no children, which keeps the model a flat table; with no sheet there are
    // no rows.
    return parent.isValid() || !m_sheet ? 0 : m_sheet->rowCount();
}

int SheetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_sheet ? 0 : m_sheet->columnCount();
}

QVariant SheetModel::data(const QModelIndex& index, int role) const {
    if (!m_sheet || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return m_sheet->text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole) {
        const CellKind kind = m_sheet->kind(index.row(), index.column());
        // Numbers, dates, date-times and times are right-aligned; texts, booleans and empty cells
        // are left-aligned.
        const bool right = kind != CellKind::Text && kind != CellKind::Empty && kind != CellKind::Bool;
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    return orientation == Qt::Horizontal ? QVariant(columnLetters(section)) : QVariant(section + 1);
}

} // namespace platform
