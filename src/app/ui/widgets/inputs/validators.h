#pragma once

// The localized form validators and the helpers that keep text from outside
// (names, labels, messages) plain.

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace zarvo {

// A field's check: the text (none when the field has no value) to an error
// message, or none when the text is fine.
using Validator = std::function<std::optional<QString>(const std::optional<QString>&)>;

// What the field's keyboard offers; it also picks the field's default check.
enum class KeyboardKind { text, multiline, number, signedNumber, decimalNumber, signedDecimalNumber, phone, email,
                          visiblePassword, url };

namespace Validators {
// Each fixes its messages from `context`'s language when it is made, not
// when it runs.
[[nodiscard]] Validator required(const QWidget* context);
[[nodiscard]] Validator email(const QWidget* context);
[[nodiscard]] Validator number(const QWidget* context);
[[nodiscard]] Validator required(bool arabic);
[[nodiscard]] Validator email(bool arabic);
[[nodiscard]] Validator number(bool arabic);
// The default check of a keyboard: e-mail for the e-mail keyboard, number
// for the plain integer keyboard, none otherwise.
[[nodiscard]] std::optional<Validator> getValidator(const QWidget* context, std::optional<KeyboardKind> keyboard);
} // namespace Validators

// Text from outside made safe to show: control and bidi-override characters
// removed (so "\u202Efdp.exe" cannot pose as a PDF name), line breaks kept
// only when `multiline`.
[[nodiscard]] QString plainOutsideText(const QString& text, bool multiline = false);

// Arabic-Indic (U+0660…) and Eastern Arabic-Indic (U+06F0…) digits become
// 0-9; everything else is kept.
[[nodiscard]] QString westernDigits(const QString& text);

} // namespace zarvo
