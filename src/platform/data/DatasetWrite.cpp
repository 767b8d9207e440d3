// Editing and the one-row writes.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/data/RowStore.h"
#include "platform/data/SqlText.h"
#include "platform/data/TypedText.h"
#include "platform/ui/UiServices.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace platform {

namespace {
const char* conflictText = QT_TRANSLATE_NOOP(
    "platform::Dataset",
    "Inregistrarea a fost modificata sau stearsa de alt utilizator. Reincarcati datele (Refresh).");

bool sameValue(const QVariant& a, const QVariant& b) {
    return a.isNull() == b.isNull() && (a.isNull() || compareValues(a, b) == 0);
}

// Table names may carry a schema; each part is quoted on its own.
QString quotedTable(const QString& table) {
    QStringList parts = table.split('.');
    for (QString& p : parts)
        p = quotedIdentifier(p);
    return parts.join('.');
}

// Bound values are cast to the declared type so that both drivers send them the same way
// (ODBC binds text as varchar, which PostgreSQL would not compare with numeric).
QString castParam(const Field& f) {
    return QString("CAST(? AS %1)").arg(f.sqlType);
}
} // namespace

bool Dataset::edit() {
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return true;
    if (!isOpen() || isReadOnly() || isEmpty()) {
        reportError(!isOpen()      ? tr("Datele nu sunt deschise.")
                    : isReadOnly() ? tr("Aceste date nu pot fi modificate.")
                                   : tr("Nu exista nicio inregistrare de modificat."));
        return false;
    }
    m_editSlot = currentSlot();
    m_original = m_store->values(m_editSlot);
    m_editRow = m_original;
    m_assigned = QVector<bool>(m_fields.size(), false);
    m_modified = false;
    setState(DatasetState::Edit);
    return true;
}

bool Dataset::insert() {
    return isOpen() && checkBrowseMode() && startInsert(qMax(m_current, 0));
}

bool Dataset::append() {
    if (!isOpen() || !checkBrowseMode())
        return false;
    fetchAll();
    return startInsert(int(m_view.size()));
}

bool Dataset::startInsert(int viewPos) {
    if (!canInsert())
        return false;
    m_original = Row(m_fields.size());
    m_assigned = QVector<bool>(m_fields.size(), false);
    m_editRow = m_original;
    m_editSlot = m_store->append(m_original);
    m_view.insert(viewPos, m_editSlot);
    emit rowInserted(viewPos);
    m_modified = false;
    setState(DatasetState::Insert);
    m_current = -2;
    setCurrent(viewPos, true);
    fillFromMaster();
    runHook(hooks.onNewRecord, *this);
    m_modified = false; // defaults alone do not make a row worth saving
    return true;
}

bool Dataset::setValue(const QString& column, const QVariant& value) {
    const int c = fieldIndex(column);
    if (c < 0 || !isEditing() || m_fields[c].readOnly) {
        reportError(c < 0 ? tr("Coloana %1 nu exista.").arg(column)
                          : tr("Campul %1 nu poate fi modificat.").arg(m_fields[c].caption));
        return false;
    }
    QVariant v;
    if (value.typeId() == QMetaType::QString && !isTextKind(m_fields[c].kind)) {
        const TypedValue typed = parseTyped(value.toString(), m_fields[c]);
        if (!typed.ok()) {
            // What was typed stays in the row, which cannot be saved until it is mended.
            m_unparsed.insert(c, {value.toString(), typed.error});
            emit rowChanged(m_current);
            ui().warning(typed.error);
            return false;
        }
        v = typed.value;
    } else {
        v = normalizeValue(value, m_fields[c]);
    }
    const bool wasUnparsed = m_unparsed.remove(c) > 0;
    QVariant& slot = m_editRow[c];
    m_assigned[c] = true;
    if (sameValue(slot, v) && slot.isNull() == v.isNull()) {
        if (wasUnparsed)
            emit rowChanged(m_current);
        return true;
    }
    slot = v;
    m_modified = true;
    emit rowChanged(m_current);
    emit fieldChanged(m_fields[c].name);
    runHook(hooks.onFieldChanged, *this, m_fields[c].name);
    return true;
}

