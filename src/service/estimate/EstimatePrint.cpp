/*
 * Holds six datasets on the ZELTO connection: all lines, materials and labour built from one line
 * template, the VAT per rate, the company and the issuer. open() binds a header's data_doc,
 * tip_doc and nr_doc to the four document datasets and opens them. run() then opens the company
 * and issuer datasets, hands all six to the report project under its connection names and shows
 * the report. run() does not open the line datasets itself, so open() is called first.
 */
#include "EstimatePrint.h"

#include "EstimateSql.h"
#include "core/data/TdmZelto.h"
#include "core/report/LocalReport.h"
#include "core/report/TfrmAlegeTipizat.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"

namespace service {

struct EstimatePrint::Data {
    platform::Dataset all{core::TdmZelto::kConZELTO};
    platform::Dataset mat{core::TdmZelto::kConZELTO};
    platform::Dataset manop{core::TdmZelto::kConZELTO};
    platform::Dataset vat{core::TdmZelto::kConZELTO};
    platform::Dataset eu{core::TdmZelto::kConZELTO};
    platform::Dataset issuer{core::TdmZelto::kConZELTO};
};

EstimatePrint::EstimatePrint() : d(std::make_unique<Data>()) {
    // %1 takes the extra columns and %2 the filter and order: all lines add the header's totals,
    // while materials and labour add the line value and filter on da_nu_operatie.
    d->all.setSql(QString(sql::kPrintLines).arg(sql::kPrintAllExtra, sql::kPrintAllTail));
    d->mat.setSql(QString(sql::kPrintLines).arg(sql::kPrintLineExtra, sql::kPrintMatTail));
    d->manop.setSql(QString(sql::kPrintLines).arg(sql::kPrintLineExtra, sql::kPrintManopTail));
    d->vat.setSql(sql::kPrintVat);
    d->eu.setSql("select * from eu");
    d->issuer.setSql("select * from emitent where emitent = :emitent");
}

EstimatePrint::~EstimatePrint() = default;

platform::Dataset* EstimatePrint::allLines() const {
    return &d->all;
}
platform::Dataset* EstimatePrint::materials() const {
    return &d->mat;
}
platform::Dataset* EstimatePrint::labour() const {
    return &d->manop;
}

bool EstimatePrint::open(const platform::Dataset& header) {
    for (platform::Dataset* ds : {&d->all, &d->mat, &d->manop, &d->vat}) {
        // Each dataset is closed first, so the new parameters take effect on the next open.
        ds->close();
        for (const char* column : {"data_doc", "tip_doc", "nr_doc"})
            ds->setParam(column, header.isOpen() && !header.isEmpty() ? header.value(column) : QVariant());
        // The first dataset that fails to open ends the loop with false, and the ones after it
        // stay closed.
        if (!ds->open())
            return false;
    }
    return true;
}

void EstimatePrint::run(bool chooseTemplate) {
    try {
        // An empty name lets showReport run the project's default report.
        QString reportName; // the project's default report
        if (chooseTemplate) {
            // Without a print template the choice falls back to "Report1"; an empty result means a
            // cancelled choice, which prints nothing.
            const auto chosen = core::chooseReportTemplate("Dev_Auto", false, "Report1");
            if (!chosen)
                return;
            reportName = *chosen;
        }
        d->issuer.close();
        // The issuer is the session's current one, looked up again on each run.
        d->issuer.setParam("emitent", core::session().issuer);
        d->eu.close();
        if (!d->eu.open() || !d->issuer.open())
            return;
        report::ReportEngine engine(report::Project::load(core::reportProjectFile("Rv_Deviz_Auto.rav")));
        // The row sources wrap the datasets only for this run; the engine reads them through these
        // pointers while the report shows.
        core::DatasetRowSource all(&d->all), mat(&d->mat), manop(&d->manop), vat(&d->vat), eu(&d->eu),
            issuer(&d->issuer);
        engine.setConnection("RvDSCList_Devauto", &all);
        engine.setConnection("RvDSCMat", &mat);
        engine.setConnection("RvDSCManop", &manop);
        engine.setConnection("RvDSCTva_Deviz", &vat);
        engine.setConnection("RvDSCEu_Deviz", &eu);
        engine.setConnection("RvDSCEmitent_deviz", &issuer);
        core::showReport(engine, reportName);
    } catch (const std::exception& e) {
        // Errors thrown while loading the project or showing the report become an error message.
        platform::ui().error(QString::fromStdString(e.what()));
    }
    // After a shown report or a caught error, all six datasets are closed.
    for (platform::Dataset* ds : {&d->all, &d->mat, &d->manop, &d->vat, &d->eu, &d->issuer})
        ds->close();
}

} // namespace service
