/*
 * Exercises the core data routines against the fixture database: proposed document numbers, the
 * last line number of a stored document, company and personal code checks, IBAN checks, splitting
 * a fiscal attribute, server error text passed through DbError, and the generators that write a
 * voucher and an invoice from an existing estimate. Each slot builds its own CoreFixture. Results
 * are read back either through dmZelto() or through the fixture's own scalar queries, so the code
 * under test is compared with an independent reading of the same tables.
 */
#include "core/data/Routines.h"
#include "core/data/DbError.h"
#include "core/data/TdmZelto.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace core;

class RoutinesTest : public QObject {
    Q_OBJECT
private slots:
    // Two proposals for the same type, issuer, warehouse and day must share a series and have
    // counters exactly one apart, so each proposal advances the counter. The number must be
    // non-empty and at most 15 characters.
    void numberingProposesSuccessiveNumbers() {
        test::CoreFixture f;
        const QDate day(2026, 12, 12);
        const auto first = dmZelto().proposeDocumentNumber("BC", "ZELTO", "M1", day);
        const auto second = dmZelto().proposeDocumentNumber("BC", "ZELTO", "M1", day);
        QVERIFY(!first.number.isEmpty());
        QVERIFY(first.number.size() <= 15);
        QCOMPARE(second.counter, first.counter + 1);
        QCOMPARE(second.series, first.series);
        // An invoice is asked with an empty warehouse.
        QVERIFY(!dmZelto().proposeDocumentNumber("FactCI", "ZELTO", "", day).number.isEmpty());
    }

    // The expected value is computed on its own: take the first estimate by number, then its date,
    // then max(scv) over its lines. A document number that does not exist must give 0 rather than
    // an error.
    void lastLineNumberOfADocument() {
        test::CoreFixture f;
        const QString nr =
            f.db.scalar("select nr_doc from doc where tip_doc = 'DevAuto' order by nr_doc limit 1")
                .toString();
        const QDate day =
            f.db.scalar("select data_doc from doc where tip_doc = 'DevAuto' and nr_doc = '" + nr + "'")
                .toDate();
        const qint64 highest =
            f.db.scalar("select max(scv) from doc_poz where tip_doc = 'DevAuto' and nr_doc = '" + nr + "'")
                .toLongLong();
        QCOMPARE(dmZelto().lastLineNumber(day, "DevAuto", nr), highest);
        QCOMPARE(dmZelto().lastLineNumber(day, "DevAuto", "nu-exista"), qint64(0));
    }

    // The wrong-check-digit row differs from the valid company code only in its last digit. The
    // bad-date row keeps the shape of a personal code. Each row therefore trips one rule, and no
    // row is valid as both kinds of code.
    void identityChecks_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("company");
        QTest::addColumn<bool>("person");
        QTest::newRow("company with RO") << "RO18547290" << true << false;
        QTest::newRow("company wrong check digit") << "RO18547291" << false << false;
        QTest::newRow("personal code") << "1800101221144" << false << true;
        QTest::newRow("personal code bad date") << "1801301221148" << false << false;
    }
    void identityChecks() {
        QFETCH(QString, code);
        QFETCH(bool, company);
        QFETCH(bool, person);
        test::CoreFixture f;
        QCOMPARE(routines::isValidCompanyCode(code), company);
        QCOMPARE(routines::isValidPersonalCode(code), person);
    }

    // The letters before the digits come back as the attribute and the digits as the code. The two
    // IBANs differ only in their last character, so only the check itself can tell them apart.
    void fiscalAttributeAndIban() {
        test::CoreFixture f;
        const auto split = routines::splitFiscalAttribute("RO18547290");
        QCOMPARE(split.code, QString("18547290"));
        QCOMPARE(split.attribute, QString("RO"));
        QVERIFY(routines::isValidIban("RO49AAAA1B31007593840000"));
        QVERIFY(!routines::isValidIban("RO49AAAA1B31007593840001"));
    }

    // An empty price request must raise DbError. Its text must still hold the server's own
    // wording, here the table name articol, so the message reaching the user is not replaced.
    void serverErrorsKeepTheServersText() {
        test::CoreFixture f;
        try {
            routines::processPrice({});
            QFAIL("a price without an article must be refused");
        } catch (const DbError& e) {
            QVERIFY2(e.text().contains("articol"), qPrintable(e.text()));
        }
    }

    // Picks the first estimate that has at least one line on an article without da_nu_operatie,
    // then writes a voucher and an invoice based on it. Both numbers must then exist in doc, and
    // the voucher must have written lines.
    void generatorsWriteTheDocuments() {
        test::CoreFixture f;
        // The immediately invoked lambda keeps the query local. If no estimate matches, q.next()
        // fails, the record's values are invalid, nr_doc reads as empty and the check below stops
        // the test.
        const QSqlRecord est = [&] {
            QSqlDatabase db = dmZelto().pgConn();
            QSqlQuery q(db);
            q.exec(
                "select d.data_doc, d.nr_doc, d.partener, d.magazie_sursa, d.com_int, d.loc, "
                "d.eu_punct_lucru "
                "from doc d where d.tip_doc = 'DevAuto' and exists (select 1 from doc_poz p join articol a "
                "on a.articol = p.articol where p.data_doc = d.data_doc and p.tip_doc = d.tip_doc and "
                "p.nr_doc = d.nr_doc and not a.da_nu_operatie) order by d.nr_doc limit 1");
            q.next();
            return q.record();
        }();
        QVERIFY(!est.value("nr_doc").toString().isEmpty());
        const QDate day = est.value("data_doc").toDate();
        const QString nr = est.value("nr_doc").toString();
        // The voucher takes its warehouse from the estimate's source warehouse. The argument list
        // ends with the estimate's date and number.
        routines::generateVoucher({day, "BC-T1", est.value("magazie_sursa").toString(), "ZELTO",
                                   est.value("com_int").toString(), est.value("loc").toString(),
                                   est.value("eu_punct_lucru").toString(), day, nr});
        // The invoice is dated at midnight of the estimate's day and takes the estimate's partner.
        // Like the voucher, it ends with the estimate's date and number.
        routines::generateInvoice({QDateTime(day, QTime(0, 0)), "FCI-T1", est.value("partener").toString(),
                                   "ZELTO", est.value("com_int").toString(), est.value("loc").toString(),
                                   QString(), est.value("eu_punct_lucru").toString(), day, nr});
        QCOMPARE(f.db.scalar("select count(*) from doc where nr_doc in ('BC-T1', 'FCI-T1')").toInt(), 2);
        QVERIFY(f.db.scalar("select count(*) from doc_poz where nr_doc = 'BC-T1'").toInt() > 0);
    }
};

QTEST_MAIN(RoutinesTest)
#include "RoutinesTest.moc"
