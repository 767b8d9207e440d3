/*
 * A bar for a list window's grid that starts the interactive export, reopens the last exported
 * file and, when it has a layout name, opens the grid-style window. One helper builds every button
 * and runs its member action through platform::guarded. The last file is kept only as the label's
 * text, so opening reads it back from the label. addExportAndPrint adds a print button and this
 * bar to a ListWindow and gives the bar's buttons accelerator captions.
 */
#include "GridExportBar.h"

#include "GridPrinting.h"
#include "TfrmGridStyle.h"
#include "Tfrm_Export_Grid.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace core {

GridExportBar::GridExportBar(platform::DataGrid* grid, const QString& layoutName,
                             const QString& layoutCaption, QWidget* parent)
    : QWidget(parent), m_grid(grid), m_layoutName(layoutName) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The member-function pointer lets every button share the same guarded call path.
    const auto button = [this, row](const QString& caption, void (GridExportBar::*action)()) {
        auto* b = new QPushButton(caption, this);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this,
                [this, action] { platform::guarded([this, action] { (this->*action)(); }); });
        row->addWidget(b);
        return b;
    };
    // The layout button is created first, so it sits leftmost, and only for a non-empty layout
    // name; otherwise m_layout stays nullptr.
    if (!layoutName.isEmpty())
        m_layout = button(layoutCaption, &GridExportBar::gridLayouts);
    m_export = button("ExportGrid", &GridExportBar::exportGrid);
    m_open = button("Deschide", &GridExportBar::openLastExport);
    row->addWidget(new QLabel("Ultimul fisier exportat:", this));
    m_lastExport = new QLabel(this);
    m_lastExport->setObjectName("lastExport");
    platform::markAsData(m_lastExport);
    m_lastExport->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_lastExport, 1);
}

void GridExportBar::exportGrid() {
    const QString file = exportGridInteractively(m_grid);
    if (!file.isEmpty())
        m_lastExport->setText(file);
}

void GridExportBar::openLastExport() {
    openExportedFile(m_lastExport->text());
}

void GridExportBar::gridLayouts() {
    showGridStyle(m_grid, m_layoutName);
}

GridExportBar* addExportAndPrint(platform::ListWindow& w) {
    w.addButton("Print", [&w] { printGrid(*w.grid(), w.windowTitle()); });
    auto* bar = new GridExportBar(w.grid(), {}, {}, &w);
    bar->exportButton()->setText("E&xportGrid");
    bar->openButton()->setText("&Deschide");
    w.addBarWidget(bar);
    return bar;
}

} // namespace core
