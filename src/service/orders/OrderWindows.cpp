#include "OrderWindows.h"

#include "platform/lists/ListWindow.h"
#include "service/operations/OperationWindows.h"
#include "service/tariffs/TariffWindows.h"

namespace service {

void registerOrderWindows() {
    platform::registerList(operationsDescriptor());
    platform::registerList(serviceWorksDescriptor());
    platform::registerList(tariffDescriptor());
}

} // namespace service
