// libFuzzer target of the spreadsheet-reading layer: any bytes either read as a workbook or end
// in a SpreadsheetError; nothing else may escape, crash or overrun. Run by hand through run.sh
// (not part of the build or the tests).
#include "platform/spreadsheet/Workbook.h"

#include <cstddef>
#include <cstdint>

// The program reads files in a child process; fuzzing reads them here, where the sanitizers and
// the coverage see what the libraries do with each input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Workbook::setIsolated(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::Workbook book =
            platform::Workbook::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                                          platform::SheetChoice::active(), "fuzz");
        const platform::Sheet& sheet = book.sheet();
        // Every cell's text and value, within a bound: the reader's conversions are under test too.
        const int rows = sheet.rowCount() < 200 ? sheet.rowCount() : 200;
        const int columns = sheet.columnCount() < 50 ? sheet.columnCount() : 50;
        std::string utf8;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c) {
                (void)sheet.text(r, c);
                (void)sheet.value(r, c);
                sheet.appendUtf8(r, c, utf8);
            }
        }
        (void)platform::columnNames(sheet);
    } catch (const platform::SpreadsheetError&) {
    }
    return 0;
}
