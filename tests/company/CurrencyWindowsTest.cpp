/*
 * Drives the currency list window through its rate-import panel and its rates history window, with
 * a fresh core fixture for each test whose UI clock is set to the database's current day. The
 * import tests start a local HTTP stub and point the importer at it through RUVAZUR_BNR_URL. The
 * stub serves each day's file from a table keyed by day offset, records which files were asked
 * for, and checks the panel's busy state at the moment of each request. After the click, the test
 * compares the requested files, the restored panel, the UI messages and, on success, the stored
 * rate.
 */
#include "company/currencies/CurrencyWindows.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "support/CoreFixture.h"

#include "StubHttpServer.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace platform;
using company::RateImportPanel;

using Published = QMap<int, QByteArray>; // day offset -> body of the file

namespace {

// Fetches a list window from the window registry by its registered name, such as TfrmMoneda or
// TfrmCurs.
ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

// The date parts go in as plain integers, so there are no leading zeros: month 6, day 5 gives
// curs_Y_6_5.xml. The name must match the file part of the importer's request path, or the handler
// serves nothing.
QString rateFile(const QDate& day) {
    return QString("curs_%1_%2_%3.xml").arg(day.year()).arg(day.month()).arg(day.day());
}

// The national bank's daily file as published: rates of the day of `published`.
QByteArray rateDocument(const QDate& published, const QString& eur, const QString& currency = "EUR") {
    // The ISO day fills both PublishingDate and the Cube date. The first Rate carries the given
    // currency and value. The second always has multiplier 100 and is HUF in an EUR document and
    // XDR otherwise, so a ZZZ document holds neither EUR nor HUF.
    const QString day = published.toString("yyyy-MM-dd");
    return QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Header><Publisher>National Bank of Romania"
                   "</Publisher><PublishingDate>%1</PublishingDate><MessageType>DR</MessageType></Header>"
                   "<Body><Subject>Reference rates</Subject><OrigCurrency>RON</OrigCurrency>"
                   "<Cube date=\"%1\"><Rate currency=\"%3\">%2</Rate>"
                   "<Rate currency=\"%4\" multiplier=\"100\">1.3301</Rate></Cube></Body></DataSet>\n")
        .arg(day, eur, currency, currency == "EUR" ? "HUF" : "XDR")
        .toUtf8();
}

// A portal's page where the file should be.
const QByteArray kWebPage = "<!DOCTYPE html><html><body>Pagina nu a fost gasita</body></html>";

// Maps a row's shorthand to a response. "valid" is a document for the requested day with EUR at
// 5.1234; "foreign" has only ZZZ and XDR. Any other body is sent verbatim, as text/html when it
// opens like an HTML page and as text/xml otherwise, so kWebPage arrives as HTML and "<DataSet/>"
// as XML.
StubHttpServer::Response publishedFile(const QDate& day, const QByteArray& what) {
    if (what == "valid")
        return {200, "text/xml", rateDocument(day, "5.1234")};
    if (what == "foreign")
        return {200, "text/xml", rateDocument(day, "1.2345", "ZZZ")};
    return {200, what.startsWith("<!DOCTYPE html") ? "text/html" : "text/xml", what};
}

} // namespace

class CurrencyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. The new fixture replaces the previous test's state, and the
    // currency windows are registered before list() looks them up.
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        company::registerCurrencyWindows();
        // serverDay comes from the database, not the machine. The UI clock is pinned to 9:15 on
        // that day so the panel's "today" agrees with it.
        serverDay = fixture->db.scalar("select current_date").toDate();
        fixture->ui->clock = QDateTime(serverDay, QTime(9, 15));
    }
    // Clears the base-URL override so the next test starts without the importer pointed at this
    // test's stub server.
    void cleanup() {
        fixture.reset();
        qunsetenv("RUVAZUR_BNR_URL");
    }

    void dateFieldIsTodayOnEveryShow() {
        ListWindow* w = list("TfrmMoneda");
        QCOMPARE(w->windowTitle(), "Moneda");
        w->show();
        RateImportPanel* panel = w->findChild<RateImportPanel*>();
        QCOMPARE(panel->dateEdit()->date(), serverDay);
        // A date the user picked before closing must not survive the next show.
        panel->dateEdit()->setDate(serverDay.addDays(-10));
        w->close();
        // Only the UI clock moves, not the database, so after the reshow the panel must show
        // serverDay + 1, written as dd.MM.yyyy.
        fixture->ui->clock = fixture->ui->clock.addDays(1);
        w->show();
        QCOMPARE(panel->dateEdit()->date(), serverDay.addDays(1));
        QCOMPARE(panel->dateEdit()->text(), serverDay.addDays(1).toString("dd.MM.yyyy"));
    }

    // "Preluare Curs BNR" against the local stand-in of the bank's site. Offsets are days from
    // the chosen date, the chosen date is days from the server's.
    void importRates_data() {
        // Columns: the chosen day as an offset from serverDay; published files by offset from the
        // chosen day; the offsets expected to be requested, in order; the last message with %1-%3
        // placeholders; and that message's kind.
        QTest::addColumn<int>("chosen");
        QTest::addColumn<Published>("published");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("message"); // the last one; "" none
        QTest::addColumn<QString>("kind");
        const QString done = "S-au actualizat cursurile valutare pentru data %1";
        // With the chosen day D = serverDay, D-1 and D-2 get 404s and D-3 is imported, so three
        // requests go out in that order.
        QTest::newRow("third day back")
            << 0 << Published{{-3, "valid"}} << QList<int>{-1, -2, -3} << done << "info";
        // For D+1 the first file asked is the one for D itself. It is valid, so the D-1 file is
        // never requested.
        QTest::newRow("tomorrow tries today first")
            << 1 << Published{{-1, "valid"}, {-2, "valid"}} << QList<int>{-1} << done << "info";
        // For D+2 the first candidate day, D+1, is later than the clock's day, so no request is
        // made and the message says D+2 has no rate.
        QTest::newRow("two days ahead: nothing asked")
            << 2 << Published{{-1, "valid"}} << QList<int>{} << "Pentru %1 nu exista curs valutar BNR."
            << "info";
        // The database's own words, without where inside it they were raised.
        QTest::newRow("routine refuses: no earlier day")
            << 0 << Published{{-1, "<DataSet/>"}, {-2, "valid"}} << QList<int>{-1}
            << "Fisierul nu este un fisier de curs BNR: nu contine niciun curs (DataSet/Body/Cube/Rate)."
            << "error";
        // The single document has only ZZZ and XDR, so nothing matches the currency list. The
        // warning names the file's day (%2, D-1) and the chosen day (%1).
        QTest::newRow("no currency of the list")
            << 0 << Published{{-1, "foreign"}} << QList<int>{-1}
            << "Fisierul de curs BNR din %2 nu contine nicio moneda din lista de monede. Nu s-a actualizat "
               "niciun curs pentru data %1."
            << "warning";
        // The seven days before the chosen one form the whole search. A valid file at D-8 lies
        // outside it and must never be requested.
        const QList<int> week{-1, -2, -3, -4, -5, -6, -7};
        const QString notTaken = "\nCursurile pentru data %1 nu au fost preluate.";
        QTest::newRow("no file in seven days")
            << 0 << Published{{-8, "valid"}} << week
            << "Nu s-a gasit fisierul de curs BNR pentru niciuna din zilele %3 - %2." + notTaken << "warning";
        // Every day of the search answers with HTML, which is reported as a wrong site address
        // rather than as missing files.
        Published pages;
        for (int offset : week)
            pages.insert(offset, kWebPage);
        QTest::newRow("web pages instead of files")
            << 0 << pages << week
            << "Site-ul BNR a raspuns cu pagini web in locul fisierelor de curs pentru zilele %3 - %2. "
               "Verificati adresa site-ului BNR." +
                   notTaken
            << "warning";
    }
    void importRates() {
        QFETCH(int, chosen);
        QFETCH(Published, published);
        QFETCH(QList<int>, asked);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        const QDate day = serverDay.addDays(chosen);
        ListWindow* w = list("TfrmMoneda");
        w->show();
        RateImportPanel* panel = w->findChild<RateImportPanel*>();
        // The date is set after show(), because showing resets it to today.
        panel->dateEdit()->setDate(day);

        StubHttpServer server;
        QStringList askedFiles;
        // Starts true and is ANDed at each request, so one request that finds the panel in the
        // wrong state fails the check for good. With no requests it stays true.
        bool progressSeen = true;
        // Each w->close() attempted here is refused with the waiting warning. That is why exactly
        // one such warning per request is expected afterwards.
        server.handle("/files/xml/", [&](const StubHttpServer::Request& r) {
            const QString file = r.path.mid(r.path.lastIndexOf('/') + 1);
            askedFiles << file;
            // While downloading the user sees the progress and cannot touch the list.
            // Closing is refused until the import ends.
            progressSeen = progressSeen && !w->close() && w->isVisible();
            progressSeen = progressSeen && panel->progressBar()->isVisible() &&
                           panel->progressLabel()->text().endsWith(file) && !w->grid()->isEnabled() &&
                           !panel->importButton()->isEnabled();
            // Offsets resolve against the chosen day, so a row works whatever serverDay is. A name
            // not in the table gets a 404, which the importer treats as a missing day.
            for (auto it = published.begin(); it != published.end(); ++it)
                if (rateFile(day.addDays(it.key())) == file)
                    return publishedFile(day.addDays(it.key()), it.value());
            return StubHttpServer::Response{404, "text/plain", "Not Found"};
        });
        QVERIFY(server.listen());
        // The importer takes its site address from this variable. It points at this stub only
        // until cleanup unsets it.
        qputenv("RUVAZUR_BNR_URL", server.baseUrl().toUtf8());

        // The checks below run as soon as click() returns, so the whole import, requests included,
        // completes inside this call.
        panel->importButton()->click();

        QStringList expectedFiles;
        for (int offset : asked)
            expectedFiles << rateFile(day.addDays(offset));
        QCOMPARE(askedFiles, expectedFiles);
        QVERIFY(progressSeen);
        // The panel must be restored on every row, including the error and warning ones: progress
        // hidden, grid and button enabled, and the busy counter back to zero.
        QVERIFY(!panel->progressBar()->isVisible());
        QVERIFY(w->grid()->isEnabled() && panel->importButton()->isEnabled());
        QCOMPARE(fixture->ui->busyDepth, 0);
        const QString guard = "Asteptati terminarea preluarii cursului BNR.";
        // One refused close per request gives asked.size() guard warnings, which is zero for the
        // D+2 row. They are then removed so first() and last() see only the import's own messages.
        QCOMPARE(fixture->ui->texts("warning").count(guard), asked.size());
        fixture->ui->messages.erase(std::remove_if(fixture->ui->messages.begin(), fixture->ui->messages.end(),
                                                   [&guard](const auto& m) { return m.text == guard; }),
                                    fixture->ui->messages.end());
        // An empty kind would demand that the import raised no message at all. Every current row
        // names a kind.
        if (kind.isEmpty()) {
            QVERIFY(fixture->ui->messages.isEmpty());
            return;
        }
        QCOMPARE(fixture->ui->messages.last().kind, kind);
        // %1 the chosen day, %2 the first day asked, %3 the last one.
        QString text = message;
        // QString::arg fills the lowest-numbered placeholder left, so the dates go to %1, %2 and
        // %3 in turn. For the seven-day row with chosen D, "%3 - %2" becomes D-7 - D-1. Once no
        // '%' remains, later dates are skipped, so the 0 that value() returns for an empty list is
        // never substituted.
        for (const QDate& d : {day, day.addDays(asked.value(0)), day.addDays(asked.value(asked.size() - 1))})
            if (text.contains('%'))
                text = text.arg(d.toString("dd.MM.yyyy"));
        QCOMPARE(fixture->ui->lastText(), text);
        // The body of the last requested offset. An offset that got a 404 is absent and gives an
        // empty value, as in the seven-day row, and then no document was shown.
        const QByteArray lastAnswer = asked.isEmpty() ? QByteArray() : published.value(asked.last());
        if (!lastAnswer.isEmpty() && lastAnswer != kWebPage) {
            // A file that came is shown whole first, in the box for long texts.
            QCOMPARE(fixture->ui->messages.first().kind, "text");
            QVERIFY(fixture->ui->messages.first().text.contains("<DataSet"));
        }
        // Only success rows check storage. EUR 5.1234 from the day's file must be stored under the
        // chosen date, not under the date inside the file.
        if (message.startsWith("S-au")) {
            // The rates are valid on the chosen day.
            QCOMPARE(
                fixture->db
                    .scalar(QString("select curs_bnr from curs where moneda = 'EUR' and data_curs = '%1'")
                                .arg(day.toString(Qt::ISODate)))
                    .toDouble(),
                5.1234);
        }
    }

    // "Curs": the history of the current currency, oldest first, read again on every show.
    void ratesOfTheCurrentCurrency() {
        ListWindow* currencies = list("TfrmMoneda");
        currencies->show();
        RateImportPanel* panel = currencies->findChild<RateImportPanel*>();
        // The list's current record is moved before each click, so the rates window must follow
        // it. The second pass also shows that reopening reloads the rows.
        for (const char* currency : {"EUR", "USD"}) {
            QVERIFY(currencies->dataset()->locate({{"moneda", currency}}));
            panel->ratesButton()->click();
            ListWindow* rates = list("TfrmCurs");
            QVERIFY(rates->isVisible());
            QCOMPARE(rates->windowTitle(), "Curs");
            Dataset* ds = rates->dataset();
            const int count =
                fixture->db.scalar(QString("select count(*) from curs where moneda = '%1'").arg(currency))
                    .toInt();
            // More than one row is required so the ascending-date check below has pairs to
            // compare.
            QVERIFY(count > 1);
            QCOMPARE(ds->recordCount(), count);
            QDate previous;
            for (int r = 0; r < ds->recordCount(); ++r) {
                QCOMPARE(ds->fieldValue(r, ds->fieldIndex("moneda")).toString(), QString(currency));
                const QDate d = ds->fieldValue(r, ds->fieldIndex("data_curs")).toDate();
                // Strictly increasing: each currency's rows are oldest first, with no date
                // repeated.
                QVERIFY(!previous.isValid() || previous < d);
                previous = d;
            }
        }
        ListWindow* rates = list("TfrmCurs");
        // Owned by the currency list, so that it stays usable while the list is a modal picker.
        QCOMPARE(rates->parentWidget(), currencies);
        // Parented to the currency list yet still a top-level window, with a read-only dataset and
        // no navigator.
        QVERIFY(rates->isWindow());
        QVERIFY(rates->dataset()->isReadOnly());
        QVERIFY(!rates->navigator());
        // The filter box matches dates as they are shown.
        const QDate last =
            fixture->db.scalar("select max(data_curs) from curs where moneda = 'USD'").toDate();
        // The filter matches the dd.MM.yyyy text of the dates, so the latest USD date typed that
        // way leaves one row. The window still holds USD from the loop's second pass.
        rates->setFilterColumn("data_curs");
        rates->setFilterText(last.toString("dd.MM.yyyy"));
        QCOMPARE(rates->dataset()->recordCount(), 1);
        rates->setFilterText("");
        const int before = rates->dataset()->recordCount();
        // The row goes straight into the table while the window is open. It must appear only after
        // close and show, and being older than the other USD rows in the assertion, it comes
        // first.
        fixture->db.exec("insert into curs (data_curs, moneda, curs_bnr) values ('2001-01-02', 'USD', 1.5)");
        rates->close();
        QVERIFY(rates->isHidden());
        rates->show();
        QCOMPARE(rates->dataset()->recordCount(), before + 1);
        QCOMPARE(rates->dataset()->fieldValue(0, rates->dataset()->fieldIndex("data_curs")).toDate(),
                 QDate(2001, 1, 2));
    }

private:
    // Recreated in init and destroyed in cleanup, so each test starts with its own database and UI
    // stub.
    std::unique_ptr<test::CoreFixture> fixture;
    // Taken from the database in init. Every date in importRates is an offset from it.
    QDate serverDay;
};

QTEST_MAIN(CurrencyWindowsTest)
#include "CurrencyWindowsTest.moc"
