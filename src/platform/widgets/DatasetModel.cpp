/*
 * Presents a Dataset as a flat Qt table, with one model row per loaded dataset row or, when group
 * columns are set, a list of entries that mixes group headers, data rows and footers. The
 * constructor turns each dataset row signal into the matching insert, remove or change notice.
 * While grouped, any structural change falls back to resetAll, which recounts loaded rows and
 * rebuilds the groups from scratch. rebuildGroups relies on applySort having ordered the dataset
 * by the group columns, because it starts a new group only when a row's key differs from the
 * previous group's. data and setData map model rows through datasetRow to cellData or groupData.
 */
#include "platform/widgets/DatasetModel.h"

#include "platform/data/TypedText.h"
#include "platform/ui/Guard.h"
#include "platform/widgets/DisplayFormat.h"

#include <QDateTime>
#include <QFont>

namespace platform {

DatasetModel::DatasetModel(Dataset* ds, QObject* parent) : QAbstractTableModel(parent), m_ds(ds) {
    connect(ds, &Dataset::viewReset, this, &DatasetModel::resetAll);
    // The insert runs from m_rows, the count the views last heard, up to last. With 50 rows known
    // and rows fetched up to 99, rows 50..99 are announced and m_rows becomes 100; the first
    // argument is ignored.
    connect(ds, &Dataset::rowsFetched, this, [this](int, int last) {
        // Grouped, a new row can land inside any group or open a new one, so the entry list is
        // rebuilt rather than patched.
        if (!m_groupBy.isEmpty())
            return resetAll();
        beginInsertRows({}, m_rows, last);
        m_rows = last + 1;
        endInsertRows();
    });
    connect(ds, &Dataset::rowInserted, this, [this](int row) {
        if (!m_groupBy.isEmpty())
            return resetAll();
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    });
    connect(ds, &Dataset::rowRemoved, this, [this](int row) {
        if (!m_groupBy.isEmpty())
            return resetAll();
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
    });
    connect(ds, &Dataset::rowChanged, this, [this](int row) {
        // While the row is in edit mode only that row is repainted, so a reset does not happen
        // under the open edit.
        if (!m_groupBy.isEmpty() && !m_ds->isEditing())
            return resetAll(); // group sums follow posted values
        const int r = modelRow(row);
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
    });
    resetAll();
}

void DatasetModel::resetAll() {
    beginResetModel();
    // The count is read between begin and end, so views see the new size only after endResetModel.
    m_rows = m_ds->loadedCount();
    rebuildGroups();
    endResetModel();
}

// --- grouping -----------------------------------------------------------------------------

void DatasetModel::setGroupBy(const QStringList& columns) {
    m_groupBy = columns;
    // Collapsed keys are built from the old columns' values and would not match the new groups.
    m_collapsed.clear();
    // The sort comes before the rebuild because rebuildGroups only merges adjacent rows with equal
    // keys.
    applySort();
    resetAll();
}

void DatasetModel::setGroupOrder(Qt::SortOrder order) {
    if (order == m_groupOrder)
        return;
    m_groupOrder = order;
    applySort();
    resetAll();
}

void DatasetModel::setGroupFooterMode(GroupFooterMode mode) {
    if (mode == m_footerMode)
        return;
    m_footerMode = mode;
    resetAll();
}

void DatasetModel::setColumnReadOnly(const QString& column, bool readOnly) {
    // Names are lower-cased so the lookup in flags ignores case.
    if (readOnly)
        m_readOnlyColumns.insert(column.toLower());
    else
        m_readOnlyColumns.remove(column.toLower());
}

void DatasetModel::setGroupSummaries(const QList<Summary>& summaries) {
    m_groupSummaries = summaries;
    resetAll();
}

void DatasetModel::sort(int column, Qt::SortOrder order) {
    m_userSort.clear();
    // Only one user key is kept; -1 or any other out-of-range column leaves just the group keys.
    if (column >= 0 && column < columnCount())
        m_userSort.append({m_ds->fields()[column].name, order});
    applySort();
}

void DatasetModel::applySort() {
    QList<SortKey> keys;
    for (const QString& g : std::as_const(m_groupBy))
        keys.append({g, m_groupOrder});
    // Group keys come first so each group stays contiguous, and the user key orders rows inside a
    // group. For example, grouping by city with a descending sort on date gives [city ascending,
    // date descending].
    m_ds->setSort(keys + m_userSort);
}

void DatasetModel::rebuildGroups() {
    m_groups.clear();
    m_entries.clear();
    // Ungrouped or closed, both lists stay empty; a closed grouped model then has no rows.
    if (m_groupBy.isEmpty() || !m_ds->isOpen())
        return;
    QVector<int> cols;
    // Group columns that the dataset does not have are left out of the key.
    for (const QString& g : std::as_const(m_groupBy))
        if (m_ds->fieldIndex(g) >= 0)
            cols.append(m_ds->fieldIndex(g));
    const auto key = [&](int row) {
        QStringList parts;
        for (int c : cols)
            parts << m_ds->fieldValue(row, c).toString();
        // The unit separator keeps ("a b", "c") and ("a", "b c") apart. setGroupExpanded builds
        // the same text, so that m_collapsed entries match.
        return parts.join(QChar(0x1f));
    };
    for (int r = 0; r < m_rows; ++r) {
        // Keys are compared with the current group's first row. Keys A, A, B, A give groups 0-1, 2
        // and 3, and a key found in m_collapsed starts collapsed.
        if (m_groups.isEmpty() || key(r) != key(m_groups.last().first))
            m_groups.append({r, r, !m_collapsed.contains(key(r))});
        m_groups.last().last = r;
    }
    // Each group gives a header, then its rows if expanded, then a footer as the mode allows. For
    // example, two groups of three rows with the second collapsed under WhenExpanded give H, R, R,
    // R, F, H, which is six entries.
    for (int g = 0; g < int(m_groups.size()); ++g) {
        m_entries.append({GroupHeader, g});
        if (m_groups[g].expanded)
            for (int r = m_groups[g].first; r <= m_groups[g].last; ++r)
                m_entries.append({DataRow, r});
        if (m_footerMode == GroupFooterMode::Always ||
            (m_footerMode == GroupFooterMode::WhenExpanded && m_groups[g].expanded))
            m_entries.append({GroupFooter, g});
    }
}

void DatasetModel::setGroupExpanded(int row, bool expanded) {
    // Accepts a header or footer model row; data rows and out-of-range rows are ignored.
    if (row < 0 || row >= int(m_entries.size()) || m_entries[row].kind == DataRow)
        return;
    const Group& g = m_groups[m_entries[row].index];
    QStringList parts;
    for (const QString& c : std::as_const(m_groupBy))
        parts << m_ds->fieldValue(g.first, m_ds->fieldIndex(c)).toString();
    const QString key = parts.join(QChar(0x1f));
    if (expanded)
        m_collapsed.remove(key);
    else
        m_collapsed.insert(key);
    // Whole runs of entries appear or vanish, so the views are reset.
    resetAll();
}

void DatasetModel::toggleGroup(int row) {
    if (row >= 0 && row < int(m_entries.size()) && m_entries[row].kind != DataRow)
        setGroupExpanded(row, !m_groups[m_entries[row].index].expanded);
}

DatasetModel::RowKind DatasetModel::rowKind(int row) const {
    // Ungrouped models and out-of-range rows report DataRow.
    return m_groupBy.isEmpty() || row < 0 || row >= int(m_entries.size()) ? DataRow : m_entries[row].kind;
}

int DatasetModel::datasetRow(int row) const {
    if (m_groupBy.isEmpty())
        return row;
    return (row >= 0 && row < int(m_entries.size()) && m_entries[row].kind == DataRow) ? m_entries[row].index
                                                                                       : -1;
}

int DatasetModel::modelRow(int dsRow) const {
    if (m_groupBy.isEmpty())
        return dsRow;
    // This is a linear scan over the entries; it returns -1 for a row hidden in a collapsed group.
    for (int i = 0; i < int(m_entries.size()); ++i)
        if (m_entries[i].kind == DataRow && m_entries[i].index == dsRow)
            return i;
    return -1;
}

QPair<int, int> DatasetModel::groupRows(int row) const {
    if (m_groupBy.isEmpty() || row < 0 || row >= int(m_entries.size()) || m_entries[row].kind == DataRow)
        return {-1, -1};
    const Group& g = m_groups[m_entries[row].index];
    return {g.first, g.last};
}

QVariant DatasetModel::datasetData(int dsRow, int column, int role) const {
    // The bound is loadedCount, not rowCount, so rows inside collapsed groups are reachable.
    if (dsRow < 0 || dsRow >= m_ds->loadedCount() || column < 0 || column >= columnCount())
        return {};
    return cellData(dsRow, column, role);
}

// --- table model --------------------------------------------------------------------------

void DatasetModel::setRowColour(RowColour colour) {
    m_rowColour = std::move(colour);
    // Only BackgroundRole reads the callback, so only it is announced; header and footer rows in
    // the range give nothing for it.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int DatasetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return m_groupBy.isEmpty() ? m_rows : int(m_entries.size());
}

int DatasetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_ds->fields().size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    // The row kind is answered before any mapping, for every row.
    if (role == RowKindRole)
        return rowKind(index.row());
    const int dsRow = datasetRow(index.row());
    // A negative row can only come from a header or footer entry, because ungrouped rows map to
    // themselves.
    if (dsRow < 0)
        return groupData(m_entries[index.row()], index.column(), role);
    return cellData(dsRow, index.column(), role);
}

