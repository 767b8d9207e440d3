/*
 * Builds the article list window and runs its searches, tools and editor calls. A search box
 * (criterion, position, text and product status) feeds ArticleSearch, whose statement and pattern
 * are run into the list's dataset. A tools menu opens other windows on the current article, and
 * three buttons open the article editor, the custom update window and the grid style editor.
 * Columns are arranged once per window, the first time the dataset is open and has fields, with
 * m_arranged as the guard. Picking goes through ok(): it loads the current article into the
 * editor's dataset before accepting, and pickDataset hands that dataset back.
 */
#include "TfrmArticol.h"

#include "ArticleColumns.h"
#include "articles/editor/TfrmArticolForma.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/Guard.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace articles {

using platform::Dataset;
using platform::ui;

namespace {
// The name under which the grid arrangement is saved and read. onShow reads it and
// personalizareCautare edits it, so both must use this same name.
const char* kLayout = "ArticolCautare";
// The index of each entry is cast straight to ArticleSearch::Position in currentSearch, so the
// order here must match that enum.
const QStringList kPositions{"Inceput", "Mijloc", "Sfarsit"};
// Each status's index is its button id in m_status, which currentSearch casts to
// ArticleSearch::Status. The first status is checked on every show.
const QStringList kStatuses{"active", "inactive", "toate"};
} // namespace

// The list starts on the empty statement, so it has no rows until the first search. It is
// read-only because articles are changed through the editor, not in the grid.
platform::ListDescriptor articleListDescriptor() {
    platform::ListDescriptor d =
        platform::makeList("TfrmArticol", "Articole", emptyArticleListStatement(), {}, {}, "TPR");
    d.readOnly = true;
    return d;
}

// The search box and tools are built before the list is used. pLang starts as an empty string, the
// same value every search binds.
TfrmArticol::TfrmArticol(QWidget* parent) : platform::ListWindow(articleListDescriptor(), parent) {
    resize(1180, 700);
    buildSearchBox();
    buildTools();
    dataset()->setParam("pLang", QString());
    // Ok is kept from being the default button so that "Cauta", made default in buildSearchBox,
    // takes the dialog's Enter.
    okButton()->setDefault(false);
    okButton()->setAutoDefault(false);
    // Each button's object name equals its caption, so the buttons can be found by caption.
    for (const auto& [caption, action] : QList<QPair<QString, std::function<void()>>>{
             {"ActualizareDetaliata", [this] { actualizareDetaliata(); }},
             {"ActualizarePersonalizata", [this] { actualizarePersonalizata(); }},
             {"PersonalizareCautare", [this] { personalizareCautare(); }}})
        addButton(caption, action)->setObjectName(caption);
    // A double-click on a row does the same as "Ok": load the article into the editor, then close.
    connect(grid()->view(), &QTableView::doubleClicked, this,
            [this] { platform::guarded([this] { ok(); }); });
    // "Ok" loads the chosen article before closing.
    disconnect(okButton(), &QPushButton::clicked, this, nullptr);
    // This replaces the base window's handler, removed just above, so that a click on Ok can no
    // longer accept without loading the article first.
    connect(okButton(), &QPushButton::clicked, this, [this] { platform::guarded([this] { ok(); }); });
}

void TfrmArticol::buildSearchBox() {
    auto* box = new QGroupBox(" Articol ", this);
    auto* row = new QHBoxLayout(box);
    m_criterion = new QComboBox(box);
    m_criterion->setObjectName("criteriu");
    m_criterion->addItems(ArticleSearch::criteria());
    m_position = new QComboBox(box);
    m_position->setObjectName("pozitie");
    m_position->addItems(kPositions);
    m_text = new QLineEdit(box);
    m_text->setObjectName("text");
    // The filter lets eventFilter catch Enter in the text before it reaches the dialog's default
    // button.
    m_text->installEventFilter(this);
    row->addWidget(m_criterion);
    row->addWidget(m_position);
    row->addWidget(m_text, 1);

    auto* products = new QGroupBox(" Produse ", box);
    auto* choices = new QHBoxLayout(products);
    m_status = new QButtonGroup(this);
    for (int i = 0; i < kStatuses.size(); ++i) {
        auto* radio = new QRadioButton(kStatuses[i], products);
        radio->setObjectName(kStatuses[i]);
        m_status->addButton(radio, i);
        choices->addWidget(radio);
    }
    // The list opens on the first status, as onShow repeats on every show.
    m_status->button(0)->setChecked(true);
    row->addWidget(products);

    auto* cauta = new QPushButton("Cauta", box);
    cauta->setObjectName("Cauta");
    cauta->setDefault(true);
    // The button runs search(true), which moves the focus to the grid's filter row afterwards.
    connect(cauta, &QPushButton::clicked, this, [this] { platform::guarded([this] { search(true); }); });
    row->addWidget(cauta);
    topArea()->addWidget(box);
}

