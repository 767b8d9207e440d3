/*
 * Tests producing e-invoice XML from stored invoices. Helpers insert an invoice header and its
 * lines into doc and doc_poz, parse the XML with namespaces, and read values at paths of local
 * element names. One slot produces ten varied invoices, checks chosen values and the VAT against
 * the stored header, writes each file, and runs the official validator over the folder when its
 * rules are present. The other slots check that each data fault gives a named refusal recorded in
 * efactura_lista and efactura, that the repaired invoice goes through, how a changed or
 * already-sent invoice is handled, and the standalone command's exit code and output.
 */
#include "efactura/EInvoice.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A treatment outside the scope of VAT and an article under it.
const char* kOutOfScopeSetup =
    "INSERT INTO tip_tratare_tva (tip_tratare_tva) VALUES ('NEIMP'); "
    "INSERT INTO ruvazur.tva_categorie_efactura (tip_tratare_tva, categorie_tva, motiv_scutire) "
    "VALUES ('NEIMP', 'O', 'Operatiune in afara sferei TVA'); "
    "INSERT INTO articol (articol, um, proc_tva, tip_tratare_tva) "
    "VALUES ('Penalitati intarziere plata', 'buc', 0, 'NEIMP')";

// Every header, its lines and any reversed invoice use this one date, and produce() is always
// called with it.
const QDate kDay(2026, 12, 1);
const char* kPart = "Carte tehnică service auto";        // 11 %, buc
const char* kLabour = "Verificare alternator";           // 21 %, ora
const char* kOutOfScope = "Penalitati intarziere plata"; // outside the scope of VAT
// The note holds &, double quotes and angle brackets, so it is only read back unchanged if the XML
// escapes them.
const char* kNote = "Piese & manopera \"garantie\" <12 luni>";

struct LineSpec {
    QString article;
    QString quantity;
    QString price;
    QString listPrice; // the price before the customer's discount, when there is one
};

struct InvoiceSpec {
    QString number;
    QString partner;
    QList<LineSpec> lines;
    QString currency;
    QString rate;
    QString reverses; // number of the invoice a red invoice reverses
};

LineSpec line(const QString& article, const QString& quantity, const QString& price,
              const QString& listPrice = {}) {
    return {article, quantity, price, listPrice};
}

// The defaults give an invoice in lei at rate 1 that reverses nothing, which leaves the
// base-document columns NULL.
InvoiceSpec invoice(const QString& number, const QString& partner, const QList<LineSpec>& lines,
                    const QString& currency = "Lei", const QString& rate = "1",
                    const QString& reverses = {}) {
    return {number, partner, lines, currency, rate, reverses};
}

// Prepares and runs one statement with positional bind values in list order. A failed prepare or
// exec fails the current test with the server's error text, plus the SQL for exec. QVERIFY2
// returns only from this helper, so the caller carries on after a failure.
void run(const QSqlDatabase& db, const QString& sql, const QVariantList& params = {}) {
    QSqlQuery q(db);
    QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
    for (const QVariant& p : params)
        q.addBindValue(p);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text() + "\n" + sql));
}

// The header always gets the same issuer, operator and work point, and a due date 30 days after
// kDay. Lines are numbered scv 1, 2, … in list order and take their unit from the article. Because
// the line is an INSERT … SELECT, an article missing from articol inserts nothing and raises no
// error.
void createInvoice(const QSqlDatabase& db, const InvoiceSpec& s) {
    run(db,
        "INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, "
        "eu_punct_lucru, "
        "                 data_emitere, data_scadenta, data_doc_baza, tip_doc_baza, nr_doc_baza) "
        "VALUES (?, 'FactCI', ?, 'ZELTO', 'ZELTO', ?, ?, ?, 'Sediu Cluj', ?, CAST(? AS date) + 30, ?, ?, ?)",
        {kDay, s.number, s.currency, s.rate.toDouble(), s.partner, kDay, kDay,
         s.reverses.isEmpty() ? QVariant() : kDay, s.reverses.isEmpty() ? QVariant() : "FactCI",
         s.reverses.isEmpty() ? QVariant() : s.reverses});
    int scv = 0;
    for (const LineSpec& l : s.lines)
        run(db,
            "INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, "
            "pret_vanz_lei_initial) "
            "SELECT ?, 'FactCI', ?, ?, a.articol, a.um, ?, ?, ? FROM articol a WHERE a.articol = ?",
            {kDay, s.number, ++scv, l.quantity.toDouble(), l.price.toDouble(),
             l.listPrice.isEmpty() ? QVariant() : l.listPrice.toDouble(), l.article});
}

