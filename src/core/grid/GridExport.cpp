#include "GridExport.h"

#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <memory>

#include <xlsxwriter.h>

namespace core {

namespace {

using platform::DatasetModel;
using platform::FieldKind;

// A column as the grid shows it.
struct Column {
    int logical;
    QString caption;
    QString format;
    FieldKind kind;
};

// The visible columns in the order shown, with their shown captions.
QList<Column> shownColumns(const platform::DataGrid& grid) {
    QList<Column> out;
    const DatasetModel* model = grid.model();
    const QHeaderView* header = grid.view()->horizontalHeader();
    const auto& fields = model->dataset()->fields();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int c = header->logicalIndex(visual);
        // a password column is never written, even when shown (masked)
        if (c >= 0 && c < int(fields.size()) && !header->isSectionHidden(c) && !fields[c].secret)
            out.append({c, model->caption(c), fields[c].displayFormat, fields[c].kind});
    }
    return out;
}

// The row being written, column by column in the order shown: its typed values and its texts
// as shown, read only when asked.
class RowReader {
public:
    virtual ~RowReader() = default;
    // The typed value (numbers, dates, booleans stay what they are); invalid when the cell
    // has only a text.
    virtual QVariant value(int column) const = 0;
    virtual QString display(int column) const = 0;
    // The text of the plain formats: booleans as True/False, everything else as shown.
    virtual QString plain(int column) const = 0;
    // A timestamp's wall-clock date and time; false when the cell holds none.
    virtual bool moment(int /*column*/, QDate* /*date*/, QTime* /*time*/) const { return false; }
};

// A data row of the grid, also one hidden under a collapsed group: its exact values (numeric
// columns as numbers, not as their edit text).
class DatasetRow : public RowReader {
public:
    DatasetRow(const DatasetModel& m, const QList<Column>& columns, int datasetRow)
        : m_m(m), m_columns(columns), m_row(datasetRow) {}
    QVariant value(int c) const override {
        return m_m.datasetData(m_row, m_columns[c].logical, DatasetModel::ValueRole);
    }
    QString display(int c) const override {
        return m_m.datasetData(m_row, m_columns[c].logical, Qt::DisplayRole).toString();
    }
    bool moment(int c, QDate* date, QTime* time) const override {
        return m_m.dataset()->timestampParts(m_row, m_columns[c].logical, date, time);
    }
    QString plain(int c) const override {
        if (m_columns[c].kind != FieldKind::Bool)
            return display(c);
        const QVariant v = value(c);
        return v.isNull() ? QString() : (v.toBool() ? "True" : "False");
    }

private:
    const DatasetModel& m_m;
    const QList<Column>& m_columns;
    int m_row;
};

// A group header (its text in the first column) or footer (each summary under its column):
// texts only.
class GroupRow : public RowReader {
public:
    GroupRow(const DatasetModel& m, const QList<Column>& columns, int modelRow)
        : m_m(m), m_columns(columns), m_row(modelRow) {}
    QVariant value(int c) const override {
        const QString text = display(c);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    QString display(int c) const override {
        const int logical =
            m_m.rowKind(m_row) == DatasetModel::GroupHeader ? (c == 0 ? 0 : -1) : m_columns[c].logical;
        return logical < 0 ? QString() : m_m.index(m_row, logical).data().toString();
    }
    QString plain(int c) const override { return display(c); }

private:
    const DatasetModel& m_m;
    const QList<Column>& m_columns;
    int m_row;
};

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

// A date or time pattern of the grid ("dd.MM.yyyy HH:mm") as the spreadsheet writes it.
QString spreadsheetDateFormat(const QString& pattern, FieldKind kind) {
    if (pattern.isEmpty())
        return kind == FieldKind::Date ? "dd.mm.yyyy" : "dd.mm.yyyy hh:mm:ss";
    QString out = pattern;
    out.replace('M', 'm').replace('H', 'h');
    return out;
}

// The five formats write rows as they come, so that a large grid is never held twice.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void begin(const QList<Column>& columns) = 0;
    virtual void row(const RowReader& r) = 0;
    virtual void end() = 0;
};

class TextFile {
public:
    TextFile(const QString& path, const QString& cls, bool text = true) : m_file(path) {
        QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
        if (text)
            mode |= QIODevice::Text;
        if (!m_file.open(mode))
            throw ExportError(cls, m_file.errorString() + ": " + path);
        m_out.setDevice(&m_file);
    }
    QTextStream& out() { return m_out; }
    QFile& file() { return m_file; }
    void close(const QString& cls) {
        m_out.flush();
        if (m_out.status() != QTextStream::Ok || !m_file.flush())
            throw ExportError(cls, m_file.errorString() + ": " + m_file.fileName());
        m_file.close();
    }

private:
    QFile m_file;
    QTextStream m_out;
};

class XlsxWriter : public Writer {
public:
    explicit XlsxWriter(const QString& path) : m_path(path) {}
    ~XlsxWriter() override {
        if (m_wb)
            workbook_close(m_wb); // after a failure: releases the workbook
    }
    void begin(const QList<Column>& columns) override {
        m_wb = workbook_new(m_path.toLocal8Bit().constData());
        if (!m_wb)
            throw ExportError("ExportError", "Nu se poate crea fisierul " + m_path);
        m_ws = workbook_add_worksheet(m_wb, nullptr);
        lxw_format* bold = workbook_add_format(m_wb);
        format_set_bold(bold);
        m_count = int(columns.size());
        for (int c = 0; c < m_count; ++c) {
            worksheet_write_string(m_ws, 0, lxw_col_t(c), columns[c].caption.toUtf8().constData(), bold);
            m_formats.append(cellFormat(columns[c]));
        }
    }
    void row(const RowReader& r) override {
        const lxw_row_t row = ++m_row;
        for (int c = 0; c < m_count; ++c) {
            const lxw_col_t col = lxw_col_t(c);
            QDate date;
            QTime time;
            if (r.moment(c, &date, &time)) {
                writeMoment(row, col, date, time, m_formats[c] ? m_formats[c] : dateFormat(false));
                continue;
            }
            const QVariant v = r.value(c);
            if (v.isNull() || !v.isValid())
                continue;
            if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(m_ws, row, col, v.toBool(), nullptr);
            } else if (isNumber(v)) {
                worksheet_write_number(m_ws, row, col, numberOf(v), m_formats[c] ? m_formats[c] : asRead(v));
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const bool day = v.typeId() == QMetaType::QDate;
                writeMoment(row, col, day ? v.toDate() : v.toDateTime().date(),
                            day ? QTime(0, 0) : v.toDateTime().time(),
                            m_formats[c] ? m_formats[c] : dateFormat(day));
            } else {
                worksheet_write_string(m_ws, row, col, r.display(c).toUtf8().constData(), nullptr);
            }
        }
    }
    void end() override {
        const lxw_error err = workbook_close(m_wb);
        m_wb = nullptr;
        if (err != LXW_NO_ERROR)
            throw ExportError("ExportError", QString::fromUtf8(lxw_strerror(err)) + ": " + m_path);
    }

private:
    // The column's display format in the spreadsheet's terms; null when the value goes as it is.
    lxw_format* cellFormat(const Column& c) {
        QString pattern;
        switch (c.kind) {
        case FieldKind::Integer:
        case FieldKind::BigInt:
        case FieldKind::Float:
        case FieldKind::Numeric:
            pattern = spreadsheetNumberFormat(c.format);
            break;
        case FieldKind::Date:
        case FieldKind::Timestamp:
            pattern = spreadsheetDateFormat(c.format, c.kind);
            break;
        default:
            break;
        }
        if (pattern.isEmpty())
            return nullptr;
        lxw_format* f = workbook_add_format(m_wb);
        format_set_num_format(f, pattern.toUtf8().constData());
        return f;
    }
    // A decimal of a column without a format, with its digits as the grid shows them
    // ("1.007,00"): grouped, with the decimals it was read with.
    lxw_format* asRead(const QVariant& v) {
        if (v.userType() != qMetaTypeId<platform::Decimal>())
            return nullptr;
        const int scale = v.value<platform::Decimal>().scale();
        if (scale <= 0)
            return nullptr;
        lxw_format*& f = m_scales[scale];
        if (!f) {
            f = workbook_add_format(m_wb);
            format_set_num_format(f, ("#,##0." + QString(scale, '0')).toUtf8().constData());
        }
        return f;
    }
    // Dates of a column of no date kind (a computed column read as text is not one).
    lxw_format* dateFormat(bool day) {
        lxw_format*& f = day ? m_date : m_stamp;
        if (!f) {
            f = workbook_add_format(m_wb);
            format_set_num_format(f, day ? "dd.mm.yyyy" : "dd.mm.yyyy hh:mm:ss");
        }
        return f;
    }
    void writeMoment(lxw_row_t row, lxw_col_t col, const QDate& date, const QTime& time, lxw_format* format) {
        lxw_datetime dt{date.year(), date.month(),  date.day(),
                        time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
        worksheet_write_datetime(m_ws, row, col, &dt, format);
    }

    QString m_path;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    QList<lxw_format*> m_formats;
    lxw_format* m_date = nullptr;
    lxw_format* m_stamp = nullptr;
    QHash<int, lxw_format*> m_scales;
    int m_count = 0;
    lxw_row_t m_row = 0;
};

class HtmlWriter : public Writer {
public:
    explicit HtmlWriter(const QString& path) : m_f(path, "EFCreateError") {}
    void begin(const QList<Column>& columns) override {
        m_count = int(columns.size());
        QTextStream& out = m_f.out();
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>ExportGrid</title></head><body>\n"
            << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
        for (const Column& c : columns)
            out << "<th>" << c.caption.toHtmlEscaped() << "</th>";
        out << "</tr>\n";
    }
    void row(const RowReader& r) override {
        QTextStream& out = m_f.out();
        out << "<tr>";
        for (int c = 0; c < m_count; ++c)
            out << (isNumber(r.value(c)) ? "<td align=\"right\">" : "<td>") << r.plain(c).toHtmlEscaped()
                << "</td>";
        out << "</tr>\n";
    }
    void end() override {
        m_f.out() << "</table>\n</body></html>\n";
        m_f.close("EFCreateError");
    }

private:
    TextFile m_f;
    int m_count = 0;
};

// Text: tab-separated as shown; csv: the same with every value in double quotes, separated by
// ";" where numbers are written with a decimal comma (as spreadsheet programs set up for
// Romanian read it), by tabs otherwise.
class DelimitedWriter : public Writer {
public:
    DelimitedWriter(const QString& path, bool quoted)
        : m_f(path, "EFCreateError"), m_quoted(quoted),
          m_separator(quoted && platform::decimalSeparator() == ',' ? QChar(';') : QChar('\t')) {}
    void begin(const QList<Column>& columns) override {
        m_count = int(columns.size());
        QString line;
        for (int c = 0; c < m_count; ++c)
            add(line, c, columns[c].caption);
        m_f.out() << line << '\n';
    }
    void row(const RowReader& r) override {
        m_line.clear();
        for (int c = 0; c < m_count; ++c)
            add(m_line, c, r.plain(c));
        m_f.out() << m_line << '\n';
    }
    void end() override { m_f.close("EFCreateError"); }

private:
    void add(QString& line, int column, const QString& value) const {
        if (column > 0)
            line += m_separator;
        if (!m_quoted) {
            line += value;
            return;
        }
        line += '"';
        if (value.contains('"'))
            line += QString(value).replace('"', "\"\"");
        else
            line += value;
        line += '"';
    }

