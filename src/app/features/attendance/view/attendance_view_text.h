#pragma once

#include "core/helpers/json.h"

#include <QString>

class QWidget;

namespace zarvo {

// A back-end message {"en": …, "ar": …} in the language around `context`,
// the other language when that side is missing, else empty.
[[nodiscard]] QString backendMessageText(const QWidget* context, const Json& message);

} // namespace zarvo
