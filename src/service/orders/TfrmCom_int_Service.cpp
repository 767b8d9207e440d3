/*
 * The service-orders window: a grid of com_int orders with three detail lists below, requested
 * work, recommended work and client parts, each following the current order through its com_int.
 * Search text, search column and the all/open choice become two named filter groups on the orders
 * dataset; Query re-reads the orders. Print re-reads the print view and the lists, reads the
 * refused recommendations of the current order and passes them with the company record to the
 * report. Closing is guarded while any of the four datasets is in edit.
 */
#include "TfrmCom_int_Service.h"

#include "OrderChoice.h"

#include "core/data/DbError.h"
#include "core/data/TdmZelto.h"
#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "report/ReportError.h"
#include "service/VehicleHistoryLink.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlField>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace service {

namespace {

// False when the dataset could not run its statement (it has shown why).
bool requeryOrOpen(platform::Dataset* ds) {
    // requery when open, open otherwise; either way false means the statement failed.
    return ds->isOpen() ? ds->requery() : ds->open();
}

// The company's record as the report's one-row connection.
std::unique_ptr<report::MemoryTable> companyTable() {
    // One row of the company's fields and values; an empty record gives the field list with no
    // rows.
    const QSqlRecord eu = core::dmZelto().dsEu();
    QStringList fields;
    QVariantList values;
    for (int i = 0; i < eu.count(); ++i) {
        fields << eu.fieldName(i);
        values << eu.value(i);
    }
    auto table = std::make_unique<report::MemoryTable>(fields);
    if (!eu.isEmpty())
        table->appendRow(values);
    return table;
}

} // namespace

