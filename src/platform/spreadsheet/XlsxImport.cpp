// .xlsx workbooks: the package's relationships lead from the workbook to its sheets, shared
// strings and styles, each named relative to its source or by an absolute path. Only the kept
// sheets are read.
#include "WorkbookBuilder.h"
#include "ZipParts.h"

#include <QDateTime>
#include <QRegularExpression>

#include <map>

namespace platform {

namespace {

// The namespace of a part's references to its relationships, transitional and strict.
const std::string_view kRelationshipIds[] = {
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships",
    "http://purl.oclc.org/ooxml/officeDocument/relationships"};

// The explicit length lets views that are not null-terminated convert correctly.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A part's relationships: by id, the part each names and the type's last word
// ("worksheet", "sharedStrings", "styles", "officeDocument").
struct Relationship {
    std::string type;
    std::string part;
};
using Relationships = std::map<std::string, Relationship, std::less<>>;

// External targets are skipped. The type keeps only what follows its last '/': with no '/', rfind
// gives npos and npos + 1 wraps to 0, so the whole type is kept. A repeated Id keeps the later
// entry.
class RelationshipsReader : public XmlHandler {
public:
    explicit RelationshipsReader(const std::string& folder) : m_folder(folder) {}
    Relationships found;
    void start(std::string_view, std::string_view name) override {
        if (name != "Relationship" || attribute({}, "TargetMode") == "External")
            return;
        const std::string_view type = attribute({}, "Type");
        found[std::string(attribute({}, "Id"))] = {std::string(type.substr(type.rfind('/') + 1)),
                                                   ZipParts::resolve(m_folder, attribute({}, "Target"))};
    }
    void end(std::string_view, std::string_view) override {}

private:
    std::string m_folder;
};

Relationships relationshipsOf(const ZipParts& zip, const std::string& part) {
    const std::string folder = ZipParts::folderOf(part);
    RelationshipsReader reader(folder);
    // The relationships file sits in the part's folder under "_rels", named after the part plus
    // ".rels". With folder "xl/", "xl/workbook.xml" leads to "xl/_rels/workbook.xml.rels".
    parseXml(zip.read(folder + "_rels/" + part.substr(folder.size()) + ".rels"), reader);
    return reader.found;
}

// The map is ordered by id, so "first" is the lowest id in string order, not the first one in the
// file. An empty result means there is no relationship of that type.
std::string firstOfType(const Relationships& rels, std::string_view type) {
    for (const auto& [id, rel] : rels)
        if (rel.type == type)
            return rel.part;
    return {};
}

struct WorkbookPart : XmlHandler {
    std::vector<std::pair<QString, std::string>> sheets; // name, relationship id
    long long activeTab = 0;
    bool date1904 = false;
    WorkbookBuilder* builder = nullptr;

    void start(std::string_view, std::string_view name) override {
        if (name == "sheet") {
            std::string_view id;
            // The id is taken from the transitional namespace first, then from the strict one; the
            // first non-empty value wins.
            for (const std::string_view ns : kRelationshipIds)
                id = id.empty() ? attribute(ns, "id") : id;
            sheets.emplace_back(qs(attribute({}, "name")), std::string(id));
        } else if (name == "workbookView") {
            // An activeTab that does not parse counts as the first sheet.
            if (!parseIndex(attribute({}, "activeTab"), activeTab))
                activeTab = 0;
        } else if (name == "workbookPr") {
            const std::string_view v = attribute({}, "date1904");
            date1904 = v == "1" || v == "true";
        } else if (name == "definedName") {
            // builder must be set before parsing, since defined names go to it as they are met.
            builder->addRange(qs(attribute({}, "name")));
        }
    }
    void end(std::string_view, std::string_view) override {}
};

// The table of shared strings: each <si>'s runs of text, without their phonetic readings.
struct SharedStringsPart : XmlHandler {
    // All texts are joined into one string, and index holds each <si>'s (offset, length). A cell
    // refers to a slice of it, so no text is copied per cell; the builder shares the string.
    std::shared_ptr<std::string> texts = std::make_shared<std::string>();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;
    // Counters rather than flags follow nesting. A <t> inside <rPh> adds nothing, because
    // inPhonetic is then above zero.
    int inText = 0, inPhonetic = 0;
    std::size_t begin = 0;