std::optional<QString> Dataset::unparsedText(int column) const {
    const auto it = m_unparsed.constFind(column);
    if (!isEditing() || it == m_unparsed.constEnd())
        return std::nullopt;
    return it->text;
}

void Dataset::cancel() {
    m_unparsed.clear();
    if (m_state == DatasetState::Edit) {
        m_editSlot = -1; // the stored row was never touched
        m_editRow.clear();
        emit rowChanged(m_current);
    } else if (m_state == DatasetState::Insert) {
        // Browse before anyone hears of the removal: a view moving its current row while the
        // row goes away must not cancel the same insert a second time.
        const int row = m_current;
        m_store->remove(m_editSlot);
        m_editSlot = -1;
        m_editRow.clear();
        m_view.remove(row);
        m_current = -2;
        m_modified = false;
        m_state = DatasetState::Browse;
        emit rowRemoved(row);
        setCurrent(m_view.isEmpty() ? -1 : qMin(row, int(m_view.size()) - 1), true);
        emit stateChanged(m_state);
        return;
    } else {
        return;
    }
    m_modified = false;
    setState(DatasetState::Browse);
}

bool Dataset::checkBrowseMode() {
    if (!saveDetails())
        return false;
    if (!isEditing())
        return true;
    if (m_modified || !m_unparsed.isEmpty())
        return post();
    cancel();
    return true;
}

bool Dataset::saveDetails() {
    for (const auto& d : std::as_const(m_details))
        if (d && d->isOpen() && !d->checkBrowseMode())
            return false;
    return true;
}

bool Dataset::checkTyped() {
    if (m_unparsed.isEmpty())
        return true;
    int first = std::numeric_limits<int>::max();
    for (auto it = m_unparsed.cbegin(); it != m_unparsed.cend(); ++it)
        first = qMin(first, it.key());
    ui().warning(m_unparsed.value(first).error);
    return false;
}

// A NOT NULL column with a default may stay unset on a new row (the default fills it), but an
// empty value sent for it would only bring the server's refusal.
bool Dataset::checkRequired() {
    for (int c = 0; c < int(m_fields.size()); ++c) {
        const Field& f = m_fields[c];
        const bool sent = m_state == DatasetState::Edit || m_assigned.value(c);
        if ((f.required || (f.notNull && sent)) && !f.readOnly && m_editRow.value(c).isNull()) {
            ui().warning(tr("Campul %1 este obligatoriu.").arg(f.caption));
            return false;
        }
    }
    return true;
}

bool Dataset::post() {
    // Pending detail rows are saved before their master, so a header's save never drops a line.
    if (!saveDetails())
        return false;
    if (!isEditing())
        return true;
    if (!checkTyped())
        return false;
    bool allowed = true;
    if (hooks.beforePost && (!guarded([&] { allowed = hooks.beforePost(*this); }) || !allowed))
        return false;
    if (!checkRequired())
        return false;
    const bool ok = m_state == DatasetState::Insert ? postInsert() : postUpdate();
    if (!ok)
        return false;
    commitEdit();
    m_modified = false;
    setState(DatasetState::Browse);
    emit rowChanged(m_current);
    runHook(hooks.afterPost, *this);
    emit dataReloaded();
    return true;
}

// The posted row goes into storage and the edit buffer is done with.
void Dataset::commitEdit() {
    m_unparsed.clear();
    m_store->replace(m_editSlot, m_editRow);
    m_editSlot = -1;
    m_editRow.clear();
}

