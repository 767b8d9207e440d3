// The article editor against the real database: recalculation as the user leaves fields, the
// saving rule and defaults, barcode, copy, catalogue, the price-policy right, colour, picture,
// labels and satellites.
#define ZX_USE_UTF8
#include "ArticleFixture.h"
#include "articles/editor/ArticleLabels.h"
#include "articles/editor/TfrmArticolForma.h"
#include "core/report/LocalReport.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/RecordNavigator.h"
#include "report/Barcode.h"
#include "report/PdfProbe.h"
#include "report/ReportEngine.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <ZXing/ReadBarcode.h>

using articles::TfrmArticolForma;
using platform::Dataset;
using platform::RecordNavigator;

namespace {

// Test SQL pastes these names straight into quoted literals, so they must hold no single quote;
// each is an article expected to exist in the fixture's database.
const QString kFilter = "Filtru ulei Bosch BSH-0011 (Dacia Logan/Sandero)";     // lei, 29.30 + 35 %
const QString kEuroFilter = "Filtru aer Mann-Filter MNF-0023 (VW Golf/Passat)"; // 8.50 EUR at 5.085

// Returns null when the column's widget is missing or is not a QLineEdit, since qobject_cast
// yields nullptr on a type mismatch.
QLineEdit* lineEdit(TfrmArticolForma* form, const QString& column) {
    return qobject_cast<QLineEdit*>(form->field(column));
}

// Types into a field as a user does and leaves it.
void type(TfrmArticolForma* form, const QString& column, const QString& text) {
    QLineEdit* e = lineEdit(form, column);
    // A failed QVERIFY2 here only returns from this helper; the calling test records the failure
    // but runs on.
    QVERIFY2(e, qPrintable(column));
    // Selecting first makes the typed keys replace the current text instead of adding to it.
    e->selectAll();
    QTest::keyClicks(e, text);
    // Key clicks alone never move focus away, so the signal is emitted by hand; the editor's
    // recalculation hangs on it, as the browsing test shows by emitting it with nothing typed.
    emit e->editingFinished();
}

// The caption must match exactly, mnemonic ampersand and trailing blanks included, as in "&Calcul"
// and "Genereaza ".
void press(TfrmArticolForma* form, const QString& caption) {
    QPushButton* b = form->button(caption);
    QVERIFY2(b, qPrintable(caption));
    b->click();
}

// Returns an empty string when no EAN-13 symbol is found; no other barcode format is searched.
QString decodeBarcode(const QImage& page) {
    // Converting to 8-bit grayscale makes each pixel one byte, the layout ZXing's Lum format
    // expects.
    const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
    // The stride is passed separately because Qt pads each scan line to a multiple of four bytes,
    // so width alone would skew every row after the first.
    const ZXing::ImageView view(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                                int(gray.bytesPerLine()));
    const ZXing::Result r =
        ZXing::ReadBarcode(view, ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::EAN13));
    return r.isValid() ? QString::fromStdString(r.text()) : QString();
}

} // namespace

// Every slot runs against a fresh fixture built in init, so changes one test makes to the database
// or the session never reach the next.
class ArticleEditorTest : public QObject {
    Q_OBJECT
private slots:
    void init() { fx = std::make_unique<test::ArticleFixture>(); }
    void cleanup() {
        // The label tests install report hooks that capture locals and the fixture by reference;
        // clearing the hook before dropping the fixture keeps a later print from calling into
        // freed objects.
        core::setReportOutput({});
        fx.reset();
    }

    void salePriceFollowsTheMarkupAndIsSaved();
    void fieldsLeftWhileBrowsingChangeNothing();
    void pricesTypedTheRomanianWay();
    void currencySalePriceGivesBackPriceAndLeiPrice();
    void calcul_data();
    void calcul();
    void savingRuleAndNewArticleDefaults();
    void barcode_data();
    void barcode();
    void copyKeepsInsertUntilRenamedAndTakesAnimalDetails();
    void cancelledCopyTakesNoAnimalDetails();
    void withoutThePriceRightPricesAreHiddenButKept();
    void withoutTheArticleRightNothingChanges();
    void colourSwatch();
    void pictureFromTheWorkingFolder();
    void barcodeLabelPrint();
    void shelfLabelPrintDrawsTheBarcode();
    void labelPrintRefusesACountThatIsNotANumber();
    void serviceLabelNeedsOneTemplate();
    void catalogueImportOnlyOnOk();
    void satelliteSavesFirst();
    void closingWhileEditingIsRefused();

private:
    // Held by pointer so a test can reset it and build one for another user (JOHN, MIHAI, ZELTO)
    // with different rights.
    std::unique_ptr<test::ArticleFixture> fx;
};

