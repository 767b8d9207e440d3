#pragma once

#include <QWidget>

class QAbstractItemModel;
class QLabel;
class QPushButton;

namespace core {

// "E&xportGrid" (the grid-export window on a grid), "&Deschide" (the last exported file through
// the shell, nothing before the first export) and the file's name after a caption.
class ExportBar : public QWidget {
    Q_OBJECT
public:
    ExportBar(const QAbstractItemModel* grid, const QString& caption, QWidget* parent);

    void exportGrid();
    void openLastExport();
    QString lastFile() const { return m_lastFile; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* openButton() const { return m_open; }

private:
    const QAbstractItemModel* m_grid;
    QString m_lastFile;
    QPushButton* m_export;
    QPushButton* m_open;
    QLabel* m_file;
};

} // namespace core
