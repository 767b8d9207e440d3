#pragma once

#include "report/GridPrint.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QVector>

namespace platform {
class Dataset;
class DataGrid;
} // namespace platform

namespace core {

// The rows a grid shows, flat, for printing: its dataset's view (filters and sort as shown),
// stably ordered by the grid's first grouping column so that every group prints in one piece.
// Exact decimals reach the report as numbers.
class GridPrintRows : public QAbstractTableModel {
public:
    GridPrintRows(platform::Dataset* dataset, const QString& groupColumn);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    QPointer<platform::Dataset> m_ds;
    QVector<int> m_rows; // view positions in print order
};

// The grid as it is shown: its visible columns in their order with their captions, relative
// widths and display formats; grouped by its first grouping column; a total for every column
// summed in its footer. Wide grids print in landscape.
report::GridPrint gridPrintLayout(const platform::DataGrid& grid, const QString& title);

// "Print": the grid as it is shown, titled with the window's name, to the local-report output
// (the print preview, from which it is printed). Errors reach the standard error box.
void printGrid(const platform::DataGrid& grid, const QString& title);

} // namespace core
