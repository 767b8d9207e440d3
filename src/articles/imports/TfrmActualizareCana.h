#pragma once

#include "platform/ui/Window.h"

class QComboBox;
class QSqlDatabase;

namespace platform {
class DataGrid;
class Dataset;
class LinkLabel;
class Sheet;
} // namespace platform

namespace articles {

// "Actualizare CANA": imports the official medicines price list (CANA) from a workbook into
// cana_medicamente and reprices the articles whose CNPM code it names.
class TfrmActualizareCana : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmActualizareCana(QWidget* parent = nullptr);

    // "Alege fisier EXCEL": a file, then its sheets in the choice.
    void chooseFile();
    // A sheet picked in the choice: its rows into cana_medicamente.
    void importSheet(const QString& sheet);
    // "Stergere" and "Actualizare preturi in Articole".
    void deleteRows();
    void updatePrices();

    bool importDone() const { return m_importDone; }
    QComboBox* sheetChoice() const { return m_sheets; }
    platform::Dataset* dataset() const { return m_ds; }
    platform::LinkLabel* link() const { return m_link; }

    // The columns the list must have, in order.
    static const QStringList& expectedColumns();

protected:
    void onShow() override;

private:
    void reread();
    void insertRows(const QSqlDatabase& db, const platform::Sheet& sheet);

    platform::Dataset* m_ds;
    platform::DataGrid* m_grid;
    QComboBox* m_sheets;
    platform::LinkLabel* m_link;
    QString m_file;
    bool m_importDone = false;
};

// The health ministry's page of the list (RUVAZUR_CANA_URL, or the ministry's site).
QString canaPageUrl();

} // namespace articles
