/*
 * Small helpers over the window registry and list windows. They fetch or show a registered list
 * window, read a column's values or the visible column names, and click a named button. choose
 * answers a list shown modally by locating a row in it.
 */
#include "ListWindows.h"

#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"
#include "platform/widgets/DataGrid.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace test {

platform::ListWindow* list(const QString& name) {
    return platform::windows().get<platform::ListWindow>(name);
}

platform::ListWindow* shown(const QString& name) {
    platform::ListWindow* w = list(name);
    w->show();
    return w;
}

QStringList values(platform::Dataset* ds, const QString& column) {
    QStringList out;
    const int c = ds->fieldIndex(column);
    // A closed dataset yields an empty list instead of reading records.
    for (int r = 0; ds->isOpen() && r < ds->recordCount(); ++r)
        out << ds->fieldValue(r, c).toString();
    return out;
}

void press(QWidget* window, const QString& name, bool mustBeEnabled) {
    QPushButton* button = window->findChild<QPushButton*>(name);
    QVERIFY2(button, qPrintable(name));
    if (mustBeEnabled)
        QVERIFY2(button->isEnabled(), qPrintable(name));
    button->click();
}

QStringList visibleColumns(platform::ListWindow* w) {
    QHeaderView* header = w->grid()->view()->horizontalHeader();
    QStringList out;
    // Visual positions are walked and each is mapped to its logical index. The result therefore
    // follows on-screen order after columns are moved, while the logical index picks the dataset
    // field.
    for (int v = 0; v < header->count(); ++v) {
        const int logical = header->logicalIndex(v);
        if (!header->isSectionHidden(logical))
            out << w->dataset()->fields()[logical].name;
    }
    return out;
}

ScriptedUi::ModalHandler choose(const QVariantMap& row) {
    return [row](QDialog* d) {
        auto* w = static_cast<platform::ListWindow*>(d);
        // The result is Accepted only when locate finds the row, which also makes it current. The
        // static_cast assumes the dialog is a ListWindow.
        return w->dataset()->locate(row) ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
}

} // namespace test
