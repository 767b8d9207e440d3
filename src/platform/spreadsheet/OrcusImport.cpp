// .xlsx and .ods through liborcus, into our own sheets: the import interfaces are implemented
// here, so that the library hands each cell straight to the packed sheet (its own document model
// would hold a second copy of the workbook, with a formula engine we do not need).
#include "WorkbookBuilder.h"

#include <orcus/orcus_ods.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>
#include <orcus/spreadsheet/import_interface_view.hpp>

#include <QRegularExpression>

#include <cctype>
#include <limits>
#include <stdexcept>
#include <unordered_map>

namespace platform {

namespace os = orcus::spreadsheet;
namespace iface = orcus::spreadsheet::iface;

namespace {

// Converts by pointer and length, so the view needs no terminating null.
QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// What a number format shows: a date, a time, both, or a plain number.
CellKind formatKind(const QString& code) {
    // Only the first ';' section decides the kind.
    QString c = code.section(';', 0, 0);
    // Drops quoted literals, backslash escapes and the character after '_' or '*', so letters
    // inside them are not read as date or time codes.
    c.remove(QRegularExpression(R"("[^"]*"|\\.|_.|\*.)"));
    // Drops bracketed parts such as colours or conditions, but keeps brackets holding only h, m or
    // s, such as [h].
    c.remove(QRegularExpression(R"(\[(?![hHmMsS]+\])[^\]]*\])"));
    c = c.toLower();
    if (c == "general" || c.isEmpty())
        return CellKind::Number;
    // 'm' counts as a month only when neither h nor s appears, otherwise it means minutes. For
    // example, "mm:ss" gives Time, "dd/mm/yyyy hh:mm" gives DateTime, "[Red]0.00" gives Number and
    // "[h]:mm" gives Time.
    const bool date =
        c.contains('y') || c.contains('d') || (c.contains('m') && !c.contains('h') && !c.contains('s'));
    const bool time = c.contains('h') || c.contains('s');
    if (date && time)
        return CellKind::DateTime;
    return date ? CellKind::Date : time ? CellKind::Time : CellKind::Number;
}

// Excel's built-in number formats that show dates and times.
CellKind builtinKind(std::size_t id) {
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) || (id >= 50 && id <= 58))
        return CellKind::Date;
    if ((id >= 18 && id <= 21) || id == 32 || id == 33 || (id >= 45 && id <= 47))
        return CellKind::Time;
    if (id == 22)
        return CellKind::DateTime;
    return CellKind::Number;
}

// Keeps every shared string in one growing buffer and records an (offset, length) pair per index.
// Sheets store only those pairs through addShared, and readWithOrcus hands the buffer to the
// builder after loading, so no cell copies its text.
class SharedStrings : public iface::import_shared_strings {
public:
    SharedStrings() : m_texts(std::make_shared<std::string>()) {}
    std::shared_ptr<const std::string> texts() const { return m_texts; }
    std::pair<std::uint32_t, std::uint32_t> at(std::size_t index) const {
        // An unknown index gives {0, 0}, and addShared drops a cell with length 0.
        return index < m_index.size() ? m_index[index] : std::pair<std::uint32_t, std::uint32_t>{0, 0};
    }

    size_t append(std::string_view s) override {
        // Offsets and lengths are uint32, so text past that total raises SpreadsheetError.
        if (m_texts->size() + s.size() > std::numeric_limits<std::uint32_t>::max())
            throw SpreadsheetError("Fisierul are prea mult text pentru a fi citit.");
        m_index.emplace_back(std::uint32_t(m_texts->size()), std::uint32_t(s.size()));
        m_texts->append(s);
        return m_index.size() - 1;
    }
    // Identical text returns its earlier index. append, used directly and for rich text, always
    // stores a new copy.
    size_t add(std::string_view s) override {
        const auto it = m_known.find(std::string(s));
        if (it != m_known.end())
            return it->second;
        const size_t index = append(s);
        m_known.emplace(std::string(s), index);
        return index;
    }
    // Segment formatting is dropped; only the segment text is joined.
    void set_segment_font(size_t) override {}
    void set_segment_bold(bool) override {}
    void set_segment_italic(bool) override {}
    void set_segment_font_name(std::string_view) override {}
    void set_segment_font_size(double) override {}
    void set_segment_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t,
                                os::color_elem_t) override {}
    void append_segment(std::string_view s) override { m_segments.append(s); }
    size_t commit_segments() override {
        // A rich string is stored as the concatenation of its segments. The segment buffer is then
        // cleared for the next string.
        const size_t index = append(m_segments);
        m_segments.clear();
        return index;
    }

private:
    std::shared_ptr<std::string> m_texts;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_index;
    std::unordered_map<std::string, size_t> m_known;
    std::string m_segments;
};

// Only the number formats matter: which cell formats show dates.
class Styles : public iface::import_styles {
public:
    const std::vector<CellKind>& xfKinds() const { return m_xfKinds; }

