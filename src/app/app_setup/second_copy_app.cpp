/*
 * Shows a self-contained notice with a quit button, without needing the application's settings
 * scope. load() first turns the stored settings into a config that is usable even when reading
 * fails; the constructor then resolves the locale, installs its own scopes and lays the message
 * out inside a scroll area.
 */
#include "app_setup/second_copy_app.h"

#include "app_setup/material_context.h"
#include "core/constant/app_localizations.h"
#include "core/logging/logger.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QScrollArea>

namespace zarvo {

QCoro::Task<SecondCopyConfig> SecondCopyApp::load(std::function<SecondCopyConfig()> readStored)
{
    try {
        // An empty reader gives the default config. The read happens inside the try block, so an
        // exception of any type ends in the handler below, which logs a warning and returns the
        // same defaults.
        co_return readStored ? readStored() : SecondCopyConfig{};
    } catch (...) {
        const LoggedError error = LoggedError::current();
        logger().warning(QStringLiteral("Stored settings unreadable for the second-copy screen: ") + error.text);
        co_return SecondCopyConfig{};
    }
}

QLocale SecondCopyApp::computeDefaultLocale(const QLocale& platform)
{
    return Localization::computeDefaultLocale(platform);
}

SecondCopyApp::Texts SecondCopyApp::textsFor(const QLocale& locale)
{
    const AppLocalizations& texts = lookupAppLocalizationsOrEnglish(locale);
    return {texts.second_copy_title(), texts.second_copy_message(), texts.second_copy_quit()};
}

SecondCopyApp::SecondCopyApp(SecondCopyConfig config, std::function<void(int)> exitProcess, QWidget* parent)
    : QWidget(parent)
    , m_locale(config.locale ? *config.locale : computeDefaultLocale())
    , m_themeMode(config.themeMode)
{
    setObjectName(QStringLiteral("SecondCopyApp"));
    // Both scopes are installed on this widget, so the application-wide locale and theme are left
    // as they are.
    LocaleScope::install(this, m_locale);
    const bool dark = m_themeMode == AppThemeMode::dark;
    ThemeScope::install(this, MaterialContext::buildDynamicTheme(nullptr, m_locale, dark, std::nullopt, false));
    setAutoFillBackground(true);

    const Texts texts = textsFor(m_locale);
    // The button keeps its own copy of the function. It is called unchecked, so the caller must
    // pass a non-empty one; 0 is the exit code handed to it.
    auto* quit = new AppActionButton(texts.action, [exitProcess] { exitProcess(0); });
    auto* flash = new AppFlashMessage(AppFlashMessage::Args{.status = AppFlashStatus::warning,
                                                            .title = texts.title,
                                                            .message = texts.message,
                                                            .action = quit,
                                                            .layout = AppFlashLayout::stacked});
    flash->setMaximumWidth(440);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // Centred by stretches rather than an alignment flag: an aligned item is
    // sized from its size hint, which cuts a wrapped message short.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    // The stretch of 100 against 1 gives the message nearly all the width until its 440 px limit.
    // In a row 1020 px wide it would get 1000 px, but the limit holds it at 440 and leaves about
    // 290 px on either side.
    row->addWidget(flash, 100);
    row->addStretch(1);
    column->addStretch(1);
    column->addLayout(row);
    column->addStretch(1);

    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content fill the viewport, which the centring stretches need, while a window too
    // small for the message scrolls instead of cutting it off.
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->addWidget(scroll);
}

} // namespace zarvo
