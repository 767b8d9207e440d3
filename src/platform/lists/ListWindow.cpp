/*
 * Builds one list window from a ListDescriptor: a Dataset on the descriptor's SQL, a DataGrid over
 * it, and, as the descriptor asks, a filter box, a detail grid, a navigator, a counter, buttons
 * and hooks around saves and deletes. The dataset is the shared state: its stateChanged and
 * dataReloaded signals keep m_readSinceHidden current, and viewReset leads to arrangeColumns,
 * which orders and sizes the columns only once. onShow decides how rows are read (query, owner
 * window, bound parameters or refresh), and hideEvent clears the read flag so the next show can
 * tell whether a refresh is needed. The free functions at the end build descriptors from trait
 * letters and register a factory for each window name.
 */
#include "ListWindow.h"

#include "platform/data/Dataset.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/RecordNavigator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace platform {

namespace {
// Upper bound, in pixels, on the width fitColumns gives a column, before any cell button room is
// added.
const int kMaxColumnWidth = 260;
// A row being typed in the owner is not saved yet: nothing can belong to it so far.
bool hasOwnerRow(const Dataset* owner) {
    return owner && owner->isOpen() && !owner->isEmpty() && owner->state() != DatasetState::Insert;
}
const char* const kTreeLoop = "Superiorul ales este chiar acest rand sau unul dintre subordonatii lui.";
// Pixels added on top of the capped width of a column that has a cell button.
const int kButtonWidth = 22;
// Added once to the window's total width in fitColumns.
const int kScrollBarRoom = 20;
// The window width fitColumns picks is clamped between kMinWidth and kMaxWidth: columns totalling
// 300 px with a 30 px frame give 350, which is raised to 640.
const int kMinWidth = 640;
const int kMaxWidth = 1180;
// Row count passed to DataGrid::fittedWidth for each column.
const int kFittedRows = 50; // about two screens
} // namespace

