/*
 * Tests value formatting and the report expression language without producing any page. Number
 * patterns and value conversions are checked through `formatNumber` and `formatValue` with default
 * `FormatSettings`, whose expected output uses "." for thousands, "," for decimals and "Da" for
 * true. Expressions pass through parse, then bind against a `ConnectionMap`, then evaluate with a
 * `RowContext` and a `PageInfo`. Errors from parsing and binding must arrive as `ReportError`,
 * with a message that names the offending part.
 */
#include "report/DisplayFormat.h"
#include "report/ReportError.h"
#include "report/RowSource.h"

#include <QDate>
#include <QTest>

using namespace report;

class FormatTest : public QObject {
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void values_data();
    void values();
    void expressions_data();
    void expressions();
    void badExpressions_data();
    void badExpressions();
};

void FormatTest::numbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // A pattern may have up to three sections separated by ';', for positive, negative and zero
    // values. As the rows below show, '#' is an optional digit, '0' a required one, ',' turns on
    // grouping, and quoted text is printed as it stands.
    QTest::newRow("grouping, optional decimals") << 1234567.5 << "##,###.##"
                                                 << "1.234.567,5";
    QTest::newRow("fixed decimals") << 1234.5 << ",0.00"
                                    << "1.234,50";
    QTest::newRow("negative section") << -1234.5 << ",0.00;-,0.00"
                                      << "-1.234,50";
    QTest::newRow("no grouping") << 1234.567 << "0.00"
                                 << "1234,57";
    // The double nearest 2.675 lies just below it, so rounding the binary value would give 2,67;
    // this row requires the decimal half to round away from zero.
    QTest::newRow("half rounds away") << 2.675 << "0.00"
                                      << "2,68";
    QTest::newRow("negative half away") << -0.125 << "0.00"
                                        << "-0,13";
    QTest::newRow("one section minus") << -3.0 << "0.00"
                                       << "-3,00";
    // -0.001 rounds to 0,00 and prints without a sign, so the sign follows the rounded value, not
    // the input.
    QTest::newRow("rounds to zero, no minus") << -0.001 << "0.00"
                                              << "0,00";
    QTest::newRow("zero section") << 0.0 << "0.00;-0.00;'-'"
                                  << "-";
    // With only optional digits, zero prints as an empty string, not "0".
    QTest::newRow("all optional zero") << 0.0 << "#.##"
                                       << "";
    QTest::newRow("literal suffix") << 21.0 << "0 '%'"
                                    << "21 %";
    // An empty pattern keeps only the digits the value needs, still with the decimal comma.
    QTest::newRow("no pattern") << 12.5 << ""
                                << "12,5";
}

void FormatTest::numbers() {
    QFETCH(double, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatNumber(value, pattern, FormatSettings{}), expected);
}

void FormatTest::values_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << QVariant(QDate(2024, 3, 7)) << "dd.MM.yyyy"
                          << "07.03.2024";
    QTest::newRow("date default") << QVariant(QDate(2024, 3, 7)) << ""
                                  << "07.03.2024";
    // Text that reads as an ISO date or a decimal number is converted before the pattern is
    // applied. Other text comes back unchanged, and a null value prints nothing even with a
    // pattern.
    QTest::newRow("iso text date") << QVariant("2024-12-31") << "dd.MM.yyyy"
                                   << "31.12.2024";
    QTest::newRow("decimal as text") << QVariant("1500.5") << ",0.00"
                                     << "1.500,50";
    QTest::newRow("plain text kept") << QVariant("B 123 ABC") << ",0.00"
                                     << "B 123 ABC";
    QTest::newRow("null") << QVariant() << "0.00"
                          << "";
    QTest::newRow("bool") << QVariant(true) << ""
                          << "Da";
}

void FormatTest::values() {
    QFETCH(QVariant, value);
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    QCOMPARE(formatValue(value, pattern, FormatSettings{}), expected);
}

