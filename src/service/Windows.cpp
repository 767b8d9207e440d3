#include "Windows.h"

#include "orders/OrderWindows.h"

namespace service {

void registerWindows() {
    registerOrderWindows();
}

} // namespace service
