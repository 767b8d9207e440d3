#include "Windows.h"

namespace service {

void registerWindows() {}

} // namespace service
