/*
 * Exports a grid to a file in a chosen format from a modal dialog and opens exported files through
 * the shell. While exportGrid runs the export on the interface thread, a ProgressAnimation paints
 * into the dialog's panel, and the export's callback pumps events so the frames appear. The dialog
 * closes with OK and records the file name only after a successful export; exportGridInteractively
 * returns that name. openExportedFile turns shell failure codes into messages.
 */
#include "Tfrm_Export_Grid.h"

#include "ProgressAnimation.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace core {

namespace {

// Both arrays are indexed by the ExportFormat value, which is also the radio button id.
// kErrorNames only names the format in the error text.
const char* kFormatNames[] = {"Excel", "Html", "Text", "Xml", "Csv"};
const char* kErrorNames[] = {"Excel", "Html", "Txt", "Xml", "Csv"};

// The file the export writes: Text always appends ".txt"; the others add their extension
// unless the chosen name already has it, so the reported name is the written file.
QString targetPath(const QString& chosen, ExportFormat format) {
    const QString ext = exportExtension(format);
    // A Csv file whose chosen name already ends in its extension, in any case, is kept as chosen.
    // A Text file gets its extension added even when the name already ends in it.
    if (format == ExportFormat::Text || !chosen.endsWith("." + ext, Qt::CaseInsensitive))
        return chosen + "." + ext;
    return chosen;
}

} // namespace

QString Tfrm_Export_Grid::tempFolder() {
    // Returns the first non-empty variable among these three names, otherwise Qt's temporary path.
    for (const char* var : {"Temp", "TEMP", "TMPDIR"}) {
        const QString v = qEnvironmentVariable(var);
        if (!v.isEmpty())
            return v;
    }
    return QDir::tempPath();
}

Tfrm_Export_Grid::Tfrm_Export_Grid(QWidget* parent) : Window("Tfrm_Export_Grid", parent) {
    setWindowTitle("Export Grid");
    setTranslateMode(platform::TranslateMode::OnCreation);
    auto* group = new QGroupBox(" Tip Fisier ", this);
    auto* groupLayout = new QVBoxLayout(group);
    m_formats = new QButtonGroup(this);
    for (int i = 0; i < 5; ++i) {
        auto* radio = new QRadioButton(kFormatNames[i], group);
        m_formats->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    // Excel is the default format, and exports start with groups expanded.
    m_formats->button(0)->setChecked(true);
    m_expanded = new QCheckBox("Expandat", this);
    m_expanded->setChecked(true);
    m_export = new QPushButton("E&xporta", this);
    m_export->setDefault(true);
    m_panel = new QLabel(this);
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_panel->setFixedHeight(18);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(m_expanded);
    layout->addWidget(m_panel);
    layout->addWidget(m_export);
    connect(m_export, &QPushButton::clicked, this, &Tfrm_Export_Grid::exportGrid);
}

void Tfrm_Export_Grid::setFormat(ExportFormat format) {
    m_formats->button(int(format))->setChecked(true);
}

ExportFormat Tfrm_Export_Grid::format() const {
    return ExportFormat(m_formats->checkedId());
}

void Tfrm_Export_Grid::setExpanded(bool expanded) {
    m_expanded->setChecked(expanded);
}

void Tfrm_Export_Grid::exportGrid() {
    // The animation starts before the file prompt, so it also runs while the user picks a name.
    ProgressAnimation* animation = ProgressAnimation::start(m_panel);
    m_export->setEnabled(false);
    // On every exit, including a cancelled prompt and an export error, the button is enabled again
    // and the animation stops. The stopped thread then clears the panel and deletes itself.
    const auto finish = qScopeGuard([&] {
        m_export->setEnabled(true);
        animation->stop();
    });
    const ExportFormat fmt = format();
    const QString ext = exportExtension(fmt);
    // Suggests "ExportGrid" in the temporary folder, with a filter on the format's extension.
    const QString chosen =
        platform::ui().saveFileName("Export", QDir(tempFolder()).filePath("ExportGrid"), "*." + ext);
    // A cancelled prompt, or a grid that has been destroyed, ends quietly with the dialog still
    // open.
    if (chosen.isEmpty() || !m_grid)
        return;
    const QString path = targetPath(chosen, fmt);
    try {
        // The callback processes pending events, which lets the queued animation frames reach the
        // panel during the export.
        core::exportGrid(*m_grid, fmt, path, m_expanded->isChecked(), [] { platform::ui().processEvents(); });
    } catch (const ExportError& e) {
        // The message names the format, the error's class and its message; the dialog stays open
        // so the user can try again.
        platform::ui().error(QString(" Eroare la export in %1 ").arg(kErrorNames[int(fmt)]) + e.className() +
                             " cu mesajul:  " + e.message());
        return;
    }
    // The file name is recorded only here, just before accept(), so a caller that sees Accepted
    // always gets the written file.
    m_fileName = path;
    platform::ui().info(" Export reusit in " + m_fileName);
    accept();
}

QString exportGridInteractively(const platform::DataGrid* grid) {
    auto* dialog = platform::windows().get<Tfrm_Export_Grid>("Tfrm_Export_Grid");
    if (!dialog)
        return QString();
    dialog->setGrid(grid);
    return platform::ui().execModal(dialog) == QDialog::Accepted ? dialog->fileName() : QString();
}

QString openExportedFile(const QString& fileName) {
    // "----" is treated like no file at all: nothing opens and nothing is reported.
    if (fileName.isEmpty() || fileName == "----")
        return QString();
    const int code = platform::ui().shellExecute("Open", fileName);
    // A code above 32 counts as success. Lower codes are failures and are looked up below.
    if (code > 32)
        return QString();
    static const QHash<int, QString> messages = {
        {0, "Insuficienta memorie sau resurse system!"},
        {2, "Fisier Inexistent!"},
        {3, "Director Inexistent!"},
        {5, "Nu aveti acces asupra fisierului!"},
        {8, "Insuficienta memorie!"},
        {26, "Sharing violation!"},
        {27, "Aplicatie asocitata in mod eronat!"},
        {31, "Nu exista nici o alplicatie asociata acestui tip de fisier!"}};
    // The listed codes get their own texts, and any other code gets the platform's message. The
    // text is both shown and returned.
    const QString text = messages.value(code, platform::shell::failureMessage(code));
    platform::ui().error(text);
    return text;
}

void registerExportWindow() {
    platform::windows().registerWindow("Tfrm_Export_Grid", [] { return new Tfrm_Export_Grid; });
}

} // namespace core
