/*
 * Registers the service-order window by a factory and three list descriptors under their window
 * names.
 */
#include "OrderWindows.h"

#include "TfrmCom_int_Service.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "service/operations/OperationWindows.h"
#include "service/tariffs/TariffWindows.h"

namespace service {

void registerOrderWindows() {
    platform::windows().registerWindow("TfrmCom_int_Service", [] { return new TfrmCom_int_Service; });
    platform::registerList(operationsDescriptor());
    platform::registerList(serviceWorksDescriptor());
    platform::registerList(tariffDescriptor());
}

} // namespace service
