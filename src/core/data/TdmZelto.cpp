/*
 * Holds the one data module that registers the two named connections, gives them their settings,
 * opens them on demand and runs the shared start-up and numbering queries through the sql helpers.
 * The ODBC connection conZELTO is registered lazily and the native pgConn at once. closeAll only
 * closes, so a later configure reuses the same registrations.
 */
#include "TdmZelto.h"

#include "DbError.h"
#include "Sql.h"
#include "core/startup/Arguments.h"
#include "core/startup/ConnectionString.h"
#include "platform/data/Connection.h"

#include <QSqlError>

namespace core {

namespace {
// A connection already registered is fetched without being opened, so its settings can still be
// changed.
QSqlDatabase ensureAdded(const QString& name, const QString& driver) {
    if (QSqlDatabase::contains(name))
        return QSqlDatabase::database(name, false);
    return QSqlDatabase::addDatabase(driver, name);
}
} // namespace

// A function-local static, built on the first call and shared by every caller after it.
TdmZelto& TdmZelto::instance() {
    static TdmZelto module;
    return module;
}

void TdmZelto::configure(const Arguments& args) {
    configure(args.server, args.database, args.port);
}

void TdmZelto::configure(const QString& server, const QString& database, const QString& port) {
    // The connections are closed first because new host or database settings only take effect when
    // a connection is opened again.
    closeAll();
    const int portValue = portNumber(port);

    // The ODBC string is derived from the ADO one, plus a SET of statement_timeout in milliseconds
    // on each connect: 120 s × 1000 = 120000.
    m_ado = core::adoConnectionString(database, server, port);
    // The command time-out: the server ends a statement that runs longer, and the connection
    // stays usable (psqlODBC runs ConnSettings on every connect, reconnects included).
    const QString odbcName =
        odbcConnectionString(m_ado) +
        QString("ConnSettings={SET statement_timeout=%1};").arg(kCommandTimeoutSeconds * 1000);
    // setUp holds its own copy of odbcName, so the deferred registration can still run after
    // configure has returned.
    const auto setUp = [odbcName](QSqlDatabase odbc) {
        odbc.setDatabaseName(odbcName);
        odbc.setConnectOptions("SQL_ATTR_LOGIN_TIMEOUT=120;SQL_ATTR_CONNECTION_TIMEOUT=120");
        odbc.setNumericalPrecisionPolicy(QSql::HighPrecision);
    };
    // Start-up reads over the native connection: the ODBC driver is loaded when a window first
    // needs it.
    if (QSqlDatabase::contains(kConZELTO))
        setUp(QSqlDatabase::database(kConZELTO, false));
    else
        platform::addWhenFirstUsed(kConZELTO,
                                   [setUp] { setUp(QSqlDatabase::addDatabase("QODBC", kConZELTO)); });

    QSqlDatabase pg = ensureAdded(kPgConn, "QPSQL");
    pg.setHostName(server);
    pg.setPort(portValue);
    pg.setDatabaseName(database);
    pg.setUserName("zelto");
    pg.setPassword("vaprik");
    // sslmode=prefer tries SSL and falls back to a plain connection; HighPrecision keeps numeric
    // columns as strings, so amounts are not rounded through double.
    pg.setConnectOptions("sslmode=prefer;connect_timeout=120");
    pg.setNumericalPrecisionPolicy(QSql::HighPrecision);
}

QSqlDatabase TdmZelto::connection(const QString& name) {
    // The name goes through platform::namedConnection before the contains check, since conZELTO
    // may only have been scheduled by addWhenFirstUsed; an open connection is reused and a closed
    // one opened here.
    QSqlDatabase db = platform::namedConnection(name);
    if (!QSqlDatabase::contains(name))
        throw DbError(QString("Conexiunea %1 nu este configurata.").arg(name));
    if (!db.isOpen() && !db.open())
        throw DbError::from(db.lastError());
    return db;
}

void TdmZelto::closeAll() {
    // database(name, false) fetches without opening, so a connection never used is not opened just
    // to be closed.
    for (const char* name : {kConZELTO, kPgConn})
        if (QSqlDatabase::contains(name))
            QSqlDatabase::database(name, false).close();
}

// The reads of start-up (the issuer, the company, the language, the menu) go over the native
// connection, so that ODBC is opened only when a window first needs it.
QSqlRecord TdmZelto::dsEmitent(const QString& issuer) {
    return sql::firstRow(pgConn(),
                         "select emitent.*, eu_punct_lucru.eu_punct_lucru_procesare, "
                         "eu_punct_lucru.da_nu_pret_pe_punct_lucru from emitent "
                         "left join eu_punct_lucru on emitent.eu_punct_lucru=eu_punct_lucru.eu_punct_lucru "
                         "where emitent.emitent = :emitent",
                         {{"emitent", issuer}});
}

// The same query as dsEuPg, sent over conZELTO rather than the native connection.
QSqlRecord TdmZelto::dsEu() {
    return sql::firstRow(conZELTO(), "select * from eu");
}

QSqlRecord TdmZelto::dsEuPg() {
    return sql::firstRow(pgConn(), "select * from eu");
}

QSqlRecord TdmZelto::dsEmitentLang(const QString& issuer) {
    return sql::firstRow(pgConn(),
                         "select emitent.lang, lang.da_nu_traducere_articol from emitent "
                         "inner join lang on emitent.lang = lang.lang where emitent.emitent = :emitent",
                         {{"emitent", issuer}});
}

QList<QSqlRecord> TdmZelto::dsAplicatie() {
    return sql::rows(conZELTO(), "select * from aplicatie");
}

// Keys are trimmed, lower-cased and cast to varchar(200), so a caption matches whatever its case
// or surrounding spaces.
QList<QSqlRecord> TdmZelto::dsTraducerePg() {
    return sql::rows(pgConn(), "select lang, "
                               "lower(trim(den)):: character varying(200) as den,"
                               "den_lang "
                               "from den_frm_lang");
}

TdmZelto::ProposedNumber TdmZelto::proposeDocumentNumber(const QString& tipDoc, const QString& issuer,
                                                         const QString& warehouse, const QDate& dataDoc) {
    // The number is cast to at most 15 characters and the series to 5; with no row both texts are
    // null and the counter is 0.
    const QSqlRecord r = sql::firstRow(
        conZELTO(),
        "select cast(vser_nr_doc as varchar(15)) as o_gen_calc_nr_doc, cast(vser_doc as varchar(5)) as "
        "vser_doc, "
        "vnr_doc from o_gen_calc_nr_doc(:tip_doc, :emitent, :magazie, :data_doc)",
        {{"tip_doc", tipDoc}, {"emitent", issuer}, {"magazie", warehouse}, {"data_doc", dataDoc}});
    return {sql::textValue(r, "o_gen_calc_nr_doc"), sql::textValue(r, "vser_doc"),
            r.value("vnr_doc").toLongLong()};
}

qint64 TdmZelto::lastLineNumber(const QDate& dataDoc, const QString& tipDoc, const QString& nrDoc) {
    const QSqlRecord r = sql::firstRow(conZELTO(), "select o_gen_scv(:data_doc, :tip_doc, :nr_doc)",
                                       {{"data_doc", dataDoc}, {"tip_doc", tipDoc}, {"nr_doc", nrDoc}});
    // A null or missing answer reads as 0.
    return r.value(0).toLongLong();
}

TdmZelto::ServerClock TdmZelto::serverClock() {
    // current_timestamp carries the time zone and localtimestamp does not; the formatted text is
    // 20 digits, year down to microseconds (4+2+2+2+2+2+6).
    const QSqlRecord r = sql::firstRow(pgConn(), "select current_timestamp as data_postgresql, "
                                                 "localtimestamp as data_postgresql_lt, "
                                                 "to_char(current_timestamp, 'YYYYMMDDHH24MISSUS') as "
                                                 "data_postgresql_fmt");
    return {r.value("data_postgresql").toDateTime(), r.value("data_postgresql_lt").toDateTime(),
            sql::textValue(r, "data_postgresql_fmt")};
}

} // namespace core
