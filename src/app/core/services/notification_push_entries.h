#pragma once

// What the push service asks of the notification centre, which the
// notifications feature provides (the container holds it once that feature
// is in the program; until then pushes change nothing).

#include <QString>
#include <chrono>

namespace zarvo {

class NotificationPushEntries {
public:
    virtual ~NotificationPushEntries() = default;
    // A push in the foreground: the lists reload.
    virtual void refresh() = 0;
    // A tapped push of the active tenant: the notifications page once the
    // landing area shows; false while there is no screen to open it on yet.
    virtual bool open() = 0;
    // A tapped push of another tenant of a personal device: asks to switch,
    // then opens the page.
    virtual void promptTenantSwitch(const QString& tenantId, std::chrono::seconds landingWait) = 0;
};

} // namespace zarvo
