#pragma once

#include "platform/ui/UiServices.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace test {

// UI services for tests: records every message, answers questions, inputs, file dialogs
// and modal windows from a script, and runs on a fixed clock.
class ScriptedUi : public platform::UiServices {
public:
    struct Message {
        QString kind; // "info", "warning", "error", "question", "text" (a long text)
        QString text;
    };
    using ModalHandler = std::function<int(QDialog*)>;

    // Installs a fresh instance as the program's UI services and returns it.
    static ScriptedUi* install();

    QList<Message> messages;
    QStringList modalShown;                     // object names of the windows shown modally, in order
    QList<QPair<QString, QString>> shellCalls;  // (verb, target)
    QList<bool> questionAnswers;                // consumed in order; Yes when exhausted
    QList<std::optional<QString>> inputAnswers; // consumed in order; cancel when exhausted
    QStringList fileAnswers;                    // consumed in order; cancel when exhausted
    QList<int> shellResults;                    // consumed in order; success when exhausted
    QDateTime clock = QDateTime(QDate(2026, 12, 12), QTime(10, 30));
    int busyDepth = 0;
    int busyCalls = 0;

    // When a window with this object name (its class name) is shown modally, run the handler;
    // without a handler the window is rejected.
    void onModal(const QString& windowName, ModalHandler handler) { m_handlers.insert(windowName, handler); }

    QStringList texts(const QString& kind = QString()) const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() {
        messages.clear();
        modalShown.clear();
        shellCalls.clear();
    }

    void info(const QString& text) override { messages.append({"info", text}); }
    void warning(const QString& text) override { messages.append({"warning", text}); }
    void error(const QString& text) override { messages.append({"error", text}); }
    void longText(const QString&, const QString& text) override { messages.append({"text", text}); }
    bool question(const QString& text) override;
    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& defaultValue) override;
    QString saveFileName(const QString&, const QString&, const QString&) override { return nextFile(); }
    QString openFileName(const QString&, const QString&, const QString&) override { return nextFile(); }
    int shellExecute(const QString& verb, const QString& target) override;
    QDateTime now() const override { return clock; }
    void setBusy(bool busy) override;
    void processEvents() override {}

protected:
    int runModal(QDialog* window) override;

private:
    QString nextFile() { return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst(); }
    QHash<QString, ModalHandler> m_handlers;
};

// Presses the window's own OK button ("Ok", "OK"), as the user would; returns the window's
// result afterwards (a refused OK leaves it Rejected).
int pressOk(QDialog* window);

// A modal handler for a picker: makes the first row of its list with these values current and
// presses its OK button; rejects when no row has them.
ScriptedUi::ModalHandler chooseRow(const QVariantMap& values);

} // namespace test
