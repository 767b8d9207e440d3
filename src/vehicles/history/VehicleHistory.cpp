/*
 * Builds TfrmIstoricAuto, a read-only list of one vehicle's visits grouped by visit day and order,
 * with a HistoryPanel in its top area that holds the vehicle card, the text and period filters and
 * the odometer chart. The descriptor's bindParams reaches the panel through the dataset's parent
 * window and lets it fill the four statement parameters. The vehicle comes from the window's
 * "id_auto" property, else from the current row of an open TfrmFisa_Auto list. Each time the
 * window is shown, showVehicle fills the card labels and the chart; "Filtreaza" and Enter in the
 * text box reopen the dataset under the current filters.
 */
#include "VehicleHistory.h"

#include "HistoryPrint.h"
#include "OdometerChart.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace vehicles {

using platform::ListColumn;
using platform::ListWindow;

namespace {

// The registry name the list is registered under; showVehicleHistory opens the window by this same
// name.
const char* const kWindow = "TfrmIstoricAuto";

// A visit is kept whole when any of its lines names the text.
const char* const kHistorySql =
    "select h.* from ruvazur.istoric_auto_vehicul(:pIdAuto, :pDeLa, :pPanaLa, :pText) h "
    "order by h.data_vizita desc, h.vizita desc, h.ord_doc, h.data_doc, h.nr_doc, h.scv";

// Oldest reading first, with ties put in kilometre order, so the chart's line runs forward in
// time; every row also carries km_pe_zi, and showVehicle keeps the last row's value.
const char* const kReadingsSql = "select * from ruvazur.citiri_auto(:id) order by data_citire, km_bord";

// The card's fields in the header: caption and column.
const QList<QPair<QString, QString>> kCardFields = {
    {"Nr. auto", "nr_auto"},      {"Marca", "marca"},
    {"Model", "model"},           {"Serie caroserie (VIN)", "serie_caroserie"},
    {"Proprietar", "proprietar"}, {"Utilizator", "utilizator"}};

} // namespace

