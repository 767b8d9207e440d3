#pragma once

#include "platform/lists/ListDescriptor.h"

namespace articles {

// TfrmArticolPretLaFurn: the supplier prices of the editor's article, whose name the editor
// binds as the rows' "articol" parameter.
platform::ListDescriptor supplierPricesDescriptor();
// TfrmArticolPartener_articol: one partner's articles with client and supplier prices; the
// caller binds "partener". Its rows are the picker's answer.
platform::ListDescriptor partnerArticlesDescriptor();
// TfrmCatalog_pret_furn: the supplier price catalogue.
platform::ListDescriptor supplierCatalogueDescriptor();
// TfrmGrArticolPret: the price groups.
platform::ListDescriptor priceGroupsDescriptor();
// TfrmArticol_Istoric_Pret: the sale-price changes of the article named by the window's
// "articol" property.
platform::ListDescriptor priceHistoryDescriptor();
// Tfrmarticol_act_pret: repricing of the currency articles at new exchange rates.
platform::ListDescriptor repricingDescriptor();

} // namespace articles
