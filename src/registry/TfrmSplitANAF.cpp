/*
 * Builds a read-only form for one service answer. Each shown entry gets a line edit, kept in
 * m_fields by entry number; entry 4 appears as a check mark, and three tick boxes choose what
 * takeOver copies. showAnswer fills the form from readVatValues's list, shown reads back what is
 * displayed, and Preluare accepts the dialog.
 */
#include "TfrmSplitANAF.h"

#include "VatEntries.h"

#include <QCheckBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace registry {

namespace {

// Labels of the entries shown as text, by entry.
const QList<QPair<int, QString>> kLabels{
    {5, "DataInceputScpTVA :"},     {6, "DataSfarsitScpTVA :"}, {7, "DataAnulImpScpTVA :"},
    {8, "MesajScpTVA :"},           {9, "DataInceputTVAInc :"}, {10, "DataSfarsitTVAInc :"},
    {11, "DataActualizareTVAInc:"}, {12, "TipActTVAInc :"},     {13, "StatusTVAIncasare :"},
    {14, "DataInactivare :"},       {15, "DataReactivare :"},   {16, "DataPublicare :"},
    {17, "DataRadiere :"},          {18, "StatusInactivi :"},   {19, "DataInceputSplitTVA :"},
    {20, "DataAnulareSplitTVA :"},  {21, "StatusSplitTVA :"}};

// Null dates show as empty and other dates as day.month.year; booleans show as True or False, the
// same text shown returns for entry 4.
QString display(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isNull() ? QString() : v.toDate().toString("dd.MM.yyyy");
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? "True" : "False";
    return v.toString();
}

} // namespace

TfrmSplitANAF::TfrmSplitANAF(QWidget* parent) : platform::Window("TfrmSplitANAF", parent) {
    setWindowTitle("Preluare date ANAF (platitor TVA , split TVA la data interogarii)");
    resize(720, 640);
    // One slot per entry, 0 to 21, so field can store by index; entry 4 never gets a line edit and
    // its slot stays null.
    for (int i = 0; i < 22; ++i)
        m_fields << nullptr;

    auto* layout = new QVBoxLayout(this);
    auto* top = new QFormLayout;
    top->addRow("CUI:", field(0, this));
    top->addRow("DataInterogarii :", field(kVatQueryDate, this));
    layout->addLayout(top);

    auto* take = new QGroupBox("Bifati pentru preluare", this);
    auto* takeForm = new QFormLayout(take);
    m_takeName = new QCheckBox("   Denumire", take);
    m_takeAddress = new QCheckBox("   Adresa", take);
    m_takeVatPayer = new QCheckBox("   PlatitorDeTVA :", take);
    m_vatPayer = new QCheckBox(take);
    m_vatPayer->setObjectName("vatPayer");
    // Mouse and focus are both shut off, so the mark only reports the answer and the user cannot
    // change it.
    m_vatPayer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_vatPayer->setFocusPolicy(Qt::NoFocus);
    takeForm->addRow(m_takeName, field(kVatName, take));
    takeForm->addRow(m_takeAddress, field(kVatAddress, take));
    takeForm->addRow(m_takeVatPayer, m_vatPayer);
    // Ticked only here at build time; showAnswer never touches them.
    for (QCheckBox* box : {m_takeName, m_takeAddress, m_takeVatPayer})
        box->setChecked(true);
    layout->addWidget(take);

    auto* rest = new QFormLayout;
    // Entries 5 to 21, in kLabels' order.
    for (const auto& [entry, label] : kLabels)
        rest->addRow(label, field(entry, this));
    layout->addLayout(rest);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton("Preluare", this);
    connect(ok, &QPushButton::clicked, this, [this] { accept(); });
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

QLineEdit* TfrmSplitANAF::field(int entry, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setReadOnly(true);
    // Each object name is the entry's member name, except entry 0, which is named cui.
    edit->setObjectName(entry == 0 ? QString("cui") : vatEntries()[entry].member);
    m_fields[entry] = edit;
    return edit;
}

void TfrmSplitANAF::showAnswer(const QString& cui, const QVariantList& values) {
    m_fields[0]->setText(cui);
    // Starts at 1 because slot 0 was just set from the digits; null slots such as entry 4 are
    // skipped, and an entry missing from values shows as empty.
    for (int i = 1; i < m_fields.size(); ++i) {
        if (m_fields[i]) {
            m_fields[i]->setText(display(values.value(i)));
            // Keeps a long name or address showing from its start.
            m_fields[i]->setCursorPosition(0);
        }
    }
    m_vatPayer->setChecked(values.value(kVatPayer).toBool());
}

QString TfrmSplitANAF::shown(int entry) const {
    if (entry == kVatPayer)
        return m_vatPayer->isChecked() ? "True" : "False";
    // QList::value gives null for an entry outside 0..21, so that reads as empty text.
    return m_fields.value(entry) ? m_fields[entry]->text() : QString();
}

} // namespace registry
