#include "ListWindow.h"

#include "platform/data/Dataset.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace platform {

ListWindow::ListWindow(const ListDescriptor& d, QWidget* parent) : Window(d.windowName, parent), m_desc(d) {
    setWindowTitle(d.caption.isEmpty() ? d.windowName.mid(4) : d.caption);
    setTranslateMode(d.translate ? TranslateMode::OnActivation : TranslateMode::Never);
    resize(760, 480);

    m_ds = new Dataset(d.connection, this);
    m_ds->setSql(d.sql);
    if (!d.table.isEmpty() && !d.readOnly)
        m_ds->setUpdateTable(d.table, d.key);
    for (const ListColumn& c : d.columns) {
        if (!c.caption.isEmpty())
            m_ds->setCaption(c.name, c.caption);
        if (!c.format.isEmpty())
            m_ds->setDisplayFormat(c.name, c.format);
        if (c.readOnly)
            m_ds->setReadOnly(c.name, true);
    }
    if (d.newRowActive)
        m_ds->hooks.onNewRecord = [](Dataset& ds) { ds.setValue("discontinued", false); };

    auto* layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);
    if (!d.filterColumns.isEmpty())
        buildFilterBox();

    m_grid = new DataGrid(this);
    m_grid->setDataset(m_ds);
    m_grid->setReadOnly(d.readOnly);
    m_grid->showFilterRow(d.filterRow);
    if (d.hideInactive)
        m_grid->setColumnFilter("discontinued", false);
    for (const ListPicker& p : d.pickers)
        m_grid->setPickerButton(p.column, p.window, [p](Dataset& ds) { pickInto(p.window, ds, p.copy); });
    layout->addWidget(m_grid, 1);

    m_buttons = new QHBoxLayout;
    if (d.navigator && !d.readOnly) {
        m_navigator = new RecordNavigator(m_ds, this);
        m_buttons->addWidget(m_navigator);
    }
    if (d.counter) {
        m_counter = new QLabel(this);
        m_counter->setProperty("ruvazurBound", true);
        bindCounter(m_counter, m_ds);
        m_buttons->addWidget(m_counter);
    }
    if (!d.activeSql.isEmpty())
        addButton("Query", [this] { query(); });
    if (!d.inactiveSql.isEmpty())
        addButton("QueryInactive", [this] { queryInactive(); });
    m_buttons->addStretch(1);
    if (!d.helpPage.isEmpty())
        m_buttons->addWidget(helpLabel(d.helpPage, this));
    if (d.okButton) {
        QPushButton* ok = addButton("Ok", [this] { accept(); });
        ok->setDefault(true);
    }
    layout->addLayout(m_buttons);

    if (!d.closeGuard.isEmpty())
        addCloseGuard([this] { return m_ds->isEditing(); }, d.closeGuard);
    if (d.setup)
        d.setup(*this);
}

QPushButton* ListWindow::addButton(const QString& caption, std::function<void()> action) {
    auto* b = new QPushButton(caption, this);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    m_buttons->addWidget(b);
    return b;
}

void ListWindow::buildFilterBox() {
    auto* box = new QGroupBox(" Filtru ", this);
    auto* row = new QHBoxLayout(box);
    m_filterText = new QLineEdit(box);
    m_filterColumn = new QComboBox(box);
    m_filterColumn->addItems(m_desc.filterColumns);
    row->addWidget(m_filterText, 1);
    row->addWidget(m_filterColumn);
    m_top->addWidget(box);
    connect(m_filterText, &QLineEdit::textChanged, this, [this] { applyFilterBox(); });
    connect(m_filterColumn, &QComboBox::currentTextChanged, this, [this] {
        m_filterText->clear();
        applyFilterBox();
    });
}

void ListWindow::applyFilterBox() {
    const QString text = m_filterText->text();
    FilterConditions conditions;
    if (!text.isEmpty()) {
        FilterCondition c = FilterCondition::startsWith(m_filterColumn->currentText(), text);
        c.cs = Qt::CaseInsensitive;
        conditions << c;
    }
    m_ds->setFilterGroup("search", conditions);
}

void ListWindow::setFilterText(const QString& text) {
    if (m_filterText)
        m_filterText->setText(text);
}

void ListWindow::setFilterColumn(const QString& column) {
    if (m_filterColumn)
        m_filterColumn->setCurrentText(column);
}

void ListWindow::arrangeColumns() {
    if (m_arranged || !m_ds->isOpen() || m_desc.columns.isEmpty())
        return;
    m_arranged = true;
    QStringList shown;
    for (const ListColumn& c : m_desc.columns)
        shown << c.name.toLower();
    for (const Field& f : m_ds->fields())
        m_grid->setColumnVisible(f.name, shown.contains(f.name.toLower()));
    QHeaderView* header = m_grid->view()->horizontalHeader();
    for (int target = 0; target < shown.size(); ++target) {
        const int logical = m_ds->fieldIndex(shown[target]);
        if (logical >= 0)
            header->moveSection(header->visualIndex(logical), target);
    }
}

void ListWindow::reopen(const QString& sql) {
    m_ds->close();
    m_ds->setSql(sql);
    m_ds->open();
    arrangeColumns();
}

void ListWindow::query() {
    reopen(m_desc.activeSql);
}

void ListWindow::queryInactive() {
    reopen(m_desc.inactiveSql);
}

void ListWindow::onShow() {
    if (m_desc.refreshOnShow) {
        if (m_ds->isOpen())
            m_ds->refresh();
        else
            m_ds->open();
    }
    arrangeColumns();
    if (m_filterText)
        m_filterText->setFocus();
}

void registerList(const ListDescriptor& descriptor) {
    windows().registerWindow(descriptor.windowName, [descriptor] { return new ListWindow(descriptor); });
}

} // namespace platform
