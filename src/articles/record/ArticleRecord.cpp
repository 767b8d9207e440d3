/*
 * Price arithmetic and record rules for articles. Prices holds an article row's price, markup,
 * rate and rounding columns as optionals: read fills them from a dataset and writeChanges writes
 * back only the columns that differ from an earlier copy. applyRule recomputes one price from
 * others by a PriceRule, rulesOnLeaving lists the rules for the column just left, and calculate
 * recomputes a whole row. Also here are the supplier price in lei, the saving and new-article
 * defaults, and parsing a six-digit colour code. All rounding goes through roundHalfEven.
 */
#include "ArticleRecord.h"

#include "platform/data/Dataset.h"

#include <QRegularExpression>

#include <cmath>

namespace articles {

double roundHalfEven(double value, int decimals) {
    // NaN and infinities are returned unchanged.
    if (!std::isfinite(value))
        return value;
    // Scaled in floating point, as the prices always were: 12.345 becomes exactly 1234.5 and
    // goes to the even 1234. The default rounding mode of nearbyint is to nearest, ties to even.
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 15));
    const double rounded = std::nearbyint(value * scale) / scale;
    // A value such as -0.004 at 2 decimals rounds to -0 and is returned as plain 0.
    return rounded == 0 ? 0.0 : rounded; // no "-0"
}

