/*
 * Shows a Dataset in a GridView through a DatasetModel rebuilt on each setDataset. Two strips of
 * widgets lie over the view: filter line edits above the rows and summary labels below them. The
 * view's layout callback places the strips, and only the columns on screen get widgets. The
 * current row is kept in step both ways, with m_syncing stopping the echo. Column settings are
 * kept by lower-cased name and carried to each new model. The filter row and the per-column
 * filters become two named filter groups on the dataset.
 */
#include "platform/widgets/DataGrid.h"

#include "platform/data/TypedText.h"
#include "platform/ui/Guard.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/GridView.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace platform {

namespace {

// The leftmost column shown (logical index), -1 when none is.
int firstShownColumn(const QTableView* view) {
    const QHeaderView* header = view->horizontalHeader();
    // Walks the columns in visual order. If a user dragged logical column 3 to the front and it is
    // shown, 3 is returned.
    for (int v = 0; v < header->count(); ++v)
        if (const int c = header->logicalIndex(v); !header->isSectionHidden(c))
            return c;
    return -1;
}

// How far from the left, in pixels, columns are fitted to their rows as well as their caption.
constexpr int kFittedWidth = 1600;
} // namespace

DataGrid::DataGrid(QWidget* parent) : QWidget(parent) {
    m_view = new GridView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->hide();
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setSectionsMovable(true);
    m_view->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    // Section -1 means the grid starts with no column marked as sorted.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->horizontalHeader()->setSortIndicatorShown(true);
    connect(m_view->horizontalHeader(), &QWidget::customContextMenuRequested, this,
            &DataGrid::showHeaderMenu);
    connect(m_view->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) {
                // Sorting belongs to the model: a header click changes the indicator, and the
                // indicator's signal sorts.
                if (m_model)
                    m_model->sort(section, order);
            });
    m_view->horizontalHeader()->setSectionsClickable(true);
    // The strips are children of the view, so they lie over it. The view keeps room for them
    // through setStripHeights in updateStrips.
    m_filterStrip = new QWidget(m_view);
    m_footerStrip = new QWidget(m_view);
    m_filterStrip->hide();
    m_footerStrip->hide();
    // Cleared in the destructor: the view is deleted after this object's destructor body, and a
    // layout pass in between would otherwise reach a destroyed grid.
    m_view->afterLayout = [this] { placeStrips(); };
    auto* delegate = new GridDelegate(m_view);
    delegate->hasButton = [this](int c) {
        // The bounds check gives no button to a model column past the dataset's fields, or to any
        // column when no dataset is set.
        return m_ds && c < int(m_ds->fields().size()) && hasCellButton(m_ds->fields()[c].name);
    };
    delegate->buttonClicked = [this](int row, int c) {
        // Another row becomes current first (posting a pending edit); on the current row the
        // pick goes into the row being typed, which is not saved half-filled.
        const int dsRow = m_model->datasetRow(row);
        // datasetRow is -1 for group header and footer rows. moveTo fails when the pending edit
        // cannot be posted, and then nothing is picked.
        if (dsRow >= 0 && (dsRow == m_ds->currentRow() || m_ds->moveTo(dsRow)))
            pressCellButton(m_ds->fields()[c].name);
    };
    m_view->pressButton = [this, delegate](const QModelIndex& index) {
        // Returns false for an invalid index, a column without a button or a row that is not data.
        // The caller then knows no button was pressed.
        if (!index.isValid() || !delegate->hasButton(index.column()) ||
            m_model->rowKind(index.row()) != DatasetModel::DataRow)
            return false;
        delegate->buttonClicked(index.row(), index.column());
        return true;
    };
    delegate->hasChoices = [this](int c) {
        return m_ds && c < int(m_ds->fields().size()) && m_choices.contains(m_ds->fields()[c].name.toLower());
    };
    delegate->choices = [this](int c) { return cellChoices(m_ds->fields()[c].name); };
    delegate->maxLength = [this](int c) {
        return m_ds && c < int(m_ds->fields().size()) ? maxLength(m_ds->fields()[c].name) : -1;
    };
    delegate->isSecret = [this](int c) {
        return m_ds && c < int(m_ds->fields().size()) && m_ds->fields()[c].secret;
    };
    // A row typed into is being edited from the first key, so Save and Cancel answer at once.
    delegate->typingStarted = [this](int row) {
        // Only a browsing dataset, and only when the typed row is its current row, is put into
        // edit. A row being inserted is already in edit.
        if (m_ds && m_ds->state() == DatasetState::Browse && m_model->datasetRow(row) == m_ds->currentRow())
            m_ds->edit();
    };
    m_view->setItemDelegate(delegate);
    m_view->downFromLastRow = [this] {
        // Down on the last row appends only when appending is switched on, the grid is writable
        // and the dataset is open and allows inserts.
        if (!m_appendOnDown || m_readOnly || !m_ds || !m_ds->canInsert() || !m_ds->isOpen())
            return false;
        // A new row nobody typed into yet is not followed by another.
        if (m_ds->state() != DatasetState::Insert || m_ds->isModified())
            guarded([this] { m_ds->append(); });
        return true;
    };
    connect(m_view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // A click anywhere on a group header row collapses or expands that group.
        if (m_model && m_model->rowKind(index.row()) == DatasetModel::GroupHeader)
            m_model->toggleGroup(index.row());
    });
}

