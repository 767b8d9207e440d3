#include "platform/data/Dataset.h"

#include "platform/data/Normalize.h"
#include "platform/data/SqlText.h"
#include "platform/ui/UiServices.h"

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
    const QList<Dataset*> pending = pendingCursors().value(connectionName);
    for (Dataset* d : pending)
        if (d != except)
            d->fetchAll();
}

Dataset::Dataset(const QString& connectionName, QObject* parent)
    : QObject(parent), m_connectionName(connectionName) {
    registerDecimalType();
}

Dataset::~Dataset() {
    pendingCursors()[m_connectionName].removeAll(this);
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
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].readOnly = readOnly || !m_catalogue.contains(column.toLower());
}

void Dataset::setRequired(const QString& column, bool required) {
    m_overrides[column.toLower()].required = required;
    if (const int i = fieldIndex(column); i >= 0)
        m_fields[i].required = required;
}

void Dataset::setMaxLength(const QString& column, int characters) {
    m_overrides[column.toLower()].size = characters;
    if (const int i = fieldIndex(column); i >= 0 && characters > 0)
        m_fields[i].size = characters;
}

void Dataset::reportError(const QString& text) {
    ui().error(text);
}

// --- life cycle ---------------------------------------------------------------------------

bool Dataset::open() {
    if (isOpen())
        return true;
    if (!execute())
        return false;
    setState(DatasetState::Browse);
    rebuildView();
    return true;
}

void Dataset::close() {
    if (!isOpen())
        return;
    cancel();
    pendingCursors()[m_connectionName].removeAll(this);
    m_query.reset();
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    m_bof = m_eof = true;
    setState(DatasetState::Inactive);
    emit viewReset();
    emit currentChanged(-1);
}

bool Dataset::requery() {
    if (!checkBrowseMode())
        return false;
    if (!execute()) {
        close();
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
    const QVariantList key = currentKey();
    const int oldRow = m_current;
    if (!execute()) {
        close();
        return false;
    }
    rebuildView();
    if (!goToKey(key) && !m_view.isEmpty())
        setCurrent(qMin(oldRow, int(m_view.size()) - 1), true);
    emit dataReloaded();
    return true;
}

// Runs the statement, builds the columns and fetches the first page. Leaves the old rows in
// place when it fails.
bool Dataset::execute() {
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    // Connections open on the first use of a dataset that names them.
    if (!db.isOpen() && !db.open()) {
        const QSqlError e = db.lastError();
        reportError(e.databaseText().isEmpty() ? e.text() : e.databaseText());
        return false;
    }
    QMap<QString, Field> table;
    finishPendingFetches(m_connectionName, this);
    if (!loadCatalogue(table))
        return false;
    QStringList names;
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(positionalSql(m_sql, &names))) {
        reportError(q->lastError().text());
        return false;
    }
    for (const QString& n : names)
        q->addBindValue(toSqlValue(m_params.value(n)));
    if (!q->exec()) {
        reportError(q->lastError().text());
        return false;
    }
    buildFields(q->record(), table);
    if (!validateKeys(table))
        return false;
    pendingCursors()[m_connectionName].removeAll(this);
    m_query = std::move(q);
    pendingCursors()[m_connectionName].append(this);
    m_rows.clear();
    m_view.clear();
    m_current = -1;
    if (m_master && !masterHasRow())
        m_query.reset(); // a detail of no master row stays empty whatever the statement says
    appendFetched(m_pageSize);
    return true;
}

bool Dataset::fetchMore() {
    if (!m_query)
        return false;
    const int before = int(m_view.size());
    appendFetched(m_pageSize);
    if (int(m_view.size()) > before)
        emit rowsFetched(before, int(m_view.size()) - 1);
    return true;
}

void Dataset::fetchAll() {
    if (!m_query)
        return;
    const int before = int(m_view.size());
    appendFetched(std::numeric_limits<int>::max());
    if (int(m_view.size()) > before)
        emit rowsFetched(before, int(m_view.size()) - 1);
}

// Reads up to count rows from the cursor into storage; rows join the view in statement order
// (filters and sorting fetch everything first, so the view is plain while rows trickle in).
void Dataset::appendFetched(int count) {
    if (!m_query)
        return;
    const int n = int(m_fields.size());
    QSqlQuery& q = *m_query;
    int read = 0;
    while (read < count && q.next()) {
        Row row(n);
        for (int c = 0; c < n; ++c)
            row[c] = normalizeValue(q.value(c), m_fields[c]);
        m_view.append(int(m_rows.size()));
        m_rows.append(std::move(row));
        ++read;
    }
    if (read < count) {
        const QSqlError err = q.lastError();
        pendingCursors()[m_connectionName].removeAll(this);
        m_query.reset();
        if (err.isValid())
            reportError(err.text());
    }
}

// --- navigation ---------------------------------------------------------------------------

int Dataset::recordCount() {
    fetchAll();
    return int(m_view.size());
}

void Dataset::setCurrent(int row, bool force) {
    if (m_view.isEmpty())
        row = -1;
    const bool moved = row != m_current;
    m_current = row;
    if (!moved && !force)
        return;
    emit currentChanged(row);
    if (hooks.afterScroll)
        hooks.afterScroll(*this);
}

bool Dataset::moveTo(int row) {
    if (!isOpen() || !checkBrowseMode())
        return false;
    for (const auto& d : std::as_const(m_details))
        if (d && !d->checkBrowseMode())
            return false;
    while (row >= int(m_view.size()) && m_query)
        fetchMore();
    if (m_view.isEmpty())
        return false;
    const int target = std::clamp(row, 0, int(m_view.size()) - 1);
    // Like the classic record loop: bof after first() or a prior() at the top, eof after
    // last() or a next() past the bottom.
    m_bof = row <= 0;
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
        wanted.append({c, normalizeValue(it.value(), m_fields[c])});
    }
    for (int r = 0;; ++r) {
        if (r >= int(m_view.size()) && !fetchMore())
            return false;
        if (r >= int(m_view.size()))
            continue;
        const Row& row = m_rows[m_view[r]];
        const bool hit = std::all_of(wanted.begin(), wanted.end(), [&](const auto& w) {
            return compareValues(row[w.first], w.second, cs) == 0 &&
                   row[w.first].isNull() == w.second.isNull();
        });
        if (hit)
            return moveTo(r);
    }
}

// --- values -------------------------------------------------------------------------------

const Field& Dataset::field(const QString& name) const {
    static const Field none;
    const int i = fieldIndex(name);
    return i < 0 ? none : m_fields[i];
}

const Dataset::Row* Dataset::currentRowData() const {
    if (m_current < 0 || m_current >= int(m_view.size()))
        return nullptr;
    return &m_rows[m_view[m_current]];
}

QVariant Dataset::value(const QString& column) const {
    const Row* row = currentRowData();
    const int c = fieldIndex(column);
    return (row && c >= 0) ? row->at(c) : QVariant();
}

QVariant Dataset::oldValue(const QString& column) const {
    const int c = fieldIndex(column);
    if (c < 0)
        return {};
    if (isEditing())
        return m_original.value(c);
    return value(column);
}

QVariant Dataset::fieldValue(int row, int column) const {
    if (row < 0 || row >= int(m_view.size()) || column < 0 || column >= int(m_fields.size()))
        return {};
    return m_rows[m_view[row]].at(column);
}

void Dataset::setState(DatasetState s) {
    if (s == m_state)
        return;
    m_state = s;
    emit stateChanged(s);
}

} // namespace platform
