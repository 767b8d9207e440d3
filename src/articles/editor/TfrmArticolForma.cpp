/*
 * Implements the article editor window. One dataset holds the article selected by :pArticol, and
 * data-bound fields are built against it from static tables of caption, column and optional
 * picker. Buttons open satellite windows for the same article, run the price calculation, generate
 * a barcode, copy an article with its animal details, import from the catalogue and print labels;
 * every button action runs through platform::guarded. Price rules run when certain fields are
 * left, and the colour swatch follows cod_culoare. A copy's animal details are inserted from the
 * afterPost hook, after its first save.
 */
#include "TfrmArticolForma.h"

#include "ArticleLabels.h"
#include "articles/record/ArticleRecord.h"
#include "articles/record/ColourSwatch.h"
#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/report/ServiceError.h"
#include "core/report/TfrmProcedures.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/FieldRow.h"
#include "platform/widgets/RecordNavigator.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace articles {

using platform::textOf;

using platform::Dataset;
using platform::ui;

namespace {

// Both statements take the article code as :pArticol; the main dataset and the copy source share
// kArticleSql.
const char* kArticleSql = "select * from articol where articol = :pArticol order by articol";
const char* kAnimalSql = "select * from articol_detalii_animale where articol = :pArticol order by articol";

// One caption and column of a group; `picker` names the list that fills it, `from` the
// list's column when it is not the same.
struct FieldEntry {
    QString caption;
    QString column;
    QString picker = {};
    QString from = {};
};

// The picked list's column that fills the entry's column.
QString pickedColumn(const FieldEntry& entry) {
    // For example {"UMC", "um_coresp", "TfrmUm", "um"} copies the picked um into um_coresp; an
    // entry without from copies the column of the same name.
    return entry.from.isEmpty() ? entry.column : entry.from;
}

// Each pair is the caption and then the column of a check box; buildFlags lays them six per row,
// so these 17 fill three rows.
const QList<QPair<QString, QString>> kFlags{
    {"Stocabil", "da_nu_stocabil"},
    {"Avans", "da_nu_avans"},
    {"Serial_no", "da_nu_serial_no"},
    {"Produs_finit", "da_nu_produs_finit"},
    {"Component", "da_nu_component"},
    {"Contact_alimentar", "da_nu_contact_alimentar"},
    {"ChVenAnticipate", "da_nu_serviciu_anticipat"},
    {"Listare_catalog", "da_nu_listare_catalog"},
    {"Discount", "da_nu_discount"},
    {"Operatie", "da_nu_operatie"},
    {"Garantie", "da_nu_garantie"},
    {"Semifabricat", "da_nu_semifabricat"},
    {"DiscountOffInvoice", "da_nu_discount_off_invoice"},
    {"Reg_spec_tva", "da_nu_servicii_turism"},
    {"Ambalaj", "da_nu_ambalaj"},
    {"Taxare Inversa", "da_nu_taxare_inversa"},
    {"Disc", "discontinued"},
};

// Laid out three per row by buildTop; cod_bare gets a Genereaza button instead of a picker.
const QList<FieldEntry> kTop{
    {"Articol", "articol"},          {"Cod_art", "cod_art"},
    {"Detaliu", "detaliu_articol"},  {"UM", "um", "TfrmUm"},
    {"%TVA", "proc_tva", "TfrmTVA"}, {"NrLuniGar", "nr_luni_garantie"},
    {"Cod_bare", "cod_bare"},        {"Den_scurta", "den_scurta"},
    {"Packaging", "packaging"},      {"UMC", "um_coresp", "TfrmUm", "um"},
    {"CoefUMC", "coef_um_coresp"},   {"UMC2", "um_coresp2", "TfrmUm", "um"},
    {"CoefUMC2", "coef_um_coresp2"},
};

const QList<FieldEntry> kProduct{
    {"Gr_neta", "greutate_neta"},
    {"Poz_tarifara", "poz_tarifara", "TfrmTarif_Vamal"},
    {"Gr_bruta", "greutate_bruta"},
    {"Volum_colet", "volum_colet"},
    {"Cod_colet", "cod_colet"},
    {"GradAlcool", "grad_alcoolic"},
    {"Capacit.Litri", "capacitate_litri"},
    {"Suprafata", "suprafata_utila"},
    {"Inaltime_cm", "inaltime_cm"},
    {"Adancime_cm", "adancime_cm"},
    {"Latime_cm", "latime_cm"},
};

// Laid out three per row, so these 18 entries fill rows 0 to 5 of the prices group and leave row 6
// for the Calcul button.
const QList<FieldEntry> kPrices{
    {"Data_actualizare_pret", "data_pret"},
    {"Curs", "curs_de_schimb"},
    {"Proc_comision_intern", "proc_comision_la_vinzare_romania"},
    {"Proc_comision_extern", "proc_comision_la_vinzare_extern"},
    {"Pret_intrare_lei", "pret_intrare_lei"},
    {"Pret_intrare_valuta", "pret_intrare_mon"},
    {"Pret_fara_adaos_valuta", "pret_fara_adaos_mon"},
    {"%Adaos", "proc_adaos"},
    {"Gr_articol_pret", "gr_articol_pret", "TfrmGrArticolPret"},
    {"Pret_vanz_lei", "pret_vanz_lei"},
    {"Pret_vanz_valuta", "pret_vanz_mon"},
    {"Rotunjire_lei", "rotunjire_lei"},
    {"Rotunjire_valuta", "rotunjire_mon"},
    {"Mon", "moneda", "TfrmMoneda"},
    {"Pret_amanunt", "pret_amanunt"},
    {"Comis_vandabilitate", "comis_vandabilitate_art", "TfrmComis_vandabilitate_articol"},
    {"Proc taxa", "proc_subventie"},
    {"Pret_semifab", "pret_semifabricat"},
};

// The default warehouse is filled from the magazie column of TfrmMagazie.
const QList<FieldEntry> kPlace{
    {"Locatie_linie", "locatie_linie"},
    {"Coloana", "locatie_coloana"},
    {"Adancime", "locatie_adincime"},
    {"Magazie implicita", "magazie_implicita_lansare", "TfrmMagazie", "magazie"},
};

// The three stoc_ entries are hidden together with the prices when the user lacks the price-policy
// right.
const QList<FieldEntry> kOther{
    {"Grupa_articol", "grupa_articol", "TfrmGrupa_articol_LookUp"},
    {"Stoc_min", "stoc_min"},
    {"Stoc_max", "stoc_max"},
    {"Stoc_sig", "stoc_siguranta"},
    {"Gr_Chelt_Ven_Postc", "gr_chelt_ven_postc", "TfrmGr_Chelt_Ven_Postc"},
    {"Timp_unitar Operatie", "timp_unitar"},
    {"Cod Culoare", "cod_culoare", "TfrmCuloare"},
    {"Cod Imagine", "cod_imagine"},
    {"%Tva_inclus", "proc_tva_inclus"},
    {"Tip_tratare_tva", "tip_tratare_tva", "TfrmTip_tratare_tva"},
    {"Tip_deductibilitate", "tip_deductibilitate", "TfrmTip_deductibilitate"},
    {"Raport_apa_ciment", "raport_apa_ciment"},
    {"Dozaj_kg/mc", "dozaj_kg_mc"},
    {"Nr_zile_perisabilitate", "nr_zile_perisabilitate"},
    {"Nr_buc/UM", "nr_timbre_pe_serie"},
    {"Ordin_pret", "ordin_pret"},
    {"Taxa_verde", "taxa_verde", "TfrmTaxa_verde"},
    {"Activitate", "activitate", "TfrmActivitate"},
    {"Cod_gr_articol_394", "cod_gr_articol_394", "TfrmGr_articol_394"},
};

const QList<FieldEntry> kCodes{
    {"Cod CIM", "cod_cim"},
    {"Cod CNPM", "cod_cnpm"},
    {"Cod EAN", "cod_ean"},
    {"Cod CPV", "cod_cpv", "Tfrmcpv"},
    {"CodEu_caen", "cod_caen", "TfrmEu_caen"},
};

// The satellites: caption, window, modal.
struct Satellite {
    QString caption;
    QString window;
    bool modal;
};
// A button is made for each entry but shown only when its window is registered; modal ones open
// with execModal.
const QList<Satellite> kSatellites{
    {"Cheltuieli", "TfrmArticol_chelt_pr", false},
    {"Tip_Dealer", "TfrmArticol_Tip_Dealer", false},
    {"Limba", "TfrmArticol_lang", false},
    {"Componenta", "TfrmArticol_component", false},
    {"Baxare", "TfrmArticol_baxare", false},
    {"GrLaPartener", "TfrmArticolGrupaLaPartener", true},
    {"Alte informatii", "TfrmArticolAlteInformatii", false},
    {"PretLaFurnizor", "TfrmArticolPretLaFurn", true},
    {"Detalii Animale", "TfrmArticolDetaliiAnimale", false},
    {"Articole Cod EAN", "TfrmArticolCodEAN", false},
};
// Hidden when the editor closes.
const QStringList kHiddenWithEditor{"TfrmArticol_Tip_Dealer", "TfrmArticol_chelt_pr", "TfrmArticol_lang"};

// A picture that hides itself when clicked.
class PicturePanel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The base handler runs first, then the panel hides itself; afiseaza shows it again.
    void mousePressEvent(QMouseEvent* event) override {
        QLabel::mousePressEvent(event);
        hide();
    }
};

} // namespace

