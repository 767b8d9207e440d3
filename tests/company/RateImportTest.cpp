/*
 * Tests the BNR rate import without any window. BnrRateImport takes a fetch function (URL to
 * RateFile) and a store function (document and validity date to a count of rates stored). It runs
 * for a chosen day against a given current time, returns an Outcome and records every URL it
 * tried. Most tests script the site's answers with lambdas and read the messages back from a
 * scripted UI. The last two use the real download against a local HTTP stub: one checks the
 * download deadline, the other imports served test files into a fixture database.
 */
#include "company/currencies/BnrRateImport.h"
#include "support/CoreFixture.h"

#include "StubHttpServer.h"

#include <QApplication>
#include <QTest>

using namespace company;

// Registers RateFile with Qt's meta-type system, so QList<RateFile> can be a test data column.
Q_DECLARE_METATYPE(company::RateFile)

namespace {
// Keeps only the part after the last slash, so comparisons ignore the base URL. A string with no
// slash comes back whole, since lastIndexOf gives -1.
QString fileOf(const QString& url) {
    return url.mid(url.lastIndexOf('/') + 1);
}
} // namespace

class RateImportTest : public QObject {
    Q_OBJECT
private slots:
    // The URL is the base, then /files/xml/curs_, then year, month and day as plain numbers, so
    // single-digit parts carry no leading zero.
    void fileNameHasNoLeadingZeros() {
        QCOMPARE(fileOf(bnrRateFileUrl(QDate(2020, 6, 5), "https://x")), QString("curs_2020_6_5.xml"));
        QCOMPARE(fileOf(bnrRateFileUrl(QDate(2027, 1, 1), "https://x")), QString("curs_2027_1_1.xml"));
        QCOMPARE(bnrRateFileUrl(QDate(2026, 12, 11), "https://x"),
                 QString("https://x/files/xml/curs_2026_12_11.xml"));
    }

