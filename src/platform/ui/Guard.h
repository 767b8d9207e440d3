#pragma once

#include <functional>

namespace platform {

// Runs code that Qt's event loop reached (a slot, a grid edit, a dataset hook, a picker): an
// exception goes no further, its text reaches the standard error box and the program goes on.
// False when the code threw.
bool guarded(const std::function<void()>& action);

} // namespace platform
