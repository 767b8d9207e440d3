/*
 * Implements a window that edits one vehicle service estimate. The header dataset m_doc is the
 * master: the extension row, the material lines and the labour lines follow it through the date,
 * type and number key, while the vehicle and partner follow it through the order number and the
 * partner columns. Dataset hooks fill defaults, number new lines, refuse lines of the wrong kind
 * and find a saved line again. Typing or picking an article fills the line from the article table,
 * the customer's price list, the pricing routine, or a labour tariff found through vehicle, model
 * and insurer. The m_applying flag marks writes made by the class itself, so they do not set off
 * the typed-article logic again.
 */
#include "TfrmDevize_Auto.h"

#include "EstimatePrint.h"
#include "EstimateSql.h"
#include "TfrmDoc_poz_det_manop.h"
#include "core/data/DbError.h"
#include "core/data/Routines.h"
#include "core/data/Sql.h"
#include "core/data/TdmZelto.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/data/Normalize.h"
#include "platform/ui/ActionLabel.h"
#include "platform/ui/HelpLink.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/DbWidgets.h"
#include "platform/widgets/FieldRow.h"
#include "platform/widgets/RecordNavigator.h"
#include "service/VehicleHistoryLink.h"
#include "service/followup/FollowUp.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace service {

using platform::textOf;

using platform::Dataset;
using platform::ui;

namespace {

// Shared warning from linesSaved and headerSaved when printing or issuing is asked while a row is
// still being edited.
const char* kCommit = "Tastati Commit sau RollBack";
// Key of an estimate. As master links, each pair joins a header column to the detail column of the
// same name; afterHeaderPost also reads the pairs as parameter and column names to bind the header
// query to the saved row.
const QList<QPair<QString, QString>> kTriple{
    {"data_doc", "data_doc"}, {"tip_doc", "tip_doc"}, {"nr_doc", "nr_doc"}};

// Grid columns in the given order with their captions; the others are hidden.
void arrange(platform::DataGrid* grid, Dataset* ds, const QList<QPair<QString, QString>>& columns) {
    QStringList shown;
    for (const auto& [column, caption] : columns) {
        shown << column;
        // An empty caption keeps the dataset's own caption, so only the labour grid's renamed
        // columns (time, tariff, workshop, crew) change.
        if (!caption.isEmpty())
            ds->setCaption(column, caption);
    }
    grid->setColumnOrder(shown);
    // The article column width is applied again on every view reset of the dataset, not only once
    // here.
    QObject::connect(ds, &Dataset::viewReset, grid, [grid] { grid->setColumnWidth("articol", 340); });
}

// An open dataset is read again in place and a closed one is opened; either way its current
// parameters apply.
void openOrRequery(Dataset* ds) {
    if (ds->isOpen())
        ds->requery();
    else
        ds->open();
}

} // namespace

TfrmDevize_Auto::TfrmDevize_Auto(QWidget* parent) : platform::Window("TfrmDevize_Auto", parent) {
    setWindowTitle("Deviz Auto");
    resize(1280, 860);
    // Datasets come first because the panel builders bind editors, navigators and grids to them.
    buildDatasets();

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildHeaderPanel());
    splitter->addWidget(buildLinesPanel());
    // Only the lines panel, at index 1, takes the extra height when the window grows.
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);

    addCloseGuard(
        [this] {
            // Closing is guarded while any of the four datasets given an update table has a
            // pending edit; vehicle, partner and lookup datasets are not checked.
            return m_doc->isEditing() || m_ext->isEditing() || m_mat->isEditing() || m_manop->isEditing();
        },
        platform::kCloseGuard);
}

void TfrmDevize_Auto::buildDatasets() {
    // Every dataset of the window uses the same connection.
    const QString con = core::TdmZelto::kConZELTO;
    m_doc = new Dataset(con, this);
    m_doc->setObjectName("dsDoc");
    m_doc->setSql(sql::kHeader);
    // Header saves go to table doc, keyed by date, type and number.
    m_doc->setUpdateTable("doc", {"data_doc", "tip_doc", "nr_doc"});
    m_doc->setSort({{"data_doc"}, {"tip_doc"}, {"nr_doc"}});
    m_doc->setDisplayFormat("val_mon_marfa", ",0.00");
    // New header rows get defaults, posting reloads the partner, and a post rebinds the header
    // query and refreshes it.
    m_doc->hooks.onNewRecord = [this](Dataset& ds) { newHeaderDefaults(ds); };
    m_doc->hooks.beforePost = [this](Dataset& ds) { return beforeHeaderPost(ds); };
    m_doc->hooks.afterPost = [this](Dataset& ds) { afterHeaderPost(ds); };

    // The extension follows the current header through kTriple and saves to doc_devauto under the
    // same key.
    m_ext = new Dataset(con, this);
    m_ext->setObjectName("dsDoc_devauto");
    m_ext->setSql(sql::kExtension);
    m_ext->setUpdateTable("doc_devauto", {"data_doc", "tip_doc", "nr_doc"});
    m_ext->setMaster(m_doc, kTriple);
    m_ext->hooks.onNewRecord = [this](Dataset& ds) {
        // A new extension row starts with the dashboard kilometres of the header's vehicle when
        // one is loaded; otherwise km_bord is left as it is.
        if (m_vehicle->isOpen() && !m_vehicle->isEmpty())
            ds.setValue("km_bord", m_vehicle->value("km_bord"));
    };

    m_mat = new Dataset(con, this);
    m_mat->setObjectName("dsMat");
    m_mat->setSql(sql::kMaterials);
    // Materials and labour both save to doc_poz; they differ in their listing statement and in the
    // labour flag setupLineDataset derives.
    setupLineDataset(m_mat);
    // m_manop is assigned before its setup call because setupLineDataset tells the labour dataset
    // apart by comparing the pointer with m_manop.
    m_manop = new Dataset(con, this);
    m_manop->setObjectName("dsManop");
    m_manop->setSql(sql::kLabour);
    setupLineDataset(m_manop);

    m_vehicle = new Dataset(con, this);
    m_vehicle->setObjectName("dsVehicul");
    m_vehicle->setSql(sql::kVehicle);
    // The vehicle is looked up through the header's order number com_int.
    m_vehicle->setMaster(m_doc, {{"com_int", "com_int"}});

    // Issuer, model and tariff have no master; newHeaderDefaults and fetchTariff set their
    // parameters by hand before opening them.
    m_issuer = new Dataset(con, this);
    m_issuer->setSql(sql::kIssuer);
    m_partner = new Dataset(con, this);
    m_partner->setSql(sql::kPartner);
    // The partner row follows the header's partner and partner work point; beforeHeaderPost also
    // binds them from the values being saved.
    m_partner->setMaster(m_doc, {{"partener", "partener"}, {"partener_punct_lucru", "partener_punct_lucru"}});
    m_model = new Dataset(con, this);
    m_model->setSql(sql::kModel);
    m_tariff = new Dataset(con, this);
    m_tariff->setSql(sql::kTariff);
}

