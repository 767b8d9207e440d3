/*
 * Holds one sheet as a flat vector of fixed-size Cell records ordered by row then column. Text
 * sits either in the sheet's buffer or in the workbook's shared buffer, reached by offset and
 * length. Builders add cells in any order, and finish must run before reads because find
 * binary-searches the vector: it sorts, keeps the last of duplicate cells, and retypes Number
 * cells whose format mark shows a moment. Moments are day serials relative to m_origin and are
 * shown as ISO text. save and load move the cells and both text buffers as raw blocks alongside a
 * small QDataStream header.
 */
#include "Sheet.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace platform {

namespace {

// Serial 0 is this day; serialOf and momentParts count days from it.
const QDate kEpoch(1899, 12, 30);
const std::int64_t kMsPerDay = 86400000;

// 15 significant digits as spreadsheets show them, without a trailing ".0".
void appendNumber(double v, std::string& out) {
    char buffer[64];
    if (v == 0) {
        out.push_back('0'); // also -0
        return;
    }
    // Whole numbers under 1e15 print as integers, so 42.0 gives "42". Others use general format
    // with 15 significant digits, so 0.1+0.2 gives "0.3" and 1e20 gives "1e+20".
    const auto end =
        std::fabs(v) < 1e15 && v == std::trunc(v)
            ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v)).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
    out.append(buffer, std::size_t(end - buffer));
}

QString numberText(double v) {
    std::string s;
    appendNumber(v, s);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Milliseconds since the epoch, rounded to the second as spreadsheets show moments.
std::int64_t roundedMs(double serial) {
    // For example, serial 0.5 gives 43200 s and so 43,200,000 ms. A half second rounds away from
    // zero.
    return std::llround(serial * 86400.0) * 1000;
}

void putTwo(char* p, int v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}

// yyyy-MM-dd and HH:mm:ss written by hand: an import shows every date cell of the sheet.
QString isoDateText(const QDate& d) {
    const int y = d.year();
    // Years without exactly four digits fall back to QDate's own formatting.
    if (y < 1000 || y > 9999)
        return d.toString("yyyy-MM-dd");
    char buf[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
    putTwo(buf, y / 100);
    putTwo(buf + 2, y % 100);
    putTwo(buf + 5, d.month());
    putTwo(buf + 8, d.day());
    return QString::fromLatin1(buf, 10);
}

QString isoTimeText(const QTime& t) {
    char buf[8] = {0, 0, ':', 0, 0, ':', 0, 0};
    putTwo(buf, t.hour());
    putTwo(buf + 3, t.minute());
    putTwo(buf + 6, t.second());
    return QString::fromLatin1(buf, 8);
}

} // namespace

// The date comes from the first 10 characters and fails only when it is invalid. A time is read
// only after 'T', 't' or a space at index 10. An unreadable time keeps midnight and still returns
// true.
bool isoMomentParts(QStringView text, QDate* date, QTime* time) {
    *date = QDate::fromString(text.left(10), Qt::ISODate);
    *time = QTime(0, 0);
    if (!date->isValid())
        return false;
    if (text.size() <= 11 || (text[10] != u'T' && text[10] != u't' && text[10] != u' '))
        return true;
    const QStringView clock = text.mid(11);
    if (clock == u"24:00" || clock == u"24:00:00") { // the end of the day is the next one's start
        *date = date->addDays(1);
        return true;
    }
    const QTime t = QTime::fromString(clock, Qt::ISODate);
    if (t.isValid())
        *time = t;
    return true;
}

double serialOf(int year, int month, int day, int hour, int minute, double second) {
    const QDate date(year, month, day);
    const double days = date.isValid() ? double(kEpoch.daysTo(date)) : 0;
    // An invalid date counts as day 0 but keeps the time fraction; for example, hour 6 adds 0.25.
    return days + (hour * 3600 + minute * 60 + second) / 86400.0;
}

bool momentParts(double serial, QDate* date, QTime* time) {
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) // beyond year 10000
        return false;
    const std::int64_t ms = roundedMs(serial);
    std::int64_t days = ms / kMsPerDay;
    std::int64_t rest = ms % kMsPerDay;
    // Rounds to whole seconds first, then moves the remainder into one day for negative serials.
    // So -0.25 becomes day -1 at 18:00.
    if (rest < 0) {
        rest += kMsPerDay;
        --days;
    }
    *date = kEpoch.addDays(days);
    *time = QTime::fromMSecsSinceStartOfDay(int(rest));
    return true;
}