QVariant DatasetModel::cellData(int dsRow, int column, int role) const {
    const Field& f = m_ds->fields()[column];
    // Password fields are diverted before any role is looked at.
    if (f.secret)
        return secretData(dsRow, column, role);
    // Views ask for a dozen roles per painted cell; the value is read only for those that show it.
    switch (role) {
    case Qt::DisplayRole: {
        // A check box shows no text; its state comes through CheckStateRole.
        if (f.kind == FieldKind::Bool)
            return {};
        // On the current row, text typed but not yet read stays on screen instead of the stored
        // value.
        if (dsRow == m_ds->currentRow())
            if (const auto typed = m_ds->unparsedText(column))
                return *typed;
        QDate date;
        QTime time;
        // A timestamp is formatted from its date and time parts when the dataset can give them;
        // otherwise the general formatter is used.
        if (f.kind == FieldKind::Timestamp && m_ds->timestampParts(dsRow, column, &date, &time))
            return formatDateTime(date, time, f.displayFormat);
        return formatValue(m_ds->fieldValue(dsRow, column), f.displayFormat);
    }
    case Qt::EditRole: {
        // Every cell but a check box is typed as text and read back by the one reader of typed
        // text, so "1,5" is one and a half and a value passing through keeps all its digits.
        if (dsRow == m_ds->currentRow())
            if (const auto typed = m_ds->unparsedText(column))
                return *typed;
        const QVariant v = m_ds->fieldValue(dsRow, column);
        return f.kind == FieldKind::Bool ? v : QVariant(editText(v, f));
    }
    case Qt::CheckStateRole:
        if (f.kind == FieldKind::Bool)
            return m_ds->fieldValue(dsRow, column).toBool() ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (f.kind == FieldKind::Numeric || f.kind == FieldKind::Float || f.kind == FieldKind::Integer ||
            f.kind == FieldKind::BigInt)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case ValueRole:
        return m_ds->fieldValue(dsRow, column);
    case Qt::BackgroundRole:
        // The callback gets the dataset row, not the model row.
        if (m_rowColour)
            if (const QColor c = m_rowColour(*m_ds, dsRow); c.isValid())
                return c;
        return {};
    default:
        return {};
    }
}

