#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace platform {

// The one-instance-per-logon-session guard: a lock file in the user's runtime folder.
// A lock left by a crashed instance is recognised as stale (its process is gone) and taken over.
class SingleInstance {
public:
    // `folder` empty: the per-user runtime folder of the session.
    explicit SingleInstance(const QString& name, const QString& folder = QString());
    // True when this process now holds the guard; false when another instance holds it.
    bool acquire();
    QString lockPath() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace platform
