// The article record's rules on their own: rounding, the price relations, the supplier's price
// in lei, colour codes and label counts.
#include "articles/record/ArticleRecord.h"
#include "articles/editor/ArticleLabels.h"

#include <QTest>

using articles::PriceRule;
using articles::Prices;

namespace {

// Pointers to the optional members of Prices, keyed by the short names used in the test rows;
// prices() and describe() both walk this list, so parsing and printing use the same keys in the
// same order.
const QList<QPair<QString, std::optional<double> Prices::*>> kAmounts{
    {"pfal", &Prices::pretFaraAdaosLei}, {"pfam", &Prices::pretFaraAdaosMon}, {"pa", &Prices::procAdaos},
    {"pvl", &Prices::pretVanzLei},       {"pvm", &Prices::pretVanzMon},       {"curs", &Prices::curs},
    {"pil", &Prices::pretIntrareLei},    {"pim", &Prices::pretIntrareMon}};

// A row of prices written as "pfal=10 pa=25 rl=0"; rl and rm are the roundings.
Prices prices(const QString& text) {
    // Members not named in the text stay unset, and unknown keys are ignored.
    Prices p;
    for (const QString& item : text.split(' ', Qt::SkipEmptyParts)) {
        const QString name = item.section('=', 0, 0);
        const double value = item.section('=', 1).toDouble();
        if (name == "rl")
            p.rotunjireLei = int(value);
        else if (name == "rm")
            p.rotunjireMon = int(value);
        // This loop runs for rl and rm too, where no key matches, so each item sets at most one
        // member.
        for (const auto& [key, member] : kAmounts)
            if (key == name)
                p.*member = value;
    }
    return p;
}

QString describe(const Prices& p) {
    QStringList out;
    for (const auto& [key, member] : kAmounts)
        if (p.*member)
            out << key + "=" + QString::number(*(p.*member), 'g', 17);
    // Roundings come last, after the amounts, which keeps the string's order fixed.
    if (p.rotunjireLei)
        out << "rl=" + QString::number(*p.rotunjireLei);
    if (p.rotunjireMon)
        out << "rm=" + QString::number(*p.rotunjireMon);
    return out.join(' ');
}

} // namespace

