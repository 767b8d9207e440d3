#pragma once

#include "platform/ui/Window.h"

namespace partners {

// A few more columns of the partner editor's row, in a window of their own beside the editor:
// what is typed or picked here edits the editor's row, which the editor saves.
struct EditorField {
    QString caption;
    QString column;
    bool date = false;
    QString picker = {};       // a list whose current row fills the field ("..." shown when registered)
    QString pickerColumn = {}; // its column
};

class EditorFieldsWindow : public platform::Window {
    Q_OBJECT
public:
    EditorFieldsWindow(const QString& className, const QString& caption, const QList<EditorField>& fields);
};

// "Alte Informatii" and "Partener Raportare".
void registerEditorFieldWindows();

} // namespace partners