QDateTime momentOf(double serial) {
    QDate date;
    QTime time;
    return momentParts(serial, &date, &time) ? QDateTime(date, time) : QDateTime();
}

bool Sheet::before(const Cell& a, const Cell& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
}

// --- building -------------------------------------------------------------------------------

void Sheet::add(int row, int column, CellKind kind) {
    // Rows must be non-negative and columns must fit uint16, or SpreadsheetError names the
    // one-based row and column. Appending in order keeps m_sorted. A cell at or before the last
    // one clears it, so finish will sort.
    if (row < 0 || column < 0 || column > std::numeric_limits<std::uint16_t>::max())
        throw SpreadsheetError(QString("Foaia %1 are o celula in afara limitelor (rand %2, coloana %3).")
                                   .arg(m_name)
                                   .arg(row + 1)
                                   .arg(column + 1));
    if (!m_cells.empty()) {
        const Cell& last = m_cells.back();
        if (std::uint32_t(row) < last.row || (std::uint32_t(row) == last.row && column <= last.column))
            m_sorted = false;
    }
    Cell c;
    c.row = std::uint32_t(row);
    c.column = std::uint16_t(column);
    c.kind = kind;
    c.number = 0;
    m_cells.push_back(c);
}

std::uint32_t Sheet::store(std::string_view utf8) {
    // Text offsets are uint32, so the sheet's buffer cannot grow past that range.
    if (m_texts.size() + utf8.size() > std::numeric_limits<std::uint32_t>::max())
        throw SpreadsheetError(QString("Foaia %1 are prea mult text pentru a fi citita.").arg(m_name));
    const auto offset = std::uint32_t(m_texts.size());
    m_texts.append(utf8);
    return offset;
}

void Sheet::addText(int row, int column, std::string_view utf8) {
    // Empty text adds no cell.
    if (utf8.empty())
        return;
    const std::uint32_t offset = store(utf8);
    add(row, column, CellKind::Text);
    m_cells.back().text = {offset, std::uint32_t(utf8.size())};
}

void Sheet::addShared(int row, int column, std::uint32_t offset, std::uint32_t length) {
    // A zero length adds no cell. This covers unknown shared indices, which SharedStrings::at maps
    // to {0, 0}.
    if (length == 0)
        return;
    add(row, column, CellKind::Text);
    m_cells.back().text = {offset, length};
    m_cells.back().shared = 1;
}

void Sheet::addNumber(int row, int column, double value) {
    add(row, column, CellKind::Number);
    m_cells.back().number = value;
}

void Sheet::addBool(int row, int column, bool value) {
    add(row, column, CellKind::Bool);
    m_cells.back().number = value ? 1 : 0;
}

void Sheet::addMoment(int row, int column, double serial, CellKind kind) {
    add(row, column, kind);
    m_cells.back().number = serial;
}

void Sheet::markFormat(int row, int column, std::uint32_t format) {
    // Only nonzero formats below 1 << 18 in columns below 1 << 14 are marked; finish resolves the
    // marks.
    if (format != 0 && row >= 0 && column >= 0 && column < (1 << 14) && format < (1u << 18))
        m_marks.push_back({std::uint32_t(row), std::uint32_t(column), format});
}

