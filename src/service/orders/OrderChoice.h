#pragma once

#include <QWidget>

class QRadioButton;

namespace service {

// "Toate comenzile" or "Comenzile deschise" (the first choice) of the order windows; changed()
// when the other one is chosen.
class OrderChoice : public QWidget {
    Q_OBJECT
public:
    explicit OrderChoice(QWidget* parent = nullptr);

    QRadioButton* allOrders() const { return m_all; }
    QRadioButton* openOrders() const { return m_open; }
    bool openOnly() const;

signals:
    void changed();

private:
    QRadioButton* m_all;
    QRadioButton* m_open;
};

} // namespace service
