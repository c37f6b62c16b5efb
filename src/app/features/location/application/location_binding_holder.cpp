/*
 * Runs the device setup wizard, and the rename and release of a bound device, over one state.
 * Selection events only edit that state; the list handlers load pages for the selection and start
 * over when it changed meanwhile. Submit, rename and delete call a use case, then tell the session
 * by adding an event to it. A bind succeeds only once the session's own state shows it; until then
 * m_kept holds the back-end's answer for the next submit. Many handlers are coroutines, so what
 * they read from the state before a co_await may be out of date after it.
 */
#include "features/location/application/location_binding_holder.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/admin_elevation.h"
#include "core/error/failure_strings.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/run_use_case.h"

#include <QPointer>

namespace zarvo {

namespace {
// Reads both languages out of a server message. A message that is no object, or a side that is
// missing or not a string, gives an empty text instead of an exception: {"en": "Done", "ar": 5}
// yields "Done" and an empty Arabic side.
BilingualText bilingual(const Json& message)
{
    const auto side = [&message](const char* key) {
        const auto it = message.is_object() ? message.find(key) : message.end();
        return it != message.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    return {side("en"), side("ar")};
}

// Starts from a default state, so the failure, message or device name of the step before does not
// linger beside the new status.
LocationBindingState withStatus(BindStatus status)
{
    LocationBindingState next;
    next.status = status;
    return next;
}

LocationBindingState failed(BindStatus status, const Failure& failure)
{
    LocationBindingState next = withStatus(status);
    next.failure = failure;
    return next;
}

// The failure of a bind the session did not show in time.
Failure sessionTimeout()
{
    return Failure(ConnectionException(getFailure(FailureStrings::SERVER_ERROR), std::nullopt,
                                       QStringLiteral("the session did not show the bind in time")),
                   Failure::Icon::network);
}

// Resumes once `match` holds for the session's state after a change, or
// once `timeout` passed; answers whether it matched.
class SessionWait {
public:
    SessionWait(AppSessionBloc* session, std::function<bool()> match, std::chrono::milliseconds timeout)
        : m_session(session), m_match(std::move(match)), m_timeout(timeout)
    {
    }
    // Without a session there is nothing to wait for: the coroutine goes on at once, and
    // await_resume answers false because matched was never set.
    bool await_ready() const { return !m_session; }
    // Two callers can end the wait: a state change that matches, or the timer. The state is not
    // tested on entry, so a match that holds already counts only at the next change heard;
    // raiseBind therefore looks once more after the wait.
    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto shared = m_shared;
        shared->waiter = waiter;
        shared->receiver = std::make_unique<QObject>();
        const auto finish = [shared](bool matched) {
            // Taking the handle out lets the wait end only once. If the timer fires after a match,
            // it finds an empty handle and does nothing, so the coroutine is not resumed twice.
            if (std::coroutine_handle<> next = std::exchange(shared->waiter, {})) {
                shared->matched = matched;
                if (shared->timer) {
                    shared->timer->cancel();
                }
                // The call may come from a slot run for this very receiver, so its deletion is
                // left to the event loop; release() keeps the unique_ptr from deleting it too. Its
                // end also drops the connection, whose callback holds `shared`, which would
                // otherwise keep itself alive through the receiver.
                shared->receiver.release()->deleteLater();
                // Resuming comes last: the coroutine may run on and destroy this awaiter within
                // the call.
                next.resume();
            }
        };
        // Queued: the session finishes its own emission before the wait ends.
        QObject::connect(m_session.data(), &BlocBase::stateChanged, shared->receiver.get(),
                         [finish, match = m_match] {
                             if (match()) {
                                 finish(true);
                             }
                         },
                         Qt::QueuedConnection);
        shared->timer = clock().schedule(m_timeout, false, shared->receiver.get(), [finish] { finish(false); });
    }
    bool await_resume() const { return m_shared->matched; }

private:
    // Lives apart from the awaiter, since the callbacks hold it and may still run after the
    // coroutine has gone on and its frame is gone.
    struct Shared {
        std::coroutine_handle<> waiter;
        std::unique_ptr<QObject> receiver;
        std::shared_ptr<TimerHandle> timer;
        bool matched = false;
    };
    QPointer<AppSessionBloc> m_session;
    std::function<bool()> m_match;
    std::chrono::milliseconds m_timeout;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};
} // namespace

LocationBindingHolder::LocationBindingHolder(Deps deps) : Bloc(LocationSetupState{}), m_deps(std::move(deps))
{
    on(&LocationBindingHolder::onStarted, EventTransformer::perKind);
    on(&LocationBindingHolder::onReset, EventTransformer::perKind);
    on(&LocationBindingHolder::onUserType, EventTransformer::perKind);
    on(&LocationBindingHolder::onTenant, EventTransformer::perKind);
    // A request that arrives while a page loads is dropped, so onLocations and onDevices compare
    // the selection again after each load and repeat it themselves if it changed.
    on(&LocationBindingHolder::onLocations, EventTransformer::droppable);
    on(&LocationBindingHolder::onLocation, EventTransformer::perKind);
    // Newer text replaces a handler still resting in its sleep, which is what turns that sleep
    // into a debounce.
    on(&LocationBindingHolder::onSearch, EventTransformer::restartable);
    on(&LocationBindingHolder::onDevices, EventTransformer::droppable);
    on(&LocationBindingHolder::onSubmitted, EventTransformer::perKind);
    on(&LocationBindingHolder::onRename, EventTransformer::perKind);
    on(&LocationBindingHolder::onNameCheck, EventTransformer::droppable);
    on(&LocationBindingHolder::onDelete, EventTransformer::droppable);
}

// Asked for at each use and not stored, so a request carries the elevation as it stands at that
// moment.
std::optional<QString> LocationBindingHolder::adminToken() const
{
    return m_deps.admin ? m_deps.admin->elevatedToken() : std::nullopt;
}

// Answers the failure that keeps the device at its location, or nullopt when it may leave. The
// count is what remains after the drain: 0 lets it go, 3 gives a refusal that names 3 in both
// languages. Without the dependency there is no check.
QCoro::Task<std::optional<Failure>> LocationBindingHolder::unsentRefusal()
{
    if (!m_deps.unsentAfterDrain) {
        co_return std::nullopt;
    }
    const qint64 left = co_await m_deps.unsentAfterDrain();
    if (left <= 0) {
        co_return std::nullopt;
    }
    const QString count = QString::number(left);
    logger().info(QStringLiteral("The device keeps its location: ") + count + QStringLiteral(" operations are unsent"));
    co_return Failure(ClientException(BilingualText{QStringLiteral("This device still has ") + count
                                                        + QStringLiteral(" unsent sales. Connect it so they are sent, then try again."),
                                                    QStringLiteral("لا يزال على هذا الجهاز ") + count
                                                        + QStringLiteral(" من المبيعات غير المرسلة. صِله بالشبكة لإرسالها ثم أعد المحاولة.")},
                                      QStringLiteral("unsent outbox operations")),
                      Failure::Icon::error);
}

// The ids alone are not enough: the session must also be idle, so a bind it is still working on
// does not count as shown.
bool LocationBindingHolder::sessionShows(const QString& tenantId, qint64 locationId) const
{
    if (!m_deps.session) {
        return false;
    }
    const AppSessionState& now = m_deps.session->state();
    const AppSessionSnapshot* snapshot = now.snapshot.get();
    return now.status == AppSessionStatus::idle && snapshot && snapshot->activeTenantId() == tenantId
        && snapshot->boundLocation && snapshot->boundLocation->id == locationId;
}

void LocationBindingHolder::onStarted(LocationSetupEvents::Started, Emit& emit)
{
    // The kept answer belongs to the run before; without it, the first submit of the new run goes
    // to the back-end.
    m_kept.reset();
    emit(LocationSetupState{});
}

void LocationBindingHolder::onReset(LocationBindingEvents::Reset, Emit& emit)
{
    m_kept.reset();
    emit(LocationSetupState{});
}

void LocationBindingHolder::onUserType(LocationSetupEvents::UserTypeSelected event, Emit& emit)
{
    emit.update([&](LocationSetupState s) {
        s.selection.isPersonalDevice = event.isPersonalDevice;
        return s;
    });
}

// Choosing the same tenant again changes nothing, so a second tap keeps the location and the
// loaded pages. Another tenant clears the location and both lists, which belonged to the one
// before, and the search text goes too because it is part of `locations`. The personal or store
// choice stays.
void LocationBindingHolder::onTenant(LocationSetupEvents::TenantSelected event, Emit& emit)
{
    if (state().selection.tenant && state().selection.tenant->id == event.tenant.id) {
        return;
    }
    emit.update([&](LocationSetupState s) {
        s.selection.tenant = event.tenant;
        s.selection.location.reset();
        s.locations = {};
        s.devices = {};
        return s;
    });
}

void LocationBindingHolder::onLocation(LocationSetupEvents::LocationSelected event, Emit& emit)
{
    emit.update([&](LocationSetupState s) {
        s.selection.location = event.location;
        return s;
    });
}

HandlerTask LocationBindingHolder::onLocations(LocationSetupEvents::LocationsRequested event, Emit& emit)
{
    bool refresh = event.refresh;
    // A page of a tenant or search no longer chosen is dropped, and the list
    // loaded again for what is chosen now.
    for (;;) {
        // Tested in each round, since a reset during a load can take the tenant away; the list is
        // then emptied and the loop ends.
        if (!state().selection.tenant) {
            emit.update([](LocationSetupState s) {
                s.locations = {};
                return s;
            });
            co_return;
        }
        const QString tenantId = state().selection.tenant->id;
        const QString search = state().locations.search;
        // Tells whether the page being loaded is still wanted. If tenant A's page is on its way
        // when B is chosen, A's slice is not emitted, the test after the load fails as well, and
        // the next round asks for B.
        const auto current = [this, tenantId, search] {
            return state().selection.tenant && state().selection.tenant->id == tenantId
                && state().locations.search == search;
        };
        // The loader callback holds its own reference to the use case and so does not reach into
        // this object.
        const std::shared_ptr<GetLocationListUseCase> useCase = m_deps.locationList;
        co_await m_locationPages.loadSlice(
            state().locations,
            [useCase, tenantId](PageRequest page) { return (*useCase)(std::move(page), tenantId); },
            refresh ? PageMode::refresh : PageMode::loadMore,
            [&emit, current](PagedSlice<SelectLocationEntity> slice) {
                if (!current()) {
                    return;
                }
                emit.update([&slice](LocationSetupState s) {
                    s.locations = slice;
                    return s;
                });
            });
        if (current()) {
            co_return;
        }
        // The next round is for another tenant or search, so it cannot continue the old pages,
        // even if the event asked for more of them.
        refresh = true;
    }
}

HandlerTask LocationBindingHolder::onSearch(LocationSetupEvents::SearchChanged event, Emit& emit)
{
    const QString query = event.query.trimmed();
    // The new text enters the state before the rest, so a page still loading for the old text
    // already fails the check in onLocations.
    emit.update([&query](LocationSetupState s) {
        s.locations = s.locations.copyWith(std::nullopt, query, Json::object());
        return s;
    });
    // Typing "a" and then "ab" within the rest leads to one request, for "ab". Should that request
    // be dropped because a load is running, the loop in onLocations sees the changed search and
    // loads again.
    co_await clock().sleep(kSearchRest);
    add(LocationSetupEvents::LocationsRequested{true});
}

// The same loop as in onLocations, keyed by tenant and location together: a change of either drops
// the page and starts again from a refresh. With either one missing, the list is emptied.
HandlerTask LocationBindingHolder::onDevices(LocationSetupEvents::RegisteredDevicesRequested event, Emit& emit)
{
    bool refresh = event.refresh;
    for (;;) {
        if (!state().selection.tenant || !state().selection.location) {
            emit.update([](LocationSetupState s) {
                s.devices = {};
                return s;
            });
            co_return;
        }
        const QString tenantId = state().selection.tenant->id;
        const qint64 locationId = state().selection.location->id;
        const auto current = [this, tenantId, locationId] {
            return state().selection.tenant && state().selection.tenant->id == tenantId && state().selection.location
                && state().selection.location->id == locationId;
        };
        const std::shared_ptr<GetDevicesUsecase> useCase = m_deps.devices;
        // Read inside the loop, so that a repeated load takes the token anew.
        const std::optional<QString> admin = adminToken();
        co_await m_devicePages.loadSlice(
            state().devices,
            [useCase, tenantId, locationId, admin](PageRequest page) {
                return (*useCase)(std::move(page), tenantId, locationId, admin);
            },
            refresh ? PageMode::refresh : PageMode::loadMore,
            [&emit, current](PagedSlice<Device> slice) {
                if (!current()) {
                    return;
                }
                emit.update([&slice](LocationSetupState s) {
                    s.devices = slice;
                    return s;
                });
            });
        if (current()) {
            co_return;
        }
        refresh = true;
    }
}

HandlerTask LocationBindingHolder::onNameCheck(LocationSetupEvents::DeviceNameCheckRequested event, Emit& emit)
{
    const AppSessionSnapshotPtr snapshot = m_deps.session ? m_deps.session->sessionSnapshot() : nullptr;
    std::optional<qint64> locationId;
    // The location chosen in the wizard goes before the one the session is bound to. With neither,
    // or with no tenant chosen, the handler ends and the last check result stays in the state.
    if (state().selection.location) {
        locationId = state().selection.location->id;
    } else if (snapshot && snapshot->boundLocation) {
        locationId = snapshot->boundLocation->id;
    }
    if (!state().selection.tenant || !locationId) {
        co_return;
    }
    CheckDeviceNameParams params{*locationId, event.deviceName.trimmed(), state().selection.tenant->id, adminToken(),
                                 snapshot ? snapshot->deviceId : std::nullopt};
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("device name check"),
                    [&emit] {
                        emit.update([](LocationSetupState s) {
                            s.nameCheck = NameCheck{NameCheckStatus::checking, std::nullopt};
                            return s;
                        });
                    },
                    [&emit](const Failure& failure) {
                        emit.update([&failure](LocationSetupState s) {
                            s.nameCheck = NameCheck{NameCheckStatus::unavailable, failure};
                            return s;
                        });
                    }},
        [&] { return (*m_deps.checkName)(params); },
        [&](const ApiResponse&) {
            // The answer's body is not read: an answer without a failure is what makes the name
            // available.
            emit.update([](LocationSetupState s) {
                s.nameCheck = NameCheck{NameCheckStatus::available, std::nullopt};
                return s;
            });
        });
}

