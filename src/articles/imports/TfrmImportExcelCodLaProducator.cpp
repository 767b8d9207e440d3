/*
 * Reads a workbook the user picks, shows its sheet in a read-only view, and turns the first row's
 * headers into column names. It then bulk-loads every later row into the scratch table a_upd_codp,
 * with one text column per header. updateCodes then copies codart into articol.cod_la_producator
 * for the rows whose detaliu_text names an article. An import must run before an update:
 * updateCodes first looks in information_schema for the table and its three needed columns. A
 * refused or failed import drops the table, so the update never works from an earlier file. The
 * view's model points into m_book's sheet, so it shows the renamed headers and the load's
 * progress.
 */
#include "TfrmImportExcelCodLaProducator.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "platform/data/BulkCopy.h"
#include "platform/data/SqlText.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/Guard.h"
#include "platform/ui/UiServices.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace articles {

using platform::ui;

namespace {
// Checked before any table is created, so a wider sheet is refused with a message instead of
// failing inside create table.
const int kMostColumns = 1600; // PostgreSQL's limit for a table
// Compared with the UTF-8 byte length of a name, not its character count: 40 letters that each
// take two bytes measure 80 and are refused.
const int kLongestName = 63;   // bytes of an identifier PostgreSQL keeps
// The load selects the current row and lets events run once per this many data rows; with 2500
// data rows that happens at rows 1000 and 2000.
const int kProgressRows = 1000;
// Recreated by each import and read by updateCodes; the update statement spells the same name
// literally, so the two must change together.
const char* kTable = "a_upd_codp";
} // namespace

// Only these characters are changed and any other punctuation stays, which is why load quotes each
// name: "Detaliu text" becomes "detaliu_text", and a header made only of removed characters, such
// as "(%)", gives an empty name that columnNamesFromHeaders refuses.
QString columnNameOf(const QString& header) {
    QString name = header;
    name.replace(' ', '_').replace(',', '_');
    for (const QChar c : {QChar('-'), QChar('('), QChar(')'), QChar('%')})
        name.remove(c);
    return name.toLower();
}

TfrmImportExcelCodLaProducator::TfrmImportExcelCodLaProducator(QWidget* parent)
    : Window("TfrmImportExcelCodLaProducator", parent) {
    setWindowTitle("Actualizare cod la producator");
    resize(900, 560);
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    // Binds each caption to a member function; the pointer is captured by value because the
    // button's lambda outlives the constructor.
    const auto button = [&](const QString& caption, void (TfrmImportExcelCodLaProducator::*action)()) {
        buttons->addWidget(platform::actionButton(caption, this, [this, action] { (this->*action)(); }));
    };
    button("Importa Fisier Excel", &TfrmImportExcelCodLaProducator::importFile);
    button("Update cod_la_producator", &TfrmImportExcelCodLaProducator::updateCodes);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    m_view = new QTableView(this);
    m_view->setModel(&m_model);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->verticalHeader()->setDefaultSectionSize(22);
    layout->addWidget(m_view, 1);
}

void TfrmImportExcelCodLaProducator::importFile() {
    const QString path = ui().openFileName("Importa Fisier Excel", QDir::homePath(),
                                           "Fisiere Excel (*.xls *.xlsx *.ods);;Toate fisierele (*)");
    // A cancelled dialog drops nothing, so the table from an earlier import can still be used for
    // the update.
    if (path.isEmpty()) {
        ui().warning("Nu s-a ales nici un fisier...");
        return;
    }
    platform::BusyCursor busy;
    if (importChosen(path))
        ui().info("Fisierul Excel a fost importat!");
    else
        discardTable();
}

