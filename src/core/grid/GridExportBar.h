#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace platform {
class DataGrid;
}

namespace core {

// The export buttons of a list: "ExportGrid" (the export dialog on the grid), "Deschide" (the
// last exported file through the shell) and the file's name after "Ultimul fisier exportat:";
// with a layout name also the grid-layout window's button, first.
class GridExportBar : public QWidget {
    Q_OBJECT
public:
    GridExportBar(platform::DataGrid* grid, const QString& layoutName = {},
                  const QString& layoutCaption = "Salvare/Restaurare Mod Prezentare Grid",
                  QWidget* parent = nullptr);

    QPushButton* exportButton() const { return m_export; }
    QPushButton* openButton() const { return m_open; }
    QPushButton* layoutButton() const { return m_layout; } // nullptr without a layout name
    QLabel* lastExportLabel() const { return m_lastExport; }

    void exportGrid();
    void openLastExport();
    void gridLayouts();

private:
    platform::DataGrid* m_grid;
    QString m_layoutName;
    QPushButton* m_export;
    QPushButton* m_open;
    QPushButton* m_layout = nullptr;
    QLabel* m_lastExport;
};

} // namespace core
