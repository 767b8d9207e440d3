/*
 * Builds the three read-only list views of one partner and the revaluation step of the first one.
 * Each descriptor comes from partnerView, so its dataset takes the partner from the window's
 * "partener" property whenever it binds its parameters. The open-documents view adds a row of
 * controls whose Cauta button calls revalueOpenDocuments. That call checks the currency and rate,
 * stores them as listing parameters and closes and reopens the dataset, so the statement reads the
 * new values from data_list. The ledger replaces the parameter binding: a database routine first
 * fills fisa_client for the partner, and only then is the real select used.
 */
#include "Views.h"

#include "PartnerWindows.h"
#include "core/data/DbError.h"
#include "core/data/ListingParameters.h"
#include "core/data/Routines.h"
#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/data/TypedText.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/Picker.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace partners {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListWindow;
using platform::Summary;
using C = platform::ListColumn;

namespace {

// Display format of the amount columns, of their grand totals and of their group totals.
const char* const kAmount = ",0.00;-,0.00";

// The reporting currency and rate come from data_list, the one-row table of report parameters.
const char* const kOpenDocumentsSql =
    "select v.*, com_int.com_int_sup, doc.da_nu_tva_la_incasare, doc.data_emitere, doc.obs_txt, "
    "cast(v.val_mon * v.curs as numeric(18,2)) as val_mon_lei, "
    "cast(v.val_mon_inc * v.curs as numeric(18,2)) as val_mon_inc_lei, "
    "cast(v.val_mon_pl * v.curs as numeric(18,2)) as val_mon_pl_lei, "
    "cast(v.rest_mon_com * v.curs as numeric(18,2)) as rest_mon_com_lei, "
    "cast(v.rest_mon_com * v.curs_reevaluare as numeric(18,2)) as rest_mon_com_reev_lei, "
    "cast(v.rest_mon_com * v.curs_reevaluare / data_list.curs_raportare as numeric(18,2)) as "
    "rest_mon_com_mon_raportare, "
    "data_list.moneda_raportare, data_list.curs_raportare, "
    "cast(extract(year from partener.data_ins) as integer) as an_ins_partener, "
    "cast(to_char(v.data_doc, 'YYYY') || ' - ' || to_char(v.data_doc, 'FMMM') as varchar(10)) as luna "
    "from view_doc_com_rest_curent_cu_previz v "
    "join data_list on true "
    "left join com_int on com_int.com_int = v.com_int "
    "left join partener on partener.partener = v.partener "
    "left join doc on doc.data_doc = v.data_doc and doc.tip_doc = v.tip_doc and doc.nr_doc = v.nr_doc "
    "where v.partener = :ppartener "
    "order by v.data_doc, v.tip_doc, v.nr_doc";

// The database prepares the ledger in the session's own fisa_client.
const char* const kLedgerSql = "select * from fisa_client order by rand";
// Same table and columns as kLedgerSql but never a row, so the grid opens empty instead of failing
// or showing the previous partner's ledger.
const char* const kNoLedgerSql = "select * from fisa_client where false";

// Shown by revalueOpenDocuments when the currency is empty after trimming, e.g. for "   ".
const char* const kNoCurrency = "Completati moneda de referinta !";
// Shown when the rate parses to no value or to a value of zero or less, e.g. "0" or "-2".
const char* const kNoPositiveRate = "Completati cursul de referinta pozitiv !";
// Text of the label under the revaluation controls, spanning all six grid columns.
const char* const kRevaluationHint =
    "Apasati butonul Cauta dupa ce setati moneda si cursul  de referinta dorite pentru reevaluare";

// A view of the partner named by the window's opener, opened anew on it at every show.
ListDescriptor partnerView(const QString& window, const QString& caption, const QString& sql,
                           const QList<C>& columns) {
    ListDescriptor d = platform::makeList(window, caption, sql, {}, {}, "T");
    // All three views are browse-only, with no navigator and no OK button.
    d.readOnly = true;
    d.navigator = false;
    d.okButton = false;
    d.columns = columns;
    // Assumes the dataset's parent is the window that carries the "partener" property; the value
    // is read anew at each binding, so a changed partner is used at the next open.
    d.bindParams = [](Dataset& ds) { ds.setParam("ppartener", ds.parent()->property("partener")); };
    return d;
}

// One Sum summary per named column, each shown with the amount format.
QList<Summary> sums(const QStringList& columns) {
    QList<Summary> out;
    for (const QString& c : columns)
        out << Summary{c, Summary::Sum, kAmount};
    return out;
}

// The same sums serve as grand totals and as totals of each group.
void showTotals(ListWindow& w, const QStringList& columns) {
    w.grid()->setSummaries(sums(columns));
    w.grid()->setGroupSummaries(sums(columns));
}

// The object name is what the open-documents shown hook uses to find the edit again with
// findChild.
QLineEdit* namedEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// Lays out one row: currency edit limited to 3 characters, its picker, rate edit and Cauta, then
// the hint on a second row; stretching column 6 keeps the controls packed to the left.
void buildRevaluation(ListWindow& w) {
    auto* box = new QGroupBox(&w);
    auto* grid = new QGridLayout(box);
    QLineEdit* currency = namedEdit("MonedaReferinta", box);
    currency->setMaxLength(3);
    QLineEdit* rate = namedEdit("CursReferinta", box);
    // The currency is filled only when the picker gives back an open, non-empty dataset; otherwise
    // the edit keeps its text.
    auto* pickCurrency = platform::pickerButton("TfrmMoneda", box, [currency] {
        if (Dataset* chosen = platform::pickRow("TfrmMoneda");
            chosen && chosen->isOpen() && !chosen->isEmpty())
            currency->setText(chosen->value("moneda").toString());
    });
    auto* search = new QPushButton("Cauta", box);
    search->setObjectName("Cauta");
    search->setAutoDefault(false);
    // The window is the connection's context, so the connection ends with the window and the
    // captured reference is never used after it. The edits' text is read at click time, and
    // guarded wraps the call.
    QObject::connect(search, &QPushButton::clicked, &w, [&w, currency, rate] {
        platform::guarded([&] { revalueOpenDocuments(w, currency->text(), rate->text()); });
    });
    grid->addWidget(new QLabel("MonedaReferinta", box), 0, 0);
    grid->addWidget(currency, 0, 1);
    grid->addWidget(pickCurrency, 0, 2);
    grid->addWidget(new QLabel("CursReferinta", box), 0, 3);
    grid->addWidget(rate, 0, 4);
    grid->addWidget(search, 0, 5);
    grid->addWidget(new QLabel(kRevaluationHint, box), 1, 0, 1, 6);
    grid->setColumnStretch(6, 1);
    w.topArea()->addWidget(box);
}

ListDescriptor openDocuments() {
    // Each column pairs a dataset column with its caption; the ones with kAmount are amounts shown
    // in the amount format.
    ListDescriptor d = partnerView("TfrmRestIncPlCrt", "RestDeIncasatCurent", kOpenDocumentsSql,
                                   {C{"partener", "Partener"},
                                    C{"conts_doc", "ContsDoc"},
                                    C{"conta_doc", "ContaDoc"},
                                    C{"data_doc", "DataDoc"},
                                    C{"data_emitere", "DataEmitere"},
                                    C{"tip_doc", "TipDoc"},
                                    C{"nr_doc", "NrDoc"},
                                    C{"urm_incasare", "UrmIncasare"},
                                    C{"urm_plata", "UrmPlata"},
                                    C{"val_mon", "ValMon", false, kAmount},
                                    C{"rest_mon_com", "RestMonCom", false, kAmount},
                                    C{"da_nu_tva_la_incasare", "TvaLaIncasare"},
                                    C{"moneda", "Moneda"},
                                    C{"curs", "Curs"},
                                    C{"partener_punct_lucru", "PunctLucru"},
                                    C{"data_scadenta", "DataScadenta"},
                                    C{"val_creditare_client", "ValCreditareClient", false, kAmount},
                                    C{"val_creditare_furnizor", "ValCreditareFurnizor", false, kAmount},
                                    C{"gr_doc", "GrDoc"},
                                    C{"gr_partener", "GrPartener"},
                                    C{"emitent", "Emitent"},
                                    C{"an_doc", "An"},
                                    C{"luna_doc", "Luna"},
                                    C{"val_mon_lei", "ValMonLei", false, kAmount},
                                    C{"val_mon_inc_lei", "ValMonIncLei", false, kAmount},
                                    C{"val_mon_pl_lei", "ValMonPlLei", false, kAmount},
                                    C{"rest_mon_com_lei", "RestMonComLei", false, kAmount},
                                    C{"curs_reevaluare", "CursReevaluare"},
                                    C{"rest_mon_com_reev_lei", "RestMonComReevLei", false, kAmount},
                                    C{"moneda_raportare", "MonedaRaportare"},
                                    C{"curs_raportare", "CursRaportare"},
                                    C{"rest_mon_com_mon_raportare", "RestMonComMonRaportare", false, kAmount},
                                    C{"an_ins_partener", "AnInsPartener"},
                                    C{"obs_txt", "Obs"}});
    // Some amount columns of v.* have no entry in the column list, so their format is set on the
    // dataset here instead.
    d.setup = [](ListWindow& w) {
        buildRevaluation(w);
        for (const char* amount : {"val_mon_inc", "val_mon_inc_previz", "val_mon_pl", "val_mon_pl_previz",
                                   "val_mon_dimin_negru", "val_mon_dimin_rosu"})
            w.dataset()->setDisplayFormat(amount, kAmount);
        // Totals cover listed and unlisted amount columns alike, including the two revalued
        // remainders computed by the statement.
        showTotals(w, {"val_mon", "val_mon_dimin_negru", "val_mon_dimin_rosu", "val_mon_inc",
                       "val_mon_inc_previz", "val_mon_pl", "val_mon_pl_previz", "rest_mon_com",
                       "val_creditare_client", "val_creditare_furnizor", "rest_mon_com_reev_lei",
                       "rest_mon_com_mon_raportare"});
        addExportAndPrint(w);
    };
    // The documents opened by the list are revalued at the rate already stored.
    d.shown = [](ListWindow& w) {
        // Relies on setup having built the edits; without them findChild gives null. With "Lei"
        // and "1" in place, a press of Cauta stores exactly those values.
        w.findChild<QLineEdit*>("MonedaReferinta")->setText("Lei");
        w.findChild<QLineEdit*>("CursReferinta")->setText("1");
    };
    return d;
}

// The ledger's rows are made by the database for one partner at a time, for this session.
ListDescriptor ledger() {
    // The binding that partnerView sets is replaced below, since kLedgerSql names no :ppartener
    // parameter.
    ListDescriptor d = partnerView(
        "TfrmFisaClientS", "FisaClient", kLedgerSql,
        {C{"rand", "Rand"}, C{"data_doc", "DataDoc"}, C{"tip_doc", "TipDoc"}, C{"nr_doc", "NrDoc"},
         C{"val_mon", "ValMon", false, kAmount}, C{"data_inc", "DataInc"}, C{"tip_doc_inc", "TipDocInc"},
         C{"nr_doc_inc", "NrDocInc"}, C{"val_mon_inc", "ValMonInc", false, kAmount},
         C{"sold", "Sold", false, kAmount}, C{"data_sort", "DataSort"}, C{"sort_doc", "SortDoc"}});
    d.bindParams = [](Dataset& ds) {
        // Empty when the window has no partner.
        const QString partner = ds.parent()->property("partener").toString();
        // No partner chosen, or no ledger made for it: no rows rather than an earlier ledger.
        ds.setSql(kNoLedgerSql);
        if (partner.isEmpty())
            return;
        try {
            // Only when the routine succeeds does the real select replace the empty one; on
            // DbError its text is shown and the dataset opens with no rows.
            core::routines::prepareCustomerLedger(partner);
            ds.setSql(kLedgerSql);
        } catch (const core::DbError& e) {
            platform::ui().error(e.text());
        }
    };
    d.setup = [](ListWindow& w) {
        // Grand totals only, for the document and collection amounts; sold gets no total and there
        // are no group totals.
        w.grid()->setSummaries(sums({"val_mon", "val_mon_inc"}));
        addExportAndPrint(w);
    };
    return d;
}

ListDescriptor productsSold() {
    // Rows of view_uj_fisamag for the partner, kept only for articles whose articol row has
    // da_nu_stocabil set, ordered by article and then by document.
    ListDescriptor d =
        partnerView("TfrmProduseVandute", "ProduseVandute",
                    "select view_uj_fisamag.* from view_uj_fisamag join articol on view_uj_fisamag.articol = "
                    "articol.articol where partener = :ppartener and da_nu_stocabil order by "
                    "articol,data_doc,tip_doc,nr_doc",
                    {C{"articol", "Articol"},
                     C{"cod_art", "CodArt"},
                     C{"cant_livrat", "livrat"},
                     C{"cant_vandut", "vandut"},
                     C{"cant_e_retur", "retur_e"},
                     C{"cant_pe_traseu", "pe_traseu"},
                     C{"pret_vanz_lei", "pret", false, ",0.00"},
                     C{"proc_discont_emitent", "rabat", false, "#,##0;-#,##0;'0'"},
                     C{"data_doc", "DataDoc"},
                     C{"tip_doc", "TipDoc"},
                     C{"nr_doc", "NrDoc"},
                     C{"producator", "Producator"},
                     C{"an_aparitie_carte", "AnAparitie"},
                     C{"isbn_carte", "ISBN"},
                     C{"proc_tva", "ProcTVA"},
                     C{"partener_punct_lucru", "PunctLucru"},
                     C{"tip", "Tip"},
                     C{"tip_doc_fel", "TipDocFel"},
                     C{"gr_doc", "GrDoc"},
                     C{"magazie", "Magazie"}});
    // No totals here, only export and print.
    d.setup = [](ListWindow& w) { addExportAndPrint(w); };
    return d;
}

} // namespace

