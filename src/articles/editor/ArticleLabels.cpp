/*
 * Prints barcode and shelf labels for one article by filling an in-memory table with one row per
 * requested copy and running a named report of a local project over it. The user types the count,
 * labelCount checks it and fill builds the rows. run then loads the project, binds the table and
 * shows the report, turning any exception into an error message.
 */
#include "ArticleLabels.h"

#include "core/report/LocalReport.h"
#include "core/report/TfrmAlegeTipizat.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "report/ReportEngine.h"

#include <optional>

namespace articles {

namespace {
const char* kCaption = "Listare Cod Bare";
const char* kProject = "Rv_Retail.rav";
const int kMostLabels = 1000;
} // namespace

ArticleLabels::ArticleLabels() : m_table({"id", "articol", "cod_bare", "pret", "pret_cu_tva", "um"}) {}

// The trimmed text goes to toInt. For example, " 12 " gives 12, "0" parses but fails the range
// check and gets the range message, and "abc" fails parsing and gets the not-a-number message.
// error may be null.
std::optional<int> labelCount(const QString& typed, QString* error) {
    bool ok = false;
    const int n = typed.trimmed().toInt(&ok);
    if (ok && n >= 1 && n <= kMostLabels)
        return n;
    if (error)
        *error = ok ? QString("Numarul trebuie sa fie intre 1 si %1.").arg(kMostLabels)
                    : QString("'%1' nu este un numar intreg.").arg(typed);
    return std::nullopt;
}

bool ArticleLabels::fill(const platform::Dataset& article, const QString& prompt, bool withPriceAndUnit) {
    // The table is emptied first, so a cancelled or rejected count leaves no rows from an earlier
    // print.
    m_table.clear();
    const std::optional<QString> typed = platform::ui().input(kCaption, prompt, "1");
    if (!typed)
        return false;
    QString error;
    const std::optional<int> count = labelCount(*typed, &error);
    if (!count) {
        platform::ui().error(error);
        return false;
    }
    const double sale = article.value("pret_vanz_lei").toDouble();
    // With VAT the sale price is raised by proc_tva percent, so 10.00 at 19 gives 11.90. This
    // value goes on every row, while pret and um go in only when withPriceAndUnit is set.
    const double withVat = sale * (1 + article.value("proc_tva").toDouble() / 100);
    for (int id = 1; id <= *count; ++id) {
        QVariantMap row{{"id", id},
                        {"articol", article.value("articol").toString().left(80)},
                        {"cod_bare", article.value("cod_bare")},
                        {"pret_cu_tva", withVat}};
        if (withPriceAndUnit) {
            row.insert("pret", sale);
            row.insert("um", article.value("um"));
        }
        m_table.appendRow(row);
    }
    return true;
}

void ArticleLabels::run(const QString& reportName) {
    try {
        report::ReportEngine engine(report::Project::load(core::reportProjectFile(kProject)));
        // The report reads the label table under the connection name RvDSCEtichete.
        engine.setConnection("RvDSCEtichete", &m_table);
        core::showReport(engine, reportName);
    } catch (const std::exception& e) {
        platform::ui().error(QString::fromStdString(e.what()));
    }
}

void ArticleLabels::printBarcode(const platform::Dataset& article) {
    if (!article.isOpen() || article.isEmpty())
        return;
    const std::optional<QString> report = core::chooseReportTemplate("COD_B", false, "Cod_Bare");
    if (!report || !fill(article, "Numar Exemplare ?", false))
        return;
    run(*report);
}

void ArticleLabels::printShelfLabel(const platform::Dataset& article) {
    if (!article.isOpen() || article.isEmpty() || !fill(article, "Numar Perechi ?", true))
        return;
    run("Eticheta");
}

} // namespace articles
