#pragma once

#include <QObject>

namespace zarvo {

// Whether the back-end can be reached, as the program's own traffic shows
// it: one state for the whole process, which the REST client and the
// realtime link report to and the screens and the sync engine follow.
//
// Offline once a request gets no answer for want of a network (refused,
// unreachable, timed out), or once the realtime link is down and an attempt
// to open it again fails. Online again as soon as any request gets an answer
// (whatever its status: a 4xx or a 5xx comes from a back-end that was
// reached) or the realtime link opens. A link that ends and opens again at
// the next attempt never shows offline, so one lost frame or one dropped
// connection does not flap the state. The state starts online: nothing is
// known to have failed yet.
class ConnectivityState : public QObject {
    Q_OBJECT
public:
    static ConnectivityState& instance();

    [[nodiscard]] bool isOnline() const { return m_online; }

    // The back-end answered a request.
    void answered();
    // A request ended without an answer for want of a network (not a
    // cancellation, a refused certificate or an answer over its limit).
    void unanswered();
    // The realtime link opened.
    void linkOpened();
    // An attempt to open the realtime link failed before it opened.
    void linkAttemptFailed();

Q_SIGNALS:
    // The state turned; never sent twice in a row with the same value.
    void changed(bool online);

private:
    ConnectivityState() = default;
    void set(bool online);

    bool m_online = true;
};

} // namespace zarvo
