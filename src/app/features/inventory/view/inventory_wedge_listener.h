#pragma once

// The inventory pages' own keyboard-wedge scanner. A scanner types its code
// as a burst of keys ended by Enter. While a listener runs, each printable
// key is held back from the focused control until it is clear whether it
// belongs to a burst: a key within 120 ms of the one before joins it; an
// Enter within 120 ms of the last key makes the burst a code, which the
// listener delivers, and neither the burst's keys nor its Enter reach the
// control; 120 ms of quiet hands the held keys to the focused control as
// they were typed. So a code scanned while a quantity has the focus never
// becomes the quantity and its Enter presses nothing, while a person's
// typing arrives a moment late but whole.
//
// At most one listener runs in the application: starting one stops the one
// before. A code that arrives while the previous one is still being handled
// is dropped, not queued.

#include <QString>
#include <chrono>
#include <functional>

#include <qcoro/qcorotask.h>

class QObject;

namespace zarvo {

struct InventoryWedgeListener {
    // Keys further apart than this are not one burst.
    static constexpr std::chrono::milliseconds kKeyGap{120};

    using OnCode = std::function<QCoro::Task<void>(QString code)>;

    // Starts a listener that lives no longer than `context` and hands each
    // trimmed, non-empty code to `onCode`. Answers its stop function, which
    // may be called more than once.
    [[nodiscard]] static std::function<void()> listenSilently(QObject* context, OnCode onCode);

    // Whether a listener is running now.
    [[nodiscard]] static bool isListening();
};

} // namespace zarvo