TfrmCom_int_Service::TfrmCom_int_Service(QWidget* parent) : Window("TfrmCom_int_Service", parent) {
    setWindowTitle("Comenzi");
    resize(1280, 760);

    m_orders = new platform::Dataset("conZELTO", this);
    m_orders->setSql("select * from com_int order by com_int");
    m_orders->setUpdateTable("com_int", {"com_int"});
    m_orders->setCaption("da_nu_returnare_piese_inlocuite", "retur_piese");
    m_orders->setCaption("data_emitere", "termen");
    // A new order takes the session's work point, or empty, and the currency "Lei".
    m_orders->hooks.onNewRecord = [](platform::Dataset& ds) {
        ds.setValue("eu_punct_lucru", core::session().workPointOrEmpty());
        ds.setValue("moneda", "Lei");
    };
    m_requested = listDataset("cisa_lucrare_solicitata");
    m_recommended = listDataset("cisa_lucrare_recomandata");
    m_parts = listDataset("cisa_piese_client");
    // Quantities show up to five decimals without trailing zeros, e.g. 2.5 rather than 2.50000.
    m_parts->setDisplayFormat("cant_n", "0.#####");

    m_printList = new platform::Dataset("conZELTO", this);
    // The print list covers all orders; the report is given the whole view ordered by order.
    m_printList->setSql("select * from view_com_int_sevice order by com_int, tip_inreg desc");
    m_refused = new platform::Dataset("conZELTO", this);
    // The current order's recommendations not accepted; :com_int is set only when printing.
    m_refused->setSql(
        "select * from cisa_lucrare_recomandata\r\nwhere com_int=:com_int\r\nand da_nu_acceptata = "
        "false\r\norder by scv\r\n");

    // Search, choice of orders and the window's buttons.
    auto* filterBox = new QGroupBox("Filtru", this);
    auto* filterRow = new QHBoxLayout(filterBox);
    m_search = new QLineEdit(filterBox);
    m_search->setMinimumWidth(220);
    m_searchColumn = new QComboBox(filterBox);
    // The columns the search text may start-match.
    m_searchColumn->addItems({"com_int", "partener", "den_comanda", "eu_punct_lucru"});
    filterRow->addWidget(m_search, 1);
    filterRow->addWidget(m_searchColumn);
    auto* choice = new OrderChoice(this);
    m_all = choice->allOrders();
    m_open = choice->openOrders();

    auto* queryButton = new QPushButton("Query", this);
    auto* ok = new QPushButton("OK", this);
    auto* cancel = new QPushButton("Cancel", this);
    // None of them takes Enter as the default button.
    for (QPushButton* b : {queryButton, ok, cancel})
        b->setAutoDefault(false);
    m_counter = new QLabel(this);
    m_counter->setProperty("ruvazurBound", true);
    m_counter->setMinimumWidth(120);
    platform::bindCounter(m_counter, m_orders);
    m_print = platform::printButton("Print Comanda", this);

    auto* top = new QHBoxLayout;
    top->addWidget(filterBox, 1);
    top->addWidget(choice);
    top->addWidget(queryButton);
    top->addSpacing(12);
    top->addWidget(m_counter);
    top->addStretch(1);
    // The button may not exist; when it does, it asks for the current order's vehicle, or an empty
    // id when no order is shown.
    if (QPushButton* history = vehicleHistoryButton(this, [this] {
            return m_orders->isOpen() && !m_orders->isEmpty() ? m_orders->value("id_auto").toString()
                                                              : QString();
        }))
        top->addWidget(history);
    top->addWidget(m_print);
    top->addWidget(platform::helpLabel("frmServiceCmd.htm", this));
    top->addSpacing(12);
    top->addWidget(ok);
    top->addWidget(cancel);

    // The orders.
    m_ordersGrid = new platform::DataGrid(this);
    m_ordersGrid->setDataset(m_orders);
    m_ordersGrid->setColumnOrder({"com_int", "den_comanda", "partener", "id_auto", "km_bord",
                                  "da_nu_returnare_piese_inlocuite", "data_incep", "data_sf", "data_emitere",
                                  "eu_punct_lucru", "loc", "moneda", "data_sf_estimata"});
    m_ordersGrid->setMaxLength("com_int", 12); // the lists and the estimate hold the code in 12
    // The partner picker opens in the client role.
    platform::addPickButton(*m_ordersGrid, "partener", "TfrmPartener", {{"partener", "partener"}}, {},
                            "client");
    platform::addPickButton(*m_ordersGrid, "id_auto", "TfrmFisa_Auto", {{"id_auto", "id_auto"}});
    platform::addPickButton(*m_ordersGrid, "eu_punct_lucru", "TfrmEu_punct_lucru",
                            {{"eu_punct_lucru", "eu_punct_lucru"}});
    platform::addPickButton(*m_ordersGrid, "loc", "TfrmLoc", {{"loc", "loc"}});
    platform::addPickButton(*m_ordersGrid, "moneda", "TfrmMoneda", {{"moneda", "moneda"}});
    m_ordersNavigator = new platform::RecordNavigator(m_orders, this);
    auto* ordersPanel = new QWidget(this);
    auto* ordersLayout = new QVBoxLayout(ordersPanel);
    ordersLayout->setContentsMargins(0, 0, 0, 0);
    ordersLayout->addWidget(m_ordersNavigator, 0, Qt::AlignLeft);
    ordersLayout->addWidget(m_ordersGrid, 1);

    // The order's three lists.
    auto* lists = new QWidget(this);
    auto* listsLayout = new QHBoxLayout(lists);
    listsLayout->setContentsMargins(0, 0, 0, 0);
    listsLayout->addWidget(
        listPanel("Lucrare solicitata", m_requested, &m_requestedGrid, {"scv", "lucrare_service", "obs"}));
    listsLayout->addWidget(listPanel("Lucrare recomandata", m_recommended, &m_recommendedGrid,
                                     {"scv", "lucrare_service", "obs", "da_nu_acceptata"}));
    listsLayout->addWidget(
        listPanel("Piese client", m_parts, &m_partsGrid, {"scv", "articol", "cant_n", "obs"}));
    // Both work lists pick from the service works list.
    for (platform::DataGrid* g : {m_requestedGrid, m_recommendedGrid})
        platform::addPickButton(*g, "lucrare_service", "TfrmLucrare_service",
                                {{"lucrare_service", "lucrare_service"}});
    platform::addPickButton(*m_partsGrid, "articol", "TfrmArticol", {{"articol", "articol"}});

    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(ordersPanel);
    splitter->addWidget(lists);
    // Orders take three parts of the height, the lists two.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    connect(m_searchColumn, &QComboBox::currentTextChanged, this, [this] { applyFilter(); });
    connect(choice, &OrderChoice::changed, this, [this] {
        // Signals of the text are blocked while it is cleared, so applyFilter runs once, after the
        // choice.
        const QSignalBlocker quiet(m_search);
        m_search->clear();
        applyFilter();
    });
    connect(queryButton, &QPushButton::clicked, this, [this] { query(); });
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_print, &QToolButton::clicked, this, [this] { printOrder(); });

    // Closing asks first while any of the four datasets is being edited.
    addCloseGuard([this] { return anyEditing(); }, platform::kCloseGuard);
}

// Detail dataset of one table, keyed by order and scv; the master link ties its :com_int to the
// current order.
platform::Dataset* TfrmCom_int_Service::listDataset(const QString& table) {
    auto* ds = new platform::Dataset("conZELTO", this);
    ds->setSql(QString("select * from %1 where com_int=:com_int order by scv\r\n").arg(table));
    ds->setUpdateTable(table, {"com_int", "scv"});
    ds->setMaster(m_orders, {{"com_int", "com_int"}});
    return ds;
}

