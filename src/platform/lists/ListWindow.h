#pragma once

#include "ListDescriptor.h"
#include "platform/ui/Picker.h"
#include "platform/ui/Window.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace platform {

class DataGrid;
class Dataset;
class RecordNavigator;

// A member of the list-window family, built from its descriptor: one table in an editable
// grid, a navigator, the traits of its descriptor and pickers per column. Doubles as a
// modal picker whose current row is the answer.
class ListWindow : public Window, public PickSource {
    Q_OBJECT
public:
    explicit ListWindow(const ListDescriptor& descriptor, QWidget* parent = nullptr);

    const ListDescriptor& descriptor() const { return m_desc; }
    Dataset* dataset() const { return m_ds; }
    DataGrid* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_navigator; }
    Dataset* pickDataset() override { return m_ds; }

    // The " Filtru " box (trait F).
    void setFilterText(const QString& text);
    void setFilterColumn(const QString& column);
    QLineEdit* filterEdit() const { return m_filterText; }
    QComboBox* filterColumnChoice() const { return m_filterColumn; }

    // "Query" / "QueryInactive": reopen on the active or the withdrawn rows.
    void query();
    void queryInactive();

    QLabel* counterLabel() const { return m_counter; }
    // Room for a member's own controls: above the grid and in the button bar.
    QVBoxLayout* topArea() const { return m_top; }
    QHBoxLayout* buttonBar() const { return m_buttons; }
    QPushButton* addButton(const QString& caption, std::function<void()> action);

protected:
    void onShow() override;

private:
    void buildFilterBox();
    void applyFilterBox();
    void arrangeColumns();
    void reopen(const QString& sql);

    ListDescriptor m_desc;
    Dataset* m_ds = nullptr;
    DataGrid* m_grid = nullptr;
    RecordNavigator* m_navigator = nullptr;
    QLineEdit* m_filterText = nullptr;
    QComboBox* m_filterColumn = nullptr;
    QLabel* m_counter = nullptr;
    QVBoxLayout* m_top = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    bool m_arranged = false;
};

// Registers the member under its class name in the window registry.
void registerList(const ListDescriptor& descriptor);

} // namespace platform
