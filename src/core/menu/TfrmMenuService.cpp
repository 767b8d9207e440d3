/*
 * The service module's main menu window. It builds a tree of menu entries from the rights granted
 * to the session's issuer, captioned in the issuer's language. It runs the action found under an
 * entry's untranslated key when the entry is clicked, expanded or collapsed. buildTree also
 * installs an application-wide filter that prefixes every activated window's title with the
 * database name. Closing the menu closes the data connections and ends the application.
 */
#include "TfrmMenuService.h"
#include "platform/ui/Guard.h"

#include "core/data/DbError.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DisplayFormat.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace core {

namespace {

// Reads the issuer's granted top entries and up to three levels below them, linked through
// menuzelto_sup. Each caption falls back to the untranslated key when there is no translation in
// the issuer's language. A path is kept only when its deepest present node is also granted to the
// issuer. Ordering by scv and then caption at each level keeps one top entry's rows together,
// which buildMenuTree needs to share its node.
const char* kMenuQuery = R"(select a.emitent, a.aplicatie,
       coalesce(bb.menuzelto_lang, b.menuzelto) as nod_1, b.scv as scv_1, b.menuzelto as id_traducere,
       coalesce(cc.menuzelto_lang, c.menuzelto) as nod_2, c.scv as scv_2, c.menuzelto as id_traducere_1,
       coalesce(dd.menuzelto_lang, d.menuzelto) as nod_3, d.scv as scv_3, d.menuzelto as id_traducere_2,
       coalesce(ee.menuzelto_lang, e.menuzelto) as nod_4, e.scv as scv_4, e.menuzelto as id_traducere_3
from emitent_menuzelto a
inner join emitent em on em.emitent = a.emitent
inner join menuzelto b on b.menuzelto = a.menuzelto and b.aplicatie = a.aplicatie and b.menuzelto_sup is null
left join menuzelto c on c.menuzelto_sup = b.menuzelto and c.aplicatie = b.aplicatie
left join menuzelto d on d.menuzelto_sup = c.menuzelto and d.aplicatie = c.aplicatie
left join menuzelto e on e.menuzelto_sup = d.menuzelto and e.aplicatie = d.aplicatie
left join menuzelto_lang bb on bb.menuzelto = b.menuzelto and bb.aplicatie = b.aplicatie and bb.lang = em.lang
left join menuzelto_lang cc on cc.menuzelto = c.menuzelto and cc.aplicatie = c.aplicatie and cc.lang = em.lang
left join menuzelto_lang dd on dd.menuzelto = d.menuzelto and dd.aplicatie = d.aplicatie and dd.lang = em.lang
left join menuzelto_lang ee on ee.menuzelto = e.menuzelto and ee.aplicatie = e.aplicatie and ee.lang = em.lang
where a.emitent = :emitent and a.aplicatie = 'Ruvazur Uvar'
  and coalesce(e.menuzelto,d.menuzelto,c.menuzelto,b.menuzelto) in
      (select x.menuzelto from emitent_menuzelto x where x.emitent = :emitent1 and x.aplicatie = a.aplicatie)
order by a.emitent, scv_1, nod_1, scv_2, nod_2, scv_3, nod_3, scv_4, nod_4)";

// Item data role that carries the node key, kept apart from the displayed caption.
constexpr int kKeyRole = Qt::UserRole + 1;

void showWindow(const char* name) {
    platform::windows().show(name);
}

// The article views show the article named by their opener: from the menu the user names it
// in the article list first, and closing that list without "Ok" opens nothing.
void showOnPickedArticle(const char* view) {
    // A null row means the article list closed without "Ok". The chosen article reaches the view
    // through its "articol" property before it is shown.
    const platform::Dataset* chosen = platform::pickRow("TfrmArticol");
    if (!chosen || !platform::windows().isRegistered(view))
        return;
    QDialog* window = platform::windows().window(view);
    window->setProperty("articol", chosen->value("articol"));
    platform::showModeless(window);
}

