/*
 * Shows a read-only, unwrapped, fixed-width text view with an OK button, sized to the screen of
 * its parent or, without a parent, the primary screen.
 */
#include "LongTextDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

LongTextDialog::LongTextDialog(const QString& title, const QString& text, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_text->setPlainText(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text, 1);
    layout->addWidget(buttons);

    // Three quarters of the screen at most, whatever the text's length.
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    // Without any screen, an area of 800 by 600 is assumed.
    const QSize room = screen ? screen->availableGeometry().size() : QSize(800, 600);
    setMaximumSize(room);
    // The size is at most 900 by 700 and at most three quarters of the room: an available area of
    // 1024 by 768 gives 768 by 576.
    resize(qMin(900, room.width() * 3 / 4), qMin(700, room.height() * 3 / 4));
}

} // namespace platform
