#include "core/lan/identity/link_status.h"

namespace zarvo {

QString memberName(LinkState state)
{
    switch (state) {
    case LinkState::unconfigured:
        return QStringLiteral("unconfigured");
    case LinkState::resolving:
        return QStringLiteral("resolving");
    case LinkState::handshaking:
        return QStringLiteral("handshaking");
    case LinkState::connected:
        return QStringLiteral("connected");
    case LinkState::degraded:
        return QStringLiteral("degraded");
    case LinkState::waiting:
        return QStringLiteral("waiting");
    case LinkState::lost:
        return QStringLiteral("lost");
    case LinkState::refused:
        return QStringLiteral("refused");
    }
    return {};
}

QString toString(LinkState state) { return QStringLiteral("LinkState.") + memberName(state); }

QString LinkStatus::toString() const
{
    QString text = QStringLiteral("LinkStatus(") + zarvo::toString(state);
    if (master) {
        text += QLatin1Char(' ') + master->deviceId;
    }
    if (note) {
        text += QLatin1Char(' ') + *note;
    }
    if (detail) {
        text += QStringLiteral(" [") + *detail + QLatin1Char(']');
    }
    return text + QLatin1Char(')');
}

} // namespace zarvo
