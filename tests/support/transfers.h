#pragma once

#include "core/networking/http_client_manager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <chrono>

#include "support/wait_until.h"

namespace zarvo::test {

// Whether a request of the process's one network access manager has not
// finished yet: a test that counts what was sent waits for none to be on its
// way before it takes the count.
inline bool transfersUnderWay()
{
    const auto replies = HttpClientManager::instance().client().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](const QNetworkReply* reply) { return reply->isRunning(); });
}

// The requests still on their way, method and path, for a failure message.
inline QString transfersUnderWayText()
{
    QStringList running;
    for (const QNetworkReply* reply :
         HttpClientManager::instance().client().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly)) {
        if (reply->isRunning()) {
            const QByteArray verb = reply->operation() == QNetworkAccessManager::GetOperation ? "GET" : "other";
            running << QString::fromLatin1(verb) + u' ' + reply->url().path();
        }
    }
    return running.join(QStringLiteral(", "));
}

// Waits until no request has been on its way for `calm` of the event loop
// running: an answer may set off another request a turn or two later (a
// reload when the back-end is reached again), which a single look at
// transfersUnderWay() taken in between would miss.
inline bool transfersSettled(std::chrono::milliseconds calm = std::chrono::milliseconds(300),
                             std::chrono::milliseconds guard = kHangGuard)
{
    QElapsedTimer quiet;
    quiet.start();
    return waitUntil(
        [&] {
            if (transfersUnderWay()) {
                quiet.restart();
                return false;
            }
            return quiet.elapsed() >= calm.count();
        },
        guard);
}

} // namespace zarvo::test
