/*
 * Binds a multi-line editor to one dataset column through a FieldLink: the link's show callback
 * fills the text and write receives the user's edits. m_showing marks text set by code, so
 * userChanged ignores the textChanged that such text raises and does not write it back.
 */
#include "platform/widgets/DbTextEdit.h"

namespace platform {

DbTextEdit::DbTextEdit(Dataset* ds, const QString& column, QWidget* parent)
    : QPlainTextEdit(parent), m_link(new FieldLink(this, ds, column)) {
    setTabChangesFocus(true);
    m_link->show = [this](const QVariant& v) {
        const QString shown = v.toString();
        // Equal text is left alone, so the cursor is not reset by setPlainText.
        if (toPlainText() == shown)
            return;
        m_showing = true;
        setPlainText(shown);
        m_showing = false;
    };
    m_link->setReadOnly = [this](bool ro) { QPlainTextEdit::setReadOnly(ro); };
    connect(this, &QPlainTextEdit::textChanged, this, &DbTextEdit::userChanged);
    m_link->refresh();
}

void DbTextEdit::userChanged() {
    if (m_showing)
        return;
    QString text = toPlainText();
    // The size is read only while the dataset is open; -1 means no limit.
    const int size = m_link->dataset() && m_link->dataset()->isOpen() ? m_link->field().size : -1;
    if (size > 0 && text.size() > size) {
        // What goes past the column's size is refused as a line edit refuses it.
        text.truncate(size);
        m_showing = true;
        setPlainText(text);
        // setPlainText resets the cursor, so it is put back at the end.
        moveCursor(QTextCursor::End);
        m_showing = false;
    }
    m_link->write(text.isEmpty() ? QVariant() : QVariant(text));
}

} // namespace platform
