/*
 * Makes the partner module's windows known by name: the two partner forms by factory, the
 * editor-field windows, and every list descriptor from the satellite, view and partner-list sets.
 */
#include "Windows.h"

#include "EditorFields.h"
#include "PartnerLists.h"
#include "Satellites.h"
#include "TfrmPartener.h"
#include "TfrmPartenerForma.h"
#include "Views.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/WindowRegistry.h"

namespace partners {

void registerWindows() {
    platform::windows().registerWindow("TfrmPartenerForma", [] { return new TfrmPartenerForma; });
    platform::windows().registerWindow("TfrmPartener", [] { return new TfrmPartener; });
    registerEditorFieldWindows();
    // Each descriptor is registered under its own window name.
    for (const auto& descriptors : {satelliteDescriptors(), viewDescriptors(), partnerListDescriptors()})
        for (const platform::ListDescriptor& d : descriptors)
            platform::registerList(d);
}

} // namespace partners