QWidget* TfrmCom_int_Service::listPanel(const QString& title, platform::Dataset* ds,
                                        platform::DataGrid** grid, const QStringList& columns) {
    auto* box = new QGroupBox(title, this);
    auto* layout = new QVBoxLayout(box);
    auto* navigator = new platform::RecordNavigator(ds, box);
    *grid = new platform::DataGrid(box);
    (*grid)->setDataset(ds);
    (*grid)->setColumnOrder(columns);
    // Fixed widths: the first order shown may have an empty list to fit them to.
    for (const auto& [column, width] : {std::pair{"scv", 40},
                                        {"lucrare_service", 140},
                                        {"articol", 190},
                                        {"obs", 110},
                                        {"cant_n", 60},
                                        {"da_nu_acceptata", 105}})
        (*grid)->setColumnWidth(column, width);
    layout->addWidget(navigator, 0, Qt::AlignLeft);
    layout->addWidget(*grid, 1);
    return box;
}

// True as soon as one of the orders or lists is in insert or edit.
bool TfrmCom_int_Service::anyEditing() const {
    for (const platform::Dataset* ds : {m_orders, m_requested, m_recommended, m_parts})
        if (ds->isEditing())
            return true;
    return false;
}

// Open orders have no end date; the search keeps the orders whose chosen column starts with
// the trimmed text, whose % and _ are wildcards.
void TfrmCom_int_Service::applyFilter() {
    // A filter moves the current order, and the lists would drop an unsaved row with it.
    for (platform::Dataset* ds : {m_requested, m_recommended, m_parts, m_orders})
        if (!ds->checkBrowseMode())
            return;
    platform::FilterConditions open;
    if (m_open->isChecked())
        open << platform::FilterCondition("data_sf", platform::FilterCondition::IsNull);
    platform::FilterConditions search;
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty()) {
        platform::FilterCondition c =
            platform::FilterCondition::startsWith(m_searchColumn->currentText(), text);
        // Case-sensitive, e.g. "  AB12 " is trimmed to "AB12" and keeps "AB123" but not "ab123".
        c.cs = Qt::CaseSensitive;
        search << c;
    }
    // Each group is replaced whole, so an empty list clears that part of the filter.
    m_orders->setFilterGroup("choice", open);
    m_orders->setFilterGroup("search", search);
}

void TfrmCom_int_Service::onShow() {
    // Each show reads the orders again; opening the lists after it binds them to the current
    // order.
    requeryOrOpen(m_orders);
    for (platform::Dataset* ds : {m_requested, m_recommended, m_parts})
        if (!ds->isOpen())
            ds->open(); // otherwise they followed the orders' requery
    // The filter follows the controls as they stand after the read.
    applyFilter();
    m_search->setFocus();
}

void TfrmCom_int_Service::query() {
    requeryOrOpen(m_orders);
}

void TfrmCom_int_Service::printOrder() {
    std::unique_ptr<report::ReportEngine> engine;
    std::vector<std::unique_ptr<report::RowSource>> sources;
    try {
        const platform::BusyCursor busy;
        bool read = true;
        // The && stops at the first dataset that fails, leaving the rest unread.
        for (platform::Dataset* ds : {m_printList, m_requested, m_recommended, m_parts})
            read = read && requeryOrOpen(ds);
        // The current order's code, or null when no order is shown, which matches no refused row.
        m_refused->setParam("com_int", m_orders->isEmpty() ? QVariant() : m_orders->value("com_int"));
        if (!read || !requeryOrOpen(m_refused)) {
            // On failure both print-only datasets are closed; the lists stay open for the grids.
            m_printList->close();
            m_refused->close();
            return;
        }
        engine = std::make_unique<report::ReportEngine>(
            report::Project::load(core::reportProjectFile("Rv_List_com_int_service.rav")));
        // The engine keeps only pointers to the sources, so each source is moved into the vector
        // that lives until the function ends.
        const auto connect = [&](const QString& name, std::unique_ptr<report::RowSource> source) {
            engine->setConnection(name, source.get());
            sources.push_back(std::move(source));
        };
        connect("RvDSClist_com_int_service", std::make_unique<core::DatasetRowSource>(m_printList));
        connect("RvDSClist_com_int_service_neacceptate", std::make_unique<core::DatasetRowSource>(m_refused));
        connect("RvDSCcisa_lucrare_solicitata", std::make_unique<core::DatasetRowSource>(m_requested));
        connect("RvDSCcisa_lucrare_recomandata", std::make_unique<core::DatasetRowSource>(m_recommended));
        connect("RvDSCcisa_piese_client", std::make_unique<core::DatasetRowSource>(m_parts));
        connect("RvDSCEu_com_int", companyTable());
        // Errors of the project or its connections are caught below; the engine is then dropped
        // and nothing is shown.
        engine->check();
    } catch (const report::ReportError& e) {
        platform::ui().error(e.message());
        engine.reset();
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        engine.reset();
    }
    // Showing has its own handler, so a report error there still reaches the closing of the print
    // datasets.
    if (engine) {
        try {
            core::showReport(*engine);
        } catch (const report::ReportError& e) {
            platform::ui().error(e.message());
        }
    }
    // The print view and the refused list are read again on every print and never kept open
    // between prints.
    m_printList->close();
    m_refused->close();
}

} // namespace service