// False, after saying why, when the file is refused.
bool TfrmImportExcelCodLaProducator::importChosen(const QString& path) {
    // The model holds a pointer into m_book, which the read below replaces, so it is detached
    // first and reattached only once a sheet has been read.
    m_model.setSheet(nullptr);
    try {
        m_book = platform::Workbook::read(path);
    } catch (const platform::SpreadsheetError& e) {
        // An empty workbook replaces whatever was partly read, and the model stays detached.
        m_book = {};
        ui().error(e.text());
        return false;
    }
    m_model.setSheet(&m_book.sheet());
    // Lets the view paint the new sheet before the header checks and the load, which may be long.
    ui().processEvents();
    const std::optional<QStringList> columns = columnNamesFromHeaders();
    if (!columns)
        return false;
    // Database errors and any other runtime_error end the import with a message and false, and
    // importFile then drops the half-built table.
    try {
        load(*columns);
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return false;
    } catch (const std::runtime_error& e) {
        ui().error(QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

// A refused file leaves no table behind: "Update" would otherwise apply the table of an earlier
// file while the user believes the last one was the one read.
void TfrmImportExcelCodLaProducator::discardTable() {
    try {
        // Only reported here: the caller has already said why the import was refused.
        core::sql::execDirect(core::dmZelto().pgConn(), QString("drop table if exists %1").arg(kTable));
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

// All checks finish before anything is written back, so a refused sheet keeps its original headers
// in the view.
std::optional<QStringList> TfrmImportExcelCodLaProducator::columnNamesFromHeaders() {
    platform::Sheet& sheet = m_book.sheet();
    const QString file = sheet.name();
    if (sheet.rowCount() == 0 || sheet.columnCount() == 0) {
        ui().warning(QString("Foaia %1 a fisierului Excel este goala: nu are capul de tabel pe primul rand.")
                         .arg(file));
        return std::nullopt;
    }
    if (sheet.columnCount() > kMostColumns) {
        ui().warning(QString("Foaia %1 are %2 coloane; se pot importa cel mult %3.")
                         .arg(file)
                         .arg(sheet.columnCount())
                         .arg(kMostColumns));
        return std::nullopt;
    }
    QStringList names;
    QHash<QString, int> seen;
    // Stops at the first bad column, so the user sees one problem per attempt.
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const QString header = sheet.text(0, c);
        const QString name = columnNameOf(header);
        const QString where = QString("Coloana %1").arg(platform::columnLetters(c));
        // Blanks are already underscores by now, so trimming catches headers made only of tabs or
        // line breaks.
        if (name.trimmed().isEmpty()) {
            ui().warning(header.isEmpty()
                             ? where + " nu are nume pe primul rand al foii."
                             : QString("%1 (\"%2\") nu da un nume de coloana.").arg(where, header));
            return std::nullopt;
        }
        if (name.toUtf8().size() > kLongestName) {
            ui().warning(QString("%1 are un nume prea lung (cel mult %2 caractere): %3")
                             .arg(where)
                             .arg(kLongestName)
                             .arg(header));
            return std::nullopt;
        }
        // Duplicates are compared after normalising, so "Cod Art" and "cod_art" collide; seen
        // keeps the first column of each name for the message.
        if (seen.contains(name)) {
            ui().warning(
                QString("Coloanele %1 si %2 au acelasi nume: %3.")
                    .arg(platform::columnLetters(seen.value(name)), platform::columnLetters(c), name));
            return std::nullopt;
        }
        seen.insert(name, c);
        names << name;
    }
    // The headers become the table's column names and the model is told of each cell, so the view
    // shows what updateCodes will look for; load skips row 0.
    for (int c = 0; c < names.size(); ++c) {
        sheet.setText(0, c, names[c]);
        m_model.cellChanged(0, c);
    }
    return names;
}

// The table anew, then every data row through the bulk loader; the view follows every
// thousandth row so that the user sees the load move.
void TfrmImportExcelCodLaProducator::load(const QStringList& columns) {
    // Every column is text and the table is dropped first, so its shape always follows the current
    // file's headers.
    const QSqlDatabase db = core::dmZelto().pgConn();
    QStringList defs;
    for (const QString& c : columns)
        defs << platform::quotedIdentifier(c) + " text";
    core::sql::execDirect(db, QString("drop table if exists %1").arg(kTable));
    core::sql::execDirect(db, QString("create table %1 (%2)").arg(kTable, defs.join(", ")));

    const platform::Sheet& sheet = m_book.sheet();
    platform::BulkCopy copy(db.connectionName(), kTable, columns);
    const int width = int(columns.size());
    // The cells come in order, row by row: each row is written as its cells come, an empty
    // cell as NULL.
    int row = 1, column = 0;
    // Pads the rest of the row with NULL, closes it, and advances: with width 3 and a cell only in
    // column 0, the row gets that text and then two NULLs.
    const auto endRow = [&] {
        for (; column < width; ++column)
            copy.addNull();
        copy.endRow();
        column = 0;
        if (row % kProgressRows == 0) {
            m_view->selectRow(row);
            ui().processEvents();
        }
        ++row;
    };
    std::string text;
    sheet.forEachCell([&](int r, int c, platform::CellKind kind, double number, std::string_view utf8) {
        // Skips the header row, and drops cells to the right of the last header because the table
        // has no column for them.
        if (r < 1 || c >= width)
            return;
        // Rows with no cells raise no callback, so the gap is closed here: with cells on rows 1
        // and 4, row 1 is closed and rows 2 and 3 are written as all-NULL.
        while (row < r)
            endRow();
        for (; column < c; ++column)
            copy.addNull();
        // Text cells go in as their UTF-8 bytes; every other kind is written as the sheet shows
        // it, through a reused buffer.
        if (kind == platform::CellKind::Text) {
            copy.addText(utf8);
        } else {
            text.clear();
            sheet.appendShown(kind, number, text);
            copy.addText(text);
        }
        ++column;
    });
    // Closes the last row that had cells and writes any trailing empty rows; a sheet with only its
    // header row has rowCount 1, so nothing is written.
    while (row < sheet.rowCount())
        endRow();
    copy.finish();
    if (sheet.rowCount() > 1)
        m_view->selectRow(sheet.rowCount() - 1);
}

// The update needs columns named articol, codart and detaliu_text, which headers such as
// "Articol", "Cod-Art" and "Detaliu text" produce.
void TfrmImportExcelCodLaProducator::updateCodes() {
    int changed = 0;
    try {
        const QSqlDatabase db = core::dmZelto().pgConn();
        // total is zero only when the table does not exist in the current schema; because the
        // names are unique, n reaches 3 only when all three columns are present.
        const QSqlRecord has = core::sql::firstRow(
            db,
            "select count(*) filter (where column_name in ('articol', 'codart', 'detaliu_text')) as n, "
            "count(*) as "
            "total from information_schema.columns where table_schema = current_schema() and table_name = "
            ":tabela",
            {{"tabela", kTable}});
        if (has.value("total").toInt() == 0) {
            ui().warning("Importati intai fisierul Excel (Importa Fisier Excel).");
            return;
        }
        if (has.value("n").toInt() < 3) {
            ui().warning("Fisierul importat trebuie sa aiba coloanele Articol, Cod-Art si Detaliu text.");
            return;
        }
        platform::BusyCursor busy;
        // Skips rows whose articol is "-" or null, or whose codart is null, and matches an article
        // by the name in detaliu_text. It changes only codes that differ, with a null code
        // counting as empty, so the count shown is the number of codes changed.
        changed = core::sql::exec(
            db, "update articol set cod_la_producator = a_upd_codp.codart from a_upd_codp where "
                "a_upd_codp.articol<>'-' and a_upd_codp.codart is not null and "
                "articol.articol=a_upd_codp.detaliu_text and coalesce(articol.cod_la_producator,'')<> "
                "a_upd_codp.codart ;");
    } catch (const core::DbError& e) {
        // On an error the success message is not shown.
        ui().error(e.text());
        return;
    }
    ui().info(QString("Datele au fost updatate! Coduri modificate: %1").arg(changed));
}

} // namespace articles
