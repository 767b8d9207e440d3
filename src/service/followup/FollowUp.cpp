/*
 * Issues the follow-up documents of an estimate: a consumption voucher ("BC") for its materials
 * and a client invoice ("FactCI"). issueVoucher and issueInvoice each check the estimate, ask the
 * data module for a proposed number and fill their dialog through prepare. They then show the
 * dialog modally and call a database routine with the dialog's values plus header fields, showing
 * any DbError and stopping there. The dialogs are fetched from the window registry by name, so
 * registerFollowUpWindows has to run before either function. After a successful invoice the
 * e-invoice window can be opened on the new document.
 */
#include "FollowUp.h"

#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

using platform::textOf;

namespace {

// A single-row query with typed columns; prepare reads only nr_doc from it.
const char* kVoucherRow = "select  cast(null as varchar(5)) as mag,\r\n"
                          "            cast('1' as varchar(15)) as nr_doc,\r\n"
                          "            cast(null as varchar(25)) as com_int,\r\n"
                          "            cast(null as varchar(20)) as loc\r\n"
                          " \r\n"
                          "           \r\n";
const char* kInvoiceRow = "select  now() as data_doc,\r\n"
                          "            cast('1' as varchar(15)) as nr_doc,\r\n"
                          "            cast(null as varchar(20)) as com_int,\r\n"
                          "            cast(null as varchar(20)) as loc,\r\n"
                          "            cast(null as varchar(25)) as id_auto\r\n"
                          " \r\n"
                          "           \r\n";

// Registry name; whether this window is registered decides whether the checkbox is offered and
// whether it has any effect.
const char* const kEInvoiceWindow = "TfrmEFactura";

// maxLength caps what can be typed; 15 is used for document numbers, matching the varchar(15) of
// nr_doc.
QLineEdit* lineEdit(QWidget* parent, int maxLength, bool readOnly = false) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}

// Zero margins keep the edit-and-button row aligned with the plain fields of the form.
QWidget* withButton(QWidget* parent, QLineEdit* edit, QToolButton* button) {
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(edit, 1);
    row->addWidget(button);
    return w;
}

