#pragma once

namespace efactura {

// Registers the e-invoice windows under their class names.
void registerWindows();

} // namespace efactura