DataGrid::~DataGrid() {
    m_view->afterLayout = nullptr;
}

void DataGrid::setMultiSelect(bool on) {
    m_view->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> DataGrid::selectedRows() const {
    QList<int> rows;
    if (!m_model)
        return rows;
    // Model rows are mapped to dataset rows, header and footer rows (-1) are dropped, and the
    // result is sorted ascending whatever the click order was.
    for (const QModelIndex& index : m_view->selectionModel()->selectedRows())
        if (const int row = m_model->datasetRow(index.row()); row >= 0)
            rows << row;
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataGrid::selectRows(const QList<int>& datasetRows) {
    if (!m_model)
        return;
    QItemSelection selection;
    for (const int row : datasetRows) {
        const int modelRow = m_model->modelRow(row);
        // A dataset row the model does not show maps to -1 and is skipped; the previous selection
        // is still cleared.
        if (modelRow >= 0)
            selection.select(m_model->index(modelRow, 0),
                             m_model->index(modelRow, m_model->columnCount() - 1));
    }
    m_view->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QTableView* DataGrid::view() const {
    return m_view;
}

void DataGrid::setDataset(Dataset* ds) {
    m_ds = ds;
    // Deleting the old model also removes the connections made on it. The grid's remembered column
    // settings are applied to the new one below.
    delete m_model;
    m_model = new DatasetModel(ds, this);
    m_model->setEditable(!m_readOnly);
    for (const QString& c : std::as_const(m_readOnlyColumns))
        m_model->setColumnReadOnly(c, true);
    m_model->setGroupFooterMode(m_footerMode);
    m_model->setRowColour(m_rowColour);
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { syncCurrentFromView(current); });
    connect(ds, &Dataset::currentChanged, this, &DataGrid::syncCurrentFromDataset);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A reset that changes the column count means a new column set, which needs fresh strip
        // widgets. A reset with the same count keeps the filter texts.
        if (m_filterTexts.size() != m_model->columnCount())
            rebuildColumns();
        updateFooter();
        applySpans();
        // A reset loses the view's current index, so it is put back on the dataset's current row.
        syncCurrentFromDataset(m_ds->currentRow());
    });
    connect(m_model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation, int first, int last) { fitCaptions(first, last); });
    connect(ds, &Dataset::rowChanged, this, &DataGrid::updateFooter);
    connect(ds, &Dataset::rowRemoved, this, &DataGrid::updateFooter);
    connect(ds, &Dataset::rowsFetched, this, &DataGrid::updateFooter);
    rebuildColumns();
    syncCurrentFromDataset(ds->currentRow());
}

int DataGrid::column(const QString& name) const {
    return m_ds ? m_ds->fieldIndex(name) : -1;
}

