#pragma once

class QNetworkReply;

namespace core::web {

// Waits for a web reply in a local event loop that holds back user input (the calls of this
// program block the window, as a shop's users expect of them). False when nothing moved for
// `silenceMs` (connecting included): the reply is then aborted.
bool waitForReply(QNetworkReply* reply, int silenceMs);

} // namespace core::web
