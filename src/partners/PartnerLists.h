#pragma once

#include "platform/lists/ListDescriptor.h"

namespace platform {
class ListWindow;
}

namespace partners {

// The partners' own code lists (price policies, sales-volume commissions, delivery modes, kinds
// of goods transfer), the commissions by days of delay and the legal-person correction.
QList<platform::ListDescriptor> partnerListDescriptors();

// The legal-person correction: "Cauta" proposes the partners of the period, "Modifica" clears
// the flag of the selected ones (after the user's yes).
void proposeLegalPersonCorrections(platform::ListWindow& w);
void correctSelectedLegalPersons(platform::ListWindow& w);

} // namespace partners
