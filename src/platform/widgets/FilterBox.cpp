/*
 * Keeps the dataset's "search" filter group in step with a text box and a column choice; each
 * change rebuilds the group from scratch.
 */
#include "platform/widgets/FilterBox.h"

#include "platform/data/Dataset.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace platform {

FilterBox::FilterBox(const QString& caption, Dataset* dataset, const QStringList& columns, QWidget* parent)
    : QGroupBox(caption, parent), m_ds(dataset), m_text(new QLineEdit(this)), m_column(new QComboBox(this)) {
    auto* row = new QHBoxLayout(this);
    m_column->addItems(columns);
    row->addWidget(m_text, 1);
    row->addWidget(m_column);
    connect(m_text, &QLineEdit::textChanged, this, &FilterBox::apply);
    connect(m_column, &QComboBox::currentTextChanged, this, [this] {
        // Clearing a non-empty text emits textChanged, which already applies the filter, so apply
        // is not called a second time. An already empty text simply applies again.
        if (m_clearOnColumnChange && !m_text->text().isEmpty())
            m_text->clear(); // applies
        else
            apply();
    });
}

void FilterBox::apply() {
    if (!m_ds)
        return;
    const QString text = m_trimmed ? m_text->text().trimmed() : m_text->text();
    const QString column = m_column->currentText();
    FilterConditions conditions;
    if (!text.isEmpty() && !column.isEmpty())
        conditions << FilterCondition::startsWith(column, text);
    // An empty condition list still replaces the group, which removes the previous search.
    m_ds->setFilterGroup("search", conditions);
}

} // namespace platform
