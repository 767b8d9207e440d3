#include "DateBox.h"

#include "platform/data/Field.h"
#include "platform/data/TypedText.h"
#include "platform/ui/UiServices.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QStyle>

namespace platform {

namespace {
const char* const kShown = "dd.MM.yyyy";
}

DateBox::DateBox(QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText("zz.ll.aaaa");
    QAction* calendar = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), TrailingPosition);
    calendar->setToolTip(tr("Calendar"));
    connect(calendar, &QAction::triggered, this, &DateBox::showCalendar);
}

void DateBox::setDate(const QDate& date) {
    const QDate kept = date.isValid() && m_minimum.isValid() && date < m_minimum ? m_minimum : date;
    setText(kept.isValid() ? kept.toString(kShown) : QString());
    if (kept == m_date)
        return;
    m_date = kept;
    emit dateChanged(m_date);
}

void DateBox::showCalendar() {
    if (!isReadOnly())
        showCalendarBelow(this, m_date, [this](const QDate& d) { setDate(d); });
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
    if (text() == (m_date.isValid() ? m_date.toString(kShown) : QString()))
        return;
    Field f;
    f.name = objectName();
    f.caption = objectName();
    f.kind = FieldKind::Date;
    const TypedValue typed = parseTyped(text(), f);
    if (typed.ok() && typed.value.toDate().isValid()) {
        setDate(typed.value.toDate());
        return;
    }
    const QString refused = text();
    setDate(m_date); // the last date comes back before the message, so nothing runs on the text
    if (!refused.trimmed().isEmpty())
        ui().warning(typed.ok() ? tr("\"%1\" nu este o data valida.").arg(refused) : typed.error);
}

void showCalendarBelow(QWidget* anchor, const QDate& selected,
                       const std::function<void(const QDate&)>& picked) {
    auto* popup = new QCalendarWidget;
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
