#pragma once

#include "platform/ui/Window.h"
#include "platform/widgets/DateBox.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

namespace service {

// Every line of every estimate of a period, with vehicle, insurer and warranty data, grouped
// and summed at will, for export. The period goes into data_list, which view_devauto reads.
class TfrmAnaliza_DevAuto : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmAnaliza_DevAuto(QWidget* parent = nullptr);

    static constexpr const char* kGridName = "analiza_devize_auto";

    platform::Dataset* dataset() const { return m_ds; }
    platform::DataGrid* grid() const { return m_grid; }
    platform::DateBox* startDate() const { return m_start; }
    platform::DateBox* endDate() const { return m_end; }
    QLineEdit* filterEdit() const { return m_filter; }
    QComboBox* filterColumn() const { return m_column; }
    QLabel* lastExportLabel() const { return m_lastExport; }
    QPushButton* layoutButton() const { return m_layoutButton; }

    // The search image: the period into data_list, then the analysis list.
    void search();
    void exportGrid();
    void openLastExport();
    void gridLayouts();

protected:
    void onShow() override;

private:
    platform::Dataset* m_ds;
    platform::DataGrid* m_grid;
    platform::DateBox* m_start;
    platform::DateBox* m_end;
    QLineEdit* m_filter;
    QComboBox* m_column;
    QLabel* m_lastExport;
    QPushButton* m_layoutButton;
};

} // namespace service
