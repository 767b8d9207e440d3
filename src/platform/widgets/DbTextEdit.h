#pragma once

#include "platform/widgets/DbWidgets.h"

#include <QPlainTextEdit>

namespace platform {

// A multi-line text bound to one column: like DbLineEdit, it stops at the column's size and an
// emptied text writes NULL.
class DbTextEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    DbTextEdit(Dataset* dataset, const QString& column, QWidget* parent = nullptr);
    FieldLink* link() const { return m_link; }

private:
    void userChanged();
    FieldLink* m_link;
    bool m_showing = false;
};

} // namespace platform
