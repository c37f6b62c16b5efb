#include "core/lan/lan_readiness.h"

namespace zarvo {

QString memberName(IdentityState state)
{
    switch (state) {
    case IdentityState::notEnrolled:
        return QStringLiteral("notEnrolled");
    case IdentityState::enrolling:
        return QStringLiteral("enrolling");
    case IdentityState::active:
        return QStringLiteral("active");
    case IdentityState::expiring:
        return QStringLiteral("expiring");
    case IdentityState::expired:
        return QStringLiteral("expired");
    case IdentityState::notYetValid:
        return QStringLiteral("notYetValid");
    case IdentityState::revoked:
        return QStringLiteral("revoked");
    }
    return {};
}

QString memberName(LanBlock block)
{
    switch (block) {
    case LanBlock::notApplicable:
        return QStringLiteral("notApplicable");
    case LanBlock::blocked:
        return QStringLiteral("blocked");
    case LanBlock::ready:
        return QStringLiteral("ready");
    }
    return {};
}

QString toString(IdentityState state) { return QStringLiteral("IdentityState.") + memberName(state); }
QString toString(LanBlock block) { return QStringLiteral("LanBlock.") + memberName(block); }

QString LanReadiness::toString() const
{
    QString text = QStringLiteral("LanReadiness(") + memberName(block) + QStringLiteral(" identity=") + memberName(identity);
    if (discovering) {
        text += QStringLiteral(" discovering");
    }
    if (serving) {
        text += QStringLiteral(" serving");
    }
    return text + QLatin1Char(')');
}

} // namespace zarvo
