#pragma once

#include <QString>

namespace partners {

// The public register pages linked from the partner editor. Their hosts are configuration
// (environment variables, defaulting to the public addresses); the paths are fixed.
enum class RegisterPage {
    CompanyInformation, // finance ministry, RUVAZUR_MFINANTE_URL
    TradeRegister,      // trade register portal, RUVAZUR_ONRC_URL
    VatOnCollection,    // tax authority (RUVAZUR_ANAF_URL, also for the four below)
    InactiveTaxpayers,
    SplitVat,
    VatIbans,
};

QString registerPageUrl(RegisterPage page);

} // namespace partners
