#pragma once

#include "platform/lists/ListDescriptor.h"

namespace service {

// TfrmArticol_Operatii: the articles flagged as labour operations, edited in one grid.
platform::ListDescriptor operationsDescriptor();
// TfrmLucrare_service: the service works that orders name as requested or recommended work.
platform::ListDescriptor serviceWorksDescriptor();

} // namespace service
