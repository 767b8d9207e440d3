#pragma once

#include "platform/ui/ActionLabel.h"

namespace service {

using platform::ActionLabel;

} // namespace service