    TextFile m_f;
    bool m_quoted;
    QChar m_separator;
    int m_count = 0;
    QString m_line;
};

class XmlWriter : public Writer {
public:
    explicit XmlWriter(const QString& path) : m_f(path, "EFCreateError", false), m_xml(&m_f.file()) {}
    void begin(const QList<Column>& columns) override {
        for (const Column& c : columns)
            m_titles << c.caption;
        m_xml.setAutoFormatting(true);
        m_xml.writeStartDocument();
        m_xml.writeStartElement("ExportGrid");
    }
    void row(const RowReader& r) override {
        m_xml.writeStartElement("Row");
        for (int c = 0; c < m_titles.size(); ++c) {
            m_xml.writeStartElement("Cell");
            m_xml.writeAttribute("Column", m_titles[c]);
            m_xml.writeCharacters(r.plain(c));
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }
    void end() override {
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        if (m_xml.hasError() || !m_f.file().flush())
            throw ExportError("EFCreateError", m_f.file().errorString() + ": " + m_f.file().fileName());
        m_f.file().close();
    }

private:
    TextFile m_f;
    QXmlStreamWriter m_xml;
    QStringList m_titles;
};

std::unique_ptr<Writer> writerFor(ExportFormat format, const QString& path) {
    switch (format) {
    case ExportFormat::Excel:
        return std::make_unique<XlsxWriter>(path);
    case ExportFormat::Html:
        return std::make_unique<HtmlWriter>(path);
    case ExportFormat::Text:
        return std::make_unique<DelimitedWriter>(path, false);
    case ExportFormat::Xml:
        return std::make_unique<XmlWriter>(path);
    case ExportFormat::Csv:
        return std::make_unique<DelimitedWriter>(path, true);
    }
    return nullptr;
}

// Every row of the grid; grouped, each group's header, its rows when expanded (also those of
// a group collapsed on screen) and its footer.
void writeRows(const DatasetModel& m, const QList<Column>& columns, bool expanded, Writer& writer,
               const std::function<void()>& progress) {
    qint64 written = 0;
    const auto write = [&](const RowReader& r) {
        writer.row(r);
        if (++written % 2000 == 0 && progress)
            progress();
    };
    const int rows = m.rowCount();
    const bool grouped = !m.groupBy().isEmpty();
    for (int r = 0; r < rows; ++r) {
        const DatasetModel::RowKind kind = m.rowKind(r);
        if (kind == DatasetModel::DataRow) {
            if (!grouped || expanded)
                write(DatasetRow(m, columns, m.datasetRow(r)));
            continue;
        }
        write(GroupRow(m, columns, r));
        const bool collapsed = r + 1 >= rows || m.rowKind(r + 1) != DatasetModel::DataRow;
        if (kind == DatasetModel::GroupHeader && expanded && collapsed) {
            const auto [first, last] = m.groupRows(r);
            for (int d = first; d <= last; ++d)
                write(DatasetRow(m, columns, d));
        }
    }
}

// One section of a display mask: literal prefix, digits with grouping and decimals, suffix.
QString spreadsheetSection(const QString& section) {
    static const QString mask = "0#,.";
    int first = -1, last = -1;
    for (int i = 0; i < section.size(); ++i)
        if (mask.contains(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return section.isEmpty() ? QString() : "\"" + section + "\"";
    const QString digits = section.mid(first, last - first + 1);
    const int point = digits.indexOf('.');
    const QString whole = point < 0 ? digits : digits.left(point);
    const QString decimals = point < 0 ? QString() : digits.mid(point + 1).remove(',');
    const bool grouped = whole.contains(',');
    const bool zero = whole.contains('0');
    QString out = grouped ? (zero ? "#,##0" : "#,###") : (zero ? QString(int(whole.count('0')), '0') : "#");
    if (!decimals.isEmpty())
        out += "." + decimals;
    const auto literal = [](const QString& text) {
        return text.isEmpty() || text == "-" ? text : "\"" + text + "\"";
    };
    return literal(section.left(first)) + out + literal(section.mid(last + 1));
}

} // namespace

QString spreadsheetNumberFormat(const QString& mask) {
    if (mask.isEmpty())
        return QString();
    QStringList sections = mask.split(';');
    for (QString& section : sections)
        section = spreadsheetSection(section);
    return sections.join(';');
}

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

void exportGrid(const platform::DataGrid& grid, ExportFormat format, const QString& path, bool expanded,
                const std::function<void()>& progress) {
    const DatasetModel* model = grid.model();
    platform::Dataset* ds = model ? model->dataset() : nullptr;
    if (!ds || !ds->isOpen())
        throw ExportError("EDatabaseError", "Grila nu are date deschise.");
    // All rows, not only those a lazily filled grid has fetched so far; rows that stopped
    // coming make no file, and the export's own message is the only one shown.
    if (QString error; !ds->fetchAll(&error))
        throw ExportError("EDatabaseError", error);

    // Written beside the target and put in its place only when complete.
    const QString part = path + ".part";
    const auto discard = qScopeGuard([&] { QFile::remove(part); });
    {
        const QList<Column> columns = shownColumns(grid);
        std::unique_ptr<Writer> writer = writerFor(format, part);
        writer->begin(columns);
        writeRows(*model, columns, expanded, *writer, progress);
        writer->end();
    }
    if (QFile::exists(path) && !QFile::remove(path))
        throw ExportError("EFCreateError", "Fisierul nu poate fi inlocuit: " + path);
    if (!QFile::rename(part, path))
        throw ExportError("EFCreateError", "Fisierul nu poate fi scris: " + path);
}

} // namespace core
