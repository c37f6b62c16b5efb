#pragma once

// The one way a watched query becomes a stream a screen listens to: the
// query lives as long as the listener's context, so the screen neither keeps
// a database handle nor loses its updates when the watch it was handed goes
// out of scope.

#include "core/components/database/typed/watched_query.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/till_streams.h"

#include <QObject>
#include <functional>

namespace zarvo {

namespace till_streams {

template <class T>
class WatchKeeper final : public QObject {
public:
    WatchKeeper(Watch<T> watch, QObject* parent) : QObject(parent), m_watch(std::move(watch)) {}

private:
    Watch<T> m_watch;
};

} // namespace till_streams

// Each listen makes its own watch with `make` and keeps it with the context.
template <class T, class Make>
[[nodiscard]] Listen<T> listenTo(Make make)
{
    return [make](QObject* context, std::function<void(const T&)> onValue) {
        Watch<T> watch = make();
        watch.listen(context, std::move(onValue));
        new till_streams::WatchKeeper<T>(std::move(watch), context);
    };
}

inline OrderStreams OrderStreams::of(std::shared_ptr<CreateOrderUseCase> orders)
{
    OrderStreams streams;
    streams.allOrders = listenTo<std::vector<PosOrderEntity>>([orders] { return orders->watchAllOrders(); });
    streams.orderById = [orders](qint64 id) {
        return listenTo<std::optional<PosOrderEntity>>([orders, id] { return orders->watchOrderById(id); });
    };
    streams.orderItems = [orders](qint64 id) {
        return listenTo<std::vector<PosOrderDetailsEntity>>([orders, id] { return orders->watchOrderItems(id); });
    };
    streams.orderTenders = [orders](qint64 id) {
        return listenTo<std::vector<TenderEntity>>([orders, id] { return orders->watchOrderTenders(id); });
    };
    return streams;
}

} // namespace zarvo
