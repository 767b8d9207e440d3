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

ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

QString rateFile(const QDate& day) {
    return QString("curs_%1_%2_%3.xml").arg(day.year()).arg(day.month()).arg(day.day());
}

// The national bank's daily file as published: rates of the day of `published`.
QByteArray rateDocument(const QDate& published, const QString& eur) {
    const QString day = published.toString("yyyy-MM-dd");
    return QString("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                   "<DataSet xmlns=\"http://www.bnr.ro/xsd\"><Header><Publisher>National Bank of Romania"
                   "</Publisher><PublishingDate>%1</PublishingDate><MessageType>DR</MessageType></Header>"
                   "<Body><Subject>Reference rates</Subject><OrigCurrency>RON</OrigCurrency>"
                   "<Cube date=\"%1\"><Rate currency=\"EUR\">%2</Rate>"
                   "<Rate currency=\"HUF\" multiplier=\"100\">1.3301</Rate></Cube></Body></DataSet>\n")
        .arg(day, eur)
        .toUtf8();
}

} // namespace

class CurrencyWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        company::registerCurrencyWindows();
        serverDay = fixture->db.scalar("select current_date").toDate();
        fixture->ui->clock = QDateTime(serverDay, QTime(9, 15));
    }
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
        panel->dateEdit()->setDate(serverDay.addDays(-10));
        w->close();
        fixture->ui->clock = fixture->ui->clock.addDays(1);
        w->show();
        QCOMPARE(panel->dateEdit()->date(), serverDay.addDays(1));
        QCOMPARE(panel->dateEdit()->text(), serverDay.addDays(1).toString("dd.MM.yyyy"));
    }

    // "Preluare Curs BNR" against the local stand-in of the bank's site. Offsets are days from
    // the chosen date, the chosen date is days from the server's.
    void importRates_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<Published>("published");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<QString>("message"); // the last one; "" none
        QTest::addColumn<QString>("kind");
        const QString done = "S-au actualizat cursurile valutare pentru data %1";
        QTest::newRow("third day back")
            << 0 << Published{{-3, "valid"}} << QList<int>{-1, -2, -3} << done << "info";
        QTest::newRow("tomorrow tries today first")
            << 1 << Published{{-1, "valid"}, {-2, "valid"}} << QList<int>{-1} << done << "info";
        QTest::newRow("two days ahead: nothing asked")
            << 2 << Published{{-1, "valid"}} << QList<int>{} << "Pentru %1 nu exista curs valutar BNR."
            << "info";
        QTest::newRow("routine refuses: no earlier day") << 0 << Published{{-1, "<DataSet/>"}, {-2, "valid"}}
                                                         << QList<int>{-1} << "*DataSet/Body/Cube/Rate*"
                                                         << "error";
        QTest::newRow("no file in seven days")
            << 0 << Published{{-8, "valid"}} << QList<int>{-1, -2, -3, -4, -5, -6, -7} << ""
            << "";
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
        panel->dateEdit()->setDate(day);

        StubHttpServer server;
        QStringList askedFiles;
        bool progressSeen = true;
        server.handle("/files/xml/", [&](const StubHttpServer::Request& r) {
            const QString file = r.path.mid(r.path.lastIndexOf('/') + 1);
            askedFiles << file;
            // While downloading the user sees the progress and cannot touch the list.
            // Closing is refused until the import ends.
            progressSeen = progressSeen && !w->close() && w->isVisible();
            progressSeen = progressSeen && panel->progressBar()->isVisible() &&
                           panel->progressLabel()->text().endsWith(file) && !w->grid()->isEnabled() &&
                           !panel->importButton()->isEnabled();
            for (auto it = published.begin(); it != published.end(); ++it)
                if (rateFile(day.addDays(it.key())) == file)
                    return StubHttpServer::Response{
                        200, "text/xml",
                        it.value() == "valid" ? rateDocument(day.addDays(it.key()), "5.1234") : it.value()};
            return StubHttpServer::Response{404, "text/plain", "Not Found"};
        });
        QVERIFY(server.listen());
        qputenv("RUVAZUR_BNR_URL", server.baseUrl().toUtf8());

        panel->importButton()->click();

        QStringList expectedFiles;
        for (int offset : asked)
            expectedFiles << rateFile(day.addDays(offset));
        QCOMPARE(askedFiles, expectedFiles);
        QVERIFY(progressSeen);
        QVERIFY(!panel->progressBar()->isVisible());
        QVERIFY(w->grid()->isEnabled() && panel->importButton()->isEnabled());
        QCOMPARE(fixture->ui->busyDepth, 0);
        QCOMPARE(fixture->ui->texts("warning"),
                 QStringList(asked.size(), "Asteptati terminarea preluarii cursului BNR."));
        fixture->ui->messages.erase(std::remove_if(fixture->ui->messages.begin(), fixture->ui->messages.end(),
                                                   [](const auto& m) { return m.kind == "warning"; }),
                                    fixture->ui->messages.end());
        if (kind.isEmpty()) {
            QVERIFY(fixture->ui->messages.isEmpty());
            return;
        }
        QCOMPARE(fixture->ui->messages.last().kind, kind);
        const QString text = message.contains("%1") ? message.arg(day.toString("dd.MM.yyyy")) : message;
        if (text.startsWith('*'))
            QVERIFY2(fixture->ui->lastText().contains(text.mid(1, text.size() - 2)),
                     qPrintable(fixture->ui->lastText()));
        else
            QCOMPARE(fixture->ui->lastText(), text);
        if (message.startsWith("S-au")) {
            // The document is shown first, and the rates are valid on the chosen day.
            QVERIFY(fixture->ui->messages.first().text.contains("<DataSet"));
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
            QVERIFY(count > 1);
            QCOMPARE(ds->recordCount(), count);
            QDate previous;
            for (int r = 0; r < ds->recordCount(); ++r) {
                QCOMPARE(ds->fieldValue(r, ds->fieldIndex("moneda")).toString(), QString(currency));
                const QDate d = ds->fieldValue(r, ds->fieldIndex("data_curs")).toDate();
                QVERIFY(!previous.isValid() || previous < d);
                previous = d;
            }
        }
        ListWindow* rates = list("TfrmCurs");
        // Owned by the currency list, so that it stays usable while the list is a modal picker.
        QCOMPARE(rates->parentWidget(), currencies);
        QVERIFY(rates->isWindow());
        QVERIFY(rates->dataset()->isReadOnly());
        QVERIFY(!rates->navigator());
        // The filter box matches dates as they are shown.
        const QDate last =
            fixture->db.scalar("select max(data_curs) from curs where moneda = 'USD'").toDate();
        rates->setFilterColumn("data_curs");
        rates->setFilterText(last.toString("dd.MM.yyyy"));
        QCOMPARE(rates->dataset()->recordCount(), 1);
        rates->setFilterText("");
        const int before = rates->dataset()->recordCount();
        fixture->db.exec("insert into curs (data_curs, moneda, curs_bnr) values ('2001-01-02', 'USD', 1.5)");
        rates->close();
        QVERIFY(rates->isHidden());
        rates->show();
        QCOMPARE(rates->dataset()->recordCount(), before + 1);
        QCOMPARE(rates->dataset()->fieldValue(0, rates->dataset()->fieldIndex("data_curs")).toDate(),
                 QDate(2001, 1, 2));
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
    QDate serverDay;
};

QTEST_MAIN(CurrencyWindowsTest)
#include "CurrencyWindowsTest.moc"