void ArticleEditorTest::salePriceFollowsTheMarkupAndIsSaved() {
    TfrmArticolForma* form = fx->edit(kFilter);
    Dataset* ds = form->dsArticol();
    // 29.30 × 1.50 = 43.95; the field shows it with a decimal comma while the dataset holds the
    // number.
    type(form, "proc_adaos", "50");
    // Typing alone is enough to switch the record from Browse to Edit.
    QCOMPARE(ds->state(), platform::DatasetState::Edit);
    QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 43.95); // 29.30 + 50 %
    QCOMPARE(lineEdit(form, "pret_vanz_lei")->text(), "43,95");
    form->navigator()->press(RecordNavigator::Post);
    // No message of any kind may appear on posting.
    QCOMPARE(fx->ui->texts(), QStringList());
    QCOMPARE(fx->scalar("select pret_vanz_lei from articol where articol = '" + kFilter + "'").toDouble(),
             43.95);
    // Posting a changed sale price also writes a row to the price-change journal.
    QCOMPARE(fx->scalar("select pret_vanz_lei from jurnal_modif_preturi where articol = '" + kFilter + "'")
                 .toDouble(),
             43.95);

    // The sale price typed: the price before markup goes back by the markup taken off it.
    type(form, "pret_vanz_lei", "60");
    // With markup 50 the result is 60 × (1 − 0.50) = 30, not 60 / 1.5 = 40.
    QCOMPARE(ds->value("pret_fara_adaos_lei").toDouble(), 30.0);
}

void ArticleEditorTest::fieldsLeftWhileBrowsingChangeNothing() {
    // The stored price of 1 disagrees with the purchase price and markup, so any recalculation
    // would overwrite it.
    fx->db.exec("update articol set pret_vanz_lei = 1 where articol = '" + kFilter + "'");
    TfrmArticolForma* form = fx->edit(kFilter);
    // Leaving each price field without typing, while the record is still in Browse, must neither
    // start an edit nor recalculate.
    for (const char* column : {"proc_adaos", "pret_vanz_lei", "rotunjire_lei", "curs_de_schimb"})
        emit lineEdit(form, column)->editingFinished();
    QCOMPARE(form->dsArticol()->state(), platform::DatasetState::Browse);
    QCOMPARE(form->dsArticol()->value("pret_vanz_lei").toDouble(), 1.0);
}

// "12,5" is twelve and a half; a word is refused and nothing of it reaches the database.
void ArticleEditorTest::pricesTypedTheRomanianWay() {
    TfrmArticolForma* form = fx->edit(kFilter);
    Dataset* ds = form->dsArticol();
    // A decimal comma is read as the decimal point.
    type(form, "proc_adaos", "12,5");
    QCOMPARE(ds->value("proc_adaos").toDouble(), 12.5);
    // 29.30 × 1.125 = 32.9625, rounded to 32.96.
    QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 32.96); // 29.30 + 12.5 %
    QCOMPARE(fx->ui->texts(), QStringList());
    // A word in a numeric field gives exactly one message, warning or error, and leaves the last
    // good value in place.
    type(form, "pret_vanz_lei", "doi lei");
    QCOMPARE(fx->ui->texts("warning").size() + fx->ui->texts("error").size(), 1);
    QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 32.96);
    form->navigator()->press(RecordNavigator::Post);
    // After posting, the database holds 39.56, the 35 % price (29.30 × 1.35 = 39.555), not the
    // 32.96 shown before the word was typed.
    QCOMPARE(fx->scalar("select pret_vanz_lei from articol where articol = '" + kFilter + "'").toDouble(),
             39.56);
}

