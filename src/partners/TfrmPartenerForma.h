#pragma once

#include "platform/ui/Picker.h"
#include "platform/ui/Window.h"

class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {
class Dataset;
class RecordNavigator;
} // namespace platform

namespace partners {

// The partner editor: one partner's row, its pickers, registry checks and public pages. It is
// also where every partner pick ends: after "Ok" in the partner list the chosen partner is the
// current row of dataset().
//
// Satellite windows (work points, contacts, bank accounts ...) are registered under their class
// names; a button shows only for a registered one. When shown they read the partner from this
// window's dataset; the turnover window opened from here finds the property "openedFrom" set to
// "TfrmPartenerForma".
class TfrmPartenerForma : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmPartenerForma(QWidget* parent = nullptr);

    platform::Dataset* dataset() const { return m_ds; }
    platform::RecordNavigator* navigator() const { return m_navigator; }
    QLineEdit* fiscalCodeEdit() const { return m_fiscalCode; }

    // Closes the row set and opens it on one partner (an empty name gives an empty set to insert
    // into). With `editable` the update mode is set first: changes are saved, or refused by the
    // dataset when the issuer may not add partners. False (reported) when it cannot open.
    bool load(const QString& partner);
    bool load(const QString& partner, bool editable);

    // The identity check of the current fiscal code, drawn normal or red; false when red.
    bool checkFiscalCode();
    bool fiscalCodeShownValid() const { return m_codeValid; }

    // "ANAF V4", "M.Finante" and the "ZELTO" label.
    void checkVatStatus();
    void ministryLookup();
    void checkVatOnCollection();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void buildDataset();
    QWidget* buildTop();
    QGroupBox* buildFiscal();
    QGroupBox* buildPartnerKinds();
    QGroupBox* buildAddress();
    QGroupBox* buildNewAddress();
    QWidget* buildChecks();
    QGroupBox* buildDefaults();
    QGroupBox* buildOtherInformation();
    QWidget* buildSatelliteButtons();
    QWidget* buildBottom();

    // A bound edit with a "..." that picks from `window` (shown only when it is registered).
    QWidget* picked(const QString& column, const QString& window, const platform::PickCopy& copy);
    void pickSalesAgent();
    void openTurnover();
    void afterSave();

    platform::Dataset* m_ds = nullptr;
    platform::RecordNavigator* m_navigator = nullptr;
    QLineEdit* m_fiscalCode = nullptr;
    bool m_codeValid = true;
    bool m_saving = false; // set before every save, read after it
};

} // namespace partners
