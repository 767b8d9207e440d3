#pragma once

#include <QDateTime>
#include <QLineEdit>

#include <functional>

namespace platform {

// A date (or a moment) chosen outside any dataset: a search's period, a rate's day, a document's
// date in a dialog. Typed as dd.MM.yyyy (also d.M.yy; with the time, dd.MM.yyyy HH:mm), read as a
// whole by the data layer's reader, or picked from a calendar popup. Text that is no date is
// refused with a message and the last value comes back, so nothing runs on a date nobody typed.
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);
    // Also the time of day, typed after the date (a picked day keeps the time).
    void setWithTime(bool withTime);
    QDate date() const { return m_value.date(); }
    QDateTime dateTime() const { return m_value; }
    void setDate(const QDate& date);
    void setDateTime(const QDateTime& value);
    // The earliest date accepted (typed or picked); earlier ones become this one.
    void setMinimumDate(const QDate& date) { m_minimum = date; }
    void showCalendar();

signals:
    void dateChanged(const QDate& date);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString shown(const QDateTime& value) const;
    void readTyped();

    QDateTime m_value;
    QDate m_minimum;
    bool m_withTime = false;
};

// A calendar popup below `anchor`, on `selected`; `picked` gets the day clicked or chosen.
void showCalendarBelow(QWidget* anchor, const QDate& selected,
                       const std::function<void(const QDate&)>& picked);

} // namespace platform
