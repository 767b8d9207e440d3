#pragma once

#include <QString>

// The desktop shell's verbs, answered with the classic shell result codes so that callers
// can turn a failure into their own message: above 32 is success.
namespace platform::shell {

constexpr int kSuccess = 42;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kNoAssociation = 31;

// "open" (or "Open") shows a file, a web address or a "Mailto:" address in its application;
// "print" sends a file to the default printer.
int execute(const QString& verb, const QString& target);

// The message of a failure code (32 or less) that a caller's own table does not list.
QString failureMessage(int code);

// The checks done before handing a local file to the shell (exposed for tests).
int checkLocalFile(const QString& path);

} // namespace platform::shell