TfrmArticolForma::TfrmArticolForma(QWidget* parent)
    : platform::Window("TfrmArticolForma", parent), m_labels(std::make_unique<ArticleLabels>()) {
    setWindowTitle("Articol");
    resize(1360, 900);
    // The datasets are built before any field, because every field built below binds to m_article.
    buildDatasets();

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* upper = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(buildTop());
    left->addWidget(buildFlags());
    upper->addLayout(left, 1);
    upper->addWidget(buildButtons());
    layout->addLayout(upper);
    layout->addWidget(buildGroups(), 1);
    m_navigator = new platform::RecordNavigator(m_article, content);
    m_navigator->setObjectName("navArticol");
    layout->addWidget(m_navigator);

    // The whole form sits in a scroll area, so all of it can be reached when the window is smaller
    // than its 1360x900 starting size.
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // The picture is a child of the window itself, outside the scroll area, so afiseaza can lay it
    // over the form; it starts hidden.
    m_picture = new PicturePanel(this);
    m_picture->setObjectName("picture");
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet("background: white;");
    m_picture->hide();

    addCloseGuard([this] { return m_article->isEditing(); }, platform::kCloseGuard);
}

TfrmArticolForma::~TfrmArticolForma() = default;

void TfrmArticolForma::buildDatasets() {
    const QString con = core::TdmZelto::kConZELTO;
    m_article = new Dataset(con, this);
    m_article->setObjectName("dsArticol");
    m_article->setSql(kArticleSql);
    // The parameter starts empty; loadArticle and afterPost replace it.
    m_article->setParam("pArticol", QString());
    m_article->setUpdateTable("articol", {"articol"});
    // New rows get the editor's defaults, stamped with the session's issuer and the current time.
    m_article->hooks.onNewRecord = [](Dataset& ds) {
        setNewArticleDefaults(ds, NewArticleWindow::Editor, core::session().issuer, ui().now());
    };
    // applySavingRule runs on every post, and this hook returns true, so it never vetoes the post.
    m_article->hooks.beforePost = [](Dataset& ds) {
        applySavingRule(ds, core::session().issuer);
        return true;
    };
    m_article->hooks.afterPost = [this](Dataset& ds) {
        // The statement names one article: from now on the saved one, so that a refresh keeps it.
        const QString articol = textOf(ds.value("articol"));
        ds.setParam("pArticol", articol);
        // A pending copy gets its animal details only after the new article has been saved under
        // its final code.
        if (m_copyPending)
            copyAnimalDetails(articol);
    };
    // Only a change to cod_culoare redraws the swatch, and it does so without reporting.
    m_article->hooks.onFieldChanged = [this](Dataset&, const QString& column) {
        if (column == "cod_culoare")
            updateSwatch(false);
    };
    // A copy given up (cancelled, deleted, closed) takes no animal details with it.
    connect(m_article, &Dataset::rowRemoved, this, [this] { m_copyPending = false; });
    // Closing the dataset, which leaves it Inactive, also drops a pending copy.
    connect(m_article, &Dataset::stateChanged, this, [this](platform::DatasetState s) {
        if (s == platform::DatasetState::Inactive)
            m_copyPending = false;
    });
    // The swatch is redrawn silently on every move and every view reset.
    connect(m_article, &Dataset::currentChanged, this, [this] { updateSwatch(false); });
    connect(m_article, &Dataset::viewReset, this, [this] { updateSwatch(false); });

    // The copy source and the animal source read the article being copied on the same connection;
    // copiere opens them.
    m_copySource = new Dataset(con, this);
    m_copySource->setSql(kArticleSql);
    m_animalSource = new Dataset(con, this);
    m_animalSource->setSql(kAnimalSql);
}

