#pragma once

#include "platform/lists/ListDescriptor.h"

namespace core {
class GridExportBar;
}

namespace platform {
class ListWindow;
}

namespace partners {

// The partner editor and its row, which the satellite windows belong to.
inline const char* const kEditorWindow = "TfrmPartenerForma";
inline const char* const kEditorDataset = "dsPartener";

// The issuer list as the sales-agent pickers show it: commission agents only.
inline const char* const kCommissionAgentsSql = "select * from emitent where este_comisionar";

// A satellite list belongs to the editor's partner: its statement's `param` is the partner's
// name and a new row's `partener` too; with `follow` it follows the editor's row as it moves.
platform::ListOwner editorPartner(const QString& param = "partener", bool follow = false);

// "E&xportGrid" and "&Deschide" in the window's button bar, with the last exported file.
core::GridExportBar* addExportBar(platform::ListWindow& w);
// The same and "Print": the grid as it is shown, titled with the window's caption.
void addExportAndPrint(platform::ListWindow& w);

} // namespace partners
