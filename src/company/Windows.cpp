/*
 * Registers the company's lists, setup windows and currency windows, in that order.
 */
#include "Windows.h"

#include "currencies/CurrencyWindows.h"
#include "lists/CompanyLists.h"
#include "setup/CompanySetup.h"

namespace company {

void registerWindows() {
    registerCompanyLists();
    registerCompanySetup();
    registerCurrencyWindows();
}

} // namespace company
