/*
 * Sets up the test fixture for the estimate window. The constructor registers the program's
 * windows once per process and loads the chosen issuer's session. After that, window() fetches the
 * registered estimate window, and open() points it at one demo estimate (dated from the doc table)
 * or at none and shows it.
 */
#include "EstimateFixture.h"

#include "ProgramWindows.h"
#include "core/data/TdmZelto.h"
#include "core/startup/Startup.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "service/estimate/TfrmDevize_Auto.h"

#include <QTest>

namespace test {

EstimateFixture::EstimateFixture(const QString& issuer) : CoreFixture(issuer) {
    // The flag is static, so registration runs once per process even though every test builds a
    // new fixture; later fixtures reuse the registry.
    static bool registered = false;
    if (!registered) {
        program::registerWindows();
        registered = true;
    }
    core::loadIssuerSession(core::dmZelto().dsEmitent(issuer));
}

service::TfrmDevize_Auto* EstimateFixture::window() const {
    return platform::windows().get<service::TfrmDevize_Auto>("TfrmDevize_Auto");
}

QDate EstimateFixture::estimateDate(const QString& nrDoc) const {
    return db.scalar("select data_doc from doc where tip_doc='DevAuto' and nr_doc='" + nrDoc + "'").toDate();
}

service::TfrmDevize_Auto* EstimateFixture::open(const QString& nrDoc) {
    service::TfrmDevize_Auto* w = window();
    // An empty number passes a null date and no lookup is made, so the window opens with no
    // estimate loaded.
    w->openEstimate(nrDoc.isEmpty() ? QDate() : estimateDate(nrDoc), "DevAuto", nrDoc);
    w->show();
    return w;
}

void set(platform::Dataset& ds, const QString& column, const QVariant& value) {
    // QVERIFY2 records the failure and returns from this helper only, so the calling test goes on;
    // the column name in the message shows which value was refused.
    QVERIFY2(ds.setValue(column, value), qPrintable(column));
}

} // namespace test