// QDialog::accept is virtual, so clicking OK (also the default button for Enter) reaches the
// dialogs' own accept overrides and their number check.
void addOk(platform::Window* dialog, QVBoxLayout* layout) {
    auto* ok = new QPushButton("OK", dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

// The number names the new document: a blank one never reaches the routine.
bool numberGiven(QLineEdit* number) {
    if (!number->text().trimmed().isEmpty())
        return true;
    platform::ui().warning("Completati numarul documentului!");
    number->setFocus();
    return false;
}

// An empty dialog field goes to the routine as NULL, never as an empty code.
QString orNull(const QString& s) {
    // "  " becomes a null string, while "A1 " is passed on untrimmed.
    return s.trimmed().isEmpty() ? QString() : s;
}

} // namespace

TfrmEmitBCNIR::TfrmEmitBCNIR(QWidget* parent) : platform::Window("TfrmEmitBCNIR", parent) {
    setWindowTitle("Emitere Bon de Consum");
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_nrDoc = lineEdit(this, 15);
    m_comInt = lineEdit(this, 20);
    m_loc = lineEdit(this, 20);
    form->addRow("Numar BC", m_nrDoc);
    form->addRow("Comanda", withButton(this, m_comInt,
                                       platform::pickerButton("TfrmCom_int", this, [this] { pickOrder(); })));
    form->addRow(
        "Loc", withButton(this, m_loc, platform::pickerButton("TfrmLoc", this, [this] { pickLocation(); })));
    layout->addLayout(form);
    addOk(this, layout);
}

// The number field is first filled from the query row and then set to the proposed number, so the
// proposed number is what the user sees.
void TfrmEmitBCNIR::prepare(const QString& comInt, const QString& loc, const QString& proposedNumber) {
    const QSqlRecord row = core::sql::firstRow(core::dmZelto().conZELTO(), kVoucherRow);
    m_nrDoc->setText(textOf(row.value("nr_doc")));
    m_comInt->setText(comInt);
    m_loc->setText(loc);
    m_nrDoc->setText(proposedNumber);
}

// On a blank number the dialog stays open, with focus back on the number field.
void TfrmEmitBCNIR::accept() {
    if (numberGiven(m_nrDoc))
        Window::accept();
}

QString TfrmEmitBCNIR::nrDoc() const {
    return m_nrDoc->text();
}
QString TfrmEmitBCNIR::comInt() const {
    return m_comInt->text();
}
QString TfrmEmitBCNIR::loc() const {
    return m_loc->text();
}

// An order sets both order and location; pickLocation can then change the location alone.
void TfrmEmitBCNIR::pickOrder() {
    if (platform::Dataset* order = platform::pickRow("TfrmCom_int")) {
        m_comInt->setText(textOf(order->value("com_int")));
        m_loc->setText(textOf(order->value("loc")));
    }
}

void TfrmEmitBCNIR::pickLocation() {
    if (platform::Dataset* loc = platform::pickRow("TfrmLoc"))
        m_loc->setText(textOf(loc->value("loc")));
}

TfrmEmitFactCI::TfrmEmitFactCI(QWidget* parent) : platform::Window("TfrmEmitFactCI", parent) {
    setWindowTitle("Emitere Factura Client");
    setMinimumWidth(360);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_nrDoc = lineEdit(this, 15);
    m_dataDoc = new platform::DateBox(this);
    m_dataDoc->setObjectName("Data Factura");
    // Time is shown as well; issueInvoice passes midnight of the estimate's date.
    m_dataDoc->setWithTime(true);
    // Order, location and vehicle come from the estimate and cannot be edited in this dialog.
    m_comInt = lineEdit(this, 20, true);
    m_loc = lineEdit(this, 20, true);
    m_idAuto = lineEdit(this, 25, true);
    form->addRow("Numar Factura", m_nrDoc);
    form->addRow("Data Factura", m_dataDoc);
    form->addRow("Comanda", m_comInt);
    form->addRow("Loc", m_loc);
    form->addRow("Id_Auto", m_idAuto);
    layout->addLayout(form);
    m_openEInvoice = new QCheckBox("Deschide e-Factura dupa emitere", this);
    m_openEInvoice->setObjectName("deschide_efactura");
    m_openEInvoice->setChecked(true);
    layout->addWidget(m_openEInvoice);
    addOk(this, layout);
}

void TfrmEmitFactCI::prepare(const QDateTime& dataDoc, const QString& comInt, const QString& loc,
                             const QString& idAuto, const QString& proposedNumber) {
    const QSqlRecord row = core::sql::firstRow(core::dmZelto().conZELTO(), kInvoiceRow);
    m_nrDoc->setText(textOf(row.value("nr_doc")));
    m_dataDoc->setDateTime(dataDoc);
    m_comInt->setText(comInt);
    m_loc->setText(loc);
    m_idAuto->setText(idAuto);
    m_nrDoc->setText(proposedNumber);
    // Offered only where the program has the e-invoice window.
    m_openEInvoice->setVisible(platform::windows().isRegistered(kEInvoiceWindow));
}

void TfrmEmitFactCI::accept() {
    if (numberGiven(m_nrDoc))
        Window::accept();
}

QString TfrmEmitFactCI::nrDoc() const {
    return m_nrDoc->text();
}
QDateTime TfrmEmitFactCI::dataDoc() const {
    return m_dataDoc->dateTime();
}
QString TfrmEmitFactCI::comInt() const {
    return m_comInt->text();
}
QString TfrmEmitFactCI::loc() const {
    return m_loc->text();
}
QString TfrmEmitFactCI::idAuto() const {
    return m_idAuto->text();
}
bool TfrmEmitFactCI::opensEInvoice() const {
    // The checkbox starts checked even when it is hidden, so the registry is checked again here.
    return m_openEInvoice->isChecked() && platform::windows().isRegistered(kEInvoiceWindow);
}

void issueVoucher(platform::Dataset& header, platform::Dataset& materials) {
    using platform::ui;
    // The voucher's warehouse is the header's magazie_sursa; a blank or whitespace-only value
    // stops here.
    const QString warehouse = textOf(header.value("magazie_sursa"));
    if (header.isEmpty() || warehouse.trimmed().isEmpty()) {
        ui().warning("Devizulul nu are magazie - nu se poate genera bon!");
        return;
    }
    // A closed materials dataset counts the same as one with no lines.
    if (!materials.isOpen() || materials.recordCount() == 0) {
        ui().warning("Devizulul nu are pozitii de materiale!");
        return;
    }
    const QString issuer = core::session().issuer;
    const QDate dataDoc = header.value("data_doc").toDate();
    auto* dialog = platform::windows().get<TfrmEmitBCNIR>("TfrmEmitBCNIR");
    try {
        // The number is proposed for type "BC", the session issuer, the warehouse and the estimate
        // date; a DbError is shown and nothing is issued.
        const auto proposed = core::dmZelto().proposeDocumentNumber("BC", issuer, warehouse, dataDoc);
        dialog->prepare(textOf(header.value("com_int")), textOf(header.value("loc")), proposed.number);
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    // Cancelling the dialog issues nothing.
    if (ui().execModal(dialog) != QDialog::Accepted || !numberGiven(dialog->nrDocEdit()))
        return;
    try {
        platform::BusyCursor busy;
        // The voucher gets the estimate date as its own date, the dialog number, warehouse and
        // issuer, the order and location (null when blank) and eu_punct_lucru; the estimate's date
        // and number follow as its source.
        core::routines::generateVoucher(
            {dataDoc, dialog->nrDoc(), warehouse, issuer, orNull(dialog->comInt()), orNull(dialog->loc()),
             textOf(header.value("eu_punct_lucru")), dataDoc, textOf(header.value("nr_doc"))});
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    ui().info("s-a generat bonul : " + dialog->nrDoc() + " ! ");
}

void issueInvoice(platform::Dataset& header, platform::Dataset& materials, platform::Dataset& labour,
                  platform::Dataset& vehicle) {
    using platform::ui;
    // A closed dataset counts as zero, e.g. 0 material lines and 3 labour lines give 3, which is
    // enough.
    const int lines =
        (materials.isOpen() ? materials.recordCount() : 0) + (labour.isOpen() ? labour.recordCount() : 0);
    if (header.isEmpty() || lines == 0) {
        ui().warning("Devizulul nu are pozitii de materiale si/sau manopera!");
        return;
    }
    const QString issuer = core::session().issuer;
    const QDate dataDoc = header.value("data_doc").toDate();
    auto* dialog = platform::windows().get<TfrmEmitFactCI>("TfrmEmitFactCI");
    try {
        // Invoices are numbered without a warehouse, hence the empty string.
        const auto proposed = core::dmZelto().proposeDocumentNumber("FactCI", issuer, QString(""), dataDoc);
        // A closed or empty vehicle dataset leaves id_auto blank, which orNull later sends as
        // null.
        const QString idAuto =
            vehicle.isOpen() && !vehicle.isEmpty() ? textOf(vehicle.value("id_auto")) : QString();
        // The dialog's date starts at midnight of the estimate date and can be changed; the
        // routine gets the dialog's date for the invoice and the estimate date only as the source
        // reference.
        dialog->prepare(QDateTime(dataDoc, QTime(0, 0)), textOf(header.value("com_int")),
                        textOf(header.value("loc")), idAuto, proposed.number);
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    if (ui().execModal(dialog) != QDialog::Accepted || !numberGiven(dialog->nrDocEdit()))
        return;
    try {
        platform::BusyCursor busy;
        // The customer comes from the header's partener; the dialog does not show it.
        core::routines::generateInvoice({dialog->dataDoc(), dialog->nrDoc(), textOf(header.value("partener")),
                                         issuer, orNull(dialog->comInt()), orNull(dialog->loc()),
                                         orNull(dialog->idAuto()), textOf(header.value("eu_punct_lucru")),
                                         dataDoc, textOf(header.value("nr_doc"))});
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    ui().info("S-a generat factura client : " + dialog->nrDoc() + " ! ");
    // The new invoice's e-invoice is due within five working days: its window, on it.
    if (dialog->opensEInvoice())
        platform::windows().showOn(
            kEInvoiceWindow, "factura",
            QVariantMap{{"data_doc", dialog->dataDoc().date()}, {"nr_doc", dialog->nrDoc()}});
}

// These names must match the ones issueVoucher and issueInvoice ask the registry for.
void registerFollowUpWindows() {
    platform::windows().registerWindow("TfrmEmitBCNIR", [] { return new TfrmEmitBCNIR; });
    platform::windows().registerWindow("TfrmEmitFactCI", [] { return new TfrmEmitFactCI; });
}

} // namespace service