// A password shows as a mask of fixed length, whatever it is; only the cell editor gets it.
QVariant DatasetModel::secretData(int dsRow, int column, int role) const {
    // Only a null value shows blank; any other value, even an empty text, shows the mask.
    // ValueRole gets nothing here.
    const bool empty = m_ds->fieldValue(dsRow, column).isNull();
    if (role == Qt::DisplayRole)
        return empty ? QString() : QString(kSecretMask);
    if (role == Qt::EditRole)
        return m_ds->fieldValue(dsRow, column).toString();
    return {};
}

QVariant DatasetModel::groupData(const Entry& e, int column, int role) const {
    const Group& g = m_groups[e.index];
    // Header and footer rows are bold in every column.
    if (role == Qt::FontRole) {
        QFont f;
        f.setBold(true);
        return f;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (e.kind == GroupHeader) {
        if (column != 0)
            return {};
        QStringList parts;
        for (const QString& c : m_groupBy)
            parts << caption(m_ds->fieldIndex(c)) + ": " +
                         (m_ds->field(c).secret ? QString(kSecretMask)
                                                : formatValue(m_ds->fieldValue(g.first, m_ds->fieldIndex(c)),
                                                              m_ds->field(c).displayFormat));
        // A collapsed group of three rows by City shows "+ City: X (3)". The count is of dataset
        // rows, so it holds while the group is collapsed.
        return QString("%1 %2 (%3)").arg(g.expanded ? "-" : "+", parts.join(", ")).arg(g.last - g.first + 1);
    }
    const QString name = m_ds->fields()[column].name;
    // The first summary whose column matches the name, ignoring case, fills the footer cell over
    // the group's dataset rows.
    for (const Summary& s : m_groupSummaries)
        if (s.column.compare(name, Qt::CaseInsensitive) == 0)
            return summaryText(*m_ds, s, g.first, g.last);
    return {};
}

namespace {
// What an editor hands back, as the row holds it. An emptied cell holds no value, as an emptied
// bound edit does, so that a required column refuses it instead of storing an empty text.
QVariant cellValue(const QVariant& value, int role) {
    if (role == Qt::CheckStateRole)
        return value.toInt() == Qt::Checked;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return {};
    return value;
}
} // namespace

bool DatasetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int dsRow = datasetRow(index.row());
    // Group rows and cells that flags marks neither editable nor checkable are refused.
    if (dsRow < 0 || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    bool ok = false;
    guarded([&] {
        // The dataset's current row is moved to the edited row and put in edit mode first; if
        // either fails, nothing is written and ok stays false.
        if ((m_ds->currentRow() != dsRow && !m_ds->moveTo(dsRow)) || !m_ds->edit())
            return;
        ok = m_ds->setValue(m_ds->fields()[index.column()].name, cellValue(value, role));
    });
    // This is emitted whether or not the write succeeded, so the view reads back what the row now
    // holds.
    emit dataChanged(index, index);
    return ok;
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (datasetRow(index.row()) < 0)
        return Qt::ItemIsEnabled;
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Field& f = m_ds->fields()[index.column()];
    // A cell is writable only if the grid, the field, the dataset and the column list all allow
    // it; a writable Bool becomes a check box instead of a text editor.
    const bool writable =
        m_editable && !f.userReadOnly && !m_ds->isReadOnly() && !m_readOnlyColumns.contains(f.name.toLower());
    if (writable && f.kind == FieldKind::Bool)
        fl |= Qt::ItemIsUserCheckable;
    else if (writable)
        fl |= Qt::ItemIsEditable;
    return fl;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical and out-of-range sections get the base class's answer.
    if (orientation == Qt::Vertical || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return caption(section);
    return {};
}

bool DatasetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount() ||
        (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    // The caption is stored by lower-case field name.
    m_captions.insert(m_ds->fields()[section].name.toLower(), value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

QString DatasetModel::caption(int column) const {
    if (column < 0 || column >= columnCount())
        return QString();
    const Field& f = m_ds->fields()[column];
    // Without a set caption, the field's own caption is shown.
    return m_captions.value(f.name.toLower(), f.caption);
}

bool DatasetModel::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && m_ds->isOpen() && !m_ds->isFullyFetched();
}

void DatasetModel::fetchMore(const QModelIndex& parent) {
    // New rows come back through the dataset's rowsFetched signal, which the constructor turns
    // into inserts.
    if (!parent.isValid())
        m_ds->fetchMore();
}

} // namespace platform