ListWindow::ListWindow(const ListDescriptor& d, QWidget* parent) : Window(d.windowName, parent), m_desc(d) {
    // With no caption, the title is the window name without its first four characters:
    // "abcdClients" gives "Clients".
    setWindowTitle(d.caption.isEmpty() ? d.windowName.mid(4) : d.caption);
    setTranslateMode(d.translate ? TranslateMode::OnActivation : TranslateMode::Never);
    // Starting size only: fitColumns later sets the width.
    resize(760, 480);

    m_ds = new Dataset(d.connection, this);
    m_ds->setSql(d.sql);
    // Only a writable list with a table name gets an update table; a read-only one has none.
    if (!d.table.isEmpty() && !d.readOnly)
        m_ds->setUpdateTable(d.table, d.key);
    m_ds->setUpsert(d.upsert);
    m_ds->setLocalColumns(d.localColumns);
    // m_readSinceHidden turns true only on a move from Inactive to an open state. m_dsWasOpen
    // keeps the previous state, so further state changes while the dataset stays open do not
    // count. Only hideEvent clears it.
    connect(m_ds, &Dataset::stateChanged, this, [this](DatasetState state) {
        const bool open = state != DatasetState::Inactive;
        m_readSinceHidden = m_readSinceHidden || (open && !m_dsWasOpen);
        m_dsWasOpen = open;
    });
    // A reload counts as a read as well, so onShow skips a second refresh.
    connect(m_ds, &Dataset::dataReloaded, this, [this] { m_readSinceHidden = true; });
    // Per-column settings are applied by column name before the dataset is ever opened.
    for (const ListColumn& c : d.columns) {
        if (!c.caption.isEmpty())
            m_ds->setCaption(c.name, c.caption);
        if (!c.format.isEmpty())
            m_ds->setDisplayFormat(c.name, c.format);
        if (c.readOnly)
            m_ds->setReadOnly(c.name, true);
        if (c.length > 0)
            m_ds->setMaxLength(c.name, c.length);
        if (c.mandatory)
            m_ds->setRequired(c.name, true);
        if (c.untyped)
            m_ds->setUserReadOnly(c.name);
        if (c.secret)
            m_ds->setSecret(c.name);
    }
    // Defaults go in a fixed order: the discontinued flag, unticked required booleans, values
    // copied from the owner, then the descriptor's own newRow, which runs last and so can override
    // any of them.
    m_ds->hooks.onNewRecord = [this](Dataset& ds) {
        if (m_desc.newRowActive)
            ds.setValue("discontinued", false);
        // A check box cannot show "empty": a required flag starts unticked, as it is shown.
        for (const ListColumn& c : m_desc.columns)
            if (c.mandatory && ds.fieldIndex(c.name) >= 0 && ds.field(c.name).kind == FieldKind::Bool &&
                ds.isNull(c.name))
                ds.setValue(c.name, false);
        // Each pair in owner.newRow copies the owner's current value into a column of the new row.
        // This is skipped when there is no owner or its row is unsaved.
        if (Dataset* owner = ownerDataset(); hasOwnerRow(owner))
            for (const auto& [column, ownerColumn] : m_desc.owner.newRow)
                ds.setValue(column, owner->value(ownerColumn));
        if (m_desc.newRow)
            m_desc.newRow(ds);
    };
    installSaveHooks();

    auto* layout = new QVBoxLayout(this);
    // Holds the filter box and any search boxes added later, above the grid.
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);
    if (!d.filterColumns.isEmpty())
        buildFilterBox();

    m_grid = new DataGrid(this);
    m_grid->setDataset(m_ds);
    m_grid->setReadOnly(d.readOnly);
    // With noInsert, moving down past the last row does not append a row.
    m_grid->setAppendOnDown(!d.noInsert);
    m_grid->showFilterRow(d.filterRow);
    m_grid->setRowAutoHeight(d.rowAutoHeight);
    // hideInactive is a grid column filter that keeps only rows whose discontinued is false.
    if (d.hideInactive)
        m_grid->setColumnFilter("discontinued", false);
    // Windows register at start-up, before any window exists: a picker that is not there
    // now will not come later, so its column simply takes a typed code.
    for (const ListPicker& p : d.pickers)
        addPickButton(*m_grid, p.column, p.window, p.copy, {}, p.role, p.mayTake, p.query);
    // The parent picker fills the parent column from the chosen row's tree.from column or, when
    // that is empty, from its first key column.
    if (!d.tree.parentColumn.isEmpty())
        addPickButton(*m_grid, d.tree.parentColumn, d.tree.window,
                      {{d.tree.parentColumn, d.tree.from.isEmpty() ? d.key.value(0) : d.tree.from}});
    layout->addWidget(m_grid, 1);
    if (!d.detail.sql.isEmpty())
        buildDetail(layout);
    // Columns are arranged when rows first arrive, whoever opened the dataset.
    connect(m_ds, &Dataset::viewReset, this, [this] { arrangeColumns(); });

    m_buttons = new QHBoxLayout;
    // A navigator appears only on a writable list; the Delete and Insert buttons follow noDelete
    // and noInsert.
    if (d.navigator && !d.readOnly) {
        m_navigator = new RecordNavigator(m_ds, this);
        m_navigator->setInsertAppends(true); // new rows go at the end of the list
        m_navigator->setButtonVisible(RecordNavigator::Delete, !d.noDelete);
        m_navigator->setButtonVisible(RecordNavigator::Insert, !d.noInsert);
        m_buttons->addWidget(m_navigator);
    }
    if (d.counter) {
        m_counter = new QLabel(this);
        m_counter->setProperty("ruvazurBound", true);
        bindCounter(m_counter, m_ds, d.counterSpacing);
        m_buttons->addWidget(m_counter);
    }
    m_leftButtons = new QHBoxLayout;
    m_buttons->addLayout(m_leftButtons);
    // Each query button exists only when its statement is given.
    if (!d.activeSql.isEmpty())
        addButton("Query", [this] { query(); });
    if (!d.inactiveSql.isEmpty())
        addButton("QueryInactive", [this] { queryInactive(); });
    // The stretch pushes the help and custom links, OK and Cancel to the right edge.
    m_buttons->addStretch(1);
    m_links = new QHBoxLayout;
    m_buttons->addLayout(m_links);
    if (!d.helpPage.isEmpty())
        m_links->addWidget(helpLabel(d.helpPage, this));
    // okCancel alone also creates the OK button; the two flags only change its caption.
    if (d.okButton || d.okCancel) {
        m_ok = new QPushButton(d.okCancel ? "OK" : "Ok", this);
        connect(m_ok, &QPushButton::clicked, this, [this] { accept(); });
        // OK is the default button, so Enter presses it; Cancel turns off autoDefault so it does
        // not take that role.
        m_ok->setDefault(true);
        m_buttons->addWidget(m_ok);
    }
    if (d.okCancel) {
        auto* cancel = new QPushButton("Cancel", this);
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
        m_buttons->addWidget(cancel);
    }
    layout->addLayout(m_buttons);

    // The guard counts pending edits in the list and, when present, in the detail.
    if (!d.closeGuard.isEmpty())
        addCloseGuard([this] { return m_ds->isEditing() || (m_detail && m_detail->isEditing()); },
                      d.closeGuard);
    // setup runs last, so it finds every widget and hook already in place.
    if (d.setup)
        d.setup(*this);
}

