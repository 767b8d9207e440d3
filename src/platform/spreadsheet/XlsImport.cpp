// .xls (BIFF) workbooks through freexl.
#include "WorkbookBuilder.h"

#include <QDateTime>

#include <freexl.h>

namespace platform {

namespace {

// Owns the handle that freexl_open writes through out() and closes it when it goes out of scope,
// so each throw after a successful open still closes the file; a failed open that leaves the
// pointer null closes nothing.
class XlsHandle {
public:
    ~XlsHandle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

// The message for a file freexl cannot read, with freexl's own error code so that different
// failures can be told apart.
QString damaged(const QString& label, int code) {
    return QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (cod %2).")
        .arg(label)
        .arg(code);
}

// freexl gives dates and times as texts: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss".
double serialOfText(const char* text, CellKind kind) {
    // The text is read as Latin-1; any text that does not parse gives 0 rather than an error. For
    // a time the result is a fraction of a day: "12:00:00" is 43200000 ms / 86400000 = 0.5.
    const QString t = QString::fromLatin1(text);
    if (kind == CellKind::Time) {
        const QTime time = QTime::fromString(t, "HH:mm:ss");
        return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0;
    }
    const QDate date = QDate::fromString(t.left(10), "yyyy-MM-dd");
    // The date is the first ten characters; for a date-time the rest, " HH:mm:ss" with its leading
    // space, is the time. A date cell with anything after its ten characters counts as unreadable.
    const QTime time = kind == CellKind::Date ? QTime(0, 0) : QTime::fromString(t.mid(10), " HH:mm:ss");
    if (!date.isValid() || !time.isValid() || (kind == CellKind::Date && t.size() != 10))
        return 0;
    return serialOf(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second());
}

// Integers are stored as doubles and a text without a value pointer adds nothing. Dates and times
// are turned into serials and stored with their kind; empty cells and any other type add nothing.
void addCell(Sheet& sheet, int r, int c, const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        sheet.addNumber(r, c, double(cell.value.int_value));
        break;
    case FREEXL_CELL_DOUBLE:
        sheet.addNumber(r, c, cell.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (cell.value.text_value)
            sheet.addText(r, c, cell.value.text_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        if (!cell.value.text_value)
            break;
        const CellKind kind = cell.type == FREEXL_CELL_DATE   ? CellKind::Date
                              : cell.type == FREEXL_CELL_TIME ? CellKind::Time
                                                              : CellKind::DateTime;
        sheet.addMoment(r, c, serialOfText(cell.value.text_value, kind), kind);
        break;
    }
    default:
        break;
    }
}

} // namespace

// freexl opens the file by its path; `bytes` only feed BiffExtras. Every sheet is named through
// beginSheet before the active one is set and before sheetAt says which sheets are kept, because
// the builder decides what to keep from those two steps.
void readWithFreexl(const QString& path, std::string_view bytes, WorkbookBuilder& builder) {
    const QString& label = builder.label();
    XlsHandle handle;
    const int opened = freexl_open(path.toLocal8Bit().constData(), handle.out());
    if (opened != FREEXL_OK)
        throw SpreadsheetError(
            opened == FREEXL_INSUFFICIENT_MEMORY
                ? QString("Fisierul %1 este prea mare pentru memoria disponibila.").arg(label)
                : damaged(label, opened));
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw SpreadsheetError(
            QString("Fisierul %1 este protejat cu parola. Salvati-l fara parola si reluati.").arg(label));
    const BiffExtras extras(bytes, label);
    unsigned int sheets = 0;
    freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheets);
    // Every sheet named first, so that only the kept one is read.
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), s, &name) != FREEXL_OK)
            throw SpreadsheetError(damaged(label, FREEXL_BIFF_ILLEGAL_SHEET_INDEX));
        builder.beginSheet(QString::fromUtf8(name ? name : ""));
    }
    // When the saved active sheet's name matches none of the named sheets, indexOf gives -1 and
    // the builder's default stays.
    if (const int active = builder.sheetIndex(extras.activeSheet()); active >= 0)
        builder.setActive(active);
    for (unsigned short s = 0; s < sheets; ++s) {
        Sheet* sheet = builder.sheetAt(s);
        if (!sheet)
            continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle.get(), s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.get(), &rows, &cols) != FREEXL_OK)
            throw SpreadsheetError(damaged(label, FREEXL_BIFF_UNSELECTED_SHEET));
        // The whole rectangle is counted before any cell is asked for, so a sheet whose dimensions
        // exceed the budget is refused at once. For example, 10000 rows × 256 columns counts
        // 2,560,000 cells even if most of them are empty.
        builder.count(std::size_t(rows) * cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                // A cell freexl cannot give is skipped without an error.
                if (freexl_get_cell_value(handle.get(), r, c, &cell) == FREEXL_OK)
                    addCell(*sheet, int(r), c, cell);
            }
        }
    }
    // Formula results come last, once every kept sheet's cells are in.
    extras.addFormulaResults(builder);
}

} // namespace platform