// A new column set (first open, other statement): empty filter cells and footer figures, and
// the fields' own visibility as the designed one.
void DataGrid::rebuildColumns() {
    // The old strip widgets are deleted, and the vectors are refilled with nulls for the new
    // column count. filterEdit and footerLabel create the widgets lazily.
    qDeleteAll(m_filterEdits);
    qDeleteAll(m_footerLabels);
    const QVector<Field>& fields = m_ds->fields();
    const int n = int(fields.size());
    m_filterEdits = QVector<QLineEdit*>(n, nullptr);
    m_footerLabels = QVector<QLabel*>(n, nullptr);
    m_filterTexts = QStringList(n, QString());
    m_footerTexts = QStringList(n, QString());
    for (int c = 0; c < n; ++c)
        if (m_view->isColumnHidden(c) == fields[c].visible)
            m_view->setColumnHidden(c, !fields[c].visible);
    applyDesignedColumns();
    updateStrips();
    // The window translated its captions when it became active; columns that come later are
    // translated as they come.
    if (n > 0)
        Window::translatePart(this);
}

int DataGrid::stripHeight() {
    // Measured once from a default line edit, which requires the application object to exist at
    // the first call.
    static const int height = QLineEdit().sizeHint().height();
    return height;
}

void DataGrid::setColumnOrder(const QStringList& columns) {
    m_columnOrder = columns;
    applyDesignedColumns();
}

// A new column set: the designed order and widths; the other columns fit their caption and
// the rows at hand, within bounds, with room for a cell button.
void DataGrid::applyDesignedColumns() {
    if (!m_ds || m_ds->fields().isEmpty())
        return;
    const QVector<Field>& fields = m_ds->fields();
    // With a designed order, only the listed columns are shown, in that order. Names the dataset
    // lacks are skipped and all other columns are hidden.
    if (!m_columnOrder.isEmpty()) {
        QHeaderView* header = m_view->horizontalHeader();
        QList<int> shown;
        for (const QString& name : std::as_const(m_columnOrder))
            if (const int c = column(name); c >= 0)
                shown << c;
        for (int c = 0; c < int(fields.size()); ++c)
            m_view->setColumnHidden(c, !shown.contains(c));
        for (int target = 0; target < shown.size(); ++target)
            header->moveSection(header->visualIndex(shown[target]), target);
    }
    // In visual order: only the columns of the first screens are fitted to their rows, the
    // others to their caption.
    const QHeaderView* header = m_view->horizontalHeader();
    int x = 0;
    // x adds up the widths of the shown columns in visual order. Columns starting before 1600 px
    // are fitted to up to 30 rows; the rest are fitted to their caption only.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        const QString name = fields[c].name.toLower();
        if (const auto it = m_designedWidths.constFind(name); it != m_designedWidths.cend()) {
            m_view->setColumnWidth(c, *it);
        } else if (!m_view->isColumnHidden(c)) {
            const int button = m_buttons.contains(name) ? 22 : 0;
            m_view->setColumnWidth(
                c, std::clamp(fittedWidth(c, x < kFittedWidth ? 30 : 0) + 8 + button, 48, 280));
        }
        if (!m_view->isColumnHidden(c))
            x += m_view->columnWidth(c);
    }
    placeStrips();
}

// Measured with the fonts' metrics: the view's own fitting asks the delegate and the style for
// every loaded row of every column, hidden ones included, too slow for a grid of a hundred
// columns opening on a large search or a list refitted on every show.
int DataGrid::fittedWidth(int c, int rows) const {
    const QFontMetrics head(m_view->horizontalHeader()->font());
    const QFontMetrics cells(m_view->font());
    int width = head.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + 16;
    // Starts at the first row on screen. rowAt gives -1 when there are no rows, hence the 0 floor.
    // Hidden and spanned rows, such as group headers, are skipped and do not count toward `rows`.
    for (int r = qMax(0, m_view->rowAt(0)), n = 0; r < m_model->rowCount() && n < rows; ++r) {
        if (m_view->isRowHidden(r) || m_view->columnSpan(r, c) > 1)
            continue;
        width = qMax(width, cells.horizontalAdvance(m_model->index(r, c).data().toString()) + 8);
        ++n;
    }
    return width;
}

// A caption set after the columns were fitted (a translation) gets the room it needs, beside
// the sort mark and the cell button; a column already wide enough stays as it is.
void DataGrid::fitCaptions(int first, int last) {
    const QFontMetrics head(m_view->horizontalHeader()->font());
    for (int c = qMax(first, 0); c <= last && c < m_model->columnCount(); ++c) {
        if (m_view->isColumnHidden(c))
            continue;
        const int button = hasCellButton(m_ds->fields()[c].name) ? 22 : 0;
        // The extra 36 px make room for the sort mark and padding, and the total is capped at 280.
        // Columns are only ever widened here.
        const int needed = qMin(head.horizontalAdvance(m_model->caption(c)) + 36 + button, 280);
        if (m_view->columnWidth(c) < needed)
            m_view->setColumnWidth(c, needed);
    }
}