// The descendants of an element with a local name, in document order.
void descendants(const QDomElement& e, const QString& name, QList<QDomElement>& out) {
    // Depth-first recursion appends a match before searching inside it. The list is therefore in
    // document order and also holds nested elements of the same name.
    for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement()) {
        if (c.localName() == name)
            out << c;
        descendants(c, name, out);
    }
}

// The text at a path of local names, each step the first descendant of the one before ("name[2]" the
// second); a last step "@name" is an attribute of it, "#name" counts the descendants so named.
// The invoice header's VAT as the e-invoice writes amounts.
QString storedVat(const QSqlDatabase& db, const QString& number) {
    // Formats val_mon_tva with exactly two decimals and no padding, as the e-invoice writes
    // amounts, so the two compare as text. An invoice that is not found gives a marker that never
    // equals an amount.
    QSqlQuery q(db);
    q.prepare(
        "SELECT to_char(val_mon_tva, 'FM999999990.00') FROM doc WHERE tip_doc = 'FactCI' AND nr_doc = ?");
    q.addBindValue(number);
    return q.exec() && q.next() ? q.value(0).toString() : QString("(no invoice)");
}

// Each step searches all descendants of the current element, not just its children, and keeps the
// match at the index. For example "TaxTotal[2]" takes section "2]", chops it to 2 and uses index
// 1. An '@' or '#' step ends the walk at once, whatever follows it. A missing element returns
// "<name missing>" instead of failing, so the mismatch message shows what was absent.
QString at(const QDomDocument& doc, const QString& path) {
    QDomElement e = doc.documentElement();
    for (QString step : path.split('/')) {
        if (step.startsWith('@'))
            return e.attribute(step.mid(1));
        int index = 0;
        if (step.endsWith(']')) {
            index = step.section('[', 1).chopped(1).toInt() - 1;
            step = step.section('[', 0, 0);
        }
        QList<QDomElement> found;
        descendants(e, step.startsWith('#') ? step.mid(1) : step, found);
        if (step.startsWith('#'))
            return QString::number(found.size());
        if (found.size() <= index)
            return "<" + step + " missing>";
        e = found.at(index);
    }
    return e.text();
}

// Namespace processing is on, which is what gives elements the local names that descendants
// compares. A parse failure is not reported; the document stays empty, and every lookup in it
// comes back as missing.
QDomDocument parsed(const QByteArray& xml) {
    QDomDocument doc;
    doc.setContent(xml, true);
    return doc;
}

// The left join keeps a list row that has no stored e-invoice. concat_ws joins the chosen columns
// with '|', prints booleans as t or f, and drops NULL values entirely rather than leaving an empty
// slot.
QString efacturaRow(const test::TestDatabase& tdb, const QString& nr, const QString& columns) {
    return tdb
        .scalar(
            QString("SELECT concat_ws('|', %1) FROM ruvazur.efactura_lista l LEFT JOIN ruvazur.efactura e "
                    "USING (data_doc, tip_doc, nr_doc) WHERE l.nr_doc = '%2'")
                .arg(columns, nr))
        .toString();
}

// True if any refusal has exactly this record and field and a message that contains the words.
bool hasRefusal(const efactura::Outcome& o, const QString& record, const QString& field,
                const QString& words) {
    for (const efactura::Refusal& r : o.refusals)
        if (r.record == record && r.field == field && r.message.contains(words))
            return true;
    return false;
}

