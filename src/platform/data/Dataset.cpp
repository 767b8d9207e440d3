/*
 * Reads a statement's rows from a RowSource cursor into a RowStore and shows them through m_view,
 * a list of store slots in display order, with m_current as an index into that list. Rows arrive a
 * page at a time, and navigation, search and counting fetch more as they need. Datasets with an
 * unfinished cursor are listed per connection in pendingCursors, and any statement a dataset sends
 * first drains the others on the same connection. While a row is edited, its slot (m_editSlot) is
 * served from m_editRow instead of the store. Column settings are recorded in m_overrides under
 * the lower-cased column name and are also applied to the current field when there is one.
 */
#include "platform/data/Dataset.h"

#include "platform/data/Connection.h"
#include "platform/data/Normalize.h"
#include "platform/data/RowSource.h"
#include "platform/data/RowStore.h"
#include "platform/ui/Guard.h"
#include "platform/ui/UiServices.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace platform {

namespace {
// Datasets holding an unfinished cursor, per connection. QPSQL discards a pending result as
// soon as another statement runs on the same connection, so those cursors are read to the end
// before any dataset statement is sent.
QHash<QString, QList<Dataset*>>& pendingCursors() {
    static QHash<QString, QList<Dataset*>> map;
    return map;
}
} // namespace

void finishPendingFetches(const QString& connectionName, const Dataset* except) {
    // The list is copied because fetchAll and connectionLost call dropSource, which removes
    // entries from the same list while it is being walked.
    const QList<Dataset*> pending = pendingCursors().value(connectionName);
    for (Dataset* d : pending)
        if (d != except)
            d->fetchAll();
}

void abandonPendingFetches(const QString& connectionName) {
    const QList<Dataset*> pending = pendingCursors().value(connectionName);
    for (Dataset* d : pending)
        d->connectionLost();
}

Dataset::Dataset(const QString& connectionName, QObject* parent)
    : QObject(parent), m_connectionName(connectionName), m_store(std::make_unique<RowStore>()) {
    // Registered at each construction, before any statement can produce a value of that type.
    registerDecimalType();
}

Dataset::~Dataset() {
    dropSource();
}

// Forgets the rows still pending (the server is told to stop sending them).
void Dataset::dropSource() {
    // Removing this dataset from the pending list comes first, so no later drain of the connection
    // reaches it.
    pendingCursors()[m_connectionName].removeAll(this);
    if (m_source)
        m_source->abandon();
    m_source.reset();
}

void Dataset::setUpdateTable(const QString& table, const QStringList& keyColumns) {
    m_updateTable = table;
    m_keyColumns = keyColumns;
    m_catalogueLoaded = false;
}

void Dataset::setCaption(const QString& column, const QString& caption) {
    m_overrides[column.toLower()].caption = caption;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].caption = caption;
}

void Dataset::setVisible(const QString& column, bool visible) {
    m_overrides[column.toLower()].visible = visible;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].visible = visible;
}

void Dataset::setDisplayFormat(const QString& column, const QString& format) {
    m_overrides[column.toLower()].displayFormat = format;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].displayFormat = format;
}

void Dataset::setReadOnly(const QString& column, bool readOnly) {
    m_overrides[column.toLower()].readOnly = readOnly;
    if (const int i = fieldIndex(column); i >= 0) {
        // A column outside the catalogue stays read-only whatever is asked, and userReadOnly
        // always includes readOnly.
        m_fields[i].readOnly = readOnly || !m_catalogue.contains(column.toLower());
        m_fields[i].userReadOnly =
            m_fields[i].readOnly || m_overrides[column.toLower()].userReadOnly.value_or(false);
    }
}

void Dataset::setUserReadOnly(const QString& column, bool readOnly) {
    m_overrides[column.toLower()].userReadOnly = readOnly;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].userReadOnly = readOnly || m_fields[i].readOnly;
}

void Dataset::setRequired(const QString& column, bool required) {
    m_overrides[column.toLower()].required = required;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].required = required;
}

