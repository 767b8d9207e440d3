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
    if (!window || !source)
        return nullptr;
    source->setPickRole(role);
    if (ui().execModal(window) != QDialog::Accepted)
        return nullptr;
    return source->pickDataset();
}

bool pickInto(const QString& windowName, Dataset& target, const PickCopy& copy, const QString& role,
              const std::function<bool()>& mayTake) {
    Dataset* chosen = pickRow(windowName, role);
    if (!chosen || (mayTake && !mayTake()))
        return false;
    if (!target.isEditing() && !target.edit())
        return false; // the dataset reported why
    const bool empty = !chosen->isOpen() || chosen->isEmpty();
    for (const auto& [to, from] : copy)
        target.setValue(to, empty ? QVariant() : chosen->value(from));
    return true;
}

bool addPickButton(DataGrid& grid, const QString& column, const QString& windowName, const PickCopy& copy,
                   std::function<void(Dataset&)> after, const QString& role, std::function<bool()> mayTake) {
    grid.setPickerButton(column, windowName, [windowName, copy, after, role, mayTake](Dataset& ds) {
        if (pickInto(windowName, ds, copy, role, mayTake) && after)
            after(ds);
    });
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
    if (!windows().isRegistered(windowName))
        button->hide();
    QObject::connect(button, &QToolButton::clicked, button, [onClick] { guarded(onClick); });
    return button;
}

} // namespace platform