    void set_number_format_count(size_t) override {}
    void set_number_format_identifier(size_t id) override { m_formatId = id; }
    void set_number_format_code(std::string_view s) override { m_formatCode = qs(s); }
    size_t commit_number_format() override {
        // Maps a format id to the kind its code shows. The code is cleared so that a later format
        // without one is read as "general".
        m_formats[m_formatId] = formatKind(m_formatCode);
        m_formatCode.clear();
        return m_formatId;
    }
    void set_xf_number_format(size_t index) override { m_xfFormat = index; }
    // Each cell xf appends the kind of its number format, so m_xfKinds is indexed by the xf number
    // that set_format later receives. An id with no committed code is taken as built-in. The reset
    // makes an xf without a number format fall to builtinKind(0), Number.
    size_t commit_cell_xf() override {
        const auto it = m_formats.find(m_xfFormat);
        m_xfKinds.push_back(it != m_formats.end() ? it->second : builtinKind(m_xfFormat));
        m_xfFormat = 0;
        return m_xfKinds.size() - 1;
    }
    // Style and differential xfs share m_xfFormat, but they must not append to m_xfKinds or the
    // cell xf indices would shift.
    size_t commit_cell_style_xf() override { return resetXf(); }
    size_t commit_dxf() override { return resetXf(); }

    void set_font_count(size_t) override {}
    void set_font_bold(bool) override {}
    void set_font_italic(bool) override {}
    void set_font_name(std::string_view) override {}
    void set_font_size(double) override {}
    void set_font_underline(os::underline_t) override {}
    void set_font_underline_width(os::underline_width_t) override {}
    void set_font_underline_mode(os::underline_mode_t) override {}
    void set_font_underline_type(os::underline_type_t) override {}
    void set_font_underline_color(os::color_elem_t, os::color_elem_t, os::color_elem_t,
                                  os::color_elem_t) override {}
    void set_font_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_strikethrough_style(os::strikethrough_style_t) override {}
    void set_strikethrough_type(os::strikethrough_type_t) override {}
    void set_strikethrough_width(os::strikethrough_width_t) override {}
    void set_strikethrough_text(os::strikethrough_text_t) override {}
    // The counters give each committed item its own index to return.
    size_t commit_font() override { return m_fonts++; }
    void set_fill_count(size_t) override {}
    void set_fill_pattern_type(os::fill_pattern_t) override {}
    void set_fill_fg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    void set_fill_bg_color(os::color_elem_t, os::color_elem_t, os::color_elem_t, os::color_elem_t) override {}
    size_t commit_fill() override { return m_fills++; }
    void set_border_count(size_t) override {}
    void set_border_style(os::border_direction_t, os::border_style_t) override {}
    void set_border_color(os::border_direction_t, os::color_elem_t, os::color_elem_t, os::color_elem_t,
                          os::color_elem_t) override {}
    void set_border_width(os::border_direction_t, double, orcus::length_unit_t) override {}
    size_t commit_border() override { return m_borders++; }
    void set_cell_hidden(bool) override {}
    void set_cell_locked(bool) override {}
    void set_cell_print_content(bool) override {}
    void set_cell_formula_hidden(bool) override {}
    size_t commit_cell_protection() override { return m_protections++; }
    void set_cell_xf_count(size_t) override {}
    void set_cell_style_xf_count(size_t) override {}
    void set_dxf_count(size_t) override {}
    void set_xf_font(size_t) override {}
    void set_xf_fill(size_t) override {}
    void set_xf_border(size_t) override {}
    void set_xf_protection(size_t) override {}
    void set_xf_style_xf(size_t) override {}
    void set_xf_apply_alignment(bool) override {}
    void set_xf_horizontal_alignment(os::hor_alignment_t) override {}
    void set_xf_vertical_alignment(os::ver_alignment_t) override {}
    void set_cell_style_count(size_t) override {}
    void set_cell_style_name(std::string_view) override {}
    void set_cell_style_xf(size_t) override {}
    void set_cell_style_builtin(size_t) override {}
    void set_cell_style_parent_name(std::string_view) override {}
    size_t commit_cell_style() override { return m_cellStyles++; }

private:
    size_t resetXf() {
        m_xfFormat = 0;
        return m_otherXfs++;
    }

