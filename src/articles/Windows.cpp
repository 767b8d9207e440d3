#include "Windows.h"

#include "editor/TfrmArticolForma.h"
#include "list/ArticleGridWindows.h"
#include "list/TfrmArticol.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "prices/PriceWindows.h"

namespace articles {

void registerWindows() {
    platform::WindowRegistry& registry = platform::windows();
    registry.registerWindow("TfrmArticolForma", [] { return new TfrmArticolForma; });
    registry.registerWindow("TfrmArticol", [] { return new TfrmArticol; });
    for (const platform::ListDescriptor& d :
         {articleUpdateDescriptor(), articlePickerDescriptor(), supplierPricesDescriptor(),
          partnerArticlesDescriptor(), supplierCatalogueDescriptor(), priceGroupsDescriptor(),
          priceHistoryDescriptor(), repricingDescriptor()})
        platform::registerList(d);
}

} // namespace articles
