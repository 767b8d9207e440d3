#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Dataset;
}

namespace articles {

// x rounded to `decimals` places, ties to even, on the value scaled in floating point:
// 12.345 x 100 is 1234.5 and gives 12.34, 9.375 gives 9.38, 12.345 x 4.9 gives 60.49.
double roundHalfEven(double value, int decimals);

// The price columns of an article that the price rules read and write; an empty optional is
// a null column.
struct Prices {
    std::optional<double> pretIntrareLei, pretIntrareMon;
    std::optional<double> pretFaraAdaosLei, pretFaraAdaosMon;
    std::optional<double> procAdaos;
    std::optional<double> pretVanzLei, pretVanzMon;
    std::optional<double> curs; // curs_de_schimb
    std::optional<int> rotunjireLei, rotunjireMon;

    static Prices read(const platform::Dataset& article);
    // Writes the columns that differ from `before` into the article (which is in edit).
    void writeChanges(platform::Dataset& article, const Prices& before) const;
    friend bool operator==(const Prices&, const Prices&) = default;
};

// The relations between the price columns. Each rule runs only when every column it reads is
// set; lei prices round to rotunjire_lei decimals, currency prices to rotunjire_mon, 2 when
// empty; a rate that is empty or 0 counts as 1.
enum class PriceRule {
    MarkupLei,           // R1: pret_vanz_lei from pret_fara_adaos_lei and proc_adaos
    MarkupCurrency,      // R2: pret_vanz_mon from pret_fara_adaos_mon and proc_adaos
    MarkupCurrencyWhole, // R2 with an empty rotunjire_mon meaning 0 decimals
    Conversion,          // R3: pret_vanz_lei from pret_vanz_mon and the rate (needs proc_adaos)
    BackFromSaleLei,     // R4: pret_fara_adaos_lei = sale price less proc_adaos % of it
    BackFromSaleCurrency // R5: the same in the currency
};
void applyRule(Prices& prices, PriceRule rule);
// The rules that leaving the field of a column fires, in order; none for other columns.
QList<PriceRule> rulesOnLeaving(const QString& column);

// "&Calcul": empty rounding settings become 2, then the sale or purchase price is worked out
// from the purchase price, the markup and the rate. Returns false with *reason when a value it
// needs is empty (the roundings are set by then, nothing else).
bool calculate(Prices& prices, QString* reason);

// A supplier's price in lei: the price itself in "Lei", else price x rate, to 2 decimals.
std::optional<double> supplierPriceLei(const QVariant& price, const QVariant& rate, const QString& currency);

// Before any whole article row is written: a blank barcode becomes NULL and the row names the
// issuer who saves it.
void applySavingRule(platform::Dataset& article, const QString& issuer);

// What a new article starts with in each window that makes whole articles; the rest is left
// to the database's defaults.
enum class NewArticleWindow { Editor, GridEditor };
void setNewArticleDefaults(platform::Dataset& article, NewArticleWindow window, const QString& issuer,
                           const QDateTime& now);

// The colour of a "RRGGBB" code; nullopt for an empty code, *error for one that is not six
// hexadecimal digits.
std::optional<QColor> articleColour(const QString& code, QString* error);

} // namespace articles