// Checks run in order and stop at the first failure, each with its own warning: currency, then the
// rate as a Float field, then its sign. For " EUR " and "4.97" the stored values are "EUR" and
// 4.97.
bool revalueOpenDocuments(ListWindow& w, const QString& currency, const QString& rate) {
    if (currency.trimmed().isEmpty()) {
        platform::ui().warning(kNoCurrency);
        return false;
    }
    platform::Field rateField;
    rateField.name = "curs_raportare";
    rateField.caption = "CursReferinta";
    rateField.kind = platform::FieldKind::Float;
    // The Field gives parseTyped the kind to parse as and the name and caption of the value; a
    // text that is no number ends in typed.error.
    const platform::TypedValue typed = platform::parseTyped(rate, rateField);
    if (!typed.ok()) {
        platform::ui().warning(typed.error);
        return false;
    }
    if (typed.value.isNull() || typed.value.toDouble() <= 0) {
        platform::ui().warning(kNoPositiveRate);
        return false;
    }
    {
        // The busy cursor lasts only for the store; the block ends it before the dataset is read
        // again.
        platform::BusyCursor busy;
        // When the parameters cannot be stored, the open documents are left as they are and false
        // is returned.
        if (!core::storeListingParameters(core::TdmZelto::kPgConn, {{"moneda_raportare", currency.trimmed()},
                                                                    {"curs_raportare", typed.value}}))
            return false;
    }
    // The dataset is closed and opened, and not refreshed, so the statement runs again and reads
    // the new currency and rate from data_list. close() refuses while the dataset cannot return to
    // browse mode, and then nothing is reopened.
    return w.dataset()->close() && w.dataset()->open();
}

QList<ListDescriptor> viewDescriptors() {
    // Open documents, ledger and products sold, each built anew on every call.
    return {openDocuments(), ledger(), productsSold()};
}

} // namespace partners