namespace {

// Null and invalid values become "no value"; any other value is converted to a double.
std::optional<double> number(const platform::Dataset& ds, const char* column) {
    const QVariant v = ds.value(column);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toDouble();
}

std::optional<int> whole(const platform::Dataset& ds, const char* column) {
    const QVariant v = ds.value(column);
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

// The price columns of the struct.
const std::pair<const char*, std::optional<double> Prices::*> kAmounts[] = {
    {"pret_intrare_lei", &Prices::pretIntrareLei},
    {"pret_intrare_mon", &Prices::pretIntrareMon},
    {"pret_fara_adaos_lei", &Prices::pretFaraAdaosLei},
    {"pret_fara_adaos_mon", &Prices::pretFaraAdaosMon},
    {"proc_adaos", &Prices::procAdaos},
    {"pret_vanz_lei", &Prices::pretVanzLei},
    {"pret_vanz_mon", &Prices::pretVanzMon},
    {"curs_de_schimb", &Prices::curs},
};
const std::pair<const char*, std::optional<int> Prices::*> kRoundings[] = {
    {"rotunjire_lei", &Prices::rotunjireLei},
    {"rotunjire_mon", &Prices::rotunjireMon},
};

// An empty optional becomes a typed null of the given type, not an invalid QVariant.
template <class T> QVariant toVariant(const std::optional<T>& v, QMetaType::Type type) {
    return v ? QVariant(*v) : QVariant(QMetaType(type));
}

// Missing rounding means 2 decimals, except in MarkupCurrencyWhole, which uses 0.
int decimalsOr2(const std::optional<int>& d) {
    return d.value_or(2);
}

// A missing or zero rate counts as 1, so the conversion keeps the amount unchanged.
double rate(const Prices& p) {
    return p.curs && *p.curs != 0 ? *p.curs : 1.0;
}

// 100 with a markup of 25 gives 125.
double withMarkup(double price, double markup) {
    return price + price * markup / 100;
}

// The markup percent is taken from the sale price itself: 125 at 25 gives 93.75.
double lessMarkup(double price, double markup) {
    return price - price * markup / 100;
}

} // namespace

// Every column in both tables is read; a null column leaves its member empty.
Prices Prices::read(const platform::Dataset& ds) {
    Prices p;
    for (const auto& [column, member] : kAmounts)
        p.*member = number(ds, column);
    for (const auto& [column, member] : kRoundings)
        p.*member = whole(ds, column);
    return p;
}

// Only members that differ from before are written, so untouched columns are not set on the
// dataset.
void Prices::writeChanges(platform::Dataset& ds, const Prices& before) const {
    for (const auto& [column, member] : kAmounts)
        if (this->*member != before.*member)
            ds.setValue(column, toVariant(this->*member, QMetaType::Double));
    for (const auto& [column, member] : kRoundings)
        if (this->*member != before.*member)
            ds.setValue(column, toVariant(this->*member, QMetaType::Int));
}

// Each rule changes one member, and only when all its inputs are present; otherwise p is left as
// it was.
void applyRule(Prices& p, PriceRule rule) {
    switch (rule) {
    case PriceRule::MarkupLei:
        if (p.pretFaraAdaosLei && p.procAdaos)
            p.pretVanzLei =
                roundHalfEven(withMarkup(*p.pretFaraAdaosLei, *p.procAdaos), decimalsOr2(p.rotunjireLei));
        break;
    case PriceRule::MarkupCurrency:
    case PriceRule::MarkupCurrencyWhole:
        if (p.pretFaraAdaosMon && p.procAdaos) {
            // When rotunjire_mon is empty, the currency price is rounded to whole units here, but
            // to 2 decimals in the other currency rules.
            const int decimals = rule == PriceRule::MarkupCurrencyWhole ? p.rotunjireMon.value_or(0)
                                                                        : decimalsOr2(p.rotunjireMon);
            p.pretVanzMon = roundHalfEven(withMarkup(*p.pretFaraAdaosMon, *p.procAdaos), decimals);
        }
        break;
    case PriceRule::Conversion:
        if (p.pretVanzMon && p.procAdaos)
            p.pretVanzLei = roundHalfEven(*p.pretVanzMon * rate(p), decimalsOr2(p.rotunjireLei));
        break;
    case PriceRule::BackFromSaleLei:
        if (p.pretVanzLei && p.procAdaos)
            p.pretFaraAdaosLei =
                roundHalfEven(lessMarkup(*p.pretVanzLei, *p.procAdaos), decimalsOr2(p.rotunjireLei));
        break;
    case PriceRule::BackFromSaleCurrency:
        if (p.pretVanzMon && p.procAdaos)
            p.pretFaraAdaosMon =
                roundHalfEven(lessMarkup(*p.pretVanzMon, *p.procAdaos), decimalsOr2(p.rotunjireMon));
        break;
    }
}

// The column name is lowercased first. A column not listed gives an empty list, and the rules are
// meant to be applied in the order given.
QList<PriceRule> rulesOnLeaving(const QString& column) {
    using R = PriceRule;
    static const QHash<QString, QList<PriceRule>> rules{
        {"proc_adaos", {R::MarkupLei, R::MarkupCurrency, R::Conversion}},
        {"gr_articol_pret", {R::MarkupLei, R::MarkupCurrency, R::Conversion}},
        {"rotunjire_lei", {R::MarkupLei}},
        {"pret_vanz_lei", {R::BackFromSaleLei}},
        {"pret_fara_adaos_mon", {R::MarkupCurrencyWhole}},
        {"pret_vanz_mon", {R::BackFromSaleCurrency, R::Conversion}},
        {"curs_de_schimb", {R::Conversion}},
    };
    return rules.value(column.toLower());
}

bool calculate(Prices& p, QString* reason) {
    // Missing roundings are set to 2 in p itself, so the caller's struct keeps them.
    if (!p.rotunjireLei)
        p.rotunjireLei = 2;
    if (!p.rotunjireMon)
        p.rotunjireMon = 2;
    const int dl = *p.rotunjireLei;
    const int dm = *p.rotunjireMon;
    // Without a currency purchase price, a rate needs a currency sale price, converted to lei. A
    // lei purchase price with a markup then overrides that lei sale price.
    if (!p.pretIntrareMon) {
        if (p.curs) {
            if (!p.pretVanzMon) {
                if (reason)
                    *reason = "Calculul nu se poate face: Curs este completat, dar Pret_vanz_valuta si "
                              "Pret_intrare_valuta sunt goale.";
                return false;
            }
            // A currency sale price of 12 at rate 4.9 gives 58.8.
            p.pretVanzLei = roundHalfEven(*p.pretVanzMon * *p.curs, dl);
        }
        if (p.pretIntrareLei && p.procAdaos)
            p.pretVanzLei = roundHalfEven(*p.pretIntrareLei * (1 + *p.procAdaos / 100), dl);
    } else {
        // Purchase price 10 with a 20 percent markup gives a currency sale price of 12; at rate
        // 4.9 the purchase price in lei becomes 49.
        if (p.procAdaos)
            p.pretVanzMon = roundHalfEven(*p.pretIntrareMon * (1 + *p.procAdaos / 100), dm);
        if (p.curs)
            p.pretIntrareLei = roundHalfEven(*p.pretIntrareMon * *p.curs, dl);
    }
    return true;
}

// The currency must be spelled exactly "Lei" to skip the rate. The result always has 2 decimals.
std::optional<double> supplierPriceLei(const QVariant& price, const QVariant& rate, const QString& currency) {
    if (price.isNull() || !price.isValid())
        return std::nullopt;
    if (currency == "Lei")
        return roundHalfEven(price.toDouble(), 2);
    if (rate.isNull() || !rate.isValid())
        return std::nullopt;
    return roundHalfEven(price.toDouble() * rate.toDouble(), 2);
}

void applySavingRule(platform::Dataset& article, const QString& issuer) {
    // A barcode of only spaces is replaced by a typed null string; a barcode that is already null
    // is left alone.
    if (article.value("cod_bare").toString().trimmed().isEmpty() && !article.isNull("cod_bare"))
        article.setValue("cod_bare", QVariant(QMetaType(QMetaType::QString)));
    // The issuer is overwritten on every save.
    article.setValue("emitent", issuer);
}

void setNewArticleDefaults(platform::Dataset& article, NewArticleWindow window, const QString& issuer,
                           const QDateTime& now) {
    for (const char* flag :
         {"da_nu_stocabil", "da_nu_listare_catalog", "da_nu_serial_no", "apare_furn", "apare_client"})
        article.setValue(flag, true);
    article.setValue("discontinued", false);
    article.setValue("data_ins", now);
    // The editor's new articles also record the issuer. Other windows instead get three more flags
    // set and no issuer.
    if (window == NewArticleWindow::Editor) {
        article.setValue("emitent", issuer);
        return;
    }
    for (const char* flag : {"apare_cump_casa", "da_nu_produs_finit", "da_nu_component"})
        article.setValue(flag, true);
}

std::optional<QColor> articleColour(const QString& code, QString* error) {
    // An empty code means "no colour" and sets no error.
    if (code.isEmpty())
        return std::nullopt;
    static const QRegularExpression hex("^[0-9A-Fa-f]{6}$");
    if (!hex.match(code).hasMatch()) {
        if (error)
            *error = QString("'%1' nu este un cod de culoare valid: sunt necesare 6 cifre hexazecimale "
                             "(RRGGBB).")
                         .arg(code);
        return std::nullopt;
    }
    // "FF8000" gives red 255, green 128 and blue 0.
    return QColor(code.mid(0, 2).toInt(nullptr, 16), code.mid(2, 2).toInt(nullptr, 16),
                  code.mid(4, 2).toInt(nullptr, 16));
}

} // namespace articles
