#pragma once

#include <QDataStream>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A workbook that cannot be read: the text says why, in Romanian, for the user.
class SpreadsheetError : public std::runtime_error {
public:
    explicit SpreadsheetError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

enum class CellKind : std::uint8_t { Empty, Text, Number, Bool, Date, DateTime, Time };

// The cells of one sheet, held packed: 16 bytes a cell and its text once in one UTF-8 buffer,
// so that a sheet of a million rows fits beside the rest of the program. Rows and columns count
// from the sheet's first row and column (A1 is 0, 0); the sheet is as wide and as long as its
// last cell that holds something.
class Sheet {
public:
    explicit Sheet(const QString& name = {}) : m_name(name) {}

    const QString& name() const { return m_name; }
    int rowCount() const { return m_rowCount; }
    int columnCount() const { return m_columnCount; }

    CellKind kind(int row, int column) const;
    bool isEmpty(int row, int column) const { return kind(row, column) == CellKind::Empty; }
    // What the user sees: numbers without a trailing ".0" and with up to 15 significant digits,
    // dates as yyyy-MM-dd (with " HH:mm:ss" for a moment), "TRUE"/"FALSE"; empty for no value.
    QString text(int row, int column) const;
    // The same text as UTF-8 appended to `out` (the bulk loader's way, without a QString).
    void appendUtf8(int row, int column, std::string& out) const;
    // The text of a cell that is not a text, from what forEachCell gives.
    void appendShown(CellKind kind, double number, std::string& out) const;
    // double, bool, QDate, QDateTime, QTime or QString; invalid when empty.
    QVariant value(int row, int column) const;
    // Rewrites a cell as text (a header made into a column name).
    void setText(int row, int column, const QString& text);

    // Every cell that holds something, by row then column: its kind, its number (the serial day
    // of a moment, 1 or 0 for a boolean) and its text.
    void forEachCell(const std::function<void(int row, int column, CellKind kind, double number,
                                              std::string_view text)>& f) const;

    // A reading done in another process hands its sheet over: the few fields through `out`, the
    // cells and texts written to `fd`, a memory file the other side maps and gives to load().
    // False when `fd` takes no more.
    bool save(QDataStream& out, int fd) const;
    void load(QDataStream& in, std::string_view bulk);

    // Bytes held, for the benchmarks.
    std::size_t memoryBytes() const;

    // --- building, by the readers -----------------------------------------------------------
    // A later value for the same cell replaces the earlier one; finish() sorts and indexes.
    void addText(int row, int column, std::string_view utf8);
    // The workbook's table of shared strings, kept once for all its sheets; addShared names a
    // string of it by its place.
    void setSharedTexts(std::shared_ptr<const std::string> texts) { m_sharedTexts = std::move(texts); }
    void addShared(int row, int column, std::uint32_t offset, std::uint32_t length);
    // Days from 1899-12-30 to the workbook's day 0 (1462 in the 1904 date system).
    void setOrigin(double days) { m_origin = days; }
    double origin() const { return m_origin; }
    void addNumber(int row, int column, double value);
    void addBool(int row, int column, bool value);
    // A serial day number (days since 1899-12-30, the fraction the time of day).
    void addMoment(int row, int column, double serial, CellKind kind);
    // The cell's format, by its number in the workbook's table of formats: finish() asks which
    // kind each one shows, and a number cell shown with a date or time format becomes that kind
    // (files may give the formats after the cells).
    void markFormat(int row, int column, std::uint32_t format);
    void finish(const std::function<CellKind(std::uint32_t)>& kindOfFormat = {});
    std::size_t cellCount() const { return m_cells.size(); }
    void clear();

private:
    struct Cell {
        std::uint32_t row;
        std::uint16_t column;
        CellKind kind;
        std::uint8_t shared = 0; // text in the workbook's shared strings
        union {
            double number;
            struct {
                std::uint32_t offset;
                std::uint32_t length;
            } text;
        };
    };
    static_assert(sizeof(Cell) == 16);

    static bool before(const Cell& a, const Cell& b);
    QString momentText(CellKind kind, double serial) const;
    const Cell* find(int row, int column) const;
    void add(int row, int column, CellKind kind);
    std::string_view textOf(const Cell& c) const {
        const std::string& from = c.shared ? *m_sharedTexts : m_texts;
        return {from.data() + c.text.offset, c.text.length};
    }
    std::uint32_t store(std::string_view utf8);

    QString m_name;
    std::vector<Cell> m_cells; // by row, then column, after finish()
    std::string m_texts;
    struct Mark {
        std::uint32_t row;
        std::uint32_t column : 14;
        std::uint32_t format : 18;
    };
    static_assert(sizeof(Mark) == 8);
    std::vector<Mark> m_marks;
    std::shared_ptr<const std::string> m_sharedTexts;
    double m_origin = 0;
    bool m_sorted = true;
    int m_rowCount = 0;
    int m_columnCount = 0;
};

// The names of a sheet's columns as a table: the texts of its first row, "F" and the column's
// number where that row is empty.
QStringList columnNames(const Sheet& sheet);

// The serial day number of a date and time, and back (days since 1899-12-30).
double serialOf(int year, int month, int day, int hour, int minute, double second);
QDateTime momentOf(double serial);
// The same day and wall-clock time without a time zone; false beyond the years a sheet holds.
bool momentParts(double serial, QDate* date, QTime* time);
// "yyyy-MM-dd" or "yyyy-MM-ddTHH:mm[:ss]" as its parts, the time midnight when none is given;
// false when the date is not one.
bool isoMomentParts(QStringView text, QDate* date, QTime* time);

} // namespace platform
