/*
 * Reads the current row's cells of an ODBC statement with SQLGetData, called through function
 * pointers found in the driver manager library the process has already loaded. open() returns an
 * object only when both functions were found. read() chooses a C type from each column's SQL type;
 * fixed-size values come in one call, everything else through readLong in pieces. Any failed call
 * goes through fail(), which keeps the first diagnostic message for error().
 */
#include "platform/data/OdbcCells.h"

#include <QDateTime>

#include <dlfcn.h>
#include <sql.h>
#include <sqlext.h>

namespace platform {

namespace {

using GetData = SQLRETURN (*)(SQLHSTMT, SQLUSMALLINT, SQLSMALLINT, SQLPOINTER, SQLLEN, SQLLEN*);
using GetDiagRec = SQLRETURN (*)(SQLSMALLINT, SQLHANDLE, SQLSMALLINT, SQLWCHAR*, SQLINTEGER*, SQLWCHAR*,
                                 SQLSMALLINT, SQLSMALLINT*);

// The driver manager's functions, taken from the copy the QODBC plugin loaded: the program does
// not load ODBC before a window needs it.
struct DriverManager {
    GetData getData = nullptr;
    GetDiagRec getDiagRec = nullptr;

    DriverManager() {
        // RTLD_NOLOAD only finds a library that is already loaded and never loads one. When it is
        // absent, both pointers stay null and usable() is false.
        void* lib = dlopen("libodbc.so.2", RTLD_NOW | RTLD_NOLOAD);
        if (!lib)
            return;
        getData = reinterpret_cast<GetData>(dlsym(lib, "SQLGetData"));
        getDiagRec = reinterpret_cast<GetDiagRec>(dlsym(lib, "SQLGetDiagRecW"));
    }
    bool usable() const { return getData && getDiagRec; }
};

const DriverManager& driverManager() {
    // Looked up once, on first use, and shared by every OdbcCells.
    static const DriverManager manager;
    return manager;
}

// Buffer size in UTF-16 units, so one piece is 4096 bytes.
constexpr int kPieceChars = 2048;

} // namespace

std::unique_ptr<OdbcCells> OdbcCells::open(void* stmt, QVector<int> sqlTypes) {
    if (!stmt || !driverManager().usable())
        return nullptr;
    return std::unique_ptr<OdbcCells>(new OdbcCells(stmt, std::move(sqlTypes)));
}

OdbcCells::OdbcCells(void* stmt, QVector<int> sqlTypes)
    : m_stmt(stmt), m_types(std::move(sqlTypes)), m_buffer(kPieceChars) {}

bool OdbcCells::fail() {
    SQLWCHAR state[6] = {}, message[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    driverManager().getDiagRec(SQL_HANDLE_STMT, m_stmt, 1, state, &native, message, 512, &length);
    // The length is capped at 511 units to stay inside the message buffer.
    m_error = QString::fromUtf16(reinterpret_cast<const char16_t*>(message), qMin<int>(length, 511));
    if (m_error.isEmpty())
        m_error = QStringLiteral("Driverul ODBC nu a putut citi valoarea.");
    // Always false, so callers can return fail() directly.
    return false;
}

bool OdbcCells::read(int column, QVariant* value) {
    const auto get = driverManager().getData;
    // Columns here count from 0, while ODBC columns count from 1.
    const SQLUSMALLINT c = SQLUSMALLINT(column + 1);
    SQLLEN indicator = 0;
    SQLRETURN r = SQL_SUCCESS;
    switch (m_types[column]) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER: {
        SQLINTEGER v = 0;
        // All the small integer types, bits included, are read as a 32-bit signed int.
        r = get(m_stmt, c, SQL_C_SLONG, &v, 0, &indicator);
        *value = QVariant(int(v));
        break;
    }
    case SQL_BIGINT: {
        SQLBIGINT v = 0;
        r = get(m_stmt, c, SQL_C_SBIGINT, &v, 0, &indicator);
        *value = QVariant(qlonglong(v));
        break;
    }
    case SQL_DATE:
    case SQL_TYPE_DATE: {
        SQL_DATE_STRUCT d{};
        r = get(m_stmt, c, SQL_C_TYPE_DATE, &d, 0, &indicator);
        *value = QDate(d.year, d.month, d.day);
        break;
    }
    case SQL_TIME:
    case SQL_TYPE_TIME: {
        SQL_TIME_STRUCT t{};
        r = get(m_stmt, c, SQL_C_TYPE_TIME, &t, 0, &indicator);
        *value = QTime(t.hour, t.minute, t.second);
        break;
    }
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: {
        SQL_TIMESTAMP_STRUCT t{};
        r = get(m_stmt, c, SQL_C_TYPE_TIMESTAMP, &t, 0, &indicator);
        *value = QDateTime(QDate(t.year, t.month, t.day),
                           QTime(t.hour, t.minute, t.second, int(t.fraction / 1000000)));
        break;
    }
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY:
        return readLong(column, false, value);
    default:
        return readLong(column, true, value);
    }
    if (!SQL_SUCCEEDED(r))
        return fail();
    // The indicator is checked after the value is built, so a null overrides the value made from
    // the zeroed struct.
    if (indicator == SQL_NULL_DATA)
        *value = QVariant();
    return true;
}

// A long value comes in pieces: each call returns what fits and says how much is left. A text
// piece ends in a NUL, a piece of bytes does not.
bool OdbcCells::readLong(int column, bool text, QVariant* value) {
    QString chars(0, Qt::Uninitialized);
    QByteArray bytes(0, Qt::Uninitialized);
    const SQLLEN size = SQLLEN(m_buffer.size() * sizeof(char16_t));
    // For text, one char16_t of the buffer is kept for the terminating NUL the driver writes, so
    // each piece holds at most 2047 characters.
    const SQLLEN room = text ? size - SQLLEN(sizeof(char16_t)) : size;
    for (;;) {
        SQLLEN indicator = 0;
        const SQLRETURN r =
            driverManager().getData(m_stmt, SQLUSMALLINT(column + 1), text ? SQL_C_WCHAR : SQL_C_BINARY,
                                    m_buffer.data(), size, &indicator);
        // SQL_NO_DATA means every piece was already read. On the very first call it leaves an
        // empty text or byte array.
        if (r == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(r))
            return fail();
        if (indicator == SQL_NULL_DATA) {
            *value = QVariant();
            return true;
        }
        // Truncation is signalled as success with info, together with a total that is unknown or
        // larger than the room. Trace for 5000 characters: the first two calls take 2047
        // characters each. The third reports 1812 bytes, which fits, and ends the loop with 5000
        // characters in all.
        const bool more = r == SQL_SUCCESS_WITH_INFO && (indicator == SQL_NO_TOTAL || indicator > room);
        const SQLLEN got = more ? room : indicator;
        if (text)
            chars.append(QStringView(m_buffer.constData(), got / SQLLEN(sizeof(char16_t))));
        else
            bytes.append(reinterpret_cast<const char*>(m_buffer.constData()), got);
        if (!more)
            break;
    }
    *value = text ? QVariant(chars) : QVariant(bytes);
    return true;
}

} // namespace platform
