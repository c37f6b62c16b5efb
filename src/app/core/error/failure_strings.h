#pragma once

#include "core/error/bilingual_text.h"

namespace zarvo {

// Transport failure kinds whose texts the error mapping shows.
enum class FailureStrings {
    INTERNET_CONNECTION_FAILUE,
    SERVER_ERROR,
};

BilingualText getFailure(FailureStrings which);

} // namespace zarvo