// Hands the bind to the session and waits up to kSessionWait for its state to show it. False means
// only that the session did not show it in time; the back-end has stored the bind by then. The
// caller must have made sure that there is a session.
QCoro::Task<bool> LocationBindingHolder::raiseBind(const LocationSetResponse& answer, const TenantEntity& tenant,
                                                   bool personal, bool requiresLogout)
{
    AppSessionEvents::BindDevice bind;
    bind.user = answer.user;
    bind.tenant = tenant;
    bind.location = answer.location;
    bind.isStoreMode = !personal;
    bind.deviceId = answer.deviceId;
    bind.deviceName = answer.deviceName;
    bind.locationUserId = answer.user.id;
    bind.email = answer.user.email;
    bind.awaitingRelogin = requiresLogout;
    // The match is stored in the wait's signal connection, so it takes copies of the ids and not
    // references into this coroutine.
    const QString tenantId = tenant.id;
    const qint64 locationId = answer.location.id;
    m_deps.session->add(std::move(bind));
    const bool shown = co_await SessionWait(
        m_deps.session.get(), [this, tenantId, locationId] { return sessionShows(tenantId, locationId); },
        kSessionWait);
    // At the deadline the session may show the bind already, its last change
    // not yet heard.
    co_return shown || sessionShows(tenantId, locationId);
}

