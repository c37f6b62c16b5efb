#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <chrono>

namespace zarvo {

enum class AppFlashStatus { error, warning, success, info, neutral };

// A short message over a screen.
struct FlashNotice {
    AppFlashStatus status = AppFlashStatus::info;
    QString title;
    QString message;
    std::chrono::milliseconds duration{3000};
};

// How code without widgets of its own (services) shows a flash message: the
// screen that asks for the work provides one over itself. Services never
// build widgets.
class FlashPresenter {
public:
    virtual ~FlashPresenter() = default;
    // The language the screen shows, "en" or "ar".
    [[nodiscard]] virtual QString languageCode() const = 0;
    // False once the screen is gone; a flash shown then goes nowhere.
    [[nodiscard]] virtual bool isMounted() const = 0;
    // Shows the notice for its duration.
    virtual void showFlash(const FlashNotice& notice) = 0;
};

// The text a flash shows for a wire message ({"en": …, "ar": …}) on a screen
// in `languageCode`: the message's text in that language, else its text in
// the other one (never a blank flash, never English on an Arabic screen that
// has its Arabic), else a generic word for `status` in the screen's language
// ("Something went wrong!" for an error, "Done" otherwise). Texts trimmed.
[[nodiscard]] QString flashTextOf(const Json& message, const QString& languageCode, AppFlashStatus status);

} // namespace zarvo
