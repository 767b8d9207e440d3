// Batch labels: ticks kept in the window's rows, the label table built from them, and the
// printed labels whose barcodes decode back to the articles' codes.
#include "articles/Windows.h"
#include "articles/labels/TfrmListareArticol_etichete_cod_bare.h"
#include "core/report/LocalReport.h"
#include "platform/data/Dataset.h"
#include "platform/data/Decimal.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "report/Barcode.h"
#include "report/PdfProbe.h"
#include "support/CoreFixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using articles::TfrmListareArticol_etichete_cod_bare;
using platform::Dataset;

namespace {

// Finds the article's row by name, then ticks it for printing through edit, set and post. QVERIFY
// returns from this helper only, so a failed step is recorded but the calling test goes on.
void tick(Dataset* ds, const QString& articol) {
    QVERIFY2(ds->locate({{"articol", articol}}), qPrintable(articol));
    QVERIFY(ds->edit());
    QVERIFY(ds->setValue("da_nu_listare", true));
    QVERIFY(ds->post());
}

} // namespace

class LabelsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fx = std::make_unique<test::CoreFixture>();
        articles::registerWindows();
        // Reports are read from the source tree's rpt_zelto folder, so RUVAZUR_SOURCE_DIR must be
        // set when the test runs.
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
        // Betadine gets a retail price with three decimals and a thirteen-digit barcode, so
        // listAndTicks can check that its price with VAT comes back rounded as 12.35.
        fx->db.exec("update articol set pret_amanunt = 12.345, cod_bare = '5941234000013' where articol = "
                    "'Betadine soluție cutanată 10% 100 ml'");
        // Rivanol loses its retail price, so its price with VAT is expected from pret_vanz_lei and
        // proc_tva: 10 plus 19% gives 11.90. Its code ABC-123 cannot be an EAN-13.
        fx->db.exec("update articol set pret_amanunt = null, pret_vanz_lei = 10, proc_tva = 19, "
                    "cod_bare = 'ABC-123' where articol = 'Rivanol soluție 0,1% 200 ml'");
        // Every report run goes through this hook instead of a viewer. It records the report name
        // and the label table's row count at that moment, exports the PDF into the temporary
        // folder and keeps the page images that the barcode checks read.
        core::setReportOutput([this](const report::ReportEngine& engine, const QString& name) {
            runs << name;
            rows << w()->labelTable().rowCount();
            const QString pdf = dir.filePath(name + ".pdf");
            engine.exportPdf(pdf, name);
            // What the preview shows and what a printer makes of the PDF, at a label printer's
            // usual resolutions.
            for (const int dpi : {150, 300}) {
                pages[QString("preview %1 dpi").arg(dpi)] = engine.renderImages(name, dpi);
                pages[QString("printed %1 dpi").arg(dpi)] = pdfprobe::rasterise(pdf, dpi);
            }
        });
    }
    // The hook captures this and calls w(), so it is cleared before the windows and the fixture
    // go. Recorded runs, rows and pages are emptied so each test starts with none.
    void cleanup() {
        core::setReportOutput({});
        platform::windows().destroyAll();
        fx.reset();
        runs.clear();
        rows.clear();
        pages.clear();
    }

    // Only articles with a barcode, prices rounded by the database, nothing ticked at first;
    // ticks stay in the window.
    void listAndTicks() {
        auto* win = w();
        win->show();
        Dataset* ds = win->dataset();
        QCOMPARE(ds->recordCount(),
                 fx->db.scalar("select count(*) from articol where cod_bare is not null").toInt());
        QVERIFY(!ds->locate({{"articol", "Fenistil gel 30 g"}}));
        QVERIFY(ds->locate({{"articol", "Betadine soluție cutanată 10% 100 ml"}}));
        QCOMPARE(ds->value("pret_cu_tva").value<platform::Decimal>().toString(), QString("12.35"));
        QCOMPARE(ds->value("da_nu_listare").toBool(), false);
        QVERIFY(ds->locate({{"articol", "Rivanol soluție 0,1% 200 ml"}}));
        QCOMPARE(ds->value("pret_cu_tva").value<platform::Decimal>().toString(), QString("11.90"));
        QVERIFY(!ds->field("articol").readOnly || ds->field("articol").userReadOnly);
        QVERIFY(!ds->field("da_nu_listare").userReadOnly);
        tick(ds, "Rivanol soluție 0,1% 200 ml");
        QVERIFY(!ds->canInsert());
        // Shown again: the list is read afresh and nothing is ticked.
        win->close();
        // Closing also closes the dataset, and the ticks are lost with it.
        QVERIFY(!ds->isOpen());
        win->show();
        QVERIFY(ds->locate({{"articol", "Rivanol soluție 0,1% 200 ml"}}));
        QCOMPARE(ds->value("da_nu_listare").toBool(), false);
    }

    void nothingTickedPrintsAnEmptyTable() {
        w()->show();
        // The button is found by its caption, as a user would find it. If the caption differs,
        // nothing is clicked and runs stays empty.
        for (QPushButton* b : w()->findChildren<QPushButton*>())
            if (b->text() == "Listeaza CB")
                b->click();
        QCOMPARE(runs, QStringList{"CodBareLista"});
        // With nothing ticked the report still runs, over a label table with no rows.
        QCOMPARE(rows, QList<int>{0});
    }

    // Three ticked articles: one label row each, ids from 1 for each article, and on paper the
    // barcodes read back as the articles' codes (EAN-13, or Code 128 for a code that is not one).
    void tickedArticlesPrintWithTheirBarcodes() {
        w()->show();
        Dataset* ds = w()->dataset();
        const QString third =
            fx->db
                .scalar("select articol from articol where cod_bare is not null and articol like "
                        "'Alternator%' order by articol limit 1")
                .toString();
        for (const QString& a :
             {QString("Betadine soluție cutanată 10% 100 ml"), QString("Rivanol soluție 0,1% 200 ml"), third})
            tick(ds, a);
        w()->printLabels("Eticheta");
        QCOMPARE(runs, QStringList{"Eticheta"});
        const report::MemoryTable& t = w()->labelTable();
        QCOMPARE(t.rowCount(), 3);
        QStringList ids, codes;
        for (int r = 0; r < t.rowCount(); ++r) {
            ids << t.value(r, "id").toString();
            codes << t.value(r, "cod_bare").toString();
        }
        // Ids count from 1 for each article, and each article gets one label, so all three ids are
        // 1.
        QCOMPARE(ids, (QStringList{"1", "1", "1"}));
        // Rows come in name order here: the Alternator article sorts before Betadine, whose price
        // with VAT is the rounded 12.35.
        QCOMPARE(t.value(0, "articol").toString(), third);
        QCOMPARE(t.value(1, "pret_cu_tva").toDouble(), 12.35);
        QStringList symbols;
        for (const QString& code : codes)
            symbols << (report::isValidEan13(code) ? "EAN-13:" : "Code128:") + code;
        // Two resolutions, each as preview and as printed PDF, make four page sets. Each set holds
        // three pages, one per label, compared in the order of the table rows.
        QCOMPARE(pages.size(), 4);
        for (auto p = pages.cbegin(); p != pages.cend(); ++p) {
            QCOMPARE(p.value().size(), 3);
            QStringList decoded;
            for (const QImage& page : p.value())
                decoded << pdfprobe::barcodes(page).join(' ');
            QVERIFY2(decoded == symbols, qPrintable(p.key() + ": " + decoded.join(", ")));
        }
        // The printed text uses a decimal comma, so the price reads 12,35 lei.
        QVERIFY(pdfprobe::pages(dir.filePath("Eticheta.pdf")).join(' ').contains("12,35 lei"));
    }

private:
    // The window comes from the shared registry by name. The report hook calls this too, so it
    // sees the same window the test ticked in.
    TfrmListareArticol_etichete_cod_bare* w() {
        return platform::windows().get<TfrmListareArticol_etichete_cod_bare>(
            "TfrmListareArticol_etichete_cod_bare");
    }
    std::unique_ptr<test::CoreFixture> fx;
    // One temporary folder serves all tests, and each run writes its PDF under the report's name.
    QTemporaryDir dir;
    QStringList runs;
    // Row counts of the label table, one per report run, in the same order as runs.
    QList<int> rows;
    // Page images per source, keyed by preview or printed and by resolution.
    QMap<QString, QList<QImage>> pages;
};

QTEST_MAIN(LabelsTest)
#include "LabelsTest.moc"