    std::unordered_map<std::size_t, CellKind> m_formats;
    std::vector<CellKind> m_xfKinds;
    std::size_t m_formatId = 0;
    QString m_formatCode;
    std::size_t m_xfFormat = 0;
    size_t m_fonts = 0, m_fills = 0, m_borders = 0, m_protections = 0, m_cellStyles = 0, m_otherXfs = 0;
};

// Passes only names to the builder. Factory uses one instance for workbook names and each
// SheetSink has its own for sheet names.
class NamedRanges : public iface::import_named_expression {
public:
    explicit NamedRanges(WorkbookBuilder& b) : m_builder(b) {}
    void set_base_position(const os::src_address_t&) override {}
    void set_named_expression(std::string_view name, std::string_view) override {
        m_builder.addRange(qs(name));
    }
    void set_named_range(std::string_view name, std::string_view) override { m_builder.addRange(qs(name)); }
    void commit() override {}

private:
    WorkbookBuilder& m_builder;
};

class Settings : public iface::import_global_settings {
public:
    explicit Settings(WorkbookBuilder& b) : m_builder(b) {}
    // Stores the file's origin date as a serial and passes it to the builder. SheetSink subtracts
    // it from each date cell, and Sheet adds m_origin back when showing one.
    void set_origin_date(int year, int month, int day) override {
        m_origin = serialOf(year, month, day, 0, 0, 0);
        m_builder.setOrigin(m_origin);
    }
    // The grammar is kept only so that the getter returns what was set.
    void set_default_formula_grammar(os::formula_grammar_t g) override { m_grammar = g; }
    os::formula_grammar_t get_default_formula_grammar() const override { return m_grammar; }
    void set_character_set(orcus::character_set_t) override {}
    double origin() const { return m_origin; }

private:
    WorkbookBuilder& m_builder;
    os::formula_grammar_t m_grammar = os::formula_grammar_t::unknown;
    double m_origin = 0;
};

// FormulaResults writes through SheetSink, so its result setters are defined after SheetSink.
class SheetSink;

// A formula's cell keeps the result the file saved with it.
class FormulaResults : public iface::import_formula, public iface::import_array_formula {
public:
    explicit FormulaResults(SheetSink& sink) : m_sink(sink) {}
    // import_formula
    void set_position(os::row_t row, os::col_t col) override {
        m_row = row;
        m_col = col;
    }
    // The formula text is ignored; only the saved result becomes the cell.
    void set_formula(os::formula_grammar_t, std::string_view) override {}
    void set_shared_formula_index(size_t) override {}
    void set_result_string(std::string_view value) override;
    void set_result_value(double value) override;
    void set_result_bool(bool value) override;
    void set_result_empty() override {}
    void commit() override {}
    // import_array_formula
    void set_range(const os::range_t&) override {}
    void set_result_string(os::row_t row, os::col_t col, std::string_view value) override;
    void set_result_value(os::row_t row, os::col_t col, double value) override;
    void set_result_bool(os::row_t row, os::col_t col, bool value) override;
    void set_result_empty(os::row_t, os::col_t) override {}

private:
    SheetSink& m_sink;
    os::row_t m_row = 0;
    os::col_t m_col = 0;
};

// Only set_sheet_active has an effect: it marks this sheet's builder index as the active sheet.
class SheetView : public iface::import_sheet_view {
public:
    SheetView(WorkbookBuilder& b, int index) : m_builder(b), m_index(index) {}
    void set_sheet_active() override { m_builder.setActive(m_index); }
    void set_split_pane(double, double, const os::address_t&, os::sheet_pane_t) override {}
    void set_frozen_pane(os::col_t, os::row_t, const os::address_t&, os::sheet_pane_t) override {}
    void set_selected_range(os::sheet_pane_t, os::range_t) override {}

private:
    WorkbookBuilder& m_builder;
    int m_index;
};

// Created once per sheet by Factory::append_sheet. It owns the view, formula and name handlers it
// hands to the library, and reads the workbook's shared strings and origin from Factory.
class SheetSink : public iface::import_sheet {
public:
    SheetSink(WorkbookBuilder& b, int index, const SharedStrings& strings, const Settings& settings)
        : m_builder(b), m_index(index), m_strings(strings), m_settings(settings), m_view(b, index),
          m_formulas(*this), m_names(b) {}

