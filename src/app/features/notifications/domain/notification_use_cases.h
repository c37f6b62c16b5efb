/*
 * Wraps each repository operation in a callable object, so a holder can be given just the actions
 * it needs. A call moves its argument on and returns the repository's task untouched, so a Failure
 * or a thrown decoding error reaches whoever awaits it. The repository pointer is used unchecked
 * and must not be null.
 */
#pragma once

#include "core/use_case/use_case.h"
#include "features/notifications/domain/notifications_repository.h"

#include <memory>

namespace zarvo {

class GetNotificationsListUseCase final : public UseCase<NotificationResponseEntity, PageRequest> {
public:
    explicit GetNotificationsListUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<NotificationResponseEntity>> operator()(PageRequest page) override
    {
        // Not a coroutine itself: the page is moved into the repository's call, so the returned
        // task does not depend on this function's parameter.
        return m_repository->getNotifications(std::move(page));
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

class NotificationMarkAllReadUseCase final : public UseCase<Json, NoParams> {
public:
    explicit NotificationMarkAllReadUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    // The default argument belongs to this class's declaration; a call through the base type uses
    // whatever the base declares.
    QCoro::Task<Result<Json>> operator()(NoParams = {}) override { return m_repository->markAllAsRead(); }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

class NotificationSendResponseUseCase final : public UseCase<Json, SendNotificationResponseParams> {
public:
    explicit NotificationSendResponseUseCase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<Json>> operator()(SendNotificationResponseParams params) override
    {
        // Serves both answers and mark-read calls, told apart by `markAsRead` in the params. Files
        // travel as paths and are not read here.
        return m_repository->sendResponse(std::move(params));
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

class GetUploadedFilesUsecase final : public UseCase<UserFileRespModel, QString> {
public:
    explicit GetUploadedFilesUsecase(std::shared_ptr<NotificationsRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<UserFileRespModel>> operator()(QString notificationId) override
    {
        return m_repository->getUserFile(std::move(notificationId));
    }

private:
    std::shared_ptr<NotificationsRepository> m_repository;
};

} // namespace zarvo
