/*
 * Hooks the database's IBAN check into field edits and turns its outcome into a warning or an
 * error box.
 */
#include "IbanCheck.h"

#include "DbError.h"
#include "Routines.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"

namespace core {

void warnInvalidIban(platform::Dataset& ds, const QString& changedColumn, const QString& column) {
    if (changedColumn.compare(column, Qt::CaseInsensitive) != 0 ||
        ds.value(column).toString().trimmed().isEmpty())
        return;
    try {
        if (!routines::isValidIban(ds.value(column).toString()))
            platform::ui().warning("IBAN-ul introdus este incorect!");
    } catch (const DbError& e) {
        platform::ui().error(e.text());
    }
}

} // namespace core
