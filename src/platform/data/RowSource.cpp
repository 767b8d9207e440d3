#include "platform/data/RowSource.h"

#include "platform/data/Connection.h"
#include "platform/data/Decimal.h"
#include "platform/data/Normalize.h"
#include "platform/data/OdbcCells.h"
#include "platform/data/RowStore.h"
#include "platform/data/SqlText.h"

#include <QDateTime>
#include <QPointer>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <libpq-events.h>
#include <libpq-fe.h>

namespace platform {

namespace {

// --- any driver: a forward-only QSqlQuery ------------------------------------------------

class QueryRowSource : public RowSource {
public:
    QueryRowSource(std::unique_ptr<QSqlQuery> q, const QString& driverName)
        : m_q(std::move(q)), m_driverName(driverName) {
        if (driverName == "QODBC")
            m_cells = odbcCells(*m_q);
    }

    QVector<Field> columns() const override {
        const QSqlRecord record = m_q->record();
        QVector<Field> out;
        for (int i = 0; i < record.count(); ++i)
            out.append(fieldFromDriver(record.field(i), m_driverName));
        return out;
    }

    int fetch(int count, RowStore& store, const QVector<Field>& fields) override {
        const int n = int(fields.size());
        RowStore::Values row(n);
        int read = 0;
        QVariant cell;
        while (read < count && m_q->next()) {
            for (int c = 0; c < n; ++c) {
                if (!m_cells)
                    cell = m_q->value(c);
                else if (!m_cells->read(c, &cell)) {
                    m_error = m_cells->error();
                    return read;
                }
                row[c] = normalizeValue(cell, fields[c]);
            }
            store.append(row);
            ++read;
        }
        if (read < count && m_q->lastError().isValid())
            m_error = m_q->lastError().text();
        return read;
    }

    QString error() const override { return m_error; }
    void abandon() override {
        m_cells.reset();
        m_q.reset();
    }

private:
    // The statement's cells read from its handle, past the driver's per-cell work.
    static std::unique_ptr<OdbcCells> odbcCells(const QSqlQuery& q) {
        const QVariant handle = q.result()->handle();
        // Qt 6 names the handle's type void*, Qt 5 named it SQLHANDLE.
        if (qstrcmp(handle.typeName(), "void*") != 0 && qstrcmp(handle.typeName(), "SQLHANDLE") != 0)
            return nullptr;
        const QSqlRecord record = q.record();
        QVector<int> types;
        for (int i = 0; i < record.count(); ++i)
            types.append(record.field(i).typeID());
        return OdbcCells::open(*static_cast<void* const*>(handle.constData()), types);
    }

    std::unique_ptr<QSqlQuery> m_q;
    QString m_driverName;
    std::unique_ptr<OdbcCells> m_cells;
    QString m_error;
};

// --- native PostgreSQL: libpq in single-row mode -----------------------------------------

// A parameter as the server's text input; null stays null.
QByteArray pgText(const QVariant& v, bool* isNull) {
    *isNull = v.isNull() || !v.isValid();
    if (*isNull)
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toString().toLatin1();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? "true" : "false";
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QDate:
        *isNull = !v.toDate().isValid();
        return v.toDate().toString(Qt::ISODate).toLatin1();
    case QMetaType::QTime:
        *isNull = !v.toTime().isValid();
        return v.toTime().toString(Qt::ISODateWithMs).toLatin1();
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        *isNull = !dt.isValid();
        QString text = dt.toString("yyyy-MM-dd HH:mm:ss.zzz");
        if (dt.timeSpec() != Qt::LocalTime) {
            const int offset = dt.offsetFromUtc();
            text += QString::asprintf("%c%02d:%02d", offset < 0 ? '-' : '+', qAbs(offset) / 3600,
                                      qAbs(offset) % 3600 / 60);
        }
        return text.toLatin1();
    }
    case QMetaType::QByteArray:
        return "\\x" + v.toByteArray().toHex();
    default:
        return v.toString().toUtf8();
    }
}

// The type a parameter is sent as: numbers, booleans and bytes as what they are (as the other
// driver's literals would be), texts, dates and times left for the server to infer from where
// they stand.
Oid pgType(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return 1700;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return 16;
    case QMetaType::Int:
    case QMetaType::Short:
        return 23;
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return 20;
    case QMetaType::Double:
    case QMetaType::Float:
        return 701;
    case QMetaType::QByteArray:
        return 17;
    default:
        return 0;
    }
}

// --- what the driver did on a connection since it last let go of its statement ----------

// Calls of ours into libpq on a connection the driver shares; results they make are not the
// driver's.
thread_local int t_ownCalls = 0;

