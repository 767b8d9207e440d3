/*
 * Shows and edits the split of one labour line over cost objects (rows of doc_poz_det_postc), next
 * to two read-only figures: the sum of those splits and the line's own cant*pret. bind makes all
 * three datasets details of the labour-line dataset on data_doc, tip_doc, nr_doc and scv. onShow
 * copies the current line's key into each dataset and opens or requeries it. Saving or deleting a
 * split rereads the sum, and both labels are refreshed whenever either figure dataset reloads or
 * resets its view. bind must run before the window is shown, or there is no line to take the key
 * from.
 */
#include "TfrmDoc_poz_det_manop.h"

#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DisplayFormat.h"
#include "platform/widgets/RecordNavigator.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace service {

namespace {

// Returns every split of one line, ordered by scv_det; several splits share the line key and
// differ only in scv_det, the fifth column of the update key.
const char* kSplits = "select * from doc_poz_det_postc where data_doc=:data_doc and tip_doc=:tip_doc and "
                      "nr_doc=:nr_doc and scv=:scv\r\n"
                      "order by  data_doc,tip_doc,nr_doc,scv,scv_det\r\n";
// Grouped on the full line key, so it yields at most one row; a line with no splits yields none,
// and showTotals then shows "0".
const char* kSplitTotal = "select data_doc,tip_doc,nr_doc,scv,sum(val_mon) as val_mon_total\r\n"
                          "  from doc_poz_det_postc\r\n"
                          "where data_doc=:data_doc and tip_doc=:tip_doc and \r\n"
                          "           nr_doc=:nr_doc and scv=:scv\r\n"
                          "     group by  data_doc,tip_doc,nr_doc,scv\r\n"
                          "\r\n"
                          "            \r\n";
// The database computes the value without rounding, e.g. cant 2 and pret 12.5 give 25.
const char* kLineValue = "select data_doc,tip_doc,nr_doc,scv,cant*pret as val_poz_total\r\n"
                         "  from doc_poz\r\n"
                         "where data_doc=:data_doc and tip_doc=:tip_doc and \r\n"
                         "           nr_doc=:nr_doc and scv=:scv\r\n"
                         "     \r\n"
                         "\r\n"
                         "            \r\n";

// Each pair is a parameter name and the master column it is read from; onShow walks these same
// pairs.
const QList<QPair<QString, QString>> kLineKey{
    {"data_doc", "data_doc"}, {"tip_doc", "tip_doc"}, {"nr_doc", "nr_doc"}, {"scv", "scv"}};

// Grid order; only scv_det, proc, val_mon and nr_obiect stay editable once the three read-only
// columns are set below.
const QStringList kColumns{"scv", "scv_det", "proc", "val_mon", "nr_obiect", "com_int", "loc"};

} // namespace