// The stock of the warehouse the user picks from the warehouse list.
void showWarehouseStock() {
    // The stock list is reopened with the chosen warehouse before its window is shown; a cancelled
    // pick or a missing list opens nothing.
    const platform::Dataset* warehouse = platform::pickRow("TfrmMagazie");
    platform::Dataset* stock = platform::pickerListDataset("TfrmStoc_curent_ma");
    if (!warehouse || !stock)
        return;
    stock->close();
    stock->setParam("magazie", warehouse->value("magazie"));
    stock->open();
    showWindow("TfrmStoc_curent_ma");
}

const QHash<QString, std::function<void()>>& dispatchTable() {
    // Built once on first use. It is keyed by the untranslated keys, so the interface language
    // does not change which window opens.
    static const QHash<QString, std::function<void()>> table = [] {
        QHash<QString, std::function<void()>> t = {
            {"Devize Auto",
             [] {
                 // TfrmDevize_Auto is fetched from the registry without being shown, and then the
                 // search window is shown.
                 platform::windows().window("TfrmDevize_Auto");
                 showWindow("TfrmDevize_Auto_Cauta");
             }},
            {"Liste", [] { platform::ui().info("in curs de elaborare..."); }},
            {"Stoc Magazie", showWarehouseStock},
        };
        // Keys that only show a window; two of them lead to the same window.
        const QList<QPair<QString, const char*>> windowOfKey{
            {"Revizii Scadente", "TfrmRevizii_Scadente"},
            {"Plan Revizii", "TfrmPlan_Revizii"},
            {"Comenzi", "TfrmCom_int_Service"},
            {"Comenzi Interne", "TfrmCom_int"},
            {"Fisa Auto", "TfrmFisa_Auto"},
            {"Model Auto", "TfrmModel_Auto"},
            {"Tip Caroserie", "TfrmTip_Caroserie"},
            {"Combustibil", "TfrmCombustibil"},
            {"Culoare", "TfrmAuto_Culoare"},
            {"Operatii", "TfrmArticol_Operatii"},
            {"Tarife Asiguratori", "TfrmTarif_Asigurator"},
            {"Analiza Devize Auto", "TfrmAnaliza_DevAuto"},
            {"e-Factura", "TfrmEFactura"},
            {"Parteneri", "TfrmPartener"},
            {"Articole", "TfrmArticol"},
            {"Monede si Curs BNR", "TfrmMoneda"},
            {"Preluare Curs BNR", "TfrmMoneda"},
            {"Import Cod la Producator", "TfrmImportExcelCodLaProducator"},
            {"Actualizare CANA", "TfrmActualizareCana"},
            {"Etichete Articole", "TfrmListareArticol_etichete_cod_bare"},
            {"Emitenti", "TfrmEmitenti"},
            {"Puncte de Lucru Firma", "TfrmEu_punct_lucru"},
            {"Conturi Bancare Firma", "TfrmEu_Banca"},
            {"Cifra de Afaceri", "TfrmEuCifraAfaceri"},
            {"Coduri CAEN Firma", "TfrmEu_caen"},
            {"Blocari", "TfrmServiceBlocari"},
        };
        // Each action captures the window's name, a string literal, so the pointer stays valid for
        // the program's lifetime.
        for (const auto& [key, window] : windowOfKey)
            t.insert(key, [window] { showWindow(window); });
        const QList<QPair<QString, const char*>> articleViewOfKey{
            {"Stoc Curent Articol", "TfrmUJ_Stoc_Curent"},
            {"Situatie Titlu Articol", "TfrmUJ_SituatieTitlu_art"},
            {"Fisa Magazie Articol", "TfrmUJ_FisaMag_art"},
            {"Intrari Articol", "TfrmArticolIntrari"},
        };
        for (const auto& [key, view] : articleViewOfKey)
            t.insert(key, [view] { showOnPickedArticle(view); });
        return t;
    }();
    return table;
}

class CaptionHook : public QObject {
public:
    using QObject::QObject;
    // When any top-level window is activated, its title gets the database prefix. Returning false
    // lets the event through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->isWindow())
                applyCaptionPrefix(w, session().database);
        }
        return false;
    }
};

} // namespace

