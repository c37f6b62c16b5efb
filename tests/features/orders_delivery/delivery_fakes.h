#pragma once

// Repositories whose answers the test gives when it chooses, and a session
// the test switches: for the delivery state holder's ordering and lifetime
// tests. Every call is recorded with its arguments; its answer waits until
// the test calls answer().

#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"
#include "core/error/rest_client_exception.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <coroutine>
#include <deque>

namespace zarvo::test {

// One call still waiting for its answer.
template <class T>
class Deferred {
public:
    struct Awaiter {
        std::shared_ptr<Deferred> self;
        bool await_ready() const { return self->m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { self->m_waiter = handle; }
        T await_resume() { return std::move(*self->m_value); }
    };
    void set(T value)
    {
        m_value = std::move(value);
        if (auto waiter = std::exchange(m_waiter, {})) {
            waiter.resume();
        }
    }

private:
    std::optional<T> m_value;
    std::coroutine_handle<> m_waiter;
};

struct Call {
    QString what;
    std::shared_ptr<void> reply; // a Deferred<Result<…>>
    // Answers the call with a lost connection.
    std::function<void()> abandon;
};

inline Failure connectionLost()
{
    return Failure(ConnectionException(BilingualText{QStringLiteral("No connection"), QStringLiteral("لا اتصال")},
                                       std::nullopt, QStringLiteral("connection closed")),
                   Failure::Icon::network);
}

inline Failure refused(const char* en)
{
    return Failure(CustomBackendException(BilingualText{QString::fromUtf8(en), QStringLiteral("مرفوض")}, 422),
                   Failure::Icon::error);
}

class FakeDriverRepositories final : public DriverOrdersRepository, public DriverWalletRepository {
public:
    std::vector<Call> calls;

    // Every call the test left unanswered ends as a lost connection, so the
    // handler awaiting it runs to its end: a suspended handler would keep its
    // holder, and through it these repositories, alive for ever. Fixtures
    // call it as they end.
    void abandonAll()
    {
        // By index: an answered handler may make a call of its own.
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].reply) {
                calls[i].reply.reset();
                const std::function<void()> abandon = calls[i].abandon;
                abandon();
            }
        }
    }

    [[nodiscard]] int count(const QString& prefix) const
    {
        int n = 0;
        for (const Call& call : calls) {
            n += call.what.startsWith(prefix);
        }
        return n;
    }
    [[nodiscard]] QStringList names() const
    {
        QStringList out;
        for (const Call& call : calls) {
            out << call.what;
        }
        return out;
    }
    // Answers the oldest waiting call that starts with `prefix`.
    template <class T>
    void answer(const QString& prefix, T value)
    {
        for (Call& call : calls) {
            if (call.reply && call.what.startsWith(prefix)) {
                auto reply = std::static_pointer_cast<Deferred<Result<T>>>(std::exchange(call.reply, {}));
                reply->set(Result<T>(std::move(value)));
                return;
            }
        }
        ADD_FAILURE() << "no waiting call " << prefix.toStdString();
    }
    template <class T>
    void fail(const QString& prefix, Failure failure)
    {
        for (Call& call : calls) {
            if (call.reply && call.what.startsWith(prefix)) {
                auto reply = std::static_pointer_cast<Deferred<Result<T>>>(std::exchange(call.reply, {}));
                reply->set(Result<T>(std::move(failure)));
                return;
            }
        }
        ADD_FAILURE() << "no waiting call " << prefix.toStdString();
    }

    QCoro::Task<Result<delivery::Dashboard>> activeOrders(DriverCancelPtr) override { return wait<delivery::Dashboard>("dashboard"); }
    QCoro::Task<Result<delivery::OrderActionResult>> scanOrder(QString s) override { return wait<delivery::OrderActionResult>("scan:" + s); }
    QCoro::Task<Result<delivery::OrderActionResult>> subOrderScan(QString s) override { return wait<delivery::OrderActionResult>("subscan:" + s); }
    QCoro::Task<Result<delivery::OrderActionResult>> setOnTheWay(qint64 id) override
    {
        return wait<delivery::OrderActionResult>(QStringLiteral("ontheway:%1").arg(id));
    }
    QCoro::Task<Result<delivery::OrderActionResult>> markAsPaid(delivery::MarkAsPaidParams p) override
    {
        return wait<delivery::OrderActionResult>(QStringLiteral("markpaid:%1").arg(p.orderId));
    }
    QCoro::Task<Result<delivery::OrderActionResult>> completeOrder(delivery::CompleteOrderParams p) override
    {
        return wait<delivery::OrderActionResult>(QStringLiteral("complete:%1:otp=%2").arg(p.orderId).arg(p.otp));
    }
    QCoro::Task<Result<delivery::OrderActionResult>> deliveryIssue(delivery::OrderIssueParam p) override
    {
        return wait<delivery::OrderActionResult>("issue:" + p.orderId);
    }
    QCoro::Task<Result<delivery::OrderActionResult>> uploadSubPOD(delivery::OrderUploadPodParams p) override
    {
        return wait<delivery::OrderActionResult>(QStringLiteral("pod:%1").arg(p.id));
    }
    QCoro::Task<Result<delivery::OrderActionResult>> assignSubOrder(bool onsite, qint64 id) override
    {
        return wait<delivery::OrderActionResult>(QStringLiteral("assign:%1:%2").arg(id).arg(onsite));
    }
    QCoro::Task<Result<delivery::DriverActionResponse>> resendCustomerOTP(qint64 id) override
    {
        return wait<delivery::DriverActionResponse>(QStringLiteral("resend:%1").arg(id));
    }
    QCoro::Task<Result<delivery::Wallet>> driverWalletHist(PageRequest request, DriverCancelPtr) override
    {
        return wait<delivery::Wallet>(request.nextPageUrl ? "wallet:" + *request.nextPageUrl : QStringLiteral("wallet:first"));
    }
    QCoro::Task<Result<delivery::DriverActionResponse>> driverWalletTransfer(QString token, QString, DriverCancelPtr) override
    {
        return wait<delivery::DriverActionResponse>("transfer:" + token);
    }

private:
    template <class T>
    QCoro::Task<Result<T>> wait(QString what)
    {
        auto reply = std::make_shared<Deferred<Result<T>>>();
        calls.push_back(Call{what, reply, [reply] { reply->set(Result<T>(connectionLost())); }});
        co_return co_await typename Deferred<Result<T>>::Awaiter{reply};
    }
};

class FakeDeliverySession final : public DeliverySessionAccess {
public:
    bool deliver = true;
    bool settled = true;
    SessionResettable* listener = nullptr;
    Subscription registerResettable(SessionResettable* l) override
    {
        listener = l;
        return Subscription([this] { listener = nullptr; });
    }
    bool canDeliver() const override { return deliver; }
    bool isSettled() const override { return deliver && settled; }
};

class RecordingFlash final : public FlashPresenter {
public:
    QString language = QStringLiteral("en");
    std::vector<FlashNotice> shown;
    QString languageCode() const override { return language; }
    bool isMounted() const override { return true; }
    void showFlash(const FlashNotice& notice) override { shown.push_back(notice); }
};

inline DeliveryUseCases useCasesOver(const std::shared_ptr<FakeDriverRepositories>& repos)
{
    return DeliveryUseCases::over(repos, repos);
}

} // namespace zarvo::test
