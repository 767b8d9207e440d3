#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace workbooks {

// One sheet to write: its name and its rows of values (QString, numbers, QDate, QDateTime,
// bool; an invalid QVariant leaves the cell empty).
struct SheetSpec {
    QString name;
    QList<QVariantList> rows;
};

// Our own writers of the three spreadsheet formats the imports read, for the tests and the
// demo files. Each throws std::runtime_error when the file cannot be written.
// .xlsx through libxlsxwriter; `active` is the sheet shown when the file opens.
void writeXlsx(const QString& path, const QList<SheetSpec>& sheets, int active = 0);
// .ods: a zip of stored entries with the document's content.
void writeOds(const QString& path, const QList<SheetSpec>& sheets);
// .xls: a BIFF8 workbook in a compound file (at most 65536 rows and 256 columns a sheet).
void writeXls(const QString& path, const QList<SheetSpec>& sheets);

// A zip archive of stored (uncompressed) entries, in the given order.
QByteArray zipStored(const QList<QPair<QString, QByteArray>>& entries);

} // namespace workbooks