    iface::import_sheet_view* get_sheet_view() override { return &m_view; }
    iface::import_formula* get_formula() override { return &m_formulas; }
    iface::import_array_formula* get_array_formula() override { return &m_formulas; }
    iface::import_named_expression* get_named_expression() override { return &m_names; }

    // Raw text goes into the sheet's own text buffer.
    void set_auto(os::row_t row, os::col_t col, std::string_view s) override {
        if (Sheet* sh = target())
            sh->addText(row, col, s);
    }
    void set_string(os::row_t row, os::col_t col, os::string_id_t sindex) override {
        if (Sheet* sh = target()) {
            // Only the offset and length into the shared buffer are stored.
            const auto [offset, length] = m_strings.at(sindex);
            sh->addShared(row, col, offset, length);
        }
    }
    void set_value(os::row_t row, os::col_t col, double value) override {
        if (Sheet* sh = target())
            sh->addNumber(row, col, value);
    }
    void set_bool(os::row_t row, os::col_t col, bool value) override {
        if (Sheet* sh = target())
            sh->addBool(row, col, value);
    }
    void set_date_time(os::row_t row, os::col_t col, int year, int month, int day, int hour, int minute,
                       double second) override {
        if (Sheet* sh = target()) {
            // A serial relative to the file's origin; midnight gives a Date.
            const bool dateOnly = hour == 0 && minute == 0 && second == 0;
            sh->addMoment(row, col, serialOf(year, month, day, hour, minute, second) - m_settings.origin(),
                          dateOnly ? CellKind::Date : CellKind::DateTime);
        }
    }
    void set_format(os::row_t row, os::col_t col, size_t xf) override {
        // Records only the xf index. Sheet::finish later retypes Number cells whose xf shows a
        // date. The cap keeps the uint32 cast in range, and markFormat itself drops 0 and anything
        // at or above 1 << 18.
        if (Sheet* sh = sheet())
            sh->markFormat(row, col, std::uint32_t(std::min<size_t>(xf, 1u << 20)));
    }
    // Range formats and fill-down are ignored.
    void set_format(os::row_t, os::col_t, os::row_t, os::col_t, size_t) override {}
    void fill_down_cells(os::row_t, os::col_t, os::row_t) override {}
    os::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

