/*
 * Scripted UI services for tests. Every message, prompt, modal window and shell call is recorded,
 * and answers come from queues the test fills, with a fixed default once a queue is empty. install
 * hands ownership to the platform and keeps a raw pointer for the test. Modal windows are answered
 * by handlers registered under their object name; pressOk and chooseRow build such handlers from a
 * window's own OK button.
 */
#include "ScriptedUi.h"

#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"

#include <QPushButton>

namespace test {

ScriptedUi* ScriptedUi::install() {
    auto services = std::make_unique<ScriptedUi>();
    // The raw pointer is taken before ownership moves to the platform.
    ScriptedUi* raw = services.get();
    platform::installUiServices(std::move(services));
    return raw;
}

QStringList ScriptedUi::texts(const QString& kind) const {
    QStringList out;
    for (const Message& m : messages)
        if (kind.isEmpty() || m.kind == kind)
            out << m.text;
    return out;
}

bool ScriptedUi::question(const QString& text) {
    messages.append({"question", text});
    // An empty queue answers true, so an unscripted question proceeds as if confirmed.
    return questionAnswers.isEmpty() ? true : questionAnswers.takeFirst();
}

std::optional<QString> ScriptedUi::input(const QString&, const QString& prompt, const QString&) {
    messages.append({"input", prompt});
    return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
}

int ScriptedUi::runModal(QDialog* window) {
    modalShown << window->objectName();
    const auto handler = m_handlers.constFind(window->objectName());
    // A window without a handler is rejected without being shown at all.
    if (handler == m_handlers.constEnd())
        return QDialog::Rejected;
    // The window goes through its show logic, as it would on screen.
    window->show();
    const int result = (*handler)(window);
    window->hide();
    return result;
}

int ScriptedUi::shellExecute(const QString& verb, const QString& target) {
    shellCalls.append({verb, target});
    return shellResults.isEmpty() ? 42 : shellResults.takeFirst();
}

void ScriptedUi::setBusy(bool busy) {
    // busyDepth tracks nesting, going up on true and down on false, while busyCalls counts only
    // the true calls.
    busyDepth += busy ? 1 : -1;
    if (busy)
        ++busyCalls;
}

int pressOk(QDialog* window) {
    // The result is preset to Rejected, so it stays Rejected when OK is missing or disabled, or
    // when the window refuses the click.
    window->setResult(QDialog::Rejected);
    for (QPushButton* button : window->findChildren<QPushButton*>())
        if (button->text().remove('&').compare("ok", Qt::CaseInsensitive) == 0 && button->isEnabled()) {
            button->click();
            break;
        }
    return window->result();
}

ScriptedUi::ModalHandler chooseRow(const QVariantMap& values) {
    return [values](QDialog* window) {
        auto* picker = dynamic_cast<platform::PickSource*>(window);
        platform::Dataset* list = picker ? picker->listDataset() : nullptr;
        // A window that is not a PickSource, or whose list lacks the row, is rejected without
        // anything being pressed.
        if (!list || !list->locate(values))
            return int(QDialog::Rejected);
        return pressOk(window);
    };
}

} // namespace test
