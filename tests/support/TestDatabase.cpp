/*
 * Gives each fixture its own PostgreSQL database. The constructor clones a template through one
 * shared admin connection, and the destructor drops the clone with FORCE so that sessions still
 * open on it do not block the drop. Host, port and template name come from environment variables
 * with local defaults. exec and scalar reuse one named connection per clone and open it on first
 * use. An SQL error aborts the whole run through qFatal rather than failing just one test.
 */
#include "TestDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace test {

namespace {
// An unset variable and an empty one both fall back to the default.
QString env(const char* name, const QString& fallback) {
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}
QString templateName() {
    return env("RUVAZUR_TEST_TEMPLATE", "ruvazur_template");
}
} // namespace

QString TestDatabase::host() {
    return env("RUVAZUR_TEST_PGHOST", "127.0.0.1");
}
QString TestDatabase::port() {
    return env("RUVAZUR_TEST_PGPORT", "5432");
}

QSqlDatabase TestDatabase::admin() {
    const QString name = "test-admin";
    // The admin connection is opened once per process and then reused by its name.
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name);
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
    db.setHostName(host());
    db.setPort(port().toInt());
    db.setDatabaseName("postgres");
    db.setUserName("zelto");
    db.setPassword("vaprik");
    if (!db.open())
        qFatal("test database server unreachable on port %s: %s (run the tests through scripts/test.sh)",
               qPrintable(port()), qPrintable(db.lastError().text()));
    return db;
}

TestDatabase::TestDatabase() {
    // Sixteen hex characters from a UUID follow "t_", so the name is unique per clone and valid as
    // an unquoted identifier.
    m_name = "t_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
    QSqlQuery q(admin());
    // CREATE DATABASE takes no bind parameters, so both names are formatted into the statement.
    if (!q.exec(QString("CREATE DATABASE %1 TEMPLATE %2").arg(m_name, templateName())))
        qFatal("cannot clone the template database: %s", qPrintable(q.lastError().text()));
}

TestDatabase::~TestDatabase() {
    QSqlQuery q(admin());
    q.exec(QString("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
}

QSqlDatabase TestDatabase::connect(const QString& connectionName) const {
    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", connectionName);
    db.setHostName(host());
    db.setPort(port().toInt());
    db.setDatabaseName(m_name);
    db.setUserName("zelto");
    db.setPassword("vaprik");
    if (!db.open())
        qFatal("cannot open %s: %s", qPrintable(m_name), qPrintable(db.lastError().text()));
    return db;
}

void TestDatabase::exec(const QString& sql) const {
    const QString cn = "test-exec-" + m_name;
    {
        // The connection name is derived from the clone's name, so each clone has one connection,
        // shared by exec and scalar.
        QSqlDatabase db = QSqlDatabase::contains(cn) ? QSqlDatabase::database(cn) : connect(cn);
        QSqlQuery q(db);
        if (!q.exec(sql))
            qFatal("test SQL failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    }
}

QVariant TestDatabase::scalar(const QString& sql) const {
    const QString cn = "test-exec-" + m_name;
    QSqlDatabase db = QSqlDatabase::contains(cn) ? QSqlDatabase::database(cn) : connect(cn);
    QSqlQuery q(db);
    // Both a failed query and a query with no rows abort, so a lookup that may find nothing must
    // wrap itself, for example in coalesce.
    if (!q.exec(sql) || !q.next())
        qFatal("test SQL failed: %s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
    return q.value(0);
}

} // namespace test