struct OwnCall {
    OwnCall() { ++t_ownCalls; }
    ~OwnCall() { --t_ownCalls; }
    OwnCall(const OwnCall&) = delete;
    OwnCall& operator=(const OwnCall&) = delete;
};

// The driver's results still alive on a connection: a query of the driver that holds one
// may still read its statement to the end. Kept until both the connection and its results
// are gone.
struct DriverUse {
    int live = 0;
    bool known = false; // results from before counting began are not counted
    bool closed = false;
};

void release(DriverUse* use) {
    if (use->closed && use->live == 0)
        delete use;
}

int countDriverResults(PGEventId event, void* info, void*) {
    switch (event) {
    case PGEVT_REGISTER: {
        PGconn* conn = static_cast<PGEventRegister*>(info)->conn;
        return PQsetInstanceData(conn, countDriverResults, new DriverUse);
    }
    case PGEVT_CONNDESTROY: {
        auto* use = static_cast<DriverUse*>(
            PQinstanceData(static_cast<PGEventConnDestroy*>(info)->conn, countDriverResults));
        if (use) {
            use->closed = true;
            release(use);
        }
        return 1;
    }
    case PGEVT_RESULTCREATE: {
        const auto* created = static_cast<PGEventResultCreate*>(info);
        auto* use = static_cast<DriverUse*>(PQinstanceData(created->conn, countDriverResults));
        if (t_ownCalls == 0 && use && PQresultSetInstanceData(created->result, countDriverResults, use))
            ++use->live;
        return 1;
    }
    case PGEVT_RESULTDESTROY:
        if (auto* use = static_cast<DriverUse*>(
                PQresultInstanceData(static_cast<PGEventResultDestroy*>(info)->result, countDriverResults))) {
            --use->live;
            release(use);
        }
        return 1;
    default:
        return 1;
    }
}

// The connection's count of the driver's live results, counting from the first time it is
// asked; nullptr when libpq cannot count them.
DriverUse* driverUse(PGconn* conn) {
    if (auto* use = static_cast<DriverUse*>(PQinstanceData(conn, countDriverResults)))
        return use;
    PQregisterEventProc(conn, countDriverResults, "ruvazur-driver-results", nullptr);
    return static_cast<DriverUse*>(PQinstanceData(conn, countDriverResults));
}

QString resultError(const PGresult* r, PGconn* conn) {
    const char* text = r ? PQresultErrorMessage(r) : PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// Rows arrive one result per row (single-row mode), and the result ends with a last, empty
// one. Should a result come whole instead, its rows are taken all the same.
class PgRowSource : public RowSource {
public:
    PgRowSource(QSqlDriver* driver, PGconn* conn, PGresult* first) : m_driver(driver), m_conn(conn) {
        for (int c = 0; c < PQnfields(first); ++c) {
            m_columns.append(fieldFromPgColumn(QString::fromUtf8(PQfname(first, c)), int(PQftype(first, c)),
                                               PQfsize(first, c), PQfmod(first, c)));
            m_types.append(PQftype(first, c));
        }
        take(first);
    }
    ~PgRowSource() override { abandon(); }

    QVector<Field> columns() const override { return m_columns; }

    int fetch(int count, RowStore& store, const QVector<Field>&) override {
        const OwnCall own;
        int read = 0;
        while (read < count && m_pending) {
            if (m_row < PQntuples(m_pending)) {
                store.beginRow();
                for (int c = 0; c < int(m_types.size()); ++c)
                    store.addText(PQgetisnull(m_pending, m_row, c) ? nullptr
                                                                   : PQgetvalue(m_pending, m_row, c),
                                  PQgetlength(m_pending, m_row, c));
                store.endRow();
                ++m_row;
                ++read;
                continue;
            }
            PQclear(m_pending);
            m_pending = nullptr;
            if (m_final)
                finish();
            else if (connected())
                next();
            else
                m_error = QStringLiteral(
                    "Conexiunea cu serverul a fost inchisa inainte ca randurile sa fie citite.");
        }
        return read;
    }

    QString error() const override { return m_error; }

    void abandon() override {
        const OwnCall own;
        if (!connected() || PQstatus(m_conn) != CONNECTION_OK) {
            m_conn = nullptr;
            PQclear(m_pending);
            m_pending = nullptr;
            return;
        }
        if (m_pending && !m_final) {
            // The server would go on sending every remaining row: stop it, then read what
            // was already on its way.
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char buffer[256];
                PQcancel(cancel, buffer, sizeof buffer);
                PQfreeCancel(cancel);
            }
        }
        PQclear(m_pending);
        m_pending = nullptr;
        finish();
    }

private:
    // Whether the connection the result came on is still open: code may close it while rows
    // are pending (at the end of the program, for one), and a closed one must not be touched.
    bool connected() {
        if (m_conn && !(m_driver && m_driver->isOpen() && pgHandle(m_driver) == m_conn))
            m_conn = nullptr;
        return m_conn != nullptr;
    }

    void take(PGresult* r) {
        m_pending = r;
        m_row = 0;
        m_final = PQresultStatus(r) != PGRES_SINGLE_TUPLE;
    }

    // Another statement ran on the connection without letting the pending datasets finish
    // first: the rest of our result is gone, and what comes now is not ours.
    bool lost(PGresult* r) const {
        if (PQnfields(r) != int(m_types.size()))
            return true;
        for (int c = 0; c < PQnfields(r); ++c)
            if (PQftype(r, c) != m_types[c])
                return true;
        return false;
    }

    // The next row, or the end of the result, or an error.
    void next() {
        PGresult* r = PQgetResult(m_conn);
        const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (!r || ((status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK) && lost(r))) {
            PQclear(r);
            m_error =
                QStringLiteral("Rezultatul interogarii a fost pierdut: o alta comanda a rulat pe aceeasi "
                               "conexiune inainte ca randurile sa fie citite.");
            m_conn = nullptr;
            return;
        }
        if (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK)
            return take(r);
        m_error = resultError(r, m_conn);
        PQclear(r);
        finish();
    }

    void finish() {
        if (!connected())
            return;
        while (PGresult* r = PQgetResult(m_conn))
            PQclear(r);
        m_conn = nullptr;
    }

    QPointer<QSqlDriver> m_driver;
    PGconn* m_conn;
    PGresult* m_pending = nullptr;
    int m_row = 0;
    bool m_final = true; // m_pending is the result's last part
    QVector<Field> m_columns;
    QVector<Oid> m_types;
    QString m_error;
};