void TfrmDevize_Auto::setupLineDataset(Dataset* ds) {
    // A line is keyed by the header's triple plus its sequence number scv.
    ds->setUpdateTable("doc_poz", {"data_doc", "tip_doc", "nr_doc", "scv"});
    ds->setMaster(m_doc, kTriple);
    const bool labour = ds == m_manop;
    ds->hooks.onNewRecord = [this](Dataset& line) {
        // With no header row a new line gets no number.
        if (m_doc->isEmpty())
            return;
        try {
            const qint64 last = core::dmZelto().lastLineNumber(m_doc->value("data_doc").toDate(),
                                                               textOf(m_doc->value("tip_doc")),
                                                               textOf(m_doc->value("nr_doc")));
            // The new line takes the number lastLineNumber returns for the header's key plus one,
            // e.g. 3 gives scv 4; on a database error the message is shown and scv stays unset.
            line.setValue("scv", last + 1);
        } catch (const core::DbError& e) {
            ui().error(e.text());
        }
    };
    ds->hooks.beforePost = [this, labour](Dataset& line) {
        // A refused post keeps the line in edit, so the user can correct the article.
        if (!articleOfItsGrid(line, labour))
            return false;
        // Remembered for afterPost, which needs the line's number after the list has been read
        // again.
        m_lastScv = line.value("scv").toInt();
        return true;
    };
    ds->hooks.afterPost = [this](Dataset& line) { reselectSavedLine(line); };
    ds->hooks.onFieldChanged = [this, labour](Dataset& line, const QString& column) {
        // Only user typing triggers the lookup: while the class writes the article itself
        // m_applying is true, so those writes do not re-enter typedArticle.
        if (column == "articol" && !m_applying)
            typedArticle(line, labour);
    };
}

// The listing query computes the line value, so a saved line is read again; the list comes
// back in scv order and the saved line is made current again.
void TfrmDevize_Auto::reselectSavedLine(Dataset& line) {
    line.requery();
    // The line is found by its full key, with scv taken from m_lastScv; text key parts are matched
    // without regard to letter case.
    line.locate({{"data_doc", m_doc->value("data_doc")},
                 {"tip_doc", m_doc->value("tip_doc")},
                 {"nr_doc", m_doc->value("nr_doc")},
                 {"scv", m_lastScv}},
                Qt::CaseInsensitive);
}

