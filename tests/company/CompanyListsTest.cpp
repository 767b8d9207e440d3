#include "company/lists/CompanyLists.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/RecordNavigator.h"
#include "support/CoreFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace platform;

namespace {

ListWindow* list(const QString& name) {
    return windows().get<ListWindow>(name);
}

ListWindow* shown(const QString& name) {
    ListWindow* w = list(name);
    w->show();
    return w;
}

// The values of a column in the rows the grid shows, in order.
QStringList values(Dataset* ds, const QString& column) {
    QStringList out;
    const int c = ds->fieldIndex(column);
    for (int r = 0; r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, c).toString();
    return out;
}

// The grid's visible columns from left to right.
QStringList visibleColumns(ListWindow* w) {
    QHeaderView* header = w->grid()->view()->horizontalHeader();
    QStringList out;
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            out << w->dataset()->fields()[logical].name;
    }
    return out;
}

// Modal answer: make the row with these values current and press "Ok".
test::ScriptedUi::ModalHandler choose(const QVariantMap& row) {
    return [row](QDialog* d) {
        auto* w = static_cast<ListWindow*>(d);
        if (!w->dataset()->locate(row))
            return int(QDialog::Rejected);
        return int(QDialog::Accepted);
    };
}

} // namespace

class CompanyListsTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        fixture = std::make_unique<test::CoreFixture>();
        company::registerCompanyLists();
    }
    void cleanup() { fixture.reset(); }

    // Every member reads its table and shows the described columns in order.
    void everyMemberOpensWithItsColumns() {
        for (const ListDescriptor& d : company::companyListDescriptors()) {
            ListWindow* w = shown(d.windowName);
            QVERIFY2(w->dataset()->isOpen(), qPrintable(d.windowName));
            QVERIFY2(!w->dataset()->isEmpty(), qPrintable(d.windowName + " has no demo rows"));
            QStringList described;
            for (const ListColumn& c : d.columns)
                described << c.name;
            QCOMPARE(visibleColumns(w), described);
            for (const ListColumn& c : d.columns) {
                if (!c.caption.isEmpty())
                    QCOMPARE(w->dataset()->field(c.name).caption, c.caption);
                if (c.length > 0)
                    QCOMPARE(w->dataset()->field(c.name).size, c.length);
            }
            QCOMPARE(w->grid()->columnFilters().contains("discontinued"), d.hideInactive);
            QCOMPARE(w->okButton() != nullptr, d.okButton);
            QCOMPARE(w->grid()->isFilterRowVisible(), d.filterRow);
            QCOMPARE(w->filterEdit() != nullptr, !d.filterColumns.isEmpty());
            w->close();
        }
        QCOMPARE(fixture->ui->messages.size(), 0);
    }

    // Pickers through the cell buttons: OK copies the named columns, anything else nothing.
    void pickerProtocol_data() {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("openerKey");
        QTest::addColumn<QString>("openerRow");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picker");
        QTest::addColumn<QVariantMap>("chosen");
        QTest::addColumn<QVariantMap>("expected");
        QTest::newRow("warehouse locality")
            << "TfrmMagazie"
            << "magazie"
            << "M2"
            << "localit"
            << "TfrmLocalitate" << QVariantMap{{"localit", "Turda"}} << QVariantMap{{"localit", "Turda"}};
        QTest::newRow("account cell fills both")
            << "TfrmLoc"
            << "loc"
            << "Receptie"
            << "conta_gest"
            << "TfrmConta" << QVariantMap{{"conts", "5311"}, {"conta", "5311"}}
            << QVariantMap{{"conts_gest", "5311"}, {"conta_gest", "5311"}};
        QTest::newRow("parent place takes its loc")
            << "TfrmLoc"
            << "loc"
            << "Vopsitorie"
            << "loc_sup"
            << "TfrmLoc_sup" << QVariantMap{{"loc", "Receptie"}} << QVariantMap{{"loc_sup", "Receptie"}};
        QTest::newRow("parent group takes its group")
            << "TfrmGr_Chelt_Ven_Postc"
            << "gr_chelt_ven_postc"
            << "Venituri piese"
            << "gr_chelt_ven_postc_sup"
            << "TfrmGr_Chelt_Ven_Postc_Sup" << QVariantMap{{"gr_chelt_ven_postc", "Cheltuieli generale"}}
            << QVariantMap{{"gr_chelt_ven_postc_sup", "Cheltuieli generale"}};
        QTest::newRow("partner parent group")
            << "TfrmGr_Partener"
            << "gr_partener"
            << "Flote"
            << "gr_partener_sup"
            << "TfrmGr_partener_sup" << QVariantMap{{"gr_partener", "Furnizori"}}
            << QVariantMap{{"gr_partener_sup", "Furnizori"}};
    }
    void pickerProtocol() {
        QFETCH(QString, opener);
        QFETCH(QString, openerKey);
        QFETCH(QString, openerRow);
        QFETCH(QString, button);
        QFETCH(QString, picker);
        QFETCH(QVariantMap, chosen);
        QFETCH(QVariantMap, expected);
        ListWindow* w = shown(opener);
        Dataset* ds = w->dataset();
        QVERIFY(ds->locate({{openerKey, openerRow}}));

        // Closed without OK: nothing changes, the row stays in browse.
        QVERIFY(w->grid()->pressCellButton(button));
        QCOMPARE(fixture->ui->modalShown, QStringList{picker});
        QCOMPARE(ds->state(), DatasetState::Browse);

        fixture->ui->onModal(picker, choose(chosen));
        QVERIFY(w->grid()->pressCellButton(button));
        QCOMPARE(ds->state(), DatasetState::Edit);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(ds->value(it.key()), it.value());
        QVERIFY(ds->post());
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QCOMPARE(fixture->db.scalar(QString("select %1 from %2 where %3 = '%4'")
                                            .arg(it.key(), w->descriptor().table, openerKey, openerRow)),
                     it.value());

        // OK on a list filtered to nothing copies empty values.
        fixture->ui->onModal(picker, [](QDialog* d) {
            static_cast<ListWindow*>(d)->dataset()->setFilterGroup(
                "test", {FilterCondition::equals("discontinued", 42)});
            return int(QDialog::Accepted);
        });
        QVERIFY(w->grid()->pressCellButton(button));
        for (auto it = expected.begin(); it != expected.end(); ++it)
            QVERIFY2(ds->value(it.key()).isNull(), qPrintable(it.key()));
        ds->cancel();
    }

    // A "..." only where its window is registered; the others take a typed code.
    void cellButtonsOnlyForRegisteredPickers() {
        const QList<QPair<QString, QStringList>> withButtons = {
            {"TfrmMagazie", {"localit", "tip_mag", "jurnal"}},
            {"TfrmLoc", {"loc_sup", "conts_gest", "conta_gest"}},
        };
        const QList<QPair<QString, QStringList>> withoutButtons = {
            {"TfrmMagazie", {"eu_punct_lucru", "gestionar", "operator_blocare", "magazie"}},
            {"TfrmLoc", {"eu_punct_lucru", "com_int", "loc"}},
        };
        for (const auto& [window, columns] : withButtons)
            for (const QString& c : columns)
                QVERIFY2(list(window)->grid()->hasCellButton(c), qPrintable(window + "." + c));
        for (const auto& [window, columns] : withoutButtons)
            for (const QString& c : columns)
                QVERIFY2(!list(window)->grid()->hasCellButton(c), qPrintable(window + "." + c));
        // Typed codes are taken as they are.
        ListWindow* w = shown("TfrmMagazie");
        QVERIFY(w->dataset()->locate({{"magazie", "M3"}}));
        QVERIFY(w->dataset()->edit());
        QVERIFY(w->dataset()->setValue("gestionar", "MIHAI"));
        QVERIFY(w->dataset()->post());
        QCOMPARE(fixture->db.scalar("select gestionar from magazie where magazie = 'M3'").toString(),
                 "MIHAI");
    }

    // H: a retired code is not offered, but the rows holding it keep it.
    void retiredCodeKeptButNotOffered() {
        fixture->db.exec("update judet set discontinued = true where judet = 'Sălaj'");
        ListWindow* counties = shown("TfrmJudet");
        QVERIFY(!values(counties->dataset(), "judet").contains("Sălaj"));
        counties->grid()->clearColumnFilter("discontinued"); // the user may clear it
        QVERIFY(values(counties->dataset(), "judet").contains("Sălaj"));
        counties->grid()->setColumnFilter("discontinued", false);
        counties->close();

        ListWindow* localities = shown("TfrmLocalitate");
        QVERIFY(localities->dataset()->locate({{"localit", "Zalău"}}));
        QCOMPARE(localities->dataset()->value("judet").toString(), "Sălaj");
        QVERIFY(localities->grid()->pressCellButton("judet")); // closed without OK
        QVERIFY(localities->dataset()->edit());
        QVERIFY(localities->dataset()->setValue("localit", "Zalău"));
        QVERIFY(localities->dataset()->post());
        QCOMPARE(fixture->db.scalar("select judet from localit where localit = 'Zalău'").toString(), "Sălaj");
        // Picking again offers only the active counties.
        fixture->ui->onModal("TfrmJudet", [](QDialog* d) {
            auto* w = static_cast<ListWindow*>(d);
            return w->dataset()->locate({{"judet", "Sălaj"}}) ? int(QDialog::Accepted)
                                                              : int(QDialog::Rejected);
        });
        QVERIFY(localities->grid()->pressCellButton("judet"));
        QCOMPARE(localities->dataset()->value("judet").toString(), "Sălaj");
        QCOMPARE(localities->dataset()->state(), DatasetState::Browse);
    }

    // G: closing during an insert or edit shows the member's message and stays open.
    void closingGuard_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("VAT rates") << "TfrmTVA"
                                   << "Apasati Commit sau RollBack..";
        QTest::newRow("warehouses") << "TfrmMagazie"
                                    << "Apasati Commit sau RollBack..";
        QTest::newRow("countries") << "TfrmTara"
                                   << "Tastati Commit sau RollBack..";
        QTest::newRow("zones have no guard") << "TfrmZona"
                                             << "";
    }
    void closingGuard() {
        QFETCH(QString, window);
        QFETCH(QString, message);
        ListWindow* w = shown(window);
        QVERIFY(w->dataset()->append());
        w->dataset()->setValue(w->descriptor().key.first(), "9");
        if (message.isEmpty()) {
            QVERIFY(w->close());
            QVERIFY(fixture->ui->messages.isEmpty());
            return;
        }
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());
        w->reject(); // Esc
        QVERIFY(w->isVisible());
        QCOMPARE(fixture->ui->texts("warning"), (QStringList{message, message}));
        w->dataset()->cancel();
        QVERIFY(w->close());
    }

    // N and required flags: what a new row starts with, what it must have.
    void newRows_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QVariantMap>("defaults");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("VAT") << "TfrmTVA" << QVariantMap{{"discontinued", false}}
                             << "Campul ProcTVA este obligatoriu.";
        QTest::newRow("units") << "TfrmUm" << QVariantMap{{"discontinued", false}}
                               << "Campul UM este obligatoriu.";
        QTest::newRow("countries") << "TfrmTara" << QVariantMap{{"discontinued", false}, {"da_nu_ue", false}}
                                   << "Campul Tara (3) este obligatoriu.";
        QTest::newRow("zones without N")
            << "TfrmZona" << QVariantMap{{"discontinued", QVariant()}} << "Campul Zona este obligatoriu.";
    }
    void newRows() {
        QFETCH(QString, window);
        QFETCH(QVariantMap, defaults);
        QFETCH(QString, refusal);
        ListWindow* w = shown(window);
        QVERIFY(w->dataset()->append());
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            if (it.value().isNull())
                QVERIFY(w->dataset()->isNull(it.key()));
            else
                QCOMPARE(w->dataset()->value(it.key()), it.value());
        }
        QVERIFY(!w->dataset()->post());
        QCOMPARE(fixture->ui->lastText(), refusal);
        QCOMPARE(w->dataset()->state(), DatasetState::Insert);
        w->dataset()->cancel();
    }

    // F, R and the bank search box: typed text starts the value, wildcards and quotes literal.
    void filters_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("where"); // "box:<column>", "row:<column>", "search"
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyColumn");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("cl any case") << "TfrmLocalitate"
                                     << "box:localit"
                                     << "cl"
                                     << "localit" << QStringList{"Cluj-Napoca"};
        QTest::newRow("CL upper") << "TfrmLocalitate"
                                  << "box:localit"
                                  << "CL"
                                  << "localit" << QStringList{"Cluj-Napoca"};
        QTest::newRow("diacritics any case") << "TfrmLocalitate"
                                             << "box:localit"
                                             << "câ"
                                             << "localit" << QStringList{"Câmpia Turzii"};
        QTest::newRow("by county") << "TfrmLocalitate"
                                   << "box:judet"
                                   << "bih"
                                   << "localit" << QStringList{"Oradea"};
        QTest::newRow("percent literal") << "TfrmLocalitate"
                                         << "box:localit"
                                         << "Sat%"
                                         << "localit" << QStringList{"Sat%Nou"};
        QTest::newRow("underscore literal") << "TfrmLocalitate"
                                            << "box:localit"
                                            << "Sat_"
                                            << "localit" << QStringList{"Sat_Vechi"};
        QTest::newRow("quote") << "TfrmLocalitate"
                               << "box:localit"
                               << "O'"
                               << "localit" << QStringList{"O'Hara"};
        QTest::newRow("backslash") << "TfrmLocalitate"
                                   << "box:localit"
                                   << "Sat\\"
                                   << "localit" << QStringList{"Sat\\Deal"};
        QTest::newRow("row ignores case") << "TfrmLocalitate"
                                          << "row:judet"
                                          << "BIHOR"
                                          << "localit" << QStringList{"Oradea"};
        QTest::newRow("row percent") << "TfrmLocalitate"
                                     << "row:localit"
                                     << "%"
                                     << "localit" << QStringList{};
        QTest::newRow("countries by name") << "TfrmTara"
                                           << "box:den_tara"
                                           << "ger"
                                           << "tara" << QStringList{"DE"};
        QTest::newRow("bank search") << "TfrmBanca"
                                     << "search"
                                     << "Banca "
                                     << "banca" << QStringList{"Banca Transilvania"};
        QTest::newRow("bank search wildcard") << "TfrmBanca"
                                              << "search"
                                              << "B_D"
                                              << "banca" << QStringList{};
        QTest::newRow("bank search quote") << "TfrmBanca"
                                           << "search"
                                           << "O'"
                                           << "banca" << QStringList{"O'Bank"};
    }
    void filters() {
        QFETCH(QString, window);
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QString, keyColumn);
        QFETCH(QStringList, rows);
        fixture->db.exec(
            "insert into localit (localit, judet) values ('Sat%Nou', 'Cluj'), ('Sat_Vechi', 'Cluj'), "
            "('O''Hara', 'Cluj'), (E'Sat\\\\Deal', 'Cluj'), ('SatXVechi', 'Cluj')");
        fixture->db.exec("insert into banca (banca) values ('O''Bank')");
        ListWindow* w = shown(window);
        const int all = w->dataset()->recordCount();
        const QString column = where.section(':', 1);
        if (where.startsWith("box:")) {
            w->setFilterColumn(column);
            w->setFilterText(text);
        } else if (where.startsWith("row:")) {
            w->grid()->setFilterText(column, text);
        } else {
            w->searchEdit()->setText(text);
        }
        QCOMPARE(values(w->dataset(), keyColumn), rows);
        if (where.startsWith("box:")) {
            // Another column empties the text and shows every row again.
            const QStringList choices = w->descriptor().filterColumns;
            w->setFilterColumn(column == choices.first() ? choices.last() : choices.first());
            QVERIFY(w->filterEdit()->text().isEmpty());
        } else if (where.startsWith("row:")) {
            w->grid()->setFilterText(column, "");
        } else {
            w->searchEdit()->clear();
        }
        QCOMPARE(w->dataset()->recordCount(), all);
    }

    // The particulars of single members.
    void accountsListIsReadOnlyAndF2PressesOk() {
        ListWindow* w = shown("TfrmConta");
        QVERIFY(!w->navigator());
        QVERIFY(!w->dataset()->edit());
        QVERIFY(!w->dataset()->append());
        QCOMPARE(w->focusWidget(), w->grid()->filterCell("conts"));
        QVERIFY(w->dataset()->locate({{"conts", "401"}, {"conta", "401.EUR"}}));
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(w->focusWidget(), Qt::Key_F2);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
    }

    void focusOnShow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("focus"); // "box", "search" or "row:<column>"
        for (const char* name : {"TfrmJudet", "TfrmLocalitate", "TfrmGr_Chelt_Ven_Postc", "TfrmTara"})
            QTest::newRow(name) << name << "box";
        QTest::newRow("TfrmBanca") << "TfrmBanca"
                                   << "search";
        QTest::newRow("TfrmConta") << "TfrmConta"
                                   << "row:conts";
        QTest::newRow("TfrmUm") << "TfrmUm"
                                << "row:um_inf";
    }
    void focusOnShow() {
        QFETCH(QString, window);
        QFETCH(QString, focus);
        ListWindow* w = shown(window);
        QWidget* expected = focus == "box"      ? static_cast<QWidget*>(w->filterEdit())
                            : focus == "search" ? static_cast<QWidget*>(w->searchEdit())
                                                : w->grid()->filterCell(focus.mid(4));
        QVERIFY(expected);
        QCOMPARE(w->focusWidget(), expected);
        if (window == "TfrmUm")
            QCOMPARE(w->grid()->view()->currentIndex().column(), w->dataset()->fieldIndex("um"));
    }

    void countryLinksOpenThroughTheShell() {
        qputenv("RUVAZUR_ISO_URL", "https://iso.example/3166");
        ListWindow* w = shown("TfrmTara");
        QList<LinkLabel*> links = w->findChildren<LinkLabel*>();
        QCOMPARE(links.size(), 2);
        std::sort(links.begin(), links.end(),
                  [](LinkLabel* a, LinkLabel* b) { return a->text() > b->text(); });
        QCOMPARE(links[0]->text(), " help ");
        QCOMPARE(links[1]->text(), " Codificare ISO a tarilor ");
        for (LinkLabel* l : links)
            l->open();
        QCOMPARE(fixture->ui->shellCalls,
                 (QList<QPair<QString, QString>>{{"open", helpUrl("frmTara.htm")},
                                                 {"open", "https://iso.example/3166"}}));
        QVERIFY(helpUrl("frmTara.htm").endsWith("/help_zelto/frmTara.htm"));
        qunsetenv("RUVAZUR_ISO_URL");
    }

    // The register joins the county code by upper-case name, from active counties only.
    void localityRegisterTakesCountyCodes() {
        fixture->db.exec(
            "insert into localitate_judet_tara (localitate, judet, cod_postal_localitate, cod_iso_tara) "
            "values ('Săcădat', 'BIHOR', '417435', 'RO'), ('Șimleu Silvaniei', 'Sălaj', '455300', 'RO')");
        fixture->db.exec("update judet set discontinued = true where judet = 'Sălaj'");
        ListWindow* w = shown("Tfrmlocalitate_judet_tara");
        QVERIFY(w->dataset()->isReadOnly());
        QVERIFY(w->dataset()->locate({{"localitate", "Săcădat"}}));
        QCOMPARE(w->dataset()->value("cod_judet").toString(), "BH");
        QVERIFY(w->dataset()->locate({{"localitate", "Șimleu Silvaniei"}}));
        QVERIFY(w->dataset()->value("cod_judet").isNull());
        QCOMPARE(w->grid()->view()->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    }

private:
    std::unique_ptr<test::CoreFixture> fixture;
};

QTEST_MAIN(CompanyListsTest)
#include "CompanyListsTest.moc"
