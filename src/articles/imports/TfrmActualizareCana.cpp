/*
 * Loads the CANA medicine list from a spreadsheet into the cana_medicamente table and copies its
 * prices onto the articles. chooseFile picks a workbook and lists its sheets and named ranges, but
 * only while the table is empty. Picking a sheet runs importSheet, which checks the header row
 * against expectedColumns and then has insertRows add every non-empty row. deleteRows empties the
 * table. updatePrices runs only after an import, or when the table already held rows as the window
 * was shown, and rewrites the prices of articles whose cod_cnpm matches.
 */
#include "TfrmActualizareCana.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/data/TypedText.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace articles {

using platform::ui;

namespace {

// Spreadsheet column of each stored value, in the table's column order.
const QList<QPair<QString, int>> kStored{{"cod_cnpm", 0}, {"cod_cim", 1},   {"den_produs", 2}, {"forma", 3},
                                         {"concentr", 4}, {"firma", 5},     {"dci", 7},        {"ambalaj", 8},
                                         {"grupa", 9},    {"pret_rid", 11}, {"pret_am", 12},   {"tara", 6}};
// Every this many sheet rows the import lets pending UI events run, so the window keeps repainting
// during a long insert.
const int kProgressRows = 1000;

// A price cell: a number, or a text that reads as a typed number does ("4,51", "1.234,56",
// "1,234.56").
QVariant priceOf(const platform::Sheet& sheet, int row, int column) {
    // An empty cell becomes a null double, so the price column stores NULL instead of zero.
    if (sheet.isEmpty(row, column))
        return QVariant(QMetaType(QMetaType::Double));
    if (sheet.kind(row, column) == platform::CellKind::Number)
        return sheet.value(row, column);
    platform::Field price;
    // The expected column name is both the field the text is parsed as and the name shown in the
    // error.
    price.name = TfrmActualizareCana::expectedColumns()[column];
    price.kind = platform::FieldKind::Float;
    const platform::TypedValue typed = platform::parseTyped(sheet.text(row, column).trimmed(), price);
    // Text that does not parse, or parses to null, aborts the import. The row is reported
    // one-based, so sheet row index 4 is shown as row 5.
    if (!typed.ok() || typed.value.isNull())
        throw std::runtime_error(QString("Valoarea \"%1\" din coloana %2, randul %3, nu este un pret.")
                                     .arg(sheet.text(row, column), price.name)
                                     .arg(row + 1)
                                     .toStdString());
    return typed.value;
}

// A row counts as blank only when all of its first `columns` cells are empty. insertRows checks
// the sixteen expected columns.
bool emptyRow(const platform::Sheet& sheet, int row, int columns) {
    for (int c = 0; c < columns; ++c)
        if (!sheet.isEmpty(row, c))
            return false;
    return true;
}

} // namespace

QString canaPageUrl() {
    // The environment variable overrides the default page shown in the link.
    const QString configured = qEnvironmentVariable("RUVAZUR_CANA_URL");
    return configured.isEmpty() ? QString("https://www.ms.ro/") : configured;
}

const QStringList& TfrmActualizareCana::expectedColumns() {
    static const QStringList columns{
        "cod_cnpm", "cod_cim", "den_produs", "forma",    "concentr", "firma_app",  "tara_app",   "dci",
        "amb",      "grupa",   "pret_prod",  "pret_rid", "pret_am",  "statut_frm", "statut_anm", "stare"};
    return columns;
}

