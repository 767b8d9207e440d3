/*
 * Shows the supplier invoices already stored in ruvazur.efactura_primita for the shop's fiscal
 * code, within a chosen number of days. "Lista" only asks Exchange to list and download. When
 * Exchange emits receivedListed, listed() reopens the dataset from the table, so the grid shows
 * what is stored even after a partial failure. "Vizualizeaza" and "Salveaza" fetch the current
 * row's ZIP from Exchange by its id_descarcare; one opens the invoice inside it as a document, the
 * other writes the ZIP to a file.
 */
#include "ReceivedInvoicesPage.h"

#include "InvoiceDocument.h"
#include "core/data/TdmZelto.h"
#include "efactura/transport/Exchange.h"
#include "platform/data/Dataset.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QVBoxLayout>

namespace efactura {

using platform::ui;

namespace {

// The rows Exchange stored for the shop's fiscal code, newest first.
const char* const kReceivedSql =
    "select p.id_descarcare, p.furnizor, p.cif_furnizor, p.numar, p.data_factura, p.valoare, p.moneda, "
    "p.data_creare from ruvazur.efactura_primita p "
    "where p.data_creare >= localtimestamp - make_interval(days => :zile) "
    "and p.cif = :cif "
    "order by p.data_creare desc, p.id_descarcare";

// The object name lets the button be found by name, apart from its caption.
QPushButton* pageButton(const QString& caption, const QString& name, QWidget* parent,
                        std::function<void()> action) {
    QPushButton* button = platform::actionButton(caption, parent, std::move(action));
    button->setObjectName(name);
    return button;
}

} // namespace

ReceivedInvoicesPage::ReceivedInvoicesPage(transport::Exchange* exchange, QWidget* parent)
    : QWidget(parent), m_exchange(exchange) {
    setObjectName("facturi_primite");
    m_days = new QSpinBox(this);
    m_days->setObjectName("Zile");
    // The same day count goes to Exchange in list() and to the query's :zile in listed().
    m_days->setRange(1, 60);
    m_days->setValue(30);
    // Reads through the connection named "pgConn", with the query text above and its parameters
    // bound on each listing.
    m_ds = new platform::Dataset("pgConn", this);
    m_ds->setSql(kReceivedSql);
    for (const auto& [column, caption] : {std::pair{"furnizor", "Furnizor"},
                                          {"cif_furnizor", "Cod fiscal"},
                                          {"numar", "Numar"},
                                          {"data_factura", "Data"},
                                          {"valoare", "Valoare"},
                                          {"moneda", "Moneda"},
                                          {"data_creare", "Primita la"}})
        m_ds->setCaption(column, caption);
    m_ds->setDisplayFormat("data_factura", "dd.MM.yyyy");
    m_ds->setDisplayFormat("valoare", ",0.00");
    m_ds->setDisplayFormat("data_creare", "dd.MM.yyyy HH:mm");
    m_grid = new platform::DataGrid(this);
    m_grid->setDataset(m_ds);
    m_grid->setReadOnly(true);
    m_grid->setColumnOrder(
        {"furnizor", "cif_furnizor", "numar", "data_factura", "valoare", "moneda", "data_creare"});

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Zile", this));
    top->addWidget(m_days);
    top->addWidget(pageButton("Lista", "Lista", this, [this] { list(); }));
    top->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pageButton("Vizualizeaza", "Vizualizeaza primita", this, [this] { viewCurrent(); }));
    buttons->addWidget(pageButton("Salveaza", "Salveaza primita", this, [this] { saveCurrent(); }));
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
    // The grid is refreshed only when this signal arrives, not when list() returns.
    connect(exchange, &transport::Exchange::receivedListed, this, &ReceivedInvoicesPage::listed);
}

void ReceivedInvoicesPage::list() {
    m_exchange->listReceived(m_days->value());
}

// The listed invoices themselves are not used; the grid reads the table again. The dataset is
// closed first so the new parameters take effect on open. The fiscal code is reduced to its digits
// for the cif comparison, and the warning comes after opening so whatever was stored is still
// shown.
void ReceivedInvoicesPage::listed(const QList<transport::Received>&, const QString& error) {
    m_ds->close();
    m_ds->setParam("zile", m_days->value());
    m_ds->setParam("cif", transport::Client::cifDigits(transport::shopFiscalCode(core::dmZelto().pgConn())));
    m_ds->open();
    if (!error.isEmpty())
        ui().warning("Lista facturilor primite nu s-a putut citi intreaga:\n\n" + error);
}

qint64 ReceivedInvoicesPage::currentDownload() const {
    // 0 means nothing is chosen. Both callers stop on it, after this warning.
    if (!m_ds->isOpen() || m_ds->isEmpty()) {
        ui().warning("Alegeti intai o factura primita (apasati \"Lista\").");
        return 0;
    }
    return m_ds->value("id_descarcare").toLongLong();
}

QString ReceivedInvoicesPage::currentName() const {
    // Built from the current row, for message prefixes and the document's name.
    return QString("Factura %1 de la %2")
        .arg(m_ds->value("numar").toString(), m_ds->value("furnizor").toString());
}

void ReceivedInvoicesPage::viewCurrent() {
    const qint64 id = currentDownload();
    if (id == 0)
        return;
    // An unreadable archive is reported with the invoice's name, and the invoice inside a readable
    // one is shown.
    const transport::Archive archive = transport::readArchive(m_exchange->receivedZip(id));
    if (!archive.ok()) {
        ui().error(currentName() + ": " + archive.error);
        return;
    }
    showInvoiceDocument(transport::invoiceOf(archive), currentName());
}

void ReceivedInvoicesPage::saveCurrent() {
    const qint64 id = currentDownload();
    if (id == 0)
        return;
    // The ZIP is fetched before the file name is asked. The suggested name is "<id>.zip" in the
    // home folder, and cancelling returns an empty name.
    const QByteArray zip = m_exchange->receivedZip(id);
    const QString fileName =
        ui().saveFileName("Salveaza", QDir::home().filePath(QString("%1.zip").arg(id)), "Arhive ZIP (*.zip)");
    if (fileName.isEmpty())
        return;
    QSaveFile file(fileName);
    // QSaveFile writes aside and replaces the target only on commit. A failed or short write
    // therefore reports the error and leaves any existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(zip) != zip.size() || !file.commit()) {
        ui().error(QString("Nu s-a putut scrie fisierul %1: %2")
                       .arg(QDir::toNativeSeparators(fileName), file.errorString()));
        return;
    }
    ui().info("S-a salvat arhiva in " + QDir::toNativeSeparators(fileName));
}

} // namespace efactura
