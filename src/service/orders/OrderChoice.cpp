/*
 * A radio pair choosing all orders or only open ones, grouped so exactly one stays checked.
 */
#include "OrderChoice.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace service {

OrderChoice::OrderChoice(QWidget* parent)
    : QWidget(parent), m_all(new QRadioButton("Toate comenzile", this)),
      m_open(new QRadioButton("Comenzile deschise", this)) {
    // Open orders are the starting choice, so openOnly is true until the user switches.
    m_open->setChecked(true);
    auto* group = new QButtonGroup(this);
    group->addButton(m_all);
    group->addButton(m_open);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_all);
    column->addWidget(m_open);
    // A switch toggles both buttons; only the one turning on emits, so each switch gives one
    // changed().
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool checked) {
        if (checked)
            emit changed();
    });
}

bool OrderChoice::openOnly() const {
    return m_open->isChecked();
}

} // namespace service
