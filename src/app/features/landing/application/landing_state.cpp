/*
 * Turns a landing state into readable text; the error case leaves the switch for the last return,
 * which prints an empty failure text when none is held.
 */
#include "features/landing/application/landing_state.h"

namespace zarvo {

QString LandingState::toString() const
{
    switch (kind) {
    case Kind::initial:
        return QStringLiteral("LandingState.initial()");
    case Kind::loading:
        return QStringLiteral("LandingState.loading()");
    case Kind::loaded:
        return QStringLiteral("LandingState.loaded()");
    case Kind::error:
        break;
    }
    return QStringLiteral("LandingState.error(failure: ") + (failure ? failure->toString() : QString()) + u')';
}

} // namespace zarvo
