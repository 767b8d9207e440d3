#include "core/data/TdmZelto.h"
#include "core/grid/GridExport.h"
#include "core/grid/ProgressAnimation.h"
#include "core/grid/Tfrm_Export_Grid.h"
#include "platform/data/Dataset.h"
#include "platform/spreadsheet/Workbook.h"
#include "platform/widgets/DatasetModel.h"
#include "support/CoreFixture.h"
#include "support/ScriptedUi.h"

#include <QApplication>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace core;

namespace {

// Two groups ("Mecanica" with two rows, "Vopsitorie" with one), typed cells.
std::unique_ptr<QStandardItemModel> groupedModel() {
    auto m = std::make_unique<QStandardItemModel>(0, 4);
    m->setHorizontalHeaderLabels({"articol", "cant", "data_doc", "obs"});
    const auto item = [](const QVariant& v) {
        auto* i = new QStandardItem;
        i->setData(v, Qt::EditRole);
        return i;
    };
    QStandardItem* g1 = item("Mecanica");
    g1->appendRow({item("Ulei 5W30 \"Castrol\""), item(4.5), item(QDate(2026, 12, 1)), item("tab\tin text")});
    g1->appendRow({item("Filtru ulei"), item(1), item(QDate(2026, 12, 2)), item("")});
    QStandardItem* g2 = item("Vopsitorie");
    g2->appendRow({item("Lac"), item(2.25), item(QDate(2026, 12, 3)), item("ș ț ă")});
    m->appendRow({g1, item(QVariant()), item(QVariant()), item(QVariant())});
    m->appendRow({g2, item(QVariant()), item(QVariant()), item(QVariant())});
    return m;
}

QString readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT
private slots:
    void excelKeepsNumbersAndDates() {
        QTemporaryDir dir;
        const auto model = groupedModel();
        const QString path = dir.filePath("e.xlsx");
        exportModel(*model, ExportFormat::Excel, path, true);
        const platform::Workbook book = platform::Workbook::read(path);
        const platform::Sheet& sheet = book.sheet();
        QCOMPARE(sheet.rowCount(), 1 + 2 + 3);
        QCOMPARE(sheet.text(0, 0), QString("articol"));
        QCOMPARE(sheet.text(2, 0), QString("Ulei 5W30 \"Castrol\""));
        QCOMPARE(sheet.value(2, 1).typeId(), QMetaType::Double);
        QCOMPARE(sheet.value(2, 1).toDouble(), 4.5);
        QCOMPARE(sheet.value(2, 2).toDate(), QDate(2026, 12, 1));
        QCOMPARE(sheet.text(5, 3), QString("ș ț ă"));
    }

    void collapsedWritesOnlyGroupRows() {
        QTemporaryDir dir;
        const auto model = groupedModel();
        exportModel(*model, ExportFormat::Text, dir.filePath("t.txt"), false);
        const QStringList lines = readAll(dir.filePath("t.txt")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, (QStringList{"articol\tcant\tdata_doc\tobs", "Mecanica\t\t\t", "Vopsitorie\t\t\t"}));
    }

