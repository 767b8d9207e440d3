#pragma once

#include "platform/lists/ListDescriptor.h"

namespace company {

// The usual "Inactiv" column of a member.
inline const platform::ListColumn kInactiv{"discontinued", "Inactiv"};

// A member over all columns of `table`, ordered by its key, on the native connection.
platform::ListDescriptor member(const QString& window, const QString& caption, const QString& table,
                                const QStringList& key, const QString& traits,
                                const QList<platform::ListColumn>& columns);

// A "..." in `column` taking the picked window's `from` column (the same name when empty).
platform::ListPicker pick(const QString& column, const QString& window, const QString& from = {});

// Either account cell opens the accounts list and takes the synthetic and analytic account.
QList<platform::ListPicker> pickAccounts(const QString& synthetic, const QString& analytic);

} // namespace company
