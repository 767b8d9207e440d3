#pragma once

#include "platform/lists/ListDescriptor.h"

namespace articles {

// Where an article is and how it moved, read-only lists on the article list's current article:
// current stock by warehouse and custodian (TfrmUJ_Stoc_Curent), the stock situation per
// partner (TfrmUJ_SituatieTitlu_art), the stock card (TfrmUJ_FisaMag_art) and the receipts
// with what is left of each (TfrmArticolIntrari).
platform::ListDescriptor currentStockDescriptor();
platform::ListDescriptor stockSituationDescriptor();
platform::ListDescriptor stockCardDescriptor();
platform::ListDescriptor receiptsDescriptor();
// The stock of one warehouse, the estimate's picker of a material line (TfrmStoc_curent_ma):
// the caller sets `magazie` and opens the dataset, then reads `articol` and `um` on OK.
platform::ListDescriptor warehouseStockDescriptor();

} // namespace articles
