/*
 * Keeps the factories by window name and the created windows as QPointers. A window deleted
 * elsewhere reads as absent, and the next window() call builds it again. Every show function first
 * goes through window(): a non-modal show ends in showModeless, and a modal one goes through
 * ui().execModal.
 */
#include "WindowRegistry.h"

#include "UiServices.h"

#include <QApplication>

namespace platform {

WindowRegistry& WindowRegistry::instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::registerWindow(const QString& name, Factory factory) {
    m_factories.insert(name, std::move(factory));
}

bool WindowRegistry::isRegistered(const QString& name) const {
    return m_factories.contains(name);
}

bool WindowRegistry::exists(const QString& name) const {
    const auto it = m_windows.constFind(name);
    // The QPointer is null once its dialog has been deleted, so exists() is false and window()
    // calls the factory again.
    return it != m_windows.constEnd() && !it->isNull();
}

QDialog* WindowRegistry::window(const QString& name) {
    if (exists(name))
        return m_windows.value(name);
    const auto factory = m_factories.constFind(name);
    if (factory == m_factories.constEnd())
        return nullptr;
    QDialog* created = (*factory)();
    // A factory that set no object name gets the registry key as its name.
    if (created->objectName().isEmpty())
        created->setObjectName(name);
    m_windows.insert(name, created);
    return created;
}

bool WindowRegistry::show(const QString& name) {
    QDialog* w = window(name);
    if (!w)
        return false;
    showModeless(w);
    return true;
}

bool WindowRegistry::showOn(const QString& name, const char* property, const QVariant& value) {
    QDialog* w = window(name);
    if (!w)
        return false;
    w->setProperty(property, value);
    // Hiding first makes show() deliver a new show event, so the window reads the property it was
    // just given.
    if (w->isVisible())
        w->hide();
    showModeless(w);
    return true;
}

int WindowRegistry::showModal(const QString& name) {
    QDialog* w = window(name);
    return w ? ui().execModal(w) : int(QDialog::Rejected);
}

void WindowRegistry::destroyAll() {
    // Entries whose dialogs were already deleted hold null, and deleting null does nothing.
    for (auto& w : m_windows)
        delete w.data();
    m_windows.clear();
}

void showModeless(QDialog* w) {
    // A window opened beside a modal one would be blocked by it: it becomes that window's own
    // (still a window of its own), so that it takes input.
    QWidget* modal = QApplication::activeModalWidget();
    // Re-parenting is skipped in three cases: the window is the modal one itself, it is an
    // ancestor of the modal one (re-parenting would make a cycle), or it already belongs to the
    // modal one.
    if (modal && modal != w && !w->isAncestorOf(modal) && w->parentWidget() != modal)
        w->setParent(modal, w->windowFlags());
    w->show();
    w->raise();
    w->activateWindow();
}

void showModelessAnew(QDialog* w) {
    if (w->isVisible())
        w->hide();
    showModeless(w);
}

} // namespace platform
