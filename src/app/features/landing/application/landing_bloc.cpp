#include "features/landing/application/landing_bloc.h"

#include "core/state/run_use_case.h"
#include "features/landing/domain/update_version_use_case.h"

namespace zarvo {

ZARVO_BLOC_TEMPLATES(LandingState, LandingEvent);

LandingBloc::LandingBloc(std::shared_ptr<UpdateVersionUseCase> useCase, std::shared_ptr<LandingSessionAccess> session)
    : Bloc(LandingState::initial()), m_useCase(std::move(useCase)), m_session(std::move(session))
{
    on(&LandingBloc::onStarted, EventTransformer::sequential);
    on(&LandingBloc::onUpdateVersion, EventTransformer::sequential);
    if (m_session) {
        m_sessionSubscription = m_session->registerResettable(this);
    }
}

LandingBloc::~LandingBloc() = default;

void LandingBloc::close()
{
    m_sessionSubscription.reset();
    m_reported.reset();
    Bloc::close();
}

void LandingBloc::onSessionReset(bool sessionActive)
{
    if (isClosed()) {
        return;
    }
    if (!sessionActive) {
        m_reported.reset();
        return;
    }
    const AppSessionSnapshotPtr snapshot = m_session ? m_session->snapshot() : nullptr;
    std::optional<Activation> now = activationOf(snapshot.get());
    if (now && now == m_reported) {
        return;
    }
    m_reported = std::move(now);
    add(LandingEvents::Started{});
}

std::optional<LandingBloc::Activation> LandingBloc::activationOf(const AppSessionSnapshot* snapshot)
{
    if (!snapshot) {
        return std::nullopt;
    }
    return Activation{.userId = snapshot->user.id,
                      .tenantId = snapshot->activeTenantId(),
                      .deviceMode = snapshot->deviceMode,
                      .locationId = snapshot->boundLocation ? std::optional<qint64>(snapshot->boundLocation->id)
                                                            : std::nullopt,
                      .deviceId = snapshot->deviceId};
}

void LandingBloc::onStarted(LandingEvents::Started, Emit&)
{
    add(LandingEvents::UpdateVersion{});
}

HandlerTask LandingBloc::onUpdateVersion(LandingEvents::UpdateVersion, Emit& emit)
{
    const std::shared_ptr<UpdateVersionUseCase> useCase = m_useCase;
    // A refusal or no answer ends in `error`; so does an answer that does not
    // decode (an unexpected failure), which must not leave the holder loading.
    co_await runUseCase(UseCaseEmit{emit, QStringLiteral("app-version report"), [&] { emit(LandingState::loading()); },
                                    [&](const Failure& failure) { emit(LandingState::error(failure)); }},
                        // A holder that closes (the program, or a test case, ending) takes its
                        // report with it instead of leaving it on the shared connection.
                        [&] { return (*useCase)(emit.cancelToken()); }, [&](const ApiResponse&) { emit(LandingState::loaded()); });
}

} // namespace zarvo
