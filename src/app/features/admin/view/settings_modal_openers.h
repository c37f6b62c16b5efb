#pragma once

#include "features/admin/domain/settings_modals.h"

#include <memory>

namespace zarvo {

class AppSessionBloc;

// The settings' dialogs behind SettingsModals, over the session holder.
class SettingsModalOpeners final : public SettingsModals {
public:
    explicit SettingsModalOpeners(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    void showDeviceInfo(QObject* context) override;
    void showChangeTenant(QObject* context, std::function<void()> goHome) override;

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

} // namespace zarvo
