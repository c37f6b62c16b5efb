#pragma once

#include "app_setup/settings/app_theme.h"

#include <QLocale>
#include <QWidget>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// What the second-copy screen needs of the stored settings.
struct SecondCopyConfig {
    std::optional<QLocale> locale;
    AppThemeMode themeMode = AppThemeMode::light;
};

// The screen shown to a copy of the program that does not hold the instance
// lock: it says the program is already open and offers to quit. Its theme and
// direction are scopes on itself: the brand's theme (no tenant colours,
// default density) in the stored mode, and the stored or default locale.
class SecondCopyApp : public QWidget {
    Q_OBJECT
public:
    // Reads the stored locale and theme mode through `readStored`; any error
    // gives no locale and the light mode.
    static QCoro::Task<SecondCopyConfig> load(std::function<SecondCopyConfig()> readStored);

    SecondCopyApp(SecondCopyConfig config, std::function<void(int)> exitProcess, QWidget* parent = nullptr);

    [[nodiscard]] const QLocale& locale() const { return m_locale; }
    [[nodiscard]] AppThemeMode themeMode() const { return m_themeMode; }

    struct Texts {
        QString title;
        QString message;
        QString action;
    };
    // From the message table of the locale (English for any language but Arabic).
    static Texts textsFor(const QLocale& locale);
    // The platform's locale when it is Arabic or English, else English.
    static QLocale computeDefaultLocale(const QLocale& platform = QLocale::system());

private:
    QLocale m_locale;
    AppThemeMode m_themeMode;
};

} // namespace zarvo
