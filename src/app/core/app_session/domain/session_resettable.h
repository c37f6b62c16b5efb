#pragma once

namespace zarvo {

// A service or state holder that keeps per-session data. Told true when a
// session with an active tenant begins or changes tenant (reload), false when
// the session ends (forget). Called on the event loop; asynchronous work is
// started, not awaited.
class SessionResettable {
public:
    virtual ~SessionResettable() = default;
    virtual void onSessionReset(bool sessionActive) = 0;
};

} // namespace zarvo
