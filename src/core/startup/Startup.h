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

// The start-up sequence, up to the menu window; nullptr when start-up ends early (the reason
// was shown). `registerWindows` registers the working windows of every module.
std::unique_ptr<TfrmMenuService> startUp(const QStringList& argsWithoutProgram);

// The whole program: guard, start-up, event loop.
int runProgram(QApplication& app, const std::function<void()>& registerWindows);

} // namespace core