void TfrmArticol::buildTools() {
    m_tools = new QMenu(this);
    // Each addTool call may add nothing: a tool whose window is not registered is skipped, so the
    // menu's length depends on which windows exist.
    addTool("Stoc Curent", "TfrmUJ_Stoc_Curent", {});
    addTool("SituatieTitlu", "TfrmUJ_SituatieTitlu_art", {});
    addTool("FisaMagTitlu", "TfrmUJ_FisaMag_art", {});
    // This tool has its own action, so it needs the session's price-policy right; without it only
    // a warning is shown and the window is not opened.
    addTool("ActualizarePreturiLaCurs", "Tfrmarticol_act_pret", [] {
        if (!core::session().mayAccessPricePolicy) {
            ui().warning("Nu aveti drepturi pe politica de pret!");
            return;
        }
        platform::windows().showModal("Tfrmarticol_act_pret");
    });
    addTool("VizualizareIntrari", "TfrmArticolIntrari", {});
    addTool("VizualizareIstoricModificarePreturiVanzare", "TfrmArticol_Istoric_Pret", {});
    // Export has no window name, so it is offered whatever windows are registered.
    addTool("ExportGrid", {}, [this] { core::exportGridInteractively(grid()); });
    addTool("Articole cu grupa_articol care nu e frunza", "TfrmArticoleCuGrupa_articolNonFrunza", {});
    addTool("Actualizare CANA (medicamente)", "TfrmActualizareCana", {});
    addTool("Listare etichete si coduri bare pentru articole cu coduri bare",
            "TfrmListareArticol_etichete_cod_bare", {});
    addTool("Articole Detalii Animale", "TfrmArticoleDetaliiAnimale", {});
    addTool("Actualizare cod la producator", "TfrmImportExcelCodLaProducator", {});
    // No handler is connected to Help here.
    m_tools->addAction("&Help");
    m_toolsCaption = new platform::ActionLabel(
        " Meniu Alte Functiuni", [this] { showTools(); }, this);
    // The caption goes just before the last widget of the button bar. Clicking it pops up the
    // tools menu.
    buttonBar()->insertWidget(buttonBar()->count() - 1, m_toolsCaption);
}

// A tool whose window is not in the program is not offered. Without an action of its own, a
// tool opens its window on the list's current article: modally for the windows that are
// modal pickers of their own, beside the list otherwise.
void TfrmArticol::addTool(const QString& caption, const QString& windowName, std::function<void()> action) {
    // An empty window name skips the registration check, so tools with only an action are always
    // added.
    if (!windowName.isEmpty() && !platform::windows().isRegistered(windowName))
        return;
    static const QStringList modal{"TfrmUJ_SituatieTitlu_art", "TfrmUJ_FisaMag_art", "TfrmArticolIntrari",
                                   "TfrmArticol_Istoric_Pret", "TfrmListareArticol_etichete_cod_bare"};
    QAction* item = m_tools->addAction(caption);
    item->setObjectName(caption);
    if (!action)
        action = [this, windowName] {
            QDialog* w = platform::windows().window(windowName);
            w->setProperty("articol", currentArticle());
            if (modal.contains(windowName))
                ui().execModal(w);
            else
                platform::showModelessAnew(w); // still open on another article: now on this one
        };
    // Every tool's action, its own or the default one, runs through platform::guarded.
    connect(item, &QAction::triggered, this, [action] { platform::guarded(action); });
}

void TfrmArticol::showTools() {
    // The menu pops up at x 500 of this window, level with the caption's top edge.
    m_tools->popup(mapToGlobal(QPoint(500, m_toolsCaption->mapTo(this, QPoint(0, 0)).y())));
}

// --- showing and searching ----------------------------------------------------------------

// Columns with the list's captions: the usual ones first, then every other in the
// statement's order.
void TfrmArticol::arrange() {
    // This runs once per window and needs an open dataset, because the captions and order come
    // from its fields.
    if (m_arranged || !dataset()->isOpen())
        return;
    m_arranged = true;
    // Lead columns keep their order. Every other field is appended in statement order, and every
    // field gets its caption, lead columns included.
    QStringList order = articleListLeadColumns();
    for (const platform::Field& f : dataset()->fields()) {
        dataset()->setCaption(f.name, articleListCaption(f.name));
        if (!order.contains(f.name))
            order << f.name;
    }
    grid()->setColumnOrder(order);
    grid()->setColumnWidth("articol", 340);
}

