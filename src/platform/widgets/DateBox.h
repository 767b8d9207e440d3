#pragma once

#include <QDate>
#include <QLineEdit>

#include <functional>

namespace platform {

// A date chosen outside any dataset (a search's period, a rate's day): typed as dd.MM.yyyy (also
// d.M.yy), read as a whole by the data layer's reader, or picked from a calendar popup. Text that
// is no date is refused with a message and the last date comes back, so a search never runs on a
// date nobody typed.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    QDate date() const { return m_date; }
    void setDate(const QDate& date);
    // The earliest date accepted (typed or picked); earlier ones become this one.
    void setMinimumDate(const QDate& date) { m_minimum = date; }
    void showCalendar();

signals:
    void dateChanged(const QDate& date);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void readTyped();

    QDate m_date;
    QDate m_minimum;
};

// A calendar popup below `anchor`, on `selected`; `picked` gets the day clicked or chosen.
void showCalendarBelow(QWidget* anchor, const QDate& selected,
                       const std::function<void(const QDate&)>& picked);

} // namespace platform
