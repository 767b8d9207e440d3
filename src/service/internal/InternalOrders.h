#pragma once

#include "platform/lists/ListDescriptor.h"

namespace platform {
class ListWindow;
}

namespace service {

class OrderSearch;

// The internal orders ("TfrmCom_int"), the suite's general cost and work orders, with their
// parent-order picker, order groups, booking to-do list and its operation types, and the
// destination correction. Members of the list-window family; the order list is also the
// internal-order picker of other windows (on OK its current order is the answer).
QList<platform::ListDescriptor> internalOrderDescriptors();
void registerInternalOrderWindows();

// The search of an internal-order window (TfrmCom_int, TfrmCom_int_sup).
OrderSearch* orderSearch(platform::ListWindow& window);
// Runs the window's search now.
void searchOrders(platform::ListWindow& window);

// "ToDoList AgTurismRezervare": the booking to-do list of the order list's current order.
void showBookingToDoList();

// "Corectii Destinatii": fills temp_cordest with the orders' distinct destinations and shows
// the correction window. Refused while another workstation is correcting.
void correctDestinations();
// "Corecteaza" of the correction window: writes the corrected destinations into the orders in
// one statement and closes the window; false (window open, nothing written) on refusal.
bool applyDestinationCorrections(platform::ListWindow& window);

// Shown when another session holds the correction.
inline const char* const kCorrectionBusy =
    "Corectia destinatiilor este deschisa pe alta statie. Incercati din nou dupa ce se inchide acolo.";

} // namespace service