void Sheet::finish(const std::function<CellKind(std::uint32_t)>& kindOfFormat) {
    if (!m_sorted) {
        // A stable sort keeps insertion order among equal positions, so the merge below keeps the
        // last one added. For example, "a" then "b" at the same cell leaves "b".
        std::stable_sort(m_cells.begin(), m_cells.end(), before);
        // A cell given twice keeps its last value.
        auto out = m_cells.begin();
        for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
            if (out != m_cells.begin() && !before(*(out - 1), *it))
                *(out - 1) = *it;
            else
                *out++ = *it;
        }
        m_cells.erase(out, m_cells.end());
        m_sorted = true;
    }
    for (const Mark& m : m_marks) {
        // A mark retypes only a Number cell, so text stays text whatever its format. Without
        // kindOfFormat the marks are simply discarded.
        Cell* c = kindOfFormat ? const_cast<Cell*>(find(int(m.row), int(m.column))) : nullptr;
        if (c && c->kind == CellKind::Number)
            c->kind = kindOfFormat(m.format);
    }
    m_marks.clear();
    m_marks.shrink_to_fit();
    m_cells.shrink_to_fit();
    // The sorted vector's last cell gives the row count, while the column count needs a full scan.
    m_rowCount = m_cells.empty() ? 0 : int(m_cells.back().row) + 1;
    m_columnCount = 0;
    for (const Cell& c : m_cells)
        m_columnCount = std::max(m_columnCount, int(c.column) + 1);
}

void Sheet::clear() {
    m_cells = {};
    m_texts = {};
    m_marks = {};
    m_sharedTexts.reset();
    m_sorted = true;
    m_rowCount = m_columnCount = 0;
}

std::size_t Sheet::memoryBytes() const {
    // Counts capacities, and counts the shared buffer in full even when other sheets hold the same
    // buffer.
    return m_cells.capacity() * sizeof(Cell) + m_texts.capacity() +
           (m_sharedTexts ? m_sharedTexts->capacity() : 0);
}

// --- reading --------------------------------------------------------------------------------

const Sheet::Cell* Sheet::find(int row, int column) const {
    if (row < 0 || column < 0)
        return nullptr;
    Cell key;
    key.row = std::uint32_t(row);
    // Columns above 0xFFFF are clamped only to build the key; the exact compare below then rejects
    // them.
    key.column = std::uint16_t(std::min(column, 0xFFFF));
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), key, before);
    if (it == m_cells.end() || it->row != key.row || it->column != column)
        return nullptr;
    return &*it;
}

CellKind Sheet::kind(int row, int column) const {
    const Cell* c = find(row, column);
    return c ? c->kind : CellKind::Empty;
}

QString Sheet::text(int row, int column) const {
    const Cell* c = find(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case CellKind::Empty:
        return {};
    case CellKind::Text: {
        const std::string_view t = textOf(*c);
        return QString::fromUtf8(t.data(), qsizetype(t.size()));
    }
    case CellKind::Number:
        return numberText(c->number);
    case CellKind::Bool:
        return c->number != 0 ? "TRUE" : "FALSE";
    case CellKind::Date:
    case CellKind::DateTime:
    case CellKind::Time:
        return momentText(c->kind, c->number);
    }
    return {};
}

void Sheet::forEachCell(const std::function<void(int row, int column, CellKind kind, double number,
                                                 std::string_view text)>& f) const {
    // Text cells pass 0 as their number, and other cells pass an empty text.
    for (const Cell& c : m_cells)
        f(int(c.row), c.column, c.kind, c.kind == CellKind::Text ? 0 : c.number,
          c.kind == CellKind::Text ? textOf(c) : std::string_view());
}

void Sheet::appendUtf8(int row, int column, std::string& out) const {
    const Cell* c = find(row, column);
    if (c && c->kind == CellKind::Text)
        out.append(textOf(*c));
    else if (c)
        appendShown(c->kind, c->number, out);
}

void Sheet::appendShown(CellKind kind, double number, std::string& out) const {
    if (kind == CellKind::Number)
        appendNumber(number, out);
    else if (kind == CellKind::Bool)
        out.append(number != 0 ? "TRUE" : "FALSE");
    else if (kind != CellKind::Empty && kind != CellKind::Text)
        out.append(momentText(kind, number).toStdString());
}

QString Sheet::momentText(CellKind kind, double serial) const {
    QDate date;
    QTime time;
    // Adds m_origin back. A serial out of range is shown as a plain number.
    if (!momentParts(serial + m_origin, &date, &time))
        return numberText(serial);
    if (kind == CellKind::Date)
        return isoDateText(date);
    if (kind == CellKind::Time)
        return isoTimeText(time);
    return isoDateText(date) + QLatin1Char(' ') + isoTimeText(time);
}

