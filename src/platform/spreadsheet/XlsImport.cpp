// .xls (BIFF) workbooks through freexl.
#include "WorkbookBuilder.h"

#include <QDataStream>
#include <QDateTime>
#include <QElapsedTimer>
#include <QIODevice>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <freexl.h>

namespace platform {

void readInProcess(const QString& path, WorkbookBuilder& builder);

namespace {

class XlsHandle {
public:
    ~XlsHandle() {
        if (m_handle)
            freexl_close(m_handle);
    }
    const void** out() { return &m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString damaged(const QString& label, int code) {
    return QString("Fisierul %1 este deteriorat sau incomplet si nu poate fi citit (cod %2).")
        .arg(label)
        .arg(code);
}

// freexl gives dates and times as texts: "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "HH:mm:ss".
double serialOfText(const char* text, CellKind kind) {
    const QString t = QString::fromLatin1(text);
    if (kind == CellKind::Time) {
        const QTime time = QTime::fromString(t, "HH:mm:ss");
        return time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0;
    }
    const QDateTime m = kind == CellKind::Date ? QDateTime(QDate::fromString(t, "yyyy-MM-dd"), QTime(0, 0))
                                               : QDateTime::fromString(t, "yyyy-MM-dd HH:mm:ss");
    if (!m.isValid())
        return 0;
    return serialOf(m.date().year(), m.date().month(), m.date().day(), m.time().hour(), m.time().minute(),
                    m.time().second());
}

void addCell(Sheet& sheet, int r, int c, const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        sheet.addNumber(r, c, double(cell.value.int_value));
        break;
    case FREEXL_CELL_DOUBLE:
        sheet.addNumber(r, c, cell.value.double_value);
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        if (cell.value.text_value)
            sheet.addText(r, c, cell.value.text_value);
        break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        if (!cell.value.text_value)
            break;
        const CellKind kind = cell.type == FREEXL_CELL_DATE   ? CellKind::Date
                              : cell.type == FREEXL_CELL_TIME ? CellKind::Time
                                                              : CellKind::DateTime;
        sheet.addMoment(r, c, serialOfText(cell.value.text_value, kind), kind);
        break;
    }
    default:
        break;
    }
}

// The whole workbook read in this process, as bytes for the parent (or the reason it could not).
QByteArray readToBytes(const QString& path, const WorkbookBuilder& parent) {
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    Workbook book;
    try {
        WorkbookBuilder builder(book, parent.choice(), parent.label());
        readInProcess(path, builder);
        builder.finish();
    } catch (const SpreadsheetError& e) {
        stream << false << e.text();
        return out;
    } catch (const std::exception& e) {
        stream << false << damaged(parent.label(), 0) + " " + QString::fromUtf8(e.what());
        return out;
    }
    stream << true << book.sheetNames() << qint32(book.activeSheet()) << book.hasSheet()
           << book.sheet().name();
    book.sheet().forEachCell([&](int row, int column, CellKind kind, double number, std::string_view text) {
        stream << qint32(row) << qint32(column) << quint8(kind) << number
               << QByteArray(text.data(), qsizetype(text.size()));
    });
    stream << qint32(-1);
    return out;
}

// The workbook as the child read it, into the parent's builder.
void fromBytes(const QByteArray& bytes, WorkbookBuilder& builder) {
    QDataStream stream(bytes);
    bool ok = false;
    stream >> ok;
    if (!ok) {
        QString error;
        stream >> error;
        throw SpreadsheetError(error);
    }
    QStringList names;
    qint32 active = 0;
    bool kept = false;
    QString keptName;
    stream >> names >> active >> kept >> keptName;
    for (const QString& name : names)
        builder.beginSheet(name);
    builder.setActive(active);
    Sheet* sheet = kept ? builder.sheetAt(builder.sheetIndex(keptName)) : nullptr;
    for (;;) {
        qint32 row = -1, column = 0;
        quint8 kind = 0;
        double number = 0;
        QByteArray text;
        stream >> row;
        if (row < 0 || stream.status() != QDataStream::Ok)
            break;
        stream >> column >> kind >> number >> text;
        if (!sheet)
            continue;
        builder.count();
        switch (CellKind(kind)) {
        case CellKind::Text:
            sheet->addText(row, column, std::string_view(text.constData(), std::size_t(text.size())));
            break;
        case CellKind::Number:
            sheet->addNumber(row, column, number);
            break;
        case CellKind::Bool:
            sheet->addBool(row, column, number != 0);
            break;
        default:
            sheet->addMoment(row, column, number, CellKind(kind));
        }
    }
}

} // namespace

// freexl trusts the lengths a damaged file declares and may read past its buffers; a fault
// there must not end the program, so the file is read in a child process, which hands the
// cells over through a pipe. A child that dies or hangs means a damaged file.
void readWithFreexl(const QString& path, WorkbookBuilder& builder) {
    const int kSeconds = 120;
    int fds[2];
    if (pipe(fds) != 0)
        throw SpreadsheetError(damaged(builder.label(), errno));
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        throw SpreadsheetError(damaged(builder.label(), errno));
    }
    if (pid == 0) {
        close(fds[0]);
        const QByteArray out = readToBytes(path, builder);
        for (qsizetype sent = 0; sent < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + sent, std::size_t(out.size() - sent));
            if (n <= 0)
                _exit(3);
            sent += n;
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray bytes;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    char buffer[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, 1000);
        if (ready == 0 && clock.elapsed() > kSeconds * 1000) {
            timedOut = true;
            break;
        }
        if (ready <= 0)
            continue;
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, qsizetype(n));
    }
    close(fds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || bytes.isEmpty())
        throw SpreadsheetError(damaged(builder.label(), WIFSIGNALED(status) ? -WTERMSIG(status) : -1));
    fromBytes(bytes, builder);
}

void readInProcess(const QString& path, WorkbookBuilder& builder) {
    const QString& label = builder.label();
    XlsHandle handle;
    const int opened = freexl_open(path.toLocal8Bit().constData(), handle.out());
    if (opened != FREEXL_OK)
        throw SpreadsheetError(
            opened == FREEXL_INSUFFICIENT_MEMORY
                ? QString("Fisierul %1 este prea mare pentru memoria disponibila.").arg(label)
                : damaged(label, opened));
    unsigned int info = 0;
    if (freexl_get_info(handle.get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        throw SpreadsheetError(
            QString("Fisierul %1 este protejat cu parola. Salvati-l fara parola si reluati.").arg(label));
    unsigned int sheets = 0;
    freexl_get_info(handle.get(), FREEXL_BIFF_SHEET_COUNT, &sheets);
    for (unsigned short s = 0; s < sheets; ++s) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(handle.get(), s, &name) != FREEXL_OK)
            throw SpreadsheetError(damaged(label, FREEXL_BIFF_ILLEGAL_SHEET_INDEX));
        const int index = builder.beginSheet(QString::fromUtf8(name ? name : ""));
        Sheet* sheet = builder.sheetAt(index);
        if (!sheet)
            continue;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_select_active_worksheet(handle.get(), s) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle.get(), &rows, &cols) != FREEXL_OK)
            throw SpreadsheetError(damaged(label, FREEXL_BIFF_UNSELECTED_SHEET));
        builder.count(std::size_t(rows) * cols);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle.get(), r, c, &cell) == FREEXL_OK)
                    addCell(*sheet, int(r), c, cell);
            }
        }
    }
}

} // namespace platform