// Binds in a fixed order: unsent sales, back-end call, token and nonce, session, sign-out of the
// binder, success. An incomplete selection or a missing session ends it with no change to the
// state, so the view has to ask for the choices first.
HandlerTask LocationBindingHolder::onSubmitted(LocationSetupEvents::Submitted event, Emit& emit)
{
    // A copy, because the selection may change while this handler waits; the bind goes on with
    // what was chosen at the submit.
    const WizardSelection selection = state().selection;
    if (!selection.isPersonalDevice || !selection.tenant || !selection.location || !m_deps.session) {
        co_return;
    }
    const bool personal = *selection.isPersonalDevice;
    const TenantEntity tenant = *selection.tenant;
    const qint64 locationId = selection.location->id;
    emit.update([](LocationSetupState s) {
        s.status = withStatus(BindStatus::submitting);
        return s;
    });

    std::optional<LocationSetResponse> answer;
    bool requiresLogout = false;
    // All three must match. The same location submitted as a store after a personal attempt is
    // another bind, so the kept answer is thrown away and the back-end asked.
    if (m_kept && m_kept->tenantId == tenant.id && m_kept->locationId == locationId && m_kept->personal == personal) {
        // The back-end stored this bind already: only the session is told again.
        answer = m_kept->answer;
        // Not worked out again: the snapshot may show the device's id by now, and the device would
        // no longer count as new.
        requiresLogout = m_kept->requiresLogout;
    } else {
        m_kept.reset();
        const AppSessionSnapshotPtr snapshot = m_deps.session->sessionSnapshot();
        // Sales of the location the device leaves go first, or the move waits.
        const bool elsewhere = snapshot && snapshot->boundLocation
                               && (snapshot->boundLocation->id != locationId || snapshot->activeTenantId() != tenant.id);
        // A device bound to location 5 of tenant A is moved by a submit for 7 in A, or for 5 in B,
        // and is checked first. Binding it to 5 in A again, or binding a device with no location,
        // skips the check.
        if (elsewhere) {
            if (const std::optional<Failure> refusal = co_await unsentRefusal()) {
                emit.update([&refusal](LocationSetupState s) {
                    s.status = failed(BindStatus::failure, *refusal);
                    return s;
                });
                co_return;
            }
        }
        // Both values describe the device before this bind, so they come from the snapshot taken
        // before the session is told. No snapshot, or one without a device id, counts as a new
        // device.
        const bool newDevice = !snapshot || !snapshot->deviceId;
        const bool wasStore = snapshot && snapshot->deviceMode == DeviceMode::store;
        requiresLogout = requiresLogoutAfterBind(personal, newDevice, wasStore);
        SetLocationParams params;
        params.tenant = tenant.id;
        params.id = locationId;
        params.isNewDevice = newDevice;
        params.deviceName = event.deviceName;
        params.deviceId = snapshot ? snapshot->deviceId : std::nullopt;
        params.token = snapshot ? snapshot->locationToken : std::nullopt;
        params.isPersonalDevice = personal;
        params.adminToken = adminToken();
        // There is no loading callback, as the status is submitting already. A failure is emitted
        // by the callback here and leaves `answer` empty, which is what stops the handler below.
        co_await runUseCase(
            UseCaseEmit{emit, QStringLiteral("device bind"), nullptr,
                        [&emit](const Failure& failure) {
                            emit.update([&failure](LocationSetupState s) {
                                s.status = failed(BindStatus::failure, failure);
                                return s;
                            });
                        }},
            [&] { return (*m_deps.setLocation)(params); },
            [&](const LocationSetResponse& value) { answer = value; });
        if (!answer) {
            co_return;
        }
        // Token and nonce are handed on before the session hears of the bind. This happens only
        // for a fresh answer, so a submit that reuses the kept one does not store them a second
        // time.
        if (m_deps.saveLocationToken) {
            co_await m_deps.saveLocationToken(answer->token);
        }
        if (m_deps.saveEnrollNonce) {
            // A personal device passes nullopt, even if the answer carries a nonce.
            co_await m_deps.saveEnrollNonce(personal ? std::nullopt : answer->enrollNonce);
        }
    }

    const bool shown = co_await raiseBind(*answer, tenant, personal, requiresLogout);
    if (!shown) {
        // The back-end has the bind although the status becomes a failure. Keeping the answer with
        // its tenant, location and mode lets the next submit of the same choice skip the call and
        // go straight to raiseBind.
        m_kept = KeptBind{tenant.id, locationId, personal, requiresLogout, *answer};
        logger().warning(QStringLiteral("The session did not show the bind to location ") + QString::number(locationId)
                         + QStringLiteral(" in time; the next submit tells it again"));
        emit.update([](LocationSetupState s) {
            s.status = failed(BindStatus::failure, sessionTimeout());
            return s;
        });
        co_return;
    }
    m_kept.reset();
    // Reached only once the session shows the bind: after a timeout the binder stays signed in for
    // the next submit.
    if (!personal && m_deps.signOutBinder) {
        // A shared counter runs on the location's token: the binder's own
        // token would stay usable on it otherwise.
        co_await m_deps.signOutBinder();
    }
    const Json message = answer->message;
    // Success comes last, so whoever reacts to it finds the bind in the session and the awaited
    // store and sign-out steps behind it.
    emit.update([&](LocationSetupState s) {
        LocationBindingState next = withStatus(BindStatus::success);
        next.message = bilingual(message);
        next.requiresLogout = requiresLogout;
        s.status = next;
        return s;
    });
}

