#pragma once

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/sync/pos_sync_session_gate.h"

#include <memory>

namespace zarvo {

class AppSessionBloc;

// The session holder as the till's sync gate follows it: only its idle
// states count as settled, each with the bound location, the device mode and
// whether the tenant may use the till.
class AppSessionPosSyncSource final : public PosSyncSessionSource {
    Q_OBJECT
public:
    explicit AppSessionPosSyncSource(std::shared_ptr<AppSessionBloc> session, QObject* parent = nullptr);

    [[nodiscard]] bool isSettled() const override;
    [[nodiscard]] std::optional<PosSyncSnapshot> currentSnapshot() const override;

    // What the gate sees of a snapshot; none while nobody is signed in.
    [[nodiscard]] static std::optional<PosSyncSnapshot> snapshotOf(const AppSessionSnapshot* snapshot);

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

} // namespace zarvo
