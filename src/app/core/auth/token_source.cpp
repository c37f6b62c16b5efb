#include "core/auth/token_source.h"

namespace zarvo {

QString toString(TokenSource source)
{
    switch (source) {
    case TokenSource::user:
        return QStringLiteral("user");
    case TokenSource::location:
        return QStringLiteral("location");
    case TokenSource::pat:
        return QStringLiteral("pat");
    case TokenSource::none:
        break;
    }
    return QStringLiteral("none");
}

QString nameOf(DeviceMode mode)
{
    switch (mode) {
    case DeviceMode::personal:
        return QStringLiteral("personal");
    case DeviceMode::locationPersonal:
        return QStringLiteral("locationPersonal");
    case DeviceMode::store:
        return QStringLiteral("store");
    case DeviceMode::unClaimed:
        break;
    }
    return QStringLiteral("unClaimed");
}

std::optional<DeviceMode> deviceModeFromName(const QString& name)
{
    for (DeviceMode mode : {DeviceMode::unClaimed, DeviceMode::personal, DeviceMode::locationPersonal, DeviceMode::store}) {
        if (nameOf(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace zarvo