// A failed rename ends in BindStatus::failure, the status of a failed bind too, whereas a failed
// release has its own deleteFailure. A listener cannot tell the first two apart by status alone.
HandlerTask LocationBindingHolder::onRename(LocationBindingEvents::RenameDeviceRequested event, Emit& emit)
{
    const AppSessionSnapshotPtr snapshot = m_deps.session ? m_deps.session->sessionSnapshot() : nullptr;
    const std::optional<QString> ownId = snapshot ? snapshot->deviceId : std::nullopt;
    RenameDeviceParams params{event.deviceName, ownId};
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("device rename"),
                    [&emit] {
                        emit.update([](LocationSetupState s) {
                            s.status = withStatus(BindStatus::renaming);
                            return s;
                        });
                    },
                    [&emit](const Failure& failure) {
                        emit.update([&failure](LocationSetupState s) {
                            s.status = failed(BindStatus::failure, failure);
                            return s;
                        });
                    }},
        [&] { return (*m_deps.rename)(params); },
        [&](const RenameDeviceResponse& answer) {
            // An answer without the device keeps the id it had and the name sent.
            const QString id = answer.deviceId.isEmpty() ? ownId.value_or(QString()) : answer.deviceId;
            // If "Till 2" was sent and the answer's name is empty, both the session and the state
            // get "Till 2".
            const QString name = answer.deviceName.isEmpty() ? event.deviceName : answer.deviceName;
            if (m_deps.session) {
                m_deps.session->add(AppSessionEvents::RenameDevice{id, name});
            }
            emit.update([&](LocationSetupState s) {
                LocationBindingState next = withStatus(BindStatus::renameSuccess);
                next.message = bilingual(answer.message);
                next.deviceName = name;
                s.status = next;
                return s;
            });
        });
}

