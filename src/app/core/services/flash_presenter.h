#pragma once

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

} // namespace zarvo