// The detail grid and its navigator under the list; its rows follow the list's current row.
void ListWindow::buildDetail(QVBoxLayout* layout) {
    // Only the detail columns' captions and formats are applied; the other column settings are not
    // used here.
    const ListDetail& d = m_desc.detail;
    m_detail = new Dataset(m_desc.connection, this);
    m_detail->setSql(d.sql);
    // A read-only detail gets no update table, no append on down and no navigator.
    if (!d.readOnly)
        m_detail->setUpdateTable(d.table, d.key);
    for (const ListColumn& c : d.columns) {
        if (!c.caption.isEmpty())
            m_detail->setCaption(c.name, c.caption);
        if (!c.format.isEmpty())
            m_detail->setDisplayFormat(c.name, c.format);
    }
    // The detail's rows follow the list's current row through d.link.
    m_detail->setMaster(m_ds, d.link);
    m_detailGrid = new DataGrid(this);
    m_detailGrid->setObjectName("detaliu");
    m_detailGrid->setDataset(m_detail);
    m_detailGrid->setReadOnly(d.readOnly);
    m_detailGrid->setAppendOnDown(!d.readOnly);
    QStringList shown;
    for (const ListColumn& c : d.columns)
        shown << c.name;
    // The detail grid shows its descriptor's columns in that order.
    m_detailGrid->setColumnOrder(shown);
    layout->addWidget(m_detailGrid, 1);
    if (d.readOnly)
        return;
    auto* navigator = new RecordNavigator(m_detail, this);
    navigator->setInsertAppends(true);
    layout->addWidget(navigator);
}

// The tree's check and the member's own values before every save; the audit log and the
// re-reading of saved rows after it.
void ListWindow::installSaveHooks() {
    // beforePost is installed only when there is a tree or a beforeSave. Returning false stops the
    // save, and the tree check runs first, so beforeSave never sees a refused row.
    if (!m_desc.tree.parentColumn.isEmpty() || m_desc.beforeSave)
        m_ds->hooks.beforePost = [this](Dataset& ds) {
            if (!m_desc.tree.parentColumn.isEmpty() && !treeAllows(ds))
                return false;
            if (m_desc.beforeSave)
                m_desc.beforeSave(ds);
            return true;
        };
    // audit and reread are copied into the lambdas, so the afterPost and beforeDelete hooks
    // capture no pointer to the window.
    const ListAudit audit = m_desc.audit;
    const bool reread = m_desc.rereadAfterSave;
    if (audit.log || reread)
        m_ds->hooks.afterPost = [audit, reread](Dataset& ds) {
            // The row is saved: a log that fails says so and the row stays as saved.
            if (audit.log)
                guarded([&] { audit.log(ds, audit.saved); });
            // Saved rows are read back from the database through a refresh.
            if (reread)
                ds.refresh();
        };
    if (audit.log)
        m_ds->hooks.beforeDelete = [audit](Dataset& ds) {
            audit.log(ds, audit.deleted); // a row goes only once its deletion is logged
            return true;
        };
}

