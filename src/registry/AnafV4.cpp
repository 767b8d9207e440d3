/*
 * checkPartnerVatStatus first makes sure the partner row has a fiscal code, then asks the
 * VAT-status service through askService and shows the answer in the TfrmSplitANAF window. Only
 * when that window is accepted does it call takeOver, which writes the ticked values into the row.
 * Errors from reading the answer or from the database are caught in one place and shown.
 */
#include "AnafV4.h"

#include "TfrmSplitANAF.h"
#include "VatEntries.h"
#include "VerificareAnaf.h"
#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QDate>

namespace registry {

namespace {

using platform::ui;

// The service's answer read for the take-over; nothing when it was refused (already shown).
struct Findings {
    QString cui;
    QVariantList values;
};

std::optional<Findings> askService(const QString& typedCode) {
    platform::BusyCursor busy;
    // The code as it goes back into the partner is the digits sent, without a stray dash or blank.
    const QString cui = fiscalCodeDigits(core::routines::splitFiscalAttribute(typedCode.toUpper()).code);
    const VatAnswer answer = proc_VerificareANAF(cui, ui().today());
    // Any status other than the exact text SUCCESS is shown and ends the check.
    if (answer.status != "SUCCESS") {
        ui().error("err.apel getMFinanteInformation=" + answer.status);
        return std::nullopt;
    }
    return Findings{cui, readVatValues(answer)};
}

void takeOver(platform::Dataset& partner, const TfrmSplitANAF& window, const Findings& f) {
    platform::BusyCursor busy;
    // Checked before edit is called, so a missing name leaves the row untouched.
    if (window.takeName()->isChecked() && f.values.value(kVatName).toString().isEmpty()) {
        ui().error("(proc_VerificareANAF) - Raspunsul ANAF nu contine denumirea.");
        return;
    }
    // An edit already in progress is continued rather than started again.
    if (!partner.isEditing() && !partner.edit())
        return; // the dataset said why
    const bool payer = f.values.value(kVatPayer).toBool();
    if (window.takeName()->isChecked())
        partner.setValue("partener", f.values.value(kVatName).toString().left(100));
    if (window.takeAddress()->isChecked()) {
        const QString address = f.values.value(kVatAddress).toString();
        // The short field takes only the first 100 characters; adr_adresa gets the whole address.
        partner.setValue("adresa", address.left(100));
        partner.setValue("adr_adresa", address);
    }
    if (window.takeVatPayer()->isChecked())
        partner.setValue("da_nu_platitor_tva", payer);
    // Written whether or not a box is ticked: for a payer, digits 123456 become RO123456.
    partner.setValue("cod_cci", payer ? "RO" + f.cui : f.cui);
    // Without a split-VAT start date the row is left in edit, to be posted or cancelled by the
    // user.
    if (!f.values.value(kVatSplitStart).toDate().isNull())
        partner.post();
}

} // namespace

void checkPartnerVatStatus(platform::Dataset& partner, const QString& typedCode) {
    try {
        // The row's own cod_cci must be set, even though typedCode is what gets sent.
        if (!partner.isOpen() || partner.isEmpty() || partner.isNull("cod_cci")) {
            ui().warning("Completati CUI-ul!");
            return;
        }
        const std::optional<Findings> findings = askService(typedCode);
        if (!findings)
            return;
        auto* window = platform::windows().get<TfrmSplitANAF>("TfrmSplitANAF");
        window->showAnswer(findings->cui, findings->values);
        if (ui().execModal(window) != QDialog::Accepted)
            return;
        takeOver(partner, *window, *findings);
    } catch (const AnafError& e) {
        ui().error(e.text());
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

} // namespace registry
