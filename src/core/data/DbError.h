#pragma once

#include <QSqlError>
#include <QString>

#include <stdexcept>

namespace core {

// A database error carrying the server's own text, for the standard error box.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    static DbError from(const QSqlError& error);
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace core