void ArticleEditorTest::currencySalePriceGivesBackPriceAndLeiPrice() {
    TfrmArticolForma* form = fx->edit(kEuroFilter);
    type(form, "proc_adaos", "20");
    // A rate typed with a decimal point is accepted as well.
    type(form, "curs_de_schimb", "4.9");
    type(form, "pret_vanz_mon", "100");
    Dataset* ds = form->dsArticol();
    // 100 × (1 − 0.20) = 80 in currency, and 100 × 4.9 = 490 lei.
    QCOMPARE(ds->value("pret_fara_adaos_mon").toDouble(), 80.0);
    QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 490.0);
}

void ArticleEditorTest::calcul_data() {
    QTest::addColumn<QString>("article");
    QTest::addColumn<QString>("update");
    // A null column turns into an empty string when joined, so "41.02||29.3|2" means no currency
    // sale price.
    QTest::addColumn<QString>("expected"); // pret_vanz_lei|pret_vanz_mon|pret_intrare_lei|rotunjire_mon
    QTest::addColumn<QString>("message");
    // 29.3 × 1.40 = 41.02; the rounding is nulled first to show that the calculation sets it back
    // to 2.
    QTest::newRow("lei article: purchase price and markup")
        << kFilter << "rotunjire_lei = null, proc_adaos = 40"
        << "41.02||29.3|2"
        << "";
    // The lei purchase price is 10 × 5 = 50.
    QTest::newRow("currency purchase price at the rate")
        << kEuroFilter << "pret_intrare_mon = 10, curs_de_schimb = 5"
        << "58.32|13.5|50|2"
        << "";
    // A rate on an article without currency prices stops the calculation, and the lei price keeps
    // its stored 39.56.
    QTest::newRow("a rate without currency prices stops")
        << kFilter << "curs_de_schimb = 5, pret_vanz_mon = null, rotunjire_mon = null"
        << "39.56||29.3|2"
        << "Calculul nu se poate face";
}

void ArticleEditorTest::calcul() {
    QFETCH(QString, article);
    QFETCH(QString, update);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    // Each row's update is raw SQL applied before the editor opens, so the form loads the changed
    // record.
    fx->db.exec("update articol set " + update + " where articol = '" + article + "'");
    TfrmArticolForma* form = fx->edit(article);
    Dataset* ds = form->dsArticol();
    press(form, "&Calcul");
    // Even when the calculation stops, the record is left in Edit.
    QCOMPARE(ds->state(), platform::DatasetState::Edit);
    const QStringList values{ds->value("pret_vanz_lei").toString(), ds->value("pret_vanz_mon").toString(),
                             ds->value("pret_intrare_lei").toString(), ds->value("rotunjire_mon").toString()};
    QCOMPARE(values.join('|'), expected);
    // Every row ends with lei rounding 2, including the row where it was nulled.
    QCOMPARE(ds->value("rotunjire_lei").toInt(), 2);
    if (message.isEmpty()) {
        QCOMPARE(fx->ui->texts(), QStringList());
        // The price date moves to today only when the calculation completes; a stopped one leaves
        // it alone.
        QCOMPARE(ds->value("data_pret").toDate(), fx->ui->today());
    } else {
        QVERIFY(fx->ui->lastText().startsWith(message));
        QVERIFY(ds->value("data_pret").toDate() != fx->ui->today());
    }
}

