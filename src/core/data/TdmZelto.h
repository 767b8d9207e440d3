#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

namespace core {

struct Arguments;

// The shared data module: the two connections of the program and the shared queries of the
// issuer, the company, the applications, the caption dictionary, numbering and the server
// clock. Every dataset of a window names one of the two connections.
class TdmZelto {
public:
    static constexpr const char* kConZELTO = "conZELTO"; // ODBC, "PostgreSQL Unicode"
    static constexpr const char* kPgConn = "pgConn";     // native protocol
    static constexpr int kCommandTimeoutSeconds = 120;   // of conZELTO's statements

    static TdmZelto& instance();

    // Gives both connections their settings (closed; they open on first use).
    // Throws std::invalid_argument when the port is not a number.
    void configure(const Arguments& args);
    // Configures both connections for an existing database (tests).
    void configure(const QString& server, const QString& database, const QString& port);
    QString adoConnectionString() const { return m_ado; }

    // The connection, opened on first use; throws DbError with the driver's text.
    QSqlDatabase connection(const QString& name);
    QSqlDatabase conZELTO() { return connection(kConZELTO); }
    QSqlDatabase pgConn() { return connection(kPgConn); }
    void closeAll();

    // dsEmitent: the issuer row with its work point's processing point and price flag;
    // an empty record when the code matches no issuer.
    QSqlRecord dsEmitent(const QString& issuer);
    // dsEu / dsEuPg: the company row (empty when the table is empty).
    QSqlRecord dsEu();
    QSqlRecord dsEuPg();
    // dsEmitentLang: the issuer's language, when it names a known language.
    QSqlRecord dsEmitentLang(const QString& issuer);
    // dsAplicatie: every application with its lock dates.
    QList<QSqlRecord> dsAplicatie();
    // dsTraducerePg: the caption dictionary, keys trimmed and in lower case.
    QList<QSqlRecord> dsTraducerePg();

    struct ProposedNumber {
        QString number;     // o_gen_calc_nr_doc
        QString series;     // vser_doc
        qint64 counter = 0; // vnr_doc
    };
    // dso_gen_calc_nr_doc
    ProposedNumber proposeDocumentNumber(const QString& tipDoc, const QString& issuer,
                                         const QString& warehouse, const QDate& dataDoc);
    // dso_gen_scv: the document's highest line number so far.
    qint64 lastLineNumber(const QDate& dataDoc, const QString& tipDoc, const QString& nrDoc);

    struct ServerClock {
        QDateTime now;     // data_postgresql
        QDateTime local;   // data_postgresql_lt
        QString formatted; // data_postgresql_fmt
    };
    // dsDataPostgreSQL
    ServerClock serverClock();

private:
    TdmZelto() = default;
    QString m_ado;
};

inline TdmZelto& dmZelto() {
    return TdmZelto::instance();
}

} // namespace core
