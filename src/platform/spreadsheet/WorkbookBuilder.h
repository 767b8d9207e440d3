#pragma once

#include "Workbook.h"

#include <memory>
#include <vector>

namespace platform {

// What the two readers share: the sheets named as they come, the chosen sheet's cells kept
// (for the active sheet, every sheet's until the file says which one it is), the cell budget.
class WorkbookBuilder {
public:
    WorkbookBuilder(Workbook& workbook, const SheetChoice& choice, const QString& label);

    // Names the next sheet of the file; returns its index.
    int beginSheet(const QString& name);
    // The sheet to fill, or nullptr when its cells are not kept (or no longer).
    Sheet* sheetAt(int index) const {
        return index >= 0 && index < int(m_sheets.size()) ? m_sheets[std::size_t(index)].get() : nullptr;
    }
    int sheetIndex(const QString& name) const { return int(m_wb.m_sheetNames.indexOf(name)); }
    void setActive(int index);
    void addRange(const QString& name);
    // Called by the readers after adding cells; throws once the workbook holds too many.
    void count(std::size_t cells = 1) {
        m_cells += cells;
        if (m_cells > Workbook::kMostCells)
            tooLarge();
    }
    void setSharedTexts(std::shared_ptr<const std::string> texts) { m_shared = std::move(texts); }
    void setOrigin(double days) { m_origin = days; }
    // What each cell format of the workbook shows, asked when the kept sheet is finished.
    void setFormatKinds(std::function<CellKind(std::uint32_t)> kinds) { m_formatKinds = std::move(kinds); }
    void finish();
    const QString& label() const { return m_label; }
    const SheetChoice& choice() const { return m_choice; }

private:
    [[noreturn]] void tooLarge() const;
    bool keeps(int index, const QString& name) const;

    Workbook& m_wb;
    SheetChoice m_choice;
    QString m_label;
    std::vector<std::unique_ptr<Sheet>> m_sheets; // by index, null where not kept
    std::shared_ptr<const std::string> m_shared;
    double m_origin = 0;
    std::function<CellKind(std::uint32_t)> m_formatKinds;
    std::size_t m_cells = 0;
    bool m_activeKnown = false;
};

// What a number format shows, by its code ("dd.mm.yyyy") or by the number of one of Excel's
// built-in formats.
CellKind formatKind(const QString& code);
CellKind builtinFormatKind(long long id);

void readXlsx(std::string_view bytes, WorkbookBuilder& builder);
void readOds(std::string_view bytes, WorkbookBuilder& builder);
// `bytes` are the file's: freexl passes over the formulas, whose saved results are read from
// them.
void readWithFreexl(const QString& path, std::string_view bytes, WorkbookBuilder& builder);

// What freexl does not give of an .xls (BIFF8) file, read from its bytes: the sheet shown when
// it was saved and the saved results of its formulas.
class BiffExtras {
public:
    BiffExtras(std::string_view bytes, const QString& label);
    ~BiffExtras();
    // Empty when the file does not say (or is no BIFF8 file).
    QString activeSheet() const;
    void addFormulaResults(WorkbookBuilder& builder) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};

} // namespace platform
