/*
 * Builds the "e-Factura" list window over ruvazur.efactura_lista and the actions on its invoices.
 * eFacturaDescriptor declares the query, the columns and the attempts detail, and hooks in
 * setupWindow. setupWindow adds the period filter, the progress bar, the XML buttons, a
 * Transmission for sending, and the page of received invoices. Those widgets are found again by
 * object name (perioada_facturi, progres_generare, transmisie_efactura), so setupWindow must run
 * before bindParams, the shown hook or the sending code looks them up. Generation runs
 * synchronously over the chosen invoices; saving and viewing read the current row's stored XML.
 */
#include "EFacturaWindow.h"

#include "EFacturaSending.h"
#include "InvoiceDocument.h"
#include "ReceivedInvoicesPage.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/grid/GridPrinting.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DateBox.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>

namespace efactura {

using platform::ListColumn;
using platform::ListWindow;
using platform::ui;

namespace {

// The states of ruvazur.efactura, and "negenerat" for an invoice without an e-invoice.
const char* const kStates[] = {"negenerat", "generat", "trimis",    "in prelucrare",
                               "acceptat",  "respins", "necunoscut"};

const QColor kOverdue(255, 214, 214);
const QColor kChanged(255, 240, 170);

// Reads a row other than the current one through field indexes, as needed for multi-selection.
InvoiceKey keyOfRow(const platform::Dataset& ds, int row) {
    return {ds.fieldValue(row, ds.fieldIndex("data_doc")).toDate(),
            ds.fieldValue(row, ds.fieldIndex("nr_doc")).toString()};
}

InvoiceKey currentKey(const platform::Dataset& ds) {
    return {ds.value("data_doc").toDate(), ds.value("nr_doc").toString()};
}

QString named(const InvoiceKey& key) {
    return invoiceName(key);
}

// The progress bar under the grid while many invoices are generated; hidden again on every path.
class GenerationProgress {
public:
    // With one invoice or none the bar is left untouched, so short runs do not flash it. The
    // destructor hides the bar on a normal return and on an exception alike.
    GenerationProgress(QProgressBar* bar, int count) : m_bar(count > 1 ? bar : nullptr) {
        if (!m_bar)
            return;
        m_bar->setRange(0, count);
        m_bar->setValue(0);
        m_bar->show();
    }
    ~GenerationProgress() {
        if (m_bar)
            m_bar->hide();
    }
    GenerationProgress(const GenerationProgress&) = delete;
    GenerationProgress& operator=(const GenerationProgress&) = delete;
    void step() {
        if (!m_bar)
            return;
        m_bar->setValue(m_bar->value() + 1);
        // Events are processed so the bar repaints between invoices while the loop holds the main
        // thread.
        ui().processEvents();
    }

private:
    QProgressBar* m_bar;
};

// Generates one e-invoice; the Romanian reason when it was refused or could not be stored.
QString generateOne(const InvoiceKey& key) {
    // Database errors and other standard exceptions become the returned reason, so one failing
    // invoice does not stop the rest.
    try {
        const Outcome outcome = generateAndStore(core::dmZelto().pgConn(), key, core::session().issuer);
        return outcome.ok() ? QString() : outcome.message();
    } catch (const core::DbError& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromStdString(e.what());
    }
}

// The e-invoice stored for the invoice (empty when none was produced) and whether the invoice
// is still as it was when it was produced.
struct StoredXml {
    QByteArray xml;
    bool current = false;
};

StoredXml storedXml(const InvoiceKey& key) {
    // la_zi compares the fingerprint stored at generation with one computed from the invoice as it
    // is now. "is not distinct from" also counts two nulls as equal.
    const QSqlRecord row = core::sql::firstRow(
        core::dmZelto().pgConn(),
        "select xml, amprenta is not distinct from ruvazur.efactura_amprenta(data_doc, tip_doc, nr_doc) as "
        "la_zi "
        "from ruvazur.efactura where data_doc = :data_doc and tip_doc = 'FactCI' and nr_doc = :nr_doc",
        {{"data_doc", key.dataDoc}, {"nr_doc", key.nrDoc}});
    // An empty xml value is what currentXml reads as "no e-invoice yet".
    return {row.value("xml").toString().toUtf8(), core::sql::boolValue(row, "la_zi")};
}

enum class Freshness { Any, Current };

// The current invoice's stored e-invoice, or a message saying why there is none (or why the
// one stored may not leave: the invoice changed since).
std::optional<QByteArray> currentXml(ListWindow& w, InvoiceKey* key, Freshness freshness) {
    platform::Dataset* ds = w.dataset();
    if (!ds->isOpen() || ds->isEmpty() || !ds->checkBrowseMode())
        return std::nullopt;
    *key = currentKey(*ds);
    try {
        const StoredXml stored = storedXml(*key);
        // Viewing passes Freshness::Any, so an outdated XML can still be viewed; saving passes
        // Current and is refused.
        if (stored.xml.isEmpty())
            ui().warning(named(*key) + " nu are inca XML. Apasati \"Genereaza XML\".");
        else if (freshness == Freshness::Current && !stored.current)
            ui().warning(named(*key) +
                         " a fost modificata dupa generarea XML-ului. Apasati \"Genereaza XML\" din nou.");
        else
            return stored.xml;
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
    return std::nullopt;
}

// A file name from the invoice's number and date, kept to letters, digits and dashes.
QString proposedFileName(const InvoiceKey& key) {
    QString number = key.nrDoc.trimmed();
    // A number of " AB/12 3 " becomes "AB_12_3" after trimming. That gives Factura_AB_12_3_, then
    // the date as yyyy-MM-dd, then .xml.
    for (QChar& c : number)
        if (!c.isLetterOrNumber() && c != '-')
            c = '_';
    return QString("Factura_%1_%2.xml").arg(number, key.dataDoc.toString("yyyy-MM-dd"));
}

void reopen(ListWindow& w) {
    platform::Dataset* ds = w.dataset();
    const InvoicePeriod* period = invoicePeriod(w);
    // A reversed period is refused before anything is closed, so the list keeps its rows.
    if (period->from()->date() > period->to()->date()) {
        ui().warning(QString("Perioada nu este corecta: \"De la\" (%1) este dupa \"Pana la\" (%2).")
                         .arg(period->from()->text(), period->to()->text()));
        return;
    }
    if (!ds->checkBrowseMode())
        return;
    // The parameters are bound while the dataset is closed, so the reopened query runs with the
    // new dates.
    ds->close();
    period->bind(*ds);
    ds->open();
}

// The list is often empty when first shown (no invoice in the last days), so the family's fit to
// the contents gives the captions' widths: on the first show, widths for the usual values.
void giveUsualWidths(ListWindow& w) {
    // The property marks the window, so these widths are set on the first show only and later
    // changes by the user survive.
    if (w.property("latimi_date").toBool())
        return;
    w.setProperty("latimi_date", true);
    for (const auto& [column, width] : {std::pair{"nr_doc", 90},
                                        {"data_doc", 80},
                                        {"partener", 240},
                                        {"valoare", 90},
                                        {"stare", 115},
                                        {"erori", 320},
                                        {"index_incarcare", 95},
                                        {"trimis_la", 115},
                                        {"generat_la", 115}})
        w.grid()->setColumnWidth(column, width);
    // The attempts detail gets its own widths, with the error column widest.
    for (const auto& [column, width] : {std::pair{"incercare_la", 130},
                                        {"stare", 100},
                                        {"index_incarcare", 110},
                                        {"raspuns_la", 130},
                                        {"eroare", 520},
                                        {"emitent", 90}})
        w.detailGrid()->setColumnWidth(column, width);
}

// Shown on an invoice named by the opener: the period holds it and it becomes current.
void showNamedInvoice(ListWindow& w) {
    // The opener names the invoice through the "factura" property, as a map with data_doc and
    // nr_doc.
    const QVariantMap invoice = w.property("factura").toMap();
    if (invoice.isEmpty())
        return;
    // The property is cleared so a later show does not move to the invoice again.
    w.setProperty("factura", QVariant());
    const QDate day = invoice.value("data_doc").toDate();
    // The period is widened to cover the day before reopening; otherwise the row would not be in
    // the list for locate to find.
    invoicePeriod(w)->include(day);
    reopen(w);
    w.dataset()->locate({{"data_doc", day}, {"nr_doc", invoice.value("nr_doc")}});
}

// An overdue row stays red even when it was also modified; an invalid colour leaves the row
// unpainted.
QColor rowColour(const platform::Dataset& ds, int row) {
    if (ds.fieldValue(row, ds.fieldIndex("intarziat")).toBool())
        return kOverdue;
    if (ds.fieldValue(row, ds.fieldIndex("modificat")).toBool())
        return kChanged;
    return {};
}

void addSendingButtons(ListWindow& w, Transmission* sending) {
    w.addButton("Trimite", [sending] { sending->sendSelected(); });
    w.addButton("Actualizeaza stare", [sending] { sending->followNow(); });
    w.addButton("Verifica necunoscut", [sending] { sending->checkUnknown(); });
    w.addButton("Autorizare e-Factura", [sending] { sending->authorise(); });
}

// Every upload attempt of the current invoice, oldest first: a rejected invoice sent again
// keeps its earlier verdicts here.
platform::ListDetail attemptsHistory() {
    // The detail follows the current row through data_doc and nr_doc, and ordering by id lists the
    // attempts in the order they were made.
    platform::ListDetail d;
    d.sql = "select incercare_la, stare, index_incarcare, raspuns_la, eroare, emitent "
            "from ruvazur.efactura_incercare where data_doc = :data_doc and tip_doc = 'FactCI' "
            "and nr_doc = :nr_doc order by id";
    d.link = {{"data_doc", "data_doc"}, {"nr_doc", "nr_doc"}};
    d.readOnly = true;
    d.columns = {ListColumn{"incercare_la", "Trimisa la", false, "dd.MM.yyyy HH:mm:ss"},
                 ListColumn{"stare", "Stare"},
                 ListColumn{"index_incarcare", "Index incarcare"},
                 ListColumn{"raspuns_la", "Raspuns la", false, "dd.MM.yyyy HH:mm:ss"},
                 ListColumn{"eroare", "Eroare"},
                 ListColumn{"emitent", "Trimisa de"}};
    return d;
}

void setupWindow(ListWindow& w) {
    w.resize(1300, 640);
    // Multi-selection lets chosenInvoices act on several rows at once.
    w.grid()->setMultiSelect(true);
    w.grid()->setRowColour(rowColour);
    w.topArea()->addWidget(new InvoicePeriod(w));
    w.addSearchBox("Client:", "partener", Qt::CaseInsensitive);
    auto* legend = new QLabel("Rosu: intarziate; galben: modificate dupa generare", &w);
    legend->setObjectName("legenda");
    w.topArea()->addWidget(legend);
    auto* progress = new QProgressBar(&w);
    progress->setObjectName("progres_generare");
    progress->hide();
    w.topArea()->addWidget(progress);
    w.addButton("Genereaza XML", [&w] { generateSelected(w); });
    w.addButton("Salveaza XML", [&w] { saveCurrentXml(w); });
    w.addButton("Vizualizeaza", [&w] { viewCurrent(w); });
    // The Transmission, owned by the window, must exist before addPage, because transmission(w)
    // looks it up by name there.
    addSendingButtons(w, new Transmission(w));
    w.detailGrid()->setMaximumHeight(140); // a few attempts per invoice: the list keeps the room
    w.addBarWidget(
        new core::GridExportBar(w.grid(), "EFactura", "Salvare/Restaurare Mod Prezentare Grid", &w));
    w.addButton("Print", [&w] { core::printGrid(*w.grid(), w.windowTitle()); });
    w.addPage("Facturi primite", new ReceivedInvoicesPage(transmission(w)->exchange(), &w), "Facturi emise");
}

} // namespace

QString invoiceName(const InvoiceKey& key) {
    return QString("Factura %1 din %2").arg(key.nrDoc, key.dataDoc.toString("dd.MM.yyyy"));
}

QList<InvoiceKey> chosenInvoices(ListWindow& w) {
    QList<InvoiceKey> keys;
    // Selected rows take precedence; with none selected the current row is used, so the result is
    // never empty while the dataset has rows.
    for (const int row : w.grid()->selectedRows())
        keys << keyOfRow(*w.dataset(), row);
    if (keys.isEmpty())
        keys << currentKey(*w.dataset());
    return keys;
}

// Counts Monday to Friday back from today, today included when it is a weekday. A Wednesday gives
// the previous Thursday; a Saturday gives the Monday of that same week.
QDate fiveWorkingDaysBack(const QDate& today) {
    QDate day = today;
    for (int counted = 0;; day = day.addDays(-1))
        if (day.dayOfWeek() < 6 && ++counted == 5)
            return day;
}

InvoicePeriod::InvoicePeriod(ListWindow& window) : QWidget(&window) {
    setObjectName("perioada_facturi");
    m_from = new platform::DateBox(this);
    m_from->setObjectName("De la");
    m_to = new platform::DateBox(this);
    m_to->setObjectName("Pana la");
    const QDate today = ui().today();
    m_from->setDate(fiveWorkingDaysBack(today));
    m_to->setDate(today);
    m_state = new QComboBox(this);
    m_state->setObjectName("Stare");
    // The empty first item stands for no state filter.
    m_state->addItem(QString());
    for (const char* state : kStates)
        m_state->addItem(state);
    // The state filter acts on the grid's column, not on the query, so changing it rereads
    // nothing.
    connect(m_state, &QComboBox::currentTextChanged, this, [&window](const QString& state) {
        if (state.isEmpty())
            window.grid()->clearColumnFilter("stare");
        else
            window.grid()->setColumnFilter("stare", state);
    });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel("De la", this));
    layout->addWidget(m_from);
    layout->addWidget(new QLabel("Pana la", this));
    layout->addWidget(m_to);
    layout->addWidget(platform::actionButton("Afiseaza", this, [&window] { reopen(window); }));
    layout->addSpacing(20);
    layout->addWidget(new QLabel("Stare", this));
    layout->addWidget(m_state);
    layout->addStretch(1);
}

void InvoicePeriod::bind(platform::Dataset& ds) const {
    // The names match :pDeLa and :pPanaLa in the query of eFacturaDescriptor.
    ds.setParam("pDeLa", m_from->date());
    ds.setParam("pPanaLa", m_to->date());
}

void InvoicePeriod::include(const QDate& day) {
    // An invalid day is ignored. The period is only ever widened, never narrowed.
    if (!day.isValid())
        return;
    if (day < m_from->date())
        m_from->setDate(day);
    if (day > m_to->date())
        m_to->setDate(day);
}

InvoicePeriod* invoicePeriod(ListWindow& window) {
    return window.findChild<InvoicePeriod*>("perioada_facturi");
}

QProgressBar* generationProgress(ListWindow& window) {
    return window.findChild<QProgressBar*>("progres_generare");
}

void generateSelected(ListWindow& w) {
    platform::Dataset* ds = w.dataset();
    if (!ds->isOpen() || ds->isEmpty() || !ds->checkBrowseMode())
        return;
    const QList<InvoiceKey> keys = chosenInvoices(w);
    QStringList refused;
    {
        // The braces end the busy cursor and the progress bar (hiding it) before the refresh and
        // the messages.
        platform::BusyCursor busy;
        GenerationProgress progress(generationProgress(w), int(keys.size()));
        for (const InvoiceKey& key : keys) {
            if (const QString reason = generateOne(key); !reason.isEmpty())
                refused << named(key) + ":\n" + reason;
            progress.step();
        }
    }
    ds->refresh();
    // The cursor goes to the first chosen invoice. keys is never empty here, because the dataset
    // has rows and chosenInvoices falls back to the current one.
    ds->locate({{"data_doc", keys.first().dataDoc}, {"nr_doc", keys.first().nrDoc}});
    if (!refused.isEmpty())
        ui().warning("Nu s-a generat XML pentru:\n\n" + refused.join("\n\n"));
    else if (keys.size() == 1)
        ui().info(QString("S-a generat XML pentru factura %1 din %2.")
                      .arg(keys.first().nrDoc, keys.first().dataDoc.toString("dd.MM.yyyy")));
    else
        ui().info(QString("S-a generat XML pentru %1 facturi.").arg(keys.size()));
}

void saveCurrentXml(ListWindow& w) {
    InvoiceKey key;
    // Current freshness: an invoice changed after generation is not saved until it is generated
    // again.
    const std::optional<QByteArray> xml = currentXml(w, &key, Freshness::Current);
    if (!xml)
        return;
    const QString fileName = ui().saveFileName("Salveaza XML", QDir::home().filePath(proposedFileName(key)),
                                               "Fisiere XML (*.xml)");
    if (fileName.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(*xml) != xml->size() || !file.commit()) {
        ui().error(QString("Nu s-a putut scrie fisierul %1: %2")
                       .arg(QDir::toNativeSeparators(fileName), file.errorString()));
        return;
    }
    ui().info("S-a salvat XML-ul in " + QDir::toNativeSeparators(fileName));
}

void viewCurrent(ListWindow& w) {
    InvoiceKey key;
    if (const std::optional<QByteArray> xml = currentXml(w, &key, Freshness::Any))
        showInvoiceDocument(*xml, named(key));
}

platform::ListDescriptor eFacturaDescriptor() {
    platform::ListDescriptor d = platform::makeList("TfrmEFactura", "e-Factura",
                                                    "select * from ruvazur.efactura_lista where data_doc "
                                                    "between :pDeLa and :pPanaLa order by data_doc, nr_doc",
                                                    {}, {}, "TSR");
    d.okButton = false;
    d.readOnly = true;
    d.counter = true;
    d.rowAutoHeight = true;
    d.columns = {ListColumn{"nr_doc", "Numar"},
                 ListColumn{"data_doc", "Data", false, "dd.MM.yyyy"},
                 ListColumn{"partener", "Client"},
                 ListColumn{"valoare", "Valoare", false, ",0.00"},
                 ListColumn{"moneda", "Moneda"},
                 ListColumn{"stare", "Stare e-Factura"},
                 ListColumn{"erori", "Erori"},
                 ListColumn{"index_incarcare", "Index incarcare"},
                 ListColumn{"trimis_la", "Trimisa la", false, "dd.MM.yyyy HH:mm"},
                 ListColumn{"generat_la", "Generat la", false, "dd.MM.yyyy HH:mm"},
                 ListColumn{"generat_de", "Generat de"},
                 ListColumn{"modificat", "Modificata dupa generare"},
                 ListColumn{"intarziat", "Intarziata"}};
    // The period is reached through the dataset's parent window; if that parent is not a
    // ListWindow or has no period yet, the parameters stay unbound.
    d.bindParams = [](platform::Dataset& ds) {
        if (auto* w = qobject_cast<ListWindow*>(ds.parent()))
            if (InvoicePeriod* period = invoicePeriod(*w))
                period->bind(ds);
    };
    d.setup = setupWindow;
    d.detail = attemptsHistory();
    // Widths come first, then the named invoice (which reopens the list), then following starts
    // and the guarded buttons are disabled if there is no right.
    d.shown = [](ListWindow& w) {
        giveUsualWidths(w);
        showNamedInvoice(w);
        transmission(w)->startFollowing();
    };
    // Following stops when the window is hidden, so no following round runs for a list that is not
    // shown.
    d.hidden = [](ListWindow& w) { transmission(w)->stopFollowing(); };
    return d;
}

} // namespace efactura
