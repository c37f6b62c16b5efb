#pragma once

#include "core/app_session/domain/session_resettable.h"
#include "core/zatca/egs/egs_status_refresher.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <vector>

namespace zarvo {

class AppSessionBloc;
class AppSessionSnapshot;

// The session holder as the e-invoicing status refresher reads it: the active
// tenant, the device mode and whether the device is bound to a location; and
// the holder's session resets passed on to the refresher.
class AppSessionEgsSource final : public EgsSession, public SessionResettable {
public:
    explicit AppSessionEgsSource(std::shared_ptr<AppSessionBloc> session);
    ~AppSessionEgsSource() override;
    AppSessionEgsSource(const AppSessionEgsSource&) = delete;
    AppSessionEgsSource& operator=(const AppSessionEgsSource&) = delete;

    [[nodiscard]] EgsSessionSnapshot snapshot() const override;
    [[nodiscard]] Subscription registerResettable(std::function<void(bool)> onSessionReset) override;
    void onSessionReset(bool sessionActive) override;

    // What the refresher sees of a snapshot; an empty one while nobody is
    // signed in.
    [[nodiscard]] static EgsSessionSnapshot snapshotOf(const AppSessionSnapshot* snapshot);

private:
    // Shared with the subscriptions handed out, which may outlive the source.
    struct Listeners {
        quint64 lastId = 0;
        std::vector<std::pair<quint64, std::function<void(bool)>>> entries;
    };

    std::shared_ptr<AppSessionBloc> m_session;
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
    // With the holder, from the first listener on; last, so it ends first.
    Subscription m_registration;
};

} // namespace zarvo
