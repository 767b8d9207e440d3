/*
 * A label that runs its action through guarded() when clicked. click() can also be called
 * directly, and it does nothing when no action is set.
 */
#pragma once

#include "platform/ui/Guard.h"

#include <QLabel>

#include <functional>

namespace platform {

// A caption that acts when clicked ("Cautare", "Listare Deviz", "Generari" ...).
class ActionLabel : public QLabel {
    Q_OBJECT
public:
    ActionLabel(const QString& caption, std::function<void()> action, QWidget* parent = nullptr)
        : QLabel(caption, parent), m_action(std::move(action)) {
        setObjectName(caption);
        setCursor(Qt::PointingHandCursor);
        setStyleSheet("color: #1f4e9c; text-decoration: underline;");
    }
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    void click() {
        if (m_action)
            guarded(m_action);
    }

protected:
    // The release of any mouse button runs the action, after QLabel's own handling.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        click();
    }

private:
    std::function<void()> m_action;
};

} // namespace platform