bool Dataset::postInsert() {
    const Row& row = m_editRow;
    QStringList cols, marks;
    QVariantList values;
    for (int c = 0; c < int(m_fields.size()); ++c) {
        if (m_fields[c].readOnly || !m_assigned.value(c))
            continue;
        cols << quotedIdentifier(m_fields[c].name);
        marks << castParam(m_fields[c]);
        values << toSqlValue(row[c]);
    }
    const QString sql =
        cols.isEmpty() ? QString("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(quotedTable(m_updateTable))
                       : QString("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                             .arg(quotedTable(m_updateTable), cols.join(", "), marks.join(", "));
    const std::unique_ptr<QSqlQuery> q = runWrite(sql, values);
    return q && applyReturned(*q);
}

bool Dataset::postUpdate() {
    const Row& row = m_editRow;
    QStringList sets;
    QVariantList values;
    QVector<bool> changed(m_fields.size(), false);
    for (int c = 0; c < int(m_fields.size()); ++c) {
        const Field& f = m_fields[c];
        changed[c] = !f.readOnly && !isLocalColumn(f.name) && !sameValue(row[c], m_original[c]);
        if (changed[c]) {
            sets << quotedIdentifier(f.name) + " = " + castParam(f);
            values << toSqlValue(row[c]);
        }
    }
    if (sets.isEmpty() || m_updateTable.isEmpty())
        return true;
    if (m_upsert && !m_keyColumns.isEmpty())
        return postUpsert(changed);
    const QString where = rowCondition(m_original, changed, &values);
    const std::unique_ptr<QSqlQuery> q =
        runWrite(QString("UPDATE %1 SET %2 WHERE %3 RETURNING *")
                     .arg(quotedTable(m_updateTable), sets.join(", "), where),
                 values);
    return q && applyReturned(*q);
}

bool Dataset::postUpsert(const QVector<bool>& changed) {
    QStringList cols, marks, sets, unchangedSince;
    QVariantList values, originals;
    for (int c = 0; c < int(m_fields.size()); ++c) {
        const Field& f = m_fields[c];
        const bool stored = m_catalogue.contains(f.name.toLower()) && fieldIndex(f.name) == c;
        if (!f.key && (f.readOnly || !stored || isLocalColumn(f.name)))
            continue;
        const QString column = quotedIdentifier(f.name);
        cols << column;
        marks << castParam(f);
        values << toSqlValue(m_editRow[c]);
        if (changed.value(c)) {
            sets << column + " = EXCLUDED." + column;
            unchangedSince << "x." + column + " IS NOT DISTINCT FROM " + castParam(f);
            originals << toSqlValue(m_original[c]);
        }
    }
    QStringList keys;
    for (const QString& k : m_keyColumns)
        keys << quotedIdentifier(k);
    const QString sql = QString("INSERT INTO %1 AS x (%2) VALUES (%3) ON CONFLICT (%4) DO UPDATE SET %5 "
                                "WHERE %6 RETURNING *")
                            .arg(quotedTable(m_updateTable), cols.join(", "), marks.join(", "),
                                 keys.join(", "), sets.join(", "), unchangedSince.join(" AND "));
    const std::unique_ptr<QSqlQuery> q = runWrite(sql, values + originals);
    return q && applyReturned(*q);
}

// A column of the update table that can name its row by the value it was read with: times
// lose their microseconds on the way, and a few types have no equality.
bool Dataset::identifiesRow(int column) const {
    const Field& f = m_fields[column];
    static const QStringList noEquality{"json", "xml", "point"};
    return m_catalogue.contains(f.name.toLower()) && fieldIndex(f.name) == column && !isLocalColumn(f.name) &&
           f.kind != FieldKind::Timestamp && f.kind != FieldKind::Time && f.kind != FieldKind::Interval &&
           !noEquality.contains(f.sqlType);
}

// The row as it was read: by its key, and by the original values of the changed columns so
// that a row changed meanwhile by someone else is reported instead of overwritten. A table
// without a key names the row by every value it was read with, through the row's ctid, so
// that of rows alike one only is written.
QString Dataset::rowCondition(const Row& original, const QVector<bool>& changed, QVariantList* values) const {
    const bool keyless = m_keyColumns.isEmpty();
    QStringList terms;
    for (int c = 0; c < int(m_fields.size()); ++c) {
        const Field& f = m_fields[c];
        if (f.key) {
            terms << quotedIdentifier(f.name) + " = " + castParam(f);
        } else if (changed.value(c) || (keyless && identifiesRow(c))) {
            terms << quotedIdentifier(f.name) + " IS NOT DISTINCT FROM " + castParam(f);
        } else {
            continue;
        }
        *values << toSqlValue(original[c]);
    }
    if (terms.isEmpty())
        terms << "true";
    if (!keyless)
        return terms.join(" AND ");
    return QString("ctid = (SELECT ctid FROM %1 WHERE %2 LIMIT 1)")
        .arg(quotedTable(m_updateTable), terms.join(" AND "));
}

// One write, never sent twice: a connection known to be dead is opened again before it, and
// after a failure the connection is opened again when it was lost, so that the user's next
// save goes through; the row stays in edit meanwhile.
std::unique_ptr<QSqlQuery> Dataset::runWrite(const QString& sql, const QVariantList& values) {
    finishPendingFetches(m_connectionName);
    reopenIfKnownDead(m_connectionName);
    auto q = std::make_unique<QSqlQuery>(namedConnection(m_connectionName));
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    q->prepare(sql);
    for (const QVariant& v : values)
        q->addBindValue(v);
    if (q->exec())
        return q;
    const QSqlError error = q->lastError();
    q.reset();
    reportError(failedWriteMessage(error, reopenIfLost(m_connectionName)));
    return nullptr;
}

// Takes the row the server stored (defaults, triggers, rounding) into the current row.
bool Dataset::applyReturned(QSqlQuery& q) {
    if (!q.next()) {
        reportError(tr(conflictText));
        return false;
    }
    const QSqlRecord rec = q.record();
    Row& row = m_editRow;
    for (int i = 0; i < rec.count(); ++i) {
        const int c = fieldIndex(rec.fieldName(i));
        if (c >= 0 && m_catalogue.contains(rec.fieldName(i).toLower()))
            row[c] = normalizeValue(q.value(i), m_fields[c]);
    }
    return true;
}

bool Dataset::remove() {
    if (m_state == DatasetState::Insert) {
        cancel();
        return true;
    }
    if (!isOpen() || !canInsert() || isEmpty())
        return false;
    cancel();
    if (!saveDetails())
        return false;
    bool allowed = true;
    if (hooks.beforeDelete && (!guarded([&] { allowed = hooks.beforeDelete(*this); }) || !allowed))
        return false;
    QVariantList values;
    const QString where = rowCondition(m_store->values(currentSlot()), {}, &values);
    const std::unique_ptr<QSqlQuery> q =
        runWrite(QString("DELETE FROM %1 WHERE %2").arg(quotedTable(m_updateTable), where), values);
    if (!q)
        return false;
    if (q->numRowsAffected() == 0) {
        reportError(tr(conflictText));
        return false;
    }
    const int pos = m_current;
    m_store->remove(m_view[pos]);
    m_view.remove(pos);
    emit rowRemoved(pos);
    m_current = -2;
    setCurrent(m_view.isEmpty() ? -1 : qMin(pos, int(m_view.size()) - 1), true);
    runHook(hooks.afterDelete, *this);
    return true;
}

// --- keys ---------------------------------------------------------------------------------

QVariantList Dataset::currentKey() const {
    QVariantList key;
    const int slot = currentSlot();
    if (slot < 0)
        return key;
    for (const QString& k : m_keyColumns)
        key << cellAt(slot, fieldIndex(k));
    if (m_keyColumns.isEmpty()) {
        const Row row = rowAt(slot); // no key: the whole row identifies it
        key = QVariantList(row.begin(), row.end());
    }
    return key;
}

bool Dataset::goToKey(const QVariantList& key) {
    if (key.isEmpty())
        return false;
    QVariantMap wanted;
    if (m_keyColumns.isEmpty()) {
        for (int c = 0; c < int(m_fields.size()) && c < key.size(); ++c)
            if (!key[c].isNull())
                wanted[m_fields[c].name] = key[c];
    } else {
        for (int i = 0; i < m_keyColumns.size(); ++i)
            wanted[m_keyColumns[i]] = key.value(i);
    }
    return locate(wanted);
}

} // namespace platform
