#pragma once

#include "platform/lists/ListDescriptor.h"

namespace service {

// TfrmTarif_Asigurator: one labour tariff per insurer, operation type and labour-price group.
platform::ListDescriptor tariffDescriptor();

} // namespace service
