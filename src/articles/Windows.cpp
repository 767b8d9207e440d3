#include "Windows.h"

#include "classif/ClassificationLists.h"
#include "costs/CostObjects.h"
#include "editor/TfrmArticolForma.h"
#include "list/ArticleGridWindows.h"
#include "list/TfrmArticol.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "prices/PriceWindows.h"
#include "satellites/ArticleSatellites.h"

namespace articles {

void registerWindows() {
    platform::WindowRegistry& registry = platform::windows();
    registry.registerWindow("TfrmArticolForma", [] { return new TfrmArticolForma; });
    registry.registerWindow("TfrmArticol", [] { return new TfrmArticol; });
    registry.registerWindow("TfrmArticolAlteInformatii", [] { return new TfrmArticolAlteInformatii; });
    for (const platform::ListDescriptor& d :
         QList<platform::ListDescriptor>{articleUpdateDescriptor(), articlePickerDescriptor(),
                                         supplierPricesDescriptor(), partnerArticlesDescriptor(),
                                         supplierCatalogueDescriptor(), priceGroupsDescriptor(),
                                         priceHistoryDescriptor(), repricingDescriptor()} +
             classificationDescriptors() + costObjectDescriptors() + satelliteDescriptors())
        platform::registerList(d);
}

} // namespace articles
