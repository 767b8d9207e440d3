#pragma once

namespace service {

// The estimate windows: search, editor, labour-line split, follow-up dialogs and analysis.
void registerEstimateWindows();

} // namespace service
