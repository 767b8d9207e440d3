#pragma once

#include "platform/ui/Window.h"

#include <QDate>

class QLabel;
class QPushButton;

namespace core {

// The lock dates of accounting, stock and service; its query sets the session's accounting
// close date.
class TfrmServiceBlocari : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmServiceBlocari(QWidget* parent = nullptr);

    void query();
    QDate stockLockDate() const { return m_stockLock; }
    QDate serviceLockDate() const { return m_serviceLock; }
    QString accountingText() const;
    QString stockText() const;
    QString serviceText() const;

private:
    void showDates();

    QLabel* m_accounting = nullptr;
    QLabel* m_stock = nullptr;
    QLabel* m_service = nullptr;
    QPushButton* m_query = nullptr;
    QDate m_stockLock;
    QDate m_serviceLock;
};

} // namespace core
