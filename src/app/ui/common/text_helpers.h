#pragma once

// Small text utilities shared by every feature.

#include "ui/layout/text_theme.h"

#include <QColor>
#include <QInputDevice>
#include <QSizeF>
#include <QString>
#include <optional>

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "core/helpers/phone_key.h"

class QPointerEvent;
class QWidget;

namespace zarvo {

// Every space a no-break space and every hyphen followed by a word joiner,
// so a name never wraps inside.
[[nodiscard]] QString keepWhole(const QString& text);
// The text between LEFT-TO-RIGHT ISOLATE and POP DIRECTIONAL ISOLATE, for
// phone numbers and codes inside an Arabic sentence. A name or word that
// should keep its own direction is core's `isolated` (helpers/outside_text.h).
[[nodiscard]] QString ltrIsolate(const QString& text);
// A phone number as every screen shows it: trimmed, one left-to-right run
// (`ltrIsolate`), so that "+966…" keeps its plus in front of its digits on
// an Arabic line; an empty or blank number stays empty, for the caller's
// own "—".
[[nodiscard]] QString phoneText(const QString& phone);
[[nodiscard]] QString phoneText(const std::optional<QString>& phone);
// A member's role as the back-end names it ("Driver", "cashier") in the
// language around `context`; a role the program does not know stays as
// sent, isolated in an Arabic line so that a Latin word keeps its place.
[[nodiscard]] QString roleText(const QWidget* context, const QString& role);
// The direction of the text's first letter; nothing without a letter.
[[nodiscard]] std::optional<Qt::LayoutDirection> firstStrongDirection(const QString& text);

// An amount in running text (sentences, flashes, read-out names), the one
// way every screen writes it: two decimals and no grouping, as one
// left-to-right run ("-45.00" keeps its minus), then a space and the
// currency at the reading end: "45.00 SAR", "45.00 ر.س". Painted prices are
// SarPrice's.
[[nodiscard]] QString moneyInText(bool arabic, Halalas amount);
[[nodiscard]] QString moneyInText(const QWidget* context, Halalas amount);
// An amount already written with two decimals ("1234.50").
[[nodiscard]] QString moneyInText(bool arabic, const QString& amount);
[[nodiscard]] BilingualText moneyInTexts(Halalas amount);
// The currency as those texts name it: "SAR", "ر.س".
[[nodiscard]] QString currencyText(bool arabic);

struct StringUtils {
    // One line, left to right, without a width limit.
    [[nodiscard]] static QSizeF measure(const QString& text, const TextStyle& style);
    // First characters of the first two words, upper-cased ("north gate" → "NG").
    [[nodiscard]] static QString getNameInitials(const QString& name);
    // First character upper-cased, the rest lower-cased; "" stays "".
    [[nodiscard]] static QString capitalize(const QString& text);
    // The first `maxLength` characters and "..."; a text not longer than
    // that is returned unchanged.
    [[nodiscard]] static QString truncateWithEllipsis(int maxLength, const QString& text);
    [[nodiscard]] static bool isLink(const QString& text);
    [[nodiscard]] static bool isEmpty(const QString& text) { return text.trimmed().isEmpty(); }
    [[nodiscard]] static bool isNotEmpty(const QString& text) { return !isEmpty(text); }
    // A present value followed by `separator`; nothing for an absent one.
    [[nodiscard]] static QString safeGet(const std::optional<QString>& value,
                                         const QString& separator = QStringLiteral(" •"));
};

// Checks and cuts on text.
namespace StringExtension {
// True when the text begins with an e-mail address (text after it is allowed).
[[nodiscard]] bool isValidEmail(const QString& text);
// A Saudi mobile number: 05 and eight digits, or 966 and nine, nothing else.
[[nodiscard]] bool validatePhoneNumber(const QString& text);
// The first `n` UTF-16 code units of a longer text; a shorter one unchanged.
[[nodiscard]] QString limit(const QString& text, int n);
} // namespace StringExtension

// The text of a bilingual map for the widget's language, else of the other
// language, else `fallback`. With `skipBlank` a blank value counts as absent.
[[nodiscard]] QString localizedMap(const QWidget* context, const Json* map,
                                   const QString& fallback = {}, bool skipBlank = false);
[[nodiscard]] QString localizedMap(bool arabic, const Json* map, const QString& fallback = {},
                                   bool skipBlank = false);

// The text that names an order: the sub-order prefix and number for a
// sub-order; else a trimmed non-empty reference number; else prefix and number.
[[nodiscard]] QString orderNumberText(qint64 number, bool isSubOrder, const QString& prefix,
                                      const QString& subOrderPrefix,
                                      const std::optional<QString>& referenceNumber = std::nullopt);
// "#SUB-12" / "#فرعي-12".
[[nodiscard]] QString subOrderRef(const QWidget* context, qint64 number);

// A pastel colour that depends only on the seed and the brightness.
[[nodiscard]] QColor getRandomLightColor(bool dark, const QString& seed);
[[nodiscard]] QColor getRandomLightColor(const QWidget* context, const QString& seed);

// A click outside a text field takes its focus; a touch does not (it would
// close the on-screen keyboard under the finger).
[[nodiscard]] bool shouldUnfocusOnTapOutside(QInputDevice::DeviceType device);
[[nodiscard]] bool shouldUnfocusOnTapOutside(const QPointerEvent* event);

} // namespace zarvo
