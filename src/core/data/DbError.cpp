#include "DbError.h"

#include "platform/data/SqlText.h"

namespace core {

// The server's words when it gave some; the driver's ("QPSQL: Unable to create query") only
// when it is all there is.
DbError DbError::from(const QSqlError& error) {
    return DbError(platform::serverMessage(error).trimmed());
}

} // namespace core
