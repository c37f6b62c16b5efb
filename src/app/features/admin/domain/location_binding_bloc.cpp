/*
 * Renders a binding state as one line of text, with the status always present and the optional
 * parts added only when set. A default state reads "LocationBindingState(status: idle)".
 */
#include "features/admin/domain/location_binding_bloc.h"

namespace zarvo {

namespace {
QString statusName(BindStatus status)
{
    // There is no default case, so a compiler that checks enum switches can point out a status
    // added without a name.
    switch (status) {
    case BindStatus::idle: return QStringLiteral("idle");
    case BindStatus::submitting: return QStringLiteral("submitting");
    case BindStatus::success: return QStringLiteral("success");
    case BindStatus::failure: return QStringLiteral("failure");
    case BindStatus::renaming: return QStringLiteral("renaming");
    case BindStatus::renameSuccess: return QStringLiteral("renameSuccess");
    case BindStatus::deleting: return QStringLiteral("deleting");
    case BindStatus::deleteSuccess: return QStringLiteral("deleteSuccess");
    case BindStatus::deleteFailure: return QStringLiteral("deleteFailure");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

} // namespace

QString LocationBindingState::toString() const
{
    QString text = QStringLiteral("LocationBindingState(status: ") + statusName(status);
    if (message) {
        text += QStringLiteral(", message: ") + message->toString();
    }
    if (failure) {
        text += QStringLiteral(", failure: ") + failure->toString();
    }
    if (deviceName) {
        text += QStringLiteral(", deviceName: ") + *deviceName;
    }
    return text + u')';
}

} // namespace zarvo
