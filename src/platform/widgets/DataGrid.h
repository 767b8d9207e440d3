#pragma once

#include "platform/data/Dataset.h"
#include "platform/widgets/Summary.h"

#include <QMap>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

namespace platform {

class DatasetModel;
class GridView;

// The data grid of every list window: a QTableView over a DatasetModel with
//  - in-place editing of writable columns (setReadOnly to forbid it) and "..." cell buttons;
//  - a filter row under the header: what is typed filters at once, ignoring case, as
//    "value starts with the text", its % and _ wildcards (filter group "grid");
//  - column filters from the header menu or code (filter group "columns");
//  - a footer with summaries, grouping by any columns with group footers that stay visible;
//  - sorting by clicking a header (client-side, stable), a column chooser in the header's
//    context menu (hidden columns can be shown), rows that grow to fit their text on request;
//  - the whole arrangement saved and restored as INI text.
// The grid follows the dataset's current row and moves it when the user selects another row.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The dataset may be opened before or after; the grid follows its column set on reset.
    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_ds; }
    DatasetModel* model() const { return m_model; }
    QTableView* view() const;

    void setReadOnly(bool readOnly);
    // Several rows can be selected (Ctrl and Shift); the current row is one of them.
    void setMultiSelect(bool on);
    // The selected data rows as dataset rows, in order (without multi-select: the current one).
    QList<int> selectedRows() const;
    // Selects the dataset rows, as Ctrl+click would.
    void selectRows(const QList<int>& datasetRows);
    // Down on the last row appends a new row (list windows), which becomes current.
    void setAppendOnDown(bool on) { m_appendOnDown = on; }
    // A column shown but not edited in place (its values come from code: defaults, pickers).
    void setColumnReadOnly(const QString& column, bool readOnly = true);
    // A "..." button drawn at the right of the column's cells; a click makes the row current
    // and calls the handler (typically: show a picker modally and copy its columns); Ctrl+Enter
    // on the cell presses it too, also while its text is being typed.
    void setCellButton(const QString& column, std::function<void(Dataset&)> handler);
    // A picker's "..." button: drawn and pressable only while the named window is registered,
    // so a column whose picker is not built takes a typed code and shows no dead button.
    void setPickerButton(const QString& column, const QString& windowName,
                         std::function<void(Dataset&)> handler);
    // The same for a column whose button opens one of several pickers: shown while any is
    // registered.
    void setPickerButton(const QString& column, const QStringList& windowNames,
                         std::function<void(Dataset&)> handler);
    bool hasCellButton(const QString& column) const;
    // The column is typed by choosing from a drop-down of these values (read when the editor
    // opens) or the empty choice, which clears it.
    void setCellChoices(const QString& column, std::function<QStringList()> choices);
    QStringList cellChoices(const QString& column) const;
    // Presses the column's button on the current row, as a click would (keyboard, tests).
    bool pressCellButton(const QString& column);

    void showFilterRow(bool show);
    bool isFilterRowVisible() const { return m_filterVisible; }
    // Sets a filter-row cell as if typed.
    void setFilterText(const QString& column, const QString& text);
    // Puts the focus in the filter row's first visible cell.
    void focusFilterRow();
    QString filterText(const QString& column) const;
    // Puts the keyboard focus into a filter-row cell.
    void focusFilterCell(const QString& column);
    QLineEdit* filterCell(const QString& column);

    // Column filters: equality (e.g. setColumnFilter("discontinued", false)) or any condition.
    void setColumnFilter(const QString& column, const QVariant& equalsValue);
    void setColumnFilter(const FilterCondition& condition);
    void clearColumnFilter(const QString& column);
    QMap<QString, FilterCondition> columnFilters() const { return m_columnFilters; }

    // Footer summaries, one per column at most; an empty list hides the footer.
    void setSummaries(const QList<Summary>& summaries);
    QList<Summary> summaries() const { return m_summaries; }
    QString footerText(const QString& column) const;
    void setGroupBy(const QStringList& columns);
    QStringList groupBy() const;
    // Groups from the highest value down (the newest first) or up (the default).
    void setGroupOrder(Qt::SortOrder order);
    void setGroupSummaries(const QList<Summary>& summaries);
    // Whether group footers stay visible when their group is collapsed (the default), show
    // only with the group's rows, or not at all. Saved with the layout.
    void setGroupFooterMode(GroupFooterMode mode);
    GroupFooterMode groupFooterMode() const;

    // The designed columns in this order; the others are hidden. Applied at once when the
    // dataset has its columns, and again whenever a new column set arrives (as are the widths
    // given to setColumnWidth, which may come before the dataset has its columns).
    void setColumnOrder(const QStringList& columns);
    // Longest text a cell editor takes: by default the column's declared size; a window may
    // hold less than the table (0 or less restores the default).
    void setMaxLength(const QString& column, int length);
    int maxLength(const QString& column) const;

    void setColumnVisible(const QString& column, bool visible);
    bool isColumnVisible(const QString& column) const;
    void setColumnWidth(const QString& column, int width);
    // What a column's caption and up to `rows` rows from the first one on screen need, measured
    // with the fonts' metrics; rows spanning columns (group captions) are left out.
    int fittedWidth(int column, int rows) const;
    void sortByColumn(const QString& column, Qt::SortOrder order = Qt::AscendingOrder);
    void setRowAutoHeight(bool on);
    // Rows painted in a colour of their own, from their values (DatasetModel::setRowColour).
    void setRowColour(std::function<QColor(const Dataset& dataset, int datasetRow)> colour);

    // Columns (order, widths, visibility), sort, grouping, filters and summaries as INI text.
    QString saveLayout() const;
    // False with a readable *error when the text is not a layout; the grid is then unchanged.
    bool restoreLayout(const QString& ini, QString* error = nullptr);

