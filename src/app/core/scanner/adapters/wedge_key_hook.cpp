/*
 * Keeps the claimants in a stack and filters the application's events, offering a widget's key
 * press to the claimant on top. The static WedgeKeyHook functions all forward to one
 * WedgeKeyRouter, so every wedge shares its stack and its filter. A claimant's answer decides
 * whether the key goes on to the widget; replay sends held keys through the same filter with
 * m_replaying raised, which lets them pass.
 */
#include "core/scanner/adapters/wedge_key_hook.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <algorithm>

namespace zarvo {

namespace {

class WedgeKeyRouter final : public QObject {
public:
    static WedgeKeyRouter& instance()
    {
        // Never deleted, so a wedge destroyed late in the program's exit can still release its
        // claim.
        static auto* router = new WedgeKeyRouter;
        return *router;
    }

    void claim(WedgeKeyClaimant* claimant)
    {
        // The old holder is told while it is still on top. Claiming again from the top notifies
        // nobody.
        if (!m_stack.empty() && m_stack.back() != claimant) {
            m_stack.back()->onClaimTaken();
        }
        // Keeps a claimant in the stack at most once, so a single release removes it entirely.
        std::erase(m_stack, claimant);
        m_stack.push_back(claimant);
        if (!m_installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->installEventFilter(this);
            m_installed = true;
        }
    }

    void release(WedgeKeyClaimant* claimant)
    {
        // Does nothing for a claimant without a claim, so destructors may call it unconditionally.
        std::erase(m_stack, claimant);
        if (m_stack.empty() && m_installed && QCoreApplication::instance()) {
            QCoreApplication::instance()->removeEventFilter(this);
            m_installed = false;
        }
    }

    [[nodiscard]] WedgeKeyClaimant* top() const { return m_stack.empty() ? nullptr : m_stack.back(); }

    void replay(QObject* to, const std::vector<HeldKey>& keys)
    {
        // A press may destroy its receiver, for example by closing a dialog, so the guarded
        // pointer is checked before the press and again before the release.
        const QPointer<QObject> target = to;
        ++m_replaying;
        for (const HeldKey& key : keys) {
            if (!target) {
                break;
            }
            QKeyEvent press(QEvent::KeyPress, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(target, &press);
            if (!target) {
                break;
            }
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, key.text);
            QCoreApplication::sendEvent(target, &release);
        }
        --m_replaying;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || m_replaying > 0 || !receiver->isWidgetType() || m_stack.empty()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // A key the focused widget ignores travels up to its parents as the
        // same event object: it was seen once already. (A widget's QObject
        // parent is its parent widget.)
        if (key == m_lastEvent && m_lastReceiver && receiver == m_lastReceiver->parent()) {
            // Moves up with the event, so that the grandparent is recognised as well.
            m_lastReceiver = receiver;
            return false;
        }
        // Only compared, never dereferenced. A later event may reuse the same address, which is
        // why the receiver's parent is checked too.
        m_lastEvent = key;
        m_lastReceiver = receiver;
        return m_stack.back()->onWedgeKey(receiver, key);
    }

private:
    // Newest last. The pointers do not own, so a claimant must release before it is destroyed.
    std::vector<WedgeKeyClaimant*> m_stack;
    bool m_installed = false;
    // A count rather than a flag, so a replay nested in another does not end the outer one's pass.
    int m_replaying = 0;
    const QKeyEvent* m_lastEvent = nullptr;
    QPointer<QObject> m_lastReceiver;
};

} // namespace

void WedgeKeyHook::claim(WedgeKeyClaimant* claimant) { WedgeKeyRouter::instance().claim(claimant); }

void WedgeKeyHook::release(WedgeKeyClaimant* claimant) { WedgeKeyRouter::instance().release(claimant); }

WedgeKeyClaimant* WedgeKeyHook::holder() { return WedgeKeyRouter::instance().top(); }

void WedgeKeyHook::replay(QObject* to, const std::vector<HeldKey>& keys) { WedgeKeyRouter::instance().replay(to, keys); }

} // namespace zarvo
