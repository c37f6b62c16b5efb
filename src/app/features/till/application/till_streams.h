#pragma once

// A stream a screen listens to: a plain listener, so the screen neither
// keeps a database handle nor sees the query behind it. The till's live
// reads become such streams in watch_listen.h (listenTo, OrderStreams::of).

#include "features/till/domain/entities/pos_order_entity.h"
#include "features/till/domain/entities/tender_entity.h"

#include <QObject>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class CreateOrderUseCase;

// `onValue` gets the latest value (on the next turn) and then every change,
// for as long as `context` lives.
template <class T>
using Listen = std::function<void(QObject* context, std::function<void(const T&)> onValue)>;

// The till's stored orders as the history and details screens follow them.
struct OrderStreams {
    Listen<std::vector<PosOrderEntity>> allOrders;
    std::function<Listen<std::optional<PosOrderEntity>>(qint64 id)> orderById;
    std::function<Listen<std::vector<PosOrderDetailsEntity>>(qint64 id)> orderItems;
    std::function<Listen<std::vector<TenderEntity>>(qint64 id)> orderTenders;

    [[nodiscard]] static OrderStreams of(std::shared_ptr<CreateOrderUseCase> orders);
};

} // namespace zarvo
