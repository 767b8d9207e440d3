/*
 * Blocks the caller on a network reply inside a nested event loop with two single-shot timers. The
 * silence timer restarts on every upload or download progress signal; the deadline timer runs once
 * for the whole wait. Whichever fires first records its reason and aborts the reply. The reply's
 * finished signal quits the loop.
 */
#include "WaitForReply.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace core::web {

ReplyWait waitForReply(QNetworkReply* reply, int silenceMs, int deadlineMs) {
    QEventLoop loop;
    ReplyWait outcome = ReplyWait::Finished;
    const auto stop = [&](ReplyWait why) {
        // Only the first reason is kept. The abort leads to finished, and a timer that fires after
        // that cannot overwrite the outcome.
        if (outcome == ReplyWait::Finished)
            outcome = why;
        reply->abort();
    };
    QTimer silence;
    silence.setSingleShot(true);
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] { stop(ReplyWait::Silent); });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &loop, [&] { stop(ReplyWait::PastDeadline); });
    const auto moved = [&silence, silenceMs] { silence.start(silenceMs); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Started before waiting, so a connection that never sends a byte also counts as silence.
    moved();
    if (deadlineMs > 0)
        deadline.start(deadlineMs);
    // An already finished reply will not emit finished again; entering the loop would only wait
    // for a timer to fire.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return outcome;
}

bool waitForReply(QNetworkReply* reply, int silenceMs) {
    return waitForReply(reply, silenceMs, 0) == ReplyWait::Finished;
}

} // namespace core::web
