#pragma once

#include "Sheet.h"

#include <QAbstractTableModel>

namespace platform {

// A sheet shown in a table view as the spreadsheet program shows it: columns A, B, C...,
// rows numbered from 1, the cells' texts. The sheet is not copied; it must outlive the model.
class SheetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SheetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Shows another sheet (nullptr: none).
    void setSheet(const Sheet* sheet);
    const Sheet* sheet() const { return m_sheet; }
    // The cell's text changed in the sheet (a header rewritten).
    void cellChanged(int row, int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Sheet* m_sheet = nullptr;
};

// A column's letters as spreadsheets name them: 0 -> "A", 26 -> "AA".
QString columnLetters(int column);

} // namespace platform
