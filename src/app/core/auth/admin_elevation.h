#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zarvo {

// What the refused-token guard reads of an administrator elevation, and asks
// of it. The administrator feature's holder implements it.
class AdminElevation {
public:
    virtual ~AdminElevation() = default;
    // The administrator's credentials are being checked.
    [[nodiscard]] virtual bool isElevating() const = 0;
    // Ends the elevation (its token was refused).
    virtual void endElevation() = 0;
    // The token of an active elevation, which then authorises device changes
    // in place of the device's own; none otherwise. Read when it is needed.
    [[nodiscard]] virtual std::optional<QString> elevatedToken() const = 0;
    // The tenants of an active elevation; empty otherwise.
    [[nodiscard]] virtual QStringList elevatedTenantIds() const = 0;
};

} // namespace zarvo
