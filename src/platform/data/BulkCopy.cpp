/*
 * Streams rows to one PostgreSQL COPY FROM STDIN statement over the libpq handle of a named Qt
 * connection. The constructor drains the connection's pending cursors, reopens it when it is known
 * dead and starts the COPY. Callers then give each row's fields with addNull and addText, then
 * endRow, and call finish once at the end. Rows gather as COPY text in m_buffer and go to the
 * server each time it reaches kChunk bytes. A BulkCopy destroyed before finish ends the copy with
 * an error, so the statement stores nothing.
 */
#include "BulkCopy.h"

#include "Connection.h"
#include "Dataset.h"
#include "SqlText.h"

#include <QSqlDatabase>

#include <libpq-fe.h>

namespace platform {

namespace {
// Buffer size in bytes that triggers a send; a buffer can exceed it by at most the row just ended.
const std::size_t kChunk = 1 << 20;

QString serverText(pg_conn* conn) {
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}
} // namespace

BulkCopy::BulkCopy(const QString& connectionName, const QString& table, const QStringList& columns) {
    // The COPY is a statement on the same connection, and QPSQL would discard the results other
    // datasets are still reading, so those are read to the end first.
    finishPendingFetches(connectionName);
    reopenIfKnownDead(connectionName);
    m_conn = pgHandle(QSqlDatabase::database(connectionName));
    if (!m_conn)
        throw std::runtime_error("Conexiunea " + connectionName.toStdString() +
                                 " nu este o conexiune PostgreSQL.");
    // Table and column names are quoted as identifiers before they go into the statement text.
    QStringList quoted;
    for (const QString& c : columns)
        quoted << quotedIdentifier(c);
    const QString sql = QString("COPY %1 (%2) FROM STDIN").arg(quotedIdentifier(table), quoted.join(", "));
    PGresult* res = PQexec(m_conn, sql.toUtf8().constData());
    // The server accepts data only once the result is PGRES_COPY_IN; any other result means the
    // statement was refused, and its text becomes the exception.
    const bool started = PQresultStatus(res) == PGRES_COPY_IN;
    PQclear(res);
    if (!started)
        fail(serverText(m_conn));
    m_active = true;
    m_buffer.reserve(kChunk + 4096);
}

BulkCopy::~BulkCopy() {
    if (!m_active)
        return;
    // An error message passed to PQputCopyEnd makes the server abort the COPY; the results are
    // then drained so the connection can run statements again.
    PQputCopyEnd(m_conn, "anulat");
    while (PGresult* res = PQgetResult(m_conn))
        PQclear(res);
}

void BulkCopy::fail(const QString& what) {
    throw std::runtime_error(what.toStdString());
}

void BulkCopy::field() {
    // Every field after a row's first is preceded by a tab.
    if (m_rowStarted)
        m_buffer.push_back('\t');
    m_rowStarted = true;
}

void BulkCopy::addNull() {
    field();
    // \N is COPY's null marker in text format.
    m_buffer.append("\\N");
}

// Text format: backslash, tab, newline and carriage return are escaped.
void BulkCopy::addText(std::string_view utf8) {
    field();
    for (const char ch : utf8) {
        switch (ch) {
        case '\\':
            m_buffer.append("\\\\");
            break;
        case '\t':
            m_buffer.append("\\t");
            break;
        case '\n':
            m_buffer.append("\\n");
            break;
        case '\r':
            m_buffer.append("\\r");
            break;
        default:
            m_buffer.push_back(ch);
        }
    }
}

void BulkCopy::endRow() {
    m_buffer.push_back('\n');
    m_rowStarted = false;
    ++m_rows;
    // A flush happens only at row ends, so a piece sent to the server never ends inside a row.
    if (m_buffer.size() >= kChunk)
        flush();
}

void BulkCopy::flush() {
    if (m_buffer.empty())
        return;
    if (PQputCopyData(m_conn, m_buffer.data(), int(m_buffer.size())) != 1)
        fail(serverText(m_conn));
    m_buffer.clear();
}

long long BulkCopy::finish() {
    flush();
    // Cleared before ending, so that if ending throws, the destructor does not cancel a copy that
    // has already ended.
    m_active = false;
    if (PQputCopyEnd(m_conn, nullptr) != 1)
        fail(serverText(m_conn));
    QString error;
    long long stored = 0;
    // Every result is read and cleared; the row count comes from the COMMAND_OK result and only
    // the first error is kept.
    while (PGresult* res = PQgetResult(m_conn)) {
        if (PQresultStatus(res) == PGRES_COMMAND_OK)
            stored = QString::fromLatin1(PQcmdTuples(res)).toLongLong();
        else if (error.isEmpty())
            error = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        PQclear(res);
    }
    if (!error.isEmpty())
        fail(error);
    return stored;
}

} // namespace platform
