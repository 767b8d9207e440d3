/*
 * Lets the user pick a print template for one kind of form. The window owns a parametrised dataset
 * on the main connection and a read-only grid showing its columns in a fixed order.
 * chooseReportTemplate fetches the registered window, sets the parameters, reopens the dataset and
 * decides from the row count whether to ask at all.
 */
#include "TfrmAlegeTipizat.h"

#include "core/data/TdmZelto.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace core {

namespace {
const char* kSql = "select * from raport_tipizate\n"
                   "where tipizat = :pTipizat \n"
                   "  and da_nu_valuta = :pMoneda\n"
                   "  and not discontinued \n"
                   "order by den_raport";
} // namespace

TfrmAlegeTipizat::TfrmAlegeTipizat(QWidget* parent) : platform::Window("TfrmAlegeTipizat", parent) {
    setWindowTitle("Alegere tipizat");
    resize(760, 300);
    m_ds = new platform::Dataset(TdmZelto::kPgConn, this);
    m_ds->setSql(kSql);
    const QList<QPair<QString, QString>> columns{
        {"den_raport", "DenumireRaport"}, {"raport", "Raport"},     {"tipizat", "Tipizat"},
        {"da_nu_valuta", "Valuta"},       {"da_nu_email", "Email"}, {"discontinued", "Inactiv"}};
    // Captions and grid column order both come from this one list, so the grid shows exactly these
    // columns in this order.
    for (const auto& [column, caption] : columns)
        m_ds->setCaption(column, caption);
    m_grid = new platform::DataGrid(this);
    m_grid->setReadOnly(true);
    m_grid->setDataset(m_ds);
    QStringList shown;
    for (const auto& c : columns)
        shown << c.first;
    m_grid->setColumnOrder(shown);
    // The width is set again on every view reset, so it is reapplied each time the dataset
    // reloads.
    connect(m_ds, &platform::Dataset::viewReset, this, [this] { m_grid->setColumnWidth("den_raport", 320); });
    auto* ok = new QPushButton("Ok", this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

std::optional<QString> chooseReportTemplate(const QString& tipizat, bool foreignCurrency,
                                            const QString& builtIn) {
    auto* chooser = platform::windows().get<TfrmAlegeTipizat>("TfrmAlegeTipizat");
    // With no chooser window available, the built-in report is used as if no template existed.
    if (!chooser)
        return builtIn;
    platform::Dataset* ds = chooser->dataset();
    // Closed first so the new parameters take effect when it is opened again.
    ds->close();
    ds->setParam("pTipizat", tipizat);
    ds->setParam("pMoneda", foreignCurrency);
    if (!ds->open())
        return std::nullopt; // the dataset showed why
    std::optional<QString> chosen;
    const int count = ds->recordCount();
    if (count == 0)
        chosen = builtIn;
    else if (count == 1)
        chosen = ds->value("raport").toString();
    else if (platform::ui().execModal(chooser) == QDialog::Accepted && !ds->isEmpty())
        chosen = ds->value("raport").toString();
    // Closed again so the next call starts from a closed dataset.
    ds->close();
    return chosen;
}

void registerTemplateChooser() {
    platform::windows().registerWindow("TfrmAlegeTipizat", [] { return new TfrmAlegeTipizat; });
}

} // namespace core
