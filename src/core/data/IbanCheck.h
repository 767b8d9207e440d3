#pragma once

#include <QString>

namespace platform {
class Dataset;
}

namespace core {

// A bank account typed into `column` of the row is checked by the database (o_verif_iban): an
// account that is not a valid IBAN is reported with "IBAN-ul introdus este incorect!" and kept,
// so the row can still be saved. An emptied account is left to the required-column check.
// Meant as a dataset's onFieldChanged hook: other columns are ignored.
void warnInvalidIban(platform::Dataset& ds, const QString& changedColumn,
                     const QString& column = "cont_banca");

} // namespace core