QWidget* TfrmDevize_Auto::buildHeaderPanel() {
    auto* panel = new QWidget(this);
    // Kept so headerSaved can move focus to the header when it refuses.
    m_headerPanel = panel;
    // The panel itself can take focus, which headerSaved relies on.
    panel->setFocusPolicy(Qt::StrongFocus);
    auto* outer = new QHBoxLayout(panel);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    auto* title = new QLabel("Deviz Auto", panel);
    title->setStyleSheet("font-weight: bold; font-size: 13pt;");
    left->addWidget(title);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    int row = 0;
    int col = 0;
    // Places caption and field pairs three per row, each pair in columns col*3 and col*3+1; e.g.
    // the fourth field lands on row 1, columns 0 and 1. It returns the caption so a caller can
    // style it.
    const auto add = [&](const QString& caption, QWidget* field, QWidget* extra = nullptr) {
        auto* label = new QLabel(caption, panel);
        grid->addWidget(label, row, col * 3);
        grid->addWidget(extra ? platform::fieldRow(field, {extra}, panel) : field, row, col * 3 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
        return label;
    };
    // A read-only field is shown, never typed into, whatever the header's state.
    const auto edit = [&](Dataset* ds, const QString& column, bool readOnly = false) {
        // The column is made read-only in the dataset, not only in this editor.
        if (readOnly)
            ds->setUserReadOnly(column);
        auto* e = new platform::DbLineEdit(ds, column, panel);
        e->setObjectName(column);
        return e;
    };
    const auto date = [&](Dataset* ds, const QString& column) {
        auto* d = new platform::DbDateEdit(ds, column, panel);
        d->setObjectName(column);
        return d;
    };
    const auto button = [&](const QString& window, std::function<void()> action) {
        // The button opens the named picker window and runs the action.
        return platform::pickerButton(window, panel, std::move(action));
    };

    add("*Data", date(m_doc, "data_doc"));
    // newHeaderDefaults fills the type, so users cannot type it.
    add("Tip", edit(m_doc, "tip_doc", true));
    add("*Nr", edit(m_doc, "nr_doc"));
    add("*Partener", edit(m_doc, "partener"), button("TfrmPartener", [this] { pickPartner(); }));
    add("*PersContact", edit(m_doc, "titular_contract"));
    platform::DbLineEdit* order = edit(m_doc, "com_int");
    connect(order, &QLineEdit::editingFinished, this, [this, order] {
        // The order is looked up only when the text was changed; clearing the flag keeps a later
        // leave without typing from looking it up again.
        if (order->isModified())
            typedOrder();
        order->setModified(false);
    });
    add("*Comanda", order, button("TfrmCom_int_Service", [this] { pickOrder(); }));
    // Vehicle fields come from m_vehicle through the order number and are never typed here.
    add("ID_auto", edit(m_vehicle, "id_auto", true));
    add("NR_auto", edit(m_vehicle, "nr_auto", true), vehicleHistoryButton(panel, [this] {
            // The history button receives an empty id when no vehicle row is loaded.
            return m_vehicle->isOpen() && !m_vehicle->isEmpty() ? m_vehicle->value("id_auto").toString()
                                                                : QString();
        }));
    add("*Scadenta", date(m_doc, "data_scadenta"));
    add("*PL", edit(m_doc, "eu_punct_lucru", true));
    add("*Locatie", edit(m_doc, "loc"), button("TfrmLoc", [this] { pickLocation(); }));
    add("*Mag", edit(m_doc, "magazie_sursa"), button("TfrmMagazie", [this] { pickWarehouse(); }));
    QLabel* closing = add("*Data Inchid", date(m_doc, "data_inchidere"));
    // Only the closing-date caption is red.
    closing->setStyleSheet("color: red;");
    add("*Obs", edit(m_doc, "obs_txt"));
    add("*Emitent", edit(m_doc, "emitent", true));
    add("*Operator", edit(m_doc, "operator", true));
    add("Valoare", edit(m_doc, "val_mon_marfa", true));
    if (col != 0) {
        col = 0;
        ++row;
    }

    auto* navRow = new QHBoxLayout;
    m_navDoc = new platform::RecordNavigator(m_doc, panel);
    m_navDoc->setObjectName("navDoc");
    m_counterDoc = new QLabel(panel);
    m_counterDoc->setProperty("ruvazurBound", true);
    platform::bindCounter(m_counterDoc, m_doc, platform::CounterSpacing::Double);
    navRow->addWidget(m_navDoc);
    navRow->addWidget(m_counterDoc);
    navRow->addStretch(1);
    left->addLayout(navRow);

    // Every editor of this group writes to the extension dataset, not to the header.
    auto* insurance = new QGroupBox(panel);
    auto* ig = new QGridLayout(insurance);
    const auto iadd = [&](int r, int c, const QString& caption, QWidget* w) {
        ig->addWidget(new QLabel(caption, insurance), r, c * 2);
        ig->addWidget(w, r, c * 2 + 1);
    };
    // Insurer code and its picker share one cell, the editor taking the extra width.
    auto* insurerBox = new QWidget(insurance);
    auto* ih = new QHBoxLayout(insurerBox);
    ih->setContentsMargins(0, 0, 0, 0);
    ih->addWidget(edit(m_ext, "asigurator"), 1);
    ih->addWidget(button("TfrmPartener", [this] { pickInsurer(); }));
    iadd(0, 0, "*Asigurator", insurerBox);
    iadd(0, 1, "*Inspector ", edit(m_ext, "inspector_daune"));
    // The claim file number and date share one cell, shown as number / date.
    auto* fileBox = new QWidget(insurance);
    auto* fh = new QHBoxLayout(fileBox);
    fh->setContentsMargins(0, 0, 0, 0);
    fh->addWidget(edit(m_ext, "nr_dosar_asig"), 1);
    fh->addWidget(new QLabel("/", fileBox));
    fh->addWidget(date(m_ext, "data_dosar_asig"));
    iadd(0, 2, "*Dosar", fileBox);
    iadd(1, 0, "*NrLuniGar_Materiale", edit(m_ext, "nr_luni_gar_mat"));
    iadd(1, 1, "*NrLuniGar_Manopera", edit(m_ext, "nr_luni_gar_manop"));
    iadd(1, 2, "*DataIncepGarantie", date(m_ext, "data_incep_gar"));
    iadd(2, 0, "*Km Bord", edit(m_ext, "km_bord"));
    m_navExt = new platform::RecordNavigator(m_ext, insurance);
    m_navExt->setObjectName("navExt");
    m_counterExt = new QLabel(insurance);
    m_counterExt->setProperty("ruvazurBound", true);
    platform::bindCounter(m_counterExt, m_ext, platform::CounterSpacing::Double);
    auto* extNav = new QHBoxLayout;
    extNav->addWidget(m_navExt);
    extNav->addWidget(m_counterExt);
    extNav->addStretch(1);
    // The extension navigator spans row 3 across all six columns of the three caption and field
    // pairs.
    ig->addLayout(extNav, 3, 0, 1, 6);
    left->addWidget(insurance);

    // The actions on the right.
    auto* right = new QVBoxLayout;
    outer->addLayout(right);
    right->addWidget(new platform::ActionLabel(
        "Cautare", [this] { cautare(); }, panel));
    right->addWidget(new platform::ActionLabel(
        "Listare Deviz", [this] { listareDeviz(); }, panel));
    m_generari = new QMenu(this);
    QMenu* generare = m_generari->addMenu("Generare");
    generare->addAction("Bon de Consum", this, [this] { bonDeConsum(); });
    generare->addAction("Factura Client", this, [this] { facturaClient(); });
    // The label is created without an action and given one afterwards, because the action needs
    // the label's own pointer.
    auto* generari = new platform::ActionLabel("Generari", {}, panel);
    generari->setAction(
        [this, generari] { m_generari->popup(generari->mapToGlobal(QPoint(0, generari->height()))); });
    right->addWidget(generari);
    right->addWidget(new platform::ActionLabel(
        "DetaliuManopera", [this] { detaliuManopera(); }, panel));
    auto* printImage = new QToolButton(panel);
    printImage->setObjectName("Print Deviz");
    printImage->setToolTip("Print Deviz");
    printImage->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    printImage->setIconSize(QSize(32, 32));
    printImage->setAutoRaise(true);
    // The icon button prints with a template choice; "Listare Deviz" prints without.
    connect(printImage, &QToolButton::clicked, this, [this] { printDeviz(); });
    right->addWidget(printImage);
    right->addWidget(platform::helpLabel("frmServiceDeviz.htm", panel));
    right->addStretch(1);
    return panel;
}

QWidget* TfrmDevize_Auto::buildLinesPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* matTitle = new QLabel("Deviz Auto Materiale", panel);
    matTitle->setStyleSheet("font-weight: bold;");
    layout->addWidget(matTitle);
    layout->addWidget(new platform::RecordNavigator(m_mat, panel));
    m_gridMat = new platform::DataGrid(panel);
    m_gridMat->setObjectName("gridMat");
    m_gridMat->setDataset(m_mat);
    arrange(m_gridMat, m_mat,
            {{"scv", ""}, {"articol", ""}, {"um", ""}, {"cant", ""}, {"pret", ""}, {"valoare", ""}});
    // The number cell opens the current-stock picker; the picked stock row fills article and unit
    // and then the line is priced.
    m_gridMat->setPickerButton("scv", "TfrmStoc_curent_ma", [this](Dataset&) { pickMaterialFromStock(); });
    // The article cell offers the article list or the customer's price list; pickMaterialArticle
    // chooses by the customer's price policy.
    m_gridMat->setPickerButton("articol", QStringList{"TfrmArticol", "TfrmArticolPartener_articol"},
                               [this](Dataset&) { pickMaterialArticle(); });
    m_gridMat->setPickerButton("um", "TfrmUm", [this](Dataset&) { pickMaterialUnit(); });
    layout->addWidget(m_gridMat, 1);

    auto* manTitle = new QLabel("Deviz Auto Manopera", panel);
    manTitle->setStyleSheet("font-weight: bold;");
    layout->addWidget(manTitle);
    layout->addWidget(new platform::RecordNavigator(m_manop, panel));
    m_gridManop = new platform::DataGrid(panel);
    m_gridManop->setObjectName("gridManop");
    m_gridManop->setDataset(m_manop);
    arrange(m_gridManop, m_manop,
            {{"scv", ""},
             {"articol", ""},
             {"cant", "timp"},
             {"pret", "tarif"},
             {"valoare", ""},
             {"loc", "atelier"},
             {"nr_obiect", "echipa"}});
    // Labour articles are picked from the article list filtered to operations.
    m_gridManop->setPickerButton("articol", "TfrmArticol", [this](Dataset&) { pickOperation(); });
    m_gridManop->setPickerButton("loc", "TfrmLoc", [this](Dataset&) { pickWorkshop(); });
    m_gridManop->setPickerButton("nr_obiect", "TfrmObiect_urm_chelt", [this](Dataset&) { pickCrew(); });
    layout->addWidget(m_gridManop, 1);
    return panel;
}

