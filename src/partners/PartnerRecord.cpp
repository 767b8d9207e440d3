/*
 * Holds the rules for one partner row. They choose which fiscal-code check applies, fill a new
 * row's defaults, turn a blank code into NULL before a save, and run the supplier
 * VAT-on-collection check after one. identityCheckFor picks the check from the code, the country
 * and the legal-person flag. Both fiscalCodeIsValid and the after-save check go through it, and
 * the after-save check also reads the company's latest turnover row.
 */
#include "PartnerRecord.h"

#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/ui/UiServices.h"

#include <QSqlRecord>

namespace partners {

using platform::ui;

IdentityCheck identityCheckFor(const QString& codCci, const QVariant& tara, bool legalPerson) {
    // The prefix test is case-sensitive and comes before the country: code "RO123" with tara "DE"
    // still gets the company check.
    if (codCci.startsWith("RO"))
        return IdentityCheck::Company;
    // A null country falls through to the legal-person flag, so an unset tara counts as domestic.
    if (!tara.isNull() && platform::textOf(tara) != "RO")
        return IdentityCheck::Foreign;
    return legalPerson ? IdentityCheck::Company : IdentityCheck::Personal;
}

bool fiscalCodeIsValid(const platform::Dataset& partner) {
    // Before a code exists (closed or empty dataset, null code) the answer is valid, so nothing is
    // flagged.
    if (!partner.isOpen() || partner.isEmpty() || partner.isNull("cod_cci"))
        return true;
    const QString code = partner.value("cod_cci").toString();
    switch (
        identityCheckFor(code, partner.value("tara"), partner.value("da_nu_persoana_juridica").toBool())) {
    case IdentityCheck::Company:
        return core::routines::isValidCompanyCode(code);
    case IdentityCheck::Personal:
        return core::routines::isValidPersonalCode(code);
    case IdentityCheck::Foreign:
        break;
    }
    return true;
}

void setNewPartnerDefaults(platform::Dataset& partner) {
    partner.setValue("discontinued", false);
    partner.setValue("data_ins", ui().today());
    partner.setValue("moneda_default", "Lei");
}

void blankFiscalCodeToNull(platform::Dataset& partner) {
    // Only a non-null code made of whitespace is cleared: "   " becomes NULL, while " RO1 " keeps
    // its spaces.
    if (!partner.isNull("cod_cci") && partner.value("cod_cci").toString().trimmed().isEmpty())
        partner.setValue("cod_cci", QVariant());
}

std::optional<bool> companyAppliesVatOnCollection() {
    const QSqlRecord latest = core::sql::firstRow(
        core::dmZelto().conZELTO(),
        "select * from eu_cifra_afaceri where data_schimbare_plafon = (select max(data_schimbare_plafon) "
        "from eu_cifra_afaceri)");
    if (latest.isEmpty())
        return std::nullopt;
    return core::sql::boolValue(latest, "da_nu_tva_la_incasare");
}

void checkVatOnCollectionAfterSave(const platform::Dataset& partner) {
    try {
        // Non-suppliers and empty or invalid codes skip the check; a DbError thrown by
        // fiscalCodeIsValid lands in the handler below.
        if (partner.isEmpty() || partner.isNull("cod_cci") || !fiscalCodeIsValid(partner) ||
            !partner.value("da_nu_furnizor").toBool())
            return;
        const std::optional<bool> companyApplies = companyAppliesVatOnCollection();
        if (!companyApplies) {
            ui().warning(kNoCompanyTurnover);
            return;
        }
        if (*companyApplies)
            return;
        core::routines::checkVatOnCollection(partner.value("cod_cci").toString());
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

} // namespace partners
