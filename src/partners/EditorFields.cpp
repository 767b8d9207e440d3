/*
 * Builds small forms whose fields edit the dataset of the partner editor window. The editor is
 * found through the window registry by kEditorWindow, and its dataset by the child object name
 * kEditorDataset. Each EditorField becomes a date or line edit bound to its column; one with a
 * picker also gets a button that copies a column from the picked list row.
 * registerEditorFieldWindows registers two such windows by class name.
 */
#include "EditorFields.h"

#include "PartnerWindows.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/FieldRow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QToolButton>

namespace partners {

namespace {

// Returns nullptr when the registry gives no editor window or the editor has no child dataset of
// that name.
platform::Dataset* editorRow() {
    QDialog* editor = platform::windows().window(kEditorWindow);
    return editor ? editor->findChild<platform::Dataset*>(kEditorDataset) : nullptr;
}

QWidget* fieldWidget(platform::Dataset* ds, const EditorField& f, QWidget* parent) {
    // The edit takes the column as its object name. With a picker, the edit is wrapped in a row
    // with a picker button. The lambda keeps ds and a copy of f, and copies f.pickerColumn of the
    // picked row into f.column.
    QWidget* edit = f.date ? static_cast<QWidget*>(new platform::DbDateEdit(ds, f.column, parent))
                           : new platform::DbLineEdit(ds, f.column, parent);
    edit->setObjectName(f.column);
    if (f.picker.isEmpty())
        return edit;
    return platform::fieldRow(
        edit,
        {platform::pickerButton(f.picker, parent,
                                [ds, f] {
                                    platform::pickInto(f.picker, *ds, {{f.column, f.pickerColumn}});
                                })},
        parent);
}

} // namespace

EditorFieldsWindow::EditorFieldsWindow(const QString& className, const QString& caption,
                                       const QList<EditorField>& fields)
    : platform::Window(className) {
    setWindowTitle(caption);
    platform::Dataset* ds = editorRow();
    auto* form = new QFormLayout(this);
    for (const EditorField& f : fields)
        form->addRow(f.caption, fieldWidget(ds, f, this));
    // The width is fixed at 420, and the height follows the rows' contents.
    resize(420, sizeHint().height());
}

void registerEditorFieldWindows() {
    // Each class name is both the registry key and the window's class name. Entries given with two
    // or three values have no picker. The picker entries name the list to pick from and its
    // column.
    platform::windows().registerWindow("Tfrmpartener_AlteInformatii", [] {
        return new EditorFieldsWindow(
            "Tfrmpartener_AlteInformatii", "Alte Informatii",
            {{"Data  Nastere", "data_nastere_autor", true},
             {"Data  Deces", "data_moarte_autor", true},
             {"Cod non cash", "cod_incasare_non_cash"},
             {"Tip benef taxe", "tip_benef_taxe", false, "TfrmTip_Benef_taxe", "tip_benef_taxe"},
             {"Gr_art_contare_cl", "gr_art_contare_client_default", false, "TfrmGr_art_contare",
              "gr_art_contare"},
             {"Gr_art_contare_furn", "gr_art_contare_furnizor_default", false, "TfrmGr_art_contare",
              "gr_art_contare"}});
    });
    platform::windows().registerWindow("TfrmPartenerRaportare", [] {
        return new EditorFieldsWindow("TfrmPartenerRaportare", "Partener Raportare",
                                      {{"PartenerRaportare", "partener_corect"}});
    });
}

} // namespace partners
