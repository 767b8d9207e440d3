/*
 * Desktop UI services built on Qt's message boxes, input and file dialogs, the shell module, the
 * wall clock and the application's override cursor.
 */
#pragma once

#include "UiServices.h"

namespace platform {

// The desktop implementation: Qt message boxes, dialogs, the desktop shell and the wall clock.
class QtUiServices : public UiServices {
public:
    void info(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& text) override;
    void longText(const QString& title, const QString& text) override;
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultValue) override;
    // Runs the window's own exec(); reached only through execModal, which hides it and marks it
    // first.
    int runModal(QDialog* window) override;
    QString saveFileName(const QString& caption, const QString& directory, const QString& filter) override;
    QString openFileName(const QString& caption, const QString& directory, const QString& filter) override;
    int shellExecute(const QString& verb, const QString& target) override;
    QDateTime now() const override;
    void setBusy(bool busy) override;
    void processEvents() override;
};

} // namespace platform
