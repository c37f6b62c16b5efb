#pragma once

// The one way a live read becomes a stream a screen listens to: the read
// lives as long as the listener's context, so the screen neither keeps a
// database handle nor loses its updates when the read it was handed goes out
// of scope. A read is a feed (the till's repositories hand those out) or
// anything else with the same listen(context, onValue), such as a watched
// query a page factory takes from the store.

#include "features/till/application/till_streams.h"
#include "features/till/domain/create_order_use_case.h"

#include <QObject>
#include <functional>

namespace zarvo {

namespace till_streams {

template <class Source>
class SourceKeeper final : public QObject {
public:
    SourceKeeper(Source source, QObject* parent) : QObject(parent), m_source(std::move(source)) {}

private:
    Source m_source;
};

} // namespace till_streams

// Each listen makes its own read with `make` and keeps it with the context.
template <class T, class Make>
[[nodiscard]] Listen<T> listenTo(Make make)
{
    return [make](QObject* context, std::function<void(const T&)> onValue) {
        auto source = make();
        if constexpr (requires { source->listen(context, onValue); }) {
            source->listen(context, std::move(onValue));
        } else {
            source.listen(context, std::move(onValue));
        }
        new till_streams::SourceKeeper<decltype(source)>(std::move(source), context);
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