std::unique_ptr<RowSource> runPg(const QSqlDatabase& db, PGconn* conn, const QString& sql,
                                 const QVariantMap& params, QString* error) {
    // The driver reads any result it still holds to the end before its next statement, and
    // when a query of its own finishes, so it must not hold one while ours is pending: an empty
    // statement of its own, finished at once, leaves it with none. A driver holding no result
    // has nothing to finish, and is spared the round trip.
    DriverUse* use = driverUse(conn);
    if (!use || !use->known || use->live > 0) {
        QSqlQuery reset(db);
        reset.exec(QStringLiteral(";"));
    }
    if (use)
        use->known = true;
    const OwnCall own;
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);

    QStringList names;
    const QByteArray text = numberedSql(sql, &names).toUtf8();
    QVector<QByteArray> values(names.size());
    QVector<const char*> pointers(names.size());
    QVector<Oid> types(names.size());
    for (int i = 0; i < names.size(); ++i) {
        bool isNull = false;
        const QVariant v = params.value(names[i]);
        values[i] = pgText(v, &isNull);
        pointers[i] = isNull ? nullptr : values[i].constData();
        types[i] = isNull ? 0 : pgType(v);
    }
    if (!PQsendQueryParams(conn, text.constData(), int(names.size()), types.constData(), pointers.constData(),
                           nullptr, nullptr, 0)) {
        *error = resultError(nullptr, conn);
        return nullptr;
    }
    PQsetSingleRowMode(conn);
    PGresult* first = PQgetResult(conn);
    const ExecStatusType status = first ? PQresultStatus(first) : PGRES_FATAL_ERROR;
    if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        *error = resultError(first, conn);
        PQclear(first);
        while (PGresult* r = PQgetResult(conn))
            PQclear(r);
        return nullptr;
    }
    return std::make_unique<PgRowSource>(db.driver(), conn, first);
}

} // namespace

std::unique_ptr<RowSource> runStatement(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                                        QString* error) {
    // A closed or broken connection is left to the driver, which reports it in its words.
    if (PGconn* conn = pgHandle(db); conn && PQstatus(conn) == CONNECTION_OK)
        return runPg(db, conn, sql, params, error);

    QStringList names;
    auto q = std::make_unique<QSqlQuery>(db);
    q->setForwardOnly(true);
    q->setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q->prepare(positionalSql(sql, &names))) {
        *error = q->lastError().text();
        return nullptr;
    }
    for (const QString& n : names)
        q->addBindValue(toSqlValue(params.value(n)));
    if (!q->exec()) {
        *error = q->lastError().text();
        return nullptr;
    }
    return std::make_unique<QueryRowSource>(std::move(q), db.driverName());
}

} // namespace platform
