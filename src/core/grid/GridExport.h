#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

class QAbstractItemModel;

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

// Writes every row of a grid's model (a tree model's group rows with their rows below when
// `expanded`, only the group rows otherwise) with its column titles; a dataset grid's password
// columns are left out. Numbers stay numbers and dates stay dates in the spreadsheet; the csv
// quotes every value and separates by tabs.
// `progress` is called now and then so the interface can repaint.
void exportModel(const QAbstractItemModel& model, ExportFormat format, const QString& path, bool expanded,
                 const std::function<void()>& progress = {});

} // namespace core