TfrmActualizareCana::TfrmActualizareCana(QWidget* parent) : Window("TfrmActualizareCana", parent) {
    setWindowTitle("Actualizare CANA");
    resize(1000, 600);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    // Wraps a parameterless member function in an action button on the top row.
    const auto button = [&](const QString& caption, void (TfrmActualizareCana::*action)()) {
        top->addWidget(platform::actionButton(caption, this, [this, action] { (this->*action)(); }));
    };
    button("Alege fisier EXCEL", &TfrmActualizareCana::chooseFile);
    auto* choice = new QVBoxLayout;
    choice->addWidget(new QLabel("Selectati Sheet-ul excel dorit pentru import", this));
    m_sheets = new QComboBox(this);
    m_sheets->setMinimumWidth(220);
    // activated fires on every user pick, even of the same sheet, and guarded keeps an exception
    // from escaping the slot.
    connect(m_sheets, &QComboBox::activated, this,
            [this](int i) { platform::guarded([&] { importSheet(m_sheets->itemText(i)); }); });
    choice->addWidget(m_sheets);
    top->addLayout(choice);
    button("Stergere", &TfrmActualizareCana::deleteRows);
    button("Actualizare preturi in Articole", &TfrmActualizareCana::updatePrices);
    top->addStretch(1);
    m_link = new platform::LinkLabel(canaPageUrl(), canaPageUrl(), this);
    m_link->setToolTip("Ministerul Sanatatii - CANA");
    top->addWidget(m_link);
    layout->addLayout(top);

    m_ds = new platform::Dataset(core::TdmZelto::kPgConn, this);
    m_ds->setSql("select * from cana_medicamente order by cod_cnpm ;");
    m_grid = new platform::DataGrid(this);
    m_grid->setDataset(m_ds);
    m_grid->setReadOnly(true);
    layout->addWidget(m_grid, 1);
    // The dataset is closed when the dialog finishes, and onShow opens it afresh the next time.
    connect(this, &QDialog::finished, m_ds, [this] { m_ds->close(); });
}

void TfrmActualizareCana::reread() {
    // An open dataset is refreshed in place; a closed one, for example after the dialog finished,
    // is opened.
    if (m_ds->isOpen())
        m_ds->refresh();
    else
        m_ds->open();
}

void TfrmActualizareCana::onShow() {
    m_ds->close();
    m_ds->open();
    // A table that already holds rows counts as imported, so prices can be updated without
    // importing again.
    m_importDone = m_ds->isOpen() && !m_ds->isEmpty();
}

void TfrmActualizareCana::chooseFile() {
    // Cleared first, so a file pick that is refused or cancelled still blocks updatePrices until a
    // sheet is imported.
    m_importDone = false;
    // Imports only add rows, so an import into a filled table is refused and the user must use
    // "Stergere" first.
    if (m_ds->isOpen() && !m_ds->isEmpty()) {
        ui().warning("Stergeti datele din tabela, pentru a efectua importul");
        return;
    }
    const QString path = ui().openFileName("Alege fisier EXCEL", QDir::homePath(),
                                           "Excel files (*.xls *.xlsx *.ods);;Excel workbook files (*.xlsx);;"
                                           "OpenDocument (*.ods)");
    if (path.isEmpty())
        return;
    m_sheets->clear();
    platform::Workbook book;
    try {
        platform::BusyCursor busy;
        // Only the sheet and range names are read here. The cells are read when a sheet is chosen.
        book = platform::Workbook::read(path, platform::SheetChoice::namesOnly());
    } catch (const platform::SpreadsheetError& e) {
        ui().error(e.text());
        return;
    }
    m_file = path;
    // Names containing '$' are left out of the choice.
    for (const QString& name : book.sheetNames() + book.rangeNames())
        if (!name.contains('$'))
            m_sheets->addItem(name);
    if (m_sheets->count() == 0) {
        ui().warning("Fisierul nu are nici o foaie care sa poata fi importata.");
        return;
    }
    m_sheets->setCurrentIndex(0);
}

