#pragma once

#include <QWidget>

class QSpinBox;

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

namespace efactura {

namespace transport {
class Exchange;
struct Received;
} // namespace transport

// "Facturi primite": the supplier invoices of the last days (1 to 60) as the authority lists them.
// "Lista" asks the list and downloads only the invoices not stored before; "Vizualizeaza" shows
// one as a document, "Salveaza" writes the ZIP as the authority sent it.
class ReceivedInvoicesPage : public QWidget {
    Q_OBJECT
public:
    ReceivedInvoicesPage(transport::Exchange* exchange, QWidget* parent);

    QSpinBox* days() const { return m_days; }
    platform::Dataset* dataset() const { return m_ds; }
    platform::DataGrid* grid() const { return m_grid; }

    void list();
    void viewCurrent();
    void saveCurrent();

private:
    void listed(const QList<transport::Received>& invoices, const QString& error);
    qint64 currentDownload() const;
    QString currentName() const;

    transport::Exchange* m_exchange;
    QSpinBox* m_days;
    platform::Dataset* m_ds;
    platform::DataGrid* m_grid;
};

} // namespace efactura