// Walks up from the chosen parent: meeting the row itself means the row would sit under
// itself.
bool ListWindow::treeAllows(Dataset& ds) {
    // Only the first key column identifies a row in the tree.
    const QString key = m_desc.key.value(0);
    const QVariant parent = ds.value(m_desc.tree.parentColumn);
    // A null or empty parent makes the row a root, which is always allowed.
    if (parent.isNull() || parent.toString().isEmpty())
        return true;
    Dataset chain(m_desc.connection);
    // The recursive query starts at the chosen parent and climbs one level per step by joining the
    // row whose key is the current k and taking its parent. Keys are compared as text. Depth stops
    // at 10000, so a loop already in the data still ends. For row 5 with chosen parent 7, whose
    // parent is 5, up yields 7 and then 5, so n is 1 and the save is refused.
    chain.setSql(
        QString("with recursive up(k, depth) as (select cast(:parent as text), 0 union all "
                "select cast(t.%2 as text), up.depth + 1 from %1 t join up on cast(t.%3 as text) = up.k "
                "where t.%2 is not null and up.depth < 10000) "
                "select count(*) as n from up where k = cast(:self as text)")
            .arg(m_desc.table, m_desc.tree.parentColumn, key));
    chain.setParam("parent", parent);
    chain.setParam("self", ds.value(key));
    // A query that fails to open also refuses the save.
    if (!chain.open())
        return false;
    if (chain.value("n").toLongLong() == 0)
        return true;
    ui().warning(kTreeLoop);
    return false;
}

Dataset* ListWindow::ownerDataset() {
    // Null when no owner is configured, its window is not registered, or the registry gives no
    // window. Otherwise it is the owner's Dataset child with the configured object name.
    if (m_desc.owner.window.isEmpty() || !windows().isRegistered(m_desc.owner.window))
        return nullptr;
    QDialog* owner = windows().window(m_desc.owner.window);
    return owner ? owner->findChild<Dataset*>(m_desc.owner.dataset) : nullptr;
}

// The owner's current row gives the parameters (none: an empty list); a follower is linked
// to that row from now on.
void ListWindow::openOnOwner() {
    Dataset* owner = ownerDataset();
    const bool ownerRow = hasOwnerRow(owner);
    // Linked only once: the master check keeps a follower from being relinked on every show.
    if (owner && m_desc.owner.follow && m_ds->master() != owner)
        m_ds->setMaster(owner, m_desc.owner.params);
    // If the close fails, the old parameters and rows stay.
    if (!m_ds->close()) // a pending row is saved first, or stays with its message
        return;
    // With no owner row, each parameter is set to a null QVariant.
    for (const auto& [param, column] : m_desc.owner.params)
        m_ds->setParam(param, ownerRow ? owner->value(column) : QVariant());
    m_ds->open();
}

QPushButton* ListWindow::addButton(const QString& caption, std::function<void()> action) {
    auto* b = new QPushButton(caption, this);
    // The caption is also the object name, so a member can find the button by it.
    b->setObjectName(caption);
    b->setAutoDefault(false);
    // The action runs through guarded.
    connect(b, &QPushButton::clicked, this, [action] { guarded(action); });
    m_leftButtons->addWidget(b);
    return b;
}

void ListWindow::addPage(const QString& caption, QWidget* page, const QString& listCaption) {
    // The first call moves every item of the window's layout into the list page, keeping stretch
    // factors. The tab widget then becomes the layout's only item. Later calls only add a tab. The
    // cast relies on the window's layout being the QVBoxLayout made in the constructor.
    if (!m_pages) {
        auto* outer = static_cast<QVBoxLayout*>(layout());
        auto* listPage = new QWidget;
        auto* inner = new QVBoxLayout(listPage);
        inner->setContentsMargins(0, 0, 0, 0);
        while (outer->count() > 0) {
            // The stretch is read before takeAt, which removes index 0 and shifts the rest.
            const int stretch = outer->stretch(0);
            QLayoutItem* item = outer->takeAt(0);
            // Widgets are re-added on their own and their old layout item deleted; sub-layouts and
            // other items move as they are.
            if (QWidget* w = item->widget()) {
                inner->addWidget(w, stretch);
                delete item;
            } else if (QLayout* l = item->layout()) {
                inner->addLayout(l, stretch);
            } else {
                inner->addItem(item);
            }
        }
        m_pages = new QTabWidget(this);
        m_pages->setObjectName("pagini");
        m_pages->addTab(listPage, listCaption);
        outer->addWidget(m_pages);
    }
    m_pages->addTab(page, caption);
}

void ListWindow::addBarWidget(QWidget* widget) {
    m_leftButtons->addWidget(widget);
}

LinkLabel* ListWindow::addLink(const QString& caption, const QString& address) {
    auto* link = new LinkLabel(caption, address, this);
    m_links->addWidget(link);
    return link;
}