QWidget* TfrmArticolForma::edit(const QString& column, QWidget* parent) {
    QWidget* w = nullptr;
    if (column == "data_pret") {
        w = new platform::DbDateEdit(m_article, column, parent);
    } else if (column == "packaging") {
        auto* choice = new platform::DbComboBox(m_article, column, parent);
        choice->setItems(QStringList{"I", "V"});
        w = choice;
    } else {
        auto* line = new platform::DbLineEdit(m_article, column, parent);
        // Only columns with price rules on leaving get the editingFinished hook, which runs
        // leftField under guarded.
        if (!rulesOnLeaving(column).isEmpty())
            connect(line, &QLineEdit::editingFinished, this,
                    [this, column] { platform::guarded([&] { leftField(column); }); });
        w = line;
    }
    w->setObjectName(column);
    m_fields.insert(column, w);
    return w;
}

// Rows of caption, field and "..." in `columns` pairs per row.
static void addFields(QGridLayout* grid, QWidget* parent, const QList<FieldEntry>& entries, int perRow,
                      const std::function<QWidget*(const FieldEntry&)>& fieldOf,
                      const std::function<void(const FieldEntry&, QLabel*, QWidget*)>& after = {}) {
    // Entry i goes to row i / perRow and column pair (i % perRow) * 2, caption then field. With
    // perRow 3, entry 4 lands in row 1, with its caption in column 2 and its field in column 3.
    int i = 0;
    for (const FieldEntry& entry : entries) {
        auto* caption = new QLabel(entry.caption, parent);
        QWidget* field = fieldOf(entry);
        const int row = i / perRow, col = (i % perRow) * 2;
        grid->addWidget(caption, row, col);
        grid->addWidget(field, row, col + 1);
        // after receives each caption and field once placed; buildGroups uses it to collect the
        // stock fields.
        if (after)
            after(entry, caption, field);
        ++i;
    }
}

