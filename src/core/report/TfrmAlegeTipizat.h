#pragma once

#include "platform/ui/Picker.h"
#include "platform/ui/Window.h"

#include <optional>

namespace platform {
class DataGrid;
class Dataset;
} // namespace platform

namespace core {

// The print-template chooser: the active templates of one kind of printed form, read-only,
// with "Ok" as the default button. The caller sets pTipizat and pMoneda, opens the dataset,
// and shows the window only when there is more than one template.
class TfrmAlegeTipizat : public platform::Window, public platform::PickSource {
    Q_OBJECT
public:
    explicit TfrmAlegeTipizat(QWidget* parent = nullptr);

    platform::Dataset* dataset() const { return m_ds; }
    platform::DataGrid* grid() const { return m_grid; }
    platform::Dataset* pickDataset() override { return m_ds; }

private:
    platform::Dataset* m_ds;
    platform::DataGrid* m_grid;
};

// The report of a kind of printed form: no active template gives `builtIn`, one template its
// `raport`, several the user's choice in TfrmAlegeTipizat; nullopt when the user cancels the
// chooser or when the templates cannot be read (the error was shown): nothing is printed then.
std::optional<QString> chooseReportTemplate(const QString& tipizat, bool foreignCurrency,
                                            const QString& builtIn);

void registerTemplateChooser();

} // namespace core
