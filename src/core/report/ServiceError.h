#pragma once

#include <QString>

#include <stdexcept>

namespace core {

// A failed web-service call or the failed storing of its answer, carrying the text the
// standard error box shows (the fault's own message, the transport's or the file's error).
class ServiceError : public std::runtime_error {
public:
    explicit ServiceError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& text() const { return m_text; }

private:
    QString m_text;
};

} // namespace core