QWidget* TfrmArticolForma::buildTop() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    // articol is widened and cod_bare gets the Genereaza button. Any other entry with a picker
    // gets a picker button that copies pickedColumn into its column.
    addFields(grid, box, kTop, 3, [this, box](const FieldEntry& entry) -> QWidget* {
        QWidget* field = edit(entry.column, box);
        if (entry.column == "articol")
            field->setMinimumWidth(320);
        if (entry.column == "cod_bare")
            return platform::fieldRow(field,
                                      {addButton(
                                          "Genereaza ", [this] { genereaza(); }, box)},
                                      box);
        if (entry.picker.isEmpty())
            return field;
        return platform::fieldRow(
            field,
            {platform::pickerButton(entry.picker, box,
                                    [this, entry] {
                                        pick(entry.picker, {{entry.column, pickedColumn(entry)}});
                                    })},
            box);
    });
    return box;
}

QWidget* TfrmArticolForma::buildFlags() {
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    int i = 0;
    for (const auto& [caption, column] : kFlags) {
        // Check boxes bind to m_article directly rather than through edit, but are still recorded
        // in m_fields.
        auto* check = new platform::DbCheckBox(m_article, column, caption, box);
        check->setObjectName(column);
        m_fields.insert(column, check);
        grid->addWidget(check, i / 6, i % 6);
        ++i;
    }
    return box;
}

