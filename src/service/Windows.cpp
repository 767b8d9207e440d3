#include "Windows.h"

#include "estimate/EstimateWindows.h"
#include "orders/OrderWindows.h"

namespace service {

void registerWindows() {
    registerOrderWindows();
    registerEstimateWindows();
}

} // namespace service
