/*
 * Builds and registers the currency list and the read-only rate history, and the panel the
 * currency list places in its top area. The panel's import button reads the server clock, then
 * runs a BnrRateImport whose fetch callback names each file in a progress row and pumps events
 * before the blocking download, and whose store is the database routine. While it runs,
 * setImporting disables the window's other direct children and a close guard reports the import as
 * running. The rates button binds the history to the current currency, makes it a window owned by
 * the currency list and shows it.
 */
#include "CurrencyWindows.h"

#include "BnrRateImport.h"
#include "core/data/DbError.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace company {

using platform::ListDescriptor;
using platform::ListWindow;
using C = platform::ListColumn;

namespace {

// Finds the panel that the descriptor's setup callback added; the shown callback expects setup to
// have run first on the same window.
RateImportPanel* panelOf(ListWindow& w) {
    return w.findChild<RateImportPanel*>();
}

} // namespace

ListDescriptor currencyListDescriptor() {
    ListDescriptor d;
    d.windowName = "TfrmMoneda";
    d.caption = "Moneda";
    d.table = "moneda";
    d.key = {"moneda"};
    d.sql = "select * from moneda order by moneda";
    d.columns = {C{"moneda", "Moneda"}.text(3), C{"den_moneda", "Denumire Moneda"}.text(30),
                 C{"lim_sup_reg_inc_pl", "Limita Reglare"}, C{"discontinued", "Inactiv"}};
    platform::setTraits(d, "THSPG");
    d.setup = [](ListWindow& w) { w.topArea()->addWidget(new RateImportPanel(w)); };
    // Every time the list is shown, the date goes back to the interface's today.
    d.shown = [](ListWindow& w) { panelOf(w)->dateEdit()->setDate(platform::ui().today()); };
    return d;
}

ListDescriptor rateHistoryDescriptor() {
    ListDescriptor d;
    d.windowName = "TfrmCurs";
    d.caption = "Curs";
    d.sql = "select * from curs where moneda = :moneda order by data_curs desc";
    d.readOnly = true;
    d.columns = {C{"data_curs", "DataCurs"}, C{"moneda", "Moneda"}, C{"curs_bnr", "CursBNR"},
                 C{"curs_contabil", "CursContabil"}, C{"curs_vinzare", "CursVinzare"}};
    platform::setTraits(d, "TSPG");
    d.filterColumns = {"data_curs", "moneda"};
    d.gridSort = {"data_curs", Qt::AscendingOrder};
    return d;
}

void registerCurrencyWindows() {
    platform::registerList(currencyListDescriptor());
    platform::registerList(rateHistoryDescriptor());
}

RateImportPanel::RateImportPanel(ListWindow& window) : QWidget(&window), m_window(window) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_controls = new QWidget(this);
    auto* row = new QHBoxLayout(m_controls);
    row->setContentsMargins(0, 0, 0, 0);
    auto* caption = new QLabel("Data Curs", m_controls);
    m_date = new platform::DateBox(m_controls);
    caption->setBuddy(m_date);
    m_import = new QPushButton("Preluare Curs BNR", m_controls);
    m_rates = new QPushButton("Curs", m_controls);
    for (QPushButton* b : {m_import, m_rates})
        b->setAutoDefault(false);
    row->addWidget(caption);
    row->addWidget(m_date);
    row->addWidget(m_import);
    row->addWidget(m_rates);
    row->addStretch(1);
    layout->addWidget(m_controls);

    // The import blocks the interface thread by design; this row tells the user what it waits for.
    m_progressRow = new QWidget(this);
    auto* progress = new QHBoxLayout(m_progressRow);
    progress->setContentsMargins(0, 0, 0, 0);
    m_progressText = new QLabel(m_progressRow);
    m_progress = new QProgressBar(m_progressRow);
    // A range of 0 to 0 turns the bar into a busy indicator with no percentage, since the number
    // of files to try is not known ahead.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    progress->addWidget(m_progressText);
    progress->addWidget(m_progress, 1);
    layout->addWidget(m_progressRow);
    m_progressRow->hide();

    connect(m_import, &QPushButton::clicked, this, &RateImportPanel::importRates);
    connect(m_rates, &QPushButton::clicked, this, &RateImportPanel::showRates);
    // The guard reads m_importing at the moment of closing, so it reports a running import only
    // between the two setImporting calls of importRates.
    window.addCloseGuard([this] { return m_importing; }, "Asteptati terminarea preluarii cursului BNR.");
}

void RateImportPanel::setImporting(bool on) {
    m_importing = on;
    // The window stays painted but takes no input while the download loop runs.
    for (QWidget* child : m_window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != this && !child->isWindow())
            child->setEnabled(!on);
    m_controls->setEnabled(!on);
    m_progressRow->setVisible(on);
    if (!on)
        m_progressText->clear();
}

void RateImportPanel::importRates() {
    // The fetch callback calls processEvents, so a click queued during a download could enter here
    // again; this check turns it away.
    if (m_importing)
        return;
    QDateTime serverNow;
    try {
        // The clock is read before anything is locked: on a database error the message is shown
        // and the window is never disabled.
        serverNow = core::dmZelto().serverClock().now;
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        return;
    }
    // The destructor re-enables the window on every way out of this method, including an exception
    // from run or the download.
    struct Importing {
        RateImportPanel* panel;
        explicit Importing(RateImportPanel* p) : panel(p) { panel->setImporting(true); }
        ~Importing() { panel->setImporting(false); }
    } importing(this);

    BnrRateImport import(
        [this](const QString& url) {
            // Only the part after the last '/' is shown, which is the file name of the day being
            // tried.
            m_progressText->setText("Se descarca cursul BNR: " + url.mid(url.lastIndexOf('/') + 1));
            // Lets the label repaint and the busy bar move before download blocks the interface
            // thread again.
            platform::ui().processEvents();
            return BnrRateImport::download(url);
        },
        &BnrRateImport::storeInDatabase);
    const BnrRateImport::Outcome outcome = import.run(m_date->date(), m_date->text(), serverNow);
    // The history is refreshed only if it already exists and is visible; an import that found no
    // file or stored nothing leaves it as it is.
    if (outcome == BnrRateImport::Outcome::Imported && platform::windows().exists("TfrmCurs")) {
        auto* rates = platform::windows().get<ListWindow>("TfrmCurs");
        if (rates && rates->isVisible())
            rates->dataset()->refresh();
    }
}

void RateImportPanel::showRates() {
    auto* rates = platform::windows().get<ListWindow>("TfrmCurs");
    if (!rates)
        return;
    platform::Dataset* currencies = m_window.dataset();
    // With the list closed or empty a null currency is bound, and "moneda = null" in the history
    // query matches no row.
    const QVariant currency =
        currencies->isOpen() && !currencies->isEmpty() ? currencies->value("moneda") : QVariant();
    rates->dataset()->setParam("moneda", currency);
    // Owned by the currency list, the history stays usable while the list is open as a modal picker.
    if (rates->parentWidget() != &m_window)
        rates->setParent(&m_window, rates->windowFlags() | Qt::Window);
    // An already visible history would keep its old rows, so it is queried again with the new
    // currency before being brought up.
    if (rates->isVisible())
        rates->dataset()->requery();
    platform::windows().show("TfrmCurs");
}

} // namespace company
