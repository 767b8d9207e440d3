#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace platform {

// A button named by its caption (so tests and translation find it) whose action runs guarded;
// it never takes Enter from the window's other fields.
QPushButton* actionButton(const QString& caption, QWidget* parent, std::function<void()> action);

} // namespace platform