void ListWindow::buildFilterBox() {
    m_filterBox = new FilterBox(m_desc.filterCaption, m_ds, m_desc.filterColumns, this);
    m_filterBox->setTrimmed(m_desc.trimFilter);
    // Changing the column clears the text. The two members below point at the box's own widgets
    // for setFilterText and setFilterColumn.
    m_filterBox->setClearOnColumnChange(true);
    m_filterText = m_filterBox->textEdit();
    m_filterColumn = m_filterBox->columnChoice();
    m_top->addWidget(m_filterBox);
}

QLineEdit* ListWindow::addSearchBox(const QString& caption, const QString& column, Qt::CaseSensitivity cs) {
    auto* box = new QGroupBox(caption, this);
    auto* row = new QHBoxLayout(box);
    m_searchText = new QLineEdit(box);
    row->addWidget(m_searchText);
    m_top->addWidget(box);
    // Each change of text replaces the "searchBox" filter group. Empty text sets an empty group,
    // which shows all rows again.
    connect(m_searchText, &QLineEdit::textChanged, this, [this, column, cs](const QString& text) {
        FilterConditions conditions;
        if (!text.isEmpty()) {
            FilterCondition c = FilterCondition::startsWith(column, text);
            c.cs = cs;
            conditions << c;
        }
        m_ds->setFilterGroup("searchBox", conditions);
    });
    return m_searchText;
}

void ListWindow::setFilterText(const QString& text) {
    // Does nothing when the descriptor has no filter columns.
    if (m_filterText)
        m_filterText->setText(text);
}

void ListWindow::setFilterColumn(const QString& column) {
    // Does nothing when the descriptor has no filter columns.
    if (m_filterColumn)
        m_filterColumn->setCurrentText(column);
}

void ListWindow::arrangeColumns() {
    if (m_arranged || !m_ds->isOpen())
        return;
    // Set before any work, so every later call returns at once.
    m_arranged = true;
    // The sort is applied even when the descriptor lists no columns.
    if (!m_desc.gridSort.column.isEmpty())
        m_grid->sortByColumn(m_desc.gridSort.column, m_desc.gridSort.order);
    if (m_desc.columns.isEmpty())
        return;
    // The grid keeps the designed columns when a reopen brings the column set anew.
    QStringList shown;
    for (const ListColumn& c : m_desc.columns)
        shown << c.name;
    m_grid->setColumnOrder(shown);
    // Columns are fitted after the order is set, so hidden columns are skipped.
    fitColumns();
}

// Columns as wide as their contents (and their "..."), but long texts wrap instead of
// widening the grid; the window takes the width of its columns within reason.
void ListWindow::fitColumns() {
    QHeaderView* header = m_grid->view()->horizontalHeader();
    QTableView* view = m_grid->view();
    int total = 0;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        // A fitted width of 300 with a header hint of 80 gives 260. With a cell button, that
        // becomes 282.
        int width =
            qMin(qMax(m_grid->fittedWidth(c, kFittedRows), header->sectionSizeHint(c)), kMaxColumnWidth);
        // The header's section index is used as the dataset's field index.
        if (m_grid->hasCellButton(m_ds->fields()[c].name))
            width += kButtonWidth;
        view->setColumnWidth(c, width);
        total += width;
    }
    // The frame is whatever the window adds around the viewport at its current size. Only the
    // width changes; the height stays.
    const int frame = width() - view->viewport()->width();
    resize(qBound(kMinWidth, total + frame + kScrollBarRoom, kMaxWidth), height());
}

void ListWindow::reopen(const QString& sql) {
    // If the close fails, the current statement stays.
    if (!m_ds->close()) // a pending row is saved first, or stays in edit with its message
        return;
    m_ds->setSql(sql);
    m_ds->open();
    arrangeColumns();
}

bool ListWindow::runStatement(const QString& sql, const QVariantMap& params) {
    // A row that cannot be saved leaves everything as it was, and the close below cannot then fail
    // on a pending row.
    if (!m_ds->checkBrowseMode())
        return false;
    m_ds->close();
    m_ds->setSql(sql);
    // These parameters are set on top of any already set, not in their place.
    for (auto it = params.begin(); it != params.end(); ++it)
        m_ds->setParam(it.key(), it.value());
    const bool opened = m_ds->open();
    arrangeColumns();
    return opened;
}

