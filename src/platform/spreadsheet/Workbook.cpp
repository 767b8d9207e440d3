/*
 * Reads a workbook from bytes into a Workbook. detect picks the format from the first bytes,
 * checkZip checks a zip archive's directory, and the format's reader feeds a WorkbookBuilder,
 * which keeps only the chosen sheet's cells and moves that sheet into the workbook in finish. By
 * default the reading runs in a forked child (readIsolated). The child sends a flag, the sheet and
 * range names, the active index and whether a sheet was kept through a pipe, and the sheet's cells
 * through a memory file the parent maps. setIsolated(false) makes fromBytes and read call
 * readBytes in the process itself.
 */
#include "Workbook.h"
#include "WorkbookBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <QDataStream>
#include <QElapsedTimer>

#include <new>

#include <cerrno>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {

namespace {

// Leading bytes that detect compares against the start of the file.
const std::string_view kZip("PK\x03\x04", 4);
const std::string_view kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
const std::string_view kOdsMime("application/vnd.oasis.opendocument.spreadsheet");
// An Office file protected by a password is a compound file holding this stream (UTF-16).
const std::string_view kEncrypted("E\0n\0c\0r\0y\0p\0t\0e\0d\0P\0a\0c\0k\0a\0g\0e\0", 32);

// Little-endian reads with no bounds check; every caller must first make sure the bytes at `at`
// exist.
quint32 le16(std::string_view b, std::size_t at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8;
}
quint32 le32(std::string_view b, std::size_t at) {
    return le16(b, at) | le16(b, at + 2) << 16;
}

// What a zip entry may expand to: deflate gives at most about 1:1032, and no sheet of ours
// needs more than this.
bool plausibleSize(quint64 compressed, quint64 size) {
    // With a 1000-byte compressed entry, any size up to 1000 * 1100 + 65536 = 1,165,536 passes,
    // and no entry may declare 2 GiB or more.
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
    // 22 bytes is the smallest end-of-directory record, the one with no archive comment.
    if (b.size() < 22)
        damaged();
    std::size_t end = std::string_view::npos;
    // Scans backward from the last place a 22-byte record fits and gives up once the record would
    // lie more than the longest comment, 65535 bytes, from the end.
    for (std::size_t at = b.size() - 22 + 1; at-- > 0 && b.size() - at <= 22 + 65535;) {
        if (le32(b, at) == 0x06054b50) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos)
        damaged();
    // The entry count, directory size and directory offset are read from the end record; the
    // directory must lie wholly before that record.
    const quint64 entries = le16(b, end + 10), dirSize = le32(b, end + 12), dirAt = le32(b, end + 16);
    if (dirAt + dirSize > end)
        damaged();
    std::size_t at = dirAt;
    // Each central entry must fit before the end record and carry its signature. Its local header
    // must fit before the directory, so every later read inside that header stays within the
    // bytes.
    for (quint64 i = 0; i < entries; ++i) {
        if (at + 46 > end || le32(b, at) != 0x02014b50)
            damaged();
        const quint64 compressed = le32(b, at + 20), size = le32(b, at + 24), local = le32(b, at + 42);
        if (!plausibleSize(compressed, size) || local + 30 > dirAt || le32(b, local) != 0x04034b50)
            damaged();
        const quint64 localCompressed = le32(b, local + 18), localSize = le32(b, local + 22);
        const quint64 data = local + 30 + le16(b, local + 26) + le16(b, local + 28);
        // Compressed data starts after the 30-byte local header, its name and its extra field. The
        // local and central sizes must both fit before the directory and be plausible in every
        // pairing, since a reader may trust either copy.
        if (data + compressed > dirAt || data + localCompressed > dirAt ||
            !plausibleSize(localCompressed, localSize) || !plausibleSize(compressed, localSize))
            damaged();
        // Steps past the fixed 46 bytes and the entry's name, extra field and comment.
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
        // Until the file names its active sheet, every sheet is kept, because any of them may turn
        // out to be the one.
        return !m_activeKnown || index == m_wb.m_active;
    case SheetChoice::None:
        return false;
    }
    return false;
}

int WorkbookBuilder::beginSheet(const QString& name) {
    const int index = int(m_sheets.size());
    m_wb.m_sheetNames << name;
    // A sheet that is not kept still takes its index and name, with a null slot, so indexes stay
    // in step with m_sheetNames.
    m_sheets.push_back(keeps(index, name) ? std::make_unique<Sheet>(name) : nullptr);
    return index;
}

// Once the file tells which sheet is active, the others' cells are let go.
void WorkbookBuilder::setActive(int index) {
    m_wb.m_active = index;
    // The active index is always recorded. Other sheets are freed only for an Active choice, and
    // only on the first call, so a later call cannot discard the sheet already chosen.
    if (m_choice.kind != SheetChoice::Active || m_activeKnown)
        return;
    m_activeKnown = true;
    for (int i = 0; i < int(m_sheets.size()); ++i)
        if (i != index)
            m_sheets[std::size_t(i)].reset();
}

void WorkbookBuilder::addRange(const QString& name) {
    // A name without '$' gets one appended, so "Data" and "Data$" are listed once, as "Data$".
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
    // The shared strings and date origin are given to the sheet before its finish(), which needs
    // them to read shared texts and sort and type cells.
    sheet.setSharedTexts(m_shared);
    sheet.setOrigin(m_origin);
    sheet.finish(m_formatKinds);
    // The finished sheet is moved into the workbook, then every other slot is freed.
    m_wb.m_sheet = std::move(sheet);
    m_wb.m_kept = true;
    m_sheets.clear();
}

// --- reading --------------------------------------------------------------------------------

SpreadsheetFormat Workbook::detect(std::string_view head, const QString& label) {
    // An ODS archive is recognised by a first entry named "mimetype" at offset 30 whose text holds
    // the ODS media type within 40 bytes; any other zip is taken as xlsx.
    if (head.substr(0, 4) == kZip) {
        // An OpenDocument file starts with its uncompressed "mimetype" entry.
        if (head.size() > 38 && head.substr(30, 8) == "mimetype" && head.substr(38).find(kOdsMime) < 40)
            return SpreadsheetFormat::Ods;
        return SpreadsheetFormat::Xlsx;
    }
    if (head.substr(0, 8) == kCompoundFile) {
        // The encrypted stream's name is searched for anywhere in the bytes given, not only in a
        // header.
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
        // freexl needs a path: read() passes the file's own, while fromBytes passes none, so its
        // bytes are written to a temporary file that is removed when `file` goes out of scope.
        if (format == SpreadsheetFormat::Xls && !path.isEmpty()) {
            readWithFreexl(path, bytes, builder);
        } else if (format == SpreadsheetFormat::Xls) {
            // freexl reads files only.
            QTemporaryFile file(QDir::tempPath() + "/ruvazur-xls-XXXXXX.xls");
            if (!file.open() || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
                throw SpreadsheetError(
                    QString("Nu se poate scrie fisierul temporar %1.").arg(file.fileName()));
            file.close();
            readWithFreexl(file.fileName(), bytes, builder);
        } else {
            // Only zip formats get the directory check, before liborcus sees the bytes.
            checkZip(bytes, name);
            if (format == SpreadsheetFormat::Ods)
                readOds(bytes, builder);
            else
                readXlsx(bytes, builder);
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

namespace {

bool g_isolated = true;

// The workbook's names through the pipe, the kept sheet's cells and texts into `bulk`.
QByteArray saved(const Workbook& book, int bulk) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // The order written here is the order readIsolated reads back: ok flag, sheet names, range
    // names, active index, whether a sheet was kept, then the sheet's own fields.
    stream << true << book.sheetNames() << book.rangeNames() << qint32(book.activeSheet()) << book.hasSheet();
    if (book.hasSheet() && !book.sheet().save(stream, bulk))
        throw SpreadsheetError(
            QString("Foaia %1 nu a putut fi citita: memoria nu ajunge.").arg(book.sheet().name()));
    return out;
}

// The memory file's bytes, mapped at once rather than faulted in page by page.
class BulkMapping {
public:
    explicit BulkMapping(int fd) {
        struct stat st {};
        if (fstat(fd, &st) != 0 || st.st_size <= 0)
            return;
        // MAP_POPULATE faults every page in at mapping time; on failure the view stays empty.
        void* at = mmap(nullptr, std::size_t(st.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (at != MAP_FAILED)
            m_bytes = {static_cast<const char*>(at), std::size_t(st.st_size)};
    }
    ~BulkMapping() {
        if (!m_bytes.empty())
            munmap(const_cast<char*>(m_bytes.data()), m_bytes.size());
    }
    BulkMapping(const BulkMapping&) = delete;
    BulkMapping& operator=(const BulkMapping&) = delete;
    std::string_view bytes() const { return m_bytes; }

private:
    std::string_view m_bytes;
};

QByteArray failure(const QString& text) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << false << text;
    return out;
}

// Reads the whole pipe, giving up after `seconds`; false on a time-out.
bool readAll(int fd, QByteArray& bytes, int seconds) {
    QElapsedTimer clock;
    clock.start();
    char buffer[1 << 16];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // Polls in one-second steps; the time limit is checked only when a whole second passes
        // with nothing to read.
        const int ready = poll(&p, 1, 1000);
        if (ready == 0 && clock.elapsed() > seconds * 1000)
            return false;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // End of file, the child having closed its end, means the answer is complete.
        if (n <= 0)
            return true;
        bytes.append(buffer, qsizetype(n));
    }
}

} // namespace

void Workbook::setIsolated(bool isolated) {
    g_isolated = isolated;
}

// The libraries trust what a damaged file declares and may read past their buffers (liborcus
// stops the process on its own assertions, freexl reads beyond its strings): a file is read in
// a child process, which hands the workbook over through a pipe (its cells through a memory
// file, mapped whole instead of copied through the pipe), so that no file can end the
// program. A child that dies or hangs means a damaged file.
Workbook readIsolated(std::string_view bytes, const QString& path, const SheetChoice& choice,
                      const QString& label) {
    const int kSeconds = 300;
    const QString name = label.isEmpty() ? QString("selectat") : label;
    const auto damaged = [&name](int code) {
        return SpreadsheetError(
            QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (cod %2).")
                .arg(name)
                .arg(code));
    };
    int fds[2];
    if (pipe(fds) != 0)
        throw damaged(errno);
    // The memory file carries the bulk cells; fork happens only if it could be made, and errno
    // from either call goes into the message.
    const int bulk = memfd_create("ruvazur-foaie", MFD_CLOEXEC);
    const pid_t pid = bulk < 0 ? -1 : fork();
    if (pid < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        if (bulk >= 0)
            close(bulk);
        throw damaged(error);
    }
    // The child reads the file, turns any exception, including non-standard ones, into a failure
    // answer, writes it all to the pipe and leaves with _exit, so none of the parent's exit
    // handlers run in the child.
    if (pid == 0) {
        close(fds[0]);
        QByteArray out;
        try {
            out = saved(readBytes(bytes, path, choice, label), bulk);
        } catch (const SpreadsheetError& e) {
            out = failure(e.text());
        } catch (...) {
            out = failure(damaged(0).text());
        }
        for (qsizetype sent = 0; sent < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + sent, std::size_t(out.size() - sent));
            // A write that fails for any reason but an interrupting signal ends the child with
            // status 3, which the parent reports as a damaged file.
            if (n <= 0 && errno != EINTR)
                _exit(3);
            sent += qMax<ssize_t>(n, 0);
        }
        _exit(0);
    }
    // The parent must close its write end, or the pipe would never reach end of file and readAll
    // would wait out its whole time limit.
    close(fds[1]);
    QByteArray answer;
    const bool finished = readAll(fds[0], answer, kSeconds);
    close(fds[0]);
    if (!finished)
        kill(pid, SIGKILL);
    int status = 0;
    // The child is reaped in every case, including after SIGKILL, retrying when a signal
    // interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // The memory file is mapped only after the child has exited, so its size is final; the mapping
    // outlives the closed descriptor.
    const BulkMapping mapping(bulk);
    close(bulk);
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.isEmpty())
        throw damaged(WIFSIGNALED(status) ? -WTERMSIG(status) : -1);
    QDataStream stream(answer);
    bool ok = false;
    stream >> ok;
    if (!ok) {
        QString text;
        stream >> text;
        throw SpreadsheetError(text);
    }
    Workbook book;
    qint32 active = 0;
    stream >> book.m_sheetNames >> book.m_rangeNames >> active >> book.m_kept;
    book.m_active = active;
    if (book.m_kept)
        book.m_sheet.load(stream, mapping.bytes());
    return book;
}

Workbook Workbook::fromBytes(std::string_view bytes, const SheetChoice& choice, const QString& label) {
    return g_isolated ? readIsolated(bytes, {}, choice, label) : readBytes(bytes, {}, choice, label);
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
    // The file is mapped where possible and read into memory otherwise; the mapping stays valid
    // because `file` outlives the reader's call.
    const auto reader = g_isolated ? readIsolated : readBytes;
    const uchar* mapped = file.map(0, file.size());
    if (mapped)
        return reader(std::string_view(reinterpret_cast<const char*>(mapped), std::size_t(file.size())), path,
                      choice, label);
    const QByteArray bytes = file.readAll();
    return reader(std::string_view(bytes.constData(), std::size_t(bytes.size())), path, choice, label);
}

} // namespace platform