void Dataset::setMaxLength(const QString& column, int characters) {
    // The override is always recorded, but the field's size changes only for a positive count;
    // zero or less leaves it as built.
    m_overrides[column.toLower()].size = characters;
    if (const int i = fieldIndex(column); i >= 0 && characters > 0)
        m_fields[i].size = characters;
}

void Dataset::setSecret(const QString& column, bool secret) {
    m_overrides[column.toLower()].secret = secret;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].secret = secret;
}

void Dataset::reportError(const QString& text) {
    ui().error(text);
}

// --- life cycle ---------------------------------------------------------------------------

bool Dataset::open() {
    // An open dataset is not run again; to read again, close and open, or use requery or refresh.
    if (isOpen())
        return true;
    if (!execute())
        return false;
    setState(DatasetState::Browse);
    rebuildView();
    return true;
}

bool Dataset::close() {
    if (!isOpen())
        return true;
    // Fails while the dataset cannot return to browse mode, and then the rows are kept.
    if (!checkBrowseMode())
        return false;
    discard();
    return true;
}

void Dataset::discard() {
    if (!isOpen())
        return;
    // Gives up any edit, stops the cursor and empties storage, then tells views to reset and that
    // there is no current row.
    cancel();
    dropSource();
    m_fetchError.clear();
    m_store->clear();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    setState(DatasetState::Inactive);
    emit viewReset();
    emit currentChanged(-1);
}

bool Dataset::requery() {
    // The statement runs again without keeping the position; on failure the dataset ends closed,
    // not with its old rows.
    if (!checkBrowseMode())
        return false;
    if (!execute()) {
        discard();
        return false;
    }
    if (m_state == DatasetState::Inactive)
        setState(DatasetState::Browse);
    rebuildView();
    emit dataReloaded();
    return true;
}

bool Dataset::refresh() {
    if (!isOpen())
        return open();
    if (!checkBrowseMode())
        return false;
    // The current row's key is taken before running; when that key is gone the old index is
    // clamped, e.g. row 7 with 5 rows left becomes row 4.
    const QVariantList key = currentKey();
    const int oldRow = m_current;
    if (!execute()) {
        discard();
        return false;
    }
    rebuildView();
    if (!goToKey(key) && !m_view.isEmpty())
        setCurrent(qMin(oldRow, int(m_view.size()) - 1), true);
    emit dataReloaded();
    return true;
}

// Runs the statement, builds the columns and fetches the first page. Leaves the old rows in
// place when it fails. A read is retried once when its connection was lost and opened again.
bool Dataset::execute() {
    QString error;
    if (executeOnce(&error))
        return true;
    // A second try happens only when reopenIfLost found the connection gone and opened it again; a
    // statement's own error is reported after one try.
    if (reopenIfLost(m_connectionName) && executeOnce(&error))
        return true;
    reportError(error);
    return false;
}

bool Dataset::executeOnce(QString* error) {
    QSqlDatabase db = namedConnection(m_connectionName);
    // Connections open on the first use of a dataset that names them.
    if (!db.isOpen() && !db.open()) {
        const QSqlError e = db.lastError();
        *error = e.databaseText().isEmpty() ? e.text() : e.databaseText();
        return false;
    }
    QMap<QString, Field> table;
    // Other datasets' cursors on this connection are read to the end before the catalogue is
    // queried, since that query would make QPSQL drop their results.
    finishPendingFetches(m_connectionName, this);
    if (!loadCatalogue(table, error))
        return false;
    // A pending result of this dataset is given up before its statement runs again.
    dropSource();
    m_fetchError.clear();
    std::unique_ptr<RowSource> source = runStatement(db, m_sql, m_params, error);
    if (!source)
        return false;
    buildFields(source->columns(), table);
    if (!validateKeys(error)) {
        // The cursor is given up when the key columns do not fit the columns the statement
        // returned, and the previous rows stay in place.
        source->abandon();
        return false;
    }
    m_source = std::move(source);
    pendingCursors()[m_connectionName].append(this);
    m_store->reset(m_fields);
    m_view.clear();
    m_current = -1;
    if (m_master && !masterHasRow())
        dropSource(); // a detail of no master row stays empty whatever the statement says
    // The first page is read at once; a detail dropped above reads nothing and stays empty.
    appendFetched(m_pageSize);
    return true;
}

