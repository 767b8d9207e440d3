// What freexl passes over in an .xls (BIFF8) workbook: the saved results of its formulas and
// the sheet shown when it was saved. The compound file's "Workbook" stream is found, and its
// FORMULA records (with the STRING record that follows a text result) read for the kept sheets.
#include "WorkbookBuilder.h"

#include <cmath>
#include <cstring>
#include <map>

namespace platform {

namespace {

// Little-endian; two bytes that would run past the end read as 0, so a short record yields zeros
// instead of reading out of range.
std::uint32_t le16(std::string_view b, std::size_t at) {
    return at + 2 <= b.size()
               ? std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8
               : 0;
}
std::uint32_t le32(std::string_view b, std::size_t at) {
    // Bytes 01 02 03 04 give 0x04030201.
    return le16(b, at) | le16(b, at + 2) << 16;
}

// Thrown only inside this file; BiffExtras turns it into a SpreadsheetError that carries the
// file's label.
class Damaged {};

// A compound file's streams, each read by following its chain of sectors.
class CompoundFile {
public:
    explicit CompoundFile(std::string_view file) : m_file(file) {
        // The header is 512 bytes. The sector shift must be 9 or 12 (512- or 4096-byte sectors)
        // and the mini shift 6 (64-byte mini sectors).
        if (file.size() < 512)
            throw Damaged();
        const std::uint32_t shift = le16(file, 0x1E), miniShift = le16(file, 0x20);
        if ((shift != 9 && shift != 12) || miniShift != 6)
            throw Damaged();
        m_sector = std::size_t(1) << shift;
        // Rounded up, and it includes the header's own sector, which sector() skips.
        m_sectors = (file.size() + m_sector - 1) / m_sector;
        readFat();
        // The directory chain starts at 0x30, the mini FAT chain at 0x3C, and 0x38 holds the size
        // below which a stream lives in the mini stream.
        m_directory = chain(m_fat, le32(file, 0x30), [this](std::uint32_t s) { return sector(s); });
        m_miniFat = chain(m_fat, le32(file, 0x3C), [this](std::uint32_t s) { return sector(s); });
        m_cutoff = le32(file, 0x38);
    }

    // The named stream's bytes; empty when there is none.
    std::string stream(std::u16string_view name) const {
        // Directory entries are 128 bytes. 0x40 holds the name length in bytes including a
        // two-byte terminator, 0x42 the type (2 is a stream), and 0x74 and 0x78 the first sector
        // and size. "Workbook" has 8 characters, so its length is 18.
        for (std::size_t at = 0; at + 128 <= m_directory.size(); at += 128) {
            const std::string_view entry(m_directory.data() + at, 128);
            const std::size_t length = le16(entry, 0x40);
            if (entry[0x42] != 2 || length < 2 || length > 64 || (length - 2) / 2 != name.size())
                continue;
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i)
                same = le16(entry, i * 2) == name[i];
            if (same)
                return content(le32(entry, 0x74), le32(entry, 0x78));
        }
        return {};
    }

private:
    std::string_view sector(std::uint32_t s) const {
        // Sector s follows the header sector: with 512-byte sectors, sector 0 starts at 512.
        const std::size_t at = (std::size_t(s) + 1) * m_sector;
        if (s >= m_sectors || at >= m_file.size())
            throw Damaged();
        return m_file.substr(at, m_sector);
    }

    void readFat() {
        std::vector<std::uint32_t> fatSectors;
        // The header lists 109 FAT sectors from 0x4C. Further ones come from the DIFAT chain
        // starting at 0x44.
        for (std::size_t i = 0; i < 109; ++i)
            fatSectors.push_back(le32(m_file, 0x4C + i * 4));
        std::uint32_t difat = le32(m_file, 0x44);
        for (std::size_t n = 0; difat < 0xFFFFFFFA; ++n) {
            // A DIFAT chain longer than the file has sectors is a loop.
            if (n > m_sectors)
                throw Damaged();
            const std::string_view s = sector(difat);
            // The last four bytes of each DIFAT sector link to the next one and are not FAT
            // sectors.
            for (std::size_t i = 0; i + 4 < m_sector; i += 4)
                fatSectors.push_back(le32(s, i));
            difat = le32(s, m_sector - 4);
        }
        for (const std::uint32_t f : fatSectors) {
            // Free and end markers (0xFFFFFFFA and above) stand for no sector.
            if (f >= 0xFFFFFFFA)
                continue;
            const std::string_view s = sector(f);
            for (std::size_t i = 0; i < m_sector; i += 4)
                m_fat.push_back(le32(s, i));
        }
    }

