#pragma once

#include "platform/lists/ListDescriptor.h"

#include <QWidget>

class QSpinBox;

namespace vehicles {

// TfrmRevizii_Scadente's choice above its grid: due within so many days or kilometres.
class DueRange : public QWidget {
    Q_OBJECT
public:
    explicit DueRange(platform::ListWindow& window);
    QSpinBox* days() const { return m_days; }
    QSpinBox* kilometres() const { return m_km; }
    // The statement's parameters (the day seen from and the range), on the stored due state
    // brought up to date. Called with the dataset closed.
    void bind(platform::Dataset& ds) const;

private:
    QSpinBox* m_days;
    QSpinBox* m_km;
};

// TfrmRevizii_Scadente: the vehicles due within the chosen range or overdue, with the
// phones and e-mail addresses of owner and user and the reminder's state and note (who
// changed them and when). "Programeaza" books the vehicle's due works in a new service order,
// "E-mail" writes the reminder in the mail program.
platform::ListDescriptor dueServicesDescriptor();
DueRange* dueRange(platform::ListWindow& window);

// "Programeaza" and "E-mail" on the current row.
void bookDueServices(platform::ListWindow& window);
void mailReminder(platform::ListWindow& window);

} // namespace vehicles
