// The article list (TfrmArticol, registered as the program registers it) on a scale database,
// each figure against a baseline measured in the same run:
//  1. first screen of a prefix search ("Inceput"), and of the whole list (no text), from "Cauta"
//     until the grid has painted its rows, against libpq alone delivering the first 200 rows of
//     the same statement (goal <= 1.3x),
//     once on an empty list and once after another search (whose rows still coming are cancelled
//     first, by both sides);
//  2. a selective "Mijloc" search (a few matches among 500,000) until its rows are painted
//     (goal < 20 ms), beside the statement through libpq with and without the trigram index;
//  3. memory held after scrolling to the end of an "active" search of 100,000 rows, against the
//     bytes of the values as the server sends them (goal <= 2x);
//  4. the article editor opening on a picked article ("ActualizareDetaliata" until the editor is
//     painted, goal < 50 ms), and "Ok" loading the picked article into the editor.
// Run through bench/articles/run.sh, or: articles_bench HOST PORT DATABASE [measures...]
// (offscreen; measures: screen selective memory editor, default all).

#include "BenchSupport.h"
#include "articles/Windows.h"
#include "articles/editor/TfrmArticolForma.h"
#include "articles/list/TfrmArticol.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "core/startup/Startup.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using articles::TfrmArticol;

namespace {

using bench::line;
using bench::median;
using bench::msOf;
using bench::paint;

constexpr int kRuns = 15;
QString g_host, g_port, g_db;
double g_editorPainted = 0; // ms from the start of the measure to the editor's first paint
QElapsedTimer g_clock;

void absolute(const char* what, double ours, double goal) {
    std::printf("%-58s %10.1f ms (goal < %.0f ms) %s\n", what, ours, goal, bench::judge(ours < goal));
    std::fflush(stdout);
}

// A modal window (the editor) is shown until its article's name has been painted: the window
// itself is covered by its fields and gets no paint of its own.
int showUntilPainted(QDialog* w) {
    w->show();
    auto* name = w->findChild<QLineEdit*>("articol");
    paint(name ? static_cast<QWidget*>(name) : w);
    g_editorPainted = g_clock.nsecsElapsed() / 1e6;
    w->hide();
    return QDialog::Accepted;
}

// --- libpq baselines ------------------------------------------------------------------

// The list's statement of a search for libpq, with its two parameters numbered.
std::string pgText(const articles::ArticleSearch& search) {
    return search.statement().replace(":pLang", "$1").replace(":pattern", "$2").toStdString();
}

// The statement streamed with its parameters (see bench::pgStream).
void pgStream(PGconn* c, const articles::ArticleSearch& search, const std::function<bool(PGresult*)>& row) {
    bench::pgStream(c, pgText(search), {"", search.pattern().toStdString()}, row);
}

double pgWhole(PGconn* c, const articles::ArticleSearch& search, int* rows = nullptr) {
    int n = 0;
    const double ms = msOf([&] { pgStream(c, search, [&](PGresult*) { return ++n > 0; }); });
    if (rows)
        *rows = n;
    return ms;
}

// --- the window -----------------------------------------------------------------------

articles::ArticleSearch searchOf(const QString& criterion, articles::ArticleSearch::Position position,
                                 const QString& text) {
    articles::ArticleSearch s;
    s.criterion = criterion;
    s.position = position;
    s.text = text;
    return s;
}

// What a user does: the criterion, the position and the text, then "Cauta".
void search(TfrmArticol* list, const articles::ArticleSearch& s) {
    list->criterionChoice()->setCurrentText(s.criterion);
    list->positionChoice()->setCurrentIndex(int(s.position));
    list->searchText()->setText(s.text);
    list->findChild<QPushButton*>("Cauta")->click();
}

// Cancels what a statement still has coming and reads off what was already on its way.
void letGo(PGconn* c) {
    PGcancel* cancel = PQgetCancel(c);
    char err[256];
    PQcancel(cancel, err, sizeof err);
    PQfreeCancel(cancel);
    while (PGresult* r = PQgetResult(c))
        PQclear(r);
}

// libpq doing what the list does when a search follows another: the former result, still
// coming, is cancelled and read off, then the first `rows` rows of the new one are read and the
// rest is left coming. Milliseconds from the start until those rows are in.
double pgSearchAgain(PGconn* c, const articles::ArticleSearch& search, int rows, bool* pending) {
    QElapsedTimer t;
    t.start();
    if (*pending)
        letGo(c);
    const std::string sql = pgText(search), pattern = search.pattern().toStdString();
    const char* params[] = {"", pattern.c_str()};
    PQsendQueryParams(c, sql.c_str(), 2, nullptr, params, nullptr, nullptr, 0);
    PQsetSingleRowMode(c);
    for (int n = 0; n < rows; ++n)
        if (PGresult* r = PQgetResult(c))
            PQclear(r);
    *pending = true;
    return t.nsecsElapsed() / 1e6;
}

void firstScreen(TfrmArticol* list, PGconn* pg, const articles::ArticleSearch& s) {
    std::vector<double> base, ours, closing, again, baseAgain;
    for (int run = 0; run < kRuns; ++run) {
        base.push_back(bench::firstRowsMs(pg, pgText(s), {"", s.pattern().toStdString()}, 200));
        closing.push_back(msOf([&] { list->dataset()->close(); }));
        ours.push_back(msOf([&] {
            search(list, s);
            paint(list->grid());
        }));
    }
    bool pending = false;
    pgSearchAgain(pg, s, 200, &pending);
    for (int run = 0; run < kRuns; ++run) {
        baseAgain.push_back(pgSearchAgain(pg, s, 200, &pending));
        again.push_back(msOf([&] {
            search(list, s);
            paint(list->grid());
        }));
    }
    letGo(pg);
    std::printf("(prefix search \"%s\": first screen of %d loaded rows)\n", qPrintable(s.text),
                list->dataset()->loadedCount());
    line("first screen of a prefix search", median(ours), median(base), "ms", 1.3);
    line("  the same after another search, both cancelling its rest", median(again), median(baseAgain), "ms",
         1.3);
    std::printf("(cancelling the rows a former search has still coming: %.1f ms)\n", median(closing));
}

void selective(TfrmArticol* list, PGconn* pg) {
    const auto s = searchOf("articol", articles::ArticleSearch::Position::Middle, "012345");
    std::vector<double> ours, indexed, scanned;
    int rows = 0;
    for (int run = 0; run < kRuns; ++run) {
        indexed.push_back(pgWhole(pg, s, &rows));
        ours.push_back(msOf([&] {
            search(list, s);
            paint(list->grid());
        }));
    }
    PQclear(PQexec(pg, "set enable_bitmapscan = off"));
    for (int run = 0; run < 5; ++run)
        scanned.push_back(pgWhole(pg, s));
    PQclear(PQexec(pg, "reset enable_bitmapscan"));
    std::printf("(\"Mijloc\" search \"%s\": %d rows)\n", qPrintable(s.text), rows);
    absolute("selective \"Mijloc\" search until its rows are painted", median(ours), 20);
    line("  the statement through libpq, trigram index / whole scan", median(indexed), median(scanned), "ms",
         0);
}

void memory(TfrmArticol* list, PGconn* pg) {
    const auto s = searchOf("cod_art", articles::ArticleSearch::Position::Start, "S01");
    qint64 rawBytes = 0, rows = 0;
    pgStream(pg, s, [&](PGresult* r) {
        for (int c = 0; c < PQnfields(r); ++c)
            rawBytes += PQgetisnull(r, 0, c) ? 0 : PQgetlength(r, 0, c);
        ++rows;
        return true;
    });
    search(list,
           searchOf("articol", articles::ArticleSearch::Position::Start, "nimic de gasit")); // rows let go
    const size_t before = bench::heapInUse();
    QTableView* view = list->grid()->view();
    const double ms = msOf([&] {
        search(list, s);
        paint(view->viewport());
        view->scrollToBottom();
        while (list->grid()->model()->canFetchMore({})) {
            list->grid()->model()->fetchMore({});
            view->scrollToBottom();
        }
        paint(view->viewport());
    });
    const double held = double(bench::heapInUse() - before);
    std::printf("(\"active\" search of codes starting \"%s\": %lld rows, raw data %.1f MB; last row %d shown "
                "after %.0f ms)\n",
                qPrintable(s.text), rows, rawBytes / 1e6, list->dataset()->loadedCount(), ms);
    line("memory held after scrolling to the last row", held / 1e6, rawBytes / 1e6, "MB", 2.0);
}

void editor(TfrmArticol* list) {
    search(list, searchOf("articol", articles::ArticleSearch::Position::Start, "Scala Disc frână Mahle S01"));
    auto* form = platform::windows().get<articles::TfrmArticolForma>("TfrmArticolForma");
    std::vector<double> opening, picking;
    for (int run = 0; run < kRuns; ++run) {
        list->dataset()->moveTo(run % qMax(1, list->dataset()->loadedCount()));
        g_clock.start();
        list->actualizareDetaliata();
        opening.push_back(g_editorPainted);
        list->show();
        picking.push_back(msOf([&] { list->ok(); }));
        list->show();
        QApplication::processEvents();
    }
    std::printf("(editor on \"%s\")\n", qPrintable(form->dsArticol()->value("articol").toString()));
    absolute("the editor opening on a picked article, until painted", median(opening), 50);
    absolute("  \"Ok\" loading the picked article into the editor", median(picking), 50);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: articles_bench HOST PORT DATABASE [screen|selective|memory|editor...]\n");
        return 2;
    }
    g_host = argv[1];
    g_port = argv[2];
    g_db = argv[3];
    bench::useDatabase(g_host, g_port, g_db);
    auto ui = std::make_unique<bench::QuietUi>();
    ui->modal = showUntilPainted;
    platform::installUiServices(std::move(ui));
    core::loadIssuerSession(core::dmZelto().dsEmitent("ZELTO"));
    articles::registerWindows();

    auto* list = platform::windows().get<TfrmArticol>("TfrmArticol");
    list->resize(1200, 700);
    list->show();
    QApplication::processEvents();
    PGconn* pg = bench::pgConnect(g_host, g_port, g_db);
    const QStringList wanted = QCoreApplication::arguments().mid(4);
    const auto run = [&](const QString& name) { return wanted.isEmpty() || wanted.contains(name); };
    if (run("screen")) {
        firstScreen(list, pg, searchOf("articol", articles::ArticleSearch::Position::Start, "Scala Bujie"));
        // No text: every active article, the whole 500,000-row list.
        firstScreen(list, pg, searchOf("articol", articles::ArticleSearch::Position::Start, ""));
    }
    if (run("selective"))
        selective(list, pg);
    if (run("memory"))
        memory(list, pg);
    if (run("editor"))
        editor(list);
    PQfinish(pg);
    return bench::verdict();
}
