/*
 * A row widget that runs the interactive grid export on a model and can reopen the file that
 * export last wrote. Both clicks pass through platform::guarded, so a failing action goes to that
 * wrapper and does not escape the slot.
 */
#include "ExportBar.h"

#include "Tfrm_Export_Grid.h"
#include "platform/ui/Guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace core {

ExportBar::ExportBar(const QAbstractItemModel* grid, const QString& caption, QWidget* parent)
    : QWidget(parent), m_grid(grid) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_export = new QPushButton("E&xportGrid", this);
    m_open = new QPushButton("&Deschide", this);
    m_file = new QLabel(this);
    m_file->setObjectName("lastExport");
    m_file->setProperty("ruvazurBound", true); // a file name, not a caption to translate
    // With autoDefault off, neither button becomes the default button when it gets focus, so Enter
    // elsewhere does not start an export.
    for (QPushButton* b : {m_export, m_open})
        b->setAutoDefault(false);
    connect(m_export, &QPushButton::clicked, this, [this] { platform::guarded([this] { exportGrid(); }); });
    connect(m_open, &QPushButton::clicked, this, [this] { platform::guarded([this] { openLastExport(); }); });
    row->addWidget(m_export);
    row->addWidget(m_open);
    row->addWidget(new QLabel(caption, this));
    row->addWidget(m_file, 1);
}

void ExportBar::exportGrid() {
    const QString file = exportGridInteractively(m_grid);
    // An empty result leaves the remembered file and its label as they were.
    if (file.isEmpty())
        return;
    m_lastFile = file;
    m_file->setText(file);
}

void ExportBar::openLastExport() {
    openExportedFile(m_lastFile);
}

} // namespace core
