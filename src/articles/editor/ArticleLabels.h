#pragma once

#include "report/RowSource.h"

#include <QString>

#include <optional>

namespace platform {
class Dataset;
}

namespace articles {

// The editor's label prints of one article through the local report project "Rv_Retail.rav",
// over an in-memory label table (id, articol, cod_bare, pret, pret_cu_tva, um) that each
// print empties and fills afresh.
class ArticleLabels {
public:
    ArticleLabels();

    // "Print Cod_bare": the report of the "COD_B" templates ("Cod_Bare" without one), as many
    // copies as the user asks for.
    void printBarcode(const platform::Dataset& article);
    // "Print Eticheta": report "Eticheta", as many pairs as the user asks for.
    void printShelfLabel(const platform::Dataset& article);

    const report::MemoryTable& table() const { return m_table; }

private:
    bool fill(const platform::Dataset& article, const QString& prompt, bool withPriceAndUnit);
    void run(const QString& reportName);

    report::MemoryTable m_table;
};

// A count typed by the user: a whole number from 1 to 1000; nullopt with *error otherwise.
std::optional<int> labelCount(const QString& typed, QString* error);

} // namespace articles
