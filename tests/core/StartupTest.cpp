/*
 * Tests the start-up path: command-line arguments into connection settings, decimal port parsing,
 * the exact ADO connection string and its ODBC form, choosing the report host from the server
 * address, per-issuer session defaults, a full startUp run with good and failing settings, the
 * company icon, and the single-instance guard. The same executable doubles as a helper process.
 * main checks for --hold-lock before any test runs, tries only the guard and exits, which lets
 * secondInstanceIsRefused meet a lock held by another process.
 */
#include "core/startup/Startup.h"
#include "core/data/TdmZelto.h"
#include "core/menu/TfrmMenuService.h"
#include "core/session/Session.h"
#include "core/startup/Arguments.h"
#include "core/startup/ConnectionString.h"
#include "core/startup/ReportHost.h"
#include "platform/ui/SingleInstance.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSqlField>
#include <QSqlRecord>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace core;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // Only a list of exactly five arguments is taken as given. None, four or six all fall back to
    // the full default list, so a partial list is never mixed with defaults.
    void argumentRules_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("expected");
        const QStringList defaults = {Arguments::kDefaultServer, "zelto1", "ZELTO", "kru", "5432"};
        QTest::newRow("none") << QStringList() << defaults;
        QTest::newRow("four") << QStringList{"10.1.1.1", "db", "X", "pw"} << defaults;
        QTest::newRow("five") << QStringList{"10.1.1.1", "db", "X", "pw", "6543"}
                              << QStringList{"10.1.1.1", "db", "X", "pw", "6543"};
        QTest::newRow("six") << QStringList{"10.1.1.1", "db", "X", "pw", "6543", "extra"} << defaults;
    }
    void argumentRules() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        const Arguments a = Arguments::fromCommandLine(args);
        // Fields are compared in command-line order: server, database, issuer, report password,
        // port.
        QCOMPARE((QStringList{a.server, a.database, a.issuer, a.reportPassword, a.port}), expected);
    }

    void portMustBeDecimal_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("valid");
        QTest::newRow("digits") << "5432" << true;
        QTest::newRow("letters") << "54a2" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("hex") << "0x10" << false;
    }
    // For an invalid row QString::toInt gives 0, so portNumber must throw rather than return
    // anything for the QCOMPARE to be skipped. Hex is refused too: "0x10" is not read as 16. The
    // exception text must quote the rejected port.
    void portMustBeDecimal() {
        QFETCH(QString, port);
        QFETCH(bool, valid);
        bool threw = false;
        try {
            QCOMPARE(portNumber(port), port.toInt());
        } catch (const std::invalid_argument& e) {
            threw = true;
            QVERIFY(QString(e.what()).contains(port));
        }
        // threw must match the invalid rows exactly, which catches both a missing throw and an
        // unexpected one.
        QCOMPARE(threw, !valid);
    }

    // The ADO string is compared character for character. The ODBC form derived from it braces the
    // driver name, keeps database, server, port, user and SSL mode, and renames password to PWD.
    // It drops ConnSettings and carries LFConversion=0 although the ADO string has 1.
    void connectionStringIsExact() {
        const QString expected =
            "Provider=MSDASQL.1;Persist Security Info=False;Extended Properties=\"DRIVER=PostgreSQL "
            "Unicode;DATABASE=zelto1;SERVER=192.168.1.10;PORT=5432;UID=zelto;password=vaprik;SSLmode=prefer;"
            "ReadOnly=0;Protocol=7.4-1;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
            "ConnSettings=;Fetch=100;Socket=4096;UnknownSizes=1;MaxVarcharSize=255;MaxLongVarcharSize=254;"
            "Debug=0;CommLog=0;Optimizer=1;Ksqo=1;UseDeclareFetch=0;TextAsLongVarchar=1;"
            "UnknownsAsLongVarchar=0;"
            "BoolsAsChar=0;Parse=0;CancelAsFreeStmt=0;ExtraSysTablePrefixes=dd_;LFConversion=1;"
            "UpdatableCursors=1;"
            "DisallowPremature=0;TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=0;UseServerSidePrepare=0;"
            "LowerCaseIdentifier=0;XaOpt=1\"";
        QCOMPARE(adoConnectionString("zelto1", "192.168.1.10", "5432"), expected);
        const QString odbc = odbcConnectionString(expected);
        QVERIFY(
            odbc.startsWith("DRIVER={PostgreSQL Unicode};DATABASE=zelto1;SERVER=192.168.1.10;PORT=5432;"));
        QVERIFY(odbc.contains(";UID=zelto;PWD=vaprik;SSLmode=prefer;"));
        QVERIFY(odbc.contains(";BoolsAsChar=0;") && odbc.contains(";CommLog=0;"));
        QVERIFY(odbc.contains(";LFConversion=0;"));
        QVERIFY(!odbc.contains("ConnSettings"));
    }

    void reportHost_data() {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("jasIp");
        QTest::addColumn<QString>("expected");
        QTest::newRow("10. private") << "10.99.0.1"
                                     << "in"
                                     << "in";
        QTest::newRow("10 without dot") << "100.1.1.1"
                                        << "in"
                                        << "out";
        QTest::newRow("172.15 outside") << "172.15.0.1"
                                        << "in"
                                        << "out";
        QTest::newRow("172.16 inside") << "172.16.0.1"
                                       << "in"
                                       << "in";
        QTest::newRow("172.31 inside") << "172.31.255.1"
                                       << "in"
                                       << "in";
        QTest::newRow("172.32 outside") << "172.32.0.1"
                                        << "in"
                                        << "out";
        QTest::newRow("192.168 empty jas_ip") << "192.168.1.5"
                                              << ""
                                              << "";
        QTest::newRow("host name") << "server.local"
                                   << "in"
                                   << "out";
        QTest::newRow("localhost address") << "127.0.0.1"
                                           << "in"
                                           << "out";
    }
    void reportHost() {
        QFETCH(QString, server);
        QFETCH(QString, jasIp);
        QFETCH(QString, expected);
        QCOMPARE(chooseReportHost(server, jasIp, "out"), expected);
    }

    // Each row names a fixture issuer and the session values loadIssuerSession must give. A null
    // day count becomes 10 while zero stays 0. An unknown issuer gets 10 days, no work point and
    // no default warehouse.
    void sessionFallbacks_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("workPointNull");
        QTest::addColumn<QString>("warehouse");
        QTest::newRow("null days: ten, work point kept") << "MIHAI" << 10 << false << "";
        QTest::newRow("zero days, null work point") << "JOHN" << 0 << true << "";
        QTest::newRow("full issuer") << "ZELTO" << 30 << false << "M1";
        QTest::newRow("unknown issuer") << "NIMENI" << 10 << true << "";
    }
    void sessionFallbacks() {
        QFETCH(QString, issuer);
        QFETCH(int, days);
        QFETCH(bool, workPointNull);
        QFETCH(QString, warehouse);
        // The fixture is built for the row's issuer before dsEmitent reads that issuer's record.
        // Only the two issuers named in the last comparison may add partners.
        test::CoreFixture f(issuer);
        loadIssuerSession(dmZelto().dsEmitent(issuer));
        QCOMPARE(session().documentDays, days);
        QCOMPARE(!session().workPoint.has_value(), workPointNull);
        QCOMPARE(session().defaultWarehouse, warehouse);
        QCOMPARE(session().mayAddPartners, issuer == "ZELTO" || issuer == "JOHN");
    }

    // Removing the ODBC connection name puts startUp in the state of a fresh process. The later
    // check that the name was never re-added then shows that start-up did not open it.
    void startUpFillsSessionAndMenu() {
        test::CoreFixture f;
        QSqlDatabase::removeDatabase(TdmZelto::kConZELTO); // as in a program just started
        auto menu = startUp({TestDatabaseHost(), f.db.name(), "ZELTO", "kru", test::TestDatabase::port()});
        QVERIFY(menu);
        QCOMPARE(session().documentDays, 30);
        QCOMPARE(session().reportHost, QString("127.0.0.1:18080")); // loopback is not private
        QVERIFY(f.ui->messages.isEmpty());
        // Start-up reads over the native connection alone: the ODBC driver is not even loaded
        // until a window needs it.
        QVERIFY(!QSqlDatabase::contains(TdmZelto::kConZELTO));
        // The false argument fetches the connection without opening it, so isOpen reports whether
        // startUp left it open.
        QVERIFY(QSqlDatabase::database(TdmZelto::kPgConn, false).isOpen());
        QVERIFY(dmZelto().conZELTO().isOpen());
    }

    // Port 1 and a database that does not exist make the connection fail. startUp must return no
    // menu and show at least one error through the scripted UI.
    void unreachableServerEndsStartUp() {
        test::CoreFixture f;
        auto menu = startUp({"127.0.0.1", "nu_exista", "ZELTO", "kru", "1"});
        QVERIFY(!menu);
        QVERIFY(f.ui->texts("error").size() >= 1);
    }

    // A port that is not decimal must end start-up with exactly one error, and that error's text
    // must quote the bad port.
    void nonNumericPortEndsStartUp() {
        test::CoreFixture f;
        auto menu = startUp({"127.0.0.1", f.db.name(), "ZELTO", "kru", "54x"});
        QVERIFY(!menu);
        QCOMPARE(f.ui->texts("error").size(), 1);
        QVERIFY(f.ui->lastText().contains("54x"));
    }

    // The icon is looked up as cod_cci plus .ico in the current directory, so the test switches
    // into a temporary one. With no file the call succeeds. An unreadable file fails with one
    // error message, and a real ICO image then succeeds. No database fixture is needed, only the
    // scripted UI.
    void companyIcon() {
        test::ScriptedUi* ui = test::ScriptedUi::install();
        QTemporaryDir dir;
        const QString old = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QSqlRecord company;
        company.append(QSqlField("cod_cci", QMetaType(QMetaType::QString)));
        company.setValue("cod_cci", "RO123");
        QVERIFY(loadCompanyIcon(company)); // no file: the built-in icon stays
        QFile bad(dir.filePath("RO123.ico"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not an icon at all");
        bad.close();
        QVERIFY(!loadCompanyIcon(company));
        QCOMPARE(ui->texts("error").size(), 1);
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(dir.filePath("RO123.ico"), "ICO"));
        QVERIFY(loadCompanyIcon(company));
        QDir::setCurrent(old);
    }

    void singleInstance() {
        QTemporaryDir dir;
        // The first guard in an empty directory must be granted. The stale lock is then written in
        // a second directory so it cannot meet the first guard's lock.
        platform::SingleInstance first("Ruvazur Uvar", dir.path());
        QVERIFY(first.acquire());
        // A lock left behind by a process that no longer runs is taken over.
        QTemporaryDir dir2;
        const QString stale = QDir(dir2.path()).filePath("Ruvazur Uvar.lock");
        QFile f(stale);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("999999\nruvazur_uvar\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        f.close();
        platform::SingleInstance afterCrash("Ruvazur Uvar", dir2.path());
        QVERIFY(afterCrash.acquire());
    }

    // The helper is this same executable in --hold-lock mode. It exits 0 if it gets the guard and
    // 3 if not, so exit code 3 proves the lock held here is seen from another process. The
    // 20-second wait keeps a hung child from stalling the run.
    void secondInstanceIsRefused() {
        QTemporaryDir dir;
        platform::SingleInstance first("Ruvazur Uvar", dir.path());
        QVERIFY(first.acquire());
        QProcess child;
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({"--hold-lock", dir.path()});
        child.start();
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitCode(), 3); // the child could not take the guard
    }

private:
    static QString TestDatabaseHost() { return test::TestDatabase::host(); }
};

// The check runs before any application object exists, so helper mode builds only a
// QCoreApplication and never runs the test slots.
int main(int argc, char** argv) {
    // Child mode for the single-instance test: try the guard and report through the exit code.
    if (argc == 3 && QByteArray(argv[1]) == "--hold-lock") {
        QCoreApplication app(argc, argv);
        platform::SingleInstance guard("Ruvazur Uvar", QString::fromLocal8Bit(argv[2]));
        return guard.acquire() ? 0 : 3;
    }
    // A QApplication is needed because the slots build widgets and the start-up menu.
    QApplication app(argc, argv);
    StartupTest t;
    return QTest::qExec(&t, argc, argv);
}

#include "StartupTest.moc"
