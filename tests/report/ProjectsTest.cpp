/*
 * Loads the shipped report projects from the source tree, binds in-memory tables to each of their
 * connections, exports PDFs and checks them through pdfprobe. connectionsOf lists the fields that
 * each connection receives. table builds rows from the maps a test gives and fills every missing
 * field with sample. keep stores each table in the test object, so the raw pointer handed to
 * setConnection outlives the engine. The tests cover the estimate's totals and insurer heading for
 * each report, all reports filled with the longest values so that no word leaves the printable
 * area or overlaps another, the service order restricted to one order, and label page counts,
 * sizes and barcodes read back at two resolutions.
 */
#include "PdfProbe.h"
#include "report/ReportEngine.h"

#include <QDate>
#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// The fields the program hands to each connection of the shipped projects.
const QStringList kLineFields{"data_doc",        "tip_doc",
                              "nr_doc",          "partener",
                              "obs_txt",         "adresa",
                              "localit",         "telefon",
                              "com_int",         "id_auto",
                              "data_incep",      "pers_contact",
                              "data_scadenta",   "marca",
                              "asigurator",      "data_dosar_asig",
                              "nr_dosar_asig",   "inspector_daune",
                              "km_bord",         "nr_auto",
                              "serie_caroserie", "tip_motor",
                              "serie_motor",     "cod_culoare",
                              "capacit_cil_cc",  "kw",
                              "an_incep_fab",    "scv",
                              "articol",         "um",
                              "cant_timp",       "pret_tarif",
                              "cod_art",         "da_nu_operatie"};
// The company table is bound as a whole, with one row, to the company connection of each project.
const QStringList kCompanyFields{"eu",    "cod_cci", "reg_comert", "adresa", "localit",
                                 "judet", "telefon", "email_adr",  "banca",  "cont_banca"};
const QStringList kOrderFields{"com_int",
                               "den_comanda",
                               "data_incep",
                               "termen_final",
                               "partener",
                               "adresa",
                               "localit",
                               "telefon",
                               "id_auto",
                               "da_nu_returnare_piese_inlocuite",
                               "marca",
                               "nr_auto",
                               "serie_caroserie",
                               "tip_motor",
                               "serie_motor",
                               "cod_culoare",
                               "capacit_cil_cc",
                               "kw",
                               "an_incep_fab",
                               "tip_inreg",
                               "s_scv",
                               "s_lucrare_service",
                               "s_obs",
                               "r_scv",
                               "r_lucrare_service",
                               "r_obs",
                               "r_da_nu_acceptata",
                               "p_scv",
                               "p_articol",
                               "p_cant_n",
                               "p_obs"};
const QStringList kLabelFields{"id", "articol", "cod_bare", "pret", "pret_cu_tva", "um"};
// Added to the estimate's header connection, which carries the document totals.
const QStringList kHeaderTotals{"val_mon_marfa", "val_mon_tva", "val_mon"};
const QStringList kVatFields{"proc_tva", "val_mon_marfa", "val_mon_tva"};

// Every connection of each shipped project with the fields the program hands it.
QMap<QString, QStringList> connectionsOf(const QString& file) {
    // The materials and labour connections get the line fields plus the line value, workshop and
    // team.
    const QStringList lineFields = kLineFields + QStringList{"valoare", "atelier", "echipa"};
    const QStringList listFields{"com_int", "scv", "lucrare_service", "obs"};
    // The file name chooses the set. Any other file, including the label projects, gets only the
    // label connection.
    if (file == "Rv_Deviz_Auto.rav")
        return {{"RvDSCList_Devauto", kLineFields + QStringList{"emitent", "echipa"} + kHeaderTotals},
                {"RvDSCMat", lineFields},
                {"RvDSCManop", lineFields},
                {"RvDSCTva_Deviz", kVatFields},
                {"RvDSCEu_Deviz", kCompanyFields},
                {"RvDSCEmitent_deviz", {"emitent", "ci_nume", "functie", "tel_mobil"}}};
    if (file == "Rv_List_com_int_service.rav")
        return {{"RvDSClist_com_int_service", kOrderFields},
                {"RvDSClist_com_int_service_neacceptate", listFields + QStringList{"da_nu_acceptata"}},
                {"RvDSCcisa_lucrare_solicitata", listFields},
                {"RvDSCcisa_lucrare_recomandata", listFields + QStringList{"da_nu_acceptata"}},
                {"RvDSCcisa_piese_client", {"com_int", "scv", "articol", "cant_n", "obs"}},
                {"RvDSCEu_com_int", kCompanyFields}};
    return {{"RvDSCEtichete", kLabelFields}};
}

