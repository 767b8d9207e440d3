#pragma once

#include "platform/lists/ListDescriptor.h"
#include "platform/widgets/DateBox.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace platform {
class ListWindow;
}

namespace company {

// The currency list "Moneda" (the currency picker of the whole system) with the national
// bank's rate import, and the rate history "Curs" of one currency.
platform::ListDescriptor currencyListDescriptor();
platform::ListDescriptor rateHistoryDescriptor();
void registerCurrencyWindows();

// The currency list's own controls: the "Data Curs" date, "Preluare Curs BNR", "Curs" and
// the progress of a running import.
class RateImportPanel : public QWidget {
    Q_OBJECT
public:
    explicit RateImportPanel(platform::ListWindow& window);

    platform::DateBox* dateEdit() const { return m_date; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* ratesButton() const { return m_rates; }
    QProgressBar* progressBar() const { return m_progress; }
    QLabel* progressLabel() const { return m_progressText; }
    bool isImporting() const { return m_importing; }

    // "Preluare Curs BNR": the rates valid on the chosen date, from the national bank's file.
    void importRates();
    // "Curs": the rate history of the current currency, not modal.
    void showRates();

private:
    void setImporting(bool on);

    platform::ListWindow& m_window;
    QWidget* m_controls = nullptr;
    platform::DateBox* m_date = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_rates = nullptr;
    QWidget* m_progressRow = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    bool m_importing = false;
};

} // namespace company