// A blank barcode is saved as NULL and the saving issuer is recorded; a new article made in the
// editor leaves "finished product" to the database, the grid editor sets it.
void ArticleEditorTest::savingRuleAndNewArticleDefaults() {
    // The default fixture is dropped before the JOHN one is built, so two never exist at once.
    fx.reset();
    fx = std::make_unique<test::ArticleFixture>("JOHN");
    TfrmArticolForma* form = fx->edit(kFilter);
    // A value of only blanks must be stored as NULL, not as spaces.
    type(form, "cod_bare", "   ");
    form->navigator()->press(RecordNavigator::Post);
    // coalesce is needed because in PostgreSQL concatenating a NULL makes the whole string NULL.
    QCOMPARE(fx->scalar("select coalesce(cod_bare, 'NULL') || ' ' || emitent from articol where articol = '" +
                        kFilter + "'")
                 .toString(),
             "NULL JOHN");

    // The new record starts with the session's issuer, the current time, stockable and
    // serial-number flags set, and "finished product" still null.
    form->navigator()->press(RecordNavigator::Insert);
    Dataset* ds = form->dsArticol();
    QCOMPARE(ds->value("emitent").toString(), "JOHN");
    QCOMPARE(ds->value("data_ins").toDateTime(), fx->ui->now());
    QVERIFY(ds->value("da_nu_stocabil").toBool() && ds->value("da_nu_serial_no").toBool());
    QVERIFY(ds->isNull("da_nu_produs_finit"));
    type(form, "articol", "Articol nou din editor");
    type(form, "um", "buc");
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fx->ui->texts(), QStringList());

    // The grid editor is looked up by registered window name and fed an empty article parameter
    // before a row is appended.
    auto* grid = platform::windows().get<platform::ListWindow>("TfrmArticolUpdate");
    grid->dataset()->setParam("pArticol", QString());
    grid->show();
    QVERIFY(grid->dataset()->append());
    grid->dataset()->setValue("articol", "Articol nou din grila");
    grid->dataset()->setValue("um", "buc");
    grid->dataset()->setValue("cod_bare", " ");
    QVERIFY(grid->dataset()->post());
    // Ordered by name, the editor's row comes before the grid's; booleans print as true/false, so
    // the grid sets finished product and the cash-purchase flag while the editor's row gets false
    // from the database.
    QCOMPARE(
        fx->scalar(
              "select string_agg(articol || ':' || da_nu_produs_finit || ':' || apare_cump_casa || ':' || "
              "emitent || ':' || coalesce(cod_bare, 'NULL'), ', ' order by articol) from articol "
              "where articol like 'Articol nou%'")
            .toString(),
        "Articol nou din editor:false:false:JOHN:NULL, Articol nou din grila:true:true:JOHN:NULL");
    // Without a layout of the issuer the grid editor keeps its columns and says so.
    QVERIFY(fx->ui->texts("warning").contains("Nu aveti creat Style implicit la ArticolUpdate!"));
}

// The "before" text goes into SQL as it stands, so strings carry their own quotes and null is the
// bare keyword.
void ArticleEditorTest::barcode_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("generated");
    QTest::newRow("no barcode") << "null" << true;
    QTest::newRow("blanks only") << "'   '" << true;
    QTest::newRow("a barcode already") << "'5941234567890'" << false;
}

void ArticleEditorTest::barcode() {
    QFETCH(QString, before);
    QFETCH(bool, generated);
    fx->db.exec("update articol set cod_bare = " + before + " where articol = '" + kFilter + "'");
    TfrmArticolForma* form = fx->edit(kFilter);
    press(form, "Genereaza ");
    Dataset* ds = form->dsArticol();
    // An existing barcode is kept: the button only warns and the record stays in Browse.
    if (!generated) {
        QCOMPARE(fx->ui->lastText(), "Exista deja un cod de bare pentru acest articol!");
        QCOMPARE(ds->state(), platform::DatasetState::Browse);
        return;
    }
    const QString code = ds->value("cod_bare").toString();
    // The generated code keeps the 594123 prefix and a valid EAN-13 check digit.
    QVERIFY2(code.startsWith("594123") && report::isValidEan13(code), qPrintable(code));
    // Each generation advances the counter in table eu; one press takes it from its starting value
    // to 1.
    QCOMPARE(fx->scalar("select contor_cod_bare from eu").toInt(), 1);
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fx->scalar("select cod_bare from articol where articol = '" + kFilter + "'").toString(), code);
}

