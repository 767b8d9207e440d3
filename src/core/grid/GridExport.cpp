#include "GridExport.h"

#include "platform/data/Decimal.h"
#include "platform/widgets/DatasetModel.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamWriter>

#include <memory>

#include <xlsxwriter.h>

namespace core {

namespace {

// The row being written: its typed values and its texts as shown, read only when asked.
class RowReader {
public:
    virtual ~RowReader() = default;
    virtual int columns() const = 0;
    // The typed value (numbers, dates, booleans stay what they are); invalid when the cell
    // has only a text.
    virtual QVariant value(int column) const = 0;
    virtual QString display(int column) const = 0;
    // The text of the plain formats: booleans as True/False, everything else as shown.
    virtual QString plain(int column) const {
        const QVariant v = value(column);
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? "True" : "False";
        return display(column);
    }
};

// A row of any model, by its index.
class ModelRow : public RowReader {
public:
    ModelRow(const QAbstractItemModel& m, const QModelIndex& parent, int row)
        : m_m(m), m_parent(parent), m_row(row) {}
    int columns() const override { return m_m.columnCount(m_parent); }
    QVariant value(int c) const override {
        const QModelIndex i = m_m.index(m_row, c, m_parent);
        QVariant v = m_m.data(i, Qt::EditRole);
        if (!v.isValid()) {
            const QVariant check = m_m.data(i, Qt::CheckStateRole);
            if (check.isValid())
                v = check.toInt() == Qt::Checked;
        }
        return v;
    }
    QString display(int c) const override {
        return m_m.data(m_m.index(m_row, c, m_parent), Qt::DisplayRole).toString();
    }

private:
    const QAbstractItemModel& m_m;
    QModelIndex m_parent;
    int m_row;
};

// A data row of a dataset grid, also one hidden under a collapsed group: its exact values
// (numeric columns as numbers, not as their edit text).
class DatasetRow : public RowReader {
public:
    DatasetRow(const platform::DatasetModel& m, int datasetRow) : m_m(m), m_row(datasetRow) {}
    int columns() const override { return m_m.columnCount(); }
    QVariant value(int c) const override {
        return m_m.datasetData(m_row, c, platform::DatasetModel::ValueRole);
    }
    QString display(int c) const override { return m_m.datasetData(m_row, c, Qt::DisplayRole).toString(); }
    QString plain(int c) const override {
        if (m_m.dataset()->fields()[c].kind != platform::FieldKind::Bool)
            return display(c);
        const QVariant v = value(c);
        return v.isNull() ? QString() : (v.toBool() ? "True" : "False");
    }

private:
    const platform::DatasetModel& m_m;
    int m_row;
};

// A group header or footer of a dataset grid: texts only.
class GroupRow : public ModelRow {
public:
    using ModelRow::ModelRow;
    QVariant value(int c) const override {
        const QString text = display(c);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
};

// The columns a row is written with: every column but the passwords.
class ExportedColumns : public RowReader {
public:
    ExportedColumns(const RowReader& row, const QVector<int>& columns) : m_row(row), m_columns(columns) {}
    int columns() const override { return int(m_columns.size()); }
    QVariant value(int c) const override { return m_row.value(m_columns[c]); }
    QString display(int c) const override { return m_row.display(m_columns[c]); }
    QString plain(int c) const override { return m_row.plain(m_columns[c]); }

private:
    const RowReader& m_row;
    const QVector<int>& m_columns;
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

// The five formats write rows as they come, so that a large grid is never held twice.
class Writer {
public:
    virtual ~Writer() = default;
    virtual void begin(const QStringList& titles) = 0;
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
    void begin(const QStringList& titles) override {
        m_wb = workbook_new(m_path.toLocal8Bit().constData());
        if (!m_wb)
            throw ExportError("ExportError", "Nu se poate crea fisierul " + m_path);
        m_ws = workbook_add_worksheet(m_wb, nullptr);
        lxw_format* bold = workbook_add_format(m_wb);
        format_set_bold(bold);
        m_date = workbook_add_format(m_wb);
        format_set_num_format(m_date, "dd.mm.yyyy");
        m_stamp = workbook_add_format(m_wb);
        format_set_num_format(m_stamp, "dd.mm.yyyy hh:mm:ss");
        for (int c = 0; c < titles.size(); ++c)
            worksheet_write_string(m_ws, 0, lxw_col_t(c), titles[c].toUtf8().constData(), bold);
    }
    void row(const RowReader& r) override {
        const lxw_row_t row = ++m_row;
        for (int c = 0; c < r.columns(); ++c) {
            const QVariant v = r.value(c);
            const lxw_col_t col = lxw_col_t(c);
            if (v.isNull() || !v.isValid())
                continue;
            if (v.typeId() == QMetaType::Bool) {
                worksheet_write_boolean(m_ws, row, col, v.toBool(), nullptr);
            } else if (isNumber(v)) {
                worksheet_write_number(m_ws, row, col, numberOf(v), nullptr);
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDateTime t =
                    v.typeId() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
                lxw_datetime dt{t.date().year(),   t.date().month(),
                                t.date().day(),    t.time().hour(),
                                t.time().minute(), t.time().second() + t.time().msec() / 1000.0};
                worksheet_write_datetime(m_ws, row, col, &dt,
                                         v.typeId() == QMetaType::QDate ? m_date : m_stamp);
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
    QString m_path;
    lxw_workbook* m_wb = nullptr;
    lxw_worksheet* m_ws = nullptr;
    lxw_format* m_date = nullptr;
    lxw_format* m_stamp = nullptr;
    lxw_row_t m_row = 0;
};

class HtmlWriter : public Writer {
public:
    explicit HtmlWriter(const QString& path) : m_f(path, "EFCreateError") {}
    void begin(const QStringList& titles) override {
        QTextStream& out = m_f.out();
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>ExportGrid</title></head><body>\n"
            << "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<tr>";
        for (const QString& t : titles)
            out << "<th>" << t.toHtmlEscaped() << "</th>";
        out << "</tr>\n";
    }
    void row(const RowReader& r) override {
        QTextStream& out = m_f.out();
        out << "<tr>";
        for (int c = 0; c < r.columns(); ++c)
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
};

// Text: tab-separated as shown; csv: the same with every value in double quotes.
class DelimitedWriter : public Writer {
public:
    DelimitedWriter(const QString& path, bool quoted) : m_f(path, "EFCreateError"), m_quoted(quoted) {}
    void begin(const QStringList& titles) override {
        QString line;
        for (int c = 0; c < titles.size(); ++c)
            add(line, c, titles[c]);
        m_f.out() << line << '\n';
    }
    void row(const RowReader& r) override {
        m_line.clear();
        for (int c = 0; c < r.columns(); ++c)
            add(m_line, c, r.plain(c));
        m_f.out() << m_line << '\n';
    }
    void end() override { m_f.close("EFCreateError"); }

private:
    void add(QString& line, int column, const QString& value) const {
        if (column > 0)
            line += '\t';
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
    QString m_line;
};

class XmlWriter : public Writer {
public:
    explicit XmlWriter(const QString& path) : m_f(path, "EFCreateError", false), m_xml(&m_f.file()) {}
    void begin(const QStringList& titles) override {
        m_titles = titles;
        m_xml.setAutoFormatting(true);
        m_xml.writeStartDocument();
        m_xml.writeStartElement("ExportGrid");
    }
    void row(const RowReader& r) override {
        m_xml.writeStartElement("Row");
        for (int c = 0; c < r.columns(); ++c) {
            m_xml.writeStartElement("Cell");
            m_xml.writeAttribute("Column", m_titles.value(c));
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

// Every column of the model, but never a password column of a dataset grid.
QVector<int> exportedColumns(const QAbstractItemModel& m) {
    const auto* grid = qobject_cast<const platform::DatasetModel*>(&m);
    QVector<int> out;
    for (int c = 0; c < m.columnCount(); ++c)
        if (!grid || !grid->dataset() || !grid->dataset()->fields()[c].secret)
            out << c;
    return out;
}

QStringList headers(const QAbstractItemModel& m, const QVector<int>& columns) {
    QStringList out;
    for (const int c : columns)
        out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

class Walker {
public:
    Walker(Writer& w, const QVector<int>& columns, const std::function<void()>& progress)
        : m_w(w), m_columns(columns), m_progress(progress) {}
    void write(const RowReader& r) {
        m_w.row(ExportedColumns(r, m_columns));
        if (++m_rows % 2000 == 0 && m_progress)
            m_progress();
    }

    // A tree model: group rows, then (expanded) their children, depth first.
    void tree(const QAbstractItemModel& m, const QModelIndex& parent, bool expanded) {
        const int rows = m.rowCount(parent);
        for (int r = 0; r < rows; ++r) {
            write(ModelRow(m, parent, r));
            const QModelIndex first = m.index(r, 0, parent);
            if (expanded && m.hasChildren(first))
                tree(m, first, expanded);
        }
    }

    // A dataset grid: every row; grouped, each group's header, its rows when expanded (also
    // those of a group collapsed on screen) and its footer.
    void dataset(const platform::DatasetModel& m, bool expanded) {
        using platform::DatasetModel;
        const int rows = m.rowCount();
        const bool grouped = !m.groupBy().isEmpty();
        for (int r = 0; r < rows; ++r) {
            const DatasetModel::RowKind kind = m.rowKind(r);
            if (kind == DatasetModel::DataRow) {
                if (!grouped || expanded)
                    write(DatasetRow(m, m.datasetRow(r)));
                continue;
            }
            write(GroupRow(m, QModelIndex(), r));
            const bool collapsed = r + 1 >= rows || m.rowKind(r + 1) != DatasetModel::DataRow;
            if (kind == DatasetModel::GroupHeader && expanded && collapsed) {
                const auto [first, last] = m.groupRows(r);
                for (int d = first; d <= last; ++d)
                    write(DatasetRow(m, d));
            }
        }
    }

private:
    Writer& m_w;
    const QVector<int>& m_columns;
    const std::function<void()>& m_progress;
    qint64 m_rows = 0;
};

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
    // All rows, not only those a lazily filled grid has fetched so far.
    const auto* grid = qobject_cast<const platform::DatasetModel*>(&model);
    if (grid && grid->dataset())
        grid->dataset()->fetchAll();
    while (model.canFetchMore(QModelIndex()))
        const_cast<QAbstractItemModel&>(model).fetchMore(QModelIndex());

    std::unique_ptr<Writer> writer = writerFor(format, path);
    const QVector<int> columns = exportedColumns(model);
    writer->begin(headers(model, columns));
    Walker walker(*writer, columns, progress);
    if (grid)
        walker.dataset(*grid, expanded);
    else
        walker.tree(model, QModelIndex(), expanded);
    writer->end();
}

} // namespace core
