#pragma once

#include "ArticleSearch.h"
#include "platform/lists/ListWindow.h"

class QButtonGroup;
class QComboBox;
class QMenu;

namespace platform {
class ActionLabel;
}

namespace articles {

class TfrmArticolForma;

// The article list: finds articles by a piece of a column (name, code, barcode...) among the
// active, inactive or all articles, opens the article editor and the article tools, and is the
// article picker of the whole program. As a picker it closes with OK only through "Ok", after
// loading the chosen article into the editor's dataset, which is what pickers hand back; a
// caller may filter the list's own rows (listDataset) before showing it.
class TfrmArticol : public platform::ListWindow {
    Q_OBJECT
public:
    explicit TfrmArticol(QWidget* parent = nullptr);

    platform::Dataset* pickDataset() override;
    platform::Dataset* listDataset() override { return dataset(); }

    QComboBox* criterionChoice() const { return m_criterion; }
    QComboBox* positionChoice() const { return m_position; }
    QLineEdit* searchText() const { return m_text; }
    QButtonGroup* statusChoice() const { return m_status; }
    QMenu* toolsMenu() const { return m_tools; }
    // The search the controls describe.
    ArticleSearch currentSearch() const;

    // "Cauta" (and Enter in the text, which leaves the focus there).
    void search(bool fromButton = true);
    // "Ok": loads the chosen article into the editor and closes with OK; nothing without a row.
    void ok();
    void actualizareDetaliata();
    void actualizarePersonalizata();
    void personalizareCautare();
    // " Meniu Alte Functiuni": the tools menu below the caption.
    void showTools();

protected:
    void onShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSearchBox();
    void buildTools();
    void arrange();
    void addTool(const QString& caption, const QString& windowName, std::function<void()> action);
    QString currentArticle() const;
    TfrmArticolForma* editor() const;

    QComboBox* m_criterion = nullptr;
    QComboBox* m_position = nullptr;
    QLineEdit* m_text = nullptr;
    QButtonGroup* m_status = nullptr;
    QMenu* m_tools = nullptr;
    platform::ActionLabel* m_toolsCaption = nullptr;
    bool m_arranged = false;
};

// The list-family description of the article list (no rows until a search).
platform::ListDescriptor articleListDescriptor();

} // namespace articles