// --- lifecycle ----------------------------------------------------------------------------

void TfrmDevize_Auto::openEstimate(const QDate& dataDoc, const QString& tipDoc, const QString& nrDoc) {
    // Any exception while switching estimates is shown as a message rather than passed on.
    try {
        for (Dataset* ds : {m_mat, m_manop, m_ext, m_doc})
            if (!ds->close()) // a pending row is saved first, or stays with its message
                return;
        // The chosen estimate's key is bound, never spliced into the statement: a number may
        // hold any character.
        m_doc->setSql(sql::kHeader);
        // An invalid date is bound as a null of date type, so the statement still receives a typed
        // value.
        m_doc->setParam("data_doc",
                        dataDoc.isValid() ? QVariant(dataDoc) : QVariant(QMetaType(QMetaType::QDate)));
        m_doc->setParam("tip_doc", tipDoc);
        m_doc->setParam("nr_doc", nrDoc);
        // The header opens first so the detail datasets read the chosen estimate's key; a failed
        // open stops the remaining ones.
        for (Dataset* ds : {m_doc, m_ext, m_mat, m_manop})
            if (!ds->open())
                break;
        // The next onShow opens the datasets instead of requerying them.
        m_justOpened = true;
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
    }
}

void TfrmDevize_Auto::closeDatasets() {
    // Details close before the header; failed closes are not checked here.
    for (Dataset* ds : {m_mat, m_manop, m_ext, m_vehicle, m_doc})
        ds->close();
}

// Every showing reads the estimate again, except the one right after "Editeaza" read it.
void TfrmDevize_Auto::onShow() {
    const bool fresh = m_justOpened;
    m_justOpened = false;
    // The header is not read again here, only the vehicle, extension and line datasets.
    for (Dataset* ds : {m_vehicle, m_ext, m_mat, m_manop}) {
        if (fresh)
            ds->open();
        else
            openOrRequery(ds);
    }
}

