#pragma once

#include <QString>

namespace platform {
class Dataset;
}

namespace registry {

// "ANAF V4" of the partner editor: asks the VAT-status service about the partner's fiscal code
// (`typedCode`, the text of the fiscal-code field), shows the answer in TfrmSplitANAF and, on
// "Preluare", writes the ticked values and the code into the partner row, saving it at once when
// the answer names a split-VAT start date. Every failure is shown, the busy cursor is restored
// and the row stays as it was.
void checkPartnerVatStatus(platform::Dataset& partner, const QString& typedCode);

} // namespace registry
