#pragma once

#include "platform/lists/ListDescriptor.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace platform {
class DateBox;
class ListWindow;
} // namespace platform

namespace vehicles {

class OdometerChart;

// TfrmIstoricAuto's own controls above its grid: the vehicle, the filters (a work or part
// named in a visit, the period) and the odometer chart.
class HistoryPanel : public QWidget {
    Q_OBJECT
public:
    explicit HistoryPanel(platform::ListWindow& window);

    // The vehicle shown: the one its opener named (the window's "id_auto" property), else the
    // current card of TfrmFisa_Auto.
    QString vehicle() const;
    // The statement's parameters from the vehicle and the filters.
    void bind(platform::Dataset& ds) const;
    // Reads the vehicle's card and readings into the header and the chart.
    void showVehicle();
    // "Filtreaza": the visits again, under the filters as they are now.
    void applyFilter();
    // "Tipareste Istoric": the visits shown, on one page for the customer.
    void printForCustomer();

    QLineEdit* textFilter() const { return m_text; }
    platform::DateBox* fromDate() const { return m_from; }
    platform::DateBox* toDate() const { return m_to; }
    QLabel* vehicleLabel(const QString& column) const;
    OdometerChart* chart() const { return m_chart; }

private:
    platform::ListWindow& m_window;
    QLineEdit* m_text;
    platform::DateBox* m_from;
    platform::DateBox* m_to;
    OdometerChart* m_chart;
};

// TfrmIstoricAuto: every service order of one vehicle with its estimates, vouchers and
// invoices, newest visit first, a visit expanding to the lines of its documents.
platform::ListDescriptor vehicleHistoryDescriptor();
HistoryPanel* historyPanel(platform::ListWindow& window);

// Shows TfrmIstoricAuto on a vehicle (the card, an order, an estimate open it on theirs).
void showVehicleHistory(const QString& idAuto);

void registerHistoryWindows();

} // namespace vehicles
