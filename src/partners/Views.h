#pragma once

#include "platform/lists/ListDescriptor.h"

namespace platform {
class ListWindow;
}

namespace partners {

// What the partner owes and is owed, its ledger and the products it received: read-only views
// of the partner the partner list names (the window's "partener" property), opened anew on it
// at every show, with export and print.
QList<platform::ListDescriptor> viewDescriptors();

// "Cauta" of the open documents: the reporting currency and rate are stored for the database's
// computed columns and the documents read again. False (with its message) when refused.
bool revalueOpenDocuments(platform::ListWindow& w, const QString& currency, const QString& rate);

} // namespace partners
