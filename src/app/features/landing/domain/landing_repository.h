#pragma once

#include "core/helpers/api_response.h"
#include "core/use_case/result.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class CancelToken;

// The landing feature's calls to the back-end.
class LandingRepository {
public:
    virtual ~LandingRepository() = default;
    // Reports the running program's version and the session's kind. A
    // refusal or an unreachable back-end is a Failure (the network icon when
    // no answer came); an answer that does not decode is thrown. The request
    // ends when `cancel` does (its holder closed).
    virtual QCoro::Task<Result<ApiResponse>> updateVersion(std::shared_ptr<CancelToken> cancel = {}) = 0;
};

} // namespace zarvo
