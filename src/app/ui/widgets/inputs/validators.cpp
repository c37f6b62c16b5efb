/*
 * Builds form checks and cleans text. The factories in Validators return lambdas that hold copies
 * of their messages, so a check does not depend on the widget it was made from; a returned text is
 * the error, and nullopt means the value passed. The text helpers go through the string one UTF-16
 * unit at a time and return a new one.
 */
#include "ui/widgets/inputs/validators.h"

#include "core/error/bilingual_text.h"
#include "ui/common/text_helpers.h"
#include "ui/extensions/context_extension.h"

#include <QRegularExpression>

namespace zarvo {

namespace {

// An integer or a decimal: optional sign, digits, optional fraction (".5" and
// "5." count, as they parse as numbers).
bool parsesAsNumber(const QString& text)
{
    // At least one digit is needed: "-1.5e3" passes, while "" and "." do not.
    static const QRegularExpression pattern(QStringLiteral(R"(^\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?\s*\z)"));
    return pattern.match(text).hasMatch();
}

} // namespace

namespace Validators {

Validator required(bool arabic)
{
    const QString message = pick(arabic, "Required", "مطلوب");
    return [message](const std::optional<QString>& value) -> std::optional<QString> {
        // Trimming makes a value of spaces alone count as missing.
        if (!value || value->trimmed().isEmpty()) {
            return message;
        }
        return std::nullopt;
    };
}

Validator email(bool arabic)
{
    const QString missing = pick(arabic, "Required", "مطلوب");
    const QString invalid = pick(arabic, "Enter a valid email", "أدخل بريداً إلكترونياً صحيحاً");
    return [missing, invalid](const std::optional<QString>& value) -> std::optional<QString> {
        if (!value || value->isEmpty()) {
            return missing;
        }
        if (!StringExtension::isValidEmail(*value)) {
            return invalid;
        }
        return std::nullopt;
    };
}

Validator number(bool arabic)
{
    const QString missing = pick(arabic, "Required", "مطلوب");
    const QString invalid = pick(arabic, "Enter a valid number", "أدخل رقماً صحيحاً");
    return [missing, invalid](const std::optional<QString>& value) -> std::optional<QString> {
        // Only an absent value is missing here; an empty string goes on to the pattern, fails it
        // and gets the other message.
        if (!value) {
            return missing;
        }
        if (!parsesAsNumber(*value)) {
            return invalid;
        }
        return std::nullopt;
    };
}

Validator required(const QWidget* context) { return required(isAr(context)); }
Validator email(const QWidget* context) { return email(isAr(context)); }
Validator number(const QWidget* context) { return number(isAr(context)); }

std::optional<Validator> getValidator(const QWidget* context, std::optional<KeyboardKind> keyboard)
{
    if (!keyboard) {
        return std::nullopt;
    }
    switch (*keyboard) {
    case KeyboardKind::email:
        return email(context);
    case KeyboardKind::number:
        return number(context);
    default:
        return std::nullopt;
    }
}

} // namespace Validators

QString plainOutsideText(const QString& text, bool multiline)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool bidiControl = u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E)
            || (u >= 0x2066 && u <= 0x2069);
        if (bidiControl) {
            continue;
        }
        if (u == u'\n' && multiline) {
            out.append(c);
            continue;
        }
        // Must come before the control test below: tabs and line breaks are controls too, and
        // dropping them would join words. "a\tb" becomes "a b".
        if (u == u'\t' || u == u'\n' || u == u'\r') {
            out.append(u' ');
            continue;
        }
        // U+2028 and U+2029 are separators by category, not controls, so they are tested by
        // number.
        if (c.category() == QChar::Other_Control || u == 0x2028 || u == 0x2029) {
            continue;
        }
        out.append(c);
    }
    return out;
}

// Each digit becomes its distance from its block's zero: U+0663 minus U+0660 is 3. The length
// stays the same, so positions in the text remain valid.
QString westernDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669) {
            c = QChar(u'0' + (u - 0x0660));
        } else if (u >= 0x06F0 && u <= 0x06F9) {
            c = QChar(u'0' + (u - 0x06F0));
        }
    }
    return out;
}

} // namespace zarvo
