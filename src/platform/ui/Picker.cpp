/*
 * Lets a field be filled from a row chosen in another registered window. pickRow shows that window
 * modally and returns its chosen dataset, pickInto copies the mapped columns into the target, and
 * addPickButton attaches this to a grid column. QueriedList opens the window's list on a caller's
 * query for the length of a pick.
 */
#include "Picker.h"

#include "Guard.h"
#include "UiServices.h"
#include "WindowRegistry.h"
#include "platform/data/Dataset.h"
#include "platform/widgets/DataGrid.h"

#include <QToolButton>

namespace platform {

Dataset* pickRow(const QString& windowName, const QString& role) {
    QDialog* window = windows().window(windowName);
    auto* source = dynamic_cast<PickSource*>(window);
    // Fails when the name is unknown or the window cannot serve picks.
    if (!window || !source)
        return nullptr;
    source->setPickRole(role);
    // Anything but acceptance, such as cancelling, gives null.
    if (ui().execModal(window) != QDialog::Accepted)
        return nullptr;
    return source->pickDataset();
}

namespace {

// The picked list opened on a pick's own query; its own statement comes back, closed, when
// the pick is over.
class QueriedList {
public:
    QueriedList(const QString& windowName, const PickQuery& query) {
        if (query.isEmpty())
            return;
        m_list = pickerListDataset(windowName);
        // A window without a list, or a list that cannot close, counts as a failure.
        if (!m_list || !m_list->close()) {
            m_failed = true;
            return;
        }
        m_ownSql = m_list->sql();
        if (!query.sql.isEmpty())
            m_list->setSql(query.sql);
        // Only a replaced statement is restored; parameters alone stay set on the list.
        m_replaced = !query.sql.isEmpty();
        for (auto it = query.params.begin(); it != query.params.end(); ++it)
            m_list->setParam(it.key(), it.value());
        m_failed = !m_list->open();
    }
    ~QueriedList() {
        if (!m_replaced)
            return;
        m_list->close();
        m_list->setSql(m_ownSql);
    }
    bool failed() const { return m_failed; }

private:
    Dataset* m_list = nullptr;
    QString m_ownSql;
    bool m_replaced = false;
    bool m_failed = false;
};

} // namespace

bool pickInto(const QString& windowName, Dataset& target, const PickCopy& copy, const QString& role,
              const std::function<bool()>& mayTake, const PickQuery& query) {
    // Kept alive for the whole pick, so the list keeps the caller's query until pickInto returns.
    const QueriedList queried(windowName, query);
    if (queried.failed())
        return false; // the list said why
    Dataset* chosen = pickRow(windowName, role);
    if (!chosen || (mayTake && !mayTake()))
        return false;
    if (!target.isEditing() && !target.edit())
        return false; // the dataset reported why
    // A closed or empty chosen list clears every mapped field instead of copying.
    const bool empty = !chosen->isOpen() || chosen->isEmpty();
    // Each pair names a target field and the chosen row's field it is filled from.
    for (const auto& [to, from] : copy)
        target.setValue(to, empty ? QVariant() : chosen->value(from));
    return true;
}

bool addPickButton(DataGrid& grid, const QString& column, const QString& windowName, const PickCopy& copy,
                   std::function<void(Dataset&)> after, const QString& role, std::function<bool()> mayTake,
                   std::function<PickQuery(const Dataset&)> query) {
    // Everything is captured by value, since the button outlives this call; the query is built
    // from the edited row at each pick.
    grid.setPickerButton(column, windowName, [windowName, copy, after, role, mayTake, query](Dataset& ds) {
        if (pickInto(windowName, ds, copy, role, mayTake, query ? query(ds) : PickQuery{}) && after)
            after(ds);
    });
    // True when the window is registered; the button is set up either way.
    return windows().isRegistered(windowName);
}

Dataset* pickerListDataset(const QString& windowName) {
    if (!windows().isRegistered(windowName))
        return nullptr;
    auto* source = dynamic_cast<PickSource*>(windows().window(windowName));
    return source ? source->listDataset() : nullptr;
}

QToolButton* pickerButton(const QString& windowName, QWidget* parent, std::function<void()> onClick) {
    auto* button = new QToolButton(parent);
    button->setText("...");
    button->setObjectName("pick_" + windowName);
    // The button is hidden when its window is not registered.
    if (!windows().isRegistered(windowName))
        button->hide();
    QObject::connect(button, &QToolButton::clicked, button, [onClick] { guarded(onClick); });
    return button;
}

} // namespace platform
