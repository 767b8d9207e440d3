// Writes the demo's import files into a folder:
//  - coduri_producator_bosch.xlsx: a supplier's list of producer codes for the article import
//    ("Actualizare cod la producator"), naming demo articles in its "Detaliu text" column;
//  - cana_medicamente.xls: a small medicines price list shaped like the official CANA list,
//    naming the CNPM codes of the demo's first-aid articles.
// Usage: make_demo_workbooks FOLDER

#include "WorkbookWriter.h"

#include <QDate>
#include <QDir>

#include <cstdio>
#include <exception>

using workbooks::SheetSpec;

namespace {

SheetSpec producerCodes() {
    // The sheet is named "Lista coduri" and starts with no rows, so the first row appended below
    // becomes the header and every later row must keep its ten-column order.
    SheetSpec s{"Lista coduri", {}};
    s.rows << QVariantList{"Articol",   "Cod-Art",    "Detaliu text", "Pret (%)", "UM",
                           "Cant. min", "Data lista", "Furnizor",     "Cod EAN",  "Observatii"};
    // A fixed date goes into every "Data lista" cell, so each run writes the same workbook
    // whatever the current date is.
    const QDate listed(2026, 3, 2);
    // The lambda captures s and listed by reference and fills the ten columns in header order: the
    // first argument goes under "Articol", the unit is always "buc", the minimum quantity is
    // always 1, the supplier is always the same, and the EAN cell is always left as a null
    // QVariant. An empty note is also passed as a null QVariant rather than as empty text.
    const auto row = [&](const QString& supplierName, const QVariant& code, const QString& article,
                         double price, const QString& note = {}) {
        s.rows << QVariantList{supplierName, code,
                               article,      price,
                               "buc",        1,
                               listed,       "Bosch România SRL",
                               QVariant(),   note.isEmpty() ? QVariant() : QVariant(note)};
    };
    row("Filtru ulei F 026 407 011", "F026407011", "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)", 38.5);
    row("Filtru ulei F 026 407 012", "F026407012", "Filtru ulei Bosch BSH-0012 (Renault Clio/Megane)", 41.2);
    row("Filtru ulei F 026 407 013", "F026407013", "Filtru ulei Bosch BSH-0013 (VW Golf/Passat)", 44.9);
    row("Filtru ulei F 026 407 014", "F026407014", "Filtru ulei Bosch BSH-0014 (Skoda Octavia/Fabia)", 44.9);
    // The supplier code here is the demo's own BSH-0015 id, the same one shown in the detail text,
    // rather than a ten-digit code.
    row("Filtru ulei F 026 407 015", "BSH-0015", "Filtru ulei Bosch BSH-0015 (Ford Focus/Fiesta)", 39.9,
        "cod neschimbat");
    row("Placute frana 0 986 494 051", "0986494051",
        "Plăcuțe frână față Bosch BSH-0051 (Dacia Logan/Sandero)", 142.0);
    row("Placute frana 0 986 494 052", "0986494052",
        "Plăcuțe frână față Bosch BSH-0052 (Renault Clio/Megane)", 151.5);
    // This row has only a dash under "Articol" while still carrying a code and a price.
    row("-", "0986494053", "Plăcuțe frână față Bosch BSH-0053 (VW Golf/Passat)", 160.0, "retras din oferta");
    // Passing a null QVariant as the code leaves the "Cod-Art" cell with no value, unlike the rows
    // that give a code as text.
    row("Placute frana 0 986 494 054", QVariant(), "Plăcuțe frână față Bosch BSH-0054 (Skoda Octavia/Fabia)",
        158.0, "cod in curs de alocare");
    // These codes are ints, not strings, so the cells are numeric; the number has no leading zero,
    // unlike "0 124 525 281" in the first column.
    row("Alternator 0 124 525 281", 124525281, "Alternator Bosch BSH-0281 (Dacia Logan/Sandero)", 1290.0);
    row("Alternator 0 124 525 282", 124525282, "Alternator Bosch BSH-0282 (Renault Clio/Megane)", 1385.0);
    // The detail text names no BSH article id.
    row("Stergator A 583 S", "3397014583", "Ștergătoare Bosch Aerotwin (nu este in catalogul atelierului)",
        89.0);
    return s;
}

SheetSpec canaList() {
    // The header holds sixteen columns; the lambda supplies twelve values and fixes the other
    // four.
    SheetSpec s{"CANAMED", {}};
    s.rows << QVariantList{"cod_cnpm", "cod_cim",    "den_produs", "forma", "concentr",  "firma_app",
                           "tara_app", "dci",        "amb",        "grupa", "pret_prod", "pret_rid",
                           "pret_am",  "statut_frm", "statut_anm", "stare"};
    // Every row gets "OTC" under grupa and the same three status values. The three doubles fill
    // pret_prod, pret_rid and pret_am in that order, for example 14.02, 15.42 and 19.55 for the
    // first row.
    const auto row = [&](const QString& cnpm, const QString& cim, const QString& name, const QString& form,
                         const QString& strength, const QString& firm, const QString& country,
                         const QString& dci, const QString& pack, double producer, double wholesale,
                         double retail) {
        s.rows << QVariantList{cnpm,    cim,     name,        form,           strength, firm,
                               country, dci,     pack,        "OTC",          producer, wholesale,
                               retail,  "activ", "autorizat", "comercializat"};
    };
    row("W52314001", "W52314001-1", "BETADINE", "SOL. CUTANATA", "10%", "EGIS PHARMACEUTICALS PLC", "UNGARIA",
        "POVIDONUM IODINATUM", "Cutie x 1 flac. x 100 ml", 14.02, 15.42, 19.55);
    row("W64082001", "W64082001-2", "RIVANOL", "SOL. CUTANATA", "0,1%", "VIOLA", "ROMANIA", "ETACRIDINUM",
        "Cutie x 1 flac. x 200 ml", 4.10, 4.51, 6.25);
    row("W58871002", "W58871002-1", "PARACETAMOL", "COMPR.", "500 mg", "ZENTIVA SA", "ROMANIA",
        "PARACETAMOLUM", "Cutie x 2 blist. x 10 compr.", 3.55, 3.91, 5.40);
    row("W60215001", "W60215001-3", "FENISTIL", "GEL", "1 mg/g", "GSK CONSUMER HEALTHCARE", "ELVETIA",
        "DIMETINDENUM", "Cutie x 1 tub x 30 g", 18.40, 20.24, 26.90);
    row("W12938003", "W12938003-1", "ALGOCALMIN", "COMPR.", "500 mg", "ZENTIVA SA", "ROMANIA",
        "METAMIZOLUM NATRIUM", "Cutie x 2 blist. x 10 compr.", 5.20, 5.72, 7.85);
    row("W43210007", "W43210007-2", "NUROFEN", "CAPS. MOI", "200 mg", "RECKITT BENCKISER", "MAREA BRITANIE",
        "IBUPROFENUM", "Cutie x 1 blist. x 10 caps.", 11.30, 12.43, 16.20);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    // Exactly one argument, the output folder, is accepted; any other count returns exit code 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_workbooks FOLDER\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    try {
        // mkpath also creates any missing parent folders.
        QDir().mkpath(dir.path());
        // Each writer gets a list holding one sheet. The .xlsx is written first, so if it throws,
        // the .xls is not written and the program returns exit code 1 with the error text.
        workbooks::writeXlsx(dir.filePath("coduri_producator_bosch.xlsx"), {producerCodes()});
        workbooks::writeXls(dir.filePath("cana_medicamente.xls"), {canaList()});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