void DataGrid::setMaxLength(const QString& col, int length) {
    // A zero or negative length removes the override, and the field's own size applies again.
    if (length > 0)
        m_maxLengths[col.toLower()] = length;
    else
        m_maxLengths.remove(col.toLower());
}

int DataGrid::maxLength(const QString& col) const {
    if (const auto it = m_maxLengths.find(col.toLower()); it != m_maxLengths.end())
        return *it;
    const int c = column(col);
    if (c < 0)
        return -1;
    const Field& f = m_ds->fields()[c];
    // Only text fields limit input, e.g. a Text field of size 20 gives 20. Any other kind, or a
    // size of 0, gives -1 (no limit).
    return (f.kind == FieldKind::Text || f.kind == FieldKind::LongText) && f.size > 0 ? f.size : -1;
}

void DataGrid::updateStrips() {
    // A height of 0 hides that strip and gives its room back to the view.
    m_view->setStripHeights(m_filterVisible ? stripHeight() : 0, m_summaries.isEmpty() ? 0 : stripHeight());
    placeStrips();
}

// Filter cells and footer labels exist only for the columns on screen, so that a grid of a
// hundred columns does not build two hundred widgets to show a dozen.
QLineEdit* DataGrid::filterEdit(int c) {
    if (!m_filterEdits[c]) {
        auto* edit = new QLineEdit(m_filterStrip);
        edit->setObjectName("filter_" + m_ds->fields()[c].name);
        edit->setText(m_filterTexts[c]);
        // The handler stores the text and refilters at once. rebuildColumns deletes the edit, so
        // its captured index never outlives its column set.
        connect(edit, &QLineEdit::textChanged, this, [this, c](const QString& text) {
            m_filterTexts[c] = text;
            applyFilterRow();
        });
        m_filterEdits[c] = edit;
    }
    return m_filterEdits[c];
}

QLabel* DataGrid::footerLabel(int c) {
    if (!m_footerLabels[c]) {
        auto* label = new QLabel(m_footerTexts[c], m_footerStrip);
        markAsData(label);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footerLabels[c] = label;
    }
    return m_footerLabels[c];
}

void DataGrid::placeStrips() {
    const QRect vg = m_view->viewport()->geometry();
    const int top = m_filterVisible ? stripHeight() : 0;
    const int bottom = m_summaries.isEmpty() ? 0 : stripHeight();
    // The filter strip sits just above the viewport and the footer just below it; QRect's bottom()
    // is inclusive, hence the +1.
    m_filterStrip->setGeometry(vg.left(), vg.top() - top, vg.width(), top);
    m_footerStrip->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), bottom);
    m_filterStrip->setVisible(top > 0);
    m_footerStrip->setVisible(bottom > 0);
    QHeaderView* header = m_view->horizontalHeader();
    for (int c = 0; c < int(m_filterEdits.size()); ++c) {
        const int x = header->sectionViewportPosition(c), w = header->sectionSize(c);
        // A cell is shown only when its column is not hidden and overlaps the viewport
        // horizontally. Widgets are created only for those columns.
        const bool shown = !header->isSectionHidden(c) && x + w > 0 && x < vg.width();
        const QRect r(x, 0, w, top);
        if (top > 0 && shown) {
            filterEdit(c)->setGeometry(r);
            m_filterEdits[c]->show();
        } else if (m_filterEdits[c]) {
            m_filterEdits[c]->hide();
        }
        if (bottom > 0 && shown) {
            footerLabel(c)->setGeometry(x, 0, w - 4, bottom);
            m_footerLabels[c]->show();
        } else if (m_footerLabels[c]) {
            m_footerLabels[c]->hide();
        }
    }
}

void DataGrid::focusFilterRow() {
    const int c = firstShownColumn(m_view);
    if (c < 0)
        return;
    // Scrolls so the first shown column is on screen, then places the strips so its filter edit
    // exists before it takes focus.
    m_view->scrollTo(m_model->index(qMax(m_view->currentIndex().row(), 0), c));
    placeStrips();
    // value() gives null for an index out of range or an edit not yet created.
    if (m_filterVisible && m_filterEdits.value(c))
        m_filterEdits[c]->setFocus();
}

