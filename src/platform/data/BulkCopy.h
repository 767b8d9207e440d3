#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>
#include <string>
#include <string_view>

struct pg_conn;

namespace platform {

// PostgreSQL's bulk loader: COPY table (columns) FROM STDIN in text format, through the native
// connection's libpq handle. Rows are written field by field into a buffer that goes to the
// server in large pieces, so a load of a million rows costs no statement per row. Throws
// std::runtime_error with the server's text when the copy cannot start or the server refuses
// the data (the copy then leaves nothing in the table: it is one statement).
class BulkCopy {
public:
    BulkCopy(const QString& connectionName, const QString& table, const QStringList& columns);
    ~BulkCopy(); // a copy not finished is cancelled
    BulkCopy(const BulkCopy&) = delete;
    BulkCopy& operator=(const BulkCopy&) = delete;

    void addNull();
    void addText(std::string_view utf8);
    void endRow();
    // Sends the rest and ends the copy; returns the rows the server stored.
    long long finish();
    long long rowsSent() const { return m_rows; }

private:
    void field();
    void flush();
    [[noreturn]] void fail(const QString& what);

    pg_conn* m_conn = nullptr;
    std::string m_buffer;
    bool m_rowStarted = false;
    bool m_active = false;
    long long m_rows = 0;
};

} // namespace platform
