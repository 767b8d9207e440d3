#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "core/translation/TTraducere.h"
#include "platform/ui/Window.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace core;
using Entry = TTraducere::Entry;

class TranslationTest : public QObject {
    Q_OBJECT
private slots:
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

    void translatesCaptionKindsOnly() {
        QWidget w;
        auto* button = new QPushButton("Salveaza", &w);
        auto* label = new QLabel("Salveaza", &w);
        auto* bound = new QLabel("Salveaza", &w);
        bound->setProperty("ruvazurBound", true);
        auto* group = new QGroupBox("Salveaza", &w);
        auto* check = new QCheckBox("Salveaza", &w);
        auto* edit = new QLineEdit("Salveaza", &w);
        auto* tabs = new QTabWidget(&w);
        tabs->addTab(new QWidget, "Salveaza");
        auto* grid = new QTableView(&w);
        QStandardItemModel model(0, 2);
        model.setHorizontalHeaderLabels({"Salveaza", "Altceva"});
        grid->setModel(&model);
        TTraducere::translate(&w, {{"EN", "salveaza", "Save"}}, "EN");
        QCOMPARE(button->text(), QString("Save"));
        QCOMPARE(label->text(), QString("Save"));
        QCOMPARE(bound->text(), QString("Salveaza"));
        QCOMPARE(group->title(), QString("Save"));
        QCOMPARE(check->text(), QString("Save"));
        QCOMPARE(edit->text(), QString("Salveaza"));
        QCOMPARE(tabs->tabText(0), QString("Save"));
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Save"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("Altceva"));
        // Translated again on the next activation: a translation that is no key stays.
        TTraducere::translate(&w, {{"EN", "salveaza", "Save"}}, "EN");
        QCOMPARE(button->text(), QString("Save"));
    }

    void windowsTranslateOnActivationFromTheDatabase() {
        test::CoreFixture f("JOHN");
        session().interfaceLanguage = "EN";
        installTranslation();
        platform::Window w("TfrmProba");
        auto* query = new QPushButton(" query ", &w);
        w.translateNow();
        QCOMPARE(query->text(), QString("Refresh list"));
        QVERIFY(f.ui->messages.isEmpty());
    }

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