    // The bytes of a chain of (mini) sectors from `first`, each found by `at`.
    template <typename At>
    std::string chain(const std::vector<std::uint32_t>& table, std::uint32_t first, At at) const {
        std::string out;
        // The chain ends at the first end marker. An index outside the table, or output longer
        // than the whole file (a loop), throws.
        for (std::uint32_t s = first; s < 0xFFFFFFFA; s = table[s]) {
            if (s >= table.size() || out.size() > m_file.size())
                throw Damaged();
            out.append(at(s));
        }
        return out;
    }

    std::string content(std::uint32_t first, std::uint32_t size) const {
        std::string out;
        // A stream below the cutoff is read in 64-byte mini sectors, through the mini FAT, from
        // the root entry's mini stream. Larger streams are read in whole sectors. Either way the
        // bytes are cut to the stated size, and fewer bytes than that throw.
        if (size < m_cutoff) {
            std::string mini = rootMiniStream();
            out = chain(miniTable(), first, [&mini](std::uint32_t s) {
                if ((std::size_t(s) + 1) * 64 > mini.size())
                    throw Damaged();
                return std::string_view(mini).substr(std::size_t(s) * 64, 64);
            });
        } else {
            out = chain(m_fat, first, [this](std::uint32_t s) { return sector(s); });
        }
        if (out.size() < size)
            throw Damaged();
        out.resize(size);
        return out;
    }

    std::vector<std::uint32_t> miniTable() const {
        // Rebuilt on every call from the raw mini FAT bytes.
        std::vector<std::uint32_t> t;
        for (std::size_t i = 0; i + 4 <= m_miniFat.size(); i += 4)
            t.push_back(le32(m_miniFat, i));
        return t;
    }
    std::string rootMiniStream() const {
        // The first directory entry must be the root (type 5); its chain holds the mini stream.
        if (m_directory.size() < 128 || m_directory[0x42] != 5)
            throw Damaged();
        return chain(m_fat, le32(m_directory, 0x74), [this](std::uint32_t s) { return sector(s); });
    }

