#pragma once

#include "core/state/bloc.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/location/application/location_binding_state.h"
#include "features/location/domain/location_repository.h"

#include <chrono>
#include <functional>
#include <memory>

namespace zarvo {

class AdminElevation;
class AppSessionBloc;

ZARVO_EXTERN_BLOC(LocationSetupState, LocationSetupEvent);

// The one state holder behind binding this terminal to a location: the
// wizards' choices and lists, the name check, the bind, and the settings'
// rename and unbind. It tells the session what changed and never writes the
// binding itself, apart from the location token and the store-network nonce
// that come with a bind (both kept in the secure store). The session's
// snapshot and the administrator's token are read when they are needed.
// Make it with makeHolder.
class LocationBindingHolder final : public Bloc<LocationSetupState, LocationSetupEvent> {
    Q_OBJECT
public:
    static constexpr int kPageSize = 15;
    static constexpr std::chrono::milliseconds kSearchRest{300};
    static constexpr std::chrono::milliseconds kSessionWait{8000};

    struct Deps {
        std::shared_ptr<GetLocationListUseCase> locationList;
        std::shared_ptr<GetDevicesUsecase> devices;
        std::shared_ptr<SetLocationUseCase> setLocation;
        std::shared_ptr<RenameDeviceUseCase> rename;
        std::shared_ptr<CheckDeviceNameUseCase> checkName;
        std::shared_ptr<DeleteDeviceLocationUseCase> deleteLocation;
        std::shared_ptr<AppSessionBloc> session;
        std::shared_ptr<AdminElevation> admin;
        // Keeps (or with none, removes) the location token: the client's and
        // the secure store's.
        std::function<QCoro::Task<void>(std::optional<QString>)> saveLocationToken;
        // Keeps (or with none, removes) the store-network enrolment nonce.
        std::function<QCoro::Task<void>(std::optional<QString>)> saveEnrollNonce;
        // Signs the binder's own user token out once a shared counter is
        // bound: the counter then runs on the location's token alone.
        std::function<QCoro::Task<void>()> signOutBinder;
        // Sends the outbox once, then counts the operations still in it:
        // sales of this location must go under its token before the device
        // moves or is released.
        std::function<QCoro::Task<qint64>()> unsentAfterDrain;
    };

    explicit LocationBindingHolder(Deps deps);

    // Whether a bind leaves the session without access until a new sign-in:
    // a personal device bound for the first time, or one that was a shared
    // counter.
    [[nodiscard]] static bool requiresLogoutAfterBind(bool personal, bool newDevice, bool wasStore)
    {
        return personal && (newDevice || wasStore);
    }

private:
    using Emit = Emitter<LocationSetupState>;
    void onStarted(LocationSetupEvents::Started event, Emit& emit);
    void onReset(LocationBindingEvents::Reset event, Emit& emit);
    void onUserType(LocationSetupEvents::UserTypeSelected event, Emit& emit);
    void onTenant(LocationSetupEvents::TenantSelected event, Emit& emit);
    HandlerTask onLocations(LocationSetupEvents::LocationsRequested event, Emit& emit);
    void onLocation(LocationSetupEvents::LocationSelected event, Emit& emit);
    HandlerTask onSearch(LocationSetupEvents::SearchChanged event, Emit& emit);
    HandlerTask onDevices(LocationSetupEvents::RegisteredDevicesRequested event, Emit& emit);
    HandlerTask onSubmitted(LocationSetupEvents::Submitted event, Emit& emit);
    HandlerTask onRename(LocationBindingEvents::RenameDeviceRequested event, Emit& emit);
    HandlerTask onNameCheck(LocationSetupEvents::DeviceNameCheckRequested event, Emit& emit);
    HandlerTask onDelete(LocationBindingEvents::DeviceLocationDeleteRequested event, Emit& emit);

    // Tells the session of the bind and waits for it to show the tenant and
    // the location; at the deadline the session is read once more.
    QCoro::Task<bool> raiseBind(const LocationSetResponse& answer, const TenantEntity& tenant, bool personal,
                                bool requiresLogout);
    [[nodiscard]] bool sessionShows(const QString& tenantId, qint64 locationId) const;
    [[nodiscard]] std::optional<QString> adminToken() const;
    // The refusal to move or release the device while sales wait to be sent.
    QCoro::Task<std::optional<Failure>> unsentRefusal();

    Deps m_deps;
    PagedFlow<SelectLocationEntity> m_locationPages;
    PagedFlow<Device> m_devicePages;
    // A bind the back-end stored but the session did not show in time: the
    // next submit of the same choice raises it again instead of binding anew.
    struct KeptBind {
        QString tenantId;
        qint64 locationId = 0;
        bool personal = false;
        bool requiresLogout = false;
        LocationSetResponse answer;
    };
    std::optional<KeptBind> m_kept;
};

// The binding as the settings dialogs use it, over the holder: its status,
// and the reset, rename and unbind events.
class LocationBinding final : public LocationBindingBloc {
    Q_OBJECT
public:
    explicit LocationBinding(std::shared_ptr<LocationBindingHolder> holder);
    ~LocationBinding() override;
    [[nodiscard]] const LocationBindingState& state() const override { return m_holder->state().status; }
    void add(LocationBindingEvent event) override;
    [[nodiscard]] const std::shared_ptr<LocationBindingHolder>& holder() const { return m_holder; }

private:
    std::shared_ptr<LocationBindingHolder> m_holder;
};

} // namespace zarvo
