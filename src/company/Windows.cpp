#include "Windows.h"

namespace company {

void registerWindows() {}

} // namespace company
