#pragma once

#include "platform/lists/ListWindow.h"
#include "report/RowSource.h"

namespace articles {

// Shelf and barcode labels for many articles at once: the articles with a barcode, ticked in
// the window's own rows (never written), printed through the local report project
// Rv_Etichete.rav over an in-memory label table.
class TfrmListareArticol_etichete_cod_bare : public platform::ListWindow {
    Q_OBJECT
public:
    explicit TfrmListareArticol_etichete_cod_bare(QWidget* parent = nullptr);

    // "Listeaza Eticheta" (report "Eticheta") and "Listeaza CB" (report CodBareLista).
    void printLabels(const QString& reportName);
    // id, articol, cod_bare, pret, pret_cu_tva, um: nr_perechi rows per ticked article, their
    // ids from 1 for each article.
    const report::MemoryTable& labelTable() const { return m_labels; }

private:
    void fillLabels();

    report::MemoryTable m_labels;
};

} // namespace articles