void TfrmArticol::onShow() {
    platform::ListWindow::onShow();
    // Every show goes back to the first status, whatever the last search used.
    m_status->button(0)->setChecked(true);
    // When no criterion is chosen, "articol" is selected.
    if (m_criterion->currentText().isEmpty())
        m_criterion->setCurrentText("articol");
    // The grid needs its columns before an arrangement can be applied: the list opens with no
    // rows the first time.
    if (!dataset()->isOpen())
        dataset()->open();
    arrange();
    // articol_lang is hidden on every show, after arrange and before the saved style is applied.
    grid()->setColumnVisible("articol_lang", false);
    // Reading the arrangement shares the connection with the rows still coming from a wide
    // search, which would then all be read first: the grid keeps its arrangement meanwhile.
    if (dataset()->isFullyFetched())
        core::applyLatestGridStyle(grid(), kLayout);
    grid()->setGroupFooterMode(platform::GroupFooterMode::Always);
    // Rows of an earlier search are filtered in the filter row; an empty list waits for a search.
    if (dataset()->isEmpty()) {
        m_text->setFocus();
        m_text->selectAll();
    } else {
        grid()->focusFilterRow();
    }
}

// currentSearch reads the controls as they are now.
ArticleSearch TfrmArticol::currentSearch() const {
    ArticleSearch s;
    s.criterion = m_criterion->currentText();
    // qMax turns the -1 index of "no choice" into 0, the first position. The same is done below
    // for "no status checked".
    s.position = ArticleSearch::Position(qMax(0, m_position->currentIndex()));
    s.status = ArticleSearch::Status(qMax(0, m_status->checkedId()));
    s.text = m_text->text();
    return s;
}

// Both Enter and the button go through here. Only fromButton moves the focus to the filter row, so
// Enter leaves it in the text box.
void TfrmArticol::search(bool fromButton) {
    const ArticleSearch s = currentSearch();
    {
        platform::BusyCursor busy;
        // The search binds pLang as an empty string, as the constructor did, and passes the
        // pattern built by ArticleSearch.
        runStatement(s.statement(), {{"pLang", QString()}, {"pattern", s.pattern()}});
        // arrange is called on every search but acts only the first time, which covers a window
        // whose onShow found no open dataset.
        arrange();
    }
    if (fromButton)
        grid()->focusFilterRow();
}

// Return and Enter in the search text run a search and are consumed, so the default button does
// not also fire. Every other event goes to the base class.
bool TfrmArticol::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            platform::guarded([this] { search(false); });
            return true;
        }
    }
    return platform::ListWindow::eventFilter(watched, event);
}

// --- picking and editing ------------------------------------------------------------------

QString TfrmArticol::currentArticle() const {
    // An empty string stands for "no article", both when the dataset is closed and when it has no
    // rows. ok and the tools rely on this.
    Dataset* ds = dataset();
    return ds->isOpen() && !ds->isEmpty() ? ds->value("articol").toString() : QString();
}

TfrmArticolForma* TfrmArticol::editor() const {
    // The editor is looked up by its registered name and may be null. Every caller checks for
    // this.
    return platform::windows().get<TfrmArticolForma>("TfrmArticolForma");
}

platform::Dataset* TfrmArticol::pickDataset() {
    TfrmArticolForma* form = editor();
    // Pickers get the editor's article dataset, filled by ok(), not the list's rows. Without an
    // editor there is nothing to hand back.
    return form ? form->dsArticol() : nullptr;
}

void TfrmArticol::ok() {
    const QString articol = currentArticle();
    TfrmArticolForma* form = editor();
    // The window stays open when there is no row, no editor, or the editor fails to load the
    // article.
    if (articol.isEmpty() || !form || !form->loadArticle(articol))
        return;
    accept();
}

// actualizareDetaliata opens the editor on the current article and then brings the list up to
// date.
void TfrmArticol::actualizareDetaliata() {
    TfrmArticolForma* form = editor();
    if (!form)
        return;
    {
        platform::BusyCursor busy;
        // The session's right to add articles is passed to the editor. If loading fails, the
        // editor is not shown; the busy cursor ends before the modal editor opens.
        if (!form->loadArticle(currentArticle(), core::session().mayAddArticles))
            return;
    }
    ui().execModal(form);
    // The list shows what the editor saved, on the article it ended on.
    Dataset* article = form->dsArticol();
    const QString last =
        article->isOpen() && !article->isEmpty() ? article->value("articol").toString() : QString();
    // The list is read again only if it was open. The row is moved to the editor's last article
    // only when that requery succeeds and the editor ended on a row.
    if (dataset()->isOpen() && dataset()->requery() && !last.isEmpty())
        dataset()->locate({{"articol", last}});
}

void TfrmArticol::actualizarePersonalizata() {
    // The update window's rows are reached through its picker list dataset; without it nothing
    // happens.
    Dataset* rows = platform::pickerListDataset("TfrmArticolUpdate");
    if (!rows)
        return;
    // If the rows cannot return to browse mode, for example because of a pending edit, nothing is
    // changed and the window is not shown.
    if (!rows->checkBrowseMode())
        return;
    // The rows are closed, then given the current article as pArticol, before the window is shown
    // modally.
    rows->close();
    rows->setParam("pArticol", currentArticle());
    platform::windows().showModal("TfrmArticolUpdate");
}

void TfrmArticol::personalizareCautare() {
    // The style is edited under kLayout, the same name onShow reads back.
    core::showGridStyle(grid(), kLayout);
}

} // namespace articles