void ListWindow::query() {
    // Without queryRefreshes the dataset switches to activeSql. With it, the current statement is
    // refreshed, or opened when closed.
    if (!m_desc.queryRefreshes) {
        reopen(m_desc.activeSql);
        return;
    }
    if (m_ds->isOpen())
        m_ds->refresh();
    else
        m_ds->open();
    arrangeColumns();
}

void ListWindow::queryInactive() {
    reopen(m_desc.inactiveSql);
}

void ListWindow::onShow() {
    // Only the first matching branch runs.
    if (m_desc.queryOnShow) {
        query();
    } else if (!m_desc.owner.window.isEmpty()) {
        openOnOwner();
    } else if (m_desc.bindParams) {
        // bindParams sets parameters on a closed dataset before it opens again.
        m_ds->close();
        m_desc.bindParams(*m_ds);
        m_ds->open();
    } else if (m_desc.refreshOnShow) {
        // Rows read since the window was last hidden (an opener that just opened the list on
        // its own parameters) are as fresh as a refresh would make them.
        if (!m_ds->isOpen())
            m_ds->open();
        else if (!m_readSinceHidden)
            m_ds->refresh();
    }
    // A show after the first arrange fits the columns again. Before that, arrangeColumns does the
    // fitting itself.
    if (m_arranged && m_desc.fitColumnsOnShow)
        fitColumns();
    arrangeColumns();
    // The filter box takes the focus before a search box.
    if (m_filterText)
        m_filterText->setFocus();
    else if (m_searchText)
        m_searchText->setFocus();
    if (m_desc.shown)
        m_desc.shown(*this);
}

void ListWindow::hideEvent(QHideEvent* event) {
    // Cleared before the base handler, so the next show sees only reads made after this hide.
    m_readSinceHidden = false;
    Window::hideEvent(event);
    // Minimising is not closing.
    if (!event->spontaneous() && m_desc.hidden)
        m_desc.hidden(*this);
}

void setTraits(ListDescriptor& d, const QString& letters) {
    // Each letter sets one trait, and a missing letter clears it: "TS" turns on translate and
    // refreshOnShow and turns off the rest, with an empty closeGuard.
    d.translate = letters.contains('T');
    d.hideInactive = letters.contains('H');
    d.refreshOnShow = letters.contains('S');
    d.okButton = letters.contains('P');
    d.closeGuard = letters.contains('G') ? QString(kCloseGuard) : QString();
    d.filterRow = letters.contains('R');
    d.newRowActive = letters.contains('N');
}

ListDescriptor makeList(const QString& window, const QString& caption, const QString& sql,
                        const QString& table, const QStringList& key, const QString& traits) {
    ListDescriptor d;
    d.windowName = window;
    d.caption = caption;
    d.sql = sql;
    d.table = table;
    d.key = key;
    setTraits(d, traits);
    return d;
}

ListDescriptor member(const QString& window, const QString& caption, const QString& table,
                      const QStringList& key, const QString& traits, const QList<ListColumn>& columns) {
    // The statement reads the whole table ordered by its key: table t with key {a, b} gives
    // "select * from t order by a, b".
    ListDescriptor d =
        makeList(window, caption, QString("select * from %1 order by %2").arg(table, key.join(", ")), table,
                 key, traits);
    d.columns = columns;
    return d;
}

ListPicker pick(const QString& column, const QString& window, const QString& from) {
    // The copy maps the column from the chosen row's `from` column, or from the column of the same
    // name when `from` is empty.
    return {column, window, {{column, from.isEmpty() ? column : from}}};
}

QList<ListPicker> pickTogether(const QStringList& columns, const QString& window, const QStringList& from) {
    PickCopy copy;
    // from.value(i) gives an empty string when `from` has fewer items than `columns`.
    for (int i = 0; i < columns.size(); ++i)
        copy.append({columns[i], from.value(i)});
    QList<ListPicker> out;
    // One picker per column, all sharing the same copy list, so a pick in any of the columns fills
    // all of them.
    for (const QString& column : columns)
        out.append({column, window, copy});
    return out;
}

void registerList(const ListDescriptor& descriptor) {
    // The descriptor is captured by value, and each call of the factory builds a new window from
    // that copy.
    windows().registerWindow(descriptor.windowName, [descriptor] { return new ListWindow(descriptor); });
}

} // namespace platform
