/*
 * Declares the service-orders window, which is both a platform window and a pick source whose
 * picked dataset is the orders dataset. It holds six datasets (orders, requested works,
 * recommended works, customer parts, a print list and refused recommendations), the grids over
 * four of them, a navigator on the orders, and the search, filter-choice, counter and print
 * widgets. Every public accessor returns its stored pointer unchanged, so callers work on the live
 * objects and not on copies. The private helpers build datasets and titled grid panels and filter
 * the list; query() and printOrder() are the two actions open to callers.
 */
#pragma once

#include "platform/ui/Picker.h"
#include "platform/ui/Window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace platform {
class DataGrid;
class Dataset;
class RecordNavigator;
} // namespace platform

namespace service {

// The service orders ("Comenzi"): every order with the works the customer asked for, the
// works the shop recommends and the parts the customer brought; prints an order. It is the
// estimate's order picker: on OK the current order is the answer.
class TfrmCom_int_Service : public platform::Window, public platform::PickSource {
    Q_OBJECT
public:
    explicit TfrmCom_int_Service(QWidget* parent = nullptr);

    // Returns the same pointer as orders(), so a pick and the accessor always see one dataset, and
    // whatever row is current there is what a pick reads.
    platform::Dataset* pickDataset() override { return m_orders; }

    platform::Dataset* orders() const { return m_orders; }
    platform::Dataset* requestedWorks() const { return m_requested; }
    platform::Dataset* recommendedWorks() const { return m_recommended; }
    platform::Dataset* customerParts() const { return m_parts; }
    platform::Dataset* printList() const { return m_printList; }
    platform::Dataset* refusedRecommendations() const { return m_refused; }

    platform::DataGrid* ordersGrid() const { return m_ordersGrid; }
    platform::DataGrid* requestedGrid() const { return m_requestedGrid; }
    platform::DataGrid* recommendedGrid() const { return m_recommendedGrid; }
    platform::DataGrid* partsGrid() const { return m_partsGrid; }
    platform::RecordNavigator* ordersNavigator() const { return m_ordersNavigator; }

    QLineEdit* searchEdit() const { return m_search; }
    QComboBox* searchColumn() const { return m_searchColumn; }
    QRadioButton* allOrdersChoice() const { return m_all; }
    QRadioButton* openOrdersChoice() const { return m_open; }
    QLabel* counterLabel() const { return m_counter; }
    QToolButton* printImage() const { return m_print; }

    // "Query": re-queries the orders.
    void query();
    // The print image ("Print Comanda").
    void printOrder();

protected:
    // Protected override of the platform window's show hook, called by the base rather than by
    // users of the window.
    void onShow() override;

private:
    platform::Dataset* listDataset(const QString& table);
    // Takes the address of a grid pointer, so the helper can write the grid it builds back into
    // one of the m_*Grid fields.
    QWidget* listPanel(const QString& title, platform::Dataset* ds, platform::DataGrid** grid,
                       const QStringList& columns);
    void applyFilter();
    bool anyEditing() const;

    // Every pointer below starts null through its initializer, and the accessors above hand back
    // null until the pointer is assigned.
    platform::Dataset* m_orders = nullptr;
    platform::Dataset* m_requested = nullptr;
    platform::Dataset* m_recommended = nullptr;
    platform::Dataset* m_parts = nullptr;
    platform::Dataset* m_printList = nullptr;
    platform::Dataset* m_refused = nullptr;

    platform::DataGrid* m_ordersGrid = nullptr;
    platform::DataGrid* m_requestedGrid = nullptr;
    platform::DataGrid* m_recommendedGrid = nullptr;
    platform::DataGrid* m_partsGrid = nullptr;
    platform::RecordNavigator* m_ordersNavigator = nullptr;

    QLineEdit* m_search = nullptr;
    QComboBox* m_searchColumn = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_open = nullptr;
    QLabel* m_counter = nullptr;
    QToolButton* m_print = nullptr;
};

} // namespace service