TfrmDoc_poz_det_manop::TfrmDoc_poz_det_manop(QWidget* parent)
    : platform::Window("TfrmDoc_poz_det_manop", parent) {
    setWindowTitle("Detaliu Manopera");
    resize(720, 360);
    const QString con = core::TdmZelto::kConZELTO;
    m_splits = new platform::Dataset(con, this);
    m_splits->setSql(kSplits);
    // The key includes scv_det, so each split row is updated on its own rather than on the shared
    // line key.
    m_splits->setUpdateTable("doc_poz_det_postc", {"data_doc", "tip_doc", "nr_doc", "scv", "scv_det"});
    m_total = new platform::Dataset(con, this);
    m_total->setSql(kSplitTotal);
    m_line = new platform::Dataset(con, this);
    m_line->setSql(kLineValue);

    // The key comes from the line (master-detail); the order from the header and the
    // workshop from the line. The grid shows these three read-only.
    m_splits->hooks.onNewRecord = [this](platform::Dataset& ds) {
        // Each copy is guarded, so a split added with no labour line or an empty header keeps loc
        // or com_int empty.
        if (m_labour && !m_labour->isEmpty())
            ds.setValue("loc", m_labour->value("loc"));
        if (m_header && !m_header->isEmpty())
            ds.setValue("com_int", m_header->value("com_int"));
    };
    // The sum of the splits is read again whenever a split is saved or deleted.
    m_splits->hooks.afterPost = [this](platform::Dataset&) { rereadTotal(); };
    m_splits->hooks.afterDelete = [this](platform::Dataset&) { rereadTotal(); };
    // Both reload and view reset are connected so the labels follow a requery as well as a
    // reopened or reset view.
    connect(m_total, &platform::Dataset::dataReloaded, this, &TfrmDoc_poz_det_manop::showTotals);
    connect(m_line, &platform::Dataset::dataReloaded, this, &TfrmDoc_poz_det_manop::showTotals);
    connect(m_total, &platform::Dataset::viewReset, this, &TfrmDoc_poz_det_manop::showTotals);
    connect(m_line, &platform::Dataset::viewReset, this, &TfrmDoc_poz_det_manop::showTotals);

    m_grid = new platform::DataGrid(this);
    m_grid->setDataset(m_splits);
    m_grid->setColumnOrder(kColumns);
    for (const char* column : {"scv", "com_int", "loc"})
        m_grid->setColumnReadOnly(column);
    m_grid->setPickerButton("nr_obiect", "TfrmObiect_urm_chelt", [this](platform::Dataset&) { pickCrew(); });
    m_nav = new platform::RecordNavigator(m_splits, this);
    m_totalLabel = new QLabel(this);
    m_totalLabel->setObjectName("TotalValoareDetaliu");
    platform::markAsData(m_totalLabel);
    m_lineLabel = new QLabel(this);
    m_lineLabel->setObjectName("TotalValoarePozitie");
    platform::markAsData(m_lineLabel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nav);
    layout->addWidget(m_grid, 1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel("Total detaliu:", this));
    totals->addWidget(m_totalLabel);
    totals->addSpacing(30);
    totals->addWidget(new QLabel("Valoare pozitie:", this));
    totals->addWidget(m_lineLabel);
    totals->addStretch(1);
    layout->addLayout(totals);
}

void TfrmDoc_poz_det_manop::bind(platform::Dataset* labourLines, platform::Dataset* header) {
    m_labour = labourLines;
    m_header = header;
    // setMaster runs only when the master changes, so calling bind again with the same labour
    // lines leaves the links as they are.
    for (platform::Dataset* ds : {m_splits, m_total, m_line})
        if (ds->master() != labourLines)
            ds->setMaster(labourLines, kLineKey);
}

void TfrmDoc_poz_det_manop::onShow() {
    for (platform::Dataset* ds : {m_splits, m_total, m_line}) {
        // With no current labour line the parameters keep their previous values, so the datasets
        // reopen on the last line shown.
        if (m_labour && m_labour->isOpen() && !m_labour->isEmpty())
            for (const auto& [param, column] : kLineKey)
                ds->setParam(param, m_labour->value(column));
        // An already open dataset is requeried, so a second show picks up the new parameters.
        if (ds->isOpen())
            ds->requery();
        else
            ds->open();
    }
    // Called directly too, so the labels are set even when no signal fires.
    showTotals();
}

void TfrmDoc_poz_det_manop::rereadTotal() {
    if (m_total->isOpen())
        m_total->requery();
    else
        m_total->open();
    // Only the sum is reread; the line value does not change when a split is saved or deleted.
    showTotals();
}

// The line's value unrounded, as the database computes it, beside the sum of its splits.
void TfrmDoc_poz_det_manop::showTotals() {
    // A closed dataset, no row or a null column all show "0" instead of an empty label.
    const auto shown = [](platform::Dataset* ds, const QString& column) {
        return ds->isOpen() && !ds->isEmpty() && !ds->isNull(column)
                   ? platform::formatValue(ds->value(column), {})
                   : QString("0");
    };
    m_totalLabel->setText(shown(m_total, "val_mon_total"));
    m_lineLabel->setText(shown(m_line, "val_poz_total"));
}

void TfrmDoc_poz_det_manop::pickCrew() {
    // Copies the picked crew's nr_obiect into the current split row.
    platform::pickInto("TfrmObiect_urm_chelt", *m_splits, {{"nr_obiect", "nr_obiect"}});
}

} // namespace service
