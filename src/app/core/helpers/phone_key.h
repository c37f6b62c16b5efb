#pragma once

#include <QString>

namespace zarvo {

// The comparison key of a phone number: ASCII digits only, without a leading
// "00", then "966", then a single "0". "+966 50 123 4567", "00966501234567"
// and "050-123-4567" share the key "501234567".
[[nodiscard]] QString normalizePhoneKey(const QString& phone);

} // namespace zarvo
