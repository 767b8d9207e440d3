#pragma once

#include <QDate>
#include <QString>

namespace platform {
class Dataset;
}

namespace vehicles {

// What the customer takes home: the vehicle and its visits, newest first, on one A4 page
// (report project Rv_Istoric_Auto.rav). The rows are those the history shows, its filters
// applied.
struct HistoryPrintRequest {
    QString idAuto;
    platform::Dataset* lines = nullptr;
    QDate from, to;
    QString text; // the work or part filtered on, empty for all
};

// Whole visits are kept, newest first, while the page holds them; a visit alone too long for
// the page is cut at the last line that fits. What is left out is named in a note at the end
// of the page, so the customer knows the sheet is not the whole history.
void printHistory(const HistoryPrintRequest& request);

} // namespace vehicles
