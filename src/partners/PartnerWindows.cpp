/*
 * Helpers shared by the partner list windows. One describes how a satellite list is tied to the
 * editor's partner; the others add the export bar and a print button to a window's button bar.
 */
#include "PartnerWindows.h"

#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "platform/lists/ListWindow.h"

#include <QPushButton>

namespace partners {

platform::ListOwner editorPartner(const QString& param, bool follow) {
    return {kEditorWindow, kEditorDataset, {{param, "partener"}}, {{"partener", "partener"}}, follow};
}

core::GridExportBar* addExportBar(platform::ListWindow& w) {
    auto* bar = new core::GridExportBar(w.grid(), {}, {}, &w);
    bar->exportButton()->setText("E&xportGrid");
    bar->openButton()->setText("&Deschide");
    w.addBarWidget(bar);
    return bar;
}

void addExportAndPrint(platform::ListWindow& w) {
    w.addButton("Print", [&w] { core::printGrid(*w.grid(), w.windowTitle()); });
    addExportBar(w);
}

} // namespace partners
