#pragma once

#include "platform/ui/Window.h"

#include <QVariantList>

class QCheckBox;
class QLineEdit;

namespace registry {

// The answer of the VAT-status service about one code, every value read-only, with the tick
// boxes that choose what goes into the partner. The boxes start ticked and keep the user's
// choice for the rest of the run; "Preluare" closes with OK.
class TfrmSplitANAF : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmSplitANAF(QWidget* parent = nullptr);

    // The digits sent and the values of entries 1 to 21 (readVatValues).
    void showAnswer(const QString& cui, const QVariantList& values);

    QCheckBox* takeName() const { return m_takeName; }
    QCheckBox* takeAddress() const { return m_takeAddress; }
    QCheckBox* takeVatPayer() const { return m_takeVatPayer; }
    // The text shown for an entry (1..21), or the digits for 0.
    QString shown(int entry) const;

private:
    QLineEdit* field(int entry, QWidget* parent);

    QList<QLineEdit*> m_fields; // by entry; [0] shows the digits sent
    QCheckBox* m_takeName;
    QCheckBox* m_takeAddress;
    QCheckBox* m_takeVatPayer;
    QCheckBox* m_vatPayer; // entry 4 as a check mark
};

} // namespace registry
