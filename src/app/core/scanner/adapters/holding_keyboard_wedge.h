#pragma once

// A keyboard wedge for a screen whose controls must never see a scan. While
// it holds the key hook's claim (wedge_key_hook.h), each printable key is
// held back from the focused control until it is clear whether it belongs
// to a burst: a key within kKeyGap of the one before joins it; an Enter
// within kKeyGap of the last key makes a burst of at least kMinCodeLength
// characters a code, which is delivered, and neither the burst's keys nor
// its Enter reach the control; kKeyGap of quiet, or any other key, hands the
// held keys to the focused control as they were typed. So a code scanned
// while a quantity has the focus never becomes the quantity and its Enter
// presses nothing, while a person's typing arrives a moment late but whole.
//
// Unlike KeyboardWedgeAdapter it tells a scan from typing by the gap alone
// and delivers at once, with no arbiter between it and its screen.

#include "core/scanner/adapters/wedge_key_hook.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class TimerHandle;

class HoldingKeyboardWedge final : public QObject, private WedgeKeyClaimant {
public:
    // Keys further apart than this are not one burst.
    static constexpr std::chrono::milliseconds kKeyGap{120};
    static constexpr int kMinCodeLength = 3;

    // Gets each code, trimmed, its Eastern Arabic digits read as ASCII ones.
    using OnCode = std::function<void(const QString& code)>;

    explicit HoldingKeyboardWedge(OnCode onCode, QObject* parent = nullptr);
    // Goes without handing anything over: its screen's controls go with it.
    ~HoldingKeyboardWedge() override;

    // Claims the keys over whoever holds them.
    void listen();
    // Gives the keys back to the claimant before; what a person typed last
    // still reaches the control.
    void stop();
    // Whether it is the one hearing the keys now.
    [[nodiscard]] bool isListening() const;

private:
    bool onWedgeKey(QObject* receiver, QKeyEvent* event) override;
    void onClaimTaken() override;

    void drop();
    void handOver();

    OnCode m_onCode;
    std::vector<HeldKey> m_held;
    // Where the held keys were going.
    QPointer<QObject> m_target;
    std::optional<qint64> m_lastKeyMicros;
    std::shared_ptr<TimerHandle> m_quiet;
};

} // namespace zarvo
