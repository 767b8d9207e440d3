/*
 * Registers the e-invoice list window with the platform from its descriptor.
 */
#include "Windows.h"

#include "platform/lists/ListWindow.h"
#include "window/EFacturaWindow.h"

namespace efactura {

void registerWindows() {
    platform::registerList(eFacturaDescriptor());
}

} // namespace efactura
