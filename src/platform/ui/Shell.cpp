/*
 * Carries out shell verbs with Qt's desktop services. Targets with a known address scheme are
 * opened as URLs straight away. Any other target is taken as a local path: it is checked first,
 * then printed with the lp command found on the PATH or opened in the application associated with
 * it. Every path returns one of the classic result codes declared in the header.
 */
#include "Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace platform::shell {

namespace {
bool isAddress(const QString& target) {
    static const QStringList schemes = {"http:", "https:", "ftp:", "mailto:"};
    for (const QString& s : schemes)
        if (target.startsWith(s, Qt::CaseInsensitive))
            return true;
    return false;
}

int printFile(const QString& path) {
    const QString lp = QStandardPaths::findExecutable("lp");
    if (lp.isEmpty())
        return kNoAssociation;
    // QProcess::execute gives the exit code, or a negative value when lp cannot be started or
    // crashes. Only 0 counts as success; every other result becomes kNoAssociation.
    return QProcess::execute(lp, {path}) == 0 ? kSuccess : kNoAssociation;
}
} // namespace

QString failureMessage(int code) {
    return QString("Sistemul nu a putut deschide fisierul (cod de eroare %1).").arg(code);
}

int checkLocalFile(const QString& path) {
    const QFileInfo info(path);
    // The folder is tested before the file, so "/nope/a.txt" in a missing folder gives path not
    // found (3) rather than file not found (2).
    if (!info.absoluteDir().exists())
        return kPathNotFound;
    if (!info.exists())
        return kFileNotFound;
    if (!info.isReadable())
        return kAccessDenied;
    return kSuccess;
}

int execute(const QString& verb, const QString& target) {
    if (isAddress(target)) {
        QString address = target;
        if (address.startsWith("mailto:", Qt::CaseInsensitive))
            address = "mailto:" + address.mid(7);
        return QDesktopServices::openUrl(QUrl(address)) ? kSuccess : kNoAssociation;
    }
    const int check = checkLocalFile(target);
    if (check != kSuccess)
        return check;
    if (verb.compare("print", Qt::CaseInsensitive) == 0)
        return printFile(target);
    // A relative path is made absolute against the current directory before it becomes a file URL.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()))
               ? kSuccess
               : kNoAssociation;
}

} // namespace platform::shell
