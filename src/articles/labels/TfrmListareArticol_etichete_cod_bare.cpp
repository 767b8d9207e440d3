/*
 * Lists every article that has a barcode; the user ticks rows and sets nr_perechi. Either print
 * button expands the ticked rows into the in-memory table m_labels and runs one report of
 * Rv_Etichete.rav over it. The tick column exists only in the window's dataset, which is closed
 * when the window hides, so ticks last for one showing. m_labels is rebuilt from the dataset on
 * each press.
 */
#include "TfrmListareArticol_etichete_cod_bare.h"

#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/ui/UiServices.h"
#include "report/ReportEngine.h"

namespace articles {

using platform::Dataset;

namespace {

// Each article starts with one copy and no tick. pret_cu_tva falls back to
// pret_vanz_lei*(1+proc_tva/100) when pret_amanunt is null: 10.00 at 19 gives 11.90.
platform::ListDescriptor labelSource() {
    platform::ListDescriptor d = platform::makeList(
        "TfrmListareArticol_etichete_cod_bare", "Listare etichete si coduri bare",
        "select articol, cod_bare, cast(1 as int8) as nr_perechi, cast('false' as boolean) as da_nu_listare, "
        "cast(pret_vanz_lei as numeric(18,2)) as pret, coalesce(cast(pret_amanunt as numeric(18,2)),"
        "cast(pret_vanz_lei*(1+proc_tva/100) as numeric(18,2))) as pret_cu_tva, proc_tva, um from articol "
        "where cod_bare is not null order by articol",
        {}, {}, "TSR");
    d.localColumns = {"da_nu_listare"};
    // The ticks belong to this showing only.
    d.hidden = [](platform::ListWindow& w) { w.dataset()->close(); };
    d.navigator = false;
    d.okButton = false;
    d.columns = {{"da_nu_listare", "Listare"},
                 {"articol", "Articol"},
                 {"cod_bare", "CodBare"},
                 {"nr_perechi", "NrPerechi"},
                 {"pret", "Pret", false, ",0.00"},
                 {"pret_cu_tva", "PretCuTva", false, ",0.00"},
                 {"proc_tva", "%TVA"},
                 {"um", "UM"}};
    return d;
}

double number(const QVariant& v) {
    return v.userType() == qMetaTypeId<platform::Decimal>() ? v.value<platform::Decimal>().toDouble()
                                                            : v.toDouble();
}

} // namespace

TfrmListareArticol_etichete_cod_bare::TfrmListareArticol_etichete_cod_bare(QWidget* parent)
    : platform::ListWindow(labelSource(), parent),
      m_labels({"id", "articol", "cod_bare", "pret", "pret_cu_tva", "um"}) {
    addButton("Listeaza Eticheta", [this] { printLabels("Eticheta"); });
    addButton("Listeaza CB", [this] { printLabels("CodBareLista"); });
}

void TfrmListareArticol_etichete_cod_bare::fillLabels() {
    // Cleared first, so a closed dataset or no ticks gives an empty label table.
    m_labels.clear();
    Dataset* ds = dataset();
    if (!ds->isOpen() || !ds->checkBrowseMode())
        return;
    // The loop reads only loaded rows, so every row is fetched first; otherwise ticked rows past
    // the loaded ones would be missed.
    ds->fetchAll();
    const int tick = ds->fieldIndex("da_nu_listare"), pairs = ds->fieldIndex("nr_perechi");
    const int articol = ds->fieldIndex("articol"), code = ds->fieldIndex("cod_bare"),
              pret = ds->fieldIndex("pret"), withVat = ds->fieldIndex("pret_cu_tva"),
              um = ds->fieldIndex("um");
    for (int row = 0; row < ds->loadedCount(); ++row) {
        if (!ds->fieldValue(row, tick).toBool())
            continue;
        // nr_perechi 3 gives three rows with ids 1, 2 and 3; a value of 0 or less gives none.
        const qint64 n = ds->fieldValue(row, pairs).toLongLong();
        for (qint64 id = 1; id <= n; ++id)
            m_labels.appendRow(QVariantList{
                int(id), ds->fieldValue(row, articol).toString().left(200),
                ds->fieldValue(row, code).toString().left(20), number(ds->fieldValue(row, pret)),
                number(ds->fieldValue(row, withVat)), ds->fieldValue(row, um).toString().left(4)});
    }
}

// Any failure in loading the project or showing the report is shown as an error.
void TfrmListareArticol_etichete_cod_bare::printLabels(const QString& reportName) {
    fillLabels();
    try {
        report::ReportEngine engine(report::Project::load(core::reportProjectFile("Rv_Etichete.rav")));
        engine.setConnection("RvDSCEtichete", &m_labels);
        core::showReport(engine, reportName);
    } catch (const std::exception& e) {
        platform::ui().error(QString::fromStdString(e.what()));
    }
}

} // namespace articles