    void dayRules_data() {
        QTest::addColumn<QDate>("chosen");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("tried");
        const QDateTime server(QDate(2026, 12, 12), QTime(9, 0));
        Q_UNUSED(server);
        // Every run uses the same current time, 9:00 on day T. With T chosen, T-1 and T-2 are
        // missing and T-3 exists, so three files are tried and the third is imported.
        QTest::newRow("two days missing, third imported")
            << QDate(2026, 12, 12) << QStringList{"curs_2026_12_9.xml"}
            << int(BnrRateImport::Outcome::Imported)
            << QStringList{"curs_2026_12_11.xml", "curs_2026_12_10.xml", "curs_2026_12_9.xml"};
        QTest::newRow("tomorrow tries today first")
            << QDate(2026, 12, 13) << QStringList{"curs_2026_12_12.xml"}
            << int(BnrRateImport::Outcome::Imported) << QStringList{"curs_2026_12_12.xml"};
        // For T+2 the first candidate, T+1, is after the current day, so nothing is downloaded.
        QTest::newRow("two days ahead: nothing downloaded")
            << QDate(2026, 12, 14) << QStringList{"curs_2026_12_13.xml"}
            << int(BnrRateImport::Outcome::NoRatesYet) << QStringList{};
        QTest::newRow("no file in seven days")
            << QDate(2026, 12, 12) << QStringList{} << int(BnrRateImport::Outcome::NoFile)
            << QStringList{"curs_2026_12_11.xml", "curs_2026_12_10.xml", "curs_2026_12_9.xml",
                           "curs_2026_12_8.xml",  "curs_2026_12_7.xml",  "curs_2026_12_6.xml",
                           "curs_2026_12_5.xml"};
        // A day in the next year is ahead of T as well, so nothing is fetched even though the day
        // before it is available.
        QTest::newRow("a day of next year ahead: nothing downloaded")
            << QDate(2027, 1, 2) << QStringList{"curs_2027_1_1.xml"}
            << int(BnrRateImport::Outcome::NoRatesYet) << QStringList{};
    }
    void dayRules() {
        QFETCH(QDate, chosen);
        QFETCH(QStringList, available);
        QFETCH(int, outcome);
        QFETCH(QStringList, tried);
        test::ScriptedUi* ui = test::ScriptedUi::install();
        QDate stored;
        // The fetch lambda returns a document only for listed names. The store lambda records the
        // validity date it receives and reports two rates stored, a non-zero count that the
        // success cases expect.
        BnrRateImport import(
            [&](const QString& url) {
                return available.contains(fileOf(url)) ? RateFile::document("<DataSet/>")
                                                       : RateFile::missing();
            },
            [&](const QString&, const QDate& validOn) {
                stored = validOn;
                return 2;
            });
        const auto result =
            import.run(chosen, chosen.toString("dd.MM.yyyy"), QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        QCOMPARE(int(result), outcome);
        QStringList files;
        for (const QString& url : import.triedUrls())
            files << fileOf(url);
        QCOMPARE(files, tried);
        if (result == BnrRateImport::Outcome::Imported) {
            QCOMPARE(stored, chosen); // the rates are valid on the chosen day, not the file's
            QCOMPARE(ui->lastText(),
                     "S-au actualizat cursurile valutare pentru data " + chosen.toString("dd.MM.yyyy"));
        }
        if (result == BnrRateImport::Outcome::NoRatesYet)
            QCOMPARE(ui->lastText(),
                     "Pentru " + chosen.toString("dd.MM.yyyy") + " nu exista curs valutar BNR.");
        // The message gives the seven days tried, T-7 to T-1 with the oldest first, then a line
        // saying the chosen day was not imported. It is the only message shown.
        if (result == BnrRateImport::Outcome::NoFile)
            QCOMPARE(ui->texts(), QStringList{"Nu s-a gasit fisierul de curs BNR pentru niciuna din zilele "
                                              "05.12.2026 - 11.12.2026.\nCursurile pentru data 12.12.2026 nu "
                                              "au fost preluate."});
        // Every outcome must leave the busy state balanced.
        QCOMPARE(ui->busyDepth, 0);
    }

    void newYearFileName() {
        test::ScriptedUi::install();
        QStringList tried;
        BnrRateImport import(
            [&](const QString& url) {
                tried << fileOf(url);
                return RateFile::missing();
            },
            [](const QString&, const QDate&) { return 1; });
        import.run(QDate(2027, 1, 2), "02.01.2027", QDateTime(QDate(2027, 1, 2), QTime(9, 0)));
        // The current day is the chosen one, so the first file asked is the day before, named
        // without leading zeros.
        QCOMPARE(tried.value(0), QString("curs_2027_1_1.xml"));
    }

    // When no day gave a file the user is told why: what the site answered, the days tried.
    void noFileSaysWhy_data() {
        // value(asked++, answers.last()) hands out the answers in order and repeats the last one,
        // so a one-item list answers all seven days alike.
        QTest::addColumn<QList<RateFile>>("answers"); // the last one repeats
        QTest::addColumn<QString>("why");
        const QString days = " 05.12.2026 - 11.12.2026.";
        const QString notImported = "\nCursurile pentru data 12.12.2026 nu au fost preluate.";
        // Only when every day answered with a web page does the message blame the site address.
        QTest::newRow("web pages only")
            << QList<RateFile>{RateFile::webPage()}
            << "Site-ul BNR a raspuns cu pagini web in locul fisierelor de curs pentru zilele" + days +
                   " Verificati adresa site-ului BNR." + notImported;
        // One web page among missing files is reported as missing files only.
        QTest::newRow("a page, then no files")
            << QList<RateFile>{RateFile::webPage(), RateFile::missing()}
            << "Nu s-a gasit fisierul de curs BNR pentru niciuna din zilele" + days + notImported;
        // An unreachable answer appends the connection error's text to the missing-files message.
        QTest::newRow("no answer") << QList<RateFile>{RateFile::missing(),
                                                      RateFile::unreachable("Connection refused")}
                                   << "Nu s-a gasit fisierul de curs BNR pentru niciuna din zilele" + days +
                                          "\nSite-ul BNR nu a putut fi contactat: Connection refused." +
                                          notImported;
    }
    void noFileSaysWhy() {
        QFETCH(QList<RateFile>, answers);
        QFETCH(QString, why);
        test::ScriptedUi* ui = test::ScriptedUi::install();
        int asked = 0;
        BnrRateImport import([&](const QString&) { return answers.value(asked++, answers.last()); },
                             [](const QString&, const QDate&) { return 1; });
        QCOMPARE(
            int(import.run(QDate(2026, 12, 12), "12.12.2026", QDateTime(QDate(2026, 12, 12), QTime(9, 0)))),
            int(BnrRateImport::Outcome::NoFile));
        // All seven days are asked whatever the answers, so web pages and connection failures do
        // not end the search early.
        QCOMPARE(asked, 7);
        QCOMPARE(ui->messages.size(), 1);
        QCOMPARE(ui->messages.first().kind, "warning");
        QCOMPARE(ui->lastText(), why);
    }

    // A file whose currencies are none of the list's stores nothing, and says so.
    void nothingStoredIsNoSuccess() {
        test::ScriptedUi* ui = test::ScriptedUi::install();
        // Storing zero rates gives NothingStored, not Imported. No info message appears, and the
        // warning names the file's day (the day before the chosen one) and the chosen day.
        BnrRateImport import([](const QString&) { return RateFile::document("<DataSet/>"); },
                             [](const QString&, const QDate&) { return 0; });
        QCOMPARE(
            int(import.run(QDate(2026, 12, 12), "12.12.2026", QDateTime(QDate(2026, 12, 12), QTime(9, 0)))),
            int(BnrRateImport::Outcome::NothingStored));
        QCOMPARE(ui->texts("info"), QStringList());
        QCOMPARE(
            ui->texts("warning"),
            QStringList{"Fisierul de curs BNR din 11.12.2026 nu contine nicio moneda din lista de monede. Nu "
                        "s-a actualizat niciun curs pentru data 12.12.2026."});
    }

    // A site that sends the file a byte at a time never holds the import past its deadline.
    void tricklingSiteIsCutOff() {
        test::ScriptedUi::install();
        StubHttpServer server;
        server.handle("/files/xml/", [](const StubHttpServer::Request&) {
            // A 2000-space padding sent with trickleMs set keeps the response arriving slowly, so
            // the limits set below are reached before it ends.
            StubHttpServer::Response r{200, "text/xml", QByteArray(2000, ' ') + "<DataSet/>"};
            r.trickleMs = 50;
            return r;
        });
        QVERIFY(server.listen());
        // The message reports the second limit, 1000 ms, as 1 second. The limits are set back to
        // 0, 0 before the assertions, so a failing comparison cannot leave them in force for later
        // tests.
        BnrRateImport::setDownloadLimits(500, 1000);
        const RateFile file = BnrRateImport::download(bnrRateFileUrl(QDate(2026, 12, 11), server.baseUrl()));
        BnrRateImport::setDownloadLimits(0, 0);
        QCOMPARE(int(file.kind), int(RateFile::Kind::Unreachable));
        QCOMPARE(file.text, QString("raspunsul nu s-a incheiat in 1 secunde"));
    }

    void importsThroughTheStandInIntoTheDatabase() {
        test::CoreFixture f;
        StubHttpServer server;
        // QFINDTESTDATA locates the data folder beside the test, and the stub serves its files by
        // path.
        server.serveFolder(QFINDTESTDATA("data"));
        QVERIFY(server.listen());
        qputenv("RUVAZUR_BNR_URL", server.baseUrl().toUtf8());
        // The real download and storeInDatabase are used here, so the rates pass through the
        // fixture's database.
        BnrRateImport import(&BnrRateImport::download, &BnrRateImport::storeInDatabase);
        // The 11th is missing, the 10th is garbled (a missing day), the 9th holds the rates.
        const auto outcome =
            import.run(QDate(2026, 12, 12), "12.12.2026", QDateTime(QDate(2026, 12, 12), QTime(9, 0)));
        QCOMPARE(int(outcome), int(BnrRateImport::Outcome::Imported));
        // Three URLs: the missing day, the garbled one and the day that holds the rates.
        QCOMPARE(import.triedUrls().size(), 3);
        // The document is shown whole, in the box for long texts, before it is stored.
        QCOMPARE(f.ui->messages.first().kind, "text");
        QVERIFY(f.ui->messages.first().text.contains("<Rate currency=\"EUR\">5.0921</Rate>"));
        // Both EUR and HUF are stored under the chosen date, not under the date of the file they
        // came from.
        QCOMPARE(f.db.scalar("select curs_bnr from curs where moneda = 'EUR' and data_curs = '2026-12-12'")
                     .toDouble(),
                 5.0921);
        QCOMPARE(f.db.scalar("select curs_bnr from curs where moneda = 'HUF' and data_curs = '2026-12-12'")
                     .toDouble(),
                 0.013245);
        qunsetenv("RUVAZUR_BNR_URL");
    }
};

QTEST_MAIN(RateImportTest)
#include "RateImportTest.moc"
