#pragma once

#include "platform/lists/ListWindow.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace core {
class GridExportBar;
}

namespace partners {

class TfrmPartenerForma;

// The partner list and the partner picker of the whole program. It stays empty until a search
// or "Query". "Ok" loads the chosen partner into the partner editor's row, which is what a
// caller reads (pickDataset()). The caller's role word shows in a label.
//
// The windows of the " Meniu Alte Functiuni" menu are offered once registered; each finds the
// selected partner's name in its property "partener" when shown.
class TfrmPartener : public platform::ListWindow {
    Q_OBJECT
public:
    enum class Position { Inceput, Mijloc, Sfarsit };

    explicit TfrmPartener(QWidget* parent = nullptr);

    platform::Dataset* pickDataset() override;
    platform::Dataset* listDataset() override { return dataset(); }
    void setPickRole(const QString& role) override;

    // " Cauta ": the typed text at the chosen position of the chosen column, among the active or
    // the discontinued partners, in any letter case; % and _ typed are wildcards.
    void search();
    void setSearch(const QString& text, Position position = Position::Inceput,
                   const QString& column = "partener", bool discontinued = false);
    // " Filtru ": the loaded rows whose name contains the text, in any letter case.
    void setFilter(const QString& text);
    // "Detaliu/Adaugare": the editor on the selected partner (or on none, to add one).
    void openEditor();
    // " Meniu Alte Functiuni": captions of the items on offer.
    QStringList menuItems() const;
    void openMenuItem(const QString& caption);

    QLabel* roleLabel() const { return m_role; }
    QLineEdit* searchText() const { return m_searchText; }
    QLineEdit* filterText() const { return m_filterText; }
    core::GridExportBar* exportBar() const { return m_export; }

public slots:
    void accept() override;

protected:
    void onShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearch();
    void buildFilter();
    void buildButtons();
    TfrmPartenerForma* editor();
    QString selectedPartner() const;
    void showMenu();

    QLineEdit* m_searchText = nullptr;
    QComboBox* m_position = nullptr;
    QComboBox* m_column = nullptr;
    QButtonGroup* m_status = nullptr;
    QLineEdit* m_filterText = nullptr;
    QLabel* m_role = nullptr;
    QLabel* m_menuLabel = nullptr;
    core::GridExportBar* m_export = nullptr;
};

// The list's descriptor: its first statement, columns and traits.
platform::ListDescriptor partnerListDescriptor();

} // namespace partners
