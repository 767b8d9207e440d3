// .ods workbooks: the tables of content.xml, each cell by its value type (a formula's cell
// carries its result the same way), rows and cells repeated as the file says, the sheet shown
// when the file was saved from settings.xml. Named ranges are only named.
#include "WorkbookBuilder.h"
#include "ZipParts.h"

#include <QDateTime>

namespace platform {

namespace {

// These namespace URIs are compared with the ns argument of each event, so elements match by
// namespace whatever prefix the file binds.
const std::string_view kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
const std::string_view kTable = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
const std::string_view kText = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
const std::string_view kConfig = "urn:oasis:names:tc:opendocument:xmlns:config:1.0";

// Converts by pointer and length, so the view needs no terminating null.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Reads a repeat attribute. A value that parseIndex rejects, or one of zero or less, counts as 1.
// So "3" gives 3, while "0" or "-2" give 1, and no row or cell is lost through its count.
long long repeatOf(std::string_view text) {
    long long n = 1;
    return parseIndex(text, n) && n > 0 ? n : 1;
}

// "PT13H05M00S" (a time of day or a duration) as a fraction of days.
bool durationDays(std::string_view text, double& days) {
    const bool negative = text.starts_with('-');
    if (negative)
        text.remove_prefix(1);
    if (!text.starts_with('P'))
        return false;
    text.remove_prefix(1);
    double total = 0;
    bool time = false;
    while (!text.empty()) {
        if (text.front() == 'T') {
            time = true;
            text.remove_prefix(1);
            continue;
        }
        std::size_t n = 0;
        while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.'))
            ++n;
        double v = 0;
        // Every number must be followed by its unit letter. When the text ends in digits, n equals
        // text.size() and the parse fails.
        if (n == 0 || n == text.size() || !parseNumber(text.substr(0, n), v))
            return false;
        const char unit = text[n];
        if (unit == 'D' && !time)
            total += v;
        else if (unit == 'H' && time)
            total += v / 24;
        else if (unit == 'M' && time)
            total += v / 1440;
        else if (unit == 'S' && time)
            total += v / 86400;
        else
            return false;
        // Skips the number together with its unit letter.
        text.remove_prefix(n + 1);
    }
    days = negative ? -total : total;
    return true;
}

// settings.xml: the name of the table shown when the file was saved.
struct SettingsPart : XmlHandler {
    std::string activeTable;
    // inActive is true only from the start of the ActiveTable config-item to the next end event.
    // Text can arrive in several pieces, hence the append.
    bool inActive = false;
    void start(std::string_view ns, std::string_view name) override {
        inActive = ns == kConfig && name == "config-item" && attribute(kConfig, "name") == "ActiveTable";
    }
    void end(std::string_view, std::string_view) override { inActive = false; }
    void text(std::string_view s) override {
        if (inActive)
            activeTable.append(s);
    }
};

// Streams content.xml. Each cell's attributes are read at its start, its paragraph text is
// gathered until it ends, and its value goes into m_cells. At the end of the row those cells are
// written m_rowRepeat times into the current sheet. Only rows and cells of top-level tables are
// used.
class ContentPart : public XmlHandler {
public:
    ContentPart(WorkbookBuilder& builder, const std::string& activeTable)
        : m_builder(builder), m_activeTable(qs(activeTable)) {}

    void start(std::string_view ns, std::string_view name) override {
        // Everything inside an office:annotation, the annotation element included, only moves this
        // depth counter, so a comment's text never joins the cell. end() undoes it in step.
        if (m_inAnnotation > 0 || (ns == kOffice && name == "annotation")) {
            ++m_inAnnotation;
            return;
        }
        if (ns == kTable) {
            startTable(name);
        } else if (ns == kText && m_inCell) {
            startText(name);
        }
    }
    void end(std::string_view ns, std::string_view name) override {
        if (m_inAnnotation > 0) {
            --m_inAnnotation;
            return;
        }
        // Paragraph depth is tracked before the table check, because p and h are text elements.
        if (ns == kText && (name == "p" || name == "h") && m_paragraphs > 0)
            --m_paragraphs;
        if (ns != kTable)
            return;
        if (name == "table-cell" || name == "covered-table-cell")
            endCell();
        else if (name == "table-row")
            endRow();
        else if (name == "table")
            --m_tableDepth;
    }
    void text(std::string_view s) override {
        if (m_inCell && m_paragraphs > 0 && m_inAnnotation == 0)
            m_cell.text.append(s);
    }

private:
    // column is the first column the cell covers and repeat how many it spans. number holds
    // numbers, booleans as 0 or 1, and day serials.
    struct Cell {
        long long column = 0, repeat = 1;
        CellKind kind = CellKind::Empty;
        double number = 0;
        std::string text;
    };

