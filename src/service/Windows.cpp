/*
 * Registers the order, estimate and internal-order windows by calling each module's registration
 * in that order.
 */
#include "Windows.h"

#include "estimate/EstimateWindows.h"
#include "internal/InternalOrders.h"
#include "orders/OrderWindows.h"

namespace service {

void registerWindows() {
    registerOrderWindows();
    registerEstimateWindows();
    registerInternalOrderWindows();
}

} // namespace service
