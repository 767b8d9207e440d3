#pragma once

#include <QDateTime>
#include <QString>

namespace efactura::transport {

// The access and refresh tokens of the e-invoice system. They open the shop's fiscal mailbox, so
// they are kept out of the shared database, in a file of the workstation user's own config
// folder that only this user may read (0600 in a 0700 folder).
struct Tokens {
    QString access;
    QString refresh;
    QDateTime accessExpires; // UTC
    bool isEmpty() const { return access.isEmpty() && refresh.isEmpty(); }
};

class TokenStore {
public:
    // The file for an environment ("test" or "prod") in the user's config folder.
    explicit TokenStore(const QString& environment);
    // A file of one's own choosing (tests).
    static TokenStore atPath(const QString& path);

    QString path() const { return m_path; }
    // Empty when never authorised or the file is unreadable.
    Tokens load() const;
    // Writes the file readable by its owner only; false when it could not be written.
    bool save(const Tokens& tokens) const;
    void clear() const;

private:
    TokenStore() = default;
    QString m_path;
};

} // namespace efactura::transport