void applyCaptionPrefix(QWidget* window, const QString& databaseName) {
    // With database "prod" and title "Parteneri" this gives "PROD - Parteneri". A later activation
    // sees the prefix and leaves the title alone, and an empty name changes nothing.
    const QString prefix = databaseName.toUpper();
    const QString caption = window->windowTitle();
    if (!caption.contains(prefix))
        window->setWindowTitle(prefix + " - " + caption);
}

void installCaptionHook() {
    // The static pointer makes sure only one filter is installed, however often buildTree runs;
    // qApp owns it.
    static CaptionHook* hook = nullptr;
    if (!hook) {
        hook = new CaptionHook(qApp);
        qApp->installEventFilter(hook);
    }
}

TfrmMenuService::TfrmMenuService(QWidget* parent) : QWidget(parent) {
    setObjectName("TfrmMenuService");
    setWindowTitle("Ruvazur Uvar");
    m_version = new QLabel(kVersion, this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_version);
    layout->addWidget(m_tree);
    resize(300, 620);

    // Clicking, expanding and collapsing all dispatch, so toggling a branch whose key has an
    // action also runs that action.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { activateItem(item); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { activateItem(item); });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { activateItem(item); });

    buildTree();
}

TfrmMenuService::~TfrmMenuService() = default;

QStringList TfrmMenuService::dispatchKeys() {
    return dispatchTable().keys();
}

void TfrmMenuService::buildTree() {
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    m_tree->clear();
    try {
        // The issuer's language, cut to 15 characters, sets the number style before the menu is
        // read.
        const QSqlRecord lang = dmZelto().dsEmitentLang(session().issuer);
        session().interfaceLanguage = sql::textValue(lang, "lang").left(15);
        platform::setNumberStyle(platform::numberStyleForLanguage(session().interfaceLanguage));

        const QList<QSqlRecord> records = sql::rows(
            dmZelto().pgConn(), kMenuQuery, {{"emitent", session().issuer}, {"emitent1", session().issuer}});
        // With no rights the tree stays empty, and the function returns here.
        if (records.isEmpty()) {
            platform::ui().info("Nu aveti acordate drepturi detaliate pentru modulul Service !");
            return;
        }
        QList<MenuPathRow> rows;
        for (const QSqlRecord& r : records)
            rows.append(MenuPathRow::fromRecord(r));
        // The unnamed root only groups the top nodes; its children become the tree's top items.
        const auto root = buildMenuTree(rows);
        for (const auto& top : root->children)
            addItems(nullptr, *top);
        const QSignalBlocker quiet(m_tree); // expanding at build time is not a click
        m_tree->expandAll();
    } catch (const DbError& e) {
        // A database error is shown, and the tree keeps whatever items were added before it.
        platform::ui().error(e.text());
    }
    installCaptionHook();
}

void TfrmMenuService::addItems(QTreeWidgetItem* parentItem, const MenuNode& node) {
    auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_tree);
    item->setText(0, node.caption);
    item->setData(0, kKeyRole, node.key);
    for (const auto& child : node.children)
        addItems(item, *child);
}

void TfrmMenuService::activateItem(QTreeWidgetItem* item) {
    // Passing null dispatches the item that is already current.
    if (item)
        m_tree->setCurrentItem(item);
    QTreeWidgetItem* selected = m_tree->currentItem();
    if (selected)
        dispatch(selected->data(0, kKeyRole).toString());
}

void TfrmMenuService::dispatch(const QString& key) {
    const auto action = dispatchTable().constFind(key);
    // Keys without an entry in the table, such as plain branch nodes, do nothing; the action runs
    // through platform::guarded.
    if (action != dispatchTable().constEnd())
        platform::guarded(*action);
}

void TfrmMenuService::closeEvent(QCloseEvent* event) {
    // Closing the menu closes the data connections and ends the event loop with code 0.
    dmZelto().closeAll();
    event->accept();
    QCoreApplication::exit(0);
}

} // namespace core
