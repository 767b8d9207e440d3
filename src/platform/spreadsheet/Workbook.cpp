#include "Workbook.h"
#include "WorkbookBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <new>

namespace platform {

namespace {

const std::string_view kZip("PK\x03\x04", 4);
const std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const std::string_view kOdsMime("application/vnd.oasis.opendocument.spreadsheet");
// An Office file protected by a password is a compound file holding this stream (UTF-16).
const std::string_view kEncrypted("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

quint32 le16(std::string_view b, std::size_t at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
quint32 le32(std::string_view b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// What a zip entry may expand to: deflate gives at most about 1:1032, and no sheet of ours
// needs more than this.
bool plausibleSize(quint64 compressed, quint64 size) {
    const quint64 kMost = quint64(1) << 31;
    return size < kMost && size <= compressed * 1100 + 65536;
}

// The zip reader behind liborcus trusts the sizes an archive declares and sets aside that much
// memory before finding out they are false: the archive's directory is checked first.
void checkZip(std::string_view b, const QString& label) {
    const auto damaged = [&label] {
        throw SpreadsheetError(
            QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (arhiva zip invalida).")
                .arg(label));
    };
    if (b.size() < 22)
        damaged();
    std::size_t end = std::string_view::npos;
    for (std::size_t at = b.size() - 22 + 1; at-- > 0 && b.size() - at <= 22 + 65535;) {
        if (le32(b, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos)
        damaged();
    const quint64 entries = le16(b, end + 10), dirSize = le32(b, end + 12), dirAt = le32(b, end + 16);
    if (dirAt + dirSize > end)
        damaged();
    std::size_t at = dirAt;
    for (quint64 i = 0; i < entries; ++i) {
        if (at + 46 > end || le32(b, at) != 0x02014b50)
            damaged();
        const quint64 compressed = le32(b, at + 20), size = le32(b, at + 24), local = le32(b, at + 42);
        if (!plausibleSize(compressed, size) || local + 30 > dirAt || le32(b, local) != 0x04034b50)
            damaged();
        const quint64 localCompressed = le32(b, local + 18), localSize = le32(b, local + 22);
        const quint64 data = local + 30 + le16(b, local + 26) + le16(b, local + 28);
        if (data + compressed > dirAt || data + localCompressed > dirAt ||
            !plausibleSize(localCompressed, localSize) || !plausibleSize(compressed, localSize))
            damaged();
        at += 46 + le16(b, at + 28) + le16(b, at + 30) + le16(b, at + 32);
    }
}

QString notAWorkbook(const QString& label) {
    return QString("Fisierul %1 nu este un fisier Excel (.xls, .xlsx) sau OpenDocument (.ods).").arg(label);
}

} // namespace

Workbook readBytes(std::string_view bytes, const QString& path, const SheetChoice& choice,
                   const QString& label);

// --- the builder ----------------------------------------------------------------------------

WorkbookBuilder::WorkbookBuilder(Workbook& workbook, const SheetChoice& choice, const QString& label)
    : m_wb(workbook), m_choice(choice), m_label(label) {}

bool WorkbookBuilder::keeps(int index, const QString& name) const {
    switch (m_choice.kind) {
    case SheetChoice::Named:
        return name == m_choice.name;
    case SheetChoice::Active:
        return !m_activeKnown || index == m_wb.m_active;
    case SheetChoice::None:
        return false;
    }
    return false;
}

int WorkbookBuilder::beginSheet(const QString& name) {
    const int index = int(m_sheets.size());
    m_wb.m_sheetNames << name;
    m_sheets.push_back(keeps(index, name) ? std::make_unique<Sheet>(name) : nullptr);
    return index;
}

// Once the file tells which sheet is active, the others' cells are let go.
void WorkbookBuilder::setActive(int index) {
    m_wb.m_active = index;
    if (m_choice.kind != SheetChoice::Active || m_activeKnown)
        return;
    m_activeKnown = true;
    for (int i = 0; i < int(m_sheets.size()); ++i)
        if (i != index)
            m_sheets[std::size_t(i)].reset();
}

void WorkbookBuilder::addRange(const QString& name) {
    const QString table = name.contains('$') ? name : name + '$';
    if (!m_wb.m_rangeNames.contains(table))
        m_wb.m_rangeNames << table;
}

void WorkbookBuilder::tooLarge() const {
    throw SpreadsheetError(QString("Fisierul %1 are mai mult de %L2 celule si nu poate fi citit.")
                               .arg(m_label)
                               .arg(qulonglong(Workbook::kMostCells)));
}

void WorkbookBuilder::finish() {
    if (m_wb.m_sheetNames.isEmpty())
        throw SpreadsheetError(QString("Fisierul %1 nu contine nici o foaie de calcul.").arg(m_label));
    int chosen = -1;
    if (m_choice.kind == SheetChoice::Active)
        chosen = m_wb.m_active < int(m_sheets.size()) ? m_wb.m_active : 0;
    else if (m_choice.kind == SheetChoice::Named)
        chosen = int(m_wb.m_sheetNames.indexOf(m_choice.name));
    if (chosen < 0 || !sheetAt(chosen))
        return;
    Sheet& sheet = *m_sheets[std::size_t(chosen)];
    sheet.setSharedTexts(m_shared);
    sheet.setOrigin(m_origin);
    sheet.finish(m_formatKinds);
    m_wb.m_sheet = std::move(sheet);
    m_wb.m_kept = true;
    m_sheets.clear();
}

// --- reading --------------------------------------------------------------------------------

SpreadsheetFormat Workbook::detect(std::string_view head, const QString& label) {
    if (head.substr(0, 4) == kZip) {
        // An OpenDocument file starts with its uncompressed "mimetype" entry.
        if (head.size() > 38 && head.substr(30, 8) == "mimetype" && head.substr(38).find(kOdsMime) < 40)
            return SpreadsheetFormat::Ods;
        return SpreadsheetFormat::Xlsx;
    }
    if (head.substr(0, 8) == kCompoundFile) {
        if (head.find(kEncrypted) != std::string_view::npos)
            throw SpreadsheetError(
                QString("Fisierul %1 este protejat cu parola. Salvati-l fara parola si reluati.").arg(label));
        return SpreadsheetFormat::Xls;
    }
    if (head.empty())
        throw SpreadsheetError(QString("Fisierul %1 este gol.").arg(label));
    throw SpreadsheetError(notAWorkbook(label));
}

// `path` names the same bytes on disk, when they came from there.
Workbook readBytes(std::string_view bytes, const QString& path, const SheetChoice& choice,
                   const QString& label) {
    const QString name = label.isEmpty() ? QString("selectat") : label;
    Workbook wb;
    WorkbookBuilder builder(wb, choice, name);
    try {
        const SpreadsheetFormat format = Workbook::detect(bytes, name);
        if (format == SpreadsheetFormat::Xls && !path.isEmpty()) {
            readWithFreexl(path, builder);
        } else if (format == SpreadsheetFormat::Xls) {
            // freexl reads files only.
            QTemporaryFile file(QDir::tempPath() + "/ruvazur-xls-XXXXXX.xls");
            if (!file.open() || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                throw SpreadsheetError(
                    QString("Nu se poate scrie fisierul temporar %1.").arg(file.fileName()));
            file.close();
            readWithFreexl(file.fileName(), builder);
        } else {
            checkZip(bytes, name);
            readWithOrcus(bytes, format, builder);
        }
        builder.finish();
    } catch (const SpreadsheetError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw SpreadsheetError(QString("Fisierul %1 este prea mare pentru memoria disponibila.").arg(name));
    } catch (const std::exception& e) {
        throw SpreadsheetError(QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (%2).")
                                   .arg(name, QString::fromUtf8(e.what())));
    }
    return wb;
}

Workbook Workbook::fromBytes(std::string_view bytes, const SheetChoice& choice, const QString& label) {
    return readBytes(bytes, {}, choice, label);
}

Workbook Workbook::read(const QString& path, const SheetChoice& choice) {
    const QString label = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.exists())
        throw SpreadsheetError(QString("Fisierul %1 nu exista.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw SpreadsheetError(QString("Fisierul %1 nu poate fi deschis: %2").arg(path, file.errorString()));
    if (file.size() == 0)
        throw SpreadsheetError(QString("Fisierul %1 este gol.").arg(label));
    const uchar* mapped = file.map(0, file.size());
    if (mapped)
        return readBytes(std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(file.size())),
                         path, choice, label);
    const QByteArray bytes = file.readAll();
    return readBytes(std::string_view(bytes.constData(), std::size_t(bytes.size())), path, choice, label);
}

} // namespace platform
