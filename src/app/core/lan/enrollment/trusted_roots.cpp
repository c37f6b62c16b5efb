/*
 * Supplies no root certificate: asking for one throws StateError.
 */
#include "core/lan/enrollment/trusted_roots.h"

#include "core/error/state_error.h"

namespace zarvo {

QString TrustedRoots::production()
{
    throw StateError(QStringLiteral("no production root CA yet — this build cannot anchor LAN trust"));
}

} // namespace zarvo
