/*
 * Sets up the article windows on top of CoreFixture: the constructor registers the window
 * factories, points the reports directory at the source tree and loads the issuer's session, after
 * which list() and editor() fetch those windows from the platform registry by class name. search()
 * drives the list through its own combo boxes, status buttons and text field before clicking
 * "Cauta", and edit() shows the editor only when the article loads.
 */
#include "ArticleFixture.h"

#include "articles/Windows.h"
#include "articles/editor/TfrmArticolForma.h"
#include "articles/list/TfrmArticol.h"
#include "core/data/TdmZelto.h"
#include "core/grid/TfrmGridStyle.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/report/TfrmAlegeTipizat.h"
#include "core/report/TfrmProcedures.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test {

ArticleFixture::ArticleFixture(const QString& issuer) : CoreFixture(issuer) {
    // A function-local static, so registration runs once per test process even though every test
    // function builds a new fixture.
    static bool registered = false;
    if (!registered) {
        articles::registerWindows();
        core::registerTemplateChooser();
        core::registerGridStyleWindow();
        core::registerExportWindow();
        core::registerReportWindows();
        registered = true;
    }
    // Built from RUVAZUR_SOURCE_DIR; if that is unset, qgetenv yields an empty array and the path
    // becomes /reports/rpt_zelto.
    qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
    core::loadIssuerSession(core::dmZelto().dsEmitent(issuer));
}

articles::TfrmArticol* ArticleFixture::list() const {
    return platform::windows().get<articles::TfrmArticol>("TfrmArticol");
}

articles::TfrmArticolForma* ArticleFixture::editor() const {
    return platform::windows().get<articles::TfrmArticolForma>("TfrmArticolForma");
}

articles::TfrmArticol* ArticleFixture::search(const QString& text, const QString& position,
                                              const QString& criterion, const QString& status) {
    articles::TfrmArticol* w = list();
    if (!w->isVisible())
        w->show();
    w->criterionChoice()->setCurrentText(criterion);
    w->positionChoice()->setCurrentText(position);
    // Every button whose caption equals status is checked; with no match, the previous choice
    // stays.
    for (QAbstractButton* b : w->statusChoice()->buttons())
        if (b->text() == status)
            b->setChecked(true);
    w->searchText()->setText(text);
    QTest::mouseClick(w->findChild<QPushButton*>("Cauta"), Qt::LeftButton);
    return w;
}

articles::TfrmArticolForma* ArticleFixture::edit(const QString& articol) {
    articles::TfrmArticolForma* form = editor();
    // A failed load returns the form hidden, so a caller can still inspect it.
    if (!form->loadArticle(articol, core::session().mayAddArticles))
        return form;
    form->show();
    return form;
}

QStringList names(platform::Dataset& ds, const QString& column) {
    QStringList out;
    const int c = ds.fieldIndex(column);
    for (int r = 0; r < ds.recordCount(); ++r)
        out << ds.fieldValue(r, c).toString();
    return out;
}

} // namespace test
