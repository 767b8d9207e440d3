#pragma once

#include "platform/lists/ListDescriptor.h"

namespace company {

using platform::kInactiv;
using platform::member;
using platform::pick;

// Either account cell opens the accounts list and takes the synthetic and analytic account.
QList<platform::ListPicker> pickAccounts(const QString& synthetic, const QString& analytic);

} // namespace company