    void startTable(std::string_view name) {
        if (name == "table") {
            // Tables inside a table (a DDE link's cache) are not sheets.
            if (m_tableDepth++ == 0)
                beginSheet();
        } else if (name == "table-row" && m_tableDepth == 1) {
            // A new row starts again at column 0 with no cells. Rows of nested tables keep the
            // outer row's state.
            m_rowRepeat = repeatOf(attribute(kTable, "number-rows-repeated"));
            m_column = 0;
            m_cells.clear();
        } else if ((name == "table-cell" || name == "covered-table-cell") && m_tableDepth == 1) {
            startCell();
        } else if (name == "named-range" || name == "named-expression") {
            // Only the name reaches the builder; the range or expression itself is ignored.
            m_builder.addRange(qs(attribute(kTable, "name")));
        }
    }

    void beginSheet() {
        const QString name = qs(attribute(kTable, "name"));
        m_index = m_builder.beginSheet(name);
        if (name == m_activeTable)
            m_builder.setActive(m_index);
        // Row numbers restart for each sheet.
        m_row = 0;
    }

    void startText(std::string_view name) {
        if (name == "p" || name == "h") {
            // Only an outermost paragraph counts. The first paragraph of a cell adds nothing, and
            // each later one starts with '\n', so paragraphs "a" and "b" give "a\nb".
            if (m_paragraphs++ == 0 && m_paragraphCount++ > 0)
                m_cell.text.push_back('\n');
        } else if (m_paragraphs > 0 && name == "s") {
            const long long n = repeatOf(attribute(kText, "c"));
            // text:s stands for c spaces, one when c is absent, capped at 1000 per element.
            m_cell.text.append(std::size_t(std::min(n, 1000LL)), ' ');
        } else if (m_paragraphs > 0 && name == "tab") {
            m_cell.text.push_back('\t');
        } else if (m_paragraphs > 0 && name == "line-break") {
            m_cell.text.push_back('\n');
        }
    }

    void startCell() {
        m_inCell = true;
        m_paragraphCount = 0;
        m_cell = Cell{};
        m_cell.column = m_column;
        m_cell.repeat = repeatOf(attribute(kTable, "number-columns-repeated"));
        m_valueType = attribute(kOffice, "value-type");
        // Takes the value attribute that matches the type: office:value serves float, percentage,
        // currency and untyped cells.
        m_value = attribute(kOffice, m_valueType == "date"      ? "date-value"
                                     : m_valueType == "time"    ? "time-value"
                                     : m_valueType == "boolean" ? "boolean-value"
                                     : m_valueType == "string"  ? "string-value"
                                                                : "value");
        // A string cell with a non-empty string-value takes that over its paragraph text (see
        // valueOfCell).
        m_hasStringValue = m_valueType == "string" && !attribute(kOffice, "string-value").empty();
    }

    void endCell() {
        m_inCell = false;
        m_paragraphs = 0;
        // The column advances even for a cell with no value, so empty cells still push later ones
        // right. For example, an empty cell repeated 3 times followed by a number puts the number
        // in column 3.
        m_column += m_cell.repeat;
        if (!valueOfCell())
            return;
        // Clips at kMostColumns. A cell at column 65530 repeated 10 times keeps 6, and one
        // starting at or past the limit keeps 0 and is dropped.
        if (m_cell.column + m_cell.repeat > kMostColumns)
            m_cell.repeat = std::max(0LL, kMostColumns - m_cell.column);
        if (m_cell.repeat > 0)
            m_cells.push_back(std::move(m_cell));
    }

