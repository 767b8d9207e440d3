#include "DbError.h"

namespace core {

DbError DbError::from(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    const QString driver = error.driverText().trimmed();
    if (!driver.isEmpty() && !text.contains(driver))
        text += "\n" + driver;
    return DbError(text);
}

} // namespace core
