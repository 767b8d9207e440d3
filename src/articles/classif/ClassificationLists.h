#pragma once

#include "platform/lists/ListDescriptor.h"

namespace articles {

// The article's classification lists (groups, VAT treatments, colours, brands, ...) and the two
// check lists of the article list's tools, each a member of the list family.
QList<platform::ListDescriptor> classificationDescriptors();

} // namespace articles