void TfrmDevize_Auto::newHeaderDefaults(Dataset& ds) {
    const core::Session& s = core::session();
    const QDate today = ui().today();
    // A new header is always an estimate of type DevAuto dated today, in Lei at rate 1.
    ds.setValue("tip_doc", "DevAuto");
    ds.setValue("data_doc", today);
    ds.setValue("data_emitere", QDateTime(today, QTime(0, 0)));
    ds.setValue("moneda", "Lei");
    ds.setValue("curs", 1.0);
    // All four flags start false and da_nu_contare is then set back to true, so it ends true.
    for (const char* flag : {"da_nu_jurnal_tva", "da_nu_contare", "da_nu_nevoi_firma", "da_nu_dvi"})
        ds.setValue(flag, false);
    ds.setValue("da_nu_contare", true);
    ds.setValue("emitent", s.issuer);
    ds.setValue("operator", s.issuer);
    ds.setValue("magazie_sursa", s.defaultWarehouse);
    // The issuer row is read again for the session's issuer each time a header is created.
    m_issuer->close();
    m_issuer->setParam("emitent", s.issuer);
    // With no issuer row, bank, bank account and work point stay unset.
    if (!m_issuer->open() || m_issuer->isEmpty())
        return;
    ds.setValue("banca_eu", m_issuer->value("banca_eu_default"));
    ds.setValue("cont_banca_eu", m_issuer->value("cont_banca_eu_default"));
    // An empty work point in the issuer row keeps whatever eu_punct_lucru already holds.
    if (!textOf(m_issuer->value("eu_punct_lucru")).isEmpty())
        ds.setValue("eu_punct_lucru", m_issuer->value("eu_punct_lucru"));
}

bool TfrmDevize_Auto::beforeHeaderPost(Dataset& ds) {
    // The partner row is reloaded from the values about to be saved, so clientPolicy sees the new
    // partner's price policy; the post is never refused here.
    m_partner->setParam("partener", ds.value("partener"));
    m_partner->setParam("partener_punct_lucru", ds.value("partener_punct_lucru"));
    openOrRequery(m_partner);
    return true;
}

void TfrmDevize_Auto::afterHeaderPost(Dataset& ds) {
    // The statement names one estimate: it names the saved one from now on, so that a
    // refresh keeps a new estimate in the window.
    for (const auto& [param, column] : kTriple)
        ds.setParam(param, ds.value(column));
    // When the estimate number differs from the order number, e.g. nr_doc 105 with com_int 104,
    // the user is warned and the vehicle reload and header refresh are skipped; the save itself
    // stands.
    if (textOf(ds.value("nr_doc")) != textOf(ds.value("com_int"))) {
        ui().warning("Numar Deviz diferit de Numar Comanda");
        return;
    }
    openOrRequery(m_vehicle);
    // The saved header row is read again after the vehicle is reloaded.
    ds.refresh();
}

// --- header pickers -----------------------------------------------------------------------

void TfrmDevize_Auto::applyOrder(Dataset& header, const QVariant& comInt, const QVariant& partener,
                                 const QVariant& loc) {
    // Nothing is applied without a header row or when the header cannot enter edit.
    if (header.isEmpty() || (!header.isEditing() && !header.edit()))
        return;
    header.setValue("com_int", comInt);
    header.setValue("partener", partener);
    header.setValue("loc", loc);
    // The order number becomes the estimate number only when none was typed, e.g. empty nr_doc and
    // order 104 give 104.
    if (textOf(header.value("nr_doc")).isEmpty())
        header.setValue("nr_doc", comInt);
}

void TfrmDevize_Auto::pickOrder() {
    if (Dataset* order = platform::pickRow("TfrmCom_int_Service"))
        applyOrder(*m_doc, order->value("com_int"), order->value("partener"), order->value("loc"));
}

