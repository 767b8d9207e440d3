/*
 * Implements the UI services with Qt's standard dialogs, each parented to whichever window is
 * active at the moment of the call and titled with one fixed caption. Qt's own cancel markers are
 * turned into the interface's conventions: a null optional for a cancelled input, an empty name
 * for a cancelled file dialog. Shell verbs go to the shell module, and the busy cursor uses the
 * application's override-cursor stack.
 */
#include "QtUiServices.h"

#include "LongTextDialog.h"
#include "Shell.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace platform {

namespace {
// Read anew on every call, so a box opened from a modal picker sits over that picker. It is null
// when none of the program's windows is active, and the box then comes up as a top-level window.
QWidget* dialogParent() {
    return QApplication::activeWindow();
}
const QString kTitle = QStringLiteral("Ruvazur Uvar");
} // namespace

void QtUiServices::info(const QString& text) {
    QMessageBox::information(dialogParent(), kTitle, text);
}

void QtUiServices::warning(const QString& text) {
    QMessageBox::warning(dialogParent(), kTitle, text);
}

void QtUiServices::error(const QString& text) {
    QMessageBox::critical(dialogParent(), kTitle, text);
}

void QtUiServices::longText(const QString& title, const QString& text) {
    LongTextDialog box(title, text, dialogParent());
    box.exec();
}

bool QtUiServices::question(const QString& text) {
    return QMessageBox::question(dialogParent(), kTitle, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

std::optional<QString> QtUiServices::input(const QString& caption, const QString& prompt,
                                           const QString& defaultValue) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(dialogParent(), caption, prompt, QLineEdit::Normal, defaultValue, &ok);
    // The ok flag tells Cancel apart from an accepted empty text: Cancel gives nullopt, while OK
    // on an empty field gives an empty string.
    if (!ok)
        return std::nullopt;
    return text;
}

int QtUiServices::runModal(QDialog* window) {
    // Blocks in a nested event loop until the dialog calls done(); the result is the code passed
    // to done().
    return window->exec();
}

QString QtUiServices::saveFileName(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getSaveFileName(dialogParent(), caption, directory, filter);
}

QString QtUiServices::openFileName(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getOpenFileName(dialogParent(), caption, directory, filter);
}

int QtUiServices::shellExecute(const QString& verb, const QString& target) {
    return shell::execute(verb, target);
}

QDateTime QtUiServices::now() const {
    return QDateTime::currentDateTime();
}

void QtUiServices::setBusy(bool busy) {
    // Qt keeps override cursors on a stack, so each true pushes one wait cursor and each false
    // pops one. The check keeps an extra false from popping when no override is set.
    if (busy)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void QtUiServices::processEvents() {
    QCoreApplication::processEvents();
}

} // namespace platform
