#include "features/authenticate/application/auth_state.h"

namespace zarvo {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

QString AuthFlow::toString() const
{
    switch (m_kind) {
    case Kind::idle: return QStringLiteral("AuthFlow.idle()");
    case Kind::loading: return QStringLiteral("AuthFlow.loading()");
    case Kind::loaded: return QStringLiteral("AuthFlow.loaded()");
    case Kind::failure: return QStringLiteral("AuthFlow.failure(failure: ") + m_failure->toString() + u')';
    }
    return {};
}

QString AuthState::toString() const
{
    return QStringLiteral("AuthState(status: %1, flow: %2, hasCachedCredentials: %3)")
        .arg(QStringLiteral("AuthStatus.") + nameOf(status), flow.toString(), flag(hasCachedCredentials));
}

QString toString(ResetRequest request)
{
    switch (request) {
    case ResetRequest::none:
        return QStringLiteral("none");
    case ResetRequest::codeRequest:
        return QStringLiteral("codeRequest");
    case ResetRequest::codeResend:
        return QStringLiteral("codeResend");
    case ResetRequest::codeCheck:
        return QStringLiteral("codeCheck");
    case ResetRequest::newPassword:
        return QStringLiteral("newPassword");
    }
    return {};
}

QString IdentityResetState::toString() const
{
    return QStringLiteral("IdentityResetState(isOtpExp: %1, otpExpTime: %2, param: %3, verifiedOtp: %4, flow: %5, flowOf: %6)")
        .arg(flag(isOtpExp), otpExpTime.value_or(QStringLiteral("null")),
             param ? param->toString() : QStringLiteral("null"),
             verifiedOtp ? QStringLiteral("***") : QStringLiteral("null"), flow.toString(), zarvo::toString(flowOf));
}

QString AuthFeatureState::toString() const
{
    return QStringLiteral("AuthFeatureState(accessState: ") + accessState.toString()
        + QStringLiteral(", identityReset: ") + identityReset.toString() + u')';
}

} // namespace zarvo
