/*
 * Writes spreadsheets in three formats from the same SheetSpec rows. .xlsx goes through
 * libxlsxwriter. .ods is built as XML and packed by zipStored into an uncompressed zip. .xls is
 * built as a BIFF byte stream by biffStream and wrapped by compoundFile in a compound file. The
 * binary layouts are assembled low byte first with the put helpers, and set32 patches offsets that
 * are known only after later data is placed. Each writer picks the cell type from the QVariant's
 * type, and dates become day serials through serialOf for .xlsx and .xls.
 */
#include "WorkbookWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace workbooks {

namespace {

// Throws when opening fails or when fewer bytes than expected are written.
void save(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// --- little-endian bytes --------------------------------------------------------------------

void put16(QByteArray& b, quint32 v) {
    // Only the low 16 bits of v are kept, so a row, count or size above 65535 wraps.
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies the double's eight bytes as they lie in memory.
void putDouble(QByteArray& b, double v) {
    char raw[8];
    std::memcpy(raw, &v, 8);
    b.append(raw, 8);
}
// Overwrites four bytes already present in b, low byte first, so at + 3 must lie inside b.
void set32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

quint32 crc32(const QByteArray& data) {
    // The 256-entry table is filled once, on the first call. Each entry is the CRC of one byte
    // after eight shift-and-xor steps.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    // Starting from all ones and inverting at the end gives the CRC-32 that zip readers check each
    // entry against.
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : data)
        crc = table[(crc ^ quint8(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// Gives days since 1899-12-30 plus the time as a fraction of a day: 1900-01-01 06:00 gives 2 +
// 0.25 = 2.25.
double serialOf(const QDateTime& m) {
    return QDate(1899, 12, 30).daysTo(m.date()) + m.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// --- zip ------------------------------------------------------------------------------------

QByteArray zipStored(const QList<QPair<QString, QByteArray>>& entries) {
    // Local entries go straight into out. Their central directory records gather in central, which
    // is appended after the last entry.
    QByteArray out, central;
    for (const auto& [name, data] : entries) {
        const QByteArray fileName = name.toUtf8();
        const quint32 crc = crc32(data);
        // This is the offset of the local header, which the central record must point back to.
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        put16(out, 10);   // version needed
        put16(out, 0);    // flags
        put16(out, 0);    // stored
        put16(out, 0);    // time
        put16(out, 0x21); // date: 1980-01-01
        put32(out, crc);
        // The compressed and uncompressed sizes are equal because entries are stored.
        put32(out, quint32(data.size()));
        put32(out, quint32(data.size()));
        put16(out, quint32(fileName.size()));
        put16(out, 0);
        out.append(fileName).append(data);

        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0x21);
        put32(central, crc);
        put32(central, quint32(data.size()));
        put32(central, quint32(data.size()));
        put16(central, quint32(fileName.size()));
        put16(central, 0); // extra
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central.append(fileName);
    }
    // The end record counts the entries twice, on this disk and in all, then gives the central
    // directory's size and where it starts.
    const quint32 centralOffset = quint32(out.size());
    out.append(central);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, quint32(entries.size()));
    put16(out, quint32(entries.size()));
    put32(out, quint32(central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

// --- xlsx -----------------------------------------------------------------------------------

void writeXlsx(const QString& path, const QList<SheetSpec>& sheets, int active) {
    // The file is only written at workbook_close, so write failures surface there.
    lxw_workbook* wb = workbook_new(path.toUtf8().constData());
    if (!wb)
        throw std::runtime_error(("cannot create " + path).toStdString());
    // Both formats are created once and shared by every date and date-time cell.
    lxw_format* dateFormat = workbook_add_format(wb);
    format_set_num_format(dateFormat, "dd.mm.yyyy");
    lxw_format* momentFormat = workbook_add_format(wb);
    format_set_num_format(momentFormat, "dd.mm.yyyy hh:mm");
    for (int s = 0; s < sheets.size(); ++s) {
        lxw_worksheet* ws = workbook_add_worksheet(wb, sheets[s].name.toUtf8().constData());
        if (s == active)
            worksheet_activate(ws);
        for (int r = 0; r < sheets[s].rows.size(); ++r) {
            const QVariantList& row = sheets[s].rows[r];
            for (int c = 0; c < row.size(); ++c) {
                const QVariant& v = row[c];
                switch (v.typeId()) {
                case QMetaType::QString:
                    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
                    break;
                case QMetaType::Bool:
                    worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), v.toBool(), nullptr);
                    break;
                case QMetaType::QDate:
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c),
                                           serialOf(QDateTime(v.toDate(), QTime(0, 0))), dateFormat);
                    break;
                case QMetaType::QDateTime:
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), serialOf(v.toDateTime()),
                                           momentFormat);
                    break;
                default:
                    if (v.isValid())
                        worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr);
                }
            }
        }
    }
    if (workbook_close(wb) != LXW_NO_ERROR)
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// --- ods ------------------------------------------------------------------------------------

void writeOds(const QString& path, const QList<SheetSpec>& sheets) {
    // content.xml is assembled in memory, then zipped together with the manifest.
    QByteArray content;
    QXmlStreamWriter x(&content);
    x.writeStartDocument();
    x.writeStartElement("office:document-content");
    x.writeAttribute("xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0");
    x.writeAttribute("xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0");
    x.writeAttribute("xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0");
    x.writeAttribute("office:version", "1.2");
    x.writeStartElement("office:body");
    x.writeStartElement("office:spreadsheet");
    for (const SheetSpec& sheet : sheets) {
        x.writeStartElement("table:table");
        x.writeAttribute("table:name", sheet.name);
        for (const QVariantList& row : sheet.rows) {
            x.writeStartElement("table:table-row");
            for (const QVariant& v : row) {
                x.writeStartElement("table:table-cell");
                // shown is the cell's visible text. It stays empty for invalid values and empty
                // strings, so those cells get no paragraph.
                QString shown;
                switch (v.typeId()) {
                case QMetaType::QString:
                    x.writeAttribute("office:value-type", "string");
                    shown = v.toString();
                    break;
                case QMetaType::Bool:
                    x.writeAttribute("office:value-type", "boolean");
                    x.writeAttribute("office:boolean-value", v.toBool() ? "true" : "false");
                    shown = v.toBool() ? "TRUE" : "FALSE";
                    break;
                case QMetaType::QDate:
                    x.writeAttribute("office:value-type", "date");
                    x.writeAttribute("office:date-value", v.toDate().toString("yyyy-MM-dd"));
                    shown = v.toDate().toString("dd.MM.yyyy");
                    break;
                case QMetaType::QDateTime:
                    x.writeAttribute("office:value-type", "date");
                    x.writeAttribute("office:date-value", v.toDateTime().toString("yyyy-MM-ddTHH:mm:ss"));
                    shown = v.toDateTime().toString("dd.MM.yyyy HH:mm");
                    break;
                default:
                    if (v.isValid()) {
                        x.writeAttribute("office:value-type", "float");
                        // 17 significant digits let the stored value read back as the same double,
                        // while 15 digits keep the shown text free of binary noise, so 0.1 + 0.2
                        // shows as 0.3.
                        x.writeAttribute("office:value", QString::number(v.toDouble(), 'g', 17));
                        shown = QString::number(v.toDouble(), 'g', 15);
                    }
                }
                if (!shown.isEmpty())
                    x.writeTextElement("text:p", shown);
                x.writeEndElement();
            }
            x.writeEndElement();
        }
        x.writeEndElement();
    }
    x.writeEndDocument();

    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" "
        "manifest:version=\"1.2\">\n"
        " <manifest:file-entry manifest:full-path=\"/\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.spreadsheet\"/>\n"
        " <manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>\n"
        "</manifest:manifest>\n";
    // mimetype is listed first and stored uncompressed, as OpenDocument readers expect of that
    // entry.
    save(path, zipStored({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                          {"META-INF/manifest.xml", manifest},
                          {"content.xml", content}}));
}

// --- xls ------------------------------------------------------------------------------------

namespace {

// Each record is a 16-bit type, a 16-bit length and then the data.
void record(QByteArray& out, quint16 type, const QByteArray& data) {
    put16(out, type);
    put16(out, quint32(data.size()));
    out.append(data);
}

// kind tells the globals stream from a sheet stream, as the two callers pass it.
QByteArray bof(quint16 kind) {
    QByteArray d;
    put16(d, 0x0600);
    put16(d, kind);
    put16(d, 0x0DBB);
    put16(d, 0x07CC);
    put32(d, 0);
    put32(d, 0x06);
    return d;
}

// Two cell formats: 0 general, 1 a date.
QByteArray xf(quint16 format) {
    QByteArray d;
    put16(d, 0);      // font
    put16(d, format); // number format
    put16(d, 0x0001); // locked, cell xf
    d.append(QByteArray(14, '\0'));
    return d;
}

QByteArray utf16(const QString& s) {
    QByteArray b;
    for (const QChar ch : s)
        put16(b, ch.unicode());
    return b;
}

// Appends each new non-empty text to strings, so calls over several sheets build one shared list.
QByteArray worksheet(const SheetSpec& sheet, QStringList& strings) {
    QByteArray out;
    record(out, 0x0809, bof(0x0010));
    // The widest row sets the column count written to the dimensions record.
    int columns = 0;
    for (const QVariantList& row : sheet.rows)
        columns = std::max(columns, int(row.size()));
    QByteArray dim;
    put32(dim, 0);
    put32(dim, quint32(sheet.rows.size()));
    put16(dim, 0);
    put16(dim, quint32(columns));
    put16(dim, 0);
    record(out, 0x0200, dim);
    for (int r = 0; r < sheet.rows.size(); ++r) {
        for (int c = 0; c < sheet.rows[r].size(); ++c) {
            const QVariant& v = sheet.rows[r][c];
            if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue; // as Excel, which keeps no empty texts
            QByteArray d;
            put16(d, quint32(r));
            put16(d, quint32(c));
            const bool date = v.typeId() == QMetaType::QDate;
            // This field is the cell format index: 1 for dates, which refers to the second format
            // record in the globals.
            put16(d, date ? 1 : 0);
            if (v.typeId() == QMetaType::QString) {
                // A text seen before reuses its index, found by exact value.
                qsizetype index = strings.indexOf(v.toString());
                if (index < 0) {
                    index = strings.size();
                    strings << v.toString();
                }
                put32(d, quint32(index));
                record(out, 0x00FD, d);
            } else if (v.typeId() == QMetaType::Bool) {
                d.append(char(v.toBool() ? 1 : 0)).append('\0');
                record(out, 0x0205, d);
            } else {
                // Dates are written as day serials at midnight, as in .xlsx.
                putDouble(d, date ? serialOf(QDateTime(v.toDate(), QTime(0, 0))) : v.toDouble());
                record(out, 0x0203, d);
            }
        }
    }
    record(out, 0x000A, {});
    return out;
}

// The shared strings, split over CONTINUE records between strings.
void sharedStrings(QByteArray& out, const QStringList& strings, int uses) {
    // The first record opens with the total number of text cells and the number of unique strings.
    QByteArray first;
    put32(first, quint32(uses));
    put32(first, quint32(strings.size()));
    QByteArray current = first;
    quint16 type = 0x00FC;
    for (const QString& s : strings) {
        QByteArray entry;
        put16(entry, quint32(s.size()));
        entry.append('\x01'); // UTF-16
        entry.append(utf16(s));
        // A record's data stays within 8224 bytes, and a CONTINUE record starts only between
        // strings, never inside one. For example, "ABC" takes 2 + 1 + 6 = 9 bytes.
        if (current.size() + entry.size() > 8224) {
            record(out, type, current);
            current.clear();
            type = 0x003C;
        }
        current.append(entry);
    }
    record(out, type, current);
}

QByteArray biffStream(const QList<SheetSpec>& sheets) {
    QStringList strings;
    QList<QByteArray> bodies;
    int uses = 0;
    // Every sheet body is built first, so the shared strings are complete and counted before the
    // globals that list them are written.
    for (const SheetSpec& s : sheets) {
        bodies << worksheet(s, strings);
        for (const QVariantList& row : s.rows)
            for (const QVariant& v : row)
                uses += v.typeId() == QMetaType::QString && !v.toString().isEmpty();
    }
    QByteArray globals;
    record(globals, 0x0809, bof(0x0005));
    QByteArray cp;
    put16(cp, 0x04B0);
    record(globals, 0x0042, cp);
    QByteArray mode;
    put16(mode, 0);
    record(globals, 0x0022, mode);
    // The order sets the format indices: this record is 0 and the next one is 1.
    record(globals, 0x00E0, xf(0));
    record(globals, 0x00E0, xf(14));
    QList<int> positions;
    for (const SheetSpec& s : sheets) {
        QByteArray d;
        put32(d, 0); // the sheet's offset, set below
        d.append('\0').append('\0');
        // The name gets a single length byte, followed by the UTF-16 flag.
        d.append(char(s.name.size())).append('\x01');
        d.append(utf16(s.name));
        // Remembers where the offset field sits in globals, just past the record's 4-byte type and
        // length.
        positions << int(globals.size()) + 4;
        record(globals, 0x0085, d);
    }
    sharedStrings(globals, strings, uses);
    record(globals, 0x000A, {});
    QByteArray stream = globals;
    for (int i = 0; i < bodies.size(); ++i) {
        // Each sheet's absolute position in the stream is known only now, since all the globals
        // come before the sheets.
        set32(stream, positions[i], quint32(stream.size()));
        stream.append(bodies[i]);
    }
    return stream;
}

// A compound file (version 3, 512-byte sectors) holding the one stream "Workbook".
QByteArray compoundFile(QByteArray stream) {
    const quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFat = 0xFFFFFFFD;
    if (stream.size() < 4096) // smaller streams would go to the mini stream
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    // Rounds up to whole 512-byte sectors: 4100 bytes becomes 4608, which is nine sectors.
    stream.append(QByteArray((512 - stream.size() % 512) % 512, '\0'));
    const quint32 dataSectors = quint32(stream.size() / 512);
    quint32 fatSectors = 1;
    // Each FAT sector holds 128 entries and must cover the data sectors, the FAT sectors
    // themselves and one directory sector. Nine data sectors need 9 + 1 + 1 = 11 entries, which
    // one FAT sector holds.
    while ((dataSectors + fatSectors + 1) > fatSectors * 128)
        ++fatSectors;
    // The header has room for 109 FAT sector numbers, and no DIFAT sectors are written.
    if (fatSectors > 109)
        throw std::runtime_error("workbook too large for this writer");
    // Sectors are laid out as data, then FAT, then one directory sector, numbered from 0 right
    // after the 512-byte header.
    const quint32 firstFat = dataSectors, dirSector = dataSectors + fatSectors;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    put16(header, 0x003E);
    put16(header, 0x0003);
    put16(header, 0xFFFE);
    put16(header, 9);
    put16(header, 6);
    header.append(QByteArray(6, '\0'));
    put32(header, 0); // directory sectors (version 3)
    put32(header, fatSectors);
    put32(header, dirSector);
    put32(header, 0);
    put32(header, 4096);
    put32(header, kEnd); // mini FAT
    put32(header, 0);
    put32(header, kEnd); // DIFAT
    put32(header, 0);
    // This is the header's list of FAT sectors, and unused slots are marked free.
    for (quint32 i = 0; i < 109; ++i)
        put32(header, i < fatSectors ? firstFat + i : kFree);

    QByteArray fat;
    // The data sectors form one chain in order, and the last one ends it.
    for (quint32 i = 0; i < dataSectors; ++i)
        put32(fat, i + 1 < dataSectors ? i + 1 : kEnd);
    for (quint32 i = 0; i < fatSectors; ++i)
        put32(fat, kFat);
    put32(fat, kEnd); // the directory
    // The FAT is padded with free entries up to whole sectors.
    while (fat.size() < int(fatSectors * 512))
        put32(fat, kFree);

    // Builds one 128-byte directory entry. It holds the UTF-16 name and its terminator padded to
    // 64 bytes, then the name's byte length counting the terminator ("Root Entry" gives 22), then
    // the tree links, start sector and size.
    const auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e = utf16(name);
        e.append(QByteArray(2, '\0'));
        const int nameBytes = int(e.size());
        e.append(QByteArray(64 - e.size(), '\0'));
        put16(e, quint32(nameBytes));
        e.append(char(type)).append('\x01'); // black
        put32(e, 0xFFFFFFFF);                // left
        put32(e, 0xFFFFFFFF);                // right
        put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0')); // class, state, times
        put32(e, start);
        put32(e, size);
        put32(e, 0);
        return e;
    };
    // The root's child is entry 1, the Workbook stream, whose start sector 0 is the first data
    // sector.
    QByteArray dir = entry("Root Entry", 5, 1, kEnd, 0);
    dir.append(entry("Workbook", 2, 0xFFFFFFFF, 0, quint32(stream.size())));
    // Two empty entries fill out the directory's single 512-byte sector. Offsets 68, 72 and 76 are
    // their left, right and child links.
    for (int i = 0; i < 2; ++i) {
        QByteArray unused(128, '\0');
        set32(unused, 68, 0xFFFFFFFF);
        set32(unused, 72, 0xFFFFFFFF);
        set32(unused, 76, 0xFFFFFFFF);
        dir.append(unused);
    }
    // Header, data, FAT and directory follow in the sector order set above.
    return header + stream + fat + dir;
}

} // namespace

void writeXls(const QString& path, const QList<SheetSpec>& sheets) {
    save(path, compoundFile(biffStream(sheets)));
}

} // namespace workbooks
