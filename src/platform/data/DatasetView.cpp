// The filtered and sorted view over the loaded rows, and master-detail following.
#include "platform/data/Dataset.h"

#include <algorithm>

namespace platform {

bool Dataset::rowVisible(const Row& row) const {
    if (row.isEmpty())
        return false; // slot of a removed row
    const auto pass = [&](const FilterConditions& conds) {
        for (const FilterCondition& c : conds) {
            const int i = fieldIndex(c.column);
            if (i >= 0 && !matches(c, row[i]))
                return false;
        }
        return true;
    };
    if (m_filtered && !pass(m_filter))
        return false;
    for (const FilterConditions& g : m_groups)
        if (!pass(g))
            return false;
    return true;
}

// Recomputes the view from the loaded rows and keeps the current row when it is still visible.
void Dataset::rebuildView() {
    const int keep = (m_current >= 0 && m_current < int(m_view.size())) ? m_view[m_current] : -1;
    const bool plain = !m_filtered && m_groups.isEmpty() && m_sort.isEmpty();
    if (!plain)
        fetchAll();
    m_view.clear();
    m_view.reserve(m_rows.size());
    for (int i = 0; i < int(m_rows.size()); ++i)
        if (plain ? !m_rows[i].isEmpty() : rowVisible(m_rows[i]))
            m_view.append(i);
    if (!m_sort.isEmpty()) {
        QVector<QPair<int, SortKey>> keys;
        for (const SortKey& k : m_sort)
            if (fieldIndex(k.column) >= 0)
                keys.append({fieldIndex(k.column), k});
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const auto& [c, k] : keys) {
                const int r = compareValues(m_rows[a][c], m_rows[b][c], Qt::CaseInsensitive);
                if (r != 0)
                    return k.order == Qt::AscendingOrder ? r < 0 : r > 0;
            }
            return false;
        });
    }
    const int pos = keep >= 0 ? int(m_view.indexOf(keep)) : -1;
    m_current = -2; // forces the change notification
    emit viewReset();
    m_bof = true;
    m_eof = m_view.isEmpty();
    setCurrent(m_view.isEmpty() ? -1 : qMax(pos, 0), true);
}

void Dataset::setFilter(const FilterConditions& conditions) {
    m_filter = conditions;
    if (m_filtered && isOpen() && checkBrowseMode())
        rebuildView();
}

void Dataset::setFiltered(bool on) {
    if (on == m_filtered)
        return;
    m_filtered = on;
    if (isOpen() && checkBrowseMode())
        rebuildView();
}

void Dataset::setFilterGroup(const QString& group, const FilterConditions& conditions) {
    if (m_groups.value(group) == conditions)
        return;
    if (conditions.isEmpty())
        m_groups.remove(group);
    else
        m_groups[group] = conditions;
    if (isOpen() && checkBrowseMode())
        rebuildView();
}

void Dataset::setSort(const QList<SortKey>& keys) {
    if (keys == m_sort)
        return;
    m_sort = keys;
    if (isOpen() && checkBrowseMode())
        rebuildView();
}

// --- master-detail ------------------------------------------------------------------------

void Dataset::setMaster(Dataset* master, const QList<QPair<QString, QString>>& paramToMasterColumn,
                        const QList<QPair<QString, QString>>& newRowColumns) {
    if (m_master)
        disconnect(m_master, nullptr, this, nullptr);
    m_master = master;
    m_masterParams = paramToMasterColumn;
    m_masterColumns = newRowColumns;
    if (!master)
        return;
    master->m_details.append(this);
    connect(master, &Dataset::currentChanged, this, &Dataset::followMaster);
    connect(master, &Dataset::dataReloaded, this, &Dataset::followMaster);
    connect(master, &Dataset::stateChanged, this, [this](DatasetState s) {
        if (s == DatasetState::Inactive)
            close();
    });
}

// Re-opens with the master's current key; a master in Insert has no key yet, so the detail
// shows nothing until the master row is posted.
void Dataset::followMaster() {
    if (!m_master || !m_master->isOpen())
        return;
    const bool masterRow = masterHasRow();
    for (const auto& [param, column] : std::as_const(m_masterParams))
        setParam(param, masterRow ? m_master->value(column) : QVariant());
    if (isEditing())
        cancel(); // the master only moves after its details posted, so this is an abandoned row
    if (isOpen())
        requery();
    else
        open();
}

bool Dataset::masterHasRow() const {
    return m_master && !m_master->isEmpty() && m_master->state() != DatasetState::Insert;
}

void Dataset::fillFromMaster() {
    if (!masterHasRow())
        return;
    QList<QPair<QString, QString>> pairs = m_masterColumns;
    if (pairs.isEmpty())
        for (const auto& [param, column] : std::as_const(m_masterParams))
            if (fieldIndex(param) >= 0)
                pairs.append({param, column});
    for (const auto& [detailColumn, masterColumn] : pairs) {
        const int c = fieldIndex(detailColumn);
        if (c >= 0 && !m_fields[c].readOnly)
            setValue(detailColumn, m_master->value(masterColumn));
    }
}

} // namespace platform
