/*
 * Builds the link of a public register page from a configurable host and a fixed path. Each host
 * comes from an environment variable and falls back to a built-in default.
 */
#include "RegisterPages.h"

namespace partners {

namespace {
QString host(const char* variable, const char* fallback) {
    const QString configured = qEnvironmentVariable(variable);
    // An empty variable counts as unset, so setting it to an empty value restores the default
    // host.
    return configured.isEmpty() ? QString(fallback) : configured;
}
} // namespace

QString registerPageUrl(RegisterPage page) {
    const QString anaf = host("RUVAZUR_ANAF_URL", "https://www.anaf.ro");
    switch (page) {
    case RegisterPage::CompanyInformation:
        return host("RUVAZUR_MFINANTE_URL", "https://www.mfinante.gov.ro") + "/agenticod.html";
    case RegisterPage::TradeRegister:
        return host("RUVAZUR_ONRC_URL", "https://portal.onrc.ro") + "/ONRCPortalWeb/ONRCPortal.portal";
    case RegisterPage::VatOnCollection:
        return anaf + "/IncasareTva/index.jsp";
    case RegisterPage::InactiveTaxpayers:
        return anaf + "/inactivi";
    case RegisterPage::SplitVat:
        return anaf + "/RegPlataDefalcataTVA/";
    case RegisterPage::VatIbans:
        return anaf + "/ContIBANTVA/";
    }
    return {};
}

} // namespace partners
