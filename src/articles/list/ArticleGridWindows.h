#pragma once

#include "platform/lists/ListDescriptor.h"

namespace articles {

// TfrmArticolUpdate: one article in a grid whose columns each issuer designs ("ArticolUpdate").
// The opener binds pArticol and shows it modally.
platform::ListDescriptor articleUpdateDescriptor();

// TfrmArticolC: a small picker of active articles in which new articles can be added, each
// starting from the editor's current article.
platform::ListDescriptor articlePickerDescriptor();

} // namespace articles