// One line per refusal, used as the failure text when an outcome is unexpected.
QString describe(const efactura::Outcome& o) {
    QString s;
    for (const efactura::Refusal& r : o.refusals)
        s += r.record + " / " + r.field + ": " + r.message + "\n";
    return s;
}

} // namespace

class EInvoiceDocumentTest : public QObject {
    Q_OBJECT
private slots:
    // The invoices a shop issues, each produced and read back, then all checked by the official
    // rules in one run of the validator.
    void invoicesFollowTheRules() {
        // The database gets the out-of-scope VAT setup and two private customers without a
        // company, one with a personal code and one with a NULL code.
        test::TestDatabase tdb;
        QSqlDatabase db = tdb.connect(tdb.name());
        tdb.exec(kOutOfScopeSetup);
        run(db,
            "INSERT INTO partener (partener, cod_cci, da_nu_client, da_nu_persoana_juridica, tara, localit, "
            "adresa, judet_ro) VALUES ('Pop Andrei', '1800101120009', true, false, 'RO', 'Cluj-Napoca', "
            "'Str. Horea 3', 'Cluj'), ('Rus Maria', NULL, true, false, 'RO', 'Turda', 'Str. Republicii 9', "
            "'Cluj')");
        // 150 odd-numbered part lines of 3 x 10.01 = 30.03 and 150 labour lines of 0.5 x 180.25 =
        // 90.125, rounded to 90.13 per line. The bases are therefore 4504.50 and 13519.50, and the
        // expected LineExtensionAmount is 18024.00.
        QList<LineSpec> many;
        for (int i = 1; i <= 300; ++i)
            many << (i % 2 ? line(kPart, "3", "10.01") : line(kLabour, "0.5", "180.25"));
        // Each case pairs an invoice with path and text checks read through at(). Since at() takes
        // the first match, a check on a repeated element such as InvoicedQuantity looks only at
        // the first line.
        struct Case {
            InvoiceSpec invoice;
            QList<QPair<QString, QString>> expected;
        };
        // T01 is 2 x 100.25 = 200.50 plus 21 % VAT of 42.105, rounded to 42.11, for a payable
        // 242.61. In T03 the discounted line is 1.5 x 171 = 256.50 with an allowance of 180 - 171
        // = 9 per unit. Its payable 774.90 is 351.50 + 179.80 + 150 + 93.60. T08 is 16 + 36 =
        // 52.00 under reverse charge, and T09 reverses T01 with a negative quantity.
        const QList<Case> cases{
            {invoice("T01", "Someș Trans SRL", {line(kLabour, "2", "100.25")}),
             {{"InvoiceTypeCode", "380"},
              {"Note", kNote},
              {"LegalMonetaryTotal/PayableAmount", "242.61"},
              {"InvoicedQuantity/@unitCode", "HUR"},
              {"AccountingCustomerParty/PartyTaxScheme/CompanyID",
               tdb.scalar("SELECT cod_cci FROM partener WHERE partener = 'Someș Trans SRL'").toString()}}},
            // VAT per category and rate: 4504.50 x 11 % = 495.50 and 13519.50 x 21 % = 2839.10, where
            // rounding each line would give 495.00 and 2839.50.
            {invoice("T02", "Napoca Construct SRL", many),
             {{"#InvoiceLine", "300"},
              {"LegalMonetaryTotal/LineExtensionAmount", "18024.00"},
              {"TaxTotal/TaxAmount", "3334.60"},
              {"InvoicedQuantity/@unitCode", "H87"},
              {"AccountingCustomerParty/#PartyTaxScheme", "0"}}},
            {invoice("T03", "Transilvania Logistic SRL",
                     {line("Înlocuire filtru ulei și ulei motor", "1.5", "171", "180"),
                      line(kPart, "2", "89.90"), line("Intermediere asigurare CASCO", "1", "150"),
                      line(kLabour, "0.5", "190")}),
             {{"#TaxSubtotal", "3"},
              {"TaxTotal/TaxAmount", "93.60"}, // 351.50 x 21 % = 73.815 and 179.80 x 11 % = 19.778
              {"LegalMonetaryTotal/PayableAmount", "774.90"},
              {"Price/AllowanceCharge/Amount", "9"},
              {"Price/AllowanceCharge/BaseAmount", "180"}}},
            {invoice("T04", "Pop Andrei", {line(kPart, "1", "89.90")}),
             {{"AccountingCustomerParty/PartyLegalEntity/CompanyID", "1800101120009"},
              {"AccountingCustomerParty/#PartyTaxScheme", "0"}}},
            {invoice("T05", "Rus Maria", {line(kPart, "1", "89.90")}),
             {{"AccountingCustomerParty/PartyLegalEntity/CompanyID", "0000000000000"}}},
            {invoice("T06", "Bucur Flote Auto SRL", {line(kLabour, "1", "200")}),
             {{"AccountingCustomerParty/CityName", "SECTOR3"},
              {"AccountingCustomerParty/CountrySubentity", "RO-B"},
              {"AccountingSupplierParty/CountrySubentity", "RO-CJ"}}},
            {invoice("T07", "Transilvania Logistic SRL", {line(kLabour, "2", "50")}, "EUR", "5.085"),
             {{"DocumentCurrencyCode", "EUR"},
              {"TaxCurrencyCode", "RON"},
              {"TaxTotal/TaxAmount", "21.00"},
              {"TaxTotal/TaxAmount/@currencyID", "EUR"},
              {"TaxTotal[2]/TaxAmount", "106.79"}, // 21.00 x 5.085 = 106.785
              {"TaxTotal[2]/TaxAmount/@currencyID", "RON"},
              {"PaymentMeans/PayeeFinancialAccount/ID",
               tdb.scalar("SELECT cont_banca FROM eu_banca WHERE moneda = 'EUR'").toString()}}},
            {invoice("T08", "Autohaus Weber GmbH", {line(kLabour, "0.4", "40"), line(kPart, "2", "18")},
                     "EUR", "5.085"),
             {{"ClassifiedTaxCategory/ID", "AE"},
              {"TaxSubtotal/TaxCategory/TaxExemptionReasonCode", "VATEX-EU-AE"},
              {"LegalMonetaryTotal/PayableAmount", "52.00"},
              {"AccountingCustomerParty/PartyTaxScheme/CompanyID", "DE298765431"}}},
            {invoice("T09", "Someș Trans SRL", {line(kLabour, "-2", "100.25")}, "Lei", "1", "T01"),
             {{"InvoiceTypeCode", "380"},
              {"InvoicedQuantity", "-2"},
              {"LegalMonetaryTotal/PayableAmount", "-242.61"},
              {"BillingReference/InvoiceDocumentReference/ID", "T01"}}},
            {invoice("T10", "Someș Trans SRL", {line(kOutOfScope, "1", "50")}),
             {{"ClassifiedTaxCategory/ID", "O"},
              {"ClassifiedTaxCategory/#Percent", "0"},
              {"AccountingSupplierParty/PartyTaxScheme/TaxScheme/ID", "FC"},
              {"AccountingCustomerParty/#PartyTaxScheme", "0"},
              {"LegalMonetaryTotal/PayableAmount", "50.00"}}},
        };
        QTemporaryDir dir;
        // Each case is created, given the note, produced and checked in turn in the same database,
        // so later cases also see the rows of earlier ones.
        for (const Case& c : cases) {
            createInvoice(db, c.invoice);
            run(db, "UPDATE doc SET obs_txt = ? WHERE nr_doc = ?", {kNote, c.invoice.number});
            const efactura::Outcome o = efactura::produce(db, {kDay, c.invoice.number});
            QVERIFY2(o.ok(), qPrintable(c.invoice.number + ": " + describe(o)));
            const QDomDocument doc = parsed(o.xml);
            for (const auto& [path, value] : c.expected)
                QVERIFY2(
                    at(doc, path) == value,
                    qPrintable(
                        QString("%1 %2: %3, expected %4").arg(c.invoice.number, path, at(doc, path), value)));
            // The stored invoice (as printed) and its e-invoice state the same VAT; a reverse charge
            // leaves the VAT to the customer, so only the e-invoice shows none.
            if (at(doc, "ClassifiedTaxCategory/ID") != "AE")
                QCOMPARE(at(doc, "TaxTotal/TaxAmount"), storedVat(db, c.invoice.number));
            // Each XML is saved under its invoice number, so the validator can check the whole set
            // in one run.
            QFile f(dir.filePath(c.invoice.number + ".xml"));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(o.xml) == o.xml.size());
        }
        validate(dir.path());
    }

    // Each fault stops the e-invoice with a Romanian message naming the record and field, and leaves
    // only that message behind; once the user fixes it, the same invoice goes through.
    void refusalsNameWhatToFix_data() {
        // Each row gives SQL that breaks invoice T01, the record and field the refusal must name,
        // words its message must contain, and SQL that repairs the fault. T01 has a part line at
        // scv 1 and a labour line at scv 2, so rows aimed at scv 2 or kLabour hit the labour line.
        // The mixing row adds a third, out-of-scope line, and its repair deletes that line again.
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("fix");
        QTest::newRow("company without county") << "UPDATE eu SET judet = NULL"
                                                << "eu"
                                                << "judet"
                                                << "Firma nu are judetul completat"
                                                << "UPDATE eu SET judet = 'Cluj'";
        QTest::newRow("company's fiscal code") << "UPDATE eu SET cod_cci = 'RO18547291'"
                                               << "eu"
                                               << "cod_cci"
                                               << "„RO18547291” al firmei nu trece verificarea"
                                               << "UPDATE eu SET cod_cci = 'RO18547290'";
        QTest::newRow("partner without county")
            << "UPDATE partener SET judet_ro = NULL WHERE partener = 'Someș Trans SRL'"
            << "partener Someș Trans SRL"
            << "judet_ro"
            << "„Someș Trans SRL” nu are judetul completat"
            << "UPDATE partener SET judet_ro = 'Cluj' WHERE partener = 'Someș Trans SRL'";
        QTest::newRow("Bucharest partner without sector")
            << "UPDATE partener SET judet_ro = 'București', sector = NULL WHERE partener = 'Someș Trans SRL'"
            << "partener Someș Trans SRL"
            << "sector"
            << "este in Bucuresti si nu are sectorul"
            << "UPDATE partener SET sector = '2' WHERE partener = 'Someș Trans SRL'";
        QTest::newRow("partner's fiscal code")
            << "UPDATE partener SET cod_cci = 'RO12345678' WHERE partener = 'Someș Trans SRL'"
            << "partener Someș Trans SRL"
            << "cod_cci"
            << "„RO12345678” al partenerului „Someș Trans SRL” nu trece"
            << "UPDATE partener SET cod_cci = 'RO12345674' WHERE partener = 'Someș Trans SRL'";
        QTest::newRow("private customer's personal code")
            << "UPDATE doc SET partener = 'Pop Andrei' WHERE nr_doc = 'T01'"
            << "partener Pop Andrei"
            << "cod_cci"
            << "CNP-ul „1800101120008” al partenerului „Pop Andrei” nu trece"
            << "UPDATE partener SET cod_cci = '1800101120009' WHERE partener = 'Pop Andrei'";
        QTest::newRow("unit without code")
            << "INSERT INTO um (um) VALUES ('bax'); UPDATE doc_poz SET um = 'bax' WHERE nr_doc = 'T01' AND "
               "scv = 1"
            << "um bax"
            << "cod_un_ece"
            << "Unitatea de masura „bax” nu are cod UN/ECE"
            << "INSERT INTO ruvazur.um_efactura (um, cod_un_ece) VALUES ('bax', 'BX')";
        QTest::newRow("article without VAT category")
            << QString("UPDATE articol SET tip_tratare_tva = NULL WHERE articol = '%1'").arg(kPart)
            << QString("articol %1").arg(kPart) << "tip_tratare_tva"
            << QString("Articolul „%1” nu are categorie TVA").arg(kPart)
            << QString("UPDATE articol SET tip_tratare_tva = 'TVA' WHERE articol = '%1'").arg(kPart);
        QTest::newRow("VAT treatment without category")
            << "INSERT INTO tip_tratare_tva (tip_tratare_tva) VALUES ('TVA5'); "
               "UPDATE articol SET tip_tratare_tva = 'TVA5' WHERE articol = '" +
                   QString(kLabour) + "'"
            << QString("articol %1").arg(kLabour) << "tip_tratare_tva"
            << "tipul de tratare TVA „TVA5” nu are categorie"
            << "INSERT INTO ruvazur.tva_categorie_efactura (tip_tratare_tva, categorie_tva) VALUES ('TVA5', "
               "'S')";
        QTest::newRow("taxable and out-of-scope lines together")
            << QString(kOutOfScopeSetup) +
                   "; INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret) "
                   "VALUES ('2026-12-01', 'FactCI', 'T01', 3, 'Penalitati intarziere plata', 'buc', 1, 50)"
            << "doc T01"
            << "tip_tratare_tva"
            << "Factura T01 amesteca linii neimpozabile (categoria O)"
            << "DELETE FROM doc_poz WHERE nr_doc = 'T01' AND scv = 3";
        QTest::newRow("VAT rate beyond two decimals")
            << QString("UPDATE articol SET proc_tva = 20.125 WHERE articol = '%1'").arg(kLabour)
            << QString("articol %1").arg(kLabour) << "proc_tva"
            << "are cota TVA „20.125”"
            << QString("UPDATE articol SET proc_tva = 21 WHERE articol = '%1'").arg(kLabour);
        QTest::newRow("line without price")
            << "UPDATE doc_poz SET pret = NULL WHERE nr_doc = 'T01' AND scv = 2"
            << "doc_poz 2"
            << "pret"
            << "Linia 2 (articolul „Verificare alternator”) nu are pret"
            << "UPDATE doc_poz SET pret = 200 WHERE nr_doc = 'T01' AND scv = 2";
    }
    // The private customer is inserted with a personal code that the row for that fault expects to
    // fail. The main partner's fiscal code is set to the value another row uses as its repair, so
    // only the row's own fault should be refused.
    void refusalsNameWhatToFix() {
        QFETCH(QString, fault);
        QFETCH(QString, record);
        QFETCH(QString, field);
        QFETCH(QString, words);
        QFETCH(QString, fix);
        test::TestDatabase tdb;
        QSqlDatabase db = tdb.connect(tdb.name());
        tdb.exec("INSERT INTO partener (partener, cod_cci, da_nu_client, da_nu_persoana_juridica, tara, "
                 "localit, adresa, "
                 "judet_ro) VALUES ('Pop Andrei', '1800101120008', true, false, 'RO', 'Cluj-Napoca', 'Str. "
                 "Horea 3', "
                 "'Cluj')");
        tdb.exec("UPDATE partener SET cod_cci = 'RO12345674' WHERE partener = 'Someș Trans SRL'");
        createInvoice(
            db, invoice("T01", "Someș Trans SRL", {line(kPart, "2", "89.90"), line(kLabour, "1", "200")}));
        tdb.exec(fault);

        // A refusal leaves no XML. The list row must read negenerat with no stored XML and no
        // generation time, and its errors text must equal the outcome's message.
        const efactura::Outcome refused = efactura::generateAndStore(db, {kDay, "T01"}, "ZELTO");
        QVERIFY(refused.xml.isEmpty());
        QVERIFY2(hasRefusal(refused, record, field, words), qPrintable(describe(refused)));
        QCOMPARE(efacturaRow(tdb, "T01", "l.stare, e.xml IS NULL, e.generat_la IS NULL, e.erori"),
                 "negenerat|t|t|" + refused.message());

        // After the repair the same call stores the XML and the producing user, clears the errors
        // and the changed flag, and the stored XML equals the bytes returned.
        tdb.exec(fix);
        const efactura::Outcome produced = efactura::generateAndStore(db, {kDay, "T01"}, "ZELTO");
        QVERIFY2(produced.ok(), qPrintable(describe(produced)));
        QCOMPARE(efacturaRow(tdb, "T01",
                             "l.stare, e.xml IS NOT NULL, "
                             "e.generat_de, e.erori IS NULL, l.modificat"),
                 "generat|t|ZELTO|t|f");
        QCOMPARE(tdb.scalar("SELECT xml FROM ruvazur.efactura WHERE nr_doc = 'T01'").toString().toUtf8(),
                 produced.xml);
    }

    // An invoice changed after its e-invoice was produced shows so; producing it again replaces the
    // XML. A refusal on the way keeps the XML produced before, and an e-invoice already sent is kept.
    void changedInvoiceIsProducedAgain() {
        test::TestDatabase tdb;
        QSqlDatabase db = tdb.connect(tdb.name());
        createInvoice(db, invoice("T01", "Someș Trans SRL", {line(kPart, "2", "89.90")}));
        const efactura::Outcome first = efactura::generateAndStore(db, {kDay, "T01"}, "ZELTO");
        QVERIFY2(first.ok(), qPrintable(describe(first)));
        QCOMPARE(efacturaRow(tdb, "T01", "l.stare, l.modificat"), "generat|f");

        // The quantity is changed directly in the database, and l.modificat turns true without any
        // call into the e-invoice code, so the flag is kept on the database side.
        tdb.exec("UPDATE doc_poz SET cant = 3 WHERE nr_doc = 'T01'");
        QCOMPARE(efacturaRow(tdb, "T01", "l.stare, l.modificat"), "generat|t");
        tdb.exec("UPDATE partener SET judet_ro = NULL WHERE partener = 'Someș Trans SRL'");
        // This refusal keeps state generat and the first producer and records its message in
        // e.erori. The earlier XML is left in place.
        const efactura::Outcome refused = efactura::generateAndStore(db, {kDay, "T01"}, "MIHAI");
        QVERIFY(!refused.ok());
        QCOMPARE(efacturaRow(tdb, "T01", "l.stare, l.modificat, e.generat_de, e.erori"),
                 "generat|t|ZELTO|" + refused.message());
        QCOMPARE(tdb.scalar("SELECT xml FROM ruvazur.efactura WHERE nr_doc = 'T01'").toString().toUtf8(),
                 first.xml);

        tdb.exec("UPDATE partener SET judet_ro = 'Cluj' WHERE partener = 'Someș Trans SRL'");
        const efactura::Outcome again = efactura::generateAndStore(db, {kDay, "T01"}, "MIHAI");
        QVERIFY2(again.ok(), qPrintable(describe(again)));
        // The new XML carries the changed quantity, and the producer becomes the second user.
        QCOMPARE(at(parsed(again.xml), "InvoicedQuantity"), "3");
        QCOMPARE(efacturaRow(tdb, "T01", "l.stare, l.modificat, e.generat_de, e.erori IS NULL"),
                 "generat|f|MIHAI|t");
        QCOMPARE(tdb.scalar("SELECT xml FROM ruvazur.efactura WHERE nr_doc = 'T01'").toString().toUtf8(),
                 again.xml);

        // Once the stored state is trimis, a change to the invoice no longer leads to production.
        // The refusal names the efactura row and its stare field, and the XML from the last
        // production stays.
        tdb.exec("UPDATE ruvazur.efactura SET stare = 'trimis' WHERE nr_doc = 'T01'");
        tdb.exec("UPDATE doc_poz SET cant = 4 WHERE nr_doc = 'T01'");
        const efactura::Outcome sent = efactura::generateAndStore(db, {kDay, "T01"}, "ZELTO");
        QVERIFY2(hasRefusal(sent, "efactura T01", "stare", "are starea „trimis” si nu se mai genereaza"),
                 qPrintable(describe(sent)));
        QCOMPARE(tdb.scalar("SELECT xml FROM ruvazur.efactura WHERE nr_doc = 'T01'").toString().toUtf8(),
                 again.xml);
    }

    // The batch command logs in as the program does, writes the file, or exits 1 with the reasons.
    void commandWritesOrRefuses() {
        test::TestDatabase tdb;
        QSqlDatabase db = tdb.connect(tdb.name());
        createInvoice(db, invoice("T01", "Someș Trans SRL", {line(kPart, "2", "89.90")}));
        QTemporaryDir dir;
        // Runs the separate command with the test database's connection flags and waits up to a
        // minute. It returns the exit code and stderr decoded as UTF-8, so the Romanian quotation
        // marks compare correctly.
        auto command = [&](const QString& out) {
            QProcess p;
            p.start(RUVAZUR_EFACTURA_COMMAND, {"--host", tdb.host(), "--port", tdb.port(), "--db", tdb.name(),
                                               "--invoice", "T01", "--date", "2026-12-01", "--out", out});
            p.waitForFinished(60000);
            return std::pair{p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
        };
        // A successful run exits 0, prints nothing on stderr, and writes exactly the bytes
        // produce() gives inside this process.
        const auto [written, quiet] = command(dir.filePath("T01.xml"));
        QCOMPARE(written, 0);
        QVERIFY(quiet.isEmpty());
        QFile file(dir.filePath("T01.xml"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), efactura::produce(db, {kDay, "T01"}).xml);

        tdb.exec("UPDATE partener SET judet_ro = NULL WHERE partener = 'Someș Trans SRL'");
        // With the county cleared, the command must exit 1, print the same message as produce() on
        // stderr, and leave no output file behind.
        const auto [refused, message] = command(dir.filePath("refused.xml"));
        QCOMPARE(refused, 1);
        QCOMPARE(message.trimmed(), efactura::produce(db, {kDay, "T01"}).message());
        QVERIFY(message.contains("„Someș Trans SRL” nu are judetul completat (campul judet_ro)"));
        QVERIFY(!QFile::exists(dir.filePath("refused.xml")));
    }

private:
    // The official rules are looked for beside the source tree named by RUVAZUR_SOURCE_DIR.
    // Without the XSLT the check is skipped with a note rather than failed. Otherwise bash runs
    // the RUVAZUR_VALIDATE_ALL script on the folder, with stdout and stderr merged into one
    // report. The report is logged, shown on a non-zero exit, and the run is allowed five minutes.
    void validate(const QString& folder) {
        const QString rules = QString(qgetenv("RUVAZUR_SOURCE_DIR")) + "/../shared/efactura";
        if (!QFile::exists(rules + "/EN16931-CIUS_RO-UBL-validation.xslt")) {
            qInfo("skipped the official rules: %s is absent", qPrintable(QDir::cleanPath(rules)));
            return;
        }
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start("bash", {RUVAZUR_VALIDATE_ALL, rules, folder});
        QVERIFY(p.waitForFinished(300000));
        const QString report = QString::fromUtf8(p.readAll());
        qInfo("%s", qPrintable(report.trimmed()));
        QVERIFY2(p.exitCode() == 0, qPrintable(report));
    }
};

// No QApplication is created, since this test builds no widgets.
QTEST_GUILESS_MAIN(EInvoiceDocumentTest)
#include "EInvoiceDocumentTest.moc"
