#pragma once

#include <QString>
#include <QVariantMap>

namespace core {

// Puts values into the one row of data_list, the listing parameters that the database's views
// read (the analysis period, the reporting currency and rate): the row is read with
// "select *  from data_list" on the given connection, put in edit (a new row when the table is
// empty), given the values and saved. False when the save was refused; the reason was shown.
bool storeListingParameters(const QString& connection, const QVariantMap& values);

} // namespace core
