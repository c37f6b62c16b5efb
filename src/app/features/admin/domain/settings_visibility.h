#pragma once

#include <QStringList>

namespace zarvo {

class AppSessionSnapshot;

// Which rows the settings page offers, from the session and the active
// elevation's permission names (empty without an elevation). The page tests
// no permission itself.
struct SettingsVisibility {
    bool personalInfo = false;
    bool changeTenant = false;
    bool logOut = false;
    bool deviceAssignment = false;
    bool renameDevice = false;
    bool unbindDevice = false;
    bool rotateKey = false;
    bool zatcaUnit = false;
    // No row: the wording of the assignment row.
    bool isAssigned = false;

    [[nodiscard]] static SettingsVisibility of(const AppSessionSnapshot* snapshot, const QStringList& adminPermissions);
    friend bool operator==(const SettingsVisibility&, const SettingsVisibility&) = default;
};

} // namespace zarvo
