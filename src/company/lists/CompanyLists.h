#pragma once

#include "platform/lists/ListDescriptor.h"

namespace company {

// The suite's code lists (VAT rates, geography, banks, accounts, journals, warehouses, places
// of use, units, partner groups, expense groups, fee beneficiary types), each a member of the
// list-window family reached through the pickers of other windows. The currency list lives
// with the rate windows.
QList<platform::ListDescriptor> companyListDescriptors();
void registerCompanyLists();

// The public page on the ISO 3166-1 country codes (RUVAZUR_ISO_URL overrides it).
QString isoCountryCodesUrl();

} // namespace company
