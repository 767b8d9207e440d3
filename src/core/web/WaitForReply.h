#pragma once

class QNetworkReply;

namespace core::web {

enum class ReplyWait {
    Finished,     // the reply ended (well or with an error of its own)
    Silent,       // nothing moved for the silence time
    PastDeadline, // still going when the whole exchange had to be over
};

// Waits for a web reply in a local event loop that holds back user input (the calls of this
// program block the window, as a shop's users expect of them). The wait ends when nothing
// moved for `silenceMs` (connecting included) or, however steadily bytes keep coming, when
// `deadlineMs` have passed since it began (0: no deadline); the reply is then aborted.
ReplyWait waitForReply(QNetworkReply* reply, int silenceMs, int deadlineMs);
// The same without a deadline; false when the reply went silent.
bool waitForReply(QNetworkReply* reply, int silenceMs);

} // namespace core::web
