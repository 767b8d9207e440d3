/*
 * A search bar for the internal-order windows that turns its controls into a parameterised
 * statement over com_int. The constructor lays out the text, match position, column and the
 * all/open OrderChoice; the button, Enter in the text and each change of choice emit
 * searchRequested. The owning window answers that by asking statement() and params() together, so
 * the two must agree on :data_inchidere.
 */
#include "OrderSearch.h"

#include "core/session/Session.h"
#include "platform/data/FilterCondition.h"
#include "service/orders/OrderChoice.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace service {

OrderSearch::OrderSearch(const QStringList& columns, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox("Cauta", this);
    auto* boxRow = new QHBoxLayout(box);
    m_text = new QLineEdit(box);
    m_text->setMinimumWidth(180);
    m_match = new QComboBox(box);
    // The match position: start, middle or end of the column's value.
    m_match->addItems({"Inceput", "Mijloc", "Sfarsit"});
    m_column = new QComboBox(box);
    m_column->addItems(columns);
    m_search = new QPushButton("Cauta", box);
    // Not auto-default, so it never takes Enter from a dialog's own default button.
    m_search->setAutoDefault(false);
    boxRow->addWidget(m_text, 1);
    boxRow->addWidget(m_match);
    boxRow->addWidget(new QLabel("Comanda", box));
    boxRow->addWidget(m_column);
    boxRow->addWidget(m_search);
    row->addWidget(box, 1);

    m_choice = new OrderChoice(this);
    row->addWidget(m_choice);

    connect(m_search, &QPushButton::clicked, this, &OrderSearch::searchRequested);
    // Switching between all and open orders searches at once with the current text.
    connect(m_choice, &OrderChoice::changed, this, &OrderSearch::searchRequested);
    m_text->installEventFilter(this);
}

QRadioButton* OrderSearch::allOrdersChoice() const {
    return m_choice->allOrders();
}

QRadioButton* OrderSearch::openOrdersChoice() const {
    return m_choice->openOrders();
}

// Enter in the text is consumed by returning true, so no default button of the window sees it.
bool OrderSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit searchRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QString OrderSearch::statement() const {
    // Open means no end date, or an end date on or after the accounting close date.
    const QString open =
        m_choice->openOnly() ? " and ((data_sf is null) or (data_sf >= :data_inchidere)) " : " ";
    // The column name comes from the list given at construction; the typed text only reaches the
    // query through :pattern.
    return "select * from com_int where lower(com_int." + m_column->currentText() + ") ilike :pattern" +
           open + "order by com_int";
}

QVariantMap OrderSearch::params() const {
    const QString text = platform::typedPattern(m_text->text().toLower());
    const QString match = m_match->currentText();
    // Any match text other than "Mijloc" and "Sfarsit" anchors at the start; e.g. "ab" gives
    // "%ab%" for Mijloc, "%ab" for Sfarsit and "ab%" for Inceput.
    const QString pattern = match == "Mijloc"    ? "%" + text + "%"
                            : match == "Sfarsit" ? "%" + text
                                                 : text + "%";
    QVariantMap params{{"pattern", pattern}};
    // Bound only when the statement holds :data_inchidere, i.e. under the same openOnly test.
    if (m_choice->openOnly())
        params.insert("data_inchidere", core::session().accountingCloseDate);
    return params;
}

} // namespace service
