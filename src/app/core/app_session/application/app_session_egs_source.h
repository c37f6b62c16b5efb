#pragma once

#include "core/app_session/session_resettable.h"
#include "core/zatca/egs/egs_status_refresher.h"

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
    void registerResettable(std::function<void(bool)> onSessionReset) override;
    void onSessionReset(bool sessionActive) override;

    // What the refresher sees of a snapshot; an empty one while nobody is
    // signed in.
    [[nodiscard]] static EgsSessionSnapshot snapshotOf(const AppSessionSnapshot* snapshot);

private:
    std::shared_ptr<AppSessionBloc> m_session;
    std::vector<std::function<void(bool)>> m_listeners;
    bool m_registered = false;
};

} // namespace zarvo
