/*
 * Builds the row of ten tool buttons from buttonInfo, wires each click to press, and keeps the
 * buttons' enabled states in step with the dataset through updateButtons. updateButtons runs on
 * every state, current-row, field and view-reset signal and after each action. press first hands
 * any cell still being typed in the same dataset's grid back to its row, then runs act under
 * guarded; act maps a button to one Dataset call. The counter helpers build the "Inreg." text, and
 * bindCounter re-sets a label from it on each signal that can move the row or change the count.
 */
#include "platform/widgets/RecordNavigator.h"

#include "platform/ui/Guard.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/Window.h"
#include "platform/widgets/DataGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

namespace platform {

namespace {
// Per button: its tooltip, the style's standard icon and a short text.
struct ButtonInfo {
    const char* hint;
    QStyle::StandardPixmap icon;
    const char* text;
};
// Indexed by Button, so the rows must stay in the enum's order.
const ButtonInfo buttonInfo[RecordNavigator::ButtonCount] = {
    {"Prima inregistrare", QStyle::SP_MediaSkipBackward, "|<"},
    {"Inregistrarea anterioara", QStyle::SP_MediaSeekBackward, "<"},
    {"Inregistrarea urmatoare", QStyle::SP_MediaSeekForward, ">"},
    {"Ultima inregistrare", QStyle::SP_MediaSkipForward, ">|"},
    {"Adaugare", QStyle::SP_FileDialogNewFolder, "+"},
    {"Stergere", QStyle::SP_TrashIcon, "-"},
    {"Modificare", QStyle::SP_FileDialogDetailedView, "^"},
    {"Salvare", QStyle::SP_DialogApplyButton, "v"},
    {"Anulare", QStyle::SP_DialogCancelButton, "x"},
    {"Refresh", QStyle::SP_BrowserReload, "@"},
};

// The buttons take no focus, so a cell of this dataset's grid still being typed in has not
// given its text to the row yet: it does now, as leaving the cell would (Cancel drops it, as
// Escape would).
void finishCellBeingTyped(const Dataset* ds, bool keep) {
    // With no focus widget the loop below never runs, grid stays null and nothing happens.
    QWidget* focus = QApplication::focusWidget();
    DataGrid* grid = nullptr;
    // Walks up from the focused widget to the nearest enclosing DataGrid, if any.
    for (QWidget* w = focus; w && !grid; w = w->parentWidget())
        grid = qobject_cast<DataGrid*>(w);
    // Cell editors live on the viewport; the filter row does not.
    if (!grid || grid->dataset() != ds || !grid->view()->viewport()->isAncestorOf(focus))
        return;
    if (keep) {
        focus->clearFocus();
    } else {
        // A key press built here and sent straight to the editor, so it handles Escape as if
        // typed.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &escape);
    }
}

} // namespace

RecordNavigator::RecordNavigator(Dataset* dataset, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    // b is captured by value, so each lambda presses its own button.
    for (int b = 0; b < ButtonCount; ++b) {
        auto* button = new QToolButton(this);
        button->setToolTip(QString::fromLatin1(buttonInfo[b].hint));
        button->setIcon(style()->standardIcon(buttonInfo[b].icon));
        button->setText(QString::fromLatin1(buttonInfo[b].text));
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, b] { press(Button(b)); });
        layout->addWidget(button);
        m_buttons[b] = button;
    }
    // The stretch keeps the buttons packed to the left.
    layout->addStretch();
    // Called last because updateButtons reads m_buttons, which are all created by now.
    setDataset(dataset);
}

void RecordNavigator::setDataset(Dataset* dataset) {
    // Drops every connection from the old dataset to this widget, so its signals no longer touch
    // these buttons; m_ds is a QPointer, so a destroyed dataset already reads as null here.
    if (m_ds)
        disconnect(m_ds, nullptr, this, nullptr);
    m_ds = dataset;
    if (dataset) {
        connect(dataset, &Dataset::stateChanged, this, &RecordNavigator::updateButtons);
        connect(dataset, &Dataset::currentChanged, this, &RecordNavigator::updateButtons);
        connect(dataset, &Dataset::fieldChanged, this, &RecordNavigator::updateButtons);
        connect(dataset, &Dataset::viewReset, this, &RecordNavigator::updateButtons);
    }
    // Also runs for a null dataset, which leaves every button disabled.
    updateButtons();
}

void RecordNavigator::setButtonVisible(Button b, bool visible) {
    m_buttons[b]->setVisible(visible);
}

void RecordNavigator::setVisibleButtons(const QList<Button>& buttons) {
    for (int b = 0; b < ButtonCount; ++b)
        m_buttons[b]->setVisible(buttons.contains(Button(b)));
}

