#pragma once

#include "platform/lists/ListDescriptor.h"

namespace vehicles {

// A grid window of the vehicle registry: refreshed on show and on "Query", OK when used as a
// picker, the counter, the closing guard and the help page.
platform::ListDescriptor registryWindow(const QString& window, const QString& caption, const QString& sql,
                                        const QString& table, const QStringList& key, const QString& help);

// TfrmFisa_Auto: every vehicle card in one grid; the service orders' vehicle picker.
platform::ListDescriptor vehicleCardsDescriptor();
void registerCardWindows();

} // namespace vehicles
