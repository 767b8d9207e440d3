/*
 * Shows the lock dates of accounting, stock and service in three read-only labels and refreshes
 * them on "Query". query walks the application rows of dmZelto().dsAplicatie(). It keeps the stock
 * and service dates in members and writes the accounting close date into the shared session, where
 * other code reading the session sees it. The labels are refilled after every query, also when it
 * fails.
 */
#include "TfrmServiceBlocari.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/ui/UiServices.h"

#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {
// An invalid date gives an empty label rather than a formatted placeholder.
QString shortDate(const QDate& d) {
    return d.isValid() ? QLocale::system().toString(d, QLocale::ShortFormat) : QString();
}

// A lock date the table leaves empty counts as the zero date, as before the first query.
QDate lockDate(const QSqlRecord& r, const char* column) {
    const QVariant v = r.value(column);
    return v.isNull() ? Session::zeroDate() : v.toDate();
}
} // namespace

TfrmServiceBlocari::TfrmServiceBlocari(QWidget* parent) : Window("TfrmServiceBlocari", parent) {
    setWindowTitle("Blocari");
    // Both locks start as the session's zero date, the same value a row with an empty column
    // yields.
    m_stockLock = m_serviceLock = Session::zeroDate();
    m_accounting = new QLabel(this);
    m_stock = new QLabel(this);
    m_service = new QLabel(this);
    for (QLabel* date : {m_accounting, m_stock, m_service})
        platform::markAsData(date);
    m_query = new QPushButton("Query", this);
    auto* form = new QFormLayout;
    form->addRow(new QLabel("Contabilitate", this), m_accounting);
    form->addRow(new QLabel("Stocuri", this), m_stock);
    form->addRow(new QLabel("Service", this), m_service);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_query);
    connect(m_query, &QPushButton::clicked, this, &TfrmServiceBlocari::query);
    showDates();
}

void TfrmServiceBlocari::query() {
    try {
        // Rows of other applications are skipped; when an application has several rows, the last
        // one read wins.
        for (const QSqlRecord& r : dmZelto().dsAplicatie()) {
            const QString app = sql::textValue(r, "aplicatie");
            if (app == "Ruvazur Uvar")
                m_serviceLock = lockDate(r, "data_blocare");
            else if (app == "Contabilitate")
                session().accountingCloseDate = lockDate(r, "data_co");
            else if (app == "Stoc")
                m_stockLock = lockDate(r, "data_blocare");
        }
    } catch (const DbError& e) {
        platform::ui().error(e.text());
    }
    // Runs after a database error too, so the labels show whatever was read before the failure.
    showDates();
}

QString TfrmServiceBlocari::accountingText() const {
    const QDate d = session().accountingCloseDate;
    // The label shows the last open day: a close date on the first of a month shows the last day
    // of the month before. An invalid date passes through unchanged and shows empty.
    return shortDate(d.isValid() ? d.addDays(-1) : d);
}
QString TfrmServiceBlocari::stockText() const {
    return shortDate(m_stockLock);
}
QString TfrmServiceBlocari::serviceText() const {
    return shortDate(m_serviceLock);
}

void TfrmServiceBlocari::showDates() {
    m_accounting->setText(accountingText());
    m_stock->setText(stockText());
    m_service->setText(serviceText());
}

} // namespace core
