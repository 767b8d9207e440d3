#pragma once

#include "ListDescriptor.h"
#include "platform/ui/Picker.h"
#include "platform/ui/Window.h"

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace platform {

class DataGrid;
class FilterBox;
class Dataset;
class LinkLabel;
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
    // The rows under the grid (a member with a detail), nullptr otherwise.
    Dataset* detailDataset() const { return m_detail; }
    DataGrid* detailGrid() const { return m_detailGrid; }

    // The " Filtru " box (trait F).
    void setFilterText(const QString& text);
    void setFilterColumn(const QString& column);
    QLineEdit* filterEdit() const { return m_filterText; }
    QComboBox* filterColumnChoice() const { return m_filterColumn; }

    // A titled search box above the grid: what is typed keeps the rows whose `column` is like
    // the text followed by "%" (wildcards typed by the user stay wildcards). It gets the focus
    // on show when the window has no " Filtru " box.
    QLineEdit* addSearchBox(const QString& caption, const QString& column,
                            Qt::CaseSensitivity cs = Qt::CaseSensitive);
    QLineEdit* searchEdit() const { return m_searchText; }

    // "Query" / "QueryInactive": reopen on the active or the withdrawn rows.
    void query();
    void queryInactive();
    // Reopens on another statement or other parameters (a member's own search) once a pending
    // row is saved; false when it could not be saved or the statement failed.
    bool runStatement(const QString& sql, const QVariantMap& params = {});

    QLabel* counterLabel() const { return m_counter; }
    QPushButton* okButton() const { return m_ok; }
    // Room for a member's own controls: above the grid and in the button bar.
    QVBoxLayout* topArea() const { return m_top; }
    QHBoxLayout* buttonBar() const { return m_buttons; }
    // A button at the left of the button bar, after the family's own.
    QPushButton* addButton(const QString& caption, std::function<void()> action);
    // A member's own widget in the same place (an export bar).
    void addBarWidget(QWidget* widget);
    // A clickable caption beside "Ok" that opens `address` through the shell.
    LinkLabel* addLink(const QString& caption, const QString& address);
    // A page of the member's own beside the list, as a tab; the first one puts the list, with its
    // buttons, on a page of its own named `listCaption`.
    void addPage(const QString& caption, QWidget* page, const QString& listCaption);
    QTabWidget* pages() const { return m_pages; }

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;
    // Shows the descriptor's columns in their order, once the dataset first has its columns.
    void arrangeColumns();

private:
    void buildFilterBox();
    void buildDetail(QVBoxLayout* layout);
    void installSaveHooks();
    bool treeAllows(Dataset& ds);
    Dataset* ownerDataset();
    void openOnOwner();
    void fitColumns();
    void reopen(const QString& sql);

    ListDescriptor m_desc;
    Dataset* m_ds = nullptr;
    DataGrid* m_grid = nullptr;
    Dataset* m_detail = nullptr;
    DataGrid* m_detailGrid = nullptr;
    RecordNavigator* m_navigator = nullptr;
    FilterBox* m_filterBox = nullptr;
    QLineEdit* m_filterText = nullptr;
    QComboBox* m_filterColumn = nullptr;
    QLineEdit* m_searchText = nullptr;
    QLabel* m_counter = nullptr;
    QPushButton* m_ok = nullptr;
    QVBoxLayout* m_top = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    QHBoxLayout* m_leftButtons = nullptr;
    QHBoxLayout* m_links = nullptr;
    QTabWidget* m_pages = nullptr;
    bool m_arranged = false;
    bool m_dsWasOpen = false;
    bool m_readSinceHidden = false; // the rows were read (opened, refreshed) since the last hide
};

// Registers the member under its class name in the window registry.
void registerList(const ListDescriptor& descriptor);

} // namespace platform
