// Seed files for the fuzzer, one folder per format, made by our own writers.
#include "WorkbookWriter.h"

#include <QDate>
#include <QDir>

// Writes seed workbooks into the folder named by the only argument, exiting with 2 otherwise.
int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    workbooks::SheetSpec a{"Foaie1", {}};
    // The rows mix a header row, integers, text with Romanian diacritics, decimals, a date, a
    // leap-day date-time, an empty cell and booleans, so each writer emits several cell types.
    a.rows << QVariantList{"Cod-Art", "Detaliu text", "Pret (%)", "Data", "Activ"};
    a.rows << QVariantList{12345, "Filtru ulei ș ț", 12.5, QDate(2026, 1, 31), true};
    a.rows << QVariantList{"-", QVariant(), 0.1, QDateTime(QDate(2020, 2, 29), QTime(13, 5)), false};
    // A second sheet whose name holds a dollar sign and that has a single column.
    workbooks::SheetSpec b{"Alta$", {{"x"}, {1}, {2}}};
    // One subfolder per format, since the seeds are kept in one folder per format.
    for (const QString& f : {"xlsx", "ods", "xls"})
        QDir().mkpath(dir.filePath(f));
    workbooks::writeXlsx(dir.filePath("xlsx/a.xlsx"), {a});
    workbooks::writeXlsx(dir.filePath("xlsx/b.xlsx"), {b, a}, 1);
    workbooks::writeOds(dir.filePath("ods/a.ods"), {a});
    workbooks::writeOds(dir.filePath("ods/b.ods"), {b, a});
    workbooks::writeXls(dir.filePath("xls/a.xls"), {a});
    workbooks::writeXls(dir.filePath("xls/b.xls"), {b, a});
    return 0;
}
