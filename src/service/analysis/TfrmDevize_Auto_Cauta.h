#pragma once

#include "platform/ui/Window.h"
#include "platform/widgets/DateBox.h"

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

namespace service {

// The estimate search window that "Devize Auto" shows: the estimates dated from a day on,
// a quick filter, and "Editeaza", which opens the chosen estimate in TfrmDevize_Auto.
class TfrmDevize_Auto_Cauta : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmDevize_Auto_Cauta(QWidget* parent = nullptr);

    // The picker's date before the first showing ("01.01.1900").
    static QDate placeholderDate() { return QDate(1900, 1, 1); }

    platform::Dataset* dataset() const { return m_ds; }
    platform::DataGrid* grid() const { return m_grid; }
    platform::DateBox* fromDate() const { return m_from; }
    QLineEdit* filterEdit() const { return m_filter; }
    QComboBox* filterColumn() const { return m_column; }
    QLabel* counterLabel() const { return m_counter; }

    // The search image: the list from the picker's date.
    void search();
    // "Editeaza": the current estimate (none when the list is empty) in the estimate window.
    void editeaza();

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    platform::Dataset* m_ds;
    platform::DataGrid* m_grid;
    platform::DateBox* m_from;
    QLineEdit* m_filter;
    QComboBox* m_column;
    QLabel* m_counter;
};

} // namespace service