HandlerTask LocationBindingHolder::onDelete(LocationBindingEvents::DeviceLocationDeleteRequested event, Emit& emit)
{
    const AppSessionSnapshotPtr snapshot = m_deps.session ? m_deps.session->sessionSnapshot() : nullptr;
    DeleteDeviceLocationParams params{event.deviceId, snapshot ? snapshot->activeTenantId() : std::nullopt,
                                      adminToken()};
    // Set before the drain, since the wait for unsent sales comes ahead of the call; the loading
    // callback below only sets the same status again.
    emit.update([](LocationSetupState s) {
        s.status = withStatus(BindStatus::deleting);
        return s;
    });
    // Checked before the back-end is asked, so a refusal leaves the device bound and its session
    // untouched.
    if (const std::optional<Failure> refusal = co_await unsentRefusal()) {
        emit.update([&refusal](LocationSetupState s) {
            s.status = failed(BindStatus::deleteFailure, *refusal);
            return s;
        });
        co_return;
    }
    co_await runUseCase(
        UseCaseEmit{emit, QStringLiteral("device release"),
                    [&emit] {
                        emit.update([](LocationSetupState s) {
                            s.status = withStatus(BindStatus::deleting);
                            return s;
                        });
                    },
                    [&emit](const Failure& failure) {
                        emit.update([&failure](LocationSetupState s) {
                            s.status = failed(BindStatus::deleteFailure, failure);
                            return s;
                        });
                    }},
        [&] { return (*m_deps.deleteLocation)(params); },
        [&](const ApiResponse& answer) {
            // The mode as it is now: a personal device keeps its user and only
            // loses the location; any other loses the whole session.
            const AppSessionSnapshotPtr now = m_deps.session ? m_deps.session->sessionSnapshot() : nullptr;
            const bool personal =
                now && (now->deviceMode == DeviceMode::personal || now->deviceMode == DeviceMode::locationPersonal);
            // Unlike a bind, the release does not wait for the session: the event is added and
            // success emitted right after, so a listener may still see the old snapshot.
            if (m_deps.session) {
                if (personal) {
                    m_deps.session->add(AppSessionEvents::DowngradeToPersonalMode{});
                } else {
                    m_deps.session->add(AppSessionEvents::UnbindDevice{});
                }
            }
            emit.update([&](LocationSetupState s) {
                LocationBindingState next = withStatus(BindStatus::deleteSuccess);
                next.message = bilingual(answer.message());
                s.status = next;
                return s;
            });
        });
    // The outcome is read back from the state because the store has to be awaited, which the plain
    // callback above cannot do. After a failure the token stays, as the device is still bound.
    if (state().status.status == BindStatus::deleteSuccess && m_deps.saveLocationToken) {
        // The released device's token is refused from now on: the client
        // forgets it too, not only the keyring.
        co_await m_deps.saveLocationToken(std::nullopt);
    }
}

// A narrower face of the holder: it keeps no state of its own, passes events in and repeats the
// holder's change signal as its own.
LocationBinding::LocationBinding(std::shared_ptr<LocationBindingHolder> holder) : m_holder(std::move(holder))
{
    connect(m_holder.get(), &BlocBase::stateChanged, this, &LocationBindingBloc::stateChanged);
}

// The holder is closed with this object, not with the last shared_ptr, so anyone else who shares
// it finds it closed from then on.
LocationBinding::~LocationBinding() { m_holder->close(); }

void LocationBinding::add(LocationBindingEvent event)
{
    // Each kind of binding event is wrapped again as a setup event, so a kind added to
    // LocationBindingEvent must also be accepted by LocationSetupEvent, or this does not compile.
    std::visit([this](auto&& one) { m_holder->add(LocationSetupEvent(std::move(one))); }, std::move(event));
}

ZARVO_BLOC_TEMPLATES(LocationSetupState, LocationSetupEvent);

} // namespace zarvo
