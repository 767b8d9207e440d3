#pragma once

#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"

#include <QPointer>

class QButtonGroup;
class QLabel;
class QPushButton;

namespace platform {
class Dataset;
class RecordNavigator;
} // namespace platform

namespace core {

// The grid-layout window: the arrangements stored in grid_style under one grid name, edited
// in place, with "Salveaza" (the grid's current arrangement into the current row) and
// "Restaureaza" (the current row's arrangement onto the grid). The caller sets the grid name
// and the grid before showing it; the window keeps those of its last opener.
class TfrmGridStyle : public platform::Window {
    Q_OBJECT
public:
    enum class StyleFilter { Active, Inactive, All }; // " Filtru "

    explicit TfrmGridStyle(QWidget* parent = nullptr);

    void setGridName(const QString& name) { m_gridName = name; }
    QString gridName() const { return m_gridName; }
    void setGrid(platform::DataGrid* grid) { m_grid = grid; }
    platform::DataGrid* grid() const { return m_grid; }

    platform::Dataset* dataset() const { return m_ds; } // dsGrid_Style
    platform::DataGrid* stylesGrid() const { return m_styles; }
    platform::RecordNavigator* navigator() const { return m_navigator; }
    QLabel* gridNameLabel() const { return m_nameLabel; }

    void setStyleFilter(StyleFilter filter);
    StyleFilter styleFilter() const;

    // What showing does: reopens the arrangements of the grid name and shows the name.
    void reload();

    // "Salveaza" and "Restaureaza".
    void save();
    void restore();

    // The scratch file every store and restore goes through: "temp.ini" in the user's
    // documents folder.
    static QString scratchFile();

protected:
    void onShow() override;

private:
    void applyFilter();

    QString m_gridName;
    QPointer<platform::DataGrid> m_grid;
    platform::Dataset* m_ds = nullptr;
    platform::DataGrid* m_styles = nullptr;
    platform::RecordNavigator* m_navigator = nullptr;
    QLabel* m_nameLabel = nullptr;
    QButtonGroup* m_filter = nullptr;
    bool m_sized = false;
};

// Applies the issuer's latest arrangement for a grid name (the row of grid_style with the
// latest data_creare for the pair), as "Restaureaza" does. True when an arrangement was
// applied; false when the issuer has none (or its bytes are empty or broken: the grid keeps
// its design and a broken arrangement is reported), so that an opener can say so itself.
bool applyLatestGridStyle(platform::DataGrid* grid, const QString& gridName);

// Opens the layout window non-modally for a grid under a grid name.
void showGridStyle(platform::DataGrid* grid, const QString& gridName);

// Registers the window in the window registry.
void registerGridStyleWindow();

} // namespace core
