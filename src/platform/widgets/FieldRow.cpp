/*
 * Builds a margin-free horizontal row with 2 px spacing: the field stretches (factor 1), and the
 * other widgets keep their natural size.
 */
#include "FieldRow.h"

#include <QHBoxLayout>
#include <QWidget>

namespace platform {

QWidget* fieldRow(QWidget* field, const QList<QWidget*>& beside, QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(field, 1);
    for (QWidget* w : beside)
        row->addWidget(w);
    return box;
}

} // namespace platform