void TfrmDevize_Auto::typedOrder() {
    // Runs only while the header is in edit; an unknown order number changes nothing and a
    // database error is shown.
    if (!m_doc->isEditing())
        return;
    try {
        const QSqlRecord order = core::sql::firstRow(
            core::dmZelto().conZELTO(), "select com_int, partener, loc from com_int where com_int = :com_int",
            {{"com_int", m_doc->value("com_int")}});
        if (!order.isEmpty())
            applyOrder(*m_doc, order.value("com_int"), order.value("partener"), order.value("loc"));
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

void TfrmDevize_Auto::pickPartner() {
    // Copies the picked partner's code into the header's partener column.
    platform::pickInto("TfrmPartener", *m_doc, {{"partener", "partener"}}, "client");
}

// An estimate without its extension row gets one when the insurer is chosen, so that the choice
// is kept; the row needs a saved header to belong to.
void TfrmDevize_Auto::pickInsurer() {
    // The header must be saved first only when no extension row exists and none is being typed.
    if (m_ext->isEmpty() && !m_ext->isEditing() && !headerSavedForExtension())
        return;
    platform::pickInto("TfrmPartener", *m_ext, {{"asigurator", "partener"}}, "asigurator",
                       [this] { return !m_ext->isEmpty() || m_ext->append(); });
}

bool TfrmDevize_Auto::headerSavedForExtension() {
    // A header still being inserted has no saved key, so it is refused like a closed or empty one;
    // otherwise the extension dataset is opened if needed.
    if (!m_doc->isOpen() || m_doc->isEmpty() || m_doc->state() == platform::DatasetState::Insert) {
        ui().warning("Salvati intai antetul devizului, apoi alegeti asiguratorul.");
        return false;
    }
    return m_ext->isOpen() || m_ext->open();
}

void TfrmDevize_Auto::pickLocation() {
    platform::pickInto("TfrmLoc", *m_doc, {{"loc", "loc"}});
}

void TfrmDevize_Auto::pickWarehouse() {
    // The picked warehouse's magazie column goes into the header's magazie_sursa.
    platform::pickInto("TfrmMagazie", *m_doc, {{"magazie_sursa", "magazie"}});
}

// --- material lines -----------------------------------------------------------------------

void TfrmDevize_Auto::pickMaterialFromStock() {
    Dataset* stock = platform::pickerListDataset("TfrmStoc_curent_ma");
    if (!stock)
        return;
    const QVariant warehouse = m_doc->value("magazie_sursa");
    // The same warehouse keeps the stock list where the user left it.
    if (!(stock->isOpen() && !stock->isEmpty() &&
          textOf(stock->value("magazie_sursa")) == textOf(warehouse))) {
        stock->close();
        stock->setParam("magazie", warehouse);
        stock->open();
    }
    Dataset* chosen = platform::pickRow("TfrmStoc_curent_ma");
    // Nothing is written if no row was picked or the line cannot enter edit.
    if (!chosen || (!m_mat->isEditing() && !m_mat->edit()))
        return;
    const QString articol = textOf(chosen->value("articol"));
    // The flag keeps these writes from running typedArticle; the line is then priced once,
    // explicitly.
    m_applying = true;
    m_mat->setValue("articol", articol);
    m_mat->setValue("um", chosen->value("um"));
    m_applying = false;
    priceMaterial(articol);
}

void TfrmDevize_Auto::pickMaterialArticle() {
    // Outside the client policy the plain article list is used and the pricing routine prices the
    // line; unit and detail are copied only when the article has them.
    if (!clientPolicy()) {
        Dataset* editor = platform::pickRow("TfrmArticol");
        if (!editor || (!m_mat->isEditing() && !m_mat->edit()))
            return;
        const QString articol = textOf(editor->value("articol"));
        m_applying = true;
        m_mat->setValue("articol", articol);
        if (!textOf(editor->value("um")).isEmpty())
            m_mat->setValue("um", editor->value("um"));
        if (!textOf(editor->value("detaliu_articol")).isEmpty())
            m_mat->setValue("detaliu_articol", editor->value("detaliu_articol"));
        m_applying = false;
        priceMaterial(articol);
        return;
    }
    const QString partener = textOf(m_doc->value("partener"));
    // A customer of the client policy with no declared prices gets a warning and no picker.
    if (!customerHasPrices(partener))
        return;
    if (Dataset* list = platform::pickerListDataset("TfrmArticolPartener_articol")) {
        // The price list is reopened for the estimate's partner every time it is offered.
        list->close();
        list->setParam("partener", partener);
        list->open();
    }
    Dataset* chosen = platform::pickRow("TfrmArticolPartener_articol");
    if (!chosen || (!m_mat->isEditing() && !m_mat->edit()))
        return;
    // The price comes straight from the picked price-list row.
    applyCustomerPrice(textOf(chosen->value("articol")), chosen->value("pret_la_client_lei"));
}

// The estimate's customer buys at his own price list (price policy "client").
bool TfrmDevize_Auto::clientPolicy() const {
    // Case does not matter, e.g. "Client" matches; with no partner row loaded the answer is false.
    return m_partner->isOpen() && !m_partner->isEmpty() &&
           textOf(m_partner->value("politica_pret")).compare("client", Qt::CaseInsensitive) == 0;
}

// A customer of the "client" policy without any declared price is told so; false then.
bool TfrmDevize_Auto::customerHasPrices(const QString& partener) {
    try {
        const QSqlRecord prices =
            core::sql::firstRow(core::dmZelto().conZELTO(),
                                "select count(*) as n from partener_articol where partener = :partener",
                                {{"partener", partener}});
        // Any declared price, e.g. n = 1, is enough.
        if (prices.value("n").toInt() > 0)
            return true;
        ui().warning("Acest client are politica de pret 'client' si nu are declarate preturi. Rezolvati "
                     "si reluati!");
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
    // A database error also yields false after its message.
    return false;
}

// What a price-list article brings to the line: its price as the customer's list has it (the
// pricing routine is not asked), its unit and its detail.
void TfrmDevize_Auto::applyCustomerPrice(const QString& articol, const QVariant& price) {
    // On a read error the record stays empty, so only article and price are written.
    QSqlRecord article;
    try {
        article = core::sql::firstRow(core::dmZelto().conZELTO(),
                                      "select um, detaliu_articol from articol where articol = :articol",
                                      {{"articol", articol}});
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
    m_applying = true;
    m_mat->setValue("articol", articol);
    m_mat->setValue("pret", price);
    // The initial sale price starts equal to the customer's price.
    m_mat->setValue("pret_vanz_lei_initial", price);
    if (!core::sql::textValue(article, "um").isEmpty())
        m_mat->setValue("um", article.value("um"));
    if (!core::sql::textValue(article, "detaliu_articol").isEmpty())
        m_mat->setValue("detaliu_articol", article.value("detaliu_articol"));
    m_applying = false;
}

// A code typed for a customer of the "client" policy is taken from his price list as if picked
// there; one his list does not offer is said so and keeps the line's price.
void TfrmDevize_Auto::typedCustomerArticle(const QString& articol) {
    const QString partener = textOf(m_doc->value("partener"));
    if (!customerHasPrices(partener))
        return;
    try {
        const QSqlRecord listed = core::sql::firstRow(core::dmZelto().conZELTO(), sql::kCustomerPrice,
                                                      {{"partener", partener}, {"articol", articol}});
        // An article missing from the list gets a warning and the line keeps its price.
        if (listed.isEmpty()) {
            ui().warning(QString("Articolul \"%1\" nu este in lista de preturi a clientului %2: completati "
                                 "pretul.")
                             .arg(articol, partener));
            return;
        }
        // The article code is written as the price list returns it.
        applyCustomerPrice(core::sql::textValue(listed, "articol"), listed.value("pret_la_client_lei"));
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

void TfrmDevize_Auto::pickMaterialUnit() {
    platform::pickInto("TfrmUm", *m_mat, {{"um", "um"}});
}

void TfrmDevize_Auto::priceMaterial(const QString& articol) {
    // Pending UI events run before the pricing call and again after it.
    ui().processEvents();
    try {
        platform::BusyCursor busy;
        core::routines::PriceRequest request;
        // The request names the article, not a code, with the header's partner, work points, date
        // and key.
        request.codArt = "";
        request.articol = articol;
        request.partener = textOf(m_doc->value("partener"));
        request.euPunctLucru = textOf(m_doc->value("eu_punct_lucru"));
        request.dataDoc = m_doc->value("data_doc").toDate();
        request.nrDoc = textOf(m_doc->value("nr_doc"));
        request.tipDoc = textOf(m_doc->value("tip_doc"));
        request.partenerPunctLucru = textOf(m_doc->value("partener_punct_lucru"));
        const core::routines::PriceResult result = core::routines::processPrice(request);
        // The answer is written only if the material line is, or can be put, in edit.
        if (!m_mat->isEditing() && !m_mat->edit())
            return;
        // A zero price keeps what the line had (a price typed by hand).
        if (!result.pretVanzLei.isNull() && result.pretVanzLei.toDouble() != 0) {
            m_mat->setValue("pret", result.pretVanzLei);
            m_mat->setValue("pret_vanz_lei_initial", result.pretVanzLei);
            if (!result.cant.isNull())
                m_mat->setValue("pret_fara_adaos_lei_init", result.cant);
            if (!result.discount.isNull())
                m_mat->setValue("proc_discount_init", result.discount);
        }
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
    ui().processEvents();
}

// Whether the line's article is an operation: nullopt when no article has the code (the
// database refuses such a line on save) or when it could not be read (the error was shown).
std::optional<bool> TfrmDevize_Auto::isOperation(const QString& articol) {
    try {
        const QSqlRecord r = core::sql::firstRow(
            core::dmZelto().conZELTO(), "select da_nu_operatie from articol where articol = :articol",
            {{"articol", articol}});
        // No article with the code gives nullopt, not false.
        if (r.isEmpty())
            return std::nullopt;
        return core::sql::boolValue(r, "da_nu_operatie");
    } catch (const core::DbError& e) {
        ui().error(e.text());
        return std::nullopt;
    }
}

// A labour operation belongs to the labour grid and any other article to the material grid, as
// the filtered pickers offer them; a line of the wrong kind is refused and stays in edit.
bool TfrmDevize_Auto::articleOfItsGrid(Dataset& line, bool labour) {
    const QString articol = textOf(line.value("articol"));
    // An empty article is not checked and the post goes on.
    if (articol.isEmpty())
        return true;
    const std::optional<bool> operation = isOperation(articol);
    // An unknown or unreadable article also passes; only a known one of the other kind is refused.
    // Example: in the labour grid an article with da_nu_operatie false gives false, which differs
    // from labour, so the warning is shown.
    if (!operation || *operation == labour)
        return true;
    ui().warning(labour ? QString("Articolul \"%1\" nu este o operatie de manopera: treceti-l in grila de "
                                  "materiale.")
                              .arg(articol)
                        : QString("Articolul \"%1\" este o operatie de manopera: treceti-l in grila de "
                                  "manopera.")
                              .arg(articol));
    return false;
}

// A code typed into the article cell is taken as a chosen article: an operation brings its
// time, price and tariff, a material its unit and price. A code that matches no article is
// left to the database, which refuses the line on save; one of the other grid's kind is
// refused at once and brings nothing.
void TfrmDevize_Auto::typedArticle(Dataset& line, bool labour) {
    const QString articol = textOf(line.value("articol"));
    // The kind check runs here and again on save, so a wrong code is warned about as soon as it is
    // typed.
    if (articol.isEmpty() || !articleOfItsGrid(line, labour))
        return;
    if (labour) {
        // An unknown operation code brings nothing to the line.
        if (const auto op = readOperation(articol))
            applyOperation(*op);
        return;
    }
    // For a client-policy customer the price list decides the price; the pricing routine is not
    // asked.
    if (clientPolicy()) {
        typedCustomerArticle(articol);
        return;
    }
    try {
        const QSqlRecord article = core::sql::firstRow(
            core::dmZelto().conZELTO(), "select um, detaliu_articol from articol where articol = :articol",
            {{"articol", articol}});
        if (article.isEmpty())
            return;
        m_applying = true;
        // Unit and detail are copied only when the article has them.
        if (!core::sql::textValue(article, "um").isEmpty())
            line.setValue("um", article.value("um"));
        if (!core::sql::textValue(article, "detaliu_articol").isEmpty())
            line.setValue("detaliu_articol", article.value("detaliu_articol"));
        m_applying = false;
    } catch (const core::DbError& e) {
        // The flag is reset on error too, so later typed articles are still handled.
        m_applying = false;
        ui().error(e.text());
        return;
    }
    // Pricing runs after unit and detail are written and outside the flag.
    priceMaterial(articol);
}

// --- labour lines -------------------------------------------------------------------------

std::optional<TfrmDevize_Auto::Operation> TfrmDevize_Auto::readOperation(const QString& articol) {
    // Price, unit, unit time and article group are read in one query; nullopt when no article has
    // the code.
    const QSqlRecord r = core::sql::firstRow(
        core::dmZelto().conZELTO(),
        "select articol, pret_vanz_lei, um, timp_unitar, grupa_articol from articol where articol = :articol",
        {{"articol", articol}});
    if (r.isEmpty())
        return std::nullopt;
    return Operation{core::sql::textValue(r, "articol"), r.value("pret_vanz_lei"), r.value("um"),
                     r.value("timp_unitar"), core::sql::textValue(r, "grupa_articol")};
}

void TfrmDevize_Auto::pickOperation() {
    Dataset* list = platform::pickerListDataset("TfrmArticol");
    if (!list)
        return;
    // The list shows only operations while picking; the filter is removed right after, so the same
    // picker shows every article again for the material grid.
    list->setFilter({platform::FilterCondition::equals("da_nu_operatie", true)});
    list->setFiltered(true);
    Dataset* editor = platform::pickRow("TfrmArticol");
    list->setFiltered(false);
    if (!editor)
        return;
    applyOperation({textOf(editor->value("articol")), editor->value("pret_vanz_lei"), editor->value("um"),
                    editor->value("timp_unitar"), textOf(editor->value("grupa_articol"))});
}

void TfrmDevize_Auto::applyOperation(const Operation& op) {
    // Nothing is written if the labour line cannot enter edit.
    if (!m_manop->isEditing() && !m_manop->edit())
        return;
    m_applying = true;
    m_manop->setValue("articol", op.articol);
    // Price and time are written only when present; fetchTariff then replaces the price with the
    // tariff, or 0 when no tariff row matches.
    if (!op.pretVanzLei.isNull() && !op.pretVanzLei.toString().isEmpty())
        m_manop->setValue("pret", op.pretVanzLei);
    if (!textOf(op.um).isEmpty())
        m_manop->setValue("um", op.um);
    if (!op.timpUnitar.isNull() && !op.timpUnitar.toString().isEmpty())
        m_manop->setValue("cant", op.timpUnitar);
    m_applying = false;
    fetchTariff(op.grupaArticol);
}

void TfrmDevize_Auto::fetchTariff(const QString& tipOperatie) {
    // The tariff is found through a chain: header order to vehicle, vehicle make, model, engine
    // and body type to model, then insurer, operation group and the model's labour price group to
    // tariff.
    try {
        m_vehicle->setParam("com_int", m_doc->isEmpty() ? QVariant() : m_doc->value("com_int"));
        openOrRequery(m_vehicle);
        const bool vehicle = m_vehicle->isOpen() && !m_vehicle->isEmpty();
        m_model->close();
        for (const char* column : {"marca", "model", "tip_motor", "tip_caroserie"})
            m_model->setParam(column,
                              vehicle ? m_vehicle->value(column) : QVariant(QMetaType(QMetaType::QString)));
        m_model->open();
        const bool model = m_model->isOpen() && !m_model->isEmpty();
        const bool insurer = m_ext->isOpen() && !m_ext->isEmpty();
        m_tariff->close();
        // Without an extension row the insurer is bound as a typed null string.
        m_tariff->setParam("asigurator",
                           insurer ? m_ext->value("asigurator") : QVariant(QMetaType(QMetaType::QString)));
        m_tariff->setParam("tip_operatie", tipOperatie);
        m_tariff->setParam("gr_pret_manopera_service", model ? m_model->value("gr_pret_manopera_service")
                                                             : QVariant(QMetaType(QMetaType::QString)));
        m_tariff->open();
        const bool tariff = m_tariff->isOpen() && !m_tariff->isEmpty();
        if (!m_manop->isEditing() && !m_manop->edit())
            return;
        // With no tariff row the price becomes 0, e.g. an operation priced 50 with no matching
        // tariff ends at 0.
        m_manop->setValue("pret", tariff ? m_tariff->value("tarif_lei") : QVariant(0.0));
    } catch (const core::DbError& e) {
        ui().error(e.text());
    }
}

void TfrmDevize_Auto::pickWorkshop() {
    // Copies the picked location into the labour line's workshop column.
    platform::pickInto("TfrmLoc", *m_manop, {{"loc", "loc"}});
}

void TfrmDevize_Auto::pickCrew() {
    // Copies the picked object into the labour line's crew column.
    platform::pickInto("TfrmObiect_urm_chelt", *m_manop, {{"nr_obiect", "nr_obiect"}});
}

// --- actions ------------------------------------------------------------------------------

void TfrmDevize_Auto::listareDeviz() {
    // Prints without a template choice.
    print(false);
}

void TfrmDevize_Auto::printDeviz() {
    // Prints with a template choice.
    print(true);
}

void TfrmDevize_Auto::print(bool chooseTemplate) {
    EstimatePrint data;
    // The print data is prepared from the header first; if that fails nothing else is checked.
    if (!data.open(*m_doc))
        return;
    if (!linesSaved())
        return;
    // A missing or blank partner stops printing with a warning.
    if (m_doc->isEmpty() || textOf(m_doc->value("partener")).trimmed().isEmpty()) {
        m_gridMat->setFocus();
        ui().warning("Completati Partenerul");
        return;
    }
    // A header still in edit blocks printing through headerSaved.
    if (headerSaved())
        data.run(chooseTemplate);
}

// Printing and issuing read the saved estimate: a line or the header being typed is saved or
// cancelled first.
bool TfrmDevize_Auto::linesSaved() {
    // Either material or labour line in edit blocks the action.
    if (!m_mat->isEditing() && !m_manop->isEditing())
        return true;
    m_gridMat->setFocus();
    ui().warning(kCommit);
    return false;
}

bool TfrmDevize_Auto::headerSaved() {
    if (!m_doc->isEditing())
        return true;
    m_headerPanel->setFocus();
    ui().warning(kCommit);
    return false;
}

// The generating routines read the saved rows, never what is on screen.
void TfrmDevize_Auto::bonDeConsum() {
    if (linesSaved() && headerSaved())
        issueVoucher(*m_doc, *m_mat);
}

void TfrmDevize_Auto::facturaClient() {
    // The invoice also takes the labour lines and the vehicle.
    if (linesSaved() && headerSaved())
        issueInvoice(*m_doc, *m_mat, *m_manop, *m_vehicle);
}

void TfrmDevize_Auto::detaliuManopera() {
    auto* split = platform::windows().get<TfrmDoc_poz_det_manop>("TfrmDoc_poz_det_manop");
    // Nothing opens when the registry cannot supply the window.
    if (!split)
        return;
    // The split window works on the current labour line and its header.
    split->bind(m_manop, m_doc);
    // The estimate window is modal: the split window takes input beside it only as its child.
    if (split->parentWidget() != this)
        split->setParent(this, Qt::Window);
    platform::windows().show("TfrmDoc_poz_det_manop");
}

void TfrmDevize_Auto::cautare() {
    // Opening the search closes the estimate window.
    platform::windows().show("TfrmDevize_Auto_Cauta");
    close();
}

} // namespace service