void ArticleEditorTest::copyKeepsInsertUntilRenamedAndTakesAnimalDetails() {
    // The source article gets animal details with an exit date and exit type, to show which
    // columns a copy takes.
    fx->db.exec("insert into articol_detalii_animale (articol, sex, categorie, magazie_sursa, data_nastere, "
                "data_iesire, tip_ies_mif, explicatie) values ('" +
                kFilter + "', 'F', 'Bovine', 'M1', '2024-03-01', '2025-01-01', 'Vanzare', 'Test')");
    TfrmArticolForma* form = fx->edit(kFilter);
    Dataset* ds = form->dsArticol();
    press(form, "Copiere");
    QCOMPARE(fx->ui->lastText(), "Articol copiat! Schimbati denumirea!");
    QCOMPARE(ds->state(), platform::DatasetState::Insert);
    // The copy keeps the name and prices but clears cod_art, and gets a new insert time.
    QCOMPARE(ds->value("articol").toString(), kFilter);
    QVERIFY(ds->isNull("cod_art"));
    QCOMPARE(ds->value("pret_vanz_lei").toDouble(), 39.56);
    QCOMPARE(ds->value("data_ins").toDateTime(), fx->ui->now());

    // Saved under the same name: the database refuses and the copy stays as typed.
    fx->ui->clear();
    // Posting under the same name breaks the articol_pkey key; the error is shown and the record
    // stays in Insert for renaming.
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY(fx->ui->lastText().contains("articol_pkey"));
    QCOMPARE(ds->state(), platform::DatasetState::Insert);

    type(form, "articol", "Filtru ulei Bosch copie");
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(ds->state(), platform::DatasetState::Browse);
    // A row comparison with "is not distinct from" treats NULLs as equal, so the copy must match
    // the source and have a null cod_art.
    QCOMPARE(
        fx->scalar(
              "select (a.um, a.grupa_articol, a.producator, a.pret_vanz_lei, a.proc_adaos, a.cod_art) "
              "is not distinct from (b.um, b.grupa_articol, b.producator, b.pret_vanz_lei, b.proc_adaos, "
              "null::varchar) from articol a, articol b where a.articol = 'Filtru ulei Bosch copie' "
              "and b.articol = '" +
              kFilter + "'")
            .toBool(),
        true);
    // The copied details keep sex, category, source store, birth date and explanation; exit date
    // and exit type come out null, shown as "-".
    QCOMPARE(
        fx->scalar(
              "select sex || categorie || magazie_sursa || data_nastere || explicatie || "
              "coalesce(data_iesire::text, '-') || coalesce(tip_ies_mif, '-') from articol_detalii_animale "
              "where articol = 'Filtru ulei Bosch copie'")
            .toString(),
        "FBovineM12024-03-01Test--");
    // The refreshed editor keeps the copy, and later saves copy nothing again.
    QCOMPARE(ds->value("articol").toString(), "Filtru ulei Bosch copie");
    type(form, "detaliu_articol", "Copie");
    form->navigator()->press(RecordNavigator::Post);
    // The count is still the single key error from before; this later save adds no new error.
    QCOMPARE(fx->ui->texts("error").size(), 1);
}

void ArticleEditorTest::cancelledCopyTakesNoAnimalDetails() {
    fx->db.exec("insert into articol_detalii_animale (articol, sex, categorie) values ('" + kFilter +
                "', 'M', 'Ovine')");
    TfrmArticolForma* form = fx->edit(kFilter);
    press(form, "Copiere");
    form->navigator()->press(RecordNavigator::Cancel);
    form->navigator()->press(RecordNavigator::Insert);
    type(form, "articol", "Articol fara animale");
    type(form, "um", "buc");
    form->navigator()->press(RecordNavigator::Post);
    // Only the source's own details row remains: a cancelled copy leaves nothing behind for the
    // next insert.
    QCOMPARE(fx->scalar("select count(*) from articol_detalii_animale").toInt(), 1);
}

