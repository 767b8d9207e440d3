/*
 * Lists the rows of view_devauto for a chosen period in a read-only grid, with a column filter,
 * sums of val_poz, grid export and saved grid layouts. The constructor builds the dataset and
 * widgets, and onShow() puts a default period in the pickers. search() stores the period as
 * listing parameters on the connection and only then opens or requeries the list, which itself
 * takes no parameters. exportGrid() writes the exported file's path into the last-export label,
 * and openLastExport() reads that same label back, so the label is the only state the two share.
 */
#include "TfrmAnaliza_DevAuto.h"

#include "core/data/ListingParameters.h"
#include "core/data/TdmZelto.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/FilterBox.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {
// The statement has no parameters; the period reaches the view only through the listing parameters
// stored in search().
const char* kList = "select * from view_devauto order by  data_doc,tip_doc,nr_doc,tip,scv\r\n\r\n";
// Pairs of column and caption: an empty caption leaves the dataset's own caption, and the order of
// the pairs is also the grid's column order.
const QList<QPair<QString, QString>> kColumns{{"data_doc", ""},
                                              {"nr_doc", ""},
                                              {"valoare_deviz", ""},
                                              {"tip", ""},
                                              {"scv", ""},
                                              {"articol", ""},
                                              {"um", ""},
                                              {"cant", ""},
                                              {"pret", ""},
                                              {"val_poz", ""},
                                              {"loc", "atelier"},
                                              {"nr_obiect", "echipa"},
                                              {"partener", ""},
                                              {"com_int_doc", "com_int"},
                                              {"loc_doc", ""},
                                              {"id_auto", ""},
                                              {"km_bord", ""},
                                              {"asigurator", ""},
                                              {"data_dosar_asig", ""},
                                              {"nr_dosar_asig", ""},
                                              {"data_incep_gar", ""},
                                              {"nr_luni_gar_manop", ""},
                                              {"nr_luni_gar_mat", ""},
                                              {"marca", ""},
                                              {"model", ""},
                                              {"tip_motor", ""},
                                              {"tip_caroserie", ""},
                                              {"nr_auto", ""},
                                              {"proprietar", ""},
                                              {"utilizator", ""},
                                              {"serie_caroserie", ""},
                                              {"serie_motor", ""},
                                              {"cod_culoare", ""},
                                              {"gr_pret_manopera_service", ""},
                                              {"eu_punct_lucru", ""},
                                              {"operator", ""},
                                              {"data_listare", ""},
                                              {"data_incep_list", ""},
                                              {"data_sf_list", ""}};

// Each picker's object name is the text of the label beside it.
platform::DateBox* datePicker(QWidget* parent, const QString& name) {
    auto* d = new platform::DateBox(parent);
    d->setObjectName(name);
    return d;
}
} // namespace

TfrmAnaliza_DevAuto::TfrmAnaliza_DevAuto(QWidget* parent) : platform::Window("TfrmAnaliza_DevAuto", parent) {
    setWindowTitle("Analiza Devize Auto");
    resize(1200, 700);
    // Parented to the window, so the dataset lives as long as the window does.
    m_ds = new platform::Dataset(core::TdmZelto::kConZELTO, this);
    m_ds->setSql(kList);
    // Only the pairs with a caption change the dataset's captions.
    for (const auto& [column, caption] : kColumns)
        if (!caption.isEmpty())
            m_ds->setCaption(column, caption);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* period = new QGroupBox("Perioada", this);
    auto* ph = new QHBoxLayout(period);
    ph->addWidget(new QLabel("Data de inceput", period));
    m_start = datePicker(period, "Data de inceput");
    ph->addWidget(m_start);
    ph->addWidget(new QLabel("Data de sfirsit", period));
    m_end = datePicker(period, "Data de sfirsit");
    ph->addWidget(m_end);
    QToolButton* image = platform::searchButton("cauta", period);
    connect(image, &QToolButton::clicked, this, [this] { search(); });
    ph->addWidget(image);
    top->addWidget(period);

    auto* filterBox = new platform::FilterBox("Filtru", m_ds, {"nr_doc", "partener", ""}, this);
    filterBox->setTrimmed(true);
    m_filter = filterBox->textEdit();
    m_column = filterBox->columnChoice();
    top->addWidget(filterBox, 1);
    layout->addLayout(top);

    m_grid = new platform::DataGrid(this);
    m_grid->setReadOnly(true);
    m_grid->setDataset(m_ds);
    // val_poz is summed over the whole list in the footer and again per group, each with its own
    // format.
    m_grid->setSummaries({{"val_poz", platform::Summary::Sum, "##,###.##"}});
    m_grid->setGroupSummaries({{"val_poz", platform::Summary::Sum, ",0.00;-,0.00"}});
    // Every column of kColumns is shown, in the order of the list.
    QStringList shown;
    for (const auto& c : kColumns)
        shown << c.first;
    m_grid->setColumnOrder(shown);
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    m_layoutButton = new QPushButton("Salvare / Restaurare mod prezentare grid", this);
    connect(m_layoutButton, &QPushButton::clicked, this, [this] { gridLayouts(); });
    auto* exportButton = new QPushButton("E&xportGrid", this);
    connect(exportButton, &QPushButton::clicked, this, [this] { exportGrid(); });
    auto* open = new QPushButton("&Deschide", this);
    connect(open, &QPushButton::clicked, this, [this] { openLastExport(); });
    // Holds the path of the last export; openLastExport() passes its text on as it stands.
    m_lastExport = new QLabel("----", this);
    m_lastExport->setObjectName("lastExport");
    platform::markAsData(m_lastExport);
    bottom->addWidget(m_layoutButton);
    bottom->addWidget(exportButton);
    bottom->addWidget(open);
    bottom->addWidget(new QLabel("Ultimul Fisier Exportat:", this));
    bottom->addWidget(m_lastExport, 1);
    layout->addLayout(bottom);
}

void TfrmAnaliza_DevAuto::onShow() {
    const QDate today = platform::ui().today();
    // Each showing resets the period to end today and start the session's document-days count
    // earlier: with 30 days, it starts 30 days before today.
    m_start->setDate(today.addDays(-core::session().documentDays));
    m_end->setDate(today);
}

void TfrmAnaliza_DevAuto::search() {
    // The busy cursor is held for the whole search, the early return included.
    platform::BusyCursor busy;
    // When the period cannot be stored, the list is neither opened nor requeried and keeps its old
    // rows.
    if (!core::storeListingParameters(core::TdmZelto::kConZELTO,
                                      {{"data_incep", m_start->date()}, {"data_sf", m_end->date()}}))
        return;
    // The first search opens the dataset; later ones requery it under the newly stored period.
    if (m_ds->isOpen())
        m_ds->requery();
    else
        m_ds->open();
    // Focus moves to the filter so the new rows can be narrowed at once.
    m_filter->setFocus();
}

void TfrmAnaliza_DevAuto::exportGrid() {
    // An empty path leaves the label on the previous export.
    const QString file = core::exportGridInteractively(m_grid);
    if (!file.isEmpty())
        m_lastExport->setText(file);
}

void TfrmAnaliza_DevAuto::openLastExport() {
    core::openExportedFile(m_lastExport->text());
}

// The grid-layout window, non-modal, works on this grid under its name.
void TfrmAnaliza_DevAuto::gridLayouts() {
    core::showGridStyle(m_grid, kGridName);
}

} // namespace service
