/*
 * Base dialog for every working window. One translator, held in a function-local static, serves
 * all windows, and a dynamic property marks the widgets it must skip. Close guards are checked
 * from both done() and closeEvent(), so accept, reject, Esc and the close box all consult them.
 * Captions are translated once on the first show (OnCreation) or on every activation
 * (OnActivation); with Never they are not translated.
 */
#include "Window.h"

#include "Guard.h"
#include "UiServices.h"

#include <QCloseEvent>

namespace platform {

namespace {
std::function<void(QWidget*)>& translator() {
    // Shared by every window and left empty until setTranslator runs, so tests without a database
    // translate nothing.
    static std::function<void(QWidget*)> t;
    return t;
}
const char* const kDataProperty = "ruvazurBound";
} // namespace

void markAsData(QWidget* widget) {
    widget->setProperty(kDataProperty, true);
}

bool isData(const QObject* object) {
    return object->property(kDataProperty).toBool();
}

Window::Window(const QString& className, QWidget* parent) : QDialog(parent) {
    setObjectName(className);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    setSizeGripEnabled(true);
}

void Window::setTranslator(std::function<void(QWidget*)> t) {
    translator() = std::move(t);
}

void Window::translatePart(QWidget* part) {
    // A popup menu is a window of its own; it belongs to the window it pops up from.
    const QWidget* inside = part->isWindow() && part->parentWidget() ? part->parentWidget() : part;
    const auto* owner = qobject_cast<const Window*>(inside->window());
    if (translator() && owner && owner->translateMode() != TranslateMode::Never)
        translator()(part);
}

void Window::setTranslateMode(TranslateMode mode) {
    m_translateMode = mode;
}

void Window::addCloseGuard(std::function<bool()> pending, const QString& message) {
    m_guards.append({std::move(pending), message});
}

bool Window::mayClose() {
    // Guards are checked in the order they were added. Only the first pending guard's message is
    // shown.
    for (const Guard& g : m_guards) {
        if (g.pending()) {
            ui().warning(g.message);
            return false;
        }
    }
    return true;
}

void Window::translateNow() {
    if (translator())
        translator()(this);
}

void Window::done(int result) {
    // Accept, reject and Esc all end up here. A refusal leaves the dialog open, and a modal exec()
    // keeps running.
    if (!mayClose())
        return;
    QDialog::done(result);
}

void Window::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag limits OnCreation translation to the first show; later shows skip it.
    if (m_translateMode == TranslateMode::OnCreation && !m_creationTranslated) {
        m_creationTranslated = true;
        translateNow();
    }
    // onShow runs after the base show event and after any first translation, so the hook sees
    // translated captions.
    guarded([this] { onShow(); });
}

void Window::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void Window::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // ActivationChange fires both when the window is activated and when it is deactivated.
    // isActiveWindow keeps only activation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
        m_translateMode == TranslateMode::OnActivation)
        translateNow();
}

} // namespace platform