void ArticleEditorTest::withoutThePriceRightPricesAreHiddenButKept() {
    fx.reset();
    fx = std::make_unique<test::ArticleFixture>("JOHN"); // may add articles, no price-policy right
    fx->db.exec("update articol set stoc_min = 5, stoc_max = 50 where articol = '" + kEuroFilter + "'");
    // Casting the whole row to text compares every price and stock column in one value.
    const QString prices =
        "select (pret_intrare_lei, pret_intrare_mon, pret_fara_adaos_lei, proc_adaos, pret_vanz_lei, "
        "pret_vanz_mon, curs_de_schimb, stoc_min, stoc_max)::text from articol where articol = '" +
        kEuroFilter + "'";
    const QString before = fx->scalar(prices).toString();
    TfrmArticolForma* form = fx->edit(kEuroFilter);
    // Without the price-policy right the price group and stock limits are hidden, while cod_art
    // stays visible.
    QVERIFY(!form->pricesGroup()->isVisibleTo(form));
    QVERIFY(!form->field("stoc_min")->isVisibleTo(form));
    QVERIFY(form->field("cod_art")->isVisibleTo(form));
    type(form, "detaliu_articol", "Vazut fara preturi");
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fx->ui->texts(), QStringList());
    QCOMPARE(
        fx->scalar("select detaliu_articol from articol where articol = '" + kEuroFilter + "'").toString(),
        "Vazut fara preturi");
    // Saving another field leaves every hidden price and stock value as it was.
    QCOMPARE(fx->scalar(prices).toString(), before);

    fx.reset();
    // ZELTO holds the price right, so the same article shows both.
    fx = std::make_unique<test::ArticleFixture>("ZELTO");
    form = fx->edit(kEuroFilter);
    QVERIFY(form->pricesGroup()->isVisibleTo(form));
    QVERIFY(form->field("stoc_min")->isVisibleTo(form));
}

void ArticleEditorTest::withoutTheArticleRightNothingChanges() {
    fx.reset();
    fx = std::make_unique<test::ArticleFixture>("MIHAI");
    TfrmArticolForma* form = fx->edit(kFilter);
    // Without the article right the name is read-only, edit() returns false, Insert is disabled
    // and Copiere does nothing.
    QVERIFY(lineEdit(form, "articol")->isReadOnly());
    QVERIFY(!form->dsArticol()->edit());
    QVERIFY(!form->navigator()->button(RecordNavigator::Insert)->isEnabled());
    press(form, "Copiere");
    QCOMPARE(form->dsArticol()->state(), platform::DatasetState::Browse);
}

void ArticleEditorTest::colourSwatch() {
    TfrmArticolForma* form = fx->edit(kFilter);
    // The swatch starts in the form's own window colour.
    const QColor face = form->palette().color(QPalette::Window);
    QCOMPARE(form->colourSwatch()->palette().color(QPalette::Window), face);
    type(form, "cod_culoare", "FF8000");
    // Hex "FF8000" gives red 255, green 128, blue 0.
    QCOMPARE(form->colourSwatch()->palette().color(QPalette::Window), QColor(255, 128, 0));
    QCOMPARE(fx->ui->texts(), QStringList());
    type(form, "cod_culoare", "12XY56");
    // A code that is not hex is kept in the dataset and saved as typed; only the swatch falls back
    // and one error names the text.
    QCOMPARE(form->dsArticol()->value("cod_culoare").toString(), "12XY56");
    QCOMPARE(form->colourSwatch()->palette().color(QPalette::Window), face);
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY(fx->ui->lastText().contains("12XY56"));
    form->navigator()->press(RecordNavigator::Post);
    QCOMPARE(fx->scalar("select cod_culoare from articol where articol = '" + kFilter + "'").toString(),
             "12XY56");
}

