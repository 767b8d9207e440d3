#pragma once

#include "platform/lists/ListDescriptor.h"

namespace articles {

// The cost objects labour is charged to, their classes, groups and subgroups, and the fixed
// assets still in use that an object may stand for.
QList<platform::ListDescriptor> costObjectDescriptors();

} // namespace articles
