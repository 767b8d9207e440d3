// The filtered and sorted view over the loaded rows, and master-detail following.
#include "platform/data/Dataset.h"

#include "platform/data/RowStore.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace platform {

namespace {

// One condition with its column looked up once for a whole pass over the rows; a Like on a
// text column is matched on the stored UTF-8 itself, on a float column on its text written
// into a buffer.
struct Test {
    int column;
    FilterCondition condition;
    QString pattern; // Like
    std::optional<LikePattern> utf8;
    bool number = false;  // Float, matched on its text written into a buffer
    bool integer = false; // Integer and BigInt, the same
    bool decimal = false; // Numeric, matched on its stored exact text made canonical
};

// Whether a Like on a number column matches the value's text, written without a QString;
// empty when the value is left to the general test.
std::optional<bool> numberLike(const Test& t, const RowStore& store, int slot) {
    if (t.decimal) {
        QByteArrayView stored;
        if (!store.utf8(slot, t.column, &stored))
            return false;
        thread_local std::string text;
        const int written = Decimal::canonicalText(stored, &text);
        if (written < 0)
            return std::nullopt;
        return written > 0 && t.utf8->matches(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    char buf[32];
    int n = 0;
    if (t.number) {
        double v = 0;
        if (!store.floatValue(slot, t.column, &v))
            return false;
        n = doubleText(v, buf);
    } else {
        const QVariant v = store.value(slot, t.column);
        if (v.isNull())
            return false;
        n = int(std::to_chars(buf, buf + sizeof buf, v.toLongLong()).ptr - buf);
    }
    if (n < 0)
        return std::nullopt;
    return t.utf8->matches(QByteArrayView(buf, n));
}

bool passes(const Test& t, const QVariant& v) {
    if (t.condition.op == FilterCondition::Like)
        return !v.isNull() && likeMatch(likeText(v), t.pattern, t.condition.cs);
    return matches(t.condition, v);
}

// The unescaped '%' that ends a Like pattern, if any: its position, else -1.
qsizetype trailingWildcard(const QString& pattern) {
    if (!pattern.endsWith('%'))
        return -1;
    qsizetype slashes = 0;
    for (qsizetype i = pattern.size() - 2; i >= 0 && pattern[i] == '\\'; --i)
        ++slashes;
    return slashes % 2 == 0 ? pattern.size() - 1 : -1;
}

// Whether every row passing `newer` also passes `older`: each older condition is kept, or
// replaced on its column by a Like that extends its "prefix%" pattern (typing on in a filter).
bool narrows(const FilterConditions& newer, const FilterConditions& older) {
    for (const FilterCondition& o : older) {
        const bool kept = std::any_of(newer.begin(), newer.end(), [&](const FilterCondition& n) {
            if (n == o)
                return true;
            if (o.op != FilterCondition::Like || n.op != FilterCondition::Like || n.cs != o.cs ||
                n.column.compare(o.column, Qt::CaseInsensitive) != 0)
                return false;
            const QString op = o.value.toString();
            const qsizetype wildcard = trailingWildcard(op);
            return wildcard >= 0 && n.value.toString().startsWith(QStringView(op).left(wildcard));
        });
        if (!kept)
            return false;
    }
    return true;
}

} // namespace

bool Dataset::rowVisible(int slot) const {
    return slot == m_editSlot || !m_store->isRemoved(slot);
}

// Recomputes the view from the loaded rows and keeps the current row when it is still visible.
// With `narrowed`, the filters only became stricter: the rows in the view are tested again and
// keep their order, instead of every loaded row being filtered and sorted.
void Dataset::rebuildView(bool narrowed) {
    const int keep = (m_current >= 0 && m_current < int(m_view.size())) ? m_view[m_current] : -1;
    if (!narrowed)
        m_steps.clear();
    const bool plain = !m_filtered && m_groups.isEmpty() && m_sort.isEmpty();
    if (!plain)
        fetchAll();
    QVector<Test> tests;
    const auto compile = [&](const FilterConditions& conds) {
        for (const FilterCondition& c : conds) {
            const int i = fieldIndex(c.column);
            if (i < 0)
                continue;
            Test t{i, c, c.value.toString(), std::nullopt};
            const FieldKind k = m_fields[i].kind;
            t.number = k == FieldKind::Float;
            t.integer = k == FieldKind::Integer || k == FieldKind::BigInt;
            t.decimal = k == FieldKind::Numeric;
            if (c.op == FilterCondition::Like &&
                (k == FieldKind::Text || k == FieldKind::LongText || k == FieldKind::Interval || t.number ||
                 t.integer || t.decimal))
                t.utf8.emplace(t.pattern, c.cs);
            tests.append(std::move(t));
        }
    };
    if (m_filtered)
        compile(m_filter);
    for (const FilterConditions& g : std::as_const(m_groups))
        compile(g);
    const auto visible = [&](int slot) {
        if (!rowVisible(slot))
            return false;
        for (const Test& t : std::as_const(tests)) {
            if (t.utf8 && (t.number || t.integer || t.decimal) && slot != m_editSlot) {
                const std::optional<bool> match = numberLike(t, *m_store, slot);
                if (match ? !*match : !passes(t, cellAt(slot, t.column)))
                    return false;
            } else if (t.utf8 && slot != m_editSlot) {
                QByteArrayView text;
                if (!m_store->utf8(slot, t.column, &text) || !t.utf8->matches(text))
                    return false;
            } else if (!passes(t, cellAt(slot, t.column))) {
                return false;
            }
        }
        return true;
    };
    if (narrowed) {
        m_view.erase(std::remove_if(m_view.begin(), m_view.end(), [&](int slot) { return !visible(slot); }),
                     m_view.end());
    } else {
        m_view.clear();
        m_view.reserve(m_store->size());
        for (int i = 0; i < m_store->size(); ++i)
            if (visible(i))
                m_view.append(i);
    }
    if (!narrowed && !m_sort.isEmpty()) {
        // The sort keys are read once per row, not once per comparison.
        struct Key {
            QVector<QVariant> values; // by slot
            Qt::SortOrder order;
        };
        QVector<Key> keys;
        for (const SortKey& k : m_sort) {
            const int c = fieldIndex(k.column);
            if (c < 0)
                continue;
            Key key{QVector<QVariant>(m_store->size()), k.order};
            for (int slot : std::as_const(m_view))
                key.values[slot] = cellAt(slot, c);
            keys.append(std::move(key));
        }
        std::stable_sort(m_view.begin(), m_view.end(), [&](int a, int b) {
            for (const Key& k : std::as_const(keys)) {
                const int r = compareValues(k.values[a], k.values[b], Qt::CaseInsensitive);
                if (r != 0)
                    return k.order == Qt::AscendingOrder ? r < 0 : r > 0;
            }
            return false;
        });
    }
    m_viewVersion = m_store->version();
    showView(keep);
}

// Shows the view anew, on the row that was current if it is still in it.
void Dataset::showView(int keep) {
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
    const FilterConditions before = m_groups.value(group);
    if (before == conditions)
        return;
    if (conditions.isEmpty())
        m_groups.remove(group);
    else
        m_groups[group] = conditions;
    if (!isOpen() || !checkBrowseMode() || returnToWiderView(group, conditions))
        return;
    const bool narrowed = isFullyFetched() && narrows(conditions, before);
    if (narrowed && m_viewVersion == m_store->version()) {
        if (group != m_stepsGroup || m_stepsVersion != m_viewVersion)
            m_steps.clear();
        m_stepsGroup = group;
        m_stepsVersion = m_viewVersion;
        m_steps.push_back({before, m_view});
    }
    rebuildView(narrowed);
}

// Taking back what narrowed a filter group: the view it was narrowed from, while the rows are
// the same ones.
bool Dataset::returnToWiderView(const QString& group, const FilterConditions& conditions) {
    if (group != m_stepsGroup || m_stepsVersion != m_store->version())
        return false;
    const auto step = std::find_if(m_steps.rbegin(), m_steps.rend(),
                                   [&](const ViewStep& s) { return s.conditions == conditions; });
    if (step == m_steps.rend())
        return false;
    const int keep = (m_current >= 0 && m_current < int(m_view.size())) ? m_view[m_current] : -1;
    m_view = std::move(step->view);
    m_steps.erase(std::prev(step.base()), m_steps.end());
    m_viewVersion = m_store->version();
    showView(keep);
    return true;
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
    if (m_master) {
        disconnect(m_master, nullptr, this, nullptr);
        m_master->m_details.removeAll(this); // a detail let go no longer holds its master's saves
    }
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
            discard(); // a master closes only after its details saved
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
    // The master moves only after its details saved (checkBrowseMode); should a row still be
    // pending, it is saved now, or stays in edit with its message instead of being dropped.
    if (isEditing() && !checkBrowseMode())
        return;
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
