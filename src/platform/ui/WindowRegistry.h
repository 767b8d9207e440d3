#pragma once

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform {

// One instance per window class for the whole run: created on first use by whoever needs
// it, hidden when closed, reused afterwards. Windows are registered by their class name
// ("TfrmFisa_Auto"), so a picker is opened by name without including its module.
class WindowRegistry {
public:
    using Factory = std::function<QDialog*()>;

    static WindowRegistry& instance();

    void registerWindow(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;
    bool exists(const QString& name) const;

    // The window, created on first use; nullptr when no such window is registered.
    QDialog* window(const QString& name);
    template <class T> T* get(const QString& name) { return qobject_cast<T*>(window(name)); }

    // Shows the window without making it modal; false when it is not registered.
    bool show(const QString& name);
    // Shows the window on the row its opener names: `property` (which the window reads on every
    // show) is set to `value`; a window shown already goes through its show logic again.
    // False when it is not registered.
    bool showOn(const QString& name, const char* property, const QVariant& value);
    // Shows the window modally through the UI services; QDialog::Rejected when unknown.
    int showModal(const QString& name);

    // Deletes every created window (tests start each case afresh).
    void destroyAll();

private:
    QHash<QString, Factory> m_factories;
    QHash<QString, QPointer<QDialog>> m_windows;
};

// Shows a window without making it modal, in front; beside a modal window it takes input too.
void showModeless(QDialog* window);
// The same for a window its opener has just told what to show (another record): one already
// showing is hidden and shown again, so that it reads its rows anew.
void showModelessAnew(QDialog* window);

inline WindowRegistry& windows() {
    return WindowRegistry::instance();
}

} // namespace platform
