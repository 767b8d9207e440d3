#include "EstimateFixture.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/RecordNavigator.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QTest>

using core::dmZelto;
using platform::Dataset;
using platform::RecordNavigator;

// The database server restarts, or the program's backends are ended, while a user works: the
// program opens its connections again, reads go on, a save that failed goes through the next
// time, and nothing is lost or written twice. Runs alone: it restarts the test cluster.
class ReconnectTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::EstimateFixture> fx;

    QVariant scalar(const QString& sql) { return fx->db.scalar(sql); }

    // The server processes behind the program's two connections.
    static QString programBackends() {
        QStringList pids;
        for (const char* connection : {core::TdmZelto::kConZELTO, core::TdmZelto::kPgConn})
            pids << core::sql::firstRow(dmZelto().connection(connection), "select pg_backend_pid()")
                        .value(0)
                        .toString();
        return pids.join(',');
    }

    // Both of the program's connections lose their server side.
    void loseConnections(const QString& how, QString backends = {}) {
        if (how == "server restarted") {
            const QString data = qEnvironmentVariable("RUVAZUR_TEST_PGDATA");
            if (data.isEmpty())
                QSKIP("RUVAZUR_TEST_PGDATA is not set (run through scripts/test.sh)");
            const QString script = qEnvironmentVariable("RUVAZUR_SOURCE_DIR") + "/scripts/pg-cluster.sh";
            QCOMPARE(QProcess::execute("bash", {script, "restart", data}), 0);
            // The test's own helper connections died too; they open again on their next use.
            for (const QString& name : QSqlDatabase::connectionNames())
                if (name.startsWith("test-"))
                    QSqlDatabase::database(name, false).close();
            return;
        }
        if (backends.isEmpty())
            backends = programBackends();
        fx->db.exec("select pg_terminate_backend(pid) from unnest(array[" + backends + "]) pid");
        QTRY_COMPARE(scalar("select count(*) from pg_stat_activity where pid in (" + backends + ")").toInt(),
                     0);
    }

private slots:
    void init() { fx = std::make_unique<test::EstimateFixture>(); }
    void cleanup() { fx.reset(); }

    void savesGoThroughAfterALostConnection_data();
    void savesGoThroughAfterALostConnection();
    void readsGoOn_data();
    void readsGoOn();
    void streamingDatasetSaysSoAndReadsAgain();
    void longStatementEndsWithAMessage();
};

void ReconnectTest::savesGoThroughAfterALostConnection_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("backends ended") << "backends ended";
    QTest::newRow("server restarted") << "server restarted";
}

// The header and a new material line typed, then the connection lost: the save reports the loss
// and keeps both in edit; the next save stores each once.
void ReconnectTest::savesGoThroughAfterALostConnection() {
    QFETCH(QString, how);
    service::TfrmDevize_Auto* w = fx->open("10058");
    const QString lines = "select count(*) from doc_poz where tip_doc='DevAuto' and nr_doc='10058'";
    const int before = scalar(lines).toInt();
    Dataset* doc = w->dsDoc();
    Dataset* mat = w->dsMat();
    QVERIFY(doc->edit());
    test::set(*doc, "obs_txt", "Salvat dupa intrerupere");
    QVERIFY(mat->append());
    test::set(*mat, "articol", "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)");
    test::set(*mat, "cant", "2,5");
    loseConnections(how);
    fx->ui->clear();

    w->navDoc()->press(RecordNavigator::Post);
    if (!fx->ui->messages.isEmpty()) {
        // The first save found the connection gone: said so, nothing saved, everything kept.
        QVERIFY2(fx->ui->lastText().contains("refacuta"), qPrintable(fx->ui->lastText()));
        QVERIFY(doc->isEditing() && mat->isEditing());
        QCOMPARE(mat->value("cant").toDouble(), 2.5);
        fx->ui->clear();
        w->navDoc()->press(RecordNavigator::Post);
    }
    QVERIFY2(fx->ui->messages.isEmpty(), qPrintable(fx->ui->lastText()));
    QVERIFY(!doc->isEditing() && !mat->isEditing());
    QCOMPARE(scalar(lines).toInt(), before + 1);
    QCOMPARE(scalar("select obs_txt from doc where tip_doc='DevAuto' and nr_doc='10058'").toString(),
             "Salvat dupa intrerupere");
    QCOMPARE(scalar("select cant from doc_poz where tip_doc='DevAuto' and nr_doc='10058' and cant = 2.5")
                 .toDouble(),
             2.5);
}

void ReconnectTest::readsGoOn_data() {
    savesGoThroughAfterALostConnection_data();
}

// A list re-read and a lookup after the loss go through without a word, over either connection.
void ReconnectTest::readsGoOn() {
    QFETCH(QString, how);
    Dataset onOdbc(core::TdmZelto::kConZELTO), onNative(core::TdmZelto::kPgConn);
    for (Dataset* ds : {&onOdbc, &onNative}) {
        ds->setSql("select * from magazie order by magazie");
        QVERIFY(ds->open());
    }
    loseConnections(how);
    for (Dataset* ds : {&onOdbc, &onNative})
        QVERIFY2(ds->refresh() && !ds->isEmpty(), qPrintable(fx->ui->lastText()));
    QCOMPARE(core::sql::firstRow(dmZelto().conZELTO(), "select 41 + 1").value(0).toInt(), 42);
    loseConnections(how);
    QCOMPARE(core::sql::rows(dmZelto().pgConn(), "select magazie from magazie").size(),
             onNative.recordCount());
    QVERIFY2(fx->ui->messages.isEmpty(), qPrintable(fx->ui->lastText()));
}

// Rows still arriving when the connection goes: the dataset keeps what it read, says it was cut
// short, and a refresh reads everything over the connection opened again.
void ReconnectTest::streamingDatasetSaysSoAndReadsAgain() {
    const QString backends = programBackends();
    Dataset ds(core::TdmZelto::kPgConn);
    ds.setSql("select g, repeat('x', 200) as filler from generate_series(1, 300000) g");
    ds.setPageSize(100);
    QVERIFY(ds.open());
    QVERIFY(!ds.isFullyFetched());
    loseConnections("backends ended", backends);
    ds.fetchAll();
    QVERIFY(ds.loadedCount() < 300000);
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY(ds.refresh());
    QCOMPARE(ds.recordCount(), 300000);
}

// The ODBC connection ends a statement that runs past its command time-out with a clear message,
// and goes on serving the next one.
void ReconnectTest::longStatementEndsWithAMessage() {
    const QSqlDatabase odbc = dmZelto().conZELTO();
    QCOMPARE(core::sql::firstRow(odbc, "show statement_timeout").value(0).toString(), "2min");
    core::sql::exec(odbc, "set statement_timeout = '300ms'"); // the same limit, sooner
    try {
        core::sql::firstRow(odbc, "select pg_sleep(3)");
        QFAIL("the statement was not stopped");
    } catch (const core::DbError& e) {
        QVERIFY2(e.text().contains("timpul maxim de executie"), qPrintable(e.text()));
    }
    QCOMPARE(core::sql::firstRow(odbc, "select 6 * 7").value(0).toInt(), 42);
}

QTEST_MAIN(ReconnectTest)
#include "ReconnectTest.moc"
