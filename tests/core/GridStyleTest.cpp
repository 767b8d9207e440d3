/*
 * Checks the grid-style window and applyLatestGridStyle, which keep grid layouts as rows of
 * grid_style keyed by grid name and issuer. Tests insert rows through a separate connection, open
 * the window for a grid name, then call save, restore, reload or delete and inspect the table, the
 * grid's layout and the scripted UI's messages. Rows of another issuer can be applied but not
 * changed or deleted. Older rows holding only text are converted to bytes when restored, and
 * broken or empty layouts leave the grid's design untouched. HOME is redirected once, so the
 * scratch file lands in a folder of the test's own.
 */
#include "core/data/TdmZelto.h"
#include "core/grid/TfrmGridStyle.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace core;
using namespace platform;

namespace {

// All six columns the layout texts and tests refer to, in a fixed order.
const char* kArticles = "select articol, cod_art, um, pret_vanz_lei, discontinued, grupa_articol "
                        "from articol order by articol";

// A layout text that changes something visible on the article grid.
QString hiddenCodeLayout(int width) {
    // Version 1, column order um, articol, cod_art, with cod_art hidden and articol at the given
    // width. Each test passes a different width, so it can tell which row was applied.
    return QString("[Grid]\nVersion=1\nColumns=um,articol,cod_art\n[Column.cod_art]\nVisible=0\n"
                   "[Column.articol]\nWidth=%1\n")
        .arg(width);
}

} // namespace

class GridStyleTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::CoreFixture> fx;
    std::unique_ptr<Dataset> articles;
    std::unique_ptr<DataGrid> grid;
    // Temporary home folder that initTestCase points HOME at, so the scratch file is created
    // inside it.
    QTemporaryDir home;

    // showGridStyle opens the window or reuses it, and the window is then fetched from the
    // registry by its class name; windowShowsTheArrangementsOfItsGridName shows a second call
    // switching the same window.
    TfrmGridStyle* window(const QString& gridName = "ArticolCautare") {
        showGridStyle(grid.get(), gridName);
        return windows().get<TfrmGridStyle>("TfrmGridStyle");
    }
    // Inserts a grid_style row through a connection of its own.
    void insertStyle(const QString& grid, const QString& name, const QString& issuer, const QDate& made,
                     const QVariant& bytes, const QVariant& text = QVariant(QMetaType(QMetaType::QString))) {
        // bytes may be a null QByteArray for a NULL bytea. The default text is a null QString, so
        // grid_style_string stays NULL unless given.
        QSqlDatabase db = fx->db.connect("setup");
        QSqlQuery q(db);
        q.prepare("insert into grid_style (grid_name, style_name, emitent, data_creare, grid_style_bytea, "
                  "grid_style_string) values (?, ?, ?, ?, ?, ?)");
        for (const QVariant& v :
             {QVariant(grid), QVariant(name), QVariant(issuer), QVariant(made), bytes, text})
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }
    // Builds the query by plain substitution and reads a single value. A where of "true" is used
    // when the table holds just one row.
    QVariant stored(const QString& column, const QString& where) {
        return fx->db.scalar(QString("select %1 from grid_style where %2").arg(column, where));
    }

