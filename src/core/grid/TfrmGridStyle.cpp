/*
 * Stores arrangements of a grid in the grid_style table and puts them back onto the grid. Every
 * arrangement passes through the scratch file: the grid writes it there, the bytes are read back
 * and posted, and for restore the bytes are written there again and the grid reads them. The
 * window lists one grid name's rows through its dataset. Dataset hooks fill in a new row's
 * defaults and refuse to post or delete a row whose emitent is not the session's issuer.
 * applyLatestGridStyle runs the same restore path for the issuer's newest row without the window.
 */
#include "TfrmGridStyle.h"

#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace core {

using platform::ui;

namespace {

// Lists every arrangement of the grid name bound to :pGrid by reload(), ordered by style name.
const char* kStyleSql =
    "select grid_name, style_name, data_creare, emitent, grid_style_string, discontinued, "
    "grid_style_bytea, grid_style_lo "
    "from grid_style "
    "where grid_name = :pGrid "
    "order by style_name";

// A row of the issuer for the grid name made on the latest day any was.
const char* kLatestSql =
    "select grid_name, style_name, data_creare, emitent, grid_style_string, discontinued, "
    "grid_style_bytea, grid_style_lo "
    "from grid_style "
    "where grid_name = :pGrid and emitent = :pUser "
    "and data_creare = (select max(data_creare) from grid_style "
    "where grid_name = :pGrid1 and emitent = :pUser1) "
    "limit 1";

// Warnings shown by the beforePost and beforeDelete hooks when ownRow fails.
const char* kOtherIssuerSave = "Nu puteti modifica o inregistare creata de alt emitent!";
const char* kOtherIssuerDelete = "Nu puteti sterge o inregistare creata de alt emitent!";

// Creates the folder if needed and truncates the file. A short write counts as a failure, like a
// failed open; the error box then shows the file error and the path, and false tells callers to
// stop.
bool writeScratch(const QByteArray& bytes) {
    const QString path = TfrmGridStyle::scratchFile();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        ui().error(file.errorString() + ": " + path);
        return false;
    }
    return true;
}

// On failure the error box has already shown the file error, so callers just return on nullopt.
std::optional<QByteArray> readScratch() {
    QFile file(TfrmGridStyle::scratchFile());
    if (!file.open(QIODevice::ReadOnly)) {
        ui().error(file.errorString() + ": " + file.fileName());
        return std::nullopt;
    }
    return file.readAll();
}

// Reads the scratch file into the grid with its filters and summaries; afterwards group
// footers stay visible under collapsed groups. A text that is not an arrangement reaches the
// standard error box and leaves the grid as it was.
bool applyScratch(platform::DataGrid* grid) {
    // Decoding is checked before the text reaches restoreLayout, so invalid UTF-8 never gets
    // applied in part.
    const std::optional<QByteArray> bytes = readScratch();
    if (!bytes)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(*bytes);
    QString error;
    if (utf8.hasError())
        error = QObject::tr("Aranjarea grilei nu poate fi citita: textul nu este UTF-8.");
    else if (!grid->restoreLayout(text, &error))
        error = error.isEmpty() ? QObject::tr("Aranjarea grilei nu poate fi citita.") : error;
    if (!error.isEmpty()) {
        ui().error(error);
        return false;
    }
    // This runs only after a successful restore, so a failed read leaves the footer mode as it
    // was.
    grid->setGroupFooterMode(platform::GroupFooterMode::Always);
    return true;
}

// An empty emitent never counts as the user's own, even when the session issuer is empty too.
bool ownRow(const platform::Dataset& ds) {
    const QString issuer = ds.value("emitent").toString();
    return !issuer.isEmpty() && issuer == session().issuer;
}

} // namespace

QString TfrmGridStyle::scratchFile() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath("temp.ini");
}