QWidget* TfrmArticolForma::buildGroups() {
    auto* area = new QWidget(this);
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    // group builds a titled box whose fields come from edit, adding a picker button, the swatch or
    // the Afiseaza button beside those that need one.
    const auto group = [&](const QString& title, const QList<FieldEntry>& entries, int perRow) {
        auto* box = new QGroupBox(title, area);
        auto* g = new QGridLayout(box);
        addFields(
            g, box, entries, perRow,
            [this, box](const FieldEntry& entry) -> QWidget* {
                QWidget* field = edit(entry.column, box);
                const bool swatch = entry.column == "cod_culoare";
                const bool image = entry.column == "cod_imagine";
                if (entry.picker.isEmpty() && !swatch && !image)
                    return field;
                QList<QWidget*> beside;
                if (!entry.picker.isEmpty())
                    beside << platform::pickerButton(entry.picker, box, [this, entry] {
                        // TfrmPartener entries go through pickProducer and TfrmConta entries
                        // through pickAccount. The analytic column is conta followed by the
                        // synthetic column from its sixth character, so conts_cump gives
                        // conta_cump.
                        if (entry.picker == "TfrmPartener")
                            pickProducer();
                        else if (entry.picker == "TfrmConta")
                            pickAccount(entry.column, "conta" + entry.column.mid(5));
                        else
                            pick(entry.picker, {{entry.column, pickedColumn(entry)}});
                        // A picked value then runs the same leaving rules as typing would.
                        if (!rulesOnLeaving(entry.column).isEmpty())
                            leftField(entry.column);
                    });
                // Only one entry has cod_culoare, so m_swatch is set once; finishing typing there
                // reports a bad code, unlike the silent redraws.
                if (swatch) {
                    m_swatch = new ColourSwatch(box);
                    m_swatch->setFixedSize(22, 18);
                    beside << m_swatch;
                    connect(qobject_cast<QLineEdit*>(field), &QLineEdit::editingFinished, this,
                            [this] { updateSwatch(true); });
                }
                if (image)
                    beside << addButton(
                        "Afiseaza", [this] { afiseaza(); }, box);
                return platform::fieldRow(field, beside, box);
            },
            [this](const FieldEntry& entry, QLabel* caption, QWidget* field) {
                // The captions and fields of stoc_min, stoc_max and stoc_siguranta join the
                // widgets hidden without the price right.
                if (entry.column.startsWith("stoc_"))
                    m_priceRightWidgets << caption << field;
            });
        return box;
    };

    m_prices = group(" Preturi ", kPrices, 3);
    auto* calc = addButton(
        "&Calcul", [this] { calcul(); }, m_prices);
    // The Calcul button goes in row 6, below the 18 price entries, spanning the caption and field
    // columns of the third pair.
    qobject_cast<QGridLayout*>(m_prices->layout())->addWidget(calc, 6, 4, 1, 2);
    // The whole prices box is also hidden without the price right.
    m_priceRightWidgets << m_prices;

    QList<FieldEntry> producer{{"CodLaProd", "cod_la_producator"},
                               {"Pret", "pret_producator"},
                               {"Producator", "producator", "TfrmPartener", "partener"},
                               {"Brand", "brand", "TfrmBrand"}};
    // Each account pair has its synthetic column picked from TfrmConta and an uncaptioned analytic
    // column beside it, two per row.
    QList<FieldEntry> accounts{{"CumpProdServ", "conts_cump", "TfrmConta"},
                               {"", "conta_cump"},
                               {"ChScadStoc", "conts_chelt", "TfrmConta"},
                               {"", "conta_chelt"},
                               {"VenitVinz", "conts_venit", "TfrmConta"},
                               {"", "conta_venit"},
                               {"GrArtContare", "gr_art_contare", "TfrmGr_art_contare"}};

    // Prices span the first two columns of row 0 with the product group beside them; Alte
    // Informatii spans rows 1 and 2 of column 0.
    grid->addWidget(m_prices, 0, 0, 1, 2);
    grid->addWidget(group(" InfProd/Vama ", kProduct, 2), 0, 2);
    grid->addWidget(group(" Alte Informatii ", kOther, 2), 1, 0, 2, 1);
    grid->addWidget(group(" Localizare in magazie ", kPlace, 1), 1, 1);
    grid->addWidget(group(" Producator ", producer, 1), 1, 2);
    grid->addWidget(group(" Conturi ", accounts, 2), 2, 1);
    grid->addWidget(group(" AlteCoduri ", kCodes, 1), 2, 2);
    return area;
}