private slots:
    void initTestCase() {
        // The documents folder of a home of our own, so the scratch file is ours.
        qputenv("HOME", home.path().toUtf8());
        // Also points the config home inside the temporary home, so the user-dirs settings of the
        // real account are not read when the documents folder is resolved.
        qputenv("XDG_CONFIG_HOME", home.filePath(".config").toUtf8());
    }
    void init() {
        fx = std::make_unique<test::CoreFixture>();
        // Must come before window(), which looks the window up by name.
        registerGridStyleWindow();
        articles = std::make_unique<Dataset>(TdmZelto::kPgConn);
        articles->setSql(kArticles);
        QVERIFY(articles->open());
        grid = std::make_unique<DataGrid>();
        grid->setDataset(articles.get());
        grid->resize(700, 300);
    }
    void cleanup() {
        // Windows are destroyed first, since a style window may still point at the grid reset
        // below.
        windows().destroyAll();
        grid.reset();
        articles.reset();
        fx.reset();
    }

    void scratchFileIsInTheDocumentsFolder() {
        QCOMPARE(TfrmGridStyle::scratchFile(), home.filePath("Documents/temp.ini"));
    }

    void windowShowsTheArrangementsOfItsGridName() {
        insertStyle("ArticolCautare", "b", "ZELTO", QDate(2026, 1, 1), QByteArray("x"));
        insertStyle("ArticolCautare", "a", "MIHAI", QDate(2026, 1, 1), QByteArray("x"));
        insertStyle("ArticolUpdate", "c", "ZELTO", QDate(2026, 1, 1), QByteArray("x"));
        // Marks "b" inactive, so the Active and Inactive filters below each keep a single row.
        fx->db.exec("update grid_style set discontinued = true where style_name = 'b'");
        TfrmGridStyle* w = window();
        QCOMPARE(w->gridNameLabel()->text(), QString("ArticolCautare"));
        QCOMPARE(w->styleFilter(), TfrmGridStyle::StyleFilter::All);
        Dataset* ds = w->dataset();
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->value("style_name").toString(), QString("a")); // order by style_name
        QStringList names;
        for (const Field& f : ds->fields())
            names << f.name;
        QCOMPARE(names, (QStringList{"grid_name", "style_name", "data_creare", "emitent", "grid_style_string",
                                     "discontinued", "grid_style_bytea", "grid_style_lo"}));
        QStringList shown;
        QHeaderView* header = w->stylesGrid()->view()->horizontalHeader();
        for (int v = 0; v < header->count(); ++v)
            if (!header->isSectionHidden(header->logicalIndex(v)))
                shown << w->stylesGrid()
                             ->model()
                             ->headerData(header->logicalIndex(v), Qt::Horizontal)
                             .toString();
        // The last caption belongs to "discontinued"; the text and byte columns are hidden.
        QCOMPARE(shown, (QStringList{"style_name", "data_creare", "emitent", "inactiv"}));
        DatasetModel* m = w->stylesGrid()->model();
        QVERIFY(m->flags(m->index(0, ds->fieldIndex("style_name"))) & Qt::ItemIsEditable);
        QVERIFY(!(m->flags(m->index(0, ds->fieldIndex("emitent"))) & Qt::ItemIsEditable));
        QVERIFY(!(m->flags(m->index(0, ds->fieldIndex("data_creare"))) & Qt::ItemIsEditable));
        // Only the name is editable, and the Post button is hidden from the navigator.
        QVERIFY(w->navigator()->button(RecordNavigator::Post)->isHidden());

        w->setStyleFilter(TfrmGridStyle::StyleFilter::Active);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value("style_name").toString(), QString("a"));
        w->setStyleFilter(TfrmGridStyle::StyleFilter::Inactive);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value("style_name").toString(), QString("b"));

        // A second opener: the window follows its grid name.
        showGridStyle(grid.get(), "ArticolUpdate");
        QCOMPARE(w->gridNameLabel()->text(), QString("ArticolUpdate"));
        w->setStyleFilter(TfrmGridStyle::StyleFilter::All);
        QCOMPARE(ds->recordCount(), 1);
        QCOMPARE(ds->value("style_name").toString(), QString("c"));

        // New rows: the window's grid name, today, the session's issuer.
        QVERIFY(ds->append());
        ds->setValue("style_name", "nou");
        QVERIFY(ds->post());
        // The new row takes the window's current grid name, the fixture's current date and the
        // session's issuer.
        QCOMPARE(stored("grid_name || '|' || data_creare || '|' || emitent", "style_name = 'nou'").toString(),
                 QString("ArticolUpdate|2026-12-12|ZELTO"));
    }

    void saveAndRestoreRoundTrip() {
        grid->setColumnWidth("articol", 211);
        grid->setColumnVisible("grupa_articol", false);
        grid->view()->horizontalHeader()->moveSection(articles->fieldIndex("um"), 0);
        grid->sortByColumn("pret_vanz_lei", Qt::DescendingOrder);
        grid->showFilterRow(true);
        grid->setFilterText("articol", "f");
        grid->setColumnFilter("discontinued", false);
        grid->setSummaries(
            {{"pret_vanz_lei", Summary::Sum, ",0.00;-,0.00"}, {"articol", Summary::Count, ""}});
        grid->setGroupSummaries({{"pret_vanz_lei", Summary::Max, "0.00"}});
        grid->setGroupBy({"um"});
        grid->setGroupFooterMode(GroupFooterMode::Never);
        // Reference text for the full round trip.
        const QString designed = grid->saveLayout();

        // An empty list: saving makes a row with no name under the grid name.
        TfrmGridStyle* w = window();
        QVERIFY(w->dataset()->isEmpty());
        w->save();
        QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
        // Any busy indicator opened during the save was closed again.
        QCOMPARE(fx->ui->busyDepth, 0);
        QVERIFY(fx->ui->busyCalls > 0);
        QCOMPARE(fx->db.scalar("select count(*) from grid_style").toInt(), 1);
        // In PostgreSQL a NULL makes the whole || expression NULL. So the expected text shows
        // style_name stored as an empty string and grid_style_string as a single space.
        QCOMPARE(stored("grid_name || '|' || style_name || '|' || emitent || '|' || data_creare || '|' || "
                        "discontinued || '|' || grid_style_string || '|'",
                        "true")
                     .toString(),
                 QString("ArticolCautare||ZELTO|2026-12-12|false| |"));
        QCOMPARE(QString::fromUtf8(stored("grid_style_bytea", "true").toByteArray()), designed);
        QVERIFY(QFile::exists(TfrmGridStyle::scratchFile())); // kept after a store
        // Saving leaves the list out of edit mode.
        QCOMPARE(w->dataset()->state(), DatasetState::Browse);

        // A grid in its design gets everything back (footers always visible afterwards).
        DataGrid fresh;
        fresh.setDataset(articles.get());
        w->setGrid(&fresh);
        w->restore();
        QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
        QVERIFY(!QFile::exists(TfrmGridStyle::scratchFile())); // removed after a restore
        // Restore always turns footers on. The test sets them back to the designed value, so the
        // rest of the layout can be compared with designed.
        QCOMPARE(fresh.groupFooterMode(), GroupFooterMode::Always);
        fresh.setGroupFooterMode(GroupFooterMode::Never);
        QCOMPARE(fresh.saveLayout(), designed);
        QCOMPARE(fresh.view()->columnWidth(articles->fieldIndex("articol")), 211);
        QVERIFY(!fresh.isColumnVisible("grupa_articol"));
        QCOMPARE(fresh.view()->horizontalHeader()->logicalIndex(0), articles->fieldIndex("um"));
        QCOMPARE(fresh.view()->horizontalHeader()->sortIndicatorSection(),
                 articles->fieldIndex("pret_vanz_lei"));
        QCOMPARE(fresh.filterText("articol"), QString("f"));
        QCOMPARE(fresh.columnFilters().value("discontinued").value, QVariant(false));
        QCOMPARE(fresh.summaries().size(), 2);
        QCOMPARE(fresh.groupBy(), QStringList{"um"});
        QCOMPARE(fresh.model()->groupSummaries().size(), 1);

        // Saving again stores into the current row instead of adding one.
        fresh.setColumnWidth("articol", 99);
        w->save();
        QCOMPARE(fx->db.scalar("select count(*) from grid_style").toInt(), 1);
        QVERIFY(QString::fromUtf8(stored("grid_style_bytea", "true").toByteArray()).contains("Width=99"));
        // Detaches the window from the local grid before that grid is destroyed at the end of the
        // test.
        w->setGrid(nullptr);
    }

    void anotherIssuersArrangementAppliesButStaysTheirs() {
        insertStyle("ArticolCautare", "al lui Mihai", "MIHAI", QDate(2026, 11, 1),
                    hiddenCodeLayout(150).toUtf8());
        TfrmGridStyle* w = window();
        Dataset* ds = w->dataset();
        QVERIFY(grid->isColumnVisible("cod_art"));
        w->restore();
        QVERIFY(fx->ui->texts().isEmpty());
        QVERIFY(!grid->isColumnVisible("cod_art"));
        QCOMPARE(grid->view()->columnWidth(articles->fieldIndex("articol")), 150);

        // Saving onto another issuer's row is refused with a warning; the row is left in edit and
        // its stored bytes are unchanged.
        w->save();
        QCOMPARE(fx->ui->texts("warning"),
                 QStringList{"Nu puteti modifica o inregistare creata de alt emitent!"});
        QCOMPARE(ds->state(), DatasetState::Edit); // the row stays in edit
        QCOMPARE(QString::fromUtf8(stored("grid_style_bytea", "true").toByteArray()), hiddenCodeLayout(150));
        // Leaves edit mode, so the delete below starts from browse.
        ds->cancel();

        fx->ui->clear();
        // Answers yes to the delete confirmation; the issuer check still blocks the delete.
        fx->ui->questionAnswers << true;
        w->navigator()->press(RecordNavigator::Delete);
        QCOMPARE(fx->ui->texts("warning"),
                 QStringList{"Nu puteti sterge o inregistare creata de alt emitent!"});
        QCOMPARE(fx->db.scalar("select count(*) from grid_style").toInt(), 1);
        QCOMPARE(ds->recordCount(), 1);

        // An own row can be deleted.
        fx->db.exec("update grid_style set emitent = 'ZELTO'");
        // Refresh picks up the issuer changed through the other connection.
        ds->refresh();
        fx->ui->clear();
        fx->ui->questionAnswers << true;
        w->navigator()->press(RecordNavigator::Delete);
        QVERIFY(fx->ui->texts("warning").isEmpty());
        QCOMPARE(fx->db.scalar("select count(*) from grid_style").toInt(), 0);
    }

    void olderRowIsAppliedAndConverted() {
        // An older row: no bytes, with the layout kept only as text.
        insertStyle("ArticolCautare", "vechi", "ZELTO", QDate(2020, 1, 1),
                    QVariant(QMetaType(QMetaType::QByteArray)), hiddenCodeLayout(140));
        TfrmGridStyle* w = window();
        w->restore();
        QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
        QVERIFY(!grid->isColumnVisible("cod_art"));
        QVERIFY(fx->ui->busyCalls > 0);
        QCOMPARE(fx->ui->busyDepth, 0);
        // The conversion moved the text into the bytes column and left a single space in the text
        // column.
        QCOMPARE(stored("grid_style_string || '|' || discontinued", "true").toString(), QString(" |false"));
        QCOMPARE(QString::fromUtf8(stored("grid_style_bytea", "true").toByteArray()), hiddenCodeLayout(140));
        QCOMPARE(w->dataset()->state(), DatasetState::Browse);

        // Another issuer's older row is applied, not converted.
        fx->db.exec("delete from grid_style");
        insertStyle("ArticolCautare", "vechi", "MIHAI", QDate(2020, 1, 1),
                    QVariant(QMetaType(QMetaType::QByteArray)), hiddenCodeLayout(120));
        // Reload is needed because the rows changed through another connection.
        w->reload();
        w->restore();
        QCOMPARE(grid->view()->columnWidth(articles->fieldIndex("articol")), 120);
        QCOMPARE(fx->ui->texts("warning"),
                 QStringList{"Nu puteti modifica o inregistare creata de alt emitent!"});
        // Another issuer's row is applied and a warning is shown, but its bytes stay NULL, so the
        // row is not converted.
        QVERIFY(stored("grid_style_bytea", "true").isNull());
        QCOMPARE(w->dataset()->state(), DatasetState::Browse);
    }

    void brokenArrangementKeepsTheDesign_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        // The length is given because the bytes contain a zero, at which the plain char*
        // constructor would stop.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01[Grid]", 10) << "UTF-8";
        QTest::newRow("another format") << QByteArray("<layout version=\"1\"/>") << "linia 1";
        QTest::newRow("later version") << QByteArray("[Grid]\nVersion=2\n") << "versiune";
        // An empty layout is reported with a message that names the expected version line.
        QTest::newRow("empty") << QByteArray("") << "Version=1";
    }
    void brokenArrangementKeepsTheDesign() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        insertStyle("ArticolCautare", "stricat", "ZELTO", QDate(2026, 1, 1), bytes);
        const QString design = grid->saveLayout();
        TfrmGridStyle* w = window();
        w->restore();
        QCOMPARE(fx->ui->texts("error").size(), 1);
        // Each case produces one error, and its text contains the given part.
        QVERIFY2(fx->ui->lastText().contains(message), qPrintable(fx->ui->lastText()));
        QCOMPARE(grid->saveLayout(), design);
        // The grid keeps its design, and no scratch file is left behind.
        QVERIFY(!QFile::exists(TfrmGridStyle::scratchFile()));

        fx->ui->clear(); // the same through the opener's function
        // applyLatestGridStyle reports the same single error and returns false.
        QVERIFY(!applyLatestGridStyle(grid.get(), "ArticolCautare"));
        QCOMPARE(fx->ui->texts("error").size(), 1);
        QCOMPARE(grid->saveLayout(), design);
    }

    void rowWithoutArrangementIsInvalid() {
        insertStyle("ArticolCautare", "gol", "ZELTO", QDate(2026, 1, 1),
                    QVariant(QMetaType(QMetaType::QByteArray)));
        const QString design = grid->saveLayout();
        TfrmGridStyle* w = window();
        w->restore();
        // Both a row with neither bytes nor text and an empty list give exactly this one message.
        QCOMPARE(fx->ui->texts(), QStringList{"Style invalid!"});
        QCOMPARE(grid->saveLayout(), design);
        fx->ui->clear();
        fx->db.exec("delete from grid_style");
        w->reload();
        w->restore(); // an empty list as well
        QCOMPARE(fx->ui->texts(), QStringList{"Style invalid!"});
    }

    // The table has no key: of two arrangements alike, saving writes one and deleting takes one.
    void arrangementsAlikeAreToldApart() {
        // Two rows identical in every column, since the table has no key to tell them apart.
        for (int i = 0; i < 2; ++i)
            insertStyle("ArticolCautare", "la fel", "ZELTO", QDate(2026, 1, 1),
                        hiddenCodeLayout(101).toUtf8());
        TfrmGridStyle* w = window();
        grid->setColumnWidth("articol", 133);
        w->save();
        QVERIFY2(fx->ui->texts().isEmpty(), qPrintable(fx->ui->texts().join('\n')));
        // After the save, one row still has the old bytes and one has the new width, so the update
        // touched only one row.
        QCOMPARE(stored("count(*)", "grid_style_bytea = convert_to('" + hiddenCodeLayout(101) + "', 'UTF8')"),
                 QVariant(1));
        QCOMPARE(stored("count(*)", "position('Width=133' in convert_from(grid_style_bytea, 'UTF8')) > 0"),
                 QVariant(1));
        fx->ui->questionAnswers << true;
        w->navigator()->press(RecordNavigator::Delete);
        QVERIFY(fx->ui->texts("error").isEmpty());
        // The delete removed exactly one of the two rows.
        QCOMPARE(fx->db.scalar("select count(*) from grid_style").toInt(), 1);
    }

    void latestArrangementOfTheIssuer() {
        insertStyle("ArticolCautare", "vechi", "ZELTO", QDate(2026, 1, 1), hiddenCodeLayout(101).toUtf8());
        insertStyle("ArticolCautare", "nou", "ZELTO", QDate(2026, 6, 1), hiddenCodeLayout(102).toUtf8());
        insertStyle("ArticolCautare", "al altuia", "MIHAI", QDate(2026, 9, 1),
                    hiddenCodeLayout(104).toUtf8());
        insertStyle("ArticolUpdate", "alt grid", "ZELTO", QDate(2026, 9, 1), hiddenCodeLayout(105).toUtf8());
        // Picks the latest row of the session's issuer for this grid name: width 102 wins over the
        // older 101. It ignores another issuer's later row (104) and the later row of another grid
        // name (105).
        QVERIFY(applyLatestGridStyle(grid.get(), "ArticolCautare"));
        QCOMPARE(grid->view()->columnWidth(articles->fieldIndex("articol")), 102);
        QVERIFY(!grid->isColumnVisible("cod_art"));
        // Footers come on after applying, as after a restore in the window.
        QCOMPARE(grid->groupFooterMode(), GroupFooterMode::Always);
        QVERIFY(fx->ui->texts().isEmpty());
        QVERIFY(!QFile::exists(TfrmGridStyle::scratchFile()));

        // None for the issuer, or one without bytes: the grid keeps its design, nothing shown.
        DataGrid fresh;
        fresh.setDataset(articles.get());
        const QString design = fresh.saveLayout();
        // With no row for the issuer, or only one without bytes, it returns false and shows
        // nothing, unlike the window's restore, which shows "Style invalid!".
        QVERIFY(!applyLatestGridStyle(&fresh, "ComInt"));
        insertStyle("ComInt", "gol", "ZELTO", QDate(2026, 9, 1), QVariant(QMetaType(QMetaType::QByteArray)));
        QVERIFY(!applyLatestGridStyle(&fresh, "ComInt"));
        QCOMPARE(fresh.saveLayout(), design);
        QVERIFY(fx->ui->texts().isEmpty());
    }
};

QTEST_MAIN(GridStyleTest)
#include "GridStyleTest.moc"