TfrmGridStyle::TfrmGridStyle(QWidget* parent) : Window("TfrmGridStyle", parent) {
    setWindowTitle("Grid Style");
    resize(560, 400);

    m_ds = new platform::Dataset(TdmZelto::kPgConn, this);
    m_ds->setObjectName("dsGrid_Style");
    m_ds->setSql(kStyleSql);
    m_ds->setUpdateTable("grid_style", {}); // no key: a row is named by what it holds
    // The grid name and the stored arrangement stay out of the list; the style name, creation
    // date, issuer and inactive flag remain visible.
    for (const char* hidden : {"grid_name", "grid_style_string", "grid_style_bytea", "grid_style_lo"})
        m_ds->setVisible(hidden, false);
    m_ds->setCaption("discontinued", "inactiv");
    // A new row carries the session issuer, so it passes ownRow when beforePost runs.
    m_ds->hooks.onNewRecord = [this](platform::Dataset& ds) {
        ds.setValue("grid_name", m_gridName);
        ds.setValue("data_creare", ui().today());
        ds.setValue("emitent", session().issuer);
    };
    // Returning false stops the post or delete after the warning.
    m_ds->hooks.beforePost = [](platform::Dataset& ds) {
        if (ownRow(ds))
            return true;
        ui().warning(kOtherIssuerSave);
        return false;
    };
    m_ds->hooks.beforeDelete = [](platform::Dataset& ds) {
        if (ownRow(ds))
            return true;
        ui().warning(kOtherIssuerDelete);
        return false;
    };

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Grid", this));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setProperty("ruvazurBound", true);
    m_nameLabel->setObjectName("lblGridName");
    QFont bold = m_nameLabel->font();
    bold.setBold(true);
    m_nameLabel->setFont(bold);
    top->addWidget(m_nameLabel, 1);

    auto* filterBox = new QGroupBox(" Filtru ", this);
    auto* filterLayout = new QHBoxLayout(filterBox);
    m_filter = new QButtonGroup(this);
    const char* choices[] = {"active", "inactive", "toate"};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new QRadioButton(choices[i], filterBox);
        m_filter->addButton(radio, i);
        filterLayout->addWidget(radio);
    }
    // Button ids 0, 1 and 2 are in StyleFilter's order, so the enum value and the checked id
    // convert directly. The window starts with all rows shown.
    m_filter->button(int(StyleFilter::All))->setChecked(true);
    // idClicked fires only on user clicks, not on setChecked.
    connect(m_filter, &QButtonGroup::idClicked, this, [this] { applyFilter(); });
    top->addWidget(filterBox);

    m_styles = new platform::DataGrid(this);
    m_styles->setObjectName("grdStyles");
    m_styles->setDataset(m_ds);
    // The creation date and issuer come from onNewRecord and cannot be edited in the list.
    m_styles->setColumnReadOnly("data_creare");
    m_styles->setColumnReadOnly("emitent");

    m_navigator = new platform::RecordNavigator(m_ds, this);
    m_navigator->setButtonVisible(platform::RecordNavigator::Post, false);
    auto* saveButton = new QPushButton("Salveaza", this);
    auto* restoreButton = new QPushButton("Restaureaza", this);
    for (QPushButton* b : {saveButton, restoreButton})
        b->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &TfrmGridStyle::save);
    connect(restoreButton, &QPushButton::clicked, this, &TfrmGridStyle::restore);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_navigator);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(restoreButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_styles, 1);
    layout->addLayout(bottom);
}

void TfrmGridStyle::onShow() {
    reload();
}

void TfrmGridStyle::reload() {
    // When the dataset cannot close, the previous list and name label stay as they are.
    if (!m_ds->close())
        return;
    m_ds->setParam("pGrid", m_gridName);
    // The style-name width is set once, after the first successful open, so the user's later
    // widths are kept.
    if (m_ds->open() && !m_sized) {
        m_sized = true;
        m_styles->setColumnWidth("style_name", 220);
    }
    m_nameLabel->setText(m_gridName);
}

void TfrmGridStyle::setStyleFilter(StyleFilter filter) {
    // setChecked does not emit idClicked, so the filter is applied here explicitly.
    m_filter->button(int(filter))->setChecked(true);
    applyFilter();
}

TfrmGridStyle::StyleFilter TfrmGridStyle::styleFilter() const {
    return StyleFilter(m_filter->checkedId());
}

void TfrmGridStyle::applyFilter() {
    // The "filtru" group is replaced on each call. All gives an empty group, which removes the
    // condition; Inactive filters on discontinued = true.
    platform::FilterConditions conditions;
    if (styleFilter() != StyleFilter::All)
        conditions << platform::FilterCondition::equals("discontinued",
                                                        styleFilter() == StyleFilter::Inactive);
    m_ds->setFilterGroup("filtru", conditions);
}

