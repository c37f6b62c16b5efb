#pragma once

#include "core/helpers/cancel_token.h"
#include "core/use_case/result.h"
#include "features/till_returns/domain/entities/returnable_sale.h"

#include <qcoro/qcorotask.h>

namespace zarvo {

// The sale a return starts from, found on the back-end and folded with the
// returns this device made that the back-end does not list yet.
class PosReturnsRepository {
public:
    virtual ~PosReturnsRepository() = default;
    // A canceled lookup aborts its request.
    virtual QCoro::Task<Result<ReturnableSale>> sale(SaleQuery query, std::shared_ptr<CancelToken> cancel) = 0;
};

} // namespace zarvo