    // The cell's value by its type; false when it holds none.
    bool valueOfCell() {
        Cell& c = m_cell;
        double v = 0;
        if (m_valueType == "float" || m_valueType == "percentage" || m_valueType == "currency") {
            // An unparsable number leaves the cell without a value.
            if (!parseNumber(m_value, v))
                return false;
            c.kind = CellKind::Number;
            c.number = v;
        } else if (m_valueType == "date") {
            return dateOf(m_value);
        } else if (m_valueType == "time") {
            if (!durationDays(m_value, v))
                return false;
            c.kind = CellKind::Time;
            c.number = v;
        } else if (m_valueType == "boolean") {
            c.kind = CellKind::Bool;
            // Only "true" or "1" read as true. Any other text is false, but still a value.
            c.number = m_value == "true" || m_value == "1" ? 1 : 0;
        } else {
            // A string, or a cell of no declared type: its text.
            if (m_hasStringValue)
                c.text = m_value;
            c.kind = CellKind::Text;
            // Text cells with no text count as empty and are dropped.
            return !c.text.empty();
        }
        return true;
    }

    // Parses only the first 19 characters, the date and time to the second, so fractions and zones
    // are left out. A moment at exactly midnight becomes a Date, any other a DateTime.
    bool dateOf(const std::string& text) {
        QDate d;
        QTime time;
        if (!isoMomentParts(qs(text).left(19), &d, &time))
            return false;
        m_cell.kind = time == QTime(0, 0) ? CellKind::Date : CellKind::DateTime;
        m_cell.number = serialOf(d.year(), d.month(), d.day(), time.hour(), time.minute(), time.second());
        return true;
    }

    // A row's cells, as often as the row repeats.
    void endRow() {
        // Rows of nested tables are skipped without advancing m_row.
        if (m_tableDepth != 1)
            return;
        Sheet* sheet = m_builder.sheetAt(m_index);
        if (sheet && !m_cells.empty()) {
            long long perRow = 0;
            for (const Cell& c : m_cells)
                perRow += c.repeat;
            // Charges the builder for every cell the row will add, before any is added. For
            // example, cells spanning 2 and 3 columns in a row repeated 4 times count 20.
            m_builder.count(std::size_t(std::min<long long>(perRow * m_rowRepeat, 1LL << 40)));
            for (long long r = m_row; r < m_row + m_rowRepeat; ++r)
                for (const Cell& c : m_cells)
                    for (long long col = c.column; col < c.column + c.repeat; ++col)
                        add(*sheet, r, col, c);
        }
        // Advances even for a row with no cells, so blank rows keep later rows in place.
        m_row += m_rowRepeat;
    }

    void add(Sheet& sheet, long long row, long long column, const Cell& c) {
        // Rows beyond int range raise SpreadsheetError. Columns were already clipped in endCell,
        // so their cast holds.
        if (row > std::numeric_limits<int>::max())
            throw SpreadsheetError(QString("Foaia %1 are prea multe randuri.").arg(sheet.name()));
        const int r = int(row), col = int(column);
        switch (c.kind) {
        case CellKind::Text:
            sheet.addText(r, col, c.text);
            break;
        case CellKind::Number:
            sheet.addNumber(r, col, c.number);
            break;
        case CellKind::Bool:
            sheet.addBool(r, col, c.number != 0);
            break;
        default:
            sheet.addMoment(r, col, c.number, c.kind);
            break;
        }
    }

    static constexpr long long kMostColumns = 65536;

    WorkbookBuilder& m_builder;
    QString m_activeTable;
    int m_index = -1;
    int m_tableDepth = 0;
    int m_inAnnotation = 0;
    long long m_row = 0, m_rowRepeat = 1, m_column = 0;
    std::vector<Cell> m_cells;
    Cell m_cell;
    bool m_inCell = false;
    // m_paragraphs is the nesting depth of p/h elements in the current cell. m_paragraphCount
    // counts the outermost paragraphs seen so far, which decides the newlines.
    int m_paragraphs = 0, m_paragraphCount = 0;
    std::string m_valueType, m_value;
    bool m_hasStringValue = false;
};

} // namespace

// settings.xml is parsed first because ContentPart needs the active table name as each sheet
// begins.
void readOds(std::string_view bytes, WorkbookBuilder& builder) {
    const ZipParts zip(bytes);
    SettingsPart settings;
    parseXml(zip.read("settings.xml"), settings);
    ContentPart content(builder, settings.activeTable);
    parseXml(zip.read("content.xml"), content);
}

} // namespace platform
