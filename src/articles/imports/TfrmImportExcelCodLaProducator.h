#pragma once

#include "platform/spreadsheet/SheetModel.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/Window.h"

#include <optional>

class QTableView;

namespace articles {

// "Actualizare cod la producator": loads a workbook's active sheet into the scratch table
// a_upd_codp (one text column per header, filled by PostgreSQL's bulk copy) and then sets the
// producer codes of the articles it names.
class TfrmImportExcelCodLaProducator : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmImportExcelCodLaProducator(QWidget* parent = nullptr);

    // "Importa Fisier Excel" and "Update cod_la_producator".
    void importFile();
    void updateCodes();

    QTableView* view() const { return m_view; }
    const platform::Sheet& sheet() const { return m_book.sheet(); }

private:
    bool importChosen(const QString& path);
    void discardTable();
    // The sheet's headers made into column names and written back into their cells; nullopt,
    // after saying why, when a name is missing, repeated or unusable.
    std::optional<QStringList> columnNamesFromHeaders();
    void load(const QStringList& columns);

    platform::Workbook m_book;
    platform::SheetModel m_model;
    QTableView* m_view;
};

// A header made into a column name: blanks and commas become "_", "-", "(", ")" and "%" go,
// and the rest is lower-cased ("Cod-Art" -> "codart", "Pret (%)" -> "pret_").
QString columnNameOf(const QString& header);

} // namespace articles