QWidget* TfrmArticolForma::buildButtons() {
    auto* box = new QWidget(this);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int i = 0;
    // place fills a two-column grid row by row, in call order.
    const auto place = [&](QPushButton* b) {
        grid->addWidget(b, i / 2, i % 2);
        ++i;
    };
    for (const Satellite& s : kSatellites) {
        QPushButton* b = addButton(
            s.caption, [this, s] { openSatellite(s.window, s.modal); }, box);
        // Only registered Cheltuieli and Tip_Dealer buttons join the price-right set, so
        // applyPriceRight never shows an unregistered one.
        const bool registered = platform::windows().isRegistered(s.window);
        b->setVisible(registered);
        if (registered && (s.caption == "Cheltuieli" || s.caption == "Tip_Dealer"))
            m_priceRightWidgets << b;
        place(b);
    }
    place(addButton(
        "Copiere", [this] { copiere(); }, box));
    place(addButton(
        "Preluare din catalog", [this] { preluareDinCatalog(); }, box));
    place(addButton(
        "Query", [this] { query(); }, box));
    place(addButton(
        "Print Cod_bare", [this] { printCodBare(); }, box));
    place(addButton(
        "Print Eticheta", [this] { printEticheta(); }, box));
    // Both service buttons run the same printThroughService.
    place(addButton(
        "PrintCodB", [this] { printThroughService(); }, box));
    place(addButton(
        "PrintEticheta", [this] { printThroughService(); }, box));
    return box;
}

QPushButton* TfrmArticolForma::addButton(const QString& caption, std::function<void()> action,
                                         QWidget* parent) {
    // The button is named after its caption and kept by caption for button(); a second button with
    // the same caption would replace the first in m_buttons. With autoDefault off, none becomes
    // the default button on focus, and each click runs its action through guarded.
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [action] { platform::guarded(action); });
    m_buttons.insert(caption, b);
    return b;
}

QLabel* TfrmArticolForma::colourSwatch() const {
    return m_swatch;
}

QPushButton* TfrmArticolForma::button(const QString& caption) const {
    return m_buttons.value(caption);
}

// --- life cycle ---------------------------------------------------------------------------

bool TfrmArticolForma::loadArticle(const QString& articol, std::optional<bool> writable) {
    if (!m_article->close())
        return false; // the article being typed could not be saved: it stays, with the reason shown
    // Without writable the update table stays as it is; true restores articol keyed by articol,
    // and false clears it.
    if (writable)
        m_article->setUpdateTable(*writable ? "articol" : "",
                                  *writable ? QStringList{"articol"} : QStringList{});
    // The new code is set only after the previous article has closed.
    m_article->setParam("pArticol", articol);
    return m_article->open();
}

void TfrmArticolForma::onShow() {
    // The price right is read again from the session, and the swatch is redrawn without reporting.
    applyPriceRight();
    updateSwatch(false);
}

void TfrmArticolForma::hideEvent(QHideEvent* event) {
    platform::Window::hideEvent(event);
    // Only satellites that already exist are looked up and hidden, then the picture is hidden.
    for (const QString& name : kHiddenWithEditor)
        if (platform::windows().exists(name))
            platform::windows().window(name)->hide();
    m_picture->hide();
}

// Without the price-policy right the prices, the cost and dealer buttons and the stock limits
// are not shown; their columns are saved as they are.
void TfrmArticolForma::applyPriceRight() {
    const bool right = core::session().mayAccessPricePolicy;
    for (QWidget* w : std::as_const(m_priceRightWidgets))
        w->setVisible(right);
}

// --- prices -------------------------------------------------------------------------------

void TfrmArticolForma::leftField(const QString& column) {
    // Outside editing nothing changes. Every rule for the column is applied in order to a copy of
    // the prices read, and writeChanges gets both the result and the values read before.
    if (!m_article->isEditing())
        return;
    const Prices before = Prices::read(*m_article);
    Prices after = before;
    for (PriceRule rule : rulesOnLeaving(column))
        applyRule(after, rule);
    after.writeChanges(*m_article, before);
}

void TfrmArticolForma::calcul() {
    // This needs an open, non-empty article, which is put into edit if it is not already editing.
    // Whatever calculate changed is written even when it fails; only success stamps data_pret with
    // today's date, and a failure shows its reason.
    if (!m_article->isOpen() || m_article->isEmpty() || !(m_article->isEditing() || m_article->edit()))
        return;
    const Prices before = Prices::read(*m_article);
    Prices after = before;
    QString reason;
    const bool done = calculate(after, &reason);
    after.writeChanges(*m_article, before);
    if (!done) {
        ui().error(reason);
        return;
    }
    m_article->setValue("data_pret", ui().today());
}

