/*
 * Sets up what every platform test shares. The constructor installs the scripted UI, builds the
 * two tables in the test database, and opens that database under a QPSQL connection and a QODBC
 * connection, both set to high numerical precision. reset() then puts t_item back to three known
 * rows before each test. other() opens a second session only when a test first asks for one. The
 * destructor closes and removes every connection name the fixture may have created.
 */
#include "Fixture.h"

#include <QSqlError>
#include <QTest>

namespace test {

namespace {
// t_line rows are removed with their item because of ON DELETE CASCADE. The CHECK on price rejects
// negative amounts at the database, whatever the client sends.
const char* schema = R"(
CREATE TABLE t_item (
    id serial PRIMARY KEY,
    code varchar(10) NOT NULL UNIQUE,
    name text,
    price numeric(18,2) DEFAULT 0 CHECK (price >= 0),
    qty float8,
    active boolean NOT NULL DEFAULT true,
    made date,
    stamp timestamp,
    big int8,
    units int);
CREATE TABLE t_line (
    id serial PRIMARY KEY,
    item_id int NOT NULL REFERENCES t_item ON DELETE CASCADE,
    nr int NOT NULL DEFAULT 1,
    val numeric(18,2));
)";
} // namespace

PlatformFixture::PlatformFixture() {
    // The scripted UI is installed before anything can show a message, so tests can read and
    // answer every dialog through ui.
    ui = ScriptedUi::install();
    db.exec(schema);
    QSqlDatabase pg = db.connect("pgConn");
    // HighPrecision makes Qt hand numeric values back as text rather than doubles, so
    // numeric(18,2) amounts such as 0.30 reach the program unrounded.
    pg.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The ODBC connection reaches the same cloned database as pgConn. Host, port and database name
    // come from TestDatabase, so both drivers see the same rows.
    QSqlDatabase odbc = QSqlDatabase::addDatabase("QODBC", "conZELTO");
    odbc.setDatabaseName(QString("DRIVER={PostgreSQL Unicode};SERVER=%1;PORT=%2;DATABASE=%3;UID=zelto;"
                                 "PWD=vaprik;BoolsAsChar=0;TextAsLongVarchar=1;UnknownsAsLongVarchar=0;"
                                 "MaxVarcharSize=255;UseDeclareFetch=0;Fetch=100;LFConversion=0;"
                                 "CommLog=0;Debug=0")
                             .arg(TestDatabase::host(), TestDatabase::port(), db.name()));
    odbc.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Without this second driver the tests cannot run, so a failed open stops the whole process
    // with the driver's error text.
    if (!odbc.open())
        qFatal("ODBC connection failed: %s", qPrintable(odbc.lastError().text()));
}

PlatformFixture::~PlatformFixture() {
    // database(n, false) does not open a connection, and a name that was never added gives an
    // invalid handle whose close does nothing, so the loop is harmless for "other" when it was
    // never created.
    for (const QString& n : {QString("pgConn"), QString("conZELTO"), QString("other")}) {
        QSqlDatabase::database(n, false).close();
        QSqlDatabase::removeDatabase(n);
    }
}

void PlatformFixture::reset() {
    // RESTART IDENTITY starts the serial ids again at 1, so A1, B2 and C3 get ids 1, 2 and 3 in
    // every test. CASCADE lets t_item be emptied despite the foreign key from t_line.
    db.exec("TRUNCATE t_line, t_item RESTART IDENTITY CASCADE");
    // PostgreSQL adds 0.1 + 0.2 as numeric, so B2's price is exactly 0.30. A1's big value,
    // 9000000000, does not fit in 32 bits. B2 leaves the nullable columns null.
    db.exec("INSERT INTO t_item (code, name, price, qty, active, made, stamp, big) VALUES "
            "('A1', 'Ulei motor', 10.50, 1.5, true, '2024-03-01', '2024-03-01 10:20:30', 9000000000),"
            "('B2', 'Filtru aer', 0.1 + 0.2, 2, false, NULL, NULL, NULL),"
            "('C3', 'Bujie', 7, NULL, true, '2024-12-31', NULL, -5)");
    // Clears what the scripted UI recorded, so a test only sees the messages it caused itself.
    ui->clear();
}

QSqlDatabase PlatformFixture::other() {
    // Reuses the registered session, so repeated calls in one test share one connection. The
    // destructor removes it by name.
    if (QSqlDatabase::contains("other"))
        return QSqlDatabase::database("other");
    return db.connect("other");
}

} // namespace test
