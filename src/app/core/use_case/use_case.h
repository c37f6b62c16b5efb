#pragma once

#include "core/use_case/result.h"

#include <qcoro/qcorotask.h>

namespace zarvo {

// A use case: one call operator taking its params record.
//   class FetchOrdersUseCase : public UseCase<OrdersPage, FetchOrdersParams> { … };
template <class T, class Params>
class UseCase {
public:
    virtual ~UseCase() = default;
    virtual QCoro::Task<Result<T>> operator()(Params params) = 0;
};

struct NoParams {
    bool operator==(const NoParams&) const = default;
};

} // namespace zarvo
