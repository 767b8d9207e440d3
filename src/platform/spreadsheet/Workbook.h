#pragma once

#include "Sheet.h"

#include <QString>
#include <QStringList>

#include <string_view>

namespace platform {

enum class SpreadsheetFormat { Xlsx, Ods, Xls };

// Which sheet's cells a reading keeps; the others are only named, so that memory follows one
// sheet however many the workbook holds.
struct SheetChoice {
    enum Kind { Active, Named, None } kind = Active;
    QString name;
    static SheetChoice active() { return {Active, {}}; }
    static SheetChoice named(const QString& name) { return {Named, name}; }
    static SheetChoice namesOnly() { return {None, {}}; }
};

// A workbook read from an .xlsx or .ods file (liborcus's zip reader and XML parser) or an .xls file
// (freexl, and the formulas' saved results by our own reading of the file). The format is
// told by the file's contents, not by its name, and every way a file can fail to be a workbook
// (not one at all, damaged, cut short, protected by a password, too large) ends in a
// SpreadsheetError with a Romanian text, never in a crash.
class Workbook {
public:
    // Most cells a reading holds; a file beyond it is refused (memory stays bounded whatever
    // the file claims).
    static constexpr std::size_t kMostCells = 25'000'000;

    static Workbook read(const QString& path, const SheetChoice& choice = SheetChoice::active());
    // The same from the file's bytes (fuzzing); `label` names the file in messages.
    static Workbook fromBytes(std::string_view bytes, const SheetChoice& choice, const QString& label = {});
    static SpreadsheetFormat detect(std::string_view head, const QString& label);
    // Files are read in a child process (see readIsolated); the fuzzer reads in its own, where
    // it sees what the libraries do.
    static void setIsolated(bool isolated);

    QStringList sheetNames() const { return m_sheetNames; }
    // Named ranges, each with a "$" (their names as table names never clash with sheets').
    QStringList rangeNames() const { return m_rangeNames; }
    // The sheet shown when the file was saved; the first one when the file does not say.
    int activeSheet() const { return m_active; }
    // The kept sheet (an empty one when none was kept or the named one does not exist).
    Sheet& sheet() { return m_sheet; }
    const Sheet& sheet() const { return m_sheet; }
    bool hasSheet() const { return m_kept; }

private:
    friend class WorkbookBuilder;
    friend Workbook readIsolated(std::string_view, const QString&, const SheetChoice&, const QString&);
    QStringList m_sheetNames;
    QStringList m_rangeNames;
    int m_active = 0;
    Sheet m_sheet;
    bool m_kept = false;
};

} // namespace platform