QVariant Sheet::value(int row, int column) const {
    const Cell* c = find(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case CellKind::Empty:
        return {};
    case CellKind::Text:
        return text(row, column);
    case CellKind::Number:
        return c->number;
    case CellKind::Bool:
        return c->number != 0;
    case CellKind::Date:
    case CellKind::DateTime:
    case CellKind::Time: {
        QDate date;
        QTime time;
        if (!momentParts(c->number + m_origin, &date, &time))
            return c->number;
        if (c->kind == CellKind::Date)
            return date;
        if (c->kind == CellKind::Time)
            return time;
        // A time the local clock skips is no local moment: the serial day number stands for it.
        const QDateTime moment(date, time);
        return moment.isValid() ? QVariant(moment) : QVariant(c->number);
    }
    }
    return {};
}

// Usable after finish: a new cell is inserted at its sorted place and widens the counts. Replacing
// a cell appends the new text, and the old bytes stay in m_texts.
void Sheet::setText(int row, int column, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::uint32_t offset = store(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    if (Cell* c = const_cast<Cell*>(find(row, column))) {
        c->kind = CellKind::Text;
        c->shared = 0;
        c->text = {offset, std::uint32_t(utf8.size())};
        return;
    }
    Cell c;
    c.row = std::uint32_t(row);
    c.column = std::uint16_t(column);
    c.kind = CellKind::Text;
    c.shared = 0;
    c.text = {offset, std::uint32_t(utf8.size())};
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), c, before);
    m_cells.insert(it, c);
    m_rowCount = std::max(m_rowCount, row + 1);
    m_columnCount = std::max(m_columnCount, column + 1);
}

bool Sheet::save(QDataStream& out, int fd) const {
    const std::string_view empty;
    const std::string_view parts[] = {
        {reinterpret_cast<const char*>(m_cells.data()), m_cells.size() * sizeof(Cell)},
        m_texts,
        m_sharedTexts ? std::string_view(*m_sharedTexts) : empty};
    // The stream gets the header and the three sizes, and fd gets the bytes of each block. load
    // reads exactly this header and expects the blocks together in bulk, cells first.
    out << m_name << qint32(m_rowCount) << qint32(m_columnCount) << m_origin;
    for (const std::string_view part : parts) {
        out << quint64(part.size());
        for (std::size_t sent = 0; sent < part.size();) {
            // Cells are written as raw memory, so load relies on the same Cell layout. EINTR
            // retries, and any other failed or zero-length write returns false.
            const ssize_t n = write(fd, part.data() + sent, part.size() - sent);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
    }
    return true;
}

// The cells come first in `bulk`, a mapping aligned to its page.
void Sheet::load(QDataStream& in, std::string_view bulk) {
    clear();
    qint32 rows = 0, columns = 0;
    quint64 sizes[3] = {};
    in >> m_name >> rows >> columns >> m_origin >> sizes[0] >> sizes[1] >> sizes[2];
    // The three sizes must fill bulk exactly, with the cell block a multiple of sizeof(Cell). For
    // example, a 100-byte bulk with sizes 64 and 30 needs the third to be 6.
    if (in.status() != QDataStream::Ok || sizes[0] % sizeof(Cell) != 0 || sizes[0] > bulk.size() ||
        sizes[1] > bulk.size() - sizes[0] || sizes[2] != bulk.size() - sizes[0] - sizes[1])
        throw SpreadsheetError(QString("Foaia %1 nu a putut fi citita.").arg(m_name));
    const auto* cells = reinterpret_cast<const Cell*>(bulk.data());
    m_cells.assign(cells, cells + sizes[0] / sizeof(Cell));
    m_texts.assign(bulk.substr(sizes[0], sizes[1]));
    // The shared text is copied into a new buffer owned by this sheet, so nothing refers to bulk
    // after load.
    m_sharedTexts = std::make_shared<const std::string>(bulk.substr(sizes[0] + sizes[1]));
    m_rowCount = rows;
    m_columnCount = columns;
}

QStringList columnNames(const Sheet& sheet) {
    QStringList names;
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const QString name = sheet.text(0, c);
        // Row 0 serves as the header. An empty header becomes "F" with the one-based column, so an
        // empty third column gives "F3".
        names << (name.isEmpty() ? QString("F%1").arg(c + 1) : name);
    }
    return names;
}

} // namespace platform