bool Dataset::fetchMore() {
    // Returns false only when no cursor remains, even if this call read no row.
    if (!m_source)
        return false;
    const int before = int(m_view.size());
    appendFetched(m_pageSize);
    if (int(m_view.size()) > before)
        emit rowsFetched(before, int(m_view.size()) - 1);
    return true;
}

void Dataset::fetchAll() {
    if (!m_source)
        return;
    const int before = int(m_view.size());
    // std::numeric_limits<int>::max() as count reads until the cursor ends or fails.
    appendFetched(std::numeric_limits<int>::max());
    if (int(m_view.size()) > before)
        emit rowsFetched(before, int(m_view.size()) - 1);
}

bool Dataset::fetchAll(QString* error) {
    m_fetchErrorsToCaller = true;
    // The flag is restored even when fetching throws, so later fetch errors are reported again.
    const auto reportAgain = qScopeGuard([this] { m_fetchErrorsToCaller = false; });
    fetchAll();
    if (m_fetchError.isEmpty())
        return true;
    *error = m_fetchError;
    return false;
}

// Reads up to count rows from the cursor into storage; rows join the view in statement order
// (filters and sorting fetch everything first, so the view is plain while rows trickle in).
void Dataset::appendFetched(int count) {
    if (!m_source)
        return;
    const int first = m_store->size();
    // The view stays in statement order only if it was built from all stored rows; a view changed
    // since then marks itself stale by keeping an older version.
    const bool clean = first == 0 || m_viewVersion == m_store->version();
    const int read = m_source->fetch(count, *m_store, m_fields);
    for (int slot = first; slot < first + read; ++slot)
        m_view.append(slot);
    if (clean) // still every row in statement order, as a rebuild would give it
        m_viewVersion = m_store->version();
    // Fewer rows than asked means the cursor ended or failed, and either way it is dropped; only a
    // failure leaves text in m_fetchError.
    if (read < count) {
        const QString error = m_source->error();
        dropSource();
        if (!error.isEmpty()) {
            m_fetchError = error;
            if (!m_fetchErrorsToCaller)
                reportError(error);
        }
    }
}

// --- navigation ---------------------------------------------------------------------------

int Dataset::recordCount() {
    // Counts the rows of the whole result, which reads the cursor to its end first.
    fetchAll();
    return int(m_view.size());
}

void Dataset::setCurrent(int row, bool force) {
    // An empty view always has no current row, whatever was asked.
    if (m_view.isEmpty())
        row = -1;
    const bool moved = row != m_current;
    m_current = row;
    if (!moved && !force)
        return;
    emit currentChanged(row);
    // The afterScroll hook runs only when the row moved or the call forced it.
    runHook(hooks.afterScroll, *this);
}

void Dataset::connectionLost() {
    // A dataset that has already read its whole result is not told, since it lost no rows.
    if (!m_source)
        return;
    dropSource();
    m_fetchError = tr("Legatura cu serverul de baze de date s-a intrerupt inainte ca toate randurile sa fie "
                      "citite. Reincarcati datele (Refresh).");
    reportError(m_fetchError);
}

bool Dataset::moveTo(int row) {
    if (!isOpen() || !checkBrowseMode())
        return false;
    // Pages are fetched until the row exists or the cursor ends; the target is then clamped to the
    // rows there are.
    while (row >= int(m_view.size()) && m_source)
        fetchMore();
    if (m_view.isEmpty())
        return false;
    const int target = std::clamp(row, 0, int(m_view.size()) - 1);
    // Like the classic record loop: bof after first() or a prior() at the top, eof after
    // last() or a next() past the bottom.
    m_bof = row <= 0;
    // Example: with 10 rows, next() from row 9 asks for row 10, stays on row 9, sets eof and
    // returns false.
    m_eof = row >= int(m_view.size());
    setCurrent(target);
    return target == row;
}

