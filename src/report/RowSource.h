#pragma once

#include <QAbstractItemModel>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

// A named data connection of a report: a read-only table of rows with named fields.
// Field names are matched without regard to case, as the database's column names are.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rowCount() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual QVariant value(int row, int column) const = 0;

    int fieldIndex(const QString& field) const;
    QVariant value(int row, const QString& field) const;
};

// Rows of any item model; the horizontal header texts (DisplayRole) are the field names.
class ModelRowSource : public RowSource {
public:
    explicit ModelRowSource(const QAbstractItemModel* model, int role = Qt::DisplayRole);
    int rowCount() const override;
    QStringList fieldNames() const override;
    QVariant value(int row, int column) const override;

private:
    QPointer<const QAbstractItemModel> m_model;
    int m_role;
};

// A small table kept in memory, for the label tables the program fills before printing.
class MemoryTable : public RowSource {
public:
    explicit MemoryTable(QStringList fields = {});
    void setFields(const QStringList& fields);
    void clear() { m_rows.clear(); }
    // Values are given in field order; missing trailing values are null.
    void appendRow(const QVariantList& values);
    void appendRow(const QVariantMap& valuesByField);
    void setValue(int row, const QString& field, const QVariant& value);

    int rowCount() const override { return int(m_rows.size()); }
    QStringList fieldNames() const override { return m_fields; }
    QVariant value(int row, int column) const override;
    using RowSource::value;

private:
    QStringList m_fields;
    std::vector<QVariantList> m_rows;
};

} // namespace report
