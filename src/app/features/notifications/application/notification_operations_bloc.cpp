/*
 * Runs three notification operations as bloc events: sending an answer or read mark, marking all
 * read, and fetching a notification's uploaded files. Each handler passes its use case to
 * runUseCase and turns the loading, failed and loaded outcomes into NotificationFeatureState
 * updates tagged with the request's id. The first two share historyState and report through a
 * flash, while the uploads write uploadFileState and show no flash. isDownloadFile changes with
 * every one of these updates, so it tells which of the two halves was written last.
 */
#include "features/notifications/application/notification_operations_bloc.h"

#include "core/logging/logger.h"
#include "core/state/run_use_case.h"
#include "features/notifications/domain/notification_use_cases.h"

namespace zarvo {

namespace OpsEv = NotificationOperationsEvents;
using OpState = NotificationOperationsState;

// The handlers call the use cases through these pointers with no check, so all three must be
// non-null.
NotificationOperationsBloc::NotificationOperationsBloc(std::shared_ptr<GetUploadedFilesUsecase> uploadedFiles,
                                                       std::shared_ptr<NotificationMarkAllReadUseCase> markAllRead,
                                                       std::shared_ptr<NotificationSendResponseUseCase> sendResponse)
    : Bloc(NotificationFeatureState{}), m_uploadedFiles(std::move(uploadedFiles)),
      m_markAllRead(std::move(markAllRead)), m_sendResponse(std::move(sendResponse))
{
    on(&NotificationOperationsBloc::onSendResponse, EventTransformer::perKind);
    // A second mark-all while one runs would only repeat it.
    on(&NotificationOperationsBloc::onMarkAllRead, EventTransformer::droppable);
    on(&NotificationOperationsBloc::onGetUploadedFiles, EventTransformer::perKind);
}

NotificationOperationsBloc::~NotificationOperationsBloc() = default;

// Queues a read mark through the same SendResponse event as an answer. A null or already read
// notification adds no event, so no state change follows for it.
void NotificationOperationsBloc::markRead(const NotificationPtr& notification, bool silent)
{
    if (!notification || notification->isRead()) {
        return;
    }
    // The notification travels with its parameters so that onSendResponse can test isRead() again
    // when the event's turn comes.
    add(OpsEv::SendResponse{notification->markReadParams(), notification, silent, nextRequestId()});
}

// The event is taken by value because the lambdas below refer to it after the coroutine has
// suspended; the copy lives in the coroutine's frame until the handler ends.
HandlerTask NotificationOperationsBloc::onSendResponse(OpsEv::SendResponse event, Emit& emit)
{
    // A read mark queued behind one that already went through: the
    // notification is read now, nothing more to send.
    if (event.params.markAsRead && event.notification && event.notification->isRead()) {
        // Ends before any emit, so this request id gets neither a loading nor a loaded state. An
        // event whose params are not a read mark still goes out, even for a read notification.
        co_return;
    }
    const quint64 id = idFor(event.requestId);
    const bool silent = event.silent;
    co_await runUseCase(
        UseCaseEmit{.emitter = emit,
                    .name = QStringLiteral("notification answer"),
                    .loading =
                        [&] {
                            emit.update([id](NotificationFeatureState s) {
                                s.isDownloadFile = false;
                                s.historyState = OpState::loading(id);
                                return s;
                            });
                        },
                    .failed =
                        [&](const Failure& failure) {
                            emit.update([&](NotificationFeatureState s) {
                                s.isDownloadFile = false;
                                s.historyState = OpState::failed(id, failure);
                                return s;
                            });
                            // Failures flash even when the event is silent; that flag only holds
                            // back the success message.
                            flash(true, failure.text().toJson());
                        }},
        [&] { return (*m_sendResponse)(event.params); },
        [&](const Json& message) {
            emit.update([&](NotificationFeatureState s) {
                s.isDownloadFile = false;
                // Built from a fresh value instead of editing s.historyState, so nothing an
                // earlier operation put there carries over into this result.
                OpState loaded;
                loaded.status = OpState::Status::loaded;
                loaded.requestId = id;
                loaded.notification = event.notification;
                loaded.resp = message;
                s.historyState = std::move(loaded);
                return s;
            });
            if (!silent) {
                flash(false, message);
            }
        });
}

// The event has no silent choice here: success and failure both flash, each after its state has
// been emitted.
HandlerTask NotificationOperationsBloc::onMarkAllRead(OpsEv::MarkAllRead event, Emit& emit)
{
    const quint64 id = idFor(event.requestId);
    co_await runUseCase(
        UseCaseEmit{.emitter = emit,
                    .name = QStringLiteral("mark all notifications read"),
                    .loading =
                        [&] {
                            emit.update([id](NotificationFeatureState s) {
                                s.isDownloadFile = false;
                                s.historyState = OpState::loading(id);
                                return s;
                            });
                        },
                    .failed =
                        [&](const Failure& failure) {
                            emit.update([&](NotificationFeatureState s) {
                                s.isDownloadFile = false;
                                s.historyState = OpState::failed(id, failure);
                                return s;
                            });
                            flash(true, failure.text().toJson());
                        }},
        [&] { return (*m_markAllRead)(NoParams{}); },
        [&](const Json& message) {
            emit.update([&](NotificationFeatureState s) {
                s.isDownloadFile = false;
                OpState loaded;
                loaded.status = OpState::Status::loaded;
                loaded.requestId = id;
                // Sets this result apart from an answer's, which lands in the same historyState
                // but carries a notification instead.
                loaded.isMarkAll = true;
                loaded.resp = message;
                s.historyState = std::move(loaded);
                return s;
            });
            flash(false, message);
        });
}

HandlerTask NotificationOperationsBloc::onGetUploadedFiles(OpsEv::GetUploadedFiles event, Emit& emit)
{
    const quint64 id = idFor(event.requestId);
    // Recorded before the co_await so that a request already running can see it was overtaken. If
    // files of A are being fetched when a request for B starts, this becomes B; A's outcome then
    // compares B with its own asked, A, and is dropped. Two requests for the same id both pass the
    // test, so the later outcome stands.
    m_latestUploadsOf = event.notificationId;
    const QString asked = event.notificationId;
    co_await runUseCase(
        UseCaseEmit{.emitter = emit,
                    .name = QStringLiteral("uploaded files"),
                    .loading =
                        [&] {
                            emit.update([id](NotificationFeatureState s) {
                                s.isDownloadFile = true;
                                s.uploadFileState = OpState::loading(id);
                                return s;
                            });
                        },
                    .failed =
                        [&](const Failure& failure) {
                            // An overtaken failure must not replace the state of the newer
                            // request, which already owns uploadFileState.
                            if (m_latestUploadsOf != asked) {
                                return;
                            }
                            emit.update([&](NotificationFeatureState s) {
                                s.isDownloadFile = true;
                                s.uploadFileState = OpState::failed(id, failure);
                                return s;
                            });
                        }},
        [&] { return (*m_uploadedFiles)(asked); },
        [&](const UserFileRespModel& files) {
            // The same test for a late success: without it, one notification's files could appear
            // under another.
            if (m_latestUploadsOf != asked) {
                return;
            }
            emit.update([&](NotificationFeatureState s) {
                s.isDownloadFile = true;
                OpState loaded;
                loaded.status = OpState::Status::loaded;
                loaded.requestId = id;
                loaded.userUploadedFiles = files;
                s.uploadFileState = std::move(loaded);
                return s;
            });
        });
}

// Shows the message as the flash's title, in the language the flash host reports. With no host, or
// one not mounted, the message is dropped and not kept for later; the emitted state still holds
// the outcome.
void NotificationOperationsBloc::flash(bool isError, const std::optional<Json>& message)
{
    if (!m_flash || !m_flash->isMounted()) {
        return;
    }
    const AppFlashStatus status = isError ? AppFlashStatus::error : AppFlashStatus::success;
    // An absent message is passed on as a default Json, leaving flashTextOf to choose the text
    // from the language and status. The notice lasts 4000 ms, four seconds, for errors and
    // successes alike.
    m_flash->showFlash(FlashNotice{.status = status,
                                   .title = flashTextOf(message.value_or(Json()), m_flash->languageCode(), status),
                                   .message = {},
                                   .duration = std::chrono::milliseconds(4000)});
}

ZARVO_BLOC_TEMPLATES(NotificationFeatureState, NotificationOperationsEvent);

} // namespace zarvo
