#pragma once

#include "platform/ui/Window.h"
#include "platform/widgets/DateBox.h"

#include <QDateTime>

class QCheckBox;
class QLineEdit;

namespace platform {
class Dataset;
}

namespace service {

// The consumption-voucher dialog: number, order and location of the voucher to issue. Its row
// starts from the constant statement and is never saved.
class TfrmEmitBCNIR : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmEmitBCNIR(QWidget* parent = nullptr);
    // Opens the dialog's row: nr_doc "1", the order and location given.
    void prepare(const QString& comInt, const QString& loc, const QString& proposedNumber);
    QString nrDoc() const;
    QString comInt() const;
    QString loc() const;
    QLineEdit* nrDocEdit() const { return m_nrDoc; }
    QLineEdit* comIntEdit() const { return m_comInt; }
    QLineEdit* locEdit() const { return m_loc; }
    void pickOrder();
    void pickLocation();
    // OK: refused while the number is blank.
    void accept() override;

private:
    QLineEdit* m_nrDoc;
    QLineEdit* m_comInt;
    QLineEdit* m_loc;
};

// The client-invoice dialog: number and date of the invoice; order, location and vehicle shown.
class TfrmEmitFactCI : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmEmitFactCI(QWidget* parent = nullptr);
    void prepare(const QDateTime& dataDoc, const QString& comInt, const QString& loc, const QString& idAuto,
                 const QString& proposedNumber);
    QString nrDoc() const;
    QDateTime dataDoc() const;
    QString comInt() const;
    QString loc() const;
    QString idAuto() const;
    QLineEdit* nrDocEdit() const { return m_nrDoc; }
    platform::DateBox* dataDocEdit() const { return m_dataDoc; }
    // "Deschide e-Factura dupa emitere": the issued invoice is shown in the e-invoice window.
    QCheckBox* openEInvoiceBox() const { return m_openEInvoice; }
    bool opensEInvoice() const;
    // OK: refused while the number is blank.
    void accept() override;

private:
    QLineEdit* m_nrDoc;
    platform::DateBox* m_dataDoc;
    QCheckBox* m_openEInvoice;
    QLineEdit* m_comInt;
    QLineEdit* m_loc;
    QLineEdit* m_idAuto;
};

// "Bon de Consum" and "Factura Client" of an estimate: checks, proposed number, the dialog,
// the generating routine and the messages. `materials` and `labour` are the estimate window's
// line lists as shown; `vehicle` its vehicle-of-the-order dataset.
void issueVoucher(platform::Dataset& header, platform::Dataset& materials);
void issueInvoice(platform::Dataset& header, platform::Dataset& materials, platform::Dataset& labour,
                  platform::Dataset& vehicle);

void registerFollowUpWindows();

} // namespace service