void FormatTest::expressions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("expected");
    QTest::newRow("field") << "articol" << 1 << "Filtru ulei";
    QTest::newRow("qualified field") << "t.articol" << 0 << "Plăcuțe frână";
    QTest::newRow("sum whole table") << "format(sum(valoare), ',0.00')" << 0 << "1.250,75";
    QTest::newRow("count") << "count()" << 0 << "3";
    QTest::newRow("arithmetic") << "format(sum(valoare) * 0.21, '0.00')" << 0 << "262,66";
    QTest::newRow("join text and number") << "articol & ': ' & cant" << 2 << "Ulei: 4";
    // When one operand is text, '+' joins instead of adding, like '&'.
    QTest::newRow("plus joins text") << "'Nr. ' + 12" << 0 << "Nr. 12";
    QTest::newRow("iif and comparison") << "iif(valoare > 100, 'mare', 'mic')" << 2 << "mic";
    // At row 0 cant is 1, so not (cant = 4) is already true and the whole expression prints "Da".
    QTest::newRow("and/or/not") << "not (cant = 4) or (cant >= 1 and articol <> '')" << 0 << "Da";
    QTest::newRow("empty") << "empty(obs)" << 0 << "Da";
    QTest::newRow("max") << "max(valoare)" << 0 << "1000,5";
    QTest::newRow("quote in text") << "'it''s'" << 0 << "it's";
    QTest::newRow("page of pages") << "'Pagina ' & page() & ' din ' & pages()" << 0 << "Pagina 2 din 3";
}

void FormatTest::expressions() {
    QFETCH(QString, expression);
    QFETCH(int, row);
    QFETCH(QString, expected);
    // Aggregates ignore the current row: valoare sums to 1000.5 + 200.25 + 50 = 1250.75, so the 21
    // % row gives 262.6575, printed 262,66. Plain fields read the row set in ctx.
    MemoryTable t({"articol", "cant", "valoare", "obs"});
    t.appendRow({"Plăcuțe frână", 1, 1000.5, QVariant()});
    t.appendRow({"Filtru ulei", 2, 200.25, "x"});
    t.appendRow({"Ulei", 4, 50.0, "y"});
    const ConnectionMap connections{{"t", &t}};
    const ExprPtr e = parseExpression(expression);
    bindExpression(*e, "T", connections);
    RowContext ctx;
    // Only connection "t" gets a current row, and the index chosen by each data row picks which
    // table row field references read.
    ctx.rows["t"] = row;
    const FormatSettings settings;
    // PageInfo{2, 3} is what page() and pages() return, giving "Pagina 2 din 3". The result is
    // formatted with an empty pattern, so numbers and booleans appear as formatValue prints them.
    QCOMPARE(formatValue(evaluate(*e, ctx, PageInfo{2, 3}, settings), {}, settings), expected);
}

void FormatTest::badExpressions_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unclosed") << "sum(valoare"
                              << "')'";
    QTest::newRow("open text") << "'abc"
                               << "neterminat";
    QTest::newRow("stray char") << "a # b"
                                << "#";
    QTest::newRow("missing field") << "pret_tarif * 2"
                                   << "pret_tarif";
    QTest::newRow("missing connection") << "X.valoare"
                                        << "'X'";
}

void FormatTest::badExpressions() {
    QFETCH(QString, expression);
    QFETCH(QString, mentions);
    MemoryTable t({"valoare"});
    try {
        // Syntax errors come from parseExpression and unknown names from bindExpression. Both
        // calls sit inside the try, so each row only fixes which text the message must contain.
        bindExpression(*parseExpression(expression), "t", ConnectionMap{{"t", &t}});
        QFAIL("no error");
    } catch (const ReportError& e) {
        QVERIFY2(e.message().contains(mentions), qPrintable(e.message()));
    }
}

QTEST_GUILESS_MAIN(FormatTest)
#include "FormatTest.moc"
