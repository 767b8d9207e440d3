/*
 * Keeps the e-invoice system's access and refresh tokens in a small JSON file, one per
 * environment, whose path is fixed when the store is made. load parses the file back into Tokens.
 * save writes all three values through a temporary file beside it, then renames that over the old
 * one. clear deletes the file. The store holds nothing but the path, so every call goes to the
 * file itself.
 */
#include "TokenStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace efactura::transport {

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

// For environment "test" the file is efactura-test.token in the application's config folder.
TokenStore::TokenStore(const QString& environment)
    : m_path(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
                 .filePath("efactura-" + environment + ".token")) {}

TokenStore TokenStore::atPath(const QString& path) {
    TokenStore store;
    store.m_path = path;
    return store;
}

Tokens TokenStore::load() const {
    QFile file(m_path);
    // A missing or unopenable file gives empty Tokens; malformed JSON yields an empty object, so
    // both strings come back empty and the expiry invalid.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    return {o.value("access").toString(), o.value("refresh").toString(),
            QDateTime::fromString(o.value("access_expires").toString(), Qt::ISODate)};
}

bool TokenStore::save(const Tokens& tokens) const {
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // The folder is narrowed to owner read, write and search, the 0700 that TokenStore.h promises.
    QFile::setPermissions(info.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The expiry is turned to UTC before it becomes ISO text, so load reads back the same instant
    // whatever the local zone.
    const QByteArray body =
        QJsonDocument(QJsonObject{{"access", tokens.access},
                                  {"refresh", tokens.refresh},
                                  {"access_expires", tokens.accessExpires.toUTC().toString(Qt::ISODate)}})
            .toJson(QJsonDocument::Compact);
    // Created with the owner-only mode from the start, then moved over the old file, so that the
    // tokens are never readable by others, not even for a moment.
    const QString temporary = m_path + ".new";
    // NewOnly refuses an existing file, so a temporary left by an earlier failed save is removed
    // first.
    QFile::remove(temporary);
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly) ||
        file.write(body) != body.size() || !file.flush()) {
        file.remove();
        return false;
    }
    file.close();
    // QFile::rename does not overwrite an existing target, so the old file is removed before the
    // move.
    QFile::remove(m_path);
    return QFile::rename(temporary, m_path);
}

void TokenStore::clear() const {
    QFile::remove(m_path);
}

} // namespace efactura::transport
