#include "WaitForReply.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>

namespace core::web {

bool waitForReply(QNetworkReply* reply, int silenceMs) {
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    const auto moved = [&silence, silenceMs] { silence.start(silenceMs); };
    QObject::connect(reply, &QNetworkReply::uploadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, moved);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    moved();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    return !timedOut;
}

} // namespace core::web