// Decided by name alone. endsWith("scv") covers scv, s_scv, r_scv and p_scv. contains("cant")
// covers cant_timp, cant_n and p_cant_n. startsWith("val") covers valoare and the val_mon totals.
bool isNumberField(const QString& field) {
    return field == "km_bord" || field == "capacit_cil_cc" || field == "kw" || field.endsWith("scv") ||
           field.contains("cant") || field.startsWith("pret") || field.startsWith("val") || field == "id" ||
           field == "proc_tva";
}

// Every field gets a plausible value of its kind; the rows given override some of them.
QVariant sample(const QString& field, int row) {
    // Dates move forward one day per row, so rows stay distinct.
    if (field.startsWith("data") || field == "termen_final" || field == "an_incep_fab")
        return QDate(2024, 5, 10 + row);
    // Flags alternate by row: row 0 is true and row 1 is false. r_da_nu_acceptata does not start
    // with "da_nu", so it is named separately.
    if (field.startsWith("da_nu") || field == "r_da_nu_acceptata")
        return row % 2 == 0;
    // Numbers are the row number plus one, so row 0 gives 1.
    if (isNumberField(field))
        return row + 1;
    // Any other field gets its own name, a non-ASCII letter and the row number, e.g. "adresa ș1"
    // for row 0.
    return QString::fromUtf8("%1 ș%2").arg(field).arg(row + 1);
}

// The longest values a field takes: long names of several words and one long word, large numbers.
QVariant longSample(const QString& field, int row) {
    // The barcode field gets a fixed 13-digit value rather than long text.
    if (field == "cod_bare")
        return "5941234567899";
    // Eight integer digits plus decimals, which is the widest amount a cell must hold.
    if (isNumberField(field))
        return 12345678.91 + row;
    const QVariant short_ = sample(field, row);
    // Dates and flags from sample are kept as they are; only strings are lengthened.
    if (short_.typeId() != QMetaType::QString)
        return short_;
    // The lengthened text has several words to wrap and one long hyphenated word that cannot break
    // at a space.
    return QString::fromUtf8("%1 Rulment roată față SKF SKF-0381-DACIA-LOGAN-SANDERO (Dacia Logan/Sandero) "
                             "cu adaos de text lung pentru proba")
        .arg(short_.toString());
}

// Creates one row per map, with values in the order of fields. A field missing from a map takes
// sample(f, r), and map keys outside fields are ignored. An empty list therefore gives no rows,
// while {{}} gives one row made entirely of samples.
std::unique_ptr<MemoryTable> table(const QStringList& fields, const QList<QVariantMap>& rows) {
    auto t = std::make_unique<MemoryTable>(fields);
    for (int r = 0; r < rows.size(); ++r) {
        QVariantList values;
        for (const QString& f : fields)
            values << rows[r].value(f, sample(f, r));
        t->appendRow(values);
    }
    return t;
}

QString projectFile(const QString& name) {
    // If the variable is unset, QDir is built on an empty path, and the file is looked up relative
    // to the current directory.
    return QDir(qEnvironmentVariable("RUVAZUR_SOURCE_DIR")).filePath("reports/rpt_zelto/" + name);
}

} // namespace