void TfrmGridStyle::save() {
    // Without a grid or an open list there is nowhere to take an arrangement from or store it in.
    if (!m_grid || !m_ds->isOpen())
        return;
    platform::BusyCursor busy;
    // The arrangement is written out and then read back, so the stored bytes are exactly what a
    // restore will write to the scratch file.
    if (!writeScratch(m_grid->saveLayout().toUtf8()))
        return;
    const std::optional<QByteArray> bytes = readScratch();
    if (!bytes)
        return;
    // On an empty list, editing makes a new row (with the new-row defaults and no name).
    if (!(m_ds->isEmpty() ? m_ds->append() : m_ds->edit()))
        return;
    // A blank text together with filled bytes marks the row as the current form; saving also marks
    // the style as active.
    m_ds->setValue("grid_style_string", " ");
    m_ds->setValue("discontinued", false);
    m_ds->setValue("grid_style_bytea", *bytes);
    // post runs the beforePost hook, so another issuer's row is refused here with its warning.
    m_ds->post();
}

void TfrmGridStyle::restore() {
    if (!m_grid || !m_ds->isOpen())
        return;
    // The guard deletes the scratch file on every return below, including the early ones.
    const auto removeScratch = qScopeGuard([] { QFile::remove(scratchFile()); });
    // Bytes take precedence; the older text form is used only when the bytes are null.
    if (!m_ds->isNull("grid_style_bytea")) {
        if (writeScratch(m_ds->value("grid_style_bytea").toByteArray()))
            applyScratch(m_grid);
        return;
    }
    if (m_ds->isNull("grid_style_string")) {
        ui().warning("Style invalid!");
        return;
    }
    // An older row: apply its text, then store it in the current form.
    platform::BusyCursor busy;
    // Both the text and the converted row go through the scratch file, the same way save() does.
    if (!writeScratch(m_ds->value("grid_style_string").toString().toUtf8()) || !applyScratch(m_grid))
        return;
    const std::optional<QByteArray> bytes = readScratch();
    if (!bytes || !m_ds->edit())
        return;
    m_ds->setValue("grid_style_string", " ");
    m_ds->setValue("discontinued", false);
    m_ds->setValue("grid_style_bytea", *bytes);
    // Another issuer's row is applied but not converted: its refusal was shown, and the row
    // is left as it was rather than in an edit nobody asked for.
    if (!m_ds->post())
        m_ds->cancel();
}

bool applyLatestGridStyle(platform::DataGrid* grid, const QString& gridName) {
    if (!grid)
        return false;
    // A separate dataset that is not shown, so the window's list and current row are untouched.
    platform::Dataset latest(TdmZelto::kPgConn);
    latest.setSql(kLatestSql);
    latest.setParam("pGrid", gridName);
    latest.setParam("pUser", session().issuer);
    // The subquery has its own parameter names, bound to the same grid name and issuer.
    latest.setParam("pGrid1", gridName);
    latest.setParam("pUser1", session().issuer);
    // No row, or a row without bytes, returns false before the scratch file is touched.
    if (!latest.open() || latest.isEmpty() || latest.isNull("grid_style_bytea"))
        return false;
    // Created only after a row is found, so the guard removes a file that this call wrote.
    const auto removeScratch = qScopeGuard([] { QFile::remove(TfrmGridStyle::scratchFile()); });
    return writeScratch(latest.value("grid_style_bytea").toByteArray()) && applyScratch(grid);
}

void showGridStyle(platform::DataGrid* grid, const QString& gridName) {
    auto* window = platform::windows().get<TfrmGridStyle>("TfrmGridStyle");
    // When the registry gives no window, nothing opens.
    if (!window)
        return;
    // The name and grid are set before any reload, so the list shows the new grid name's rows. A
    // window that is already visible is reloaded here; a hidden one reloads when it is shown.
    window->setGridName(gridName);
    window->setGrid(grid);
    if (window->isVisible())
        window->reload();
    platform::showModeless(window);
}

void registerGridStyleWindow() {
    platform::windows().registerWindow("TfrmGridStyle", [] { return new TfrmGridStyle; });
}

} // namespace core
