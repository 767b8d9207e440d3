/*
 * Holds the fixed table of the 22 answer entries and turns a VatAnswer's raw entry texts into
 * typed values, each by its entry's kind. Positions in the result match positions in the table and
 * in VatEntryIndex.
 */
#include "VatEntries.h"

#include "VerificareAnaf.h"

#include <QDate>

namespace registry {

const QList<VatEntry>& vatEntries() {
    using E = VatEntry;
    // A function-local static, built once on the first call and then shared by reference.
    static const QList<VatEntry> entries{
        {"cui: ", "cui", E::Text},
        {"data: ", "data", E::Date},
        {"denumire: ", "denumire", E::Text, true},
        {"adresa: ", "adresa", E::Text, true},
        {"scpTVA:", "scpTVA", E::Bool},
        {"data_inceput_ScpTVA:", "data_inceput_ScpTVA", E::Date},
        {"data_sfarsit_ScpTVA:", "data_sfarsit_ScpTVA", E::Date},
        {"data_anul_imp_ScpTVA:", "data_anul_imp_ScpTVA", E::Date},
        {"mesaj_ScpTVA:", "mesaj_ScpTVA", E::Text},
        {"dataInceputTvaInc:", "dataInceputTvaInc", E::Date},
        {"dataSfarsitTvaInc:", "dataSfarsitTvaInc", E::Date},
        {"dataActualizareTvaInc:", "dataActualizareTvaInc", E::Date},
        {"tipActTvaInc:", "tipActTvaInc", E::Text},
        {"statusTvaIncasare:", "statusTvaIncasare", E::Bool},
        {"dataInactivare:", "dataInactivare", E::Date},
        {"dataReactivare:", "dataReactivare", E::Date},
        {"dataPublicare:", "dataPublicare", E::Date},
        {"dataRadiere:", "dataRadiere", E::Date},
        {"statusInactivi:", "statusInactivi", E::Bool},
        {"dataInceputSplitTVA:", "dataInceputSplitTVA", E::Date},
        {"dataAnulareSplitTVA:", "dataAnulareSplitTVA", E::Date},
        {"statusSplitTVA:", "statusSplitTVA", E::Bool},
    };
    return entries;
}

namespace {

// "yyyy-mm-dd" read by position, as the service writes it; anything else is refused.
QDate dateOf(const QString& text, const QString& member) {
    if (text.isEmpty())
        return {};
    bool y = false, m = false, d = false;
    // The digits are taken by position (characters 0–3, 5–6 and 8–9); the separator characters are
    // never checked.
    const QDate date(text.mid(0, 4).toInt(&y), text.mid(5, 2).toInt(&m), text.mid(8, 2).toInt(&d));
    // A part that is not a number, or an impossible day such as month 13, throws instead of giving
    // a null date.
    if (!y || !m || !d || !date.isValid())
        throw AnafError("(proc_VerificareANAF) - Data invalida in raspunsul ANAF: " + member + " = " + text);
    return date;
}

} // namespace

QVariantList readVatValues(const VatAnswer& answer) {
    const QList<VatEntry>& entries = vatEntries();
    // Slot 0 holds an empty string, so each later value sits at its own entry's index.
    QVariantList values{QString()};
    for (int i = 1; i < entries.size(); ++i) {
        // An entry missing from the answer reads as empty text.
        const QString entry = answer.entries.value(i);
        // With no colon, indexOf gives -1, so the text is taken from its start.
        const QString value = entry.mid(entry.indexOf(':') + 1, 100);
        switch (entries[i].kind) {
        case VatEntry::Bool:
            // Compared before trimming, so only the exact text True right after the colon counts
            // as true.
            values << (value == "True");
            break;
        case VatEntry::Date:
            values << dateOf(value.trimmed(), entries[i].member);
            break;
        case VatEntry::Text:
            values << value.trimmed();
            break;
        }
    }
    return values;
}

} // namespace registry