void TfrmActualizareCana::importSheet(const QString& name) {
    const QSqlDatabase db = core::dmZelto().pgConn();
    try {
        platform::BusyCursor busy;
        const platform::Workbook book = platform::Workbook::read(m_file, platform::SheetChoice::named(name));
        const QStringList columns = platform::columnNames(book.sheet());
        const QStringList& expected = expectedColumns();
        // Columns are compared position by position up to the longer list, so a renamed, moved,
        // extra or missing column all fail the check.
        for (int c = 0; c < qMax(columns.size(), expected.size()); ++c)
            if (columns.value(c) != expected.value(c))
                throw std::runtime_error("Cimpurile din import au fost schimbate.\rContactati PROIECTANTUL.");
        insertRows(db, book.sheet());
    } catch (const std::exception& e) {
        // All three messages are shown in turn. reread then lists whatever rows were inserted
        // before the failure.
        ui().error("Nu se pot citi datele din sheet-ul EXCEL selectat !");
        ui().error("Nu se poate deschide sheet-ul EXCEL selectat !");
        ui().error(QString::fromStdString(e.what()));
        reread();
        return;
    }
    reread();
    ui().info("S-a efectuat importul");
    m_importDone = true;
}

// One row at a time, each saved on its own: the rows before a refused one stay.
void TfrmActualizareCana::insertRows(const QSqlDatabase& db, const platform::Sheet& sheet) {
    // Names and placeholders follow kStored's order, so bind index i below belongs to kStored[i].
    QStringList names, marks;
    for (const auto& [column, from] : kStored) {
        names << column;
        marks << "?";
    }
    platform::finishPendingFetches(db.connectionName());
    QSqlQuery insert(db);
    insert.prepare(
        QString("insert into cana_medicamente (%1) values (%2)").arg(names.join(", "), marks.join(", ")));
    const int width = int(expectedColumns().size());
    // Row 0 is the header checked in importSheet, so data starts at row 1.
    for (int r = 1; r < sheet.rowCount(); ++r) {
        if (emptyRow(sheet, r, width))
            continue;
        for (int i = 0; i < kStored.size(); ++i) {
            const auto& [column, from] = kStored[i];
            // Columns whose names start with "pret" go through priceOf. Other columns store the
            // cell text, or a null string when the cell is empty.
            const bool price = column.startsWith("pret");
            insert.bindValue(i, price                    ? priceOf(sheet, r, from)
                                : sheet.isEmpty(r, from) ? QVariant(QMetaType(QMetaType::QString))
                                                         : QVariant(sheet.text(r, from)));
        }
        // A refused insert throws and stops the loop. The rows executed before it stay in the
        // table.
        if (!insert.exec())
            throw core::DbError::from(insert.lastError());
        if (r % kProgressRows == 0)
            ui().processEvents();
    }
}

void TfrmActualizareCana::deleteRows() {
    // With no rows there is nothing to delete and the list is not reloaded.
    if (!m_ds->isOpen() || m_ds->isEmpty())
        return;
    try {
        core::sql::execDirect(core::dmZelto().pgConn(), "delete from cana_medicamente;");
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    // The list shows what the table holds, so that a new import can follow at once.
    reread();
}

void TfrmActualizareCana::updatePrices() {
    // Set by importSheet on success, or by onShow when the table already held rows. chooseFile
    // clears it.
    if (!m_importDone) {
        ui().warning("Efectuati importul pentru a actualiza preturile.");
        return;
    }
    try {
        platform::BusyCursor busy;
        // articol_copie_cana is dropped and rebuilt on every run, so it holds the articles as they
        // were just before this update. Only articles whose cod_cnpm appears in the imported list
        // change. Their detaliu_articol becomes 'PAM' followed by the retail price, their
        // pret_vanz_lei takes the wholesale price, and their data_pret becomes today.
        core::sql::execDirect(
            core::dmZelto().pgConn(),
            "drop table if exists articol_copie_cana;\n"
            "create table articol_copie_cana as select * from articol order by articol;\n"
            "update articol set detaliu_articol = 'PAM' || cana_medicamente.pret_am, "
            "pret_ridicata = cana_medicamente.pret_rid, pret_vanz_lei = cana_medicamente.pret_rid, "
            "pret_amanunt = cana_medicamente.pret_am, data_pret = current_date from "
            "cana_medicamente where articol.cod_cnpm = cana_medicamente.cod_cnpm;");
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    ui().info("S-au actualizat preturile articolelor.");
}

} // namespace articles
