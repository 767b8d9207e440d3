#pragma once

// Internal to Dataset: the cells of the row an ODBC statement has just fetched, read straight
// from the statement's handle. The values have the types the QODBC driver gives (texts and
// numerics as text, whole numbers, dates and times, bytes), without its per-cell bookkeeping
// and without a trip through the locale's character set for numerics.

#include <QString>
#include <QVariant>
#include <QVector>

#include <memory>

namespace platform {

class OdbcCells {
public:
    // stmt: the driver's statement handle; sqlTypes: each column's ODBC SQL type. nullptr when
    // the ODBC driver manager is not loaded (then the driver reads the cells).
    static std::unique_ptr<OdbcCells> open(void* stmt, QVector<int> sqlTypes);

    // Column `column` (from 0) of the current row; false, with error(), on a driver error.
    bool read(int column, QVariant* value);
    QString error() const { return m_error; }

private:
    OdbcCells(void* stmt, QVector<int> sqlTypes);
    bool readLong(int column, bool text, QVariant* value);
    bool fail();

    void* m_stmt;
    QVector<int> m_types;
    QVector<char16_t> m_buffer;
    QString m_error;
};

} // namespace platform