class ArticleRecordTest : public QObject {
    Q_OBJECT
private slots:
    void roundsHalfToEvenOnTheStoredValue_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        // The expectations fit rounding value × 10^decimals as the double computes it: 12.345 ×
        // 100 lands exactly on 1234.5, a tie, and goes to the even 1234.
        QTest::newRow("12.345 scales to a tie, to even") << 12.345 << 2 << 12.34;
        QTest::newRow("9.375 is an exact tie, to even") << 9.375 << 2 << 9.38;
        QTest::newRow("0.125 is an exact tie, to even") << 0.125 << 2 << 0.12;
        QTest::newRow("2.5 to whole units") << 2.5 << 0 << 2.0;
        QTest::newRow("3.5 to whole units") << 3.5 << 0 << 4.0;
        // Negative ties go to even as well: -937.5 becomes -938, giving -9.38.
        QTest::newRow("negative tie") << -9.375 << 2 << -9.38;
        QTest::newRow("11.44 to whole units") << 11.44 << 0 << 11.0;
        // 12.345 × 4.9 is 60.4905 in decimal; the stored product rounds to 60.49.
        QTest::newRow("60.4905") << 12.345 * 4.9 << 2 << 60.49;
        // 1.005 × 100 stays just under 100.5 in double arithmetic, so it rounds down to 100,
        // giving 1.0.
        QTest::newRow("1.005 scales below the half") << 1.005 << 2 << 1.0;
    }
    void roundsHalfToEvenOnTheStoredValue() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(articles::roundHalfEven(value, decimals), expected);
    }

    void leavingAFieldFiresItsRules_data() {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // 10 plus 25 % is 12.5; with no rounding set, nothing is cut.
        QTest::newRow("R1: 25 % on 10, no rounding set") << "proc_adaos"
                                                         << "pfal=10 pa=25"
                                                         << "pfal=10 pa=25 pvl=12.5";
        // 12.5 less 25 % of itself is 9.375, an exact tie that rounds to the even 9.38; dividing
        // by 1.25 would give 10.
        QTest::newRow("R4: 25 % off 12.50 is 9.38, not 10") << "pret_vanz_lei"
                                                            << "pa=25 pvl=12.5"
                                                            << "pfal=9.38 pa=25 pvl=12.5";
        QTest::newRow("R3: a rate of 0 counts as 1") << "curs_de_schimb"
                                                     << "pa=20 pvm=100 curs=0"
                                                     << "pa=20 pvl=100 pvm=100 curs=0";
        QTest::newRow("R3: no rate counts as 1") << "curs_de_schimb"
                                                 << "pa=10 pvm=7.5"
                                                 << "pa=10 pvl=7.5 pvm=7.5";
        // Without pa, the rule leaves pvl unset rather than computing it.
        QTest::newRow("R3 needs the markup") << "curs_de_schimb"
                                             << "pvm=100 curs=5"
                                             << "pvm=100 curs=5";
        // 10.4 × 1.10 = 11.44; fired from pfam with no rounding set it becomes 11, while from the
        // markup the next row keeps 11.44 and also sets pvl through R3 at rate 1.
        QTest::newRow("R2 from the currency price rounds to whole units") << "pret_fara_adaos_mon"
                                                                          << "pfam=10.4 pa=10"
                                                                          << "pfam=10.4 pa=10 pvm=11";
        QTest::newRow("R2 from the markup rounds to 2 decimals") << "proc_adaos"
                                                                 << "pfam=10.4 pa=10"
                                                                 << "pfam=10.4 pa=10 pvl=11.44 pvm=11.44";
        // With rm=1 the same 11.44 becomes 11.4.
        QTest::newRow("R2 from the currency price keeps a set rounding") << "pret_fara_adaos_mon"
                                                                         << "pfam=10.4 pa=10 rm=1"
                                                                         << "pfam=10.4 pa=10 pvm=11.4 rm=1";
        // R1 gives 10 × 1.25 = 12.5 lei, R2 gives 2 × 1.25 = 2.5, and R3 then converts 2.5 × 5
        // back to 12.5.
        QTest::newRow("markup: R1, R2, then R3 from the currency price")
            << "proc_adaos"
            << "pfal=10 pfam=2 pa=25 curs=5"
            << "pfal=10 pfam=2 pa=25 pvl=12.5 pvm=2.5 curs=5";
        QTest::newRow("price group fires what the markup fires") << "gr_articol_pret"
                                                                 << "pfal=10 pa=25"
                                                                 << "pfal=10 pa=25 pvl=12.5";
        // R5 takes 20 % off 100, giving 80 rather than 100 / 1.2; R3 then sets pvl to 100 × 4.9 =
        // 490.
        QTest::newRow("sale currency price: R5 then R3") << "pret_vanz_mon"
                                                         << "pa=20 pvm=100 curs=4.9"
                                                         << "pfam=80 pa=20 pvl=490 pvm=100 curs=4.9";
        // 12.5 rounded to whole lei is a tie and goes to the even 12.
        QTest::newRow("rounding to whole lei, tie to even") << "rotunjire_lei"
                                                            << "pfal=10 pa=25 rl=0"
                                                            << "pfal=10 pa=25 pvl=12 rl=0";
        QTest::newRow("a rule lacking a column changes nothing") << "proc_adaos"
                                                                 << "pa=25"
                                                                 << "pa=25";
        QTest::newRow("another field fires nothing") << "pret_intrare_lei"
                                                     << "pfal=10 pa=25 pil=3"
                                                     << "pfal=10 pa=25 pil=3";
    }
    // The rules run in the order rulesOnLeaving lists them, on the same Prices, so each sees what
    // the earlier ones set.
    void leavingAFieldFiresItsRules() {
        QFETCH(QString, left);
        QFETCH(QString, before);
        QFETCH(QString, after);
        Prices p = prices(before);
        for (PriceRule rule : articles::rulesOnLeaving(left))
            articles::applyRule(p, rule);
        QCOMPARE(describe(p), describe(prices(after)));
    }

    void calcul_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("after");
        QTest::newRow("lei article from purchase price and markup")
            << "pil=100 pa=35" << true << "pa=35 pvl=135 pil=100 rl=2 rm=2";
        QTest::newRow("currency purchase: sale in currency and purchase in lei")
            << "pim=10 pa=35 curs=5.085" << true << "pa=35 pvm=13.5 curs=5.085 pil=50.85 pim=10 rl=2 rm=2";
        QTest::newRow("the purchase price wins over the converted sale price")
            << "pa=20 pvm=10 curs=5 pil=40" << true << "pa=20 pvl=48 pvm=10 curs=5 pil=40 rl=2 rm=2";
        QTest::newRow("sale price converted at the rate")
            << "pvm=10 curs=5 rl=0" << true << "pvl=50 pvm=10 curs=5 rl=0 rm=2";
        QTest::newRow("a rate without a currency price stops after the roundings")
            << "pa=20 curs=5 pil=40" << false << "pa=20 curs=5 pil=40 rl=2 rm=2";
    }
    void calcul() {
        QFETCH(QString, before);
        QFETCH(bool, done);
        QFETCH(QString, after);
        Prices p = prices(before);
        QString reason;
        QCOMPARE(articles::calculate(p, &reason), done);
        // A reason is given exactly when the calculation stops.
        QCOMPARE(reason.isEmpty(), done);
        QCOMPARE(describe(p), describe(prices(after)));
    }

    void supplierPriceInLei_data() {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QVariant>("expected");
        // For Lei the rate, here 7, is ignored, and 12.345 rounds half to even to 12.34.
        QTest::newRow("lei, 12.345 to even") << QVariant(12.345) << QVariant(7.0) << "Lei" << QVariant(12.34);
        QTest::newRow("euro at 4.9") << QVariant(12.345) << QVariant(4.9) << "EUR" << QVariant(60.49);
        QTest::newRow("no price") << QVariant() << QVariant(4.9) << "EUR" << QVariant();
        // No price, or a foreign currency without a rate, yields no value at all.
        QTest::newRow("currency without rate") << QVariant(10.0) << QVariant() << "EUR" << QVariant();
    }
    void supplierPriceInLei() {
        QFETCH(QVariant, price);
        QFETCH(QVariant, rate);
        QFETCH(QString, currency);
        QFETCH(QVariant, expected);
        const std::optional<double> lei = articles::supplierPriceLei(price, rate, currency);
        // No value maps to an empty QVariant, so it compares equal to the empty expectation.
        QCOMPARE(lei ? QVariant(*lei) : QVariant(), expected);
    }

    void colourCodes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("refused");
        // Six hexadecimal digits in either case are accepted, and QColor::name() gives them back
        // as lower-case #rrggbb.
        QTest::newRow("orange") << "FF8000"
                                << "#ff8000" << false;
        QTest::newRow("lower case") << "c0c0c0"
                                    << "#c0c0c0" << false;
        // Empty text is neither a colour nor an error.
        QTest::newRow("empty shows the face colour") << ""
                                                     << "" << false;
        QTest::newRow("not hexadecimal") << "12XY56"
                                         << "" << true;
        QTest::newRow("too short") << "FFF"
                                   << "" << true;
        // A leading # is refused; only the six digits alone pass.
        QTest::newRow("with a hash") << "#FFFFFF"
                                     << "" << true;
    }
    void colourCodes() {
        QFETCH(QString, code);
        QFETCH(QString, colour);
        QFETCH(bool, refused);
        QString error;
        const std::optional<QColor> c = articles::articleColour(code, &error);
        QCOMPARE(c ? c->name() : QString(), colour);
        QCOMPARE(!error.isEmpty(), refused);
        // A refusal's message names the code that was typed.
        if (refused)
            QVERIFY(error.contains(code));
    }

    void labelCounts_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("count");
        QTest::newRow("one") << "1" << 1;
        // Blanks around the number are trimmed before it is read.
        QTest::newRow("blanks around") << " 3 " << 3;
        QTest::newRow("not a number") << "doua" << 0;
        QTest::newRow("zero") << "0" << 0;
        // A decimal comma is refused, as are zero and a count as high as 100000.
        QTest::newRow("a decimal") << "1,5" << 0;
        QTest::newRow("too many") << "100000" << 0;
    }
    void labelCounts() {
        QFETCH(QString, typed);
        QFETCH(int, count);
        QString error;
        // value_or(0) maps a refusal to 0, so an error must be set exactly when the count is not
        // positive.
        QCOMPARE(articles::labelCount(typed, &error).value_or(0), count);
        QCOMPARE(error.isEmpty(), count > 0);
    }
};

QTEST_MAIN(ArticleRecordTest)
#include "ArticleRecordTest.moc"
