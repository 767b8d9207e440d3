/*
 * RowStore keeps result rows in a compact binary form packed into large memory chunks. Rows are
 * built either from driver text (beginRow, then one addText or markNull per column, then endRow)
 * or from QVariants (append, replace). Each value is encoded by its column kind into a scratch
 * buffer, and finishRow then lays the row out as a flag byte, a null bitmap, offset marks every
 * kMarkEvery columns, and the values. Reads go through cell(), which jumps to the nearest mark and
 * skips the non-null values before the wanted column, caching the last position for left-to-right
 * scans. Replaced or removed rows leave dead bytes that compactIfWasteful reclaims by copying live
 * rows into fresh chunks. reset must set the column kinds first, because encoding, sizing and
 * decoding all read m_kinds.
 */
#include "platform/data/RowStore.h"

#include "platform/data/Decimal.h"

#include <QDateTime>

#include <charconv>
#include <cstring>
#include <limits>
#include <malloc.h>

namespace platform {

namespace {

// Chunks start small, so that a short list costs little, and double up to the largest size.
constexpr size_t kFirstChunkSize = 64 << 10;
// Cap on chunk doubling; a row larger than a quarter of this gets a chunk of its own in allocate.
constexpr size_t kChunkSize = 1 << 20;
// A mark records where column 16, 32, … starts. Column 37, for example, starts from the mark for
// column 32 and skips at most 5 values.
constexpr int kMarkEvery = 16;
// Stored for a date that failed to parse, so that it stays distinct from a null cell and decodes
// to an invalid QDate.
constexpr qint32 kInvalidDate = std::numeric_limits<qint32>::min();
// Kind byte of a timestamp: 0 local wall clock, 1 UTC, kOffsetStamp with an offset, kInvalidStamp
// alone taking a single byte.
constexpr unsigned char kInvalidStamp = 255;
constexpr unsigned char kOffsetStamp = 2;

// Raw host-order bytes; values sit unaligned inside rows, so get reads them back through memcpy.
template <class T> void put(std::string& out, T v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T> T get(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Variable-length length, 7 bits per byte with the low bits first and the high bit meaning more
// follows. For example 300 becomes 0xAC 0x02.
void putLength(std::string& out, quint32 n) {
    while (n >= 0x80) {
        out.push_back(char((n & 0x7f) | 0x80));
        n >>= 7;
    }
    out.push_back(char(n));
}

// Advances p past the length bytes. No bound is checked, so p must point at bytes written by
// putLength.
quint32 getLength(const char*& p) {
    quint32 n = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        n |= quint32(b & 0x7f) << shift;
        if (!(b & 0x80))
            return n;
    }
}

void putBytes(std::string& out, const char* data, size_t n) {
    putLength(out, quint32(n));
    out.append(data, n);
}

// Bytes taken by the value at p.
size_t valueSize(FieldKind k, const char* p) {
    switch (k) {
    case FieldKind::Bool:
        return 1;
    case FieldKind::Integer:
    case FieldKind::Date:
    case FieldKind::Time:
        return 4;
    case FieldKind::BigInt:
    case FieldKind::Float:
        return 8;
    case FieldKind::Timestamp: {
        const auto stampKind = static_cast<unsigned char>(*p);
        // Kind byte, then Julian day and milliseconds (9 bytes), plus a 4-byte offset for
        // kOffsetStamp (13 bytes).
        return stampKind == kInvalidStamp ? 1 : (stampKind == kOffsetStamp ? 13 : 9);
    }
    default: {
        const char* q = p;
        // Length-prefixed kinds: the varint's own bytes plus the payload.
        const quint32 n = getLength(q);
        return size_t(q - p) + n;
    }
    }
}

// Returns -1 on any non-digit, so one sign test covers the whole field.
int digits(const char* p, int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return -1;
        v = v * 10 + (p[i] - '0');
    }
    return v;
}

// "YYYY-MM-DD" as the server writes dates in ISO style; anything else is left to Qt.
QDate parseDate(const char* t, int n) {
    // The fast path takes exactly ten characters, or ten followed by the space that starts a
    // timestamp's time. A year, month or day of zero falls through to Qt.
    if (n >= 10 && t[4] == '-' && t[7] == '-' && (n == 10 || t[10] == ' ')) {
        const int y = digits(t, 4), m = digits(t + 5, 2), d = digits(t + 8, 2);
        if (y > 0 && m > 0 && d > 0)
            return QDate(y, m, d);
    }
    // Qt sees at most the first ten characters, so any time part is dropped.
    return QDate::fromString(QString::fromLatin1(t, qMin(n, 10)), Qt::ISODate);
}

// A timestamp as stored: a wall-clock date and time, read and written from its parts so that no
// cell costs a look-up of the local time zone.
struct Stamp {
    QDate date;
    QTime time;
    unsigned char kind = kInvalidStamp; // 0 local wall clock, 1 UTC, kOffsetStamp at offset
    int offset = 0;
};

// An invalid QDateTime gives a default Stamp, whose kind is kInvalidStamp.
Stamp stampOf(const QDateTime& dt) {
    if (!dt.isValid())
        return {};
    const Qt::TimeSpec zone = dt.timeSpec();
    if (zone == Qt::LocalTime || zone == Qt::UTC)
        return {dt.date(), dt.time(), static_cast<unsigned char>(zone == Qt::UTC ? 1 : 0)};
    // A fixed offset, or a time zone taken at its offset for that instant.
    return {dt.date(), dt.time(), kOffsetStamp, dt.offsetFromUtc()};
}

// "YYYY-MM-DD HH:MM:SS[.ffffff][+HH[:MM[:SS]]]": a wall-clock time without an offset, else at
// that offset. Fractions are rounded to milliseconds.
Stamp parseStamp(const char* t, int n) {
    // Qt's ISO parser wants 'T' between date and time. This lambda is the path for anything the
    // fast parse below rejects.
    const auto fallback = [&] {
        return stampOf(QDateTime::fromString(QString::fromLatin1(t, n).replace(' ', 'T'), Qt::ISODate));
    };
    if (n < 19 || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return fallback();
    const QDate date = parseDate(t, 10);
    const int h = digits(t + 11, 2), mi = digits(t + 14, 2), s = digits(t + 17, 2);
    if (!date.isValid() || h < 0 || mi < 0 || s < 0)
        return fallback();
    int i = 19, ms = 0;
    if (i < n && t[i] == '.') {
        // scale runs 100000, 10000, … 1, so only the first six fraction digits count; later digits
        // are consumed but ignored. For example ".1234567" gives micro 123456 and ms 123.
        int scale = 1000000, micro = 0;
        for (++i; i < n && t[i] >= '0' && t[i] <= '9'; ++i) {
            if (scale > 1) {
                scale /= 10;
                micro += (t[i] - '0') * scale * 1; // first six digits as microseconds
            }
        }
        // The cap keeps ".9996" (1000 after rounding) from making QTime invalid; it becomes 999.
        ms = qMin(999, (micro + 500) / 1000);
    }
    const QTime time(h, mi, s, ms);
    if (!time.isValid())
        return fallback();
    // No suffix means wall-clock time, kind 0.
    if (i == n)
        return {date, time, 0};
    // An offset needs a sign and at least two hour digits.
    if ((t[i] != '+' && t[i] != '-') || n - i < 3)
        return fallback();
    const int sign = t[i] == '-' ? -1 : 1;
    // "+HH", "+HH:MM" and "+HH:MM:SS" are accepted. For example "-05:30" gives -(5·3600 + 30·60) =
    // -19800 seconds.
    int offset = digits(t + i + 1, 2) * 3600;
    if (n - i >= 6 && t[i + 3] == ':')
        offset += digits(t + i + 4, 2) * 60;
    if (n - i >= 9 && t[i + 6] == ':')
        offset += digits(t + i + 7, 2);
    return {date, time, kOffsetStamp, sign * offset};
}

// bytea in the server's hex ("\x4142") or escape format.
QByteArray parseBytea(const char* t, int n) {
    QByteArray out;
    // Hex format: two digits per byte, with letters folded to lower case by OR 0x20; an odd
    // trailing character is ignored.
    if (n >= 2 && t[0] == '\\' && t[1] == 'x') {
        out.reserve((n - 2) / 2);
        const auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        for (int i = 2; i + 1 < n; i += 2)
            out.append(char(hex(t[i]) << 4 | hex(t[i + 1])));
        return out;
    }
    // Escape format: a doubled backslash is one backslash, and a backslash before three characters
    // is read as an octal byte.
    for (int i = 0; i < n; ++i) {
        if (t[i] == '\\' && i + 1 < n && t[i + 1] == '\\') {
            out.append('\\');
            ++i;
        } else if (t[i] == '\\' && i + 3 < n) {
            out.append(char((t[i + 1] - '0') << 6 | (t[i + 2] - '0') << 3 | (t[i + 3] - '0')));
            i += 3;
        } else {
            out.append(t[i]);
        }
    }
    return out;
}

// The server's numeric text is exact; "NaN" and the infinities are not numbers a Decimal holds.
bool isDecimalText(const char* t, int n) {
    // Accepts an optional sign, digits and dots, with at least one digit. "NaN", "Infinity",
    // exponents and the empty string all fail.
    int i = (n > 0 && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    bool digit = false;
    for (; i < n; ++i) {
        if (t[i] >= '0' && t[i] <= '9')
            digit = true;
        else if (t[i] != '.')
            return false;
    }
    return digit;
}

// Layout that valueSize and decode read back: kind byte, then Julian day, milliseconds and the
// offset if any.
void putStamp(std::string& out, const Stamp& stamp) {
    out.push_back(char(stamp.kind));
    if (stamp.kind == kInvalidStamp)
        return;
    put<qint32>(out, qint32(stamp.date.toJulianDay()));
    put<qint32>(out, stamp.time.msecsSinceStartOfDay());
    if (stamp.kind == kOffsetStamp)
        put<qint32>(out, stamp.offset);
}

// Reopening a document refills the same amount of rows: keep the memory the last open freed
// instead of handing it back to the system and faulting every page in again.
void keepFreedMemory() {
    // Runs once per process. Blocks up to 32 MiB come from the heap rather than separate mappings,
    // and freed memory is returned only above 128 MiB.
    static const bool kept = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)kept;
}

} // namespace

RowStore::RowStore() {
    keepFreedMemory();
}

RowStore::~RowStore() = default;

// Drops all rows as well, because rows encoded under the old kinds could not be sized or decoded
// under new ones.
void RowStore::reset(const QVector<Field>& fields) {
    clear();
    m_kinds.clear();
    for (const Field& f : fields)
        m_kinds.append(f.kind);
}

// Row pointers into the old chunks die here, so the walk cache is cleared with them.
void RowStore::clear() {
    ++m_version;
    m_walkRow = nullptr;
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_chunks.clear();
    m_garbage = m_live = 0;
}

// --- building rows ------------------------------------------------------------------------

void RowStore::beginRow() {
    m_values.clear();
    // One null bit per column, rounded up to whole bytes: 17 columns need 3.
    m_nulls.assign((m_kinds.size() + 7) / 8, 0);
    m_marks.clear();
    m_column = 0;
}

void RowStore::markNull(int column) {
    m_nulls[column / 8] |= 1 << (column % 8);
}

// Must be called once per column, in order. The mark is taken before the value even for a null,
// which writes no bytes, so it still points at the next stored value.
void RowStore::addText(const char* text, int length) {
    const int c = m_column++;
    if (c > 0 && c % kMarkEvery == 0)
        m_marks.push_back(quint32(m_values.size()));
    // A null pointer is SQL NULL: the bit is set and nothing is stored.
    if (!text)
        return markNull(c);
    encodeText(c, text, length);
}

// Each kind writes either fixed-width bytes or a length prefix, exactly as valueSize expects. A
// failed from_chars leaves the number 0.
void RowStore::encodeText(int c, const char* t, int n) {
    switch (m_kinds[c]) {
    case FieldKind::Bool: // "t" from a boolean column; 1, true, yes or -1 from others
        m_values.push_back(
            char(n > 0 && ((t[0] && std::strchr("tTyY1", t[0])) || (n == 2 && t[0] == '-' && t[1] == '1'))));
        return;
    case FieldKind::Integer: {
        qint32 v = 0;
        std::from_chars(t, t + n, v);
        return put(m_values, v);
    }
    case FieldKind::BigInt: {
        qint64 v = 0;
        std::from_chars(t, t + n, v);
        return put(m_values, v);
    }
    case FieldKind::Float: {
        double v = 0;
        std::from_chars(t, t + n, v);
        return put(m_values, v);
    }
    // Text a Decimal cannot hold is stored as null rather than as a number.
    case FieldKind::Numeric:
        if (!isDecimalText(t, n))
            return markNull(c);
        return putBytes(m_values, t, size_t(n));
    case FieldKind::Date: {
        const QDate d = parseDate(t, n);
        return put<qint32>(m_values, d.isValid() ? qint32(d.toJulianDay()) : kInvalidDate);
    }
    case FieldKind::Time: {
        const QTime time = QTime::fromString(QString::fromLatin1(t, n), Qt::ISODateWithMs);
        // An unparseable time is stored as -1, and decode turns that back into an invalid QTime.
        return put<qint32>(m_values, time.isValid() ? time.msecsSinceStartOfDay() : -1);
    }
    case FieldKind::Timestamp:
        return putStamp(m_values, parseStamp(t, n));
    case FieldKind::Bytes: {
        const QByteArray b = parseBytea(t, n);
        return putBytes(m_values, b.constData(), size_t(b.size()));
    }
    case FieldKind::Text:
    case FieldKind::LongText:
    case FieldKind::Interval:
        return putBytes(m_values, t, size_t(n)); // the connection speaks UTF-8
    }
}

// Same byte layout as encodeText, but the caller passes the column and marks are taken here.
void RowStore::encodeValue(int c, const QVariant& v) {
    if (c > 0 && c % kMarkEvery == 0)
        m_marks.push_back(quint32(m_values.size()));
    if (v.isNull() || !v.isValid())
        return markNull(c);
    switch (m_kinds[c]) {
    case FieldKind::Bool:
        m_values.push_back(char(v.toBool()));
        return;
    case FieldKind::Integer:
        return put<qint32>(m_values, v.toInt());
    case FieldKind::BigInt:
        return put<qint64>(m_values, v.toLongLong());
    case FieldKind::Float:
        return put<double>(m_values, v.toDouble());
    case FieldKind::Date: {
        const QDate d = v.toDate();
        return put<qint32>(m_values, d.isValid() ? qint32(d.toJulianDay()) : kInvalidDate);
    }
    case FieldKind::Time: {
        const QTime t = v.toTime();
        return put<qint32>(m_values, t.isValid() ? t.msecsSinceStartOfDay() : -1);
    }
    case FieldKind::Timestamp:
        return putStamp(m_values, stampOf(v.toDateTime()));
    case FieldKind::Bytes: {
        const QByteArray b = v.toByteArray();
        return putBytes(m_values, b.constData(), size_t(b.size()));
    }
    case FieldKind::Numeric: {
        // Stored without validation; decode yields a null QVariant for text that Decimal cannot
        // parse.
        const QByteArray text =
            (v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString() : v.toString())
                .toLatin1();
        return putBytes(m_values, text.constData(), size_t(text.size()));
    }
    case FieldKind::Text:
    case FieldKind::LongText:
    case FieldKind::Interval: {
        const QByteArray text = v.toString().toUtf8();
        return putBytes(m_values, text.constData(), size_t(text.size()));
    }
    }
}

int RowStore::endRow() {
    // Pads the columns not supplied with nulls, so every row holds columnCount cells and its
    // marks.
    while (m_column < columnCount())
        addText(nullptr, 0);
    return finishRow(-1);
}

// Values shorter than the column count read as invalid QVariants through value(c), which encode as
// null.
int RowStore::append(const Values& values) {
    beginRow();
    for (int c = 0; c < columnCount(); ++c)
        encodeValue(c, values.value(c));
    return finishRow(-1);
}

// The row's old bytes become garbage, which may trigger compaction.
void RowStore::replace(int row, const Values& values) {
    beginRow();
    for (int c = 0; c < columnCount(); ++c)
        encodeValue(c, values.value(c));
    finishRow(row);
    compactIfWasteful();
}

// Lays the row out (flags, null bitmap, marks, values) in a chunk.
int RowStore::finishRow(int replaceRow) {
    // Any change moves rows or row pointers, so the version is bumped and the walk cache dropped.
    ++m_version;
    m_walkRow = nullptr;
    const size_t bitmap = m_nulls.size();
    const size_t narrowHeader = 1 + bitmap + m_marks.size() * 2;
    // Marks are 16-bit offsets from the row start unless the row exceeds 0xffff bytes. A row with
    // 70000 value bytes therefore uses 4-byte marks.
    const bool wide = narrowHeader + m_values.size() > 0xffff;
    const size_t header = 1 + bitmap + m_marks.size() * (wide ? 4 : 2);
    const size_t total = header + m_values.size();
    char* p = allocate(total);
    p[0] = char(wide ? 1 : 0);
    std::memcpy(p + 1, m_nulls.data(), bitmap);
    char* marks = p + 1 + bitmap;
    for (size_t k = 0; k < m_marks.size(); ++k) {
        // Stored marks are relative to the row start, while m_marks are relative to the value
        // buffer, so the header size is added.
        const quint32 at = quint32(header) + m_marks[k];
        if (wide)
            std::memcpy(marks + 4 * k, &at, 4);
        else {
            const auto narrow = quint16(at);
            std::memcpy(marks + 2 * k, &narrow, 2);
        }
    }
    std::memcpy(p + header, m_values.data(), m_values.size());
    m_live += total;
    if (replaceRow < 0) {
        m_rows.push_back(p);
        return int(m_rows.size()) - 1;
    }
    // Replacing a removed (null) slot adds no garbage.
    if (const char* old = m_rows[replaceRow]) {
        const size_t size = rowSize(old);
        m_garbage += size;
        m_live -= size;
    }
    m_rows[replaceRow] = p;
    return replaceRow;
}

// Rows never move once placed, except during compaction. The unused tail of a full chunk is simply
// left behind.
char* RowStore::allocate(size_t bytes) {
    // Rows over 256 KiB get an exact-size chunk of their own.
    if (bytes > kChunkSize / 4) {
        Chunk big{std::make_unique_for_overwrite<char[]>(bytes), bytes, bytes};
        char* p = big.data.get();
        // Keep the current chunk last so that small rows go on filling it.
        m_chunks.insert(m_chunks.empty() ? m_chunks.end() : m_chunks.end() - 1, std::move(big));
        return p;
    }
    if (m_chunks.empty() || m_chunks.back().size - m_chunks.back().used < bytes) {
        // New chunks grow 64 KiB, 128 KiB, 256 KiB, 512 KiB, and then stay at 1 MiB.
        size_t size = m_chunks.empty() ? kFirstChunkSize : std::min(kChunkSize, m_chunks.back().size * 2);
        while (size < bytes)
            size *= 2;
        m_chunks.push_back({std::make_unique_for_overwrite<char[]>(size), size, 0});
    }
    Chunk& c = m_chunks.back();
    char* p = c.data.get() + c.used;
    c.used += bytes;
    return p;
}

// The slot becomes nullptr instead of being erased, so later row indices stay the same and the
// removed row reads as all null.
void RowStore::remove(int row) {
    ++m_version;
    m_walkRow = nullptr;
    if (const char* old = m_rows[row]) {
        const size_t size = rowSize(old);
        m_garbage += size;
        m_live -= size;
        m_rows[row] = nullptr;
    }
}

// Row sizes are not stored, so the size is found by walking every non-null value.
size_t RowStore::rowSize(const char* p) const {
    const bool wide = p[0] & 1;
    const size_t bitmap = size_t(columnCount() + 7) / 8;
    const size_t marks = columnCount() > 0 ? size_t(columnCount() - 1) / kMarkEvery : 0;
    const char* q = p + 1 + bitmap + marks * (wide ? 4 : 2);
    for (int c = 0; c < columnCount(); ++c)
        if (!(static_cast<unsigned char>(p[1 + c / 8]) & (1 << (c % 8))))
            q += valueSize(m_kinds[c], q);
    return size_t(q - p);
}

// Rewrites the live rows into fresh chunks once more bytes are dead copies than live ones.
void RowStore::compactIfWasteful() {
    // Compaction runs only with at least 1 MiB of garbage and at least as much garbage as live
    // data. For example, 2 MiB garbage against 3 MiB live bytes does not compact.
    if (m_garbage < kChunkSize || m_garbage < m_live)
        return;
    m_walkRow = nullptr;
    // The old chunks stay alive in old until the loop has copied every row out of them.
    std::vector<Chunk> old;
    old.swap(m_chunks);
    m_garbage = 0;
    for (const char*& row : m_rows) {
        if (!row)
            continue;
        const size_t size = rowSize(row);
        char* copy = allocate(size);
        std::memcpy(copy, row, size);
        row = copy;
    }
}

// --- reading ------------------------------------------------------------------------------

// The start of a cell's value, nullptr when null. Reading a row's cells left to right (painting,
// exporting) goes on from the previous cell instead of from the last mark.
const char* RowStore::cell(int row, int column) const {
    // Removed rows and null cells return nullptr before any walking.
    const char* p = m_rows[row];
    if (!p || (static_cast<unsigned char>(p[1 + column / 8]) & (1 << (column % 8))))
        return nullptr;
    int c;
    const char* q;
    // The cached position is reused when the same row is read at or after the cached column and
    // fewer than kMarkEvery columns on. For example, reading column 5 after column 3 skips only
    // columns 3 and 4.
    if (p == m_walkRow && m_walkColumn <= column && column - m_walkColumn < kMarkEvery) {
        c = m_walkColumn;
        q = m_walkAt;
    } else {
        const bool wide = p[0] & 1;
        const size_t bitmap = size_t(columnCount() + 7) / 8;
        const int k = column / kMarkEvery;
        // The first group has no mark; its values start right after the header.
        if (k == 0) {
            const size_t marks = columnCount() > 0 ? size_t(columnCount() - 1) / kMarkEvery : 0;
            q = p + 1 + bitmap + marks * (wide ? 4 : 2);
        } else {
            const char* mark = p + 1 + bitmap + size_t(k - 1) * (wide ? 4 : 2);
            // Mark k-1 holds the offset of column k·kMarkEvery from the row start.
            q = p + (wide ? get<quint32>(mark) : get<quint16>(mark));
        }
        c = k * kMarkEvery;
    }
    for (; c < column; ++c)
        if (!(static_cast<unsigned char>(p[1 + c / 8]) & (1 << (c % 8))))
            q += valueSize(m_kinds[c], q);
    m_walkRow = p;
    m_walkColumn = column;
    m_walkAt = q;
    return q;
}

// A removed row counts as null in every column.
bool RowStore::isNull(int row, int column) const {
    const char* p = m_rows[row];
    return !p || (static_cast<unsigned char>(p[1 + column / 8]) & (1 << (column % 8)));
}

// Only meaningful for length-prefixed kinds. The view points into chunk memory, so any change,
// compaction or clear can invalidate it.
bool RowStore::utf8(int row, int column, QByteArrayView* text) const {
    const char* p = cell(row, column);
    if (!p)
        return false;
    const quint32 n = getLength(p);
    *text = QByteArrayView(p, qsizetype(n));
    return true;
}

bool RowStore::floatValue(int row, int column, double* value) const {
    const char* p = m_kinds[column] == FieldKind::Float ? cell(row, column) : nullptr;
    if (!p)
        return false;
    *value = get<double>(p);
    return true;
}

// The offset of a kOffsetStamp is not read; only the stored wall-clock date and time are returned.
bool RowStore::timestampParts(int row, int column, QDate* date, QTime* time) const {
    const char* p = m_kinds[column] == FieldKind::Timestamp ? cell(row, column) : nullptr;
    if (!p || static_cast<unsigned char>(*p) == kInvalidStamp)
        return false;
    *date = QDate::fromJulianDay(get<qint32>(p + 1));
    *time = QTime::fromMSecsSinceStartOfDay(get<qint32>(p + 5));
    return true;
}

QVariant RowStore::value(int row, int column) const {
    const char* p = cell(row, column);
    return p ? decode(column, p) : QVariant();
}

RowStore::Values RowStore::values(int row) const {
    Values out(columnCount());
    for (int c = 0; c < columnCount(); ++c)
        out[c] = value(row, c);
    return out;
}

// Inverse of encodeText and encodeValue, reading the same per-kind layout.
QVariant RowStore::decode(int column, const char* p) const {
    switch (m_kinds[column]) {
    case FieldKind::Bool:
        return bool(*p);
    case FieldKind::Integer:
        return get<qint32>(p);
    case FieldKind::BigInt:
        return get<qint64>(p);
    case FieldKind::Float:
        return get<double>(p);
    case FieldKind::Date: {
        const auto jd = get<qint32>(p);
        return jd == kInvalidDate ? QDate() : QDate::fromJulianDay(jd);
    }
    case FieldKind::Time: {
        const auto ms = get<qint32>(p);
        return ms < 0 ? QTime() : QTime::fromMSecsSinceStartOfDay(ms);
    }
    case FieldKind::Timestamp: {
        const auto stampKind = static_cast<unsigned char>(*p);
        if (stampKind == kInvalidStamp)
            return QDateTime();
        const QDate d = QDate::fromJulianDay(get<qint32>(p + 1));
        const QTime t = QTime::fromMSecsSinceStartOfDay(get<qint32>(p + 5));
        if (stampKind == kOffsetStamp)
            return QDateTime(d, t, Qt::OffsetFromUTC, get<qint32>(p + 9));
        // Kind 1 is UTC and kind 0 is local wall clock.
        return QDateTime(d, t, stampKind == 1 ? Qt::UTC : Qt::LocalTime);
    }
    case FieldKind::Bytes: {
        const quint32 n = getLength(p);
        return QByteArray(p, qsizetype(n));
    }
    case FieldKind::Numeric: {
        const quint32 n = getLength(p);
        const Decimal d = Decimal::fromString(QString::fromLatin1(p, qsizetype(n)));
        return d.isValid() ? QVariant::fromValue(d) : QVariant();
    }
    case FieldKind::Text:
    case FieldKind::LongText:
    case FieldKind::Interval: {
        const quint32 n = getLength(p);
        return QString::fromUtf8(p, qsizetype(n));
    }
    }
    return {};
}

size_t RowStore::allocatedBytes() const {
    // Counts whole chunks, including their unused tails and garbage, plus the row table's
    // capacity.
    size_t n = m_rows.capacity() * sizeof(const char*);
    for (const Chunk& c : m_chunks)
        n += c.size;
    return n;
}

} // namespace platform
