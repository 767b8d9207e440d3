// Times the report engine against a baseline measured in the same run:
//  1. a repair estimate of 300 lines (150 materials, 150 labour operations) to PDF with
//     Rv_Deviz_Auto.rav, versus the same rows as a QTextDocument table printed to PDF (goal: <= 1.5x);
//  2. 1,000 barcode labels (Rv_Retail.rav, Cod_Bare) to PDF.
// Run offscreen: bench/report/run.sh

#include "report/ReportEngine.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace report;

namespace {

// Half of these lines become materials and half labour operations (the loop at 365 runs kLines / 2
// times for each table), and the fixed totals in line() and the VAT row also use kLines / 2.
constexpr int kLines = 300;
constexpr int kLabels = 1000;
// With five runs, medianMs sorts the times and takes times[2], the third fastest.
constexpr int kRuns = 5;
constexpr double kGoalRatio = 1.5;

// Field names in the order line() gives its values; MemoryTable rows are positional, so the two
// lists must keep the same order and count (41 each).
const QStringList kLineFields{"data_doc",        "tip_doc",
                              "nr_doc",          "partener",
                              "obs_txt",         "adresa",
                              "localit",         "telefon",
                              "com_int",         "id_auto",
                              "data_incep",      "pers_contact",
                              "data_scadenta",   "marca",
                              "asigurator",      "data_dosar_asig",
                              "nr_dosar_asig",   "inspector_daune",
                              "km_bord",         "nr_auto",
                              "serie_caroserie", "tip_motor",
                              "serie_motor",     "cod_culoare",
                              "capacit_cil_cc",  "kw",
                              "an_incep_fab",    "scv",
                              "articol",         "um",
                              "cant_timp",       "pret_tarif",
                              "cod_art",         "da_nu_operatie",
                              "valoare",         "atelier",
                              "echipa",          "emitent",
                              "val_mon_marfa",   "val_mon_tva",
                              "val_mon"};

QVariantList line(int i, bool labour) {
    // Labour rows have quantity 0.5 to 3.5 at a price of 120; material rows have quantity 1 to 3
    // at 35.5 plus i % 17. For example, labour i = 5 gives 1.5 x 120 = 180, and material i = 5
    // gives 3 x 40.5 = 121.5.
    const double qty = labour ? 0.5 + i % 4 : 1 + i % 3, price = labour ? 120 : 35.5 + i % 17;
    // The header fields are the same on every row. The three totals at the end are fixed (150 x
    // 300 = 45000, 150 x 57 = 8550, 150 x 357 = 53550) and are not sums of the rows.
    return {QDate(2024, 5, 10),
            "DevAuto",
            "DV-300",
            QString::fromUtf8("Țurcanu Ștefan SRL"),
            "",
            "Str. Lungă 3",
            QString::fromUtf8("Brașov"),
            "0722000000",
            "C-300",
            7,
            QDate(2024, 5, 9),
            "Ion",
            QDate(2024, 6, 9),
            "Dacia",
            "Asirom",
            QDate(2024, 5, 8),
            "D-1",
            "Pop",
            123456,
            "BV-01-ABC",
            "UU1234567890",
            "K9K",
            "S123",
            "NV676",
            1461,
            66,
            QDate(2018, 1, 1),
            i + 1,
            QString("%1 pozitia %2 cu o denumire de lungime obisnuita")
                .arg(labour ? "Operatie" : "Piesa")
                .arg(i + 1),
            labour ? "ore" : "buc",
            qty,
            price,
            QString("ART%1").arg(i, 5, 10, QChar('0')),
            labour,
            qty * price,
            "Atelier 1",
            QString("Echipa %1").arg(i / 50 + 1),
            "admin",
            kLines / 2 * 300.0,
            kLines / 2 * 57.0,
            kLines / 2 * 357.0};
}

// Runs the given work kRuns times and returns the middle of the sorted wall-clock times in
// milliseconds.
double medianMs(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Builds the baseline from only seven columns per row, with the materials first and then the
// labour lines, each value HTML-escaped.
QString baselineHtml(const MemoryTable& mat, const MemoryTable& man) {
    QString html = "<h2>DEVIZ AUTO</h2><table border='1' cellspacing='0' cellpadding='2' width='100%'>";
    for (const MemoryTable* t : {&mat, &man}) {
        for (int r = 0; r < t->rowCount(); ++r) {
            html += "<tr>";
            for (const char* f : {"scv", "cod_art", "articol", "um", "cant_timp", "pret_tarif", "valoare"})
                html += "<td>" + t->value(r, f).toString().toHtmlEscaped() + "</td>";
            html += "</tr>";
        }
    }
    return html + "</table>";
}

// True when the goal is met.
bool estimate(const QString& dir) {
    // Both tables share the same field list. The material table is also bound below as the
    // estimate's list source.
    MemoryTable mat(kLineFields), man(kLineFields);
    for (int i = 0; i < kLines / 2; ++i) {
        mat.appendRow(line(i, false));
        man.appendRow(line(i, true));
    }
    MemoryTable eu({"eu", "cod_cci", "reg_comert", "adresa", "localit", "judet", "telefon", "email_adr",
                    "banca", "cont_banca"});
    eu.appendRow({"Service Auto SRL", "RO123", "J08/1/2000", "Str. Morii 1", QString::fromUtf8("Brașov"),
                  "BV", "0268", "office@service.ro", "BT", "RO49AAAA1B31007593840000"});
    MemoryTable issuer({"emitent", "ci_nume", "functie", "tel_mobil"});
    issuer.appendRow({"admin", "Ion Popescu", "Consilier service", "0744"});

    // RUVAZUR_SOURCE_DIR comes from the build, so the report file is read from the source tree.
    ReportEngine engine(Project::load(RUVAZUR_SOURCE_DIR "/reports/rpt_zelto/Rv_Deviz_Auto.rav"));
    engine.setConnection("RvDSCList_Devauto", &mat);
    engine.setConnection("RvDSCMat", &mat);
    engine.setConnection("RvDSCManop", &man);
    MemoryTable vat({"proc_tva", "val_mon_marfa", "val_mon_tva"});
    // A single VAT row at 19 percent whose amounts match the fixed totals carried on every line.
    vat.appendRow({19.0, kLines / 2 * 300.0, kLines / 2 * 57.0});
    engine.setConnection("RvDSCTva_Deviz", &vat);
    engine.setConnection("RvDSCEu_Deviz", &eu);
    engine.setConnection("RvDSCEmitent_deviz", &issuer);
    int pages = 0;
    // pages keeps the count from the last of the timed runs.
    const double engineMs = medianMs([&] { pages = engine.exportPdf(dir + "/deviz.pdf"); });
    // The HTML is built outside the timed lambda, so the baseline times only layout and PDF
    // writing.
    const QString html = baselineHtml(mat, man);
    const double baselineMs = medianMs([&] {
        QTextDocument doc;
        doc.setHtml(html);
        QPdfWriter writer(dir + "/baseline.pdf");
        // A new document and writer are created on each run, so each timing includes their setup,
        // just as the engine writes a new file on each run.
        writer.setResolution(300);
        writer.setPageSize(QPageSize(QPageSize::A4));
        doc.print(&writer);
    });
    const double ratio = engineMs / baselineMs;
    std::printf("estimate, %d lines -> %d pages: engine %.1f ms, QTextDocument table %.1f ms, ratio %.2fx "
                "(goal <= %.1fx) %s\n",
                kLines, pages, engineMs, baselineMs, ratio, kGoalRatio,
                ratio <= kGoalRatio ? "ok" : "MISSED");
    // Passes the goal result to main, which turns it into the exit code.
    return ratio <= kGoalRatio;
}

void labels(const QString& dir) {
    MemoryTable t({"id", "articol", "cod_bare", "pret", "pret_cu_tva", "um"});
    for (int i = 0; i < kLabels; ++i) {
        // Gives twelve-digit codes, for example i = 0 gives "594100000000".
        const QString code = QString("594%1").arg(100000000 + i);
        // The price with VAT is 1.21 times the price, for example 10.0 becomes 12.1.
        t.appendRow({i + 1, QString("Articol %1").arg(i + 1), code, 10.0 + i, (10.0 + i) * 1.21, "buc"});
    }
    ReportEngine engine(Project::load(RUVAZUR_SOURCE_DIR "/reports/rpt_zelto/Rv_Retail.rav"));
    engine.setConnection("RvDSCEtichete", &t);
    int pages = 0;
    const double ms = medianMs([&] { pages = engine.exportPdf(dir + "/labels.pdf", "Cod_Bare"); });
    std::printf("barcode labels, %d labels -> %d pages: %.1f ms (%.2f ms per label)\n", kLabels, pages, ms,
                ms / kLabels);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Without RUVAZUR_BENCH_KEEP, the directory and its PDFs are deleted when dir goes out of
    // scope.
    if (qEnvironmentVariableIsSet("RUVAZUR_BENCH_KEEP"))
        dir.setAutoRemove(false);
    std::printf("median of %d runs, output in %s\n", kRuns, qPrintable(dir.path()));
    const bool met = estimate(dir.path());
    labels(dir.path());
    // Only the estimate has a goal; the labels are timed and printed but never change the exit
    // code.
    return met ? 0 : 1;
}