void ArticleEditorTest::pictureFromTheWorkingFolder() {
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // Pictures are read relative to the working folder, so it is pointed at a temporary folder
    // holding ZELTO_JPG.
    QDir::setCurrent(dir.path());
    QDir().mkdir("ZELTO_JPG");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save("ZELTO_JPG/FILTRU1.JPG", "JPEG"));
    QFile broken("ZELTO_JPG/STRICAT.JPG");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    TfrmArticolForma* form = fx->edit(kFilter);
    // Three cases: no file, a file that is not an image, and a real JPEG; only the last shows a
    // pixmap, and none raises a message.
    for (const auto& [code, shown] :
         QList<QPair<QString, bool>>{{"LIPSA", false}, {"STRICAT", false}, {"FILTRU1", true}}) {
        // Clearing first stops a pixmap left from the previous case from passing the next one.
        form->picture()->clear();
        type(form, "cod_imagine", code);
        press(form, "Afiseaza");
        // The picture widget is shown even when nothing could be loaded.
        QVERIFY(form->picture()->isVisibleTo(form));
        QCOMPARE(!form->picture()->pixmap().isNull(), shown);
    }
    QCOMPARE(fx->ui->texts(), QStringList());
    // A click on the picture hides it again.
    QTest::mouseClick(form->picture(), Qt::LeftButton);
    QVERIFY(!form->picture()->isVisibleTo(form));
    QDir::setCurrent(previous);
}

// The one active "COD_B" template of the demo names the report; the label table holds as many
// rows as copies asked for, priced with VAT.
void ArticleEditorTest::barcodeLabelPrint() {
    fx->db.exec("update articol set cod_bare = '5940000000011' where articol = '" + kFilter + "'");
    QString printed;
    int rows = 0;
    // The hook records the report name and the label table's row count at the moment of printing.
    core::setReportOutput([&](const report::ReportEngine&, const QString& name) {
        printed = name;
        rows = fx->editor()->labels().table().rowCount();
    });
    TfrmArticolForma* form = fx->edit(kFilter);
    // The queued answer is taken by the copy-count prompt.
    fx->ui->inputAnswers << QString("3");
    press(form, "Print Cod_bare");
    QCOMPARE(fx->ui->texts("error"), QStringList());
    QCOMPARE(printed, "CodBareLista");
    QCOMPARE(rows, 3);
    const report::MemoryTable& table = form->labels().table();
    // Row ids start at 1, so row index 2 has id 3.
    QCOMPARE(table.value(2, "id").toInt(), 3);
    QCOMPARE(table.value(0, "cod_bare").toString(), "5940000000011");
    // VAT at 21 %: 39.56 × 1.21 = 47.8676; QCOMPARE on doubles compares fuzzily.
    QCOMPARE(table.value(0, "pret_cu_tva").toDouble(), 39.56 * 1.21);

    // Without a template the project's "Cod_Bare" prints.
    fx->db.exec("update raport_tipizate set discontinued = true where tipizat = 'COD_B'");
    fx->ui->inputAnswers << QString("1");
    press(form, "Print Cod_bare");
    QCOMPARE(printed, "Cod_Bare");
    QCOMPARE(rows, 1);
}

void ArticleEditorTest::shelfLabelPrintDrawsTheBarcode() {
    fx->db.exec("update articol set cod_bare = '5941230000017' where articol = '" + kFilter + "'");
    QList<QImage> pages;
    core::setReportOutput([&](const report::ReportEngine& engine, const QString& name) {
        // A failing QCOMPARE inside the hook only returns from the lambda.
        QCOMPARE(name, "Eticheta");
        // Rendering at 300 dpi gives one page per copy asked, here 2, sharp enough for the
        // decoder.
        pages = engine.renderImages(name, 300);
    });
    TfrmArticolForma* form = fx->edit(kFilter);
    fx->ui->inputAnswers << QString("2");
    press(form, "Print Eticheta");
    QCOMPARE(pages.size(), 2);
    QCOMPARE(decodeBarcode(pages.first()), "5941230000017");
    const report::MemoryTable& table = form->labels().table();
    QCOMPARE(table.value(1, "pret").toDouble(), 39.56);
    QCOMPARE(table.value(1, "um").toString(), "buc");
}

void ArticleEditorTest::labelPrintRefusesACountThatIsNotANumber() {
    bool printed = false;
    core::setReportOutput([&](const report::ReportEngine&, const QString&) { printed = true; });
    TfrmArticolForma* form = fx->edit(kFilter);
    // "doua" is refused with an error naming it, and nothing prints.
    fx->ui->inputAnswers << QString("doua");
    press(form, "Print Eticheta");
    QVERIFY(!printed);
    QVERIFY(fx->ui->lastText().contains("doua"));
    // No answer is queued, so the second prompt counts as cancelled.
    press(form, "Print Eticheta"); // cancelled input: nothing, without a word
    QVERIFY(!printed);
    QCOMPARE(fx->ui->texts("error").size(), 1);
    // The copy-count prompt was shown both times.
    QCOMPARE(fx->ui->texts("input"), (QStringList{"Numar Perechi ?", "Numar Perechi ?"}));
}

