#pragma once

namespace service {

// Registers the service orders, the labour operations, the service works and the insurer
// tariffs under their class names.
void registerOrderWindows();

} // namespace service