// --- barcode, copy, catalogue -------------------------------------------------------------

void TfrmArticolForma::genereaza() {
    if (!m_article->isOpen() || m_article->isEmpty())
        return;
    // An existing non-blank code stops generation with a warning.
    if (!textOf(m_article->value("cod_bare")).trimmed().isEmpty()) {
        ui().warning("Exista deja un cod de bare pentru acest articol!");
        return;
    }
    try {
        platform::BusyCursor busy;
        // The code is fetched before edit is entered; if edit fails, the fetched code is not
        // written.
        const QString code = core::routines::nextCompanyBarcode();
        if (m_article->isEditing() || m_article->edit())
            m_article->setValue("cod_bare", code);
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

void TfrmArticolForma::copiere() {
    if (!m_article->isOpen() || m_article->isEmpty() || m_article->isReadOnly())
        return;
    const QString source = textOf(m_article->value("articol"));
    // Both sources are reopened on the current code; if either fails to open, nothing is copied.
    for (Dataset* ds : {m_copySource, m_animalSource}) {
        ds->close();
        ds->setParam("pArticol", source);
        if (!ds->open())
            return;
    }
    // An empty source or a failed insert stops here; past this point m_article holds a new row.
    if (m_copySource->isEmpty() || !m_article->insert())
        return;
    // Each writable field that the source also has is copied; cod_art is then set to a null
    // string, and emitent and data_ins are stamped afresh.
    for (const platform::Field& f : m_article->fields())
        if (!f.readOnly && m_copySource->fieldIndex(f.name) >= 0)
            m_article->setValue(f.name, m_copySource->value(f.name));
    m_article->setValue("cod_art", QVariant(QMetaType(QMetaType::QString)));
    m_article->setValue("emitent", core::session().issuer);
    m_article->setValue("data_ins", ui().now());
    m_copySource->close();
    // Animal details are carried over only if the source had some; m_animalSource is left open for
    // copyAnimalDetails.
    m_copyPending = !m_animalSource->isEmpty();
    ui().info("Articol copiat! Schimbati denumirea!");
}

// The source's animal details, for the copy's first save only (exit date and type stay behind).
void TfrmArticolForma::copyAnimalDetails(const QString& articol) {
    // The flag is cleared first, so a later save of the same article never inserts again, even
    // when this insert fails.
    m_copyPending = false;
    const Dataset& s = *m_animalSource;
    try {
        core::sql::exec(
            core::dmZelto().conZELTO(),
            "insert into articol_detalii_animale (articol, sex, categorie, magazie_sursa, "
            "magazie_curenta, data_nastere, explicatie, informatii_generale) values (:articol, :sex, "
            ":categorie, :magazie_sursa, :magazie_curenta, :data_nastere, :explicatie, "
            ":informatii_generale)",
            {{"articol", articol},
             {"sex", s.value("sex")},
             {"categorie", s.value("categorie")},
             {"magazie_sursa", s.value("magazie_sursa")},
             {"magazie_curenta", s.value("magazie_curenta")},
             {"data_nastere", s.value("data_nastere")},
             {"explicatie", s.value("explicatie")},
             {"informatii_generale", s.value("informatii_generale")}});
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
    // The animal source is closed whatever the insert's outcome.
    m_animalSource->close();
}

// Only a catalogue row chosen with "Ok" is taken over.
void TfrmArticolForma::preluareDinCatalog() {
    Dataset* chosen = platform::pickRow("TfrmCatalog_pret_furn");
    if (!chosen || !chosen->isOpen() || chosen->isEmpty())
        return;
    try {
        platform::BusyCursor busy;
        // A database error shows its text and skips the success message.
        core::routines::importArticleFromCatalogue(textOf(chosen->value("cod_art")));
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return;
    }
    ui().info("Articolul a fost preluat cu succes!");
}

void TfrmArticolForma::query() {
    // Refreshes an open article, or otherwise opens it with the current :pArticol.
    if (m_article->isOpen())
        m_article->refresh();
    else
        m_article->open();
}

// --- pickers and satellites ---------------------------------------------------------------

void TfrmArticolForma::pick(const QString& windowName, const QList<QPair<QString, QString>>& copy) {
    // Each pair is an editor column and then the picked list's column that fills it.
    platform::pickInto(windowName, *m_article, copy);
}

// An account brings its synthetic and analytic parts and its expense/revenue group.
void TfrmArticolForma::pickAccount(const QString& syntheticColumn, const QString& analyticColumn) {
    platform::pickInto("TfrmConta", *m_article,
                       {{syntheticColumn, "conts"},
                        {analyticColumn, "conta"},
                        {"gr_chelt_ven_postc", "gr_chelt_ven_postc"}});
}

void TfrmArticolForma::pickProducer() {
    platform::pickInto("TfrmPartener", *m_article, {{"producator", "partener"}}, "producator");
}

void TfrmArticolForma::openSatellite(const QString& windowName, bool modal) {
    if (!m_article->isOpen() || m_article->isEmpty())
        return;
    // Unsaved edits are posted first; a failed post opens nothing.
    if (m_article->isEditing() && !m_article->post())
        return;
    QDialog* w = platform::windows().window(windowName);
    if (!w)
        return;
    const QString articol = textOf(m_article->value("articol"));
    // The code is passed as the window's articol property and, for a window offering a list
    // dataset, also as that dataset's articol parameter.
    w->setProperty("articol", articol);
    if (auto* source = dynamic_cast<platform::PickSource*>(w))
        if (Dataset* rows = source->listDataset())
            rows->setParam("articol", articol);
    if (modal)
        ui().execModal(w);
    else
        platform::showModeless(w);
}

// --- colour, picture, labels --------------------------------------------------------------

// The swatch follows the colour code; a code that is not a colour leaves the face colour and,
// when the user has just typed it, says why.
void TfrmArticolForma::updateSwatch(bool report) {
    // m_swatch is null until buildGroups has run, and the dataset signals connected earlier can
    // arrive before then.
    if (!m_swatch)
        return;
    const QString code =
        m_article->isOpen() && !m_article->isEmpty() ? textOf(m_article->value("cod_culoare")) : QString();
    const QString error = m_swatch->showCode(code);
    if (report && !error.isEmpty())
        ui().error(error);
}

// The picture of "Cod Imagine": ZELTO_JPG/<code>.JPG under the working folder. A missing or
// unreadable file shows nothing new, without a message.
void TfrmArticolForma::afiseaza() {
    const auto* codeEdit = qobject_cast<QLineEdit*>(m_fields.value("cod_imagine"));
    const QString code = codeEdit ? codeEdit->text().trimmed() : QString();
    // The panel covers the middle half of the window's width and two thirds of its height; on a
    // 1360x900 window it is 680x600 at (340,150).
    m_picture->setGeometry(
        rect().adjusted(rect().width() / 4, rect().height() / 6, -rect().width() / 4, -rect().height() / 6));
    m_picture->show();
    m_picture->raise();
    // The panel is shown before these checks, so an empty code, or one holding a path separator,
    // shows it with whatever picture it last held.
    if (code.isEmpty() || code.contains('/') || code.contains('\\'))
        return;
    // For example, code A12 reads ZELTO_JPG/A12.JPG under the current directory, as JPEG.
    QImageReader reader(QDir::current().filePath("ZELTO_JPG/" + code + ".JPG"), "jpeg");
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The image is scaled to the panel less 8 pixels each way, keeping its aspect ratio.
    m_picture->setPixmap(QPixmap::fromImage(
        image.scaled(m_picture->size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfrmArticolForma::printCodBare() {
    m_labels->printBarcode(*m_article);
}

void TfrmArticolForma::printEticheta() {
    m_labels->printShelfLabel(*m_article);
}

void TfrmArticolForma::printThroughService() {
    // This sends the text in the articol field as typed, not the saved value; service and database
    // errors both show their text.
    const auto* name = qobject_cast<QLineEdit*>(m_fields.value("articol"));
    try {
        core::printArticleLabelThroughService(name ? name->text() : QString());
    } catch (const core::ServiceError& e) {
        ui().error(e.text());
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

} // namespace articles