bool Dataset::first() {
    return moveTo(0);
}
bool Dataset::last() {
    fetchAll();
    const bool ok = moveTo(int(m_view.size()) - 1);
    // After last() eof is set whenever the move succeeded or there are no rows.
    m_eof = ok || m_view.isEmpty();
    return ok;
}
bool Dataset::prior() {
    return moveTo(m_current - 1);
}
bool Dataset::next() {
    return moveTo(m_current + 1);
}

bool Dataset::locate(const QVariantMap& values, Qt::CaseSensitivity cs) {
    QVector<QPair<int, QVariant>> wanted;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = fieldIndex(it.key());
        if (c < 0)
            return false;
        // Each wanted value is normalized to its field's kind before comparing; an unknown column
        // name fails the whole search.
        wanted.append({c, normalizeValue(it.value(), m_fields[c])});
    }
    for (int r = 0;; ++r) {
        // The search passes the end of the fetched rows by fetching the next page, and gives up
        // when no cursor remains.
        if (r >= int(m_view.size()) && !fetchMore())
            return false;
        if (r >= int(m_view.size()))
            continue;
        const int slot = m_view[r];
        const bool hit = std::all_of(wanted.begin(), wanted.end(), [&](const auto& w) {
            const QVariant v = cellAt(slot, w.first);
            // A null matches only a null, even where compareValues finds the two equal.
            return compareValues(v, w.second, cs) == 0 && v.isNull() == w.second.isNull();
        });
        if (hit)
            return moveTo(r);
    }
}

// --- values -------------------------------------------------------------------------------

const Field& Dataset::field(const QString& name) const {
    // An unknown name gives an empty Field that all callers share.
    static const Field none;
    const int i = fieldIndex(name);
    return i < 0 ? none : m_fields[i];
}

int Dataset::currentSlot() const {
    // -1 when there is no current row or it lies outside the view.
    return m_current >= 0 && m_current < int(m_view.size()) ? m_view[m_current] : -1;
}

QVariant Dataset::cellAt(int slot, int column) const {
    if (slot == m_editSlot)
        return m_editRow.value(column);
    return m_store->value(slot, column);
}

Dataset::Row Dataset::rowAt(int slot) const {
    return slot == m_editSlot ? m_editRow : m_store->values(slot);
}

QVariant Dataset::value(const QString& column) const {
    const int slot = currentSlot();
    const int c = fieldIndex(column);
    return (slot >= 0 && c >= 0) ? cellAt(slot, c) : QVariant();
}

QVariant Dataset::oldValue(const QString& column) const {
    const int c = fieldIndex(column);
    if (c < 0)
        return {};
    // While editing, the value from before the edit; otherwise the same as value().
    if (isEditing())
        return m_original.value(c);
    return value(column);
}

QVariant Dataset::fieldValue(int row, int column) const {
    if (row < 0 || row >= int(m_view.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    return cellAt(m_view[row], column);
}

bool Dataset::timestampParts(int row, int column, QDate* date, QTime* time) const {
    if (row < 0 || row >= int(m_view.size()) || column < 0 || column >= int(m_fields.size()) ||
        m_fields[column].kind != FieldKind::Timestamp)
        return false;
    const int slot = m_view[row];
    // The row being edited is read from m_editRow, and an invalid date-time returns false after
    // writing its parts.
    if (slot == m_editSlot) {
        const QDateTime t = m_editRow.value(column).toDateTime();
        *date = t.date();
        *time = t.time();
        return t.isValid();
    }
    return m_store->timestampParts(slot, column, date, time);
}

void Dataset::setState(DatasetState s) {
    // stateChanged is emitted only on a real change.
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

} // namespace platform
