/*
 * Lists the DevAuto documents dated from a chosen day, with the insurer from doc_devauto, a quick
 * filter and a record counter, and opens the current one in the estimate window. onShow() binds
 * pDataS to the default start date, runs the list and moves to its last row. search() runs the
 * list again from the picker's date. editeaza() hands the current row's data_doc, tip_doc and
 * nr_doc to TfrmDevize_Auto and shows it modally. hideEvent() closes the estimate window's
 * datasets when this window is hidden other than spontaneously and the estimate window is not
 * visible.
 */
#include "TfrmDevize_Auto_Cauta.h"

#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/ImageButtons.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/FilterBox.h"
#include "platform/widgets/RecordNavigator.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

namespace {
// pDataS is the one parameter, bound as a datetime at midnight; the left join keeps documents that
// have no doc_devauto row, and their asigurator is then null.
const char* kList = "select  doc.*,coalesce(doc_devauto.asigurator,null) as asigurator\r\n"
                    "from doc \r\n"
                    "left join doc_devauto on doc.data_doc=doc_devauto.data_doc \r\n"
                    "                      and    doc.tip_doc=doc_devauto.tip_doc\r\n"
                    "                      and    doc.nr_doc=doc_devauto.nr_doc \r\n"
                    "where doc.data_doc >= :pDataS and doc.tip_doc='DevAuto'  order by doc.data_doc, "
                    "doc.tip_doc, doc.nr_doc";
// The grid's column order.
const QStringList kColumns{"data_doc", "tip_doc", "nr_doc", "partener", "com_int", "asigurator", "val_mon"};
} // namespace

TfrmDevize_Auto_Cauta::TfrmDevize_Auto_Cauta(QWidget* parent)
    : platform::Window("TfrmDevize_Auto_Cauta", parent) {
    setWindowTitle("Devize Auto");
    resize(900, 560);
    m_ds = new platform::Dataset(core::TdmZelto::kConZELTO, this);
    m_ds->setSql(kList);
    // Dates show as day.month.year, amounts with thousands separators and two decimals.
    m_ds->setDisplayFormat("data_doc", "dd.MM.yyyy");
    m_ds->setDisplayFormat("val_mon", ",0.00;-,0.00");

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* searchBox = new QGroupBox("Cauta", this);
    auto* sh = new QHBoxLayout(searchBox);
    sh->addWidget(new QLabel("De la:", searchBox));
    m_from = new platform::DateBox(searchBox);
    m_from->setObjectName("De la");
    // The placeholder marks a picker that no showing has filled yet, which onShow() checks for.
    m_from->setDate(placeholderDate());
    sh->addWidget(m_from);
    QToolButton* image = platform::searchButton("cauta", searchBox);
    connect(image, &QToolButton::clicked, this, [this] { search(); });
    sh->addWidget(image);
    top->addWidget(searchBox);

    auto* filterBox =
        new platform::FilterBox("Filtru", m_ds, {"nr_doc", "data_doc", "partener", "asigurator"}, this);
    filterBox->setTrimmed(true);
    m_filter = filterBox->textEdit();
    m_column = filterBox->columnChoice();
    top->addWidget(filterBox, 1);
    layout->addLayout(top);

    m_grid = new platform::DataGrid(this);
    m_grid->setReadOnly(true);
    m_grid->setDataset(m_ds);
    m_grid->setColumnOrder(kColumns);
    // A double-click on the grid does the same as "Editeaza".
    connect(m_grid->view(), &QTableView::doubleClicked, this, [this] { editeaza(); });
    layout->addWidget(m_grid, 1);

    auto* bottom = new QHBoxLayout;
    auto* edit = new QPushButton("Editeaza", this);
    connect(edit, &QPushButton::clicked, this, [this] { editeaza(); });
    bottom->addWidget(edit);
    m_counter = new QLabel(this);
    m_counter->setProperty("ruvazurBound", true);
    // The counter follows the dataset's rows through bindCounter.
    platform::bindCounter(m_counter, m_ds);
    bottom->addWidget(m_counter);
    bottom->addStretch(1);
    layout->addLayout(bottom);
}

// The list always starts from today minus the document-days count when the window shows,
// whatever the picker holds; the picker only takes that date the first time.
void TfrmDevize_Auto_Cauta::onShow() {
    const QDate from = platform::ui().today().addDays(-core::session().documentDays);
    if (m_from->date() == placeholderDate())
        m_from->setDate(from);
    m_ds->setParam("pDataS", QDateTime(from, QTime(0, 0)));
    if (m_ds->isOpen())
        m_ds->requery();
    else
        m_ds->open();
    // The list is ordered by date, so the current row becomes the latest estimate.
    m_ds->last();
}

void TfrmDevize_Auto_Cauta::search() {
    platform::BusyCursor busy;
    // Midnight of the picked day, so with >= that day's own documents are listed.
    m_ds->setParam("pDataS", QDateTime(m_from->date(), QTime(0, 0)));
    if (m_ds->isOpen())
        m_ds->requery();
    else
        m_ds->open();
}

void TfrmDevize_Auto_Cauta::editeaza() {
    // When the estimate window cannot be had, nothing is opened.
    auto* estimate = platform::windows().get<TfrmDevize_Auto>("TfrmDevize_Auto");
    if (!estimate)
        return;
    {
        platform::BusyCursor busy;
        // With a closed or empty list the estimate window gets a null date, "DevAuto" and an empty
        // number.
        const bool row = m_ds->isOpen() && !m_ds->isEmpty();
        estimate->openEstimate(row ? m_ds->value("data_doc").toDate() : QDate(),
                               row ? m_ds->value("tip_doc").toString() : QString("DevAuto"),
                               row ? m_ds->value("nr_doc").toString() : QString());
    }
    platform::ui().execModal(estimate);
}

void TfrmDevize_Auto_Cauta::hideEvent(QHideEvent* event) {
    platform::Window::hideEvent(event);
    if (event->spontaneous()) // minimised, not closed
        return;
    // The estimate's datasets are closed only while it exists and is hidden, so an estimate still
    // on screen keeps its data.
    if (platform::windows().exists("TfrmDevize_Auto"))
        if (auto* estimate = platform::windows().get<TfrmDevize_Auto>("TfrmDevize_Auto"))
            if (!estimate->isVisible())
                estimate->closeDatasets();
}

} // namespace service
