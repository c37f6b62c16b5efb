#pragma once

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/helpers/json.h"

#include <QString>

namespace zarvo {

// The body of the app-version report: the program's version and the kind of
// session the device runs. A device bound for one person's use
// (locationPersonal) is "single-user"; a store terminal, a personal device
// and a device with no session yet are "multi-user".
struct UpdateVersionParams {
    QString version;
    // The session at the moment of the report; none when nobody is signed in.
    AppSessionSnapshotPtr session;

    [[nodiscard]] static QString sessionTypeOf(const AppSessionSnapshot* session);
    [[nodiscard]] Json toJson() const;
};

} // namespace zarvo
