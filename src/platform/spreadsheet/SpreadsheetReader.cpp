/*
 * Reads every sheet of a workbook into SheetData grids of QVariant, choosing the library by file
 * suffix: freexl for "xls", liborcus for "ods" and for any other suffix as xlsx. Each sheet
 * becomes whole rows of equal width, counted from A1 to its last used cell, with empty cells as
 * invalid variants. Failures of either library reach the caller as std::runtime_error with a
 * Romanian message that names the path.
 */
#include "SpreadsheetReader.h"

#include <QFileInfo>

#include <freexl.h>
#include <ixion/model_context.hpp>
#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>

#include <stdexcept>

namespace platform {

namespace {

// Booleans and formulas come back through get_numeric_value as doubles, so a boolean is 1 or 0 and
// a formula gives its computed number. Any cell type not listed gives an invalid QVariant.
QVariant orcusCell(const ixion::model_context& cxt, const ixion::abs_address_t& at) {
    switch (cxt.get_celltype(at)) {
    case ixion::celltype_t::numeric:
    case ixion::celltype_t::boolean:
        return cxt.get_numeric_value(at);
    case ixion::celltype_t::string: {
        const std::string_view s = cxt.get_string_value(at);
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case ixion::celltype_t::formula:
        return cxt.get_numeric_value(at);
    default:
        return QVariant();
    }
}

QVector<SheetData> readWithOrcus(const QString& path, bool ods) {
    // The document is sized to 1048576 rows by 16384 columns, the largest grid it accepts from the
    // loaders.
    orcus::spreadsheet::range_size_t size{1048576, 16384};
    orcus::spreadsheet::document doc{size};
    orcus::spreadsheet::import_factory factory{doc};
    if (ods) {
        orcus::orcus_ods loader(&factory);
        loader.read_file(path.toStdString());
    } else {
        orcus::orcus_xlsx loader(&factory);
        loader.read_file(path.toStdString());
    }
    const ixion::model_context& cxt = doc.get_model_context();
    QVector<SheetData> out;
    for (size_t s = 0; s < doc.get_sheet_count(); ++s) {
        const orcus::spreadsheet::sheet* sheet = doc.get_sheet(orcus::spreadsheet::sheet_t(s));
        SheetData data;
        const std::string_view name = doc.get_sheet_name(orcus::spreadsheet::sheet_t(s));
        data.name = QString::fromUtf8(name.data(), qsizetype(name.size()));
        const ixion::abs_range_t range = sheet->get_data_range();
        if (range.valid()) {
            // The loops start at row 0 and column 0 rather than at the range's first cell, so
            // leading empty rows and columns are kept as invalid cells and row indexes match the
            // sheet's own.
            for (ixion::row_t r = 0; r <= range.last.row; ++r) {
                QVector<QVariant> row;
                for (ixion::col_t c = 0; c <= range.last.column; ++c)
                    row.append(orcusCell(cxt, ixion::abs_address_t(ixion::sheet_t(s), r, c)));
                data.rows.append(row);
            }
        }
        out.append(data);
    }
    return out;
}

// Walks each worksheet cell by cell over the dimensions freexl reports and selects the sheet
// before asking for its cells, since cell reads apply to the active worksheet.
QVector<SheetData> readWithFreexl(const QString& path) {
    const void* handle = nullptr;
    if (freexl_open(path.toLocal8Bit().constData(), &handle) != FREEXL_OK)
        throw std::runtime_error(("Fisierul nu poate fi deschis: " + path).toStdString());
    QVector<SheetData> out;
    unsigned int sheets = 0;
    freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned short s = 0; s < sheets; ++s) {
        SheetData data;
        const char* name = nullptr;
        freexl_get_worksheet_name(handle, s, &name);
        data.name = QString::fromUtf8(name ? name : "");
        freexl_select_active_worksheet(handle, s);
        unsigned int rows = 0;
        unsigned short cols = 0;
        freexl_worksheet_dimensions(handle, &rows, &cols);
        for (unsigned int r = 0; r < rows; ++r) {
            QVector<QVariant> row;
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                freexl_get_cell_value(handle, r, c, &cell);
                switch (cell.type) {
                // Integers become doubles, so SheetData holds one numeric type whichever library
                // read the file.
                case FREEXL_CELL_INT:
                    row.append(double(cell.value.int_value));
                    break;
                case FREEXL_CELL_DOUBLE:
                    row.append(cell.value.double_value);
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // freexl hands dates, date-times and times over as text, so they are stored as
                // strings, not as numbers.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    row.append(QString::fromUtf8(cell.value.text_value));
                    break;
                default:
                    row.append(QVariant());
                }
            }
            data.rows.append(row);
        }
        out.append(data);
    }
    freexl_close(handle);
    return out;
}

} // namespace

QVector<SheetData> SpreadsheetReader::read(const QString& path) {
    if (!QFileInfo::exists(path))
        throw std::runtime_error(("Fisierul nu exista: " + path).toStdString());
    const QString suffix = QFileInfo(path).suffix().toLower();
    // The format follows only the lower-cased suffix; the file's bytes are never examined here.
    try {
        if (suffix == "xls")
            return readWithFreexl(path);
        return readWithOrcus(path, suffix == "ods");
    } catch (const std::runtime_error&) {
        throw;
    } catch (const std::exception& e) {
        throw std::runtime_error(("Fisierul " + path + " nu poate fi citit: ").toStdString() + e.what());
    }
}

SheetData SpreadsheetReader::readFirst(const QString& path) {
    // The whole workbook is read and then all but the first sheet are dropped.
    const QVector<SheetData> sheets = read(path);
    if (sheets.isEmpty())
        throw std::runtime_error(("Fisierul nu are nici o foaie: " + path).toStdString());
    return sheets.first();
}

} // namespace platform
