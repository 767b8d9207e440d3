#include "DbError.h"

#include "platform/data/SqlText.h"

namespace core {

DbError DbError::from(const QSqlError& error) {
    QString text = platform::serverMessage(error).trimmed();
    const QString driver = error.driverText().trimmed();
    if (!driver.isEmpty() && !text.contains(driver))
        text += "\n" + driver;
    return DbError(text);
}

} // namespace core
