/*
 * A line edit holding a date or date-time in m_value, which is read from the text only on Enter or
 * focus loss by readTyped. readTyped either stores the parsed value through setDateTime or puts
 * the last value back and warns. setDateTime clamps to the minimum date and emits dateChanged only
 * when the day changes, not the time. The trailing calendar action opens showCalendarBelow, and
 * the picked day goes through setDate.
 */
#include "DateBox.h"

#include "platform/data/Field.h"
#include "platform/data/TypedText.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace platform {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText("zz.ll.aaaa");
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), TrailingPosition);
    calendar->setToolTip(tr("Calendar"));
    connect(calendar, &QAction::triggered, this, &DateBox::showCalendar);
}

void DateBox::setWithTime(bool withTime) {
    m_withTime = withTime;
    setPlaceholderText(withTime ? "zz.ll.aaaa hh:mm" : "zz.ll.aaaa");
    // The text is rewritten in the new format so that it equals shown(m_value), which readTyped
    // compares against.
    setText(shown(m_value));
}

QString DateBox::shown(const QDateTime& value) const {
    return value.isValid() ? value.toString(m_withTime ? "dd.MM.yyyy HH:mm" : "dd.MM.yyyy") : QString();
}

void DateBox::setDate(const QDate& date) {
    // With the time shown, a picked day keeps the current time; without it, the day starts at
    // midnight. An invalid date clears the value.
    setDateTime(date.isValid() ? QDateTime(date, m_withTime ? m_value.time() : QTime(0, 0)) : QDateTime());
}

void DateBox::setDateTime(const QDateTime& value) {
    QDateTime kept = value;
    if (kept.isValid() && m_minimum.isValid() && kept.date() < m_minimum)
        kept = QDateTime(m_minimum, QTime(0, 0));
    // The text is set before the equality check, so a clamped or retyped text is redisplayed even
    // when the value is unchanged.
    setText(shown(kept));
    if (kept == m_value)
        return;
    // A change of the time only updates m_value without a signal.
    const bool otherDay = kept.date() != m_value.date();
    m_value = kept;
    if (otherDay)
        emit dateChanged(m_value.date());
}

void DateBox::showCalendar() {
    if (!isReadOnly())
        showCalendarBelow(this, date(), [this](const QDate& d) { setDate(d); });
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    readTyped();
}

// Enter reads the date and goes no further: it must not press the window's default button.
void DateBox::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        readTyped();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Read when typing ends (Enter or leaving the box), not at every key.
void DateBox::readTyped() {
    // An unchanged text means nothing was typed, so nothing is parsed.
    if (text() == shown(m_value))
        return;
    Field f;
    f.name = objectName();
    f.caption = objectName();
    // The kind selects date or timestamp reading in parseTyped.
    f.kind = m_withTime ? FieldKind::Timestamp : FieldKind::Date;
    const TypedValue typed = parseTyped(text(), f);
    const QDateTime read =
        m_withTime ? typed.value.toDateTime() : QDateTime(typed.value.toDate(), QTime(0, 0));
    if (typed.ok() && read.isValid()) {
        setDateTime(read);
        return;
    }
    const QString refused = text();
    setText(shown(m_value)); // the last value comes back before the message: nothing runs on the text
    // An emptied box is refused without a message and gets its last value back, so typing cannot
    // clear the date.
    if (!refused.trimmed().isEmpty())
        ui().warning(typed.ok() ? tr("\"%1\" nu este o data valida.").arg(refused) : typed.error);
}

void showCalendarBelow(QWidget* anchor, const QDate& selected,
                       const std::function<void(const QDate&)>& picked) {
    auto* popup = new QCalendarWidget;
    // The popup deletes itself when it closes after a pick. Its connections use the anchor as
    // context, so they end with the anchor.
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setWindowFlags(Qt::Popup);
    popup->setGridVisible(true);
    if (selected.isValid())
        popup->setSelectedDate(selected);
    const auto choose = [popup, picked](const QDate& d) {
        picked(d);
        popup->close();
    };
    QObject::connect(popup, &QCalendarWidget::activated, anchor, choose);
    QObject::connect(popup, &QCalendarWidget::clicked, anchor, choose);
    popup->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    popup->show();
}

} // namespace platform
