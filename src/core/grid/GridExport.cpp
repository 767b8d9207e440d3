#include "GridExport.h"

#include "platform/data/Decimal.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace core {

namespace {

struct Cell {
    QVariant value;  // typed value
    QString display; // as shown
};
using Row = QVector<Cell>;

// Flattens the model: group rows, then (expanded) their children, depth first.
void collectRows(const QAbstractItemModel& m, const QModelIndex& parent, bool expanded, QVector<Row>& out,
                 const std::function<void()>& progress) {
    const int rows = m.rowCount(parent);
    const int cols = m.columnCount(parent);
    for (int r = 0; r < rows; ++r) {
        Row row;
        for (int c = 0; c < cols; ++c) {
            const QModelIndex i = m.index(r, c, parent);
            QVariant v = m.data(i, Qt::EditRole);
            const QVariant check = m.data(i, Qt::CheckStateRole);
            if (!v.isValid() && check.isValid())
                v = check.toInt() == Qt::Checked;
            row.append({v, m.data(i, Qt::DisplayRole).toString()});
        }
        out.append(row);
        if (out.size() % 2000 == 0 && progress)
            progress();
        const QModelIndex first = m.index(r, 0, parent);
        if (expanded && m.hasChildren(first))
            collectRows(m, first, expanded, out, progress);
    }
}

QStringList headers(const QAbstractItemModel& m) {
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c)
        out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return v.userType() == qMetaTypeId<platform::Decimal>();
    }
}

double numberOf(const QVariant& v) {
    if (v.userType() == qMetaTypeId<platform::Decimal>())
        return v.value<platform::Decimal>().toDouble();
    return v.toDouble();
}

QString plain(const Cell& c) {
    if (c.value.typeId() == QMetaType::Bool)
        return c.value.toBool() ? "True" : "False";
    return c.display;
}

void openText(QFile& file, const QString& cls) {
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw ExportError(cls, file.errorString() + ": " + file.fileName());
}

void writeXlsx(const QStringList& titles, const QVector<Row>& rows, const QString& path) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    if (!wb)
        throw ExportError("ExportError", "Nu se poate crea fisierul " + path);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* stampFormat = workbook_add_format(wb);
    format_set_num_format(stampFormat, "dd.mm.yyyy hh:mm:ss");
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c].toUtf8().constData(), bold);
    for (int r = 0; r < rows.size(); ++r) {
        const lxw_row_t row = lxw_row_t(r + 1);
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& v = rows[r][c].value;
            const lxw_col_t col = lxw_col_t(c);
            if (v.isNull() || !v.isValid())
                continue;
            if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(ws, row, col, v.toBool(), nullptr);
            } else if (isNumber(v)) {
                worksheet_write_number(ws, row, col, numberOf(v), nullptr);
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDateTime t =
                    v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                lxw_datetime dt{t.date().year(), t.date().month(),  t.date().day(),
                                t.time().hour(), t.time().minute(), double(t.time().second())};
                worksheet_write_datetime(ws, row, col, &dt,
                                         v.typeId() == QMetaType::QDate ? dateFormat : stampFormat);
            } else {
                worksheet_write_string(ws, row, col, rows[r][c].display.toUtf8().constData(), nullptr);
            }
        }
    }
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        throw ExportError("ExportError", QString::fromUtf8(lxw_strerror(err)) + ": " + path);
}

void writeHtml(const QStringList& titles, const QVector<Row>& rows, const QString& path) {
    QFile file(path);
    openText(file, "EFCreateError");
    QTextStream out(&file);
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>ExportGrid</title></head><body>\n"
        << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
    for (const QString& t : titles)
        out << "<th>" << t.toHtmlEscaped() << "</th>";
    out << "</tr>\n";
    for (const Row& r : rows) {
        out << "<tr>";
        for (const Cell& c : r)
            out << (isNumber(c.value) ? "<td align=\"right\">" : "<td>") << plain(c).toHtmlEscaped()
                << "</td>";
        out << "</tr>\n";
    }
    out << "</table>\n</body></html>\n";
}

void writeText(const QStringList& titles, const QVector<Row>& rows, const QString& path) {
    QFile file(path);
    openText(file, "EFCreateError");
    QTextStream out(&file);
    out << titles.join('\t') << '\n';
    for (const Row& r : rows) {
        QStringList values;
        for (const Cell& c : r)
            values << plain(c);
        out << values.join('\t') << '\n';
    }
}

void writeCsv(const QStringList& titles, const QVector<Row>& rows, const QString& path) {
    QFile file(path);
    openText(file, "EFCreateError");
    QTextStream out(&file);
    const auto quoted = [](QString s) { return '"' + s.replace('"', "\"\"") + '"'; };
    QStringList head;
    for (const QString& t : titles)
        head << quoted(t);
    out << head.join('\t') << '\n';
    for (const Row& r : rows) {
        QStringList values;
        for (const Cell& c : r)
            values << quoted(plain(c));
        out << values.join('\t') << '\n';
    }
}

void writeXml(const QStringList& titles, const QVector<Row>& rows, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw ExportError("EFCreateError", file.errorString() + ": " + path);
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("ExportGrid");
    for (const Row& r : rows) {
        xml.writeStartElement("Row");
        for (int c = 0; c < r.size(); ++c) {
            xml.writeStartElement("Cell");
            xml.writeAttribute("Column", titles.value(c));
            xml.writeCharacters(plain(r[c]));
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
}

} // namespace

QString exportExtension(ExportFormat format) {
    switch (format) {
    case ExportFormat::Excel:
        return "xlsx";
    case ExportFormat::Html:
        return "html";
    case ExportFormat::Text:
        return "txt";
    case ExportFormat::Xml:
        return "xml";
    case ExportFormat::Csv:
        return "csv";
    }
    return QString();
}

void exportModel(const QAbstractItemModel& model, ExportFormat format, const QString& path, bool expanded,
                 const std::function<void()>& progress) {
    QVector<Row> rows;
    collectRows(model, QModelIndex(), expanded, rows, progress);
    const QStringList titles = headers(model);
    switch (format) {
    case ExportFormat::Excel:
        return writeXlsx(titles, rows, path);
    case ExportFormat::Html:
        return writeHtml(titles, rows, path);
    case ExportFormat::Text:
        return writeText(titles, rows, path);
    case ExportFormat::Xml:
        return writeXml(titles, rows, path);
    case ExportFormat::Csv:
        return writeCsv(titles, rows, path);
    }
}

} // namespace core
