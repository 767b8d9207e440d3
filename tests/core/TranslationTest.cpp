/*
 * Tests caption translation with TTraducere. It covers the lookup rules on a fixed dictionary,
 * which texts of a built window are translated and which are left alone as data, translation on
 * window activation with the dictionary read from the database, and that an empty interface
 * language reads nothing. Dictionary entries are language, key and translation. The window test
 * calls translate twice to show that each call starts from the texts on screen at that moment, so
 * a translation can itself be translated again.
 */
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "core/translation/TTraducere.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DatasetModel.h"
#include "platform/widgets/DbWidgets.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace core;
using Entry = TTraducere::Entry;

class TranslationTest : public QObject {
    Q_OBJECT
private slots:
    // The caption is trimmed and matched without regard to case against the lowercase keys, while
    // the language must match exactly, so "en" finds nothing. When two rows share a key the first
    // one wins. An unknown caption comes back unchanged. An empty caption stays empty unless the
    // language has an entry under the empty key.
    void lookupRules_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trimmed, any case") << "  SalVeaza "
                                           << "EN"
                                           << "Save";
        QTest::newRow("language compared exactly") << "Salveaza"
                                                   << "en"
                                                   << "Salveaza";
        QTest::newRow("first row wins") << "Query"
                                        << "EN"
                                        << "Refresh";
        QTest::newRow("unknown caption stays") << "Altceva"
                                               << "EN"
                                               << "Altceva";
        QTest::newRow("empty caption stays empty") << ""
                                                   << "EN"
                                                   << "";
        QTest::newRow("empty key translates empty") << ""
                                                    << "HU"
                                                    << "(ures)";
    }
    void lookupRules() {
        QFETCH(QString, caption);
        QFETCH(QString, language);
        QFETCH(QString, expected);
        const QList<Entry> dict = {{"EN", "salveaza", "Save"},
                                   {"EN", "query", "Refresh"},
                                   {"EN", "query", "Reload"},
                                   {"HU", "", "(ures)"}};
        QCOMPARE(TTraducere::lookup(caption, dict, language), expected);
    }

    // A window as the program builds one: captions of buttons, labels, group boxes, check boxes,
    // tabs and the titles of a data grid are translated; edits, data-bound texts and the grid's
    // footer figures and rows are data and never looked up. Translated on every activation,
    // from the text then shown.
    void translatesCaptionsNotData() {
        // The dataset's single row holds a text equal to a dictionary key. A bound label or grid
        // cell that still shows it therefore proves data was not looked up.
        test::CoreFixture f;
        platform::Dataset ds(TdmZelto::kPgConn);
        ds.setSql("select 'Salveaza'::varchar(20) as articol, 3 as cant");
        QVERIFY(ds.open());
        platform::Window w("TfrmProba");
        auto* layout = new QVBoxLayout(&w);
        auto* button = new QPushButton("Salveaza", &w);
        auto* label = new QLabel("Salveaza", &w);
        auto* bound = new platform::DbLabel(&ds, "articol", &w);
        auto* group = new QGroupBox("Salveaza", &w);
        auto* check = new QCheckBox("Salveaza", &w);
        auto* edit = new QLineEdit("Salveaza", &w);
        auto* tabs = new QTabWidget(&w);
        tabs->addTab(new QWidget, "Salveaza");
        auto* grid = new platform::DataGrid(&w);
        grid->setDataset(&ds);
        // The footer sum of cant over one row is 3, and the dictionary below maps "3". An
        // unchanged footer therefore shows that footer figures are skipped.
        grid->setSummaries({{"cant", platform::Summary::Sum, ""}});
        for (QWidget* child :
             {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(bound),
              static_cast<QWidget*>(group), static_cast<QWidget*>(check), static_cast<QWidget*>(edit),
              static_cast<QWidget*>(tabs), static_cast<QWidget*>(grid)})
            layout->addWidget(child);
        w.show();
        QCOMPARE(bound->text(), QString("Salveaza"));
        QCOMPARE(grid->footerText("cant"), QString("3"));

        // The entries are the caption key, a column name mapped to a long title, the footer
        // figure, and the English result of the first pass, so the second pass has something left
        // to change.
        const QList<Entry> dict = {{"EN", "salveaza", "Save"},
                                   {"EN", "articol", "Article of the estimate line"},
                                   {"EN", "3", "three"},
                                   {"EN", "save", "Store"}};
        TTraducere::translate(&w, dict, "EN");
        QCOMPARE(button->text(), QString("Save"));
        QCOMPARE(label->text(), QString("Save"));
        QCOMPARE(group->title(), QString("Save"));
        QCOMPARE(check->text(), QString("Save"));
        QCOMPARE(tabs->tabText(0), QString("Save"));
        platform::DatasetModel* model = grid->model();
        // The column title is translated from the field name. cant has no entry and keeps its
        // name.
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Article of the estimate line"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("cant"));
        // The column makes room for its longer title.
        QVERIFY(grid->view()->columnWidth(0) > QFontMetrics(grid->view()->horizontalHeader()->font())
                                                   .horizontalAdvance("Article of the estimate line"));
        QCOMPARE(bound->text(), QString("Salveaza"));
        QCOMPARE(edit->text(), QString("Salveaza"));
        QCOMPARE(model->index(0, 0).data().toString(), QString("Salveaza"));
        QCOMPARE(grid->footerText("cant"), QString("3"));
        // Every label anywhere under the grid is checked, so no figure label escaped the rule by
        // another path.
        for (QLabel* figure : grid->findChildren<QLabel*>())
            QVERIFY2(figure->text() != "three", "a footer figure was looked up");

        // The next activation starts from the translated texts: "Save" is itself a key here.
        TTraducere::translate(&w, dict, "EN");
        QCOMPARE(button->text(), QString("Store"));
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Article of the estimate line"));
        // A caption set over a column stays when the dataset reads its rows again.
        QVERIFY(ds.requery());
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Article of the estimate line"));
    }

    // Sets English for the session and installs the activation hook. The padded caption must come
    // back as the translation den_frm_lang holds for the trimmed, lowercased key, without any
    // message to the user.
    void windowsTranslateOnActivationFromTheDatabase() {
        test::CoreFixture f("JOHN");
        session().interfaceLanguage = "EN";
        installTranslation();
        platform::Window w("TfrmProba");
        auto* query = new QPushButton(" query ", &w);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(query->text(), f.db.scalar("select den_lang from den_frm_lang where lang = 'EN' and "
                                            "lower(trim(den)) = 'query'")
                                    .toString());
        QVERIFY(query->text() != " query ");
        QVERIFY(f.ui->messages.isEmpty());
    }

    // Pointing the data module at an unreachable server means any dictionary read would raise a
    // message. With the language empty, neither a widget nor a null pointer may cause one, and the
    // caption stays as it was.
    void emptyLanguageNeverReadsTheDictionary() {
        test::CoreFixture f("ZELTO");
        session().interfaceLanguage.clear();
        dmZelto().configure("127.0.0.1", "nu_exista", "1"); // any read would fail loudly
        QPushButton b("Query");
        TTraducere::shared().Traducere(&b);
        TTraducere::shared().Traducere(nullptr);
        QCOMPARE(b.text(), QString("Query"));
        QVERIFY(f.ui->messages.isEmpty());
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
