#pragma once

#include "core/error/bilingual_text.h"

namespace zarvo {

// Transport failure kinds whose texts the error mapping shows.
enum class FailureStrings {
    INTERNET_CONNECTION_FAILUE,
    SERVER_ERROR,
    // A JSON answer over the client's size limit.
    RESPONSE_TOO_LARGE,
    // A downloaded file (picture, document) over its size limit.
    FILE_TOO_LARGE,
    // A file address that is not https.
    INSECURE_FILE_ADDRESS,
    // The device's secure store (the keyring) cannot be reached or refused.
    SECURE_STORAGE_UNAVAILABLE,
};

BilingualText getFailure(FailureStrings which);

} // namespace zarvo
