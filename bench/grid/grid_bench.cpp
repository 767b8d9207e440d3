// The data-aware layer on a scale database, each figure against a baseline measured in the
// same run:
// (the first screen of the 500,000-row list is measured on the article list window itself, by
// bench/articles "screen")
//  1. memory held by the dataset and grid once every row is loaded, against the raw data:
//     the bytes of the values as the server sends them (goal <= 2x);
//  2. a keystroke in the filter row over 100,000 loaded rows, typed on and taken back key by key,
//     until the grid has repainted, five times over (goal: the slowest key, by its median,
//     <= 16 ms, one frame), beside the same prefix test over a plain list of the texts;
//  3. export of 100,000 rows x 20 columns to xlsx through the grid export against a minimal
//     libxlsxwriter program writing the same cells (goal <= 1.2x);
//  4. the same export to csv against psql's \copy of the same statement (goal <= 2x).
// Run through bench/grid/run.sh, or: grid_bench HOST PORT DATABASE (offscreen). Exits non-zero
// when a goal is missed.

#include "BenchSupport.h"
#include "core/grid/GridExport.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QTableView>
#include <QTemporaryDir>

#include <libpq-fe.h>
#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// The article list's search for every active article, as the list builds it.
const QString kSearch = "select articol.*,a_l.articol_lang from articol left join (select "
                        "articol,articol_lang,lang from articol_lang where lang = :pLang) as a_l on "
                        "articol.articol=a_l.articol where (articol.articol) ilike '%' and not discontinued "
                        "order by articol";
const QString kLimited = kSearch + " limit 100000";
// 20 columns of every kind the grid shows: text, numbers, booleans, dates, timestamps.
const QString kExport =
    "select articol, cod_art, um, grupa_articol, gr_articol_pret, producator, brand, "
    "detaliu_articol, moneda, pret_intrare_lei, pret_vanz_lei, pret_fara_adaos_lei, "
    "proc_adaos, proc_tva, discontinued, da_nu_stocabil, da_nu_operatie, data_pret, data_ins, "
    "conts_cump from articol order by articol limit 100000";

constexpr int kRuns = 15;
constexpr double kKeystrokeGoalMs = 16;
bool g_missed = false;

QString g_host, g_port, g_db;

using bench::heapInUse;
using bench::line;
using bench::msOf;

// --- libpq baselines ------------------------------------------------------------------

std::string pgSql(const QString& sql) {
    QString s = sql;
    return s.replace(":pLang", "$1").toStdString();
}

// The statement through libpq in single-row mode (bench::pgStream), its language parameter empty.
void pgStream(PGconn* c, const QString& sql, const std::function<bool(PGresult*)>& row) {
    bench::pgStream(c, pgSql(sql),
                    sql.contains(":pLang") ? std::vector<std::string>{""} : std::vector<std::string>{}, row);
}

// --- our side -------------------------------------------------------------------------

struct Screen {
    std::unique_ptr<Dataset> ds;
    std::unique_ptr<DataGrid> grid;
};

// The article list's grid before the first search: shown, empty, with its filter row.
Screen emptyList(const QString& sql) {
    Screen s;
    s.ds = std::make_unique<Dataset>("pgConn");
    s.ds->setSql(sql);
    s.ds->setParam("pLang", QString(""));
    s.grid = std::make_unique<DataGrid>();
    s.grid->setDataset(s.ds.get());
    s.grid->showFilterRow(true);
    s.grid->resize(1200, 700);
    s.grid->show();
    QApplication::processEvents();
    return s;
}

void memory(PGconn* pg) {
    qint64 rawBytes = 0, rows = 0;
    const double pgMs = msOf([&] {
        pgStream(pg, kSearch, [&](PGresult* r) {
            for (int c = 0; c < PQnfields(r); ++c)
                rawBytes += PQgetisnull(r, 0, c) ? 0 : PQgetlength(r, 0, c);
            ++rows;
            return true;
        });
    });
    const size_t before = heapInUse();
    Screen s = emptyList(kSearch);
    const double ourMs = msOf([&] {
        s.ds->open();
        bench::paint(s.grid.get());
        s.grid->view()->scrollToBottom();
        while (s.grid->model()->canFetchMore({})) {
            s.grid->model()->fetchMore({});
            s.grid->view()->scrollToBottom();
        }
        bench::paint(s.grid.get());
    });
    const double held = double(heapInUse() - before);
    std::printf("(%lld rows, raw data %.1f MB, %.0f bytes a row)\n", rows, rawBytes / 1e6,
                double(rawBytes) / rows);
    line("memory held after scrolling to the last row", held / 1e6, rawBytes / 1e6, "MB", 2.0);
    line("  time to scroll to the last row, vs libpq reading all", ourMs, pgMs, "ms", 0);
}

