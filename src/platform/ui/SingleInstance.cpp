#include "SingleInstance.h"

#include <QDir>

namespace platform {

SingleInstance::SingleInstance(const QString& name, const QString& folder) {
    QString dir = folder;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty()) // no session runtime folder: a per-user folder in the temporary folder
        dir = QDir::temp().filePath(QString("ruvazur-%1").arg(qEnvironmentVariable("USER", "user")));
    if (dir.isEmpty())
        dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(name + ".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // never stale by age: only a dead owner makes it stale
}

bool SingleInstance::acquire() {
    return m_lock->isLocked() || m_lock->tryLock(0);
}

} // namespace platform
