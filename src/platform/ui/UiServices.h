#pragma once

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QWidget;

namespace platform {

// Everything a window needs from the desktop: message boxes, modal showing, file dialogs,
// shell verbs, the clock and the busy cursor. The program installs the Qt implementation;
// tests install a scripted one, so every window can be driven offscreen.
class UiServices {
public:
    virtual ~UiServices() = default;

    virtual void info(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    // The standard error box: unexpected database, input-output or web errors.
    virtual void error(const QString& text) = 0;
    // A text too long for a message box (a downloaded document): shown whole in a box that fits
    // the screen and scrolls, closed with OK.
    virtual void longText(const QString& title, const QString& text) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString& text) = 0;
    // Text input; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt,
                                         const QString& defaultValue) = 0;

    // Shows a window modally, also one already shown without being modal (it is hidden first,
    // so that it comes up modal and goes through its show logic again); returns
    // QDialog::Accepted or QDialog::Rejected. A window already shown modally is not shown a
    // second time inside itself: a warning, and Rejected.
    int execModal(QDialog* window);

    // Empty string when cancelled.
    virtual QString saveFileName(const QString& caption, const QString& directory, const QString& filter) = 0;
    virtual QString openFileName(const QString& caption, const QString& directory, const QString& filter) = 0;

    // Applies a shell verb ("open", "print") to a file, web address or "Mailto:" address.
    // Returns a value above 32 on success, otherwise one of the shell error codes
    // (0, 2 file not found, 3 path not found, 5 access denied, 8, 11, 26..32; 31 no application).
    virtual int shellExecute(const QString& verb, const QString& target) = 0;

    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // Nested busy cursor: every setBusy(true) is matched by a setBusy(false).
    virtual void setBusy(bool busy) = 0;
    // Lets the interface repaint during long work.
    virtual void processEvents() = 0;

protected:
    // Runs a hidden window modally.
    virtual int runModal(QDialog* window) = 0;
};

UiServices& ui();
// Replaces the installed services (the program at start-up, tests per case).
void installUiServices(std::unique_ptr<UiServices> services);

// Busy cursor for a scope; restored on every path, exceptions included.
class BusyCursor {
public:
    BusyCursor() { ui().setBusy(true); }
    ~BusyCursor() { ui().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace platform
