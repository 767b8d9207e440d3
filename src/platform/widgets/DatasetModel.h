#pragma once

#include "platform/data/Dataset.h"
#include "platform/widgets/Summary.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QSet>

#include <functional>

namespace platform {

// What a password column shows (Field::secret).
inline const char* const kSecretMask = "\u2022\u2022\u2022\u2022\u2022\u2022";

// A table model over a Dataset: one column per dataset field (hide columns in the view),
// captions as headers, display formats applied, booleans as check boxes, in-place editing of
// writable columns, rows fetched lazily as the view scrolls.
//
// With setGroupBy the rows are grouped by the given columns (the dataset is sorted by them
// first): each group shows a header row (click to collapse/expand) and a footer row with the
// group summaries, which stays visible when the group is collapsed.
//
// Model rows and dataset rows differ only when grouped; use datasetRow()/modelRow().
class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum RowKind { DataRow, GroupHeader, GroupFooter };
    // Extra roles: the raw normalised value and the kind of row.
    enum Roles { ValueRole = Qt::UserRole + 1, RowKindRole };

    explicit DatasetModel(Dataset* dataset, QObject* parent = nullptr);
    Dataset* dataset() const { return m_ds; }

    // Grid-wide switch for in-place editing (read-only columns are never editable).
    void setEditable(bool on) { m_editable = on; }
    bool isEditable() const { return m_editable; }
    // A column that the grid never edits in place although the dataset may write it (values
    // set by code, such as defaults of new rows).
    void setColumnReadOnly(const QString& column, bool readOnly);
    bool isColumnReadOnly(const QString& column) const {
        return m_readOnlyColumns.contains(column.toLower());
    }

    // A colour for whole data rows that must stand out (overdue, changed); an invalid colour
    // leaves the row as the grid paints it.
    using RowColour = std::function<QColor(const Dataset& dataset, int datasetRow)>;
    void setRowColour(RowColour colour);

    void setGroupBy(const QStringList& columns);
    QStringList groupBy() const { return m_groupBy; }
    // The order of the groups by their columns' values (newest visit first); rows inside a
    // group keep their order.
    void setGroupOrder(Qt::SortOrder order);
    Qt::SortOrder groupOrder() const { return m_groupOrder; }
    void setGroupSummaries(const QList<Summary>& summaries);
    QList<Summary> groupSummaries() const { return m_groupSummaries; }
    void setGroupFooterMode(GroupFooterMode mode);
    GroupFooterMode groupFooterMode() const { return m_footerMode; }
    void setGroupExpanded(int modelRow, bool expanded);
    void toggleGroup(int modelRow);
    // Client-side sort of the rows inside the groups; -1 column clears it.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    RowKind rowKind(int modelRow) const;
    int datasetRow(int modelRow) const; // -1 on group rows
    int modelRow(int datasetRow) const;
    // The dataset rows of the group whose header or footer is at modelRow, also when the group
    // is collapsed; {-1, -1} on data rows and when not grouped.
    QPair<int, int> groupRows(int modelRow) const;
    // What data() gives for a cell of a dataset row, whether or not the row is shown.
    QVariant datasetData(int datasetRow, int column, int role = Qt::DisplayRole) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A caption set over a column (the translator's) is kept by column name, so it stays over
    // the column when the dataset reopens.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    // The caption shown over a column.
    QString caption(int column) const;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    struct Group {
        int first = 0, last = -1; // dataset rows
        bool expanded = true;
    };
    struct Entry {
        RowKind kind;
        int index; // dataset row, or group number
    };
    void resetAll();
    void rebuildGroups();
    void applySort();
    QVariant groupData(const Entry& e, int column, int role) const;
    QVariant cellData(int dsRow, int column, int role) const;
    QVariant secretData(int dsRow, int column, int role) const;

    QPointer<Dataset> m_ds;
    RowColour m_rowColour;
    bool m_editable = true;
    QSet<QString> m_readOnlyColumns;    // lower-case names
    QHash<QString, QString> m_captions; // shown captions set over columns, by lower-case name
    GroupFooterMode m_footerMode = GroupFooterMode::Always;
    int m_rows = 0; // what the views were last told
    QStringList m_groupBy;
    Qt::SortOrder m_groupOrder = Qt::AscendingOrder;
    QList<Summary> m_groupSummaries;
    QList<SortKey> m_userSort;
    QVector<Group> m_groups;
    QVector<Entry> m_entries;  // only when grouped
    QSet<QString> m_collapsed; // group keys, kept across rebuilds
};

} // namespace platform
