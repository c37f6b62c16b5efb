/*
 * Runs the settings' rename and release requests as coroutines over two use cases. Both handlers
 * read the session snapshot, and the release also the administrator session, before they wait,
 * then hand runUseCase the callbacks that emit the running, failed and successful states. On
 * success the app session is sent its event before the success state goes out.
 * DeviceLocationBinding puts this holder behind the app-wide interface and passes its state
 * changes on.
 */
#include "features/admin/application/device_location_binding.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/state/run_use_case.h"
#include "features/admin/application/admin_session_bloc.h"

namespace zarvo {

namespace {
// A message that is no object, a missing key or a value that is no text gives an empty side
// instead of an error: {"en": "Saved", "ar": 5} becomes "Saved" with an empty Arabic text.
BilingualText bilingual(const Json& message)
{
    const auto side = [&message](const char* key) {
        const auto it = message.is_object() ? message.find(key) : message.end();
        return it != message.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    return {side("en"), side("ar")};
}

// Starts from a default state, so the message, failure or device name of an earlier operation
// never shows beside the new status.
LocationBindingState withStatus(BindStatus status)
{
    LocationBindingState next;
    next.status = status;
    return next;
}
} // namespace

DeviceBindingBloc::DeviceBindingBloc(std::shared_ptr<RenameDeviceUseCase> rename,
                                     std::shared_ptr<DeleteDeviceLocationUseCase> release,
                                     std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AdminSessionBloc> admin)
    : Bloc(LocationBindingState{}), m_rename(std::move(rename)), m_release(std::move(release)),
      m_session(std::move(session)), m_admin(std::move(admin))
{
    on(&DeviceBindingBloc::onReset, EventTransformer::perKind);
    on(&DeviceBindingBloc::onRename, EventTransformer::perKind);
    // Dropped rather than queued: a second request made during a release would otherwise be sent
    // again after the first had succeeded.
    on(&DeviceBindingBloc::onDelete, EventTransformer::droppable);
}

HandlerTask DeviceBindingBloc::onReset(LocationBindingEvents::Reset, Emit& emit)
{
    emit(LocationBindingState{});
    co_return;
}

HandlerTask DeviceBindingBloc::onRename(LocationBindingEvents::RenameDeviceRequested event, Emit& emit)
{
    const AppSessionSnapshotPtr snapshot = m_session ? m_session->sessionSnapshot() : nullptr;
    // Without a session snapshot the id stays unset and the request goes out without one. The
    // params live in the coroutine's frame, so the lambdas below may refer to them across the
    // wait.
    RenameDeviceParams params{event.deviceName, snapshot ? snapshot->deviceId : std::nullopt};
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("device rename"), [&emit] { emit(withStatus(BindStatus::renaming)); },
                    [&emit](const Failure& failure) {
                        LocationBindingState next = withStatus(BindStatus::failure);
                        next.failure = failure;
                        emit(next);
                    }},
        [&] { return (*m_rename)(params); },
        [&](const RenameDeviceResponse& answer) {
            if (m_session) {
                // The session takes the id and name from the answer, not from the event, so it
                // holds what the back-end kept.
                m_session->add(AppSessionEvents::RenameDevice{answer.deviceId, answer.deviceName});
            }
            LocationBindingState next = withStatus(BindStatus::renameSuccess);
            next.message = bilingual(answer.message);
            next.deviceName = answer.deviceName;
            emit(next);
        });
}

HandlerTask DeviceBindingBloc::onDelete(LocationBindingEvents::DeviceLocationDeleteRequested event, Emit& emit)
{
    const AppSessionSnapshotPtr snapshot = m_session ? m_session->sessionSnapshot() : nullptr;
    // Tenant and token are fixed here, before the wait: an elevation that ends while the request
    // runs does not change it. The token is passed only while the elevation is active.
    DeleteDeviceLocationParams params{event.deviceId, snapshot ? snapshot->activeTenantId() : std::nullopt,
                                      m_admin && m_admin->state().isActive() ? std::optional(m_admin->state().token)
                                                                            : std::nullopt};
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("device release"), [&emit] { emit(withStatus(BindStatus::deleting)); },
                    [&emit](const Failure& failure) {
                        LocationBindingState next = withStatus(BindStatus::deleteFailure);
                        next.failure = failure;
                        emit(next);
                    }},
        [&] { return (*m_release)(params); },
        [&](const ApiResponse& answer) {
            // The mode as it is now, after the wait: a personal device keeps
            // its user and only loses the location; any other loses all.
            const AppSessionSnapshotPtr now = m_session ? m_session->sessionSnapshot() : nullptr;
            // False without a snapshot, so a session that has none is sent UnbindDevice.
            const bool personal = now && (now->deviceMode == DeviceMode::personal
                                          || now->deviceMode == DeviceMode::locationPersonal);
            if (m_session) {
                if (personal) {
                    m_session->add(AppSessionEvents::DowngradeToPersonalMode{});
                } else {
                    m_session->add(AppSessionEvents::UnbindDevice{});
                }
            }
            LocationBindingState next = withStatus(BindStatus::deleteSuccess);
            next.message = bilingual(answer.message());
            emit(next);
        });
}

DeviceLocationBinding::DeviceLocationBinding(std::shared_ptr<DeviceBindingBloc> holder) : m_holder(std::move(holder))
{
    // Listeners connect to the interface's own signal, so the holder's is relayed; state() already
    // reads straight from the holder.
    connect(m_holder.get(), &BlocBase::stateChanged, this, &LocationBindingBloc::stateChanged);
}

// Closes the holder even if others still share the pointer, so this binding has to be its last
// user.
DeviceLocationBinding::~DeviceLocationBinding() { m_holder->close(); }

} // namespace zarvo
