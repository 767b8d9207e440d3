#pragma once

#include <QDialog>

#include <functional>

namespace platform {

// The usual message refusing to close while a row is being inserted or edited, and the variant
// some windows show instead.
inline const char* const kCloseGuard = "Apasati Commit sau RollBack..";
inline const char* const kCloseGuardTyped = "Tastati Commit sau RollBack..";

// When a window's captions are translated into the session's language.
enum class TranslateMode { OnActivation, OnCreation, Never };

// A widget whose text is data (a value, a counter, a file name), not a caption: the
// translator never looks it up in the dictionary.
void markAsData(QWidget* widget);
bool isData(const QObject* object);

// Base of every working window: a dialog (show() non-modal, shown modally through the UI
// services), with the shared closing guard, translation on activation and an on-show hook.
class Window : public QDialog {
    Q_OBJECT
public:
    explicit Window(const QString& className, QWidget* parent = nullptr);

    void setTranslateMode(TranslateMode mode);
    TranslateMode translateMode() const { return m_translateMode; }

    // Closing (any way: close box, Esc, OK) is refused with `message` (usually kCloseGuard) while `pending()`
    // holds, e.g. while one of the window's datasets has an unsaved insert or edit.
    void addCloseGuard(std::function<bool()> pending, const QString& message);
    // True when the window may close now; shows the guard's message otherwise.
    bool mayClose();

    // Translates the captions once more (used after creation for OnCreation windows).
    void translateNow();

    // The program installs the translator (it needs the database); tests may leave it unset.
    static void setTranslator(std::function<void(QWidget*)> translator);
    // Translates the captions inside one widget of a window that is translated (a grid whose
    // columns arrived after the window became active, a menu made when it pops up).
    static void translatePart(QWidget* part);

public slots:
    void done(int result) override;

protected:
    // Called every time the window is shown.
    virtual void onShow() {}
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Guard {
        std::function<bool()> pending;
        QString message;
    };
    QList<Guard> m_guards;
    TranslateMode m_translateMode = TranslateMode::OnActivation;
    bool m_creationTranslated = false;
};

} // namespace platform
