#pragma once

#include "platform/data/Field.h"

#include <QVariant>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// The rows a Dataset holds, packed into bytes so that a search over hundreds of thousands of
// rows costs little more memory than the data itself. Internal to Dataset.
//
// A row is one run of bytes in a chunk: a flag byte, a null bitmap, the offsets of every 16th
// column (so a cell is found in at most 15 steps), then the values of the non-null cells in
// column order: booleans 1 byte, integers 4, bigints and floats 8, dates 4 (Julian day),
// times 4 (milliseconds of the day), timestamps their date, time and offset, and texts,
// numerics (their exact text) and bytes as a length and UTF-8 or raw bytes.
//
// Values go in normalised (see FieldKind) or as the server's text; they come out normalised.
class RowStore {
public:
    using Values = QVector<QVariant>;

    RowStore();
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // A new column set; drops every row.
    void reset(const QVector<Field>& fields);
    void clear();

    int size() const { return int(m_rows.size()); }
    int columnCount() const { return int(m_kinds.size()); }
    bool isRemoved(int row) const { return m_rows[row] == nullptr; }
    void remove(int row);

    int append(const Values& values);
    void replace(int row, const Values& values);
    QVariant value(int row, int column) const;
    Values values(int row) const;
    bool isNull(int row, int column) const;
    // Changes with every row stored, replaced or removed: a view of the rows taken at one
    // version holds at the same version.
    quint64 version() const { return m_version; }
    // A text cell's UTF-8 bytes as stored (Text, LongText, Interval; a Numeric's exact text);
    // false when null.
    bool utf8(int row, int column, QByteArrayView* text) const;
    // A Float cell without a QVariant; false when null.
    bool floatValue(int row, int column, double* value) const;
    // A timestamp's date and time as stored (local to its own offset); false when null or invalid.
    bool timestampParts(int row, int column, QDate* date, QTime* time) const;

    // A row arriving as the server's text format, one cell after the other in column order
    // (text nullptr for NULL); endRow() stores it and returns its number.
    void beginRow();
    void addText(const char* text, int length);
    int endRow();

    // Bytes allocated for the rows (for tests and benchmarks).
    size_t allocatedBytes() const;

private:
    struct Chunk {
        std::unique_ptr<char[]> data;
        size_t size = 0, used = 0;
    };

    void encodeValue(int column, const QVariant& v);
    void encodeText(int column, const char* text, int length);
    void markNull(int column);
    int finishRow(int replaceRow);
    char* allocate(size_t bytes);
    const char* cell(int row, int column) const;
    QVariant decode(int column, const char* p) const;
    void compactIfWasteful();
    size_t rowSize(const char* row) const;

    QVector<FieldKind> m_kinds;
    std::vector<const char*> m_rows; // nullptr: removed
    std::vector<Chunk> m_chunks;
    size_t m_garbage = 0, m_live = 0;
    quint64 m_version = 0;

    // Where the last cell() ended up, to go on from there.
    mutable const char* m_walkRow = nullptr;
    mutable int m_walkColumn = 0;
    mutable const char* m_walkAt = nullptr;

    // The row being built.
    std::string m_values;
    std::vector<unsigned char> m_nulls;
    std::vector<quint32> m_marks; // value offset of every 16th column
    int m_column = 0;
};

} // namespace platform
