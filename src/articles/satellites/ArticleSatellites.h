#pragma once

#include "platform/lists/ListDescriptor.h"
#include "platform/ui/Window.h"

namespace articles {

// The windows of the editor's article: cost shares, dealer types, translations, components,
// packing, groups on partners' sites, authors, print orders, animal details and EAN codes.
// Each belongs to the editor's current article and follows it when it changes.
QList<platform::ListDescriptor> satelliteDescriptors();

// "Alte informatii": the book and rights fields of the editor's own article row, with the
// article's authors and print orders.
class TfrmArticolAlteInformatii : public platform::Window {
    Q_OBJECT
public:
    explicit TfrmArticolAlteInformatii(QWidget* parent = nullptr);
};

} // namespace articles
