/*
 * Gives report data a row-and-field view over a Qt item model (ModelRowSource) or an in-memory
 * table (MemoryTable). Field lookup by name goes through fieldNames, ignores case, and leads to
 * value by column.
 */
#include "RowSource.h"

namespace report {

// A linear scan: the first name matching without regard to case wins, and -1 means the field is
// unknown.
int RowSource::fieldIndex(const QString& field) const {
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QVariant RowSource::value(int row, const QString& field) const {
    const int column = fieldIndex(field);
    return column < 0 ? QVariant() : value(row, column);
}

ModelRowSource::ModelRowSource(const QAbstractItemModel* model, int role) : m_model(model), m_role(role) {}

int ModelRowSource::rowCount() const {
    return m_model ? m_model->rowCount() : 0;
}

// Field names are the model's horizontal header texts, and a null model gives zero rows and no
// fields.
QStringList ModelRowSource::fieldNames() const {
    QStringList names;
    if (!m_model)
        return names;
    for (int c = 0; c < m_model->columnCount(); ++c)
        names << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    return names;
}

QVariant ModelRowSource::value(int row, int column) const {
    if (!m_model)
        return {};
    return m_model->data(m_model->index(row, column), m_role);
}

MemoryTable::MemoryTable(QStringList fields) : m_fields(std::move(fields)) {}

// The rows are cleared because each row's width is tied to the field count.
void MemoryTable::setFields(const QStringList& fields) {
    m_fields = fields;
    m_rows.clear();
}

void MemoryTable::appendRow(const QVariantList& values) {
    // Rows are cut or padded to the field count. With three fields, {1} becomes {1, null, null}.
    QVariantList row = values.mid(0, m_fields.size());
    while (row.size() < m_fields.size())
        row << QVariant();
    m_rows.push_back(std::move(row));
}

void MemoryTable::appendRow(const QVariantMap& valuesByField) {
    appendRow(QVariantList());
    // Keys that are not field names are dropped silently by setValue.
    for (auto it = valuesByField.begin(); it != valuesByField.end(); ++it)
        setValue(rowCount() - 1, it.key(), it.value());
}

void MemoryTable::setValue(int row, const QString& field, const QVariant& value) {
    const int column = fieldIndex(field);
    if (row >= 0 && row < rowCount() && column >= 0)
        m_rows[size_t(row)][column] = value;
}

QVariant MemoryTable::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_fields.size())
        return {};
    return m_rows[size_t(row)][column];
}

} // namespace report
