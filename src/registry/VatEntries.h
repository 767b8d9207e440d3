#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace registry {

struct VatAnswer;

// One entry of the VAT-status answer: its text before the value and the member it comes from.
struct VatEntry {
    enum Kind { Text, Date, Bool };
    QString prefix;
    QString member;
    Kind kind = Text;
    bool normalised = false; // name and address
};

// The 22 entries, in their fixed order.
const QList<VatEntry>& vatEntries();

// Positions of the entries that the partner take-over reads.
enum VatEntryIndex {
    kVatCui = 0,
    kVatQueryDate = 1,
    kVatName = 2,
    kVatAddress = 3,
    kVatPayer = 4,
    kVatSplitStart = 19,
};

// An answer's entries as the partner editor reads them: for each of 1 to 21 the text after the
// entry's first colon, at most 100 characters; texts trimmed, dates as QDate (null when empty),
// booleans as bool. Index 0 stays empty. Throws AnafError for a date that is not a date.
QVariantList readVatValues(const VatAnswer& answer);

} // namespace registry
