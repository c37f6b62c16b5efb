#pragma once

#include "core/helpers/money/halalas.h"

#include <QStringView>
#include <optional>

namespace zarvo {

// Digit text as a cashier types it ("19.99", "5", "0.5", ".5", "12.") read
// exactly into halalas: the digits are counted, never parsed through a
// double. Western and Arabic-Indic digits, "." or the Arabic decimal sign.
// None for anything else: empty text, a sign, letters, a second separator,
// more than two decimals, or an amount that does not fit.
[[nodiscard]] std::optional<Halalas> halalasFromTypedText(QStringView text);

} // namespace zarvo