void ArticleEditorTest::serviceLabelNeedsOneTemplate() {
    // With EtichetaArt discontinued no active template is left, so the error is raised and nothing
    // is started through the shell.
    fx->db.exec("update raport_tipizate set discontinued = true where tipizat = 'EtichetaArt'");
    TfrmArticolForma* form = fx->edit(kFilter);
    press(form, "PrintCodB");
    QCOMPARE(fx->ui->texts("error"),
             QStringList{
                 "In tabela raport_tipizate trebuie sa aveti un singur raport activ cu numele EtichetaArt"});
    QCOMPARE(fx->ui->shellCalls.size(), 0);
}

void ArticleEditorTest::catalogueImportOnlyOnOk() {
    TfrmArticolForma* form = fx->edit(kFilter);
    // The handler stands in for the modal catalogue window: it moves to the row and returns the
    // dialog result.
    fx->ui->onModal("TfrmCatalog_pret_furn", [](QDialog* w) {
        auto* list = static_cast<platform::ListWindow*>(w);
        list->dataset()->locate({{"cod_art", "AM-00003"}});
        return int(QDialog::Rejected);
    });
    press(form, "Preluare din catalog");
    // A rejected window imports nothing even with a row chosen.
    QCOMPARE(fx->scalar("select count(*) from articol where cod_art = 'AM-00003'").toInt(), 0);

    fx->ui->onModal("TfrmCatalog_pret_furn", [](QDialog* w) {
        auto* list = static_cast<platform::ListWindow*>(w);
        list->dataset()->locate({{"cod_art", "AM-00003"}});
        return int(QDialog::Accepted);
    });
    press(form, "Preluare din catalog");
    QCOMPARE(fx->ui->lastText(), "Articolul a fost preluat cu succes!");
    QCOMPARE(fx->scalar("select count(*) from articol where cod_art = 'AM-00003'").toInt(), 1);
    // Taken a second time, the database refuses with its own words.
    press(form, "Preluare din catalog");
    QCOMPARE(fx->ui->texts("error").size(), 1);
    QVERIFY(fx->ui->lastText().contains("already exists"));
}

void ArticleEditorTest::satelliteSavesFirst() {
    TfrmArticolForma* form = fx->edit(kEuroFilter);
    // Both satellite buttons are visible for this article.
    QVERIFY(form->button("Limba")->isVisibleTo(form));
    QVERIFY(form->button("PretLaFurnizor")->isVisibleTo(form));
    type(form, "detaliu_articol", "Salvat inainte");
    QStringList suppliers;
    fx->ui->onModal("TfrmArticolPretLaFurn", [&](QDialog* w) {
        platform::Dataset* rows = static_cast<platform::ListWindow*>(w)->dataset();
        suppliers = test::names(*rows, "partener");
        return int(QDialog::Rejected);
    });
    // The pending edit is written to the database before the supplier window opens, and that
    // window lists only the article's own supplier.
    press(form, "PretLaFurnizor");
    QCOMPARE(
        fx->scalar("select detaliu_articol from articol where articol = '" + kEuroFilter + "'").toString(),
        "Salvat inainte");
    QCOMPARE(suppliers, QStringList{"Autoteile Müller GmbH"});
}

void ArticleEditorTest::closingWhileEditingIsRefused() {
    TfrmArticolForma* form = fx->edit(kFilter);
    type(form, "detaliu_articol", "x");
    // Closing with an unsaved edit is refused: the form stays open and asks for Commit or
    // RollBack.
    form->close();
    QVERIFY(form->isVisible());
    QCOMPARE(fx->ui->lastText(), "Apasati Commit sau RollBack..");
}

// The moc include is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(ArticleEditorTest)
#include "ArticleEditorTest.moc"
