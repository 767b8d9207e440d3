#include "ListingParameters.h"

#include "platform/data/Dataset.h"

namespace core {

bool storeListingParameters(const QString& connection, const QVariantMap& values) {
    platform::Dataset row(connection);
    row.setSql("select *  from data_list");
    row.setUpdateTable("data_list", {}); // the table has no key: its one row is named by its values
    if (!row.open() || !(row.isEmpty() ? row.append() : row.edit()))
        return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (!row.setValue(it.key(), it.value()))
            return false;
    return row.post();
}

} // namespace core