    Sheet* sheet() const { return m_builder.sheetAt(m_index); }
    // The sheet that takes a new cell, counted against the workbook's budget.
    Sheet* target() {
        m_builder.count();
        return sheet();
    }

private:
    WorkbookBuilder& m_builder;
    int m_index;
    const SharedStrings& m_strings;
    const Settings& m_settings;
    SheetView m_view;
    FormulaResults m_formulas;
    NamedRanges m_names;
};

// The scalar forms use the position from set_position; the array forms take their own.
void FormulaResults::set_result_string(std::string_view value) {
    m_sink.set_auto(m_row, m_col, value);
}
void FormulaResults::set_result_value(double value) {
    m_sink.set_value(m_row, m_col, value);
}
void FormulaResults::set_result_bool(bool value) {
    m_sink.set_bool(m_row, m_col, value);
}
void FormulaResults::set_result_string(os::row_t row, os::col_t col, std::string_view value) {
    m_sink.set_auto(row, col, value);
}
void FormulaResults::set_result_value(os::row_t row, os::col_t col, double value) {
    m_sink.set_value(row, col, value);
}
void FormulaResults::set_result_bool(os::row_t row, os::col_t col, bool value) {
    m_sink.set_bool(row, col, value);
}

// A1-style references (the xlsx reader asks for the dimension and cell addresses). A missing
// column or row (a whole row or column) reads as the sheet's edge.
class References : public iface::import_reference_resolver {
public:
    os::src_address_t resolve_address(std::string_view text) override {
        // Drops any sheet prefix up to the last '!'.
        std::string_view s = text.substr(text.find('!') == std::string_view::npos ? 0 : text.rfind('!') + 1);
        os::src_address_t a{0, 0, 0};
        long col = 0, row = 0;
        bool letters = false, digits = false;
        for (const char ch : s) {
            if (ch == '$')
                continue;
            // Letters are allowed only before digits and are read in base 26 with A = 1, so "AB"
            // is 1×26+2 = 28, index 27. Past either cap, another letter or digit falls through to
            // the throw, as does "A1B" or any other character.
            if (std::isalpha(static_cast<unsigned char>(ch)) && !digits && col < 100000) {
                col = col * 26 + (std::toupper(static_cast<unsigned char>(ch)) - 'A' + 1);
                letters = true;
            } else if (std::isdigit(static_cast<unsigned char>(ch)) && row < 10000000) {
                row = row * 10 + (ch - '0');
                digits = true;
            } else {
                throw std::invalid_argument("referinta invalida: " + std::string(text));
            }
        }
        // A reference without letters gets column 0, and one without digits, or with row 0, gets
        // row 0.
        a.column = letters ? os::col_t(col - 1) : 0;
        a.row = digits && row > 0 ? os::row_t(row - 1) : 0;
        return a;
    }
    os::src_range_t resolve_range(std::string_view text) override {
        const auto colon = text.find(':');
        const os::src_address_t first = resolve_address(text.substr(0, colon));
        // Without ':' the range is the single address.
        const os::src_address_t last =
            colon == std::string_view::npos ? first : resolve_address(text.substr(colon + 1));
        return {first, last};
    }
};

// Answers the library's requests for handlers and owns them all, so they live until readWithOrcus
// returns. append_sheet creates one SheetSink per builder sheet, in order.
class Factory : public iface::import_factory {
public:
    explicit Factory(WorkbookBuilder& b) : m_builder(b), m_names(b), m_settings(b) {}

    iface::import_global_settings* get_global_settings() override { return &m_settings; }
    iface::import_shared_strings* get_shared_strings() override { return &m_strings; }
    iface::import_named_expression* get_named_expression() override { return &m_names; }
    iface::import_styles* get_styles() override { return &m_styles; }
    iface::import_reference_resolver* get_reference_resolver(os::formula_ref_context_t) override {
        return &m_references;
    }

    iface::import_sheet* append_sheet(os::sheet_t, std::string_view name) override {
        const int index = m_builder.beginSheet(qs(name));
        m_sheets.push_back(std::make_unique<SheetSink>(m_builder, index, m_strings, m_settings));
        return m_sheets.back().get();
    }
    iface::import_sheet* get_sheet(std::string_view name) override {
        // Looks the name up in the builder and uses that index to reach m_sheets. append_sheet
        // adds exactly one sink per beginSheet.
        const int index = m_builder.sheetIndex(qs(name));
        return index >= 0 ? m_sheets[std::size_t(index)].get() : nullptr;
    }
    iface::import_sheet* get_sheet(os::sheet_t index) override {
        return index >= 0 && std::size_t(index) < m_sheets.size() ? m_sheets[std::size_t(index)].get()
                                                                  : nullptr;
    }
    void finalize() override {}
    std::shared_ptr<const std::string> sharedTexts() const { return m_strings.texts(); }
    std::vector<CellKind> xfKinds() const { return m_styles.xfKinds(); }

private:
    WorkbookBuilder& m_builder;
    SharedStrings m_strings;
    Styles m_styles;
    NamedRanges m_names;
    Settings m_settings;
    References m_references;
    std::vector<std::unique_ptr<SheetSink>> m_sheets;
};

} // namespace

// Only after loading are the shared string buffer and the xf table complete. Then they go to the
// builder, and any xf beyond the table reads as Number.
void readWithOrcus(std::string_view bytes, SpreadsheetFormat format, WorkbookBuilder& builder) {
    Factory factory(builder);
    if (format == SpreadsheetFormat::Ods) {
        orcus::orcus_ods loader(&factory);
        loader.read_stream(bytes);
    } else {
        orcus::orcus_xlsx loader(&factory);
        loader.read_stream(bytes);
    }
    builder.setSharedTexts(factory.sharedTexts());
    builder.setFormatKinds([kinds = factory.xfKinds()](std::uint32_t xf) {
        return xf < kinds.size() ? kinds[xf] : CellKind::Number;
    });
}

} // namespace platform
