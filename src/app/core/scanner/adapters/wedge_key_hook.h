#pragma once

// The application's one key hook for keyboard-emulating scanners. Each key
// press the application delivers to a widget is seen here before the widget
// gets it, once (not again as it travels up to the parents of a widget that
// ignores it), and goes to the newest claimant alone: a screen that claims
// over another takes the keys from it, and releasing the claim gives them
// back to the one before. The hook is installed while anyone holds a claim.

#include <QString>
#include <Qt>
#include <vector>

class QKeyEvent;
class QObject;

namespace zarvo {

class WedgeKeyClaimant {
public:
    // A key press on its way to `receiver`. Answers whether it is consumed:
    // the control never gets it.
    virtual bool onWedgeKey(QObject* receiver, QKeyEvent* event) = 0;
    // A newer claimant takes the keys: this one hears nothing until the newer
    // one releases, so whatever it was collecting is not a burst any more.
    virtual void onClaimTaken() = 0;

protected:
    ~WedgeKeyClaimant() = default;
};

// A key press kept back from its control, to be delivered later.
struct HeldKey {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

struct WedgeKeyHook {
    // Makes `claimant` the newest, also when it claimed before.
    static void claim(WedgeKeyClaimant* claimant);
    // Removes the claim wherever it stands in the order; a claimant that was
    // not the newest is not heard from meanwhile anyway.
    static void release(WedgeKeyClaimant* claimant);
    [[nodiscard]] static WedgeKeyClaimant* holder();
    // Presses and releases each key on `to` past the hook: no claimant hears
    // them again. Stops when `to` goes meanwhile.
    static void replay(QObject* to, const std::vector<HeldKey>& keys);
};

} // namespace zarvo
