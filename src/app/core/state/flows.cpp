/*
 * Compares and prints an ActionFlow by first settling which state it holds, then reading the
 * payload if that state has one.
 */
#include "core/state/flows.h"

namespace zarvo {

bool ActionFlow::operator==(const ActionFlow& other) const
{
    if (m_state.index() != other.m_state.index()) {
        return false;
    }
    // The indexes match here, so a non-null message() means other.message() is non-null too and
    // can be dereferenced.
    if (const Json* m = message()) {
        return *m == *other.message();
    }
    if (const Failure* f = failureValue()) {
        return *f == *other.failureValue();
    }
    return true;
}

QString ActionFlow::toString() const
{
    if (isIdle()) {
        return QStringLiteral("ActionFlow.idle()");
    }
    if (isLoading()) {
        return QStringLiteral("ActionFlow.loading()");
    }
    if (const Json* m = message()) {
        return QStringLiteral("ActionFlow.success(message: ") + QString::fromStdString(m->dump())
            + QStringLiteral(")");
    }
    return QStringLiteral("ActionFlow.failure(failure: ") + failureValue()->toString() + QStringLiteral(")");
}

} // namespace zarvo