void DataGrid::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    if (m_model)
        m_model->setEditable(!readOnly);
}

void DataGrid::setColumnReadOnly(const QString& col, bool readOnly) {
    if (readOnly)
        m_readOnlyColumns.insert(col.toLower());
    else
        m_readOnlyColumns.remove(col.toLower());
    if (m_model)
        m_model->setColumnReadOnly(col, readOnly);
}

void DataGrid::setCellButton(const QString& col, std::function<void(Dataset&)> handler) {
    m_buttons[col.toLower()] = std::move(handler);
    m_view->viewport()->update();
}

void DataGrid::setPickerButton(const QString& col, const QString& windowName,
                               std::function<void(Dataset&)> handler) {
    setPickerButton(col, QStringList{windowName}, std::move(handler));
}

void DataGrid::setPickerButton(const QString& col, const QStringList& windowNames,
                               std::function<void(Dataset&)> handler) {
    m_buttonWindows[col.toLower()] = windowNames;
    setCellButton(col, std::move(handler));
}

bool DataGrid::hasCellButton(const QString& col) const {
    const QString key = col.toLower();
    // Plain buttons always show. A picker column shows its button only when at least one of its
    // windows is registered, so otherwise the cell takes a typed code.
    if (!m_buttons.contains(key))
        return false;
    const auto pickers = m_buttonWindows.constFind(key);
    if (pickers == m_buttonWindows.constEnd())
        return true;
    for (const QString& window : *pickers)
        if (windows().isRegistered(window))
            return true;
    return false;
}

void DataGrid::setCellChoices(const QString& col, std::function<QStringList()> choices) {
    m_choices[col.toLower()] = std::move(choices);
}

QStringList DataGrid::cellChoices(const QString& col) const {
    const auto it = m_choices.constFind(col.toLower());
    return it == m_choices.constEnd() ? QStringList() : (*it)();
}

bool DataGrid::pressCellButton(const QString& col) {
    const auto it = m_buttons.find(col.toLower());
    // An empty dataset has no row to pick into, so the handler is not called.
    if (it == m_buttons.end() || !hasCellButton(col) || !m_ds || m_ds->isEmpty())
        return false;
    guarded([&] { (*it)(*m_ds); });
    return true;
}

// --- filters ------------------------------------------------------------------------------

void DataGrid::showFilterRow(bool show) {
    m_filterVisible = show;
    updateStrips();
}

void DataGrid::setFilterText(const QString& col, const QString& text) {
    const int c = column(col);
    // Unknown columns and unchanged text return early, so the dataset is not filtered again for
    // nothing.
    if (c < 0 || c >= int(m_filterTexts.size()) || m_filterTexts[c] == text)
        return;
    m_filterTexts[c] = text;
    if (m_filterEdits[c]) {
        // Blocks textChanged, so the edit's own handler does not apply the filter a second time.
        const QSignalBlocker quiet(m_filterEdits[c]);
        m_filterEdits[c]->setText(text);
    }
    applyFilterRow();
}

QString DataGrid::filterText(const QString& col) const {
    return m_filterTexts.value(column(col));
}

QLineEdit* DataGrid::filterCell(const QString& col) {
    const int c = column(col);
    return c >= 0 && c < int(m_filterEdits.size()) ? filterEdit(c) : nullptr;
}

void DataGrid::focusFilterCell(const QString& col) {
    const int c = column(col);
    if (c < 0 || !m_filterVisible || m_view->isColumnHidden(c))
        return;
    m_view->scrollTo(m_model->index(qMax(m_view->currentIndex().row(), 0), c));
    placeStrips();
    filterEdit(c)->setFocus();
}

void DataGrid::applyFilterRow() {
    FilterConditions conds;
    // Each non-empty cell becomes a "starts with" condition on its field, with the text converted
    // for the field by filterText. The whole list replaces the "grid" group.
    for (int c = 0; c < int(m_filterTexts.size()); ++c)
        if (!m_filterTexts[c].isEmpty())
            conds.append(FilterCondition::startsWith(
                m_ds->fields()[c].name, platform::filterText(m_filterTexts[c], m_ds->fields()[c])));
    m_ds->setFilterGroup("grid", conds);
}