HistoryPanel::HistoryPanel(ListWindow& window) : QWidget(&window), m_window(window) {
    setObjectName("istoric_auto_panou");
    auto* card = new QGridLayout;
    // Two fields a row: field i goes to row i / 2, its caption in column (i % 2) * 2 and its value
    // just right of it; "Proprietar", i = 4, lands in row 2, columns 0 and 1. Each value label is
    // named after its column so that vehicleLabel can find it.
    for (int i = 0; i < int(kCardFields.size()); ++i) {
        auto* value = new QLabel(this);
        value->setObjectName(kCardFields[i].second);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        platform::markAsData(value);
        card->addWidget(new QLabel(kCardFields[i].first, this), i / 2, (i % 2) * 2);
        card->addWidget(value, i / 2, (i % 2) * 2 + 1);
    }

    m_text = new QLineEdit(this);
    m_text->setObjectName("filtru_text");
    m_text->setMaxLength(100);
    m_from = new platform::DateBox(this);
    m_from->setObjectName("de_la");
    // The default period runs from 2000-01-01 to today, so a freshly opened window lists every
    // visit since then.
    m_from->setDate(QDate(2000, 1, 1));
    m_to = new platform::DateBox(this);
    m_to->setObjectName("pana_la");
    m_to->setDate(platform::ui().today());
    // Enter in the text box filters just as the "Filtreaza" button does.
    connect(m_text, &QLineEdit::returnPressed, this, [this] { applyFilter(); });
    auto* filters = new QGridLayout;
    filters->addWidget(new QLabel("Lucrare sau piesa:", this), 0, 0);
    filters->addWidget(m_text, 0, 1, 1, 3);
    filters->addWidget(new QLabel("Perioada:", this), 1, 0);
    filters->addWidget(m_from, 1, 1);
    filters->addWidget(m_to, 1, 2);
    filters->addWidget(platform::actionButton("Filtreaza", this, [this] { applyFilter(); }), 1, 3);

    auto* left = new QVBoxLayout;
    left->addLayout(card);
    left->addSpacing(8);
    left->addLayout(filters);
    left->addStretch(1);
    m_chart = new OdometerChart(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addWidget(m_chart, 1);
}

// The opener's property wins. The card list is read only when that window exists and its dataset
// is open and not empty; otherwise an empty string is returned, and that is what bind then sends
// as pIdAuto.
QString HistoryPanel::vehicle() const {
    const QVariant named = m_window.property("id_auto");
    if (named.isValid())
        return named.toString();
    platform::Dataset* cards =
        platform::windows().exists("TfrmFisa_Auto") ? platform::pickerListDataset("TfrmFisa_Auto") : nullptr;
    if (cards && cards->isOpen() && !cards->isEmpty())
        return cards->value("id_auto").toString();
    return {};
}

void HistoryPanel::bind(platform::Dataset& ds) const {
    // The text is trimmed so that spaces typed around a word do not narrow the match; the dates
    // are passed as the boxes hold them.
    ds.setParam("pIdAuto", vehicle());
    ds.setParam("pDeLa", m_from->date());
    ds.setParam("pPanaLa", m_to->date());
    ds.setParam("pText", m_text->text().trimmed());
}

QLabel* HistoryPanel::vehicleLabel(const QString& column) const {
    return findChild<QLabel*>(column);
}

void HistoryPanel::showVehicle() {
    const QVariantMap id{{"id", vehicle()}};
    const QSqlDatabase db = core::dmZelto().pgConn();
    const QSqlRecord card = core::sql::firstRow(db, "select * from fisa_auto where id_auto = :id", id);
    // Every label looked up here was created in the constructor under its column name, so the
    // lookup finds one for each card field.
    for (const auto& [caption, column] : kCardFields)
        vehicleLabel(column)->setText(core::sql::textValue(card, column));
    // The readings with the average beside each: one statement for the whole chart.
    QList<OdometerReading> readings;
    QVariant perDay;
    for (const QSqlRecord& r : core::sql::rows(db, kReadingsSql, id)) {
        readings << OdometerReading{r.value("data_citire").toDate(), r.value("km_bord").toLongLong(),
                                    r.value("document").toString(), core::sql::boolValue(r, "inapoi")};
        // Every row carries the same vehicle average, so keeping the last one is enough; with no
        // readings at all, perDay stays invalid.
        perDay = r.value("km_pe_zi");
    }
    // A null or missing average becomes an invalid QVariant, which setReadings takes as unknown;
    // any other value is parsed from its text into a Decimal.
    m_chart->setReadings(
        readings,
        perDay.isNull() ? QVariant() : QVariant::fromValue(platform::Decimal::fromString(perDay.toString())));
}

void HistoryPanel::applyFilter() {
    // A reversed period is refused with a warning, and the grid keeps the rows it already had.
    if (m_from->date() > m_to->date()) {
        platform::ui().warning("Data de inceput a perioadei este dupa data de sfarsit.");
        return;
    }
    platform::Dataset* ds = m_window.dataset();
    // The dataset is closed before binding and reopened afterwards, so the statement runs again
    // with the new parameters.
    ds->close();
    bind(*ds);
    ds->open();
}

void HistoryPanel::printForCustomer() {
    // The print gets the same vehicle, period and trimmed text as bind, together with the window's
    // dataset, so it covers the visits the grid shows.
    printHistory({vehicle(), m_window.dataset(), m_from->date(), m_to->date(), m_text->text().trimmed()});
}

HistoryPanel* historyPanel(ListWindow& window) {
    // The panel is found by the object name its constructor sets; the result is null for a window
    // that has no panel.
    return window.findChild<HistoryPanel*>("istoric_auto_panou");
}

platform::ListDescriptor vehicleHistoryDescriptor() {
    platform::ListDescriptor d = platform::makeList(kWindow, "Istoric Auto", kHistorySql, {}, {}, "T");
    d.readOnly = true;
    d.navigator = false;
    d.okButton = false;
    d.counter = true;
    d.fitColumnsOnShow = true; // each vehicle's own dates, documents and names, not the first one's
    d.columns = {ListColumn{"data_doc", "Data"},
                 ListColumn{"document", "Document"},
                 ListColumn{"km_bord", "Km bord", false, ",0"},
                 ListColumn{"eu_punct_lucru", "Punct lucru"},
                 ListColumn{"fel", "Fel"},
                 ListColumn{"articol", "Operatie / Piesa"},
                 ListColumn{"cant", "Cant", false, ",0.###"},
                 ListColumn{"um", "UM"},
                 ListColumn{"pret", "Pret", false, ",0.00"},
                 ListColumn{"valoare", "Valoare", false, ",0.00"},
                 ListColumn{"val_doc", "Valoare document", false, ",0.00"}};
    // Runs whenever the dataset needs its parameters; when the parent is not a ListWindow or has
    // no panel yet, no parameter is set.
    d.bindParams = [](platform::Dataset& ds) {
        if (auto* w = qobject_cast<ListWindow*>(ds.parent()))
            if (HistoryPanel* panel = historyPanel(*w))
                panel->bind(ds);
    };
    d.setup = [](ListWindow& w) {
        w.resize(1180, 720);
        // The panel is added here, in setup, so that bindParams and the buttons below can find it
        // through historyPanel.
        w.topArea()->addWidget(new HistoryPanel(w));
        // A visit's group header: its day and its order, newest first.
        w.dataset()->setCaption("data_vizita", "Vizita");
        w.dataset()->setCaption("vizita", "Comanda");
        // Groups by visit day and then by order, newest first, matching the statement's own
        // descending order on data_vizita and vizita.
        w.grid()->setGroupOrder(Qt::DescendingOrder);
        w.grid()->setGroupBy({"data_vizita", "vizita"});
        w.addBarWidget(new core::GridExportBar(w.grid(), {}, {}, &w));
        w.addButton("Print", [&w] { core::printGrid(*w.grid(), w.windowTitle()); });
        w.addButton("Tipareste Istoric", [&w] { historyPanel(w)->printForCustomer(); });
    };
    // showVehicle runs on every showing, so a window shown again on another vehicle reloads its
    // card and chart.
    d.shown = [](ListWindow& w) { platform::guarded([&w] { historyPanel(w)->showVehicle(); }); };
    return d;
}

void showVehicleHistory(const QString& idAuto) {
    // The id goes under the name "id_auto", the same property vehicle() reads before it falls back
    // to the card list.
    platform::windows().showOn(kWindow, "id_auto", idAuto);
}

void registerHistoryWindows() {
    platform::registerList(vehicleHistoryDescriptor());
}

} // namespace vehicles
