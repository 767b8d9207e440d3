#pragma once

#include <QSqlRecord>
#include <QStringList>

#include <functional>
#include <memory>

class QApplication;

namespace core {

class TfrmMenuService;

// Reads the session values of the issuer row (fallbacks when null or missing).
void loadIssuerSession(const QSqlRecord& issuer);
// Chooses the report host from the company row for the session's server address.
void loadCompanySession(const QSqlRecord& company);
// Loads "<cod_cci>.ico" from the working folder as the application icon when it exists.
// Returns false (after the error box) when the file exists but is not a readable icon.
bool loadCompanyIcon(const QSqlRecord& company);

// Registers the windows of the core (locks, grid export and layouts, template chooser).
void registerCoreWindows();

// The start-up sequence, up to the menu window; nullptr when start-up ends early (the reason
// was shown).
std::unique_ptr<TfrmMenuService> startUp(const QStringList& argsWithoutProgram);

// The whole program: guard, window registration (`registerWindows`, the core's windows
// included), start-up, event loop.
int runProgram(QApplication& app, const std::function<void()>& registerWindows);

} // namespace core
