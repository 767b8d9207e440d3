#pragma once

#include "platform/ui/Window.h"

class QLabel;

namespace platform {
class DataGrid;
class Dataset;
class RecordNavigator;
} // namespace platform

namespace service {

// The split of one estimate labour line over cost objects (working crews), beside the line's
// own value so the user can compare the two totals. Follows the estimate window's current
// labour line while it is shown.
class TfrmDoc_poz_det_manop : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmDoc_poz_det_manop(QWidget* parent = nullptr);

    // Ties the three datasets to the estimate's labour lines (and its header, for new splits).
    void bind(platform::Dataset* labourLines, platform::Dataset* header);

    platform::Dataset* dsSplits() const { return m_splits; }
    platform::Dataset* dsSplitTotal() const { return m_total; }
    platform::Dataset* dsLineValue() const { return m_line; }
    platform::DataGrid* grid() const { return m_grid; }
    QLabel* splitTotalLabel() const { return m_totalLabel; }
    QLabel* lineValueLabel() const { return m_lineLabel; }
    void pickCrew();

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void followLabourLines(bool follow);
    void showTotals();
    void rereadTotal();

    platform::Dataset* m_splits;
    platform::Dataset* m_total;
    platform::Dataset* m_line;
    platform::Dataset* m_header = nullptr;
    platform::Dataset* m_labour = nullptr;
    platform::DataGrid* m_grid;
    platform::RecordNavigator* m_nav;
    QLabel* m_totalLabel;
    QLabel* m_lineLabel;
};

} // namespace service
