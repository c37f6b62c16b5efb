#pragma once

#include "core/state/bloc.h"
#include "features/admin/domain/device_binding_repository.h"
#include "features/admin/domain/location_binding_bloc.h"

#include <memory>

namespace zarvo {

class AdminSessionBloc;
class AppSessionBloc;

// The holder behind the settings' rename and unbind: renames one at a time,
// drops a release while one runs, and tells the session what the back-end
// changed. While an administrator is elevated, the release goes with the
// administrator's token. Make it with makeHolder.
class DeviceBindingBloc final : public Bloc<LocationBindingState, LocationBindingEvent> {
    Q_OBJECT
public:
    DeviceBindingBloc(std::shared_ptr<RenameDeviceUseCase> rename, std::shared_ptr<DeleteDeviceLocationUseCase> release,
                      std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AdminSessionBloc> admin);

private:
    using Emit = Emitter<LocationBindingState>;
    HandlerTask onReset(LocationBindingEvents::Reset event, Emit& emit);
    HandlerTask onRename(LocationBindingEvents::RenameDeviceRequested event, Emit& emit);
    HandlerTask onDelete(LocationBindingEvents::DeviceLocationDeleteRequested event, Emit& emit);

    std::shared_ptr<RenameDeviceUseCase> m_rename;
    std::shared_ptr<DeleteDeviceLocationUseCase> m_release;
    std::shared_ptr<AppSessionBloc> m_session;
    std::shared_ptr<AdminSessionBloc> m_admin;
};

// The app's location binding over DeviceBindingBloc, until the locations
// feature brings the whole binding (wizards included).
class DeviceLocationBinding final : public LocationBindingBloc {
    Q_OBJECT
public:
    explicit DeviceLocationBinding(std::shared_ptr<DeviceBindingBloc> holder);
    ~DeviceLocationBinding() override;
    [[nodiscard]] const LocationBindingState& state() const override { return m_holder->state(); }
    void add(LocationBindingEvent event) override { m_holder->add(std::move(event)); }

private:
    std::shared_ptr<DeviceBindingBloc> m_holder;
};

} // namespace zarvo
