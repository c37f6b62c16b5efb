#pragma once

// The inventory pages' silent keyboard-wedge scanner. While a listener runs
// it holds the scanner layer's key hook over whoever held it (the till's
// wedge, say), through a HoldingKeyboardWedge: a scanned code never reaches
// the focused control, a person's typing arrives a moment late but whole,
// and no older claimant hears either. Stopping the listener, or the end of
// its context, gives the keys back to the claimant before it.
//
// At most one listener runs in the application: starting one stops the one
// before. A code that arrives while the previous one is still being handled
// is dropped, not queued.

#include <QString>
#include <functional>

#include <qcoro/qcorotask.h>

class QObject;

namespace zarvo {

struct InventoryWedgeListener {
    using OnCode = std::function<QCoro::Task<void>(QString code)>;

    // Starts a listener that lives no longer than `context` and hands each
    // trimmed, non-empty code to `onCode`. Answers its stop function, which
    // may be called more than once.
    [[nodiscard]] static std::function<void()> listenSilently(QObject* context, OnCode onCode);

    // Whether a listener is running now.
    [[nodiscard]] static bool isListening();
};

} // namespace zarvo
