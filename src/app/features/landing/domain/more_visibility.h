#pragma once

namespace zarvo {

class AppSessionSnapshot;

// Which of the session-dependent entries of the More menu (and of the
// settings page) a session shows.
struct MoreVisibility {
    bool personalInfo = false;
    bool deviceInfo = false;
    bool changeTenant = false;
    bool adminSettings = false;
    bool logOut = false;

    // All false without a snapshot. Personal information and log out on a
    // personal device (mode personal or locationPersonal); device information
    // and administrator settings on a store terminal; change tenant on a
    // personal device that lists more than one tenant.
    [[nodiscard]] static MoreVisibility of(const AppSessionSnapshot* snapshot);

    friend bool operator==(const MoreVisibility&, const MoreVisibility&) = default;
};

} // namespace zarvo
