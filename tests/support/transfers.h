#pragma once

#include "core/networking/http_client_manager.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>

namespace zarvo::test {

// Whether a request of the process's one network access manager has not
// finished yet: a test that counts what was sent waits for none to be on its
// way before it takes the count.
inline bool transfersUnderWay()
{
    const auto replies = HttpClientManager::instance().client().findChildren<QNetworkReply*>(Qt::FindDirectChildrenOnly);
    return std::any_of(replies.begin(), replies.end(), [](const QNetworkReply* reply) { return reply->isRunning(); });
}

} // namespace zarvo::test
