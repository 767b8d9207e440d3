/*
 * Registers the article module's windows. Five dialog classes are each registered under their
 * class name with a factory. Thirteen list windows are then registered from descriptors built by
 * functions in the included list, price and stock headers.
 */
#include "Windows.h"

#include "editor/TfrmArticolForma.h"
#include "imports/TfrmActualizareCana.h"
#include "imports/TfrmImportExcelCodLaProducator.h"
#include "labels/TfrmListareArticol_etichete_cod_bare.h"
#include "list/ArticleGridWindows.h"
#include "list/TfrmArticol.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "prices/PriceWindows.h"
#include "stock/StockViews.h"

namespace articles {

void registerWindows() {
    platform::WindowRegistry& registry = platform::windows();
    // Only the lambda is stored here; each call of it creates a new window with new.
    registry.registerWindow("TfrmArticolForma", [] { return new TfrmArticolForma; });
    registry.registerWindow("TfrmArticol", [] { return new TfrmArticol; });
    registry.registerWindow("TfrmImportExcelCodLaProducator",
                            [] { return new TfrmImportExcelCodLaProducator; });
    registry.registerWindow("TfrmActualizareCana", [] { return new TfrmActualizareCana; });
    registry.registerWindow("TfrmListareArticol_etichete_cod_bare",
                            [] { return new TfrmListareArticol_etichete_cod_bare; });
    // The descriptors are built into one initializer list, then passed to registerList one at a
    // time, in the order written.
    for (const platform::ListDescriptor& d :
         {articleUpdateDescriptor(), articlePickerDescriptor(), supplierPricesDescriptor(),
          partnerArticlesDescriptor(), supplierCatalogueDescriptor(), priceGroupsDescriptor(),
          priceHistoryDescriptor(), repricingDescriptor(), currentStockDescriptor(),
          stockSituationDescriptor(), stockCardDescriptor(), receiptsDescriptor(),
          warehouseStockDescriptor()})
        platform::registerList(d);
}

} // namespace articles
