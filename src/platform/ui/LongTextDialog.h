#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace platform {

// A long text in a box that fits the screen it opens on: the text scrolls inside, so the OK
// button stays in sight however long the text is.
class LongTextDialog : public QDialog {
    Q_OBJECT
public:
    LongTextDialog(const QString& title, const QString& text, QWidget* parent = nullptr);

    QPlainTextEdit* textView() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace platform
