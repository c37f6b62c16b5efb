#pragma once

// The calls the container's builders hand to the services they build. Each
// looks its target up in the locator when it is called, not when it is made,
// so handing one over builds nothing and no construction can loop.

#include "features/till_returns/domain/entities/returnable_sale.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ServiceLocator;
struct PrintingSources;

namespace callbacks {

// Wakes the push side of the sync engine.
[[nodiscard]] std::function<void()> pushTrigger(ServiceLocator& locator);
// One e-invoicing status refresh; completes when it is done.
[[nodiscard]] std::function<QCoro::Task<void>()> egsStatusRefresh(ServiceLocator& locator);
// The location device of the open till session, or none when no session is open.
[[nodiscard]] std::function<QCoro::Task<std::optional<qint64>>()> openSessionDevice(ServiceLocator& locator);
// The returns of an order stored on this device, latest first.
[[nodiscard]] std::function<QCoro::Task<std::vector<LocalReturn>>(QString orderUuid)>
localReturnsOf(ServiceLocator& locator);
// The printer settings store, the document fetcher, the receipt printer
// service and the session as printing reads it, for printing code outside
// the container; each answers none while its key is not registered.
[[nodiscard]] PrintingSources printingSources(ServiceLocator& locator);

} // namespace callbacks
} // namespace zarvo
