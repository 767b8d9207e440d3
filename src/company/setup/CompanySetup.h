#pragma once

#include "platform/lists/ListDescriptor.h"

namespace company {

// The company's own records as members of the list-window family: issuers, work points and
// their names, bank accounts, turnover history, activity codes, work point and account types.
QList<platform::ListDescriptor> companySetupDescriptors();
void registerCompanySetup();

} // namespace company