// Every PDF of the run is written into m_dir, which removes them all when the test object is
// destroyed.
class ProjectsTest : public QObject {
    Q_OBJECT
private slots:
    void estimate_data();
    void estimate();
    void nothingIsCut_data();
    void nothingIsCut();
    void serviceOrder();
    void labels_data();
    void labels();

private:
    QTemporaryDir m_dir;
    // Owns every table for the whole run, across test functions, because connections receive only
    // raw pointers.
    std::vector<std::unique_ptr<MemoryTable>> m_tables;
    // Moving the unique_ptr keeps each table at the same address even when the vector reallocates.
    const RowSource* keep(std::unique_ptr<MemoryTable> t) {
        m_tables.push_back(std::move(t));
        return m_tables.back().get();
    }
};

void ProjectsTest::estimate_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<bool>("insurer");
    // An empty report name exports the project's default report. The insurer column tells whether
    // the "Asigurător" heading is expected.
    QTest::newRow("default") << "" << true;
    QTest::newRow("Report1") << "Report1" << true;
    QTest::newRow("Report2") << "Report2" << false;
}

void ProjectsTest::estimate() {
    QFETCH(QString, report);
    QFETCH(bool, insurer);
    ReportEngine engine(Project::load(projectFile("Rv_Deviz_Auto.rav")));
    const QMap<QString, QStringList> fields = connectionsOf("Rv_Deviz_Auto.rav");
    // The totals are the header's; the VAT comes per rate.
    const QVariantMap header{{"nr_doc", "DV-17"},
                             {"partener", QString::fromUtf8("Țurcanu Ștefan")},
                             {"val_mon_marfa", 800.5},
                             {"val_mon_tva", 144.11},
                             {"val_mon", 944.61}};
    // The header is the only row, so its document number, partner and totals appear once.
    engine.setConnection("RvDSCList_Devauto", keep(table(fields["RvDSCList_Devauto"], {header})));
    // The materials add up to 100 + 250.5 = 350.5, which is printed as "350,50".
    engine.setConnection("RvDSCMat",
                         keep(table(fields["RvDSCMat"], {{{"valoare", 100.0}}, {{"valoare", 250.5}}})));
    // Two teams make the report print a total per team. The labour adds up to 300 + 150 = 450, and
    // with the materials this gives the header's 800.5.
    engine.setConnection("RvDSCManop",
                         keep(table(fields["RvDSCManop"], {{{"valoare", 300.0}, {"echipa", "E1"}},
                                                           {{"valoare", 150.0}, {"echipa", "E2"}}})));
    // Two VAT rates, with bases 200 + 600.5 = 800.5 and VAT 18 + 126.11 = 144.11, matching the
    // header totals.
    engine.setConnection(
        "RvDSCTva_Deviz",
        keep(table(kVatFields, {{{"proc_tva", 9.0}, {"val_mon_marfa", 200.0}, {"val_mon_tva", 18.0}},
                                {{"proc_tva", 21.0}, {"val_mon_marfa", 600.5}, {"val_mon_tva", 126.11}}})));
    engine.setConnection("RvDSCEu_Deviz", keep(table(kCompanyFields, {{{"eu", "Service Auto SRL"}}})));
    // {{}} gives one row made entirely of sample values.
    engine.setConnection("RvDSCEmitent_deviz", keep(table(fields["RvDSCEmitent_deviz"], {{}})));
    const QString pdf = m_dir.filePath("deviz.pdf");
    // exportPdf returns the page count, which must be exactly one page here.
    QCOMPARE(engine.exportPdf(pdf, report), 1);
    // simplified collapses the layout's runs of spaces and newlines into single spaces, so each
    // expected phrase matches whatever the column spacing.
    const QString text = pdfprobe::pages(pdf).join('\n').simplified();
    for (const char* expected :
         {"DEVIZ AUTO", "Nr. DV-17 din 10.05.2024", "Țurcanu Ștefan", "Service Auto SRL",
          "Total materiale (fără TVA) 350,50", "Total echipa E2 150,00", "Total manoperă (fără TVA) 450,00",
          "Total fără TVA 800,50", "TVA 9% (bază 200,00) 18,00", "TVA 21% (bază 600,50) 126,11",
          "Total TVA 144,11", "TOTAL DE PLATĂ (cu TVA) 944,61", "Pagina 1 din 1"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The insurer heading is expected in the default report and Report1, and not in Report2.
    QCOMPARE(text.contains(QString::fromUtf8("Asigurător")), insurer);
}

// Every report of every shipped project, fed the longest values: no text runs over another or
// off the printable area, so none is cut at a cell's edge.
void ProjectsTest::nothingIsCut_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    // The rows come from each project's report list at run time, so every report in the four files
    // gets its own row.
    for (const char* file :
         {"Rv_Deviz_Auto.rav", "Rv_List_com_int_service.rav", "Rv_Etichete.rav", "Rv_Retail.rav"}) {
        for (const QString& name : Project::load(projectFile(file)).reportNames())
            QTest::addRow("%s %s", file, qPrintable(name)) << QString(file) << name;
    }
}

void ProjectsTest::nothingIsCut() {
    QFETCH(QString, file);
    QFETCH(QString, report);
    ReportEngine engine(Project::load(projectFile(file)));
    const QMap<QString, QStringList> connections = connectionsOf(file);
    for (auto c = connections.begin(); c != connections.end(); ++c) {
        auto t = std::make_unique<MemoryTable>(c.value());
        // Each connection gets three rows of the longest values.
        for (int row = 0; row < 3; ++row) {
            QVariantList values;
            for (const QString& f : c.value())
                values << longSample(f, row);
            t->appendRow(values);
        }
        engine.setConnection(c.key(), keep(std::move(t)));
    }
    const QString pdf = m_dir.filePath("long.pdf");
    // Long values may push the report onto more pages, so only at least one page is required.
    QVERIFY(engine.exportPdf(pdf, report) >= 1);
    const PageSetup& page = engine.project().report(report).page;
    const QRectF printable = QRectF(QPointF(0, 0), page.pageSize()).marginsRemoved(page.margins);
    const QList<pdfprobe::Word> words = pdfprobe::words(pdf);
    // Requiring more than 10 words keeps an empty or unreadable PDF from passing both loops below
    // with nothing checked.
    QVERIFY(words.size() > 10);
    for (const pdfprobe::Word& w : words)
        QVERIFY2(printable.adjusted(-0.1, -0.1, 0.1, 0.1).contains(w.mm), qPrintable(pdfprobe::describe(w)));
    const QStringList overlaps = pdfprobe::overlaps(words);
    // Only the first five overlaps are shown in the failure message.
    QVERIFY2(overlaps.isEmpty(), qPrintable(overlaps.mid(0, 5).join('\n')));
}

void ProjectsTest::serviceOrder() {
    ReportEngine engine(Project::load(projectFile("Rv_List_com_int_service.rav")));
    // The print list holds every order; the current one is the order of the three lists.
    const QVariantMap requested{{"com_int", "C-17"},
                                {"tip_inreg", "S"},
                                {"s_lucrare_service", "Revizie"},
                                {"r_lucrare_service", ""},
                                {"p_articol", ""}};
    const QVariantMap recommended{{"com_int", "C-17"},
                                  {"tip_inreg", "R"},
                                  {"s_lucrare_service", ""},
                                  {"r_lucrare_service", "Placute"},
                                  {"p_articol", ""}};
    const QVariantMap otherOrder{{"com_int", "C-18"}, {"tip_inreg", "S"}, {"s_lucrare_service", "Vopsire"}};
    // Two rows belong to order C-17 (a requested work and a recommended one) and one to C-18.
    // "Vopsire", which is only in the C-18 row, must not appear below.
    engine.setConnection("RvDSClist_com_int_service",
                         keep(table(kOrderFields, {requested, recommended, otherOrder})));
    const QStringList listFields{"com_int", "scv", "lucrare_service", "obs"};
    const QVariantMap current{{"com_int", "C-17"}};
    // "Discuri" is in the unaccepted list of C-17 and is checked in every report of the project.
    engine.setConnection("RvDSClist_com_int_service_neacceptate",
                         keep(table(listFields + QStringList{"da_nu_acceptata"},
                                    {{{"com_int", "C-17"}, {"lucrare_service", "Discuri"}}})));
    // current sets only the order code; the other fields are sampled.
    engine.setConnection("RvDSCcisa_lucrare_solicitata", keep(table(listFields, {current})));
    engine.setConnection("RvDSCcisa_lucrare_recomandata",
                         keep(table(listFields + QStringList{"da_nu_acceptata"}, {current})));
    engine.setConnection("RvDSCcisa_piese_client",
                         keep(table({"com_int", "scv", "articol", "cant_n", "obs"}, {current})));
    engine.setConnection("RvDSCEu_com_int", keep(table(kCompanyFields, {{}})));
    // Each report is exported to a file named after it, so the check below reads the report named
    // Comanda_Service.
    for (const QString& name : engine.project().reportNames()) {
        const QString pdf = m_dir.filePath(name + ".pdf");
        QVERIFY(engine.exportPdf(pdf, name) >= 1);
        const QString text = pdfprobe::pages(pdf).join('\n');
        QVERIFY2(text.contains("Discuri") && text.contains(QString::fromUtf8("Semnătura client")),
                 qPrintable(name));
    }
    const QString text = pdfprobe::pages(m_dir.filePath("Comanda_Service.pdf")).join('\n');
    for (const char* expected :
         {"COMANDĂ DE LUCRU / FIȘĂ DE RECEPȚIE", "LUCRĂRI SOLICITATE DE CLIENT", "Revizie",
          "LUCRĂRI RECOMANDATE DE SERVICE", "Placute", "Comanda de lucru nr. C-17"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    // The other order's requested work must not appear, so the lists show only the current order.
    QVERIFY(!text.contains("Vopsire"));
}

void ProjectsTest::labels_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("size");
    // The label reports print one page per row, so three rows give 3 pages. The list report fits
    // all rows on one 210 x 297 mm page.
    QTest::newRow("retail barcode") << "Rv_Retail.rav"
                                    << "Cod_Bare" << 3 << "50 x 30";
    QTest::newRow("retail shelf label") << "Rv_Retail.rav"
                                        << "Eticheta" << 3 << "70 x 40";
    QTest::newRow("labels shelf label") << "Rv_Etichete.rav"
                                        << "Eticheta" << 3 << "70 x 40";
    QTest::newRow("labels barcode list") << "Rv_Etichete.rav"
                                         << "CodBareLista" << 1 << "210 x 297";
}

void ProjectsTest::labels() {
    QFETCH(QString, file);
    QFETCH(QString, report);
    QFETCH(int, pages);
    QFETCH(QString, size);
    ReportEngine engine(Project::load(projectFile(file)));
    // One valid EAN-13, one that is not (drawn as Code 128), one without a barcode.
    engine.setConnection(
        "RvDSCEtichete",
        keep(table(kLabelFields, {{{"articol", QString::fromUtf8("Ulei motor 5W30 ștandard")},
                                   {"cod_bare", "5941234567899"},
                                   {"pret_cu_tva", 121.0}},
                                  {{"cod_bare", "ART-77"}},
                                  {{"cod_bare", ""}}})));
    const QString pdf = m_dir.filePath("labels.pdf");
    // The page count returned by the export must equal the expected count.
    QCOMPARE(engine.exportPdf(pdf, report), pages);
    // Compared as the rounded "width x height" string in millimetres.
    QCOMPARE(pdfprobe::pageSizeMm(pdf), size);
    const QString text = pdfprobe::pages(pdf).join('\n');
    QVERIFY(text.contains(QString::fromUtf8("Ulei motor 5W30 ștandard")));
    QVERIFY(text.contains("121,00"));
    QVERIFY(text.contains("ART-77"));
    // A scanner reads the printed codes at a label printer's low resolution too.
    for (const int dpi : {150, 300}) {
        QStringList read;
        for (const QImage& page : pdfprobe::rasterise(pdf, dpi))
            read << pdfprobe::barcodes(page);
        // The third row has an empty code, so only two symbols are found, in page order: the
        // EAN-13 from the first row, then the Code 128 drawn for "ART-77".
        QCOMPARE(read, (QStringList{"EAN-13:5941234567899", "Code128:ART-77"}));
    }
}

QTEST_MAIN(ProjectsTest)
#include "ProjectsTest.moc"