private:
    friend class GridView;
    void rebuildColumns();
    void applyDesignedColumns();
    void fitCaptions(int first, int last);
    void applyFilterRow();
    void updateFooter();
    void placeStrips();
    void updateStrips();
    static int stripHeight();
    QLineEdit* filterEdit(int column);
    QLabel* footerLabel(int column);
    void applySpans();
    struct LayoutData;
    bool parseLayout(const QString& ini, LayoutData* out, QString* error) const;
    void applyLayout(const LayoutData& layout);
    void syncCurrentFromDataset(int row);
    void syncCurrentFromView(const QModelIndex& current);
    void showHeaderMenu(const QPoint& pos);
    int column(const QString& name) const;

    QPointer<Dataset> m_ds;
    DatasetModel* m_model = nullptr;
    GridView* m_view = nullptr;
    QWidget* m_filterStrip = nullptr;
    QWidget* m_footerStrip = nullptr;
    QVector<QLineEdit*> m_filterEdits; // per column, made when the column first shows
    QVector<QLabel*> m_footerLabels;   // likewise
    QStringList m_filterTexts;         // per column
    QStringList m_footerTexts;
    bool m_filterVisible = false;
    bool m_readOnly = false;
    bool m_appendOnDown = false;
    bool m_syncing = false;
    QMap<QString, std::function<void(Dataset&)>> m_buttons; // by lower-case column name
    QMap<QString, QStringList> m_buttonWindows;             // picker windows per column
    QMap<QString, std::function<QStringList()>> m_choices;  // drop-downs by lower-case column name
    QSet<QString> m_readOnlyColumns;                        // lower-case names
    QMap<QString, FilterCondition> m_columnFilters;         // by lower-case column name
    QList<Summary> m_summaries;
    QStringList m_designedHidden;
    QStringList m_columnOrder;
    QMap<QString, int> m_maxLengths;     // by lower-case column name
    QMap<QString, int> m_designedWidths; // by lower-case column name, kept for new column sets
    GroupFooterMode m_footerMode = GroupFooterMode::Always;
    std::function<QColor(const Dataset&, int)> m_rowColour;

    friend class GridDelegate;
};

} // namespace platform