    void csvQuotesEveryValueAndSeparatesByTabs() {
        QTemporaryDir dir;
        const auto model = groupedModel();
        exportModel(*model, ExportFormat::Csv, dir.filePath("c.csv"), true);
        const QStringList lines = readAll(dir.filePath("c.csv")).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines[0], QString("\"articol\"\t\"cant\"\t\"data_doc\"\t\"obs\""));
        QVERIFY2(lines[2].startsWith("\"Ulei 5W30 \"\"Castrol\"\"\"\t\"4.5\"\t"), qPrintable(lines[2]));
        QVERIFY(lines[2].endsWith("\"tab\tin text\""));
    }

    void htmlAndXmlParseBack() {
        QTemporaryDir dir;
        const auto model = groupedModel();
        exportModel(*model, ExportFormat::Html, dir.filePath("h.html"), true);
        const QString html = readAll(dir.filePath("h.html"));
        QVERIFY(html.contains("<th>articol</th>"));
        QVERIFY(html.contains("Ulei 5W30 &quot;Castrol&quot;"));
        QCOMPARE(html.count("<tr>"), 6);

        exportModel(*model, ExportFormat::Xml, dir.filePath("x.xml"), true);
        QFile f(dir.filePath("x.xml"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&f);
        int rows = 0;
        QString lacObs;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"Row")
                ++rows;
            if (xml.isStartElement() && xml.name() == u"Cell" && xml.attributes().value("Column") == u"obs")
                lacObs = xml.readElementText();
        }
        QVERIFY(!xml.hasError());
        QCOMPARE(rows, 5);
        QCOMPARE(lacObs, QString("ș ț ă"));
    }

    // A grid over a dataset: every row of the result, also those not fetched yet and those
    // under a collapsed group; numeric columns as numbers in the spreadsheet.
    void datasetGridExportsEveryRowExactly() {
        test::CoreFixture fx;
        QTemporaryDir dir;
        platform::Dataset ds(TdmZelto::kPgConn);
        ds.setSql("select articol, um, cast(pret_vanz_lei as numeric(18,2)) as pret, discontinued "
                  "from articol order by articol");
        ds.setPageSize(50);
        QVERIFY(ds.open());
        QCOMPARE(ds.loadedCount(), 50);
        const int total = fx.db.scalar("select count(*) from articol").toInt();
        const int units = fx.db.scalar("select count(distinct um) from articol").toInt();
        platform::DatasetModel model(&ds);
        const auto lines = [&](const QString& name) {
            return readAll(dir.filePath(name)).split('\n', Qt::SkipEmptyParts);
        };

        exportModel(model, ExportFormat::Csv, dir.filePath("all.csv"), true);
        QCOMPARE(lines("all.csv").size(), 1 + total);
        exportModel(model, ExportFormat::Excel, dir.filePath("all.xlsx"), true);
        const platform::Workbook book = platform::Workbook::read(dir.filePath("all.xlsx"));
        const platform::Sheet& sheet = book.sheet();
        QCOMPARE(sheet.rowCount(), 1 + total);
        ds.first();
        QCOMPARE(sheet.value(1, 2).typeId(), QMetaType::Double);
        QCOMPARE(sheet.value(1, 2).toDouble(), ds.value("pret").value<platform::Decimal>().toDouble());
        QCOMPARE(sheet.value(1, 3).toBool(), ds.value("discontinued").toBool());

        model.setGroupBy({"um"});
        model.setGroupSummaries({{"pret", platform::Summary::Count, ""}});
        model.setGroupExpanded(0, false);
        QCOMPARE(model.rowKind(1), platform::DatasetModel::GroupFooter);
        exportModel(model, ExportFormat::Text, dir.filePath("grouped"), true);
        QCOMPARE(lines("grouped").size(), 1 + 2 * units + total);
        exportModel(model, ExportFormat::Text, dir.filePath("groups"), false);
        const QStringList groups = lines("groups");
        QCOMPARE(groups.size(), 1 + 2 * units);
        QVERIFY2(groups[1].startsWith("+ um: "), qPrintable(groups[1]));
    }

    void dialogNamesTheWrittenFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("text always appends") << int(ExportFormat::Text) << "a.txt"
                                             << "a.txt.txt";
        QTest::newRow("excel adds its extension") << int(ExportFormat::Excel) << "ExportGrid"
                                                  << "ExportGrid.xlsx";
        QTest::newRow("csv keeps a given extension") << int(ExportFormat::Csv) << "b.csv"
                                                     << "b.csv";
    }
    void dialogNamesTheWrittenFile() {
        QFETCH(int, format);
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QTemporaryDir dir;
        test::ScriptedUi* ui = test::ScriptedUi::install();
        ui->fileAnswers << dir.filePath(chosen);
        const auto model = groupedModel();
        Tfrm_Export_Grid dialog;
        dialog.setGrid(model.get());
        dialog.setFormat(ExportFormat(format));
        dialog.show();
        dialog.exportGrid();
        QCOMPARE(dialog.fileName(), dir.filePath(written));
        QVERIFY(QFile::exists(dir.filePath(written)));
        QCOMPARE(ui->texts("info"), QStringList{" Export reusit in " + dir.filePath(written)});
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void cancelAndFailureKeepTheDialogOpen() {
        test::ScriptedUi* ui = test::ScriptedUi::install();
        const auto model = groupedModel();
        Tfrm_Export_Grid dialog;
        dialog.setGrid(model.get());
        dialog.setFormat(ExportFormat::Csv);
        dialog.show();
        dialog.exportGrid(); // save dialog cancelled
        QVERIFY(ui->messages.isEmpty());
        QVERIFY(dialog.isVisible());
        ui->fileAnswers << "/nu/exista/folderul/x.csv";
        dialog.exportGrid();
        QCOMPARE(ui->texts("error").size(), 1);
        QVERIFY2(ui->lastText().startsWith(" Eroare la export in Csv EFCreateError cu mesajul:  "),
                 qPrintable(ui->lastText()));
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.fileName().isEmpty());
    }

    void openingTheExportedFile() {
        test::ScriptedUi* ui = test::ScriptedUi::install();
        QCOMPARE(openExportedFile(QString()), QString()); // before any export: nothing
        QVERIFY(ui->shellCalls.isEmpty());
        ui->shellResults << 2;
        QCOMPARE(openExportedFile("/tmp/x.xlsx"), QString("Fisier Inexistent!"));
        QCOMPARE(ui->texts("error"), QStringList{"Fisier Inexistent!"});
    }

    void progressBarCycle() {
        QCOMPARE(ProgressAnimation::barAt(0, 100), qMakePair(0, 2));
        QCOMPARE(ProgressAnimation::barAt(49, 100), qMakePair(0, 100));
        QCOMPARE(ProgressAnimation::barAt(50, 100), qMakePair(2, 100));
        QCOMPARE(ProgressAnimation::barAt(99, 100), qMakePair(100, 100));
        QCOMPARE(ProgressAnimation::barAt(149, 100), qMakePair(0, 100));
        QCOMPARE(ProgressAnimation::barAt(199, 100), qMakePair(0, 0));
        QCOMPARE(ProgressAnimation::barAt(200, 100), qMakePair(0, 2));
    }
};

QTEST_MAIN(ExportTest)
#include "ExportTest.moc"
