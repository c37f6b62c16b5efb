#pragma once

// The write side of the notification centre: an answer to a notification
// (marking one read is an answer too), marking all read, and the uploads a
// user already made for an upload-files notification. Shared by every
// notification screen; answers and mark-all end in a flash on the window
// (shown after the screen that asked has closed), failures also when the
// answer was silent.
//
// Every outcome carries the request it belongs to (`requestId`), so a
// screen reacts to its own answer only, never to another's success. An
// answer that does not decode ends as an internal failure, never a state
// left loading. Answers run one after another; marking one notification
// read is skipped once it is read, and a mark-all while one runs is dropped.

#include "core/error/failure.h"
#include "core/helpers/json.h"
#include "core/services/flash_presenter.h"
#include "core/state/bloc.h"
#include "features/notifications/domain/notification_entities.h"

#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class GetUploadedFilesUsecase;
class NotificationMarkAllReadUseCase;
class NotificationSendResponseUseCase;

// The progress of one operation.
struct NotificationOperationsState {
    enum class Status { initial, loading, loaded, error };
    Status status = Status::initial;
    // The request this progress belongs to; 0 before any.
    quint64 requestId = 0;
    // loaded: the uploads (uploaded-files request), the notification answered
    // (an answer), mark-all's flag, and the back-end's message map.
    std::optional<UserFileRespModel> userUploadedFiles;
    NotificationPtr notification;
    bool isMarkAll = false;
    std::optional<Json> resp;
    // error
    std::optional<Failure> failure;

    [[nodiscard]] bool isLoading() const { return status == Status::loading; }
    [[nodiscard]] bool isLoaded() const { return status == Status::loaded; }
    [[nodiscard]] bool isError() const { return status == Status::error; }
    [[nodiscard]] static NotificationOperationsState loading(quint64 requestId)
    {
        NotificationOperationsState s;
        s.status = Status::loading;
        s.requestId = requestId;
        return s;
    }
    [[nodiscard]] static NotificationOperationsState failed(quint64 requestId, Failure failure)
    {
        NotificationOperationsState s;
        s.status = Status::error;
        s.requestId = requestId;
        s.failure = std::move(failure);
        return s;
    }
    bool operator==(const NotificationOperationsState&) const = default;
};

struct NotificationFeatureState {
    // The latest state came from the uploaded-files request.
    bool isDownloadFile = false;
    NotificationOperationsState historyState;
    NotificationOperationsState uploadFileState;
    bool operator==(const NotificationFeatureState&) const = default;
};

namespace NotificationOperationsEvents {
struct SendResponse {
    SendNotificationResponseParams params;
    NotificationPtr notification;
    bool silent = false;
    // From nextRequestId(); the outcome carries it.
    quint64 requestId = 0;
};
struct MarkAllRead {
    quint64 requestId = 0;
};
struct GetUploadedFiles {
    QString notificationId;
    quint64 requestId = 0;
};
} // namespace NotificationOperationsEvents
using NotificationOperationsEvent =
    std::variant<NotificationOperationsEvents::SendResponse, NotificationOperationsEvents::MarkAllRead,
                 NotificationOperationsEvents::GetUploadedFiles>;

ZARVO_EXTERN_BLOC(NotificationFeatureState, NotificationOperationsEvent);

// Make it with makeHolder<NotificationOperationsBloc>(…).
class NotificationOperationsBloc final : public Bloc<NotificationFeatureState, NotificationOperationsEvent> {
    Q_OBJECT
public:
    NotificationOperationsBloc(std::shared_ptr<GetUploadedFilesUsecase> uploadedFiles,
                               std::shared_ptr<NotificationMarkAllReadUseCase> markAllRead,
                               std::shared_ptr<NotificationSendResponseUseCase> sendResponse);
    ~NotificationOperationsBloc() override;

    // A fresh id for a request, so its sender can tell its own outcome.
    [[nodiscard]] quint64 nextRequestId() { return ++m_nextRequestId; }
    // Where flashes go: the window's. Unset (or gone), none is shown.
    void setFlashPresenter(std::shared_ptr<FlashPresenter> presenter) { m_flash = std::move(presenter); }
    [[nodiscard]] bool hasFlashPresenter() const { return m_flash && m_flash->isMounted(); }

    // Marks one notification read, once: nothing when it is read already.
    void markRead(const NotificationPtr& notification, bool silent = false);

private:
    using Emit = Emitter<NotificationFeatureState>;
    HandlerTask onSendResponse(NotificationOperationsEvents::SendResponse event, Emit& emit);
    HandlerTask onMarkAllRead(NotificationOperationsEvents::MarkAllRead event, Emit& emit);
    HandlerTask onGetUploadedFiles(NotificationOperationsEvents::GetUploadedFiles event, Emit& emit);
    void flash(bool isError, const std::optional<Json>& message);
    quint64 idFor(quint64 given) { return given ? given : nextRequestId(); }

    std::shared_ptr<GetUploadedFilesUsecase> m_uploadedFiles;
    std::shared_ptr<NotificationMarkAllReadUseCase> m_markAllRead;
    std::shared_ptr<NotificationSendResponseUseCase> m_sendResponse;
    std::shared_ptr<FlashPresenter> m_flash;
    quint64 m_nextRequestId = 0;
    QString m_latestUploadsOf;
};

} // namespace zarvo
