#include "PdfProbe.h"

#include <QProcess>
#include <QRegularExpression>
#include <cmath>

namespace pdfprobe {

namespace {

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString info(const QString& pdfFile, const QString& key) {
    const QRegularExpression re("^" + key + ":\\s*(.*)$", QRegularExpression::MultilineOption);
    return re.match(run("pdfinfo", {pdfFile})).captured(1).trimmed();
}

} // namespace

QStringList pages(const QString& pdfFile) {
    QStringList list = run("pdftotext", {"-layout", "-enc", "UTF-8", pdfFile, "-"}).split(QChar(u'\f'));
    if (!list.isEmpty() && list.last().trimmed().isEmpty())
        list.removeLast();
    return list;
}

int pageCount(const QString& pdfFile) {
    return info(pdfFile, "Pages").toInt();
}

QString pageSizeMm(const QString& pdfFile) {
    const QRegularExpression re("([\\d.]+) x ([\\d.]+) pts");
    const QRegularExpressionMatch m = re.match(info(pdfFile, "Page size"));
    const auto mm = [](const QString& pts) {
        return QString::number(std::lround(pts.toDouble() / 72 * 25.4));
    };
    return mm(m.captured(1)) + " x " + mm(m.captured(2));
}

} // namespace pdfprobe
