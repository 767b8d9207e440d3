#include "Windows.h"

#include "currencies/CurrencyWindows.h"
#include "lists/CompanyLists.h"

namespace company {

void registerWindows() {
    registerCompanyLists();
    registerCurrencyWindows();
}

} // namespace company
