#include "EstimateFixture.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "core/menu/TfrmMenuService.h"
#include "platform/data/Dataset.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "service/analysis/TfrmAnaliza_DevAuto.h"
#include "service/analysis/TfrmDevize_Auto_Cauta.h"
#include "service/estimate/TfrmDevize_Auto.h"
#include "service/estimate/TfrmDoc_poz_det_manop.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using platform::DataGrid;
using platform::Dataset;
using platform::DatasetModel;

namespace {

// Estimate 10058 with lines of known values: 2 x 503.5, 1 x 202.25 and 8.25 h x 180.5 of labour
// (1489.125, kept to 1489.13), so its value is 2698.38; its total with VAT is set to 3265.04.
const char* kKnownLines =
    "delete from doc_poz_det_postc where tip_doc = 'DevAuto' and nr_doc = '10058';"
    "delete from doc_poz where tip_doc = 'DevAuto' and nr_doc = '10058';"
    "insert into doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret) "
    "select d.data_doc, d.tip_doc, d.nr_doc, s.scv, a.articol, a.um, s.cant, s.pret from doc d "
    "cross join (values (1, false, 2, 503.5), (2, false, 1, 202.25), (11, true, 8.25, 180.5)) s(scv, op, "
    "cant, pret) "
    "cross join lateral (select articol, um from articol where da_nu_operatie = s.op and not discontinued "
    "                    order by articol offset s.scv limit 1) a "
    "where d.tip_doc = 'DevAuto' and d.nr_doc = '10058';"
    "update doc set val_mon = 3265.04 where tip_doc = 'DevAuto' and nr_doc = '10058';";

QString shownAt(DataGrid* grid, int row, const QString& column) {
    return grid->model()->index(row, grid->dataset()->fieldIndex(column)).data().toString();
}

QStringList fileLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

// The issuer's language decides how every number is shown: Romanian separators (1.209,25) for
// every issuer but the one who works in English. Through the windows reached from the menu:
// the estimate list, the estimate's header and line grids, the labour detail, the analysis
// grid's footer and group sums and its text and csv exports.
class NumbersTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        menu.reset();
        fx.reset();
    }

    void shownTheIssuersWay_data() {
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("csvSeparator");
        // estimate list total, line value, price, line value, labour time, labour value, header
        // value, labour line unrounded, analysis footer, analysis group sum
        const QStringList romanian{"3.265,04", "1.007,00", "503,5",     "202,25",   "8,25",
                                   "1.489,13", "2.698,38", "1.489,125", "2.698,38", "2.698,38"};
        const QStringList english{"3,265.04", "1,007.00", "503.5",     "202.25",   "8.25",
                                  "1,489.13", "2,698.38", "1,489.125", "2,698.38", "2,698.38"};
        QTest::newRow("ZELTO, no language") << "ZELTO" << romanian << ";";
        QTest::newRow("STAGIAR, Romanian") << "STAGIAR" << romanian << ";";
        QTest::newRow("MIHAI, Hungarian") << "MIHAI" << romanian << ";";
        QTest::newRow("JOHN, English") << "JOHN" << english << "\t";
    }

    void shownTheIssuersWay() {
        QFETCH(QString, issuer);
        QFETCH(QStringList, shown);
        QFETCH(QString, csvSeparator);
        fx = std::make_unique<test::EstimateFixture>(issuer);
        fx->db.exec(kKnownLines);
        const QDate day = fx->estimateDate("10058");
        menu = std::make_unique<core::TfrmMenuService>(); // reads the issuer's language

        QStringList actual;
        menu->dispatch("Devize Auto");
        auto* search = platform::windows().get<service::TfrmDevize_Auto_Cauta>("TfrmDevize_Auto_Cauta");
        search->fromDate()->setDate(day);
        search->search();
        QVERIFY(search->dataset()->locate({{"nr_doc", "10058"}}));
        actual << shownAt(search->grid(), search->dataset()->currentRow(), "val_mon");
        fx->ui->onModal("TfrmDevize_Auto", [&](QDialog* d) {
            auto* estimate = static_cast<service::TfrmDevize_Auto*>(d);
            actual << shownAt(estimate->gridMat(), 0, "valoare") << shownAt(estimate->gridMat(), 0, "pret")
                   << shownAt(estimate->gridMat(), 1, "valoare") << shownAt(estimate->gridManop(), 0, "cant")
                   << shownAt(estimate->gridManop(), 0, "valoare")
                   << estimate->findChild<QLineEdit*>("val_mon_marfa")->text();
            estimate->detaliuManopera();
            auto* split = platform::windows().get<service::TfrmDoc_poz_det_manop>("TfrmDoc_poz_det_manop");
            actual << split->lineValueLabel()->text();
            split->hide();
            return int(QDialog::Rejected);
        });
        press(search, "Editeaza");

        menu->dispatch("Analiza Devize Auto");
        auto* analysis = platform::windows().get<service::TfrmAnaliza_DevAuto>("TfrmAnaliza_DevAuto");
        analysis->startDate()->setDate(day);
        analysis->endDate()->setDate(day);
        analysis->search();
        QCOMPARE(analysis->dataset()->recordCount(), 3);
        DataGrid* grid = analysis->grid();
        actual << grid->footerText("val_poz");
        grid->setGroupBy({"nr_doc"});
        const DatasetModel* model = grid->model();
        const int footerRow = model->rowCount() - 1;
        QCOMPARE(model->rowKind(footerRow), DatasetModel::GroupFooter);
        actual << shownAt(grid, footerRow, "val_poz");
        QCOMPARE(actual, shown);

        // A text export shows what the grid shows; a csv separates its quoted values by ";"
        // where the decimal separator is a comma.
        QTemporaryDir dir;
        const auto exportAs = [&](core::ExportFormat format, const QString& name) {
            fx->ui->fileAnswers << dir.filePath(name);
            fx->ui->onModal("Tfrm_Export_Grid", [this, format](QDialog* d) {
                static_cast<core::Tfrm_Export_Grid*>(d)->setFormat(format);
                press(d, "E&xporta");
                return d->result();
            });
            press(analysis, "E&xportGrid");
            return fileLines(analysis->lastExportLabel()->text());
        };
        const QStringList text = exportAs(core::ExportFormat::Text, "analiza");
        QVERIFY2(std::any_of(text.begin(), text.end(),
                             [&](const QString& line) { return line.split('\t').contains(shown.last()); }),
                 qPrintable(text.join('\n')));
        const QStringList csv = exportAs(core::ExportFormat::Csv, "analiza");
        QVERIFY(!csv.isEmpty());
        QCOMPARE(csv.first().split(csvSeparator).size(), text.first().split('\t').size());
        QVERIFY2(csv.first().startsWith('"') && csv.first().contains("\"" + csvSeparator + "\""),
                 qPrintable(csv.first()));
    }

private:
    // The button with this caption, or with its translation when the window has been translated.
    void press(QWidget* window, const QString& caption) {
        const QString english =
            fx->scalar("select coalesce((select den_lang from den_frm_lang where lang = 'EN' and "
                       "lower(trim(den)) = lower('" +
                       caption + "') limit 1), '')")
                .toString();
        for (QPushButton* b : window->findChildren<QPushButton*>())
            if (b->text() == caption || (!english.isEmpty() && b->text() == english))
                return b->click();
        QFAIL(qPrintable("no button " + caption));
    }

    std::unique_ptr<test::EstimateFixture> fx;
    std::unique_ptr<core::TfrmMenuService> menu;
};

QTEST_MAIN(NumbersTest)
#include "NumbersTest.moc"
