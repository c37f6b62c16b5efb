#pragma once

#include <QString>
#include <optional>

namespace zarvo {

// Which bearer token a request carried.
enum class TokenSource { none, user, location, pat };

QString toString(TokenSource source);

// How the device is used; the member names are the stored texts.
enum class DeviceMode { unClaimed, personal, locationPersonal, store };

QString nameOf(DeviceMode mode);
// The member whose name equals `name` exactly; nullopt for anything else.
std::optional<DeviceMode> deviceModeFromName(const QString& name);

} // namespace zarvo