    void start(std::string_view, std::string_view name) override {
        if (name == "si")
            begin = texts->size();
        else if (name == "t")
            ++inText;
        else if (name == "rPh")
            ++inPhonetic;
    }
    void end(std::string_view, std::string_view name) override {
        if (name == "t")
            --inText;
        else if (name == "rPh")
            --inPhonetic;
        else if (name == "si")
            index.emplace_back(std::uint32_t(begin), std::uint32_t(texts->size() - begin));
    }
    void text(std::string_view s) override {
        if (inText <= 0 || inPhonetic > 0)
            return;
        // Offsets and lengths are stored as 32 bits, so all texts together must fit in that range.
        if (texts->size() + s.size() > std::numeric_limits<std::uint32_t>::max())
            throw SpreadsheetError("Fisierul are prea mult text pentru a fi citit.");
        texts->append(s);
    }
};

// Which cell formats show dates and times.
struct StylesPart : XmlHandler {
    // A custom numFmt is found for an xf only if it came earlier in the part; otherwise the
    // built-in table decides. The position in xfKinds is the style index that cells give in their
    // "s" attribute.
    std::map<long long, CellKind> formats;
    std::vector<CellKind> xfKinds;
    bool inCellXfs = false;

    void start(std::string_view, std::string_view name) override {
        long long id = 0;
        if (name == "numFmt" && parseIndex(attribute({}, "numFmtId"), id)) {
            formats[id] = formatKind(qs(attribute({}, "formatCode")));
        } else if (name == "cellXfs") {
            // Only xf elements inside cellXfs are counted, so xf elements elsewhere do not shift
            // the indices.
            inCellXfs = true;
        } else if (name == "xf" && inCellXfs) {
            if (!parseIndex(attribute({}, "numFmtId"), id))
                id = 0;
            const auto it = formats.find(id);
            xfKinds.push_back(it != formats.end() ? it->second : builtinFormatKind(id));
        }
    }
    void end(std::string_view, std::string_view name) override {
        if (name == "cellXfs")
            inCellXfs = false;
    }
};

// "B12" as (11, 1); false when it is no cell address.
bool cellAddress(std::string_view ref, long long& row, long long& column) {
    // At most four letters are read, and `| 0x20` lowers capitals. For "AA1", column = 1·26 + 1 =
    // 27 and row = 1, which become (0, 26) after the decrements. An address that starts with "$"
    // or gives row 0 is refused.
    std::size_t i = 0;
    column = 0;
    while (i < ref.size() && i < 4 &&
           ((ref[i] >= 'A' && ref[i] <= 'Z') || (ref[i] >= 'a' && ref[i] <= 'z'))) {
        column = column * 26 + ((ref[i] | 0x20) - 'a' + 1);
        ++i;
    }
    if (i == 0 || !parseIndex(ref.substr(i), row) || row < 1)
        return false;
    --row;
    --column;
    return true;
}

// The inverse of cellAddress: for (11, 26), c = 27 gives 'A', then c = 26 / 26 = 1 gives 'A', so
// the result is "AA12".
QString addressText(long long row, long long column) {
    QString letters;
    for (long long c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(QChar(char('A' + (c - 1) % 26)));
    return letters + QString::number(row + 1);
}

// A cell is built up across its start, text and end events: the address and type at <c>, the text
// of <v> (or of <t> inside <is>) without phonetic runs, and the value stored by its type at </c>.
class SheetPart : public XmlHandler {
public:
    SheetPart(WorkbookBuilder& builder, Sheet& sheet, const SharedStringsPart& strings, double origin)
        : m_builder(builder), m_sheet(sheet), m_strings(strings), m_origin(origin) {}

    void start(std::string_view, std::string_view name) override {
        if (name == "row") {
            long long r = 0;
            // A row without a usable r follows the previous one. The column is reset to -1 so that
            // a first cell without an address lands in column 0.
            m_row = parseIndex(attribute({}, "r"), r) && r > 0 ? r - 1 : m_row + 1;
            m_column = -1;
        } else if (name == "c") {
            startCell();
        } else if (name == "v" || (name == "t" && m_inInline)) {
            m_collect = true;
        } else if (name == "is") {
            m_inInline = true;
        } else if (name == "rPh") {
            m_inPhonetic = true;
        } else if (name == "f") {
            m_formula = true;
        }
    }
    void end(std::string_view, std::string_view name) override {
        if (name == "c")
            endCell();
        else if (name == "v" || name == "t")
            m_collect = false;
        else if (name == "is")
            m_inInline = false;
        else if (name == "rPh")
            m_inPhonetic = false;
    }
    void text(std::string_view s) override {
        if (m_collect && !m_inPhonetic)
            m_value.append(s);
    }

private:
    void startCell() {
        long long row = 0, column = 0;
        if (cellAddress(attribute({}, "r"), row, column)) {
            m_row = row;
            m_column = column;
        } else {
            // A cell without a valid address goes one column to the right of the previous cell.
            ++m_column;
        }
        m_type = attribute({}, "t");
        long long xf = 0;
        // The style index is capped at 1 << 17 = 131072. An index beyond the workbook's styles
        // shows as a plain number, and 0 or an unreadable index marks nothing.
        m_xf = parseIndex(attribute({}, "s"), xf) && xf > 0 ? std::uint32_t(std::min(xf, 1LL << 17)) : 0;
        m_value.clear();
        m_formula = false;
    }

    void endCell() {
        // Checked before narrowing to int, because a row number in the file can exceed int.
        if (m_row > std::numeric_limits<int>::max() || m_column > std::numeric_limits<int>::max())
            throw SpreadsheetError(QString("Foaia %1 are o celula in afara limitelor.").arg(m_sheet.name()));
        const int r = int(m_row), c = int(m_column);
        if (m_type == "s") {
            long long i = 0;
            // A shared-string index out of range drops the cell without counting it.
            if (parseIndex(m_value, i) && i >= 0 && std::size_t(i) < m_strings.index.size()) {
                m_builder.count();
                m_sheet.addShared(r, c, m_strings.index[std::size_t(i)].first,
                                  m_strings.index[std::size_t(i)].second);
            }
        } else if (m_type == "str" || m_type == "inlineStr") {
            m_builder.count();
            m_sheet.addText(r, c, m_value);
        } else if (m_type == "b") {
            m_builder.count();
            m_sheet.addBool(r, c, m_value == "1" || m_value == "true");
        } else if (m_type == "d") {
            addIsoMoment(r, c);
        } else if (m_type == "e") {
            // An error value (#N/A, #DIV/0!) is no data.
        } else {
            // Any other type, including none, is read as a number.
            addNumber(r, c);
        }
    }

    void addNumber(int r, int c) {
        double v = 0;
        // An unreadable value under a formula means the formula has no saved result, which is
        // refused. Without a formula, an empty cell carrying only a style is skipped.
        if (!parseNumber(m_value, v)) {
            if (m_formula)
                throw SpreadsheetError(
                    QString("Fisierul %1 nu are rezultatul formulei din celula %2 a foii %3. Deschideti-l "
                            "intr-un program de calcul tabelar, salvati-l si reluati.")
                        .arg(m_builder.label(), addressText(m_row, m_column), m_sheet.name()));
            return;
        }
        m_builder.count();
        m_sheet.addNumber(r, c, v);
        // Only the style is recorded here; whether it shows a date is asked when the sheet is
        // finished, through the lambda set in readXlsx.
        if (m_xf)
            m_sheet.markFormat(r, c, m_xf);
    }

    // "2026-03-02" or "2026-03-02T13:05:00" (cells of type "d").
    void addIsoMoment(int r, int c) {
        QDate d;
        QTime t;
        // left(19) drops fractional seconds and any zone. Subtracting m_origin puts the moment on
        // the same scale as the workbook's numbers, which in a 1904 workbook count from
        // 1904-01-01.
        if (!isoMomentParts(qs(m_value).left(19), &d, &t))
            return;
        m_builder.count();
        m_sheet.addMoment(r, c,
                          serialOf(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()) - m_origin,
                          t == QTime(0, 0) ? CellKind::Date : CellKind::DateTime);
    }

    WorkbookBuilder& m_builder;
    Sheet& m_sheet;
    const SharedStringsPart& m_strings;
    double m_origin;
    long long m_row = -1, m_column = -1;
    std::string m_type;
    std::uint32_t m_xf = 0;
    std::string m_value;
    bool m_collect = false, m_inInline = false, m_inPhonetic = false, m_formula = false;
};

} // namespace

// What a number format shows: a date, a time, both, or a plain number.
CellKind formatKind(const QString& code) {
    // Only the first section (before ';') counts. Removed first are quoted literals, escaped
    // characters, the padding "_x" and the fill "*x", then every bracket except elapsed time like
    // [h] or [mm]. So "[Red]0.00" is a number, while "dd.mm.yyyy hh:mm" is a date-time. An "m"
    // counts as a date only without h or s, so "mm:ss" is a time.
    QString c = code.section(';', 0, 0);
    c.remove(QRegularExpression(R"("[^"]*"|\\.|_.|\*.)"));
    c.remove(QRegularExpression(R"(\[(?![hHmMsS]+\])[^\]]*\])"));
    c = c.toLower();
    if (c == "general" || c.isEmpty())
        return CellKind::Number;
    const bool date =
        c.contains('y') || c.contains('d') || (c.contains('m') && !c.contains('h') && !c.contains('s'));
    const bool time = c.contains('h') || c.contains('s');
    if (date && time)
        return CellKind::DateTime;
    return date ? CellKind::Date : time ? CellKind::Time : CellKind::Number;
}

// Excel's built-in number formats that show dates and times.
CellKind builtinFormatKind(long long id) {
    // This table's ranges decide the kind; any other id is a plain number.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return CellKind::Date;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47))
        return CellKind::Time;
    if (id == 22)
        return CellKind::DateTime;
    return CellKind::Number;
}

// The order matters. The package's relationships lead to the workbook part, falling back to
// "xl/workbook.xml". Its relationships give the shared strings and styles, which must reach the
// builder before any sheet's cells. Then every sheet is named, the active one is set, and only the
// sheets that sheetAt keeps are parsed.
void readXlsx(std::string_view bytes, WorkbookBuilder& builder) {
    const ZipParts zip(bytes);
    std::string workbookPart = firstOfType(relationshipsOf(zip, ""), "officeDocument");
    if (workbookPart.empty())
        workbookPart = "xl/workbook.xml";
    WorkbookPart workbook;
    workbook.builder = &builder;
    parseXml(zip.read(workbookPart), workbook);
    const Relationships rels = relationshipsOf(zip, workbookPart);

    // A 1900 workbook has origin 0.
    const double origin = workbook.date1904 ? serialOf(1904, 1, 1, 0, 0, 0) : 0;
    builder.setOrigin(origin);
    SharedStringsPart strings;
    parseXml(zip.read(firstOfType(rels, "sharedStrings")), strings);
    builder.setSharedTexts(strings.texts);
    StylesPart styles;
    parseXml(zip.read(firstOfType(rels, "styles")), styles);
    // The style kinds move into the lambda, so they outlive `styles`.
    builder.setFormatKinds([kinds = std::move(styles.xfKinds)](std::uint32_t xf) {
        return xf < kinds.size() ? kinds[xf] : CellKind::Number;
    });

    for (const auto& [name, id] : workbook.sheets)
        builder.beginSheet(name);
    if (!workbook.sheets.empty())
        builder.setActive(
            int(std::clamp<long long>(workbook.activeTab, 0, qsizetype(workbook.sheets.size()) - 1)));
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        Sheet* sheet = builder.sheetAt(int(i));
        const auto rel = rels.find(workbook.sheets[i].second);
        // A kept sheet whose relationship id is unknown stays empty.
        if (!sheet || rel == rels.end())
            continue;
        SheetPart part(builder, *sheet, strings, origin);
        parseXml(zip.read(rel->second.part), part);
    }
}

} // namespace platform