// Types a text into one filter cell key by key and takes it back, each key until the grid
// has repainted; the baseline is the same prefix test over a plain list of the column's texts.
// The whole typing is done kTypings times: a key's time is its median over them, so that the
// slowest key is the costliest key rather than the one a scheduler's hiccup happened to hit.
void typeInto(Screen& s, const char* column, const QString& typed) {
    const int kTypings = 5;
    const int c = s.ds->fieldIndex(column);
    QStringList texts;
    for (int r = 0; r < s.ds->loadedCount(); ++r)
        texts << s.ds->fieldValue(r, c).toString();
    std::vector<QString> keys; // the filter text after each key, typed on and taken back
    for (int n = 1; n <= typed.size(); ++n)
        keys.push_back(typed.left(n));
    for (int n = typed.size() - 1; n >= 0; --n)
        keys.push_back(typed.left(n));
    std::vector<std::vector<double>> perKey(keys.size());
    std::vector<double> all, base;
    int shown = 0;
    for (int typing = 0; typing < kTypings; ++typing) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const double ms = msOf([&] {
                s.grid->setFilterText(column, keys[k]);
                bench::paint(s.grid.get());
            });
            perKey[k].push_back(ms);
            all.push_back(ms);
        }
        for (int n = 1; n <= typed.size(); ++n) {
            const QString prefix = typed.left(n);
            base.push_back(msOf([&] {
                shown = int(std::count_if(texts.begin(), texts.end(), [&](const QString& v) {
                    return v.startsWith(prefix, Qt::CaseInsensitive);
                }));
            }));
        }
    }
    double worst = 0;
    for (std::vector<double>& times : perKey)
        worst = std::max(worst, bench::median(times));
    std::printf("(%d rows loaded, %d shown after \"%s\" in %s; %d typings)\n", s.ds->loadedCount(), shown,
                qPrintable(typed), column, kTypings);
    line(qPrintable(QString("filter-row keystroke, %1, median").arg(column)), bench::median(all),
         bench::median(base), "ms", 0);
    std::printf("%-58s %10.1f ms (goal <= %.0f ms) %s\n",
                qPrintable(QString("filter-row keystroke, %1, slowest key").arg(column)), worst,
                kKeystrokeGoalMs, worst <= kKeystrokeGoalMs ? "ok" : "MISSED");
    g_missed = g_missed || worst > kKeystrokeGoalMs;
}

void filterKeystroke() {
    Screen s = emptyList(kLimited);
    s.ds->open();
    s.ds->fetchAll();
    bench::paint(s.grid.get());
    typeInto(s, "articol", "scala biel");
    typeInto(s, "pret_vanz_lei", "21.5");
    typeInto(s, "conta_venit", "707");
}

// The same cells as plain C values, for the minimal libxlsxwriter program.
struct PlainCell {
    enum Kind { Null, Number, Text, Bool, DateTime } kind = Null;
    double number = 0;
    std::string text;
    lxw_datetime when{};
    bool dateOnly = false;
};

std::vector<std::vector<PlainCell>> plainCells(Dataset& ds) {
    std::vector<std::vector<PlainCell>> out(ds.loadedCount());
    for (int r = 0; r < ds.loadedCount(); ++r) {
        for (int c = 0; c < int(ds.fields().size()); ++c) {
            const QVariant v = ds.fieldValue(r, c);
            PlainCell cell;
            if (v.isNull()) {
            } else if (v.typeId() == QMetaType::Bool) {
                cell.kind = PlainCell::Bool;
                cell.number = v.toBool();
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                       v.typeId() == QMetaType::LongLong || v.userType() == qMetaTypeId<Decimal>()) {
                cell.kind = PlainCell::Number;
                cell.number = v.toDouble();
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDateTime t = v.typeId() == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
                cell.kind = PlainCell::DateTime;
                cell.dateOnly = v.typeId() == QMetaType::QDate;
                cell.when = {t.date().year(), t.date().month(),  t.date().day(),
                             t.time().hour(), t.time().minute(), double(t.time().second())};
            } else {
                cell.kind = PlainCell::Text;
                cell.text = v.toString().toStdString();
            }
            out[r].push_back(cell);
        }
    }
    return out;
}

