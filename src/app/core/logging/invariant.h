#pragma once

// A broken invariant: a fault of ours that the code around it can still step
// past (it refuses the work, or goes on with what it has).
//
//     ZARVO_INVARIANT(m_leases > 0, "a lease is dropped only after it was taken");
//
// `what` (a text, built only when the check fails) names what should have held.
//
// The test and CI builds (ZARVO_ASSERTS=ON, the default) stop at once, so the
// fault is seen where it happens, as Q_ASSERT does there. The shipped build
// (scripts/run.sh configures -DZARVO_ASSERTS=OFF) writes an error line with
// the stack, which crash reporting sends, and goes on: a till is never
// aborted mid-sale for a check of ours.

#include <QString>

namespace zarvo {

// Logs the broken invariant; with `stop`, then ends the program as a failed
// Q_ASSERT does.
void brokenInvariant(const QString& what, const char* file, int line, bool stop);

} // namespace zarvo

#if defined(QT_FORCE_ASSERTS)
#define ZARVO_INVARIANT_STOPS true
#else
#define ZARVO_INVARIANT_STOPS false
#endif

#define ZARVO_INVARIANT(condition, what)                                                                           \
    ((condition) ? static_cast<void>(0) : ::zarvo::brokenInvariant((what), __FILE__, __LINE__, ZARVO_INVARIANT_STOPS))
