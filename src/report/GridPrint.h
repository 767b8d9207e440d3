#pragma once

#include "Project.h"
#include "RowSource.h"

#include <QAbstractItemModel>

class QPrinter;
class QWidget;

namespace report {

struct GridColumn {
    int column = 0;     // in the model
    QString caption;    // empty: the model's header text
    double widthMm = 0; // 0: a share of what the fixed columns leave
    Qt::Alignment align = Qt::AlignLeft;
    QString format;
    bool total = false; // summed in group footers and at the end
};

// A grid printed as it is shown: title, columns in their order, optional grouping with sums.
struct GridPrint {
    QString title;
    QList<GridColumn> columns; // empty: every column of the model
    int groupColumn = -1;
    bool landscape = false;
};

// The model's rows as the grid report's connection; fields are named by column position,
// since header texts need not be unique.
class GridRowSource : public RowSource {
public:
    explicit GridRowSource(const QAbstractItemModel& model) : m_model(model) {}
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int column) const override;
    using RowSource::value;

private:
    const QAbstractItemModel& m_model;
};

// The name under which the grid report reads its GridRowSource.
const QString& gridConnection();

// The tabular report for the model, as a project with one report named after the title.
Project gridProject(const QAbstractItemModel& model, const GridPrint& grid);
int printGrid(const QAbstractItemModel& model, const GridPrint& grid, QPrinter& printer);
int gridToPdf(const QAbstractItemModel& model, const GridPrint& grid, const QString& fileName);
// The print dialog first; false when it is cancelled.
bool printGridWithDialog(const QAbstractItemModel& model, const GridPrint& grid, QWidget* parent);

} // namespace report