void DataGrid::setColumnFilter(const QString& col, const QVariant& value) {
    setColumnFilter(FilterCondition::equals(col, value));
}

void DataGrid::setColumnFilter(const FilterCondition& condition) {
    // One condition per column, keyed by lower-cased name, so a new one replaces that column's
    // earlier one. They are set under the group name "columns", apart from the filter row's
    // "grid".
    m_columnFilters[condition.column.toLower()] = condition;
    m_ds->setFilterGroup("columns", m_columnFilters.values());
}

void DataGrid::clearColumnFilter(const QString& col) {
    m_columnFilters.remove(col.toLower());
    m_ds->setFilterGroup("columns", m_columnFilters.values());
}

// --- summaries and grouping ---------------------------------------------------------------

void DataGrid::setSummaries(const QList<Summary>& summaries) {
    m_summaries = summaries;
    updateStrips();
    updateFooter();
}

// Footer figures cover the whole result, so a grid with summaries reads it all.
void DataGrid::updateFooter() {
    if (m_summaries.isEmpty() || !m_ds || !m_ds->isOpen())
        return;
    // Summaries cover every row, so the whole result is fetched before summing rows 0 to
    // loadedCount - 1.
    m_ds->fetchAll();
    // Cleared first, so a summary whose column is gone leaves no old figure behind.
    m_footerTexts = QStringList(m_footerTexts.size(), QString());
    for (const Summary& s : std::as_const(m_summaries)) {
        const int c = column(s.column);
        if (c >= 0 && c < int(m_footerTexts.size()))
            m_footerTexts[c] = summaryText(*m_ds, s, 0, m_ds->loadedCount() - 1);
    }
    // Only labels that already exist are updated; the others take their text from m_footerTexts
    // when they are created.
    for (int c = 0; c < int(m_footerLabels.size()); ++c)
        if (m_footerLabels[c])
            m_footerLabels[c]->setText(m_footerTexts[c]);
}

QString DataGrid::footerText(const QString& col) const {
    return m_footerTexts.value(column(col));
}

void DataGrid::setGroupBy(const QStringList& columns) {
    m_model->setGroupBy(columns);
}

void DataGrid::setGroupOrder(Qt::SortOrder order) {
    m_model->setGroupOrder(order);
}

QStringList DataGrid::groupBy() const {
    return m_model ? m_model->groupBy() : QStringList();
}

void DataGrid::setGroupSummaries(const QList<Summary>& summaries) {
    m_model->setGroupSummaries(summaries);
}

void DataGrid::setGroupFooterMode(GroupFooterMode mode) {
    m_footerMode = mode;
    if (m_model)
        m_model->setGroupFooterMode(mode);
}

GroupFooterMode DataGrid::groupFooterMode() const {
    return m_footerMode;
}

// --- columns ------------------------------------------------------------------------------

void DataGrid::setColumnVisible(const QString& col, bool visible) {
    const int c = column(col);
    if (c >= 0)
        m_view->setColumnHidden(c, !visible);
    // The current cell leaves a column hidden under it: the view would stay scrolled to where
    // the column was, away from the first ones.
    const QModelIndex current = m_view->currentIndex();
    // When the current cell's column has just been hidden, the current index moves to the first
    // shown column on the same row. NoUpdate leaves the selection as it is.
    if (!visible && c >= 0 && current.isValid() && current.column() == c)
        if (const int shown = firstShownColumn(m_view); shown >= 0) {
            const QModelIndex moved = m_model->index(current.row(), shown);
            m_view->selectionModel()->setCurrentIndex(moved, QItemSelectionModel::NoUpdate);
            m_view->scrollTo(moved);
        }
    placeStrips();
}

bool DataGrid::isColumnVisible(const QString& col) const {
    const int c = column(col);
    return c >= 0 && !m_view->isColumnHidden(c);
}

void DataGrid::setColumnWidth(const QString& col, int width) {
    m_designedWidths[col.toLower()] = width;
    if (const int c = column(col); c >= 0)
        m_view->setColumnWidth(c, width);
}

void DataGrid::sortByColumn(const QString& col, Qt::SortOrder order) {
    m_view->horizontalHeader()->setSortIndicator(column(col), order);
}

