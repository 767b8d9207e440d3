#pragma once

#include "GridExport.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"

#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

namespace core {

// The grid export dialog: the format, whether groups are written expanded, and the file.
// It closes with OK only after a successful export; fileName() then names the written file.
class Tfrm_Export_Grid : public platform::Window {
    Q_OBJECT
public:
    explicit Tfrm_Export_Grid(QWidget* parent = nullptr);

    void setGrid(const platform::DataGrid* grid) { m_grid = grid; }
    QString fileName() const { return m_fileName; }
    void setFormat(ExportFormat format);
    ExportFormat format() const;
    void setExpanded(bool expanded);

    // "E&xporta"
    void exportGrid();

    // The folder named by the environment variable "Temp" (or the system's temporary folder).
    static QString tempFolder();

private:
    QPointer<const platform::DataGrid> m_grid;
    QString m_fileName;
    QButtonGroup* m_formats = nullptr;
    QCheckBox* m_expanded = nullptr;
    QPushButton* m_export = nullptr;
    QLabel* m_panel = nullptr;
};

// Shows the export dialog modally for a grid; returns the written file's name, or an empty
// text when nothing was exported.
QString exportGridInteractively(const platform::DataGrid* grid);

// "Deschide": opens the last exported file with the shell; nothing when there is none.
// Returns the error text of a failed shell call (also shown as an error), empty otherwise.
QString openExportedFile(const QString& fileName);

// Registers the dialog in the window registry.
void registerExportWindow();

} // namespace core
