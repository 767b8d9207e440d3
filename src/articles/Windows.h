#pragma once

namespace articles {

// Registers every window of the module in the window registry under its class name.
void registerWindows();

} // namespace articles
