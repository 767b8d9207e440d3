#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace platform {
class DataGrid;
}

namespace core {

enum class ExportFormat { Excel, Html, Text, Xml, Csv };

// The extension of a format: "xlsx", "html", "txt", "xml", "csv".
QString exportExtension(ExportFormat format);

// An export failure; `className` names the kind of failure in the dialog's message.
class ExportError : public std::runtime_error {
public:
    ExportError(const QString& className, const QString& message)
        : std::runtime_error(message.toStdString()), m_class(className), m_message(message) {}
    const QString& className() const { return m_class; }
    const QString& message() const { return m_message; }

private:
    QString m_class;
    QString m_message;
};

// Writes the rows of a grid as the grid shows them: its visible columns in their order, under
// their captions (never a password column), each value as shown (the spreadsheet keeps numbers and dates
// typed, with the columns' display formats). Grouped, each group's header, its rows when `expanded` (also
// those of a group collapsed on screen) and its footer. Every row of the result is written,
// not only those fetched so far; when the rows cannot all be read, or the file cannot be
// written, nothing is left at `path` (a file already there stays as it was).
// The csv quotes every value and separates by ";" when numbers are shown with a decimal comma,
// by tabs otherwise (platform::numberStyle). `progress` is called now and then so
// the interface can repaint.
void exportGrid(const platform::DataGrid& grid, ExportFormat format, const QString& path, bool expanded,
                const std::function<void()>& progress = {});

// The spreadsheet number format of a grid's display mask ("##,###.##" -> "#,###.##",
// ",0.00;-,0.00" -> "#,##0.00;-#,##0.00"); empty for an empty mask.
QString spreadsheetNumberFormat(const QString& mask);

} // namespace core
