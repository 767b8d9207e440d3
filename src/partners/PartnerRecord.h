#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Dataset;
}

namespace partners {

// Which check a fiscal code gets: a company's fiscal code, a person's numeric code, or none
// (a foreign partner's code counts as valid).
enum class IdentityCheck { Company, Personal, Foreign };

// "RO" first (upper case): company; a country other than "RO": none; otherwise the legal-person
// flag decides.
IdentityCheck identityCheckFor(const QString& codCci, const QVariant& tara, bool legalPerson);

// The check of the row's current fiscal code, asked of the database each time. An empty code
// has nothing wrong to show. Throws core::DbError.
bool fiscalCodeIsValid(const platform::Dataset& partner);

// A new partner: active, added today, in "Lei".
void setNewPartnerDefaults(platform::Dataset& partner);
// Before a save: a fiscal code of blanks only is stored as NULL.
void blankFiscalCodeToNull(platform::Dataset& partner);

// After every save: the suite's check of a supplier's VAT on collection, when the code is valid
// and the company does not apply VAT on collection itself. Shows its messages and errors.
void checkVatOnCollectionAfterSave(const platform::Dataset& partner);

// The company's latest turnover row says it applies VAT on collection; nothing when the
// company has no turnover history. Throws core::DbError.
std::optional<bool> companyAppliesVatOnCollection();

// The warning when the company has no turnover history.
inline const char* const kNoCompanyTurnover = "Atentie, eu_cifra_afaceri necompletata!";

} // namespace partners