    std::string_view m_file;
    std::size_t m_sector = 512;
    std::size_t m_sectors = 0;
    std::vector<std::uint32_t> m_fat;
    std::string m_directory;
    std::string m_miniFat;
    std::uint32_t m_cutoff = 4096;
};

// An XLUnicodeString's characters from `at` (a flags byte first: 1 for two bytes a character).
QString unicodeChars(std::string_view b, std::size_t at, std::size_t count) {
    // The count is clamped to the bytes left, so a cut-off string gives shorter text and not an
    // error.
    if (at >= b.size())
        return {};
    const bool wide = b[at] & 1;
    ++at;
    if (wide) {
        count = std::min(count, (b.size() - at) / 2);
        QString s(qsizetype(count), Qt::Uninitialized);
        for (std::size_t i = 0; i < count; ++i)
            s[qsizetype(i)] = QChar(char16_t(le16(b, at + i * 2)));
        return s;
    }
    count = std::min(count, b.size() - at);
    return QString::fromLatin1(b.data() + at, qsizetype(count));
}

struct Record {
    std::uint32_t type;
    std::string_view data;
};

// The records of a BIFF stream from `at`, up to the end of the substream.
template <typename F> void forEachRecord(std::string_view stream, std::size_t at, F f) {
    // Each record is a 2-byte type and a 2-byte length, then its data. A length past the end
    // throws; a false from `f` stops the walk.
    while (at + 4 <= stream.size()) {
        const std::uint32_t type = le16(stream, at), length = le16(stream, at + 2);
        if (at + 4 + length > stream.size())
            throw Damaged();
        if (!f(Record{type, stream.substr(at + 4, length)}))
            return;
        at += 4 + length;
    }
}

struct Globals {
    bool biff8 = false;
    // Added to date values: 0 for the 1900 system, or the serial of 1904-01-01 when DATEMODE is
    // set.
    double origin = 0;
    std::vector<std::pair<QString, std::uint32_t>> sheets; // name, its BOF's place in the stream
    std::uint32_t activeTab = 0;
    std::map<std::uint32_t, CellKind> formats;
    // One entry per XF record in stream order, so an XF index selects the kind of its cell.
    std::vector<CellKind> xfKinds;
};

Globals globalsOf(std::string_view stream) {
    Globals g;
    // The walk goes on only while biff8 is true, so a first BOF of any version other than 0x0600
    // stops it.
    forEachRecord(stream, 0, [&g](const Record& r) {
        switch (r.type) {
        case 0x0809: // BOF
            g.biff8 = le16(r.data, 0) == 0x0600;
            break;
        case 0x002F: // FILEPASS: encrypted, nothing more to read
            g.biff8 = false;
            return false;
        case 0x0022: // DATEMODE
            g.origin = le16(r.data, 0) ? serialOf(1904, 1, 1, 0, 0, 0) : 0;
            break;
        case 0x0085: // BOUNDSHEET
            if (r.data.size() >= 8)
                g.sheets.emplace_back(unicodeChars(r.data, 7, std::uint8_t(r.data[6])), le32(r.data, 0));
            break;
        case 0x003D: // WINDOW1
            // WINDOW1 holds the selected tab's index at offset 10.
            g.activeTab = le16(r.data, 10);
            break;
        case 0x041E: // FORMAT
            g.formats[le16(r.data, 0)] = formatKind(unicodeChars(r.data, 4, le16(r.data, 2)));
            break;
        case 0x00E0: { // XF
            const std::uint32_t format = le16(r.data, 2);
            const auto it = g.formats.find(format);
            // A FORMAT has to come before the XF that uses it; otherwise the built-in kind for
            // that number is used.
            g.xfKinds.push_back(it != g.formats.end() ? it->second : builtinFormatKind(format));
            break;
        }
        case 0x000A: // EOF of the globals
            return false;
        }
        return g.biff8;
    });
    return g;
}

void addResults(std::string_view stream, std::uint32_t at, const Globals& g, WorkbookBuilder& builder,
                Sheet& sheet) {
    // The cell whose text result waits for a STRING record. Any record other than the STRING
    // clears it.
    int stringRow = -1, stringColumn = -1;
    forEachRecord(stream, at, [&](const Record& r) {
        if (r.type == 0x000A) // EOF
            return false;
        if (r.type == 0x0207 && stringRow >= 0 && r.data.size() >= 3) { // STRING after a text result
            builder.count();
            sheet.addText(stringRow, stringColumn, unicodeChars(r.data, 2, le16(r.data, 0)).toStdString());
        }
        stringRow = -1;
        if (r.type != 0x0006 || r.data.size() < 20) // FORMULA
            return true;
        const int row = int(le16(r.data, 0)), column = int(le16(r.data, 2));
        const std::uint32_t xf = le16(r.data, 4);
        // 0xFFFF in bytes 12–13 marks a result that is not a number. Otherwise bytes 6–13 are a
        // double, and non-finite values are skipped.
        if (le16(r.data, 12) != 0xFFFF) {
            double v = 0;
            std::memcpy(&v, r.data.data() + 6, sizeof v);
            if (!std::isfinite(v))
                return true;
            // An XF index past the table is treated as a plain number; date and time kinds are
            // shifted by the origin.
            const CellKind kind = xf < g.xfKinds.size() ? g.xfKinds[xf] : CellKind::Number;
            builder.count();
            if (kind == CellKind::Number)
                sheet.addNumber(row, column, v);
            else
                sheet.addMoment(row, column, v + g.origin, kind);
        } else if (r.data[6] == 0) { // text, in the next record
            stringRow = row;
            stringColumn = column;
        } else if (r.data[6] == 1) {
            builder.count();
            sheet.addBool(row, column, r.data[8] != 0);
        }
        return true;
    });
}

} // namespace

struct BiffExtras::Data {
    // The stream is kept so that addFormulaResults can read the sheets after the constructor.
    std::string stream;
    Globals globals;
};

BiffExtras::BiffExtras(std::string_view file, const QString& label) : m_data(std::make_unique<Data>()) {
    // Damage in the compound file or in the globals is reported as a SpreadsheetError naming the
    // file.
    try {
        m_data->stream = CompoundFile(file).stream(u"Workbook");
        m_data->globals = globalsOf(m_data->stream);
    } catch (const Damaged&) {
        throw SpreadsheetError(
            QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (formule).").arg(label));
    }
}

BiffExtras::~BiffExtras() = default;

QString BiffExtras::activeSheet() const {
    const Globals& g = m_data->globals;
    // Empty when the workbook is not BIFF8 or the active tab index has no sheet.
    return g.biff8 && g.activeTab < g.sheets.size() ? g.sheets[g.activeTab].first : QString();
}

void BiffExtras::addFormulaResults(WorkbookBuilder& builder) const {
    const Globals& g = m_data->globals;
    if (!g.biff8)
        return;
    try {
        // Only sheets for which the builder's sheetAt returns a sheet under the same name get
        // results.
        for (const auto& [name, at] : g.sheets) {
            if (Sheet* sheet = builder.sheetAt(builder.sheetIndex(name)))
                addResults(m_data->stream, at, g, builder, *sheet);
        }
    } catch (const Damaged&) {
        throw SpreadsheetError(
            QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (formule).")
                .arg(builder.label()));
    }
}

} // namespace platform
