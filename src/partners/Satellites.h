#pragma once

#include "platform/lists/ListDescriptor.h"

namespace partners {

// The partner's own small tables, each in a list of the family that belongs to the partner
// editor's partner (work points, contacts, bank accounts, the company's accounts known to the
// partner, accounting accounts, FTP users, insolvency notes, turnover history), with the list
// of every work point and the account picker behind them.
QList<platform::ListDescriptor> satelliteDescriptors();

} // namespace partners
