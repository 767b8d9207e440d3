#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// Every failure of the engine (unreadable project, unknown report, missing connection or field,
// output device that cannot be opened) is thrown as a ReportError whose text can be shown to the
// user as it is; nothing is printed when one is thrown.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace report