void minimalXlsx(const std::vector<std::vector<PlainCell>>& cells, const QStringList& titles,
                 const QString& path) {
    lxw_workbook* wb = workbook_new(path.toLocal8Bit().constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    lxw_format* date = workbook_add_format(wb);
    format_set_num_format(date, "dd.mm.yyyy");
    lxw_format* stamp = workbook_add_format(wb);
    format_set_num_format(stamp, "dd.mm.yyyy hh:mm:ss");
    for (int c = 0; c < titles.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), titles[c].toUtf8().constData(), nullptr);
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            const PlainCell& x = cells[r][c];
            const lxw_row_t row = lxw_row_t(r + 1);
            const lxw_col_t col = lxw_col_t(c);
            switch (x.kind) {
            case PlainCell::Null:
                break;
            case PlainCell::Number:
                worksheet_write_number(ws, row, col, x.number, nullptr);
                break;
            case PlainCell::Bool:
                worksheet_write_boolean(ws, row, col, int(x.number), nullptr);
                break;
            case PlainCell::Text:
                worksheet_write_string(ws, row, col, x.text.c_str(), nullptr);
                break;
            case PlainCell::DateTime:
                worksheet_write_datetime(ws, row, col, const_cast<lxw_datetime*>(&x.when),
                                         x.dateOnly ? date : stamp);
                break;
            }
        }
    }
    workbook_close(wb);
}

void exports(const QString& dir) {
    Screen s = emptyList(kExport);
    s.ds->open();
    s.ds->fetchAll();
    bench::paint(s.grid.get());
    const auto cells = plainCells(*s.ds);
    QStringList titles;
    for (const Field& f : s.ds->fields())
        titles << f.caption;

    std::vector<double> ours, base;
    for (int run = 0; run < 3; ++run) {
        base.push_back(msOf([&] { minimalXlsx(cells, titles, dir + "/base.xlsx"); }));
        ours.push_back(
            msOf([&] { core::exportGrid(*s.grid, core::ExportFormat::Excel, dir + "/ours.xlsx", true); }));
    }
    std::printf("(%d rows x %d columns)\n", s.ds->loadedCount(), int(s.ds->fields().size()));
    line("export to xlsx, loaded grid", bench::median(ours), bench::median(base), "ms", 1.2);

    // psql's \copy runs the statement and writes the file, so ours is timed from the search
    // (first screen shown, the rest fetched by the export) to the written file.
    ours.clear();
    base.clear();
    std::vector<double> loaded;
    const QString copy =
        QString("\\copy (%1) to '%2' with (format csv, delimiter E'\\t', force_quote *, header)")
            .arg(kExport, dir + "/base.csv");
    for (int run = 0; run < 3; ++run) {
        base.push_back(msOf([&] {
            QProcess psql;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("PGPASSWORD", "vaprik");
            psql.setProcessEnvironment(env);
            psql.start("psql",
                       {"-X", "-q", "-h", g_host, "-p", g_port, "-U", "zelto", "-d", g_db, "-c", copy});
            psql.waitForFinished(-1);
        }));
        Screen fresh = emptyList(kExport);
        ours.push_back(msOf([&] {
            fresh.ds->open();
            bench::paint(fresh.grid.get());
            core::exportGrid(*fresh.grid, core::ExportFormat::Csv, dir + "/ours.csv", true);
        }));
        loaded.push_back(
            msOf([&] { core::exportGrid(*s.grid, core::ExportFormat::Csv, dir + "/loaded.csv", true); }));
    }
    line("export to csv, from the search", bench::median(ours), bench::median(base), "ms", 2.0);
    line("export to csv, loaded grid", bench::median(loaded), bench::median(base), "ms", 2.0);
    std::printf("(csv sizes: ours %lld bytes, psql %lld bytes)\n", QFile(dir + "/ours.csv").size(),
                QFile(dir + "/base.csv").size());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList a = app.arguments();
    g_host = a.value(1, "127.0.0.1");
    g_port = a.value(2, "56500");
    g_db = a.value(3, "scale");
    installUiServices(std::make_unique<bench::QuietUi>());
    QLocale::setDefault(QLocale::c());

    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "pgConn");
    db.setHostName(g_host);
    db.setPort(g_port.toInt());
    db.setDatabaseName(g_db);
    db.setUserName("zelto");
    db.setPassword("vaprik");
    db.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!db.open()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    PGconn* pg = bench::pgConnect(g_host, g_port, g_db);
    QTemporaryDir dir;
    const QStringList only = a.mid(4);
    const auto want = [&](const char* name) { return only.isEmpty() || only.contains(name); };
    if (want("memory")) // first, while the heap is still small
        memory(pg);
    if (want("filter"))
        filterKeystroke();
    if (want("export"))
        exports(dir.path());
    PQfinish(pg);
    return g_missed ? 1 : bench::verdict();
}