void RecordNavigator::updateButtons() {
    const bool open = m_ds && m_ds->isOpen();
    const bool editing = open && m_ds->isEditing();
    const bool browse = open && !editing;
    const bool writable = open && !m_ds->isReadOnly();
    const bool hasRow = open && !m_ds->isEmpty();
    // Row numbers start at 1, so recNo 1 or less is the first row; with no row both ends count as
    // reached.
    const bool atFirst = !hasRow || m_ds->recNo() <= 1;
    // While rows are still pending the end is never reached: with 200 loaded of a larger result
    // and recNo 200, Next and Last stay enabled.
    const bool atLast = !hasRow || (m_ds->isFullyFetched() && m_ds->recNo() >= m_ds->loadedCount());
    // Moving is only offered in browse state, never while a row is being edited.
    m_buttons[First]->setEnabled(browse && !atFirst);
    m_buttons[Prior]->setEnabled(browse && !atFirst);
    m_buttons[Next]->setEnabled(browse && !atLast);
    m_buttons[Last]->setEnabled(browse && !atLast);
    m_buttons[Insert]->setEnabled(writable && m_ds->canInsert() && browse);
    m_buttons[Delete]->setEnabled(writable && m_ds->canInsert() && hasRow && browse);
    m_buttons[Edit]->setEnabled(writable && hasRow && browse);
    // Post and Cancel are the only buttons enabled while editing.
    m_buttons[Post]->setEnabled(editing);
    m_buttons[Cancel]->setEnabled(editing);
    m_buttons[Refresh]->setEnabled(browse);
}

void RecordNavigator::setInsertAppends(bool on) {
    m_insertAppends = on;
}

void RecordNavigator::press(Button b) {
    // The same enabled test a click faces, so a programmatic press cannot act on a disabled
    // button; a dataset destroyed meanwhile reads as null through the QPointer.
    if (!m_buttons[b]->isEnabled() || !m_ds)
        return;
    // Runs before the action so a Post saves text still sitting in a cell editor; for Cancel the
    // editor is escaped instead.
    finishCellBeingTyped(m_ds, b != Cancel);
    guarded([&] { act(b); });
    // Refreshed after the action whatever signals it did or did not emit.
    updateButtons();
}

void RecordNavigator::act(Button b) {
    switch (b) {
    case First:
        m_ds->first();
        break;
    case Prior:
        m_ds->prior();
        break;
    case Next:
        m_ds->next();
        break;
    case Last:
        m_ds->last();
        break;
    case Insert:
        if (m_insertAppends)
            m_ds->append();
        else
            m_ds->insert();
        break;
    case Delete:
        // Nothing is removed when the question is answered no.
        if (ui().question(tr("Stergeti inregistrarea?")))
            m_ds->remove();
        break;
    case Edit:
        m_ds->edit();
        break;
    case Post:
        m_ds->post();
        break;
    case Cancel:
        m_ds->cancel();
        break;
    case Refresh:
        m_ds->refresh();
        break;
    // Not a real button; listed so the switch covers the whole enum.
    case ButtonCount:
        break;
    }
}

QString recordCounterText(Dataset& ds, CounterSpacing spacing) {
    // Double spacing only widens the gap: recNo 3 of 10 gives "Inreg.3  din 10". A closed dataset
    // shows a count of 0.
    const QString gap = spacing == CounterSpacing::Double ? "  din " : " din ";
    return "Inreg." + QString::number(ds.recNo()) + gap + QString::number(ds.isOpen() ? ds.recordCount() : 0);
}

QString loadedCounterText(Dataset& ds, CounterSpacing spacing) {
    // A closed or fully read dataset has its real count, so the plain counter is used.
    if (!ds.isOpen() || ds.isFullyFetched())
        return recordCounterText(ds, spacing);
    const QString gap = spacing == CounterSpacing::Double ? "  din " : " din ";
    return "Inreg." + QString::number(ds.recNo()) + gap + QString::number(ds.loadedCount()) + "+";
}

void bindCounter(QLabel* label, Dataset* ds, CounterSpacing spacing) {
    markAsData(label);
    // Captures the raw label and dataset; with the label as the connections' context object, Qt
    // drops these connections when the label is destroyed.
    const auto update = [label, ds, spacing] { label->setText(loadedCounterText(*ds, spacing)); };
    QObject::connect(ds, &Dataset::rowsFetched, label, update);
    QObject::connect(ds, &Dataset::currentChanged, label, update);
    QObject::connect(ds, &Dataset::dataReloaded, label, update);
    QObject::connect(ds, &Dataset::viewReset, label, update);
    QObject::connect(ds, &Dataset::rowRemoved, label, update);
    QObject::connect(ds, &Dataset::stateChanged, label, update);
    // Set once now so the label is right before any signal arrives.
    update();
}

} // namespace platform