void DataGrid::setRowAutoHeight(bool on) {
    m_view->setWordWrap(on);
    m_view->verticalHeader()->setSectionResizeMode(on ? QHeaderView::ResizeToContents : QHeaderView::Fixed);
}

void DataGrid::setRowColour(std::function<QColor(const Dataset&, int)> colour) {
    m_rowColour = std::move(colour);
    if (m_model)
        m_model->setRowColour(m_rowColour);
}

void DataGrid::showHeaderMenu(const QPoint& pos) {
    // logicalIndexAt gives -1 past the last section, and then only the column list and "no
    // grouping" are offered.
    const int clicked = m_view->horizontalHeader()->logicalIndexAt(pos);
    QMenu menu(this);
    QMenu* columns = menu.addMenu(tr("Coloane"));
    for (int c = 0; c < int(m_ds->fields().size()); ++c) {
        QAction* a = columns->addAction(m_model->caption(c));
        a->setCheckable(true);
        a->setChecked(!m_view->isColumnHidden(c));
        connect(a, &QAction::toggled, this,
                [this, c](bool on) { setColumnVisible(m_ds->fields()[c].name, on); });
    }
    if (clicked >= 0) {
        const QString name = m_ds->fields()[clicked].name;
        menu.addAction(tr("Filtru: egal cu valoarea curenta"), this,
                       [this, name] { setColumnFilter(name, m_ds->value(name)); });
        menu.addAction(tr("Filtru: contine..."), this, [this, name, clicked] {
            if (const auto text = ui().input(tr("Filtru"), m_model->caption(clicked), QString()))
                setColumnFilter(FilterCondition::contains(name, *text));
        });
        if (m_columnFilters.contains(name.toLower()))
            menu.addAction(tr("Sterge filtrul coloanei"), this, [this, name] { clearColumnFilter(name); });
        // Adds a grouping level after the existing ones rather than replacing them.
        menu.addAction(tr("Grupare dupa coloana"), this, [this, name] { setGroupBy(groupBy() << name); });
    }
    if (!groupBy().isEmpty())
        menu.addAction(tr("Fara grupare"), this, [this] { setGroupBy({}); });
    // The menu is built anew on every click, so it is translated each time before it shows.
    Window::translatePart(&menu);
    menu.exec(m_view->horizontalHeader()->mapToGlobal(pos));
}

// --- current row --------------------------------------------------------------------------

void DataGrid::syncCurrentFromDataset(int row) {
    // m_syncing stops the echo: setting the view's index fires currentRowChanged, and
    // syncCurrentFromView then returns at once.
    if (m_syncing || !m_model)
        return;
    m_syncing = true;
    const int r = m_model->modelRow(row);
    // Keeps the column the user was in, or column 0 when there is no current index.
    const int col = qMax(m_view->currentIndex().column(), 0);
    if (r >= 0) {
        m_view->setCurrentIndex(m_model->index(r, col));
        m_view->scrollTo(m_model->index(r, col));
    } else {
        // A dataset row the model does not show, or -1, leaves the view with no current cell.
        m_view->selectionModel()->clearCurrentIndex();
    }
    m_syncing = false;
}

void DataGrid::syncCurrentFromView(const QModelIndex& current) {
    if (m_syncing || !current.isValid())
        return;
    const int dsRow = m_model->datasetRow(current.row());
    if (dsRow < 0 || dsRow == m_ds->currentRow())
        return;
    // The view is already there, with the rows the user selected (Ctrl/Shift) kept.
    m_syncing = true;
    // Moved under m_syncing, so the dataset's currentChanged does not reset the view's index and
    // the Ctrl/Shift selection survives.
    const bool moved = m_ds->moveTo(dsRow);
    m_syncing = false;
    if (!moved) // the pending edit could not be posted: stay on its row
        syncCurrentFromDataset(m_ds->currentRow());
}

void DataGrid::applySpans() {
    m_view->clearSpans();
    // With grouping on, each group header row spans all columns.
    if (!m_model->groupBy().isEmpty())
        for (int r = 0; r < m_model->rowCount(); ++r)
            if (m_model->rowKind(r) == DatasetModel::GroupHeader)
                m_view->setSpan(r, 0, 1, m_model->columnCount());
}

} // namespace platform
