#include "ui/widgets/settings/app_settings_toggles.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/settings_controls.h"

#include <QVBoxLayout>

namespace zarvo {

namespace {

SettingsControls* settingsScope(const QWidget* w) { return SettingsControls::of(w); }

} // namespace

AppLocaleToggle::AppLocaleToggle(bool compact, std::optional<double> minWidth, QWidget* parent)
    : QWidget(parent), m_compact(compact), m_minWidth(minWidth)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
    // Only the selection follows the settings: the pill that was tapped is
    // never replaced under its own tap.
    watchScopes(this, [this](int) { m_pill->setSelected(zarvo::locale(this)); });
}

void AppLocaleToggle::rebuild()
{
    delete m_pill;
    AppPillToggleBase::Args args;
    args.segments = {{QStringLiteral("ar"), PillContent{QStringLiteral("ع")}},
                     {QStringLiteral("en"), PillContent{QStringLiteral("EN")}}};
    args.selected = zarvo::locale(this);
    args.onChanged = [this](const QVariant& code) {
        if (auto* scope = settingsScope(this)) {
            scope->setLocale(QLocale(code.toString()));
        }
    };
    args.height = m_compact ? 30 : 36;
    args.minWidth = m_minWidth;
    m_pill = new AppPillToggleBase(std::move(args), this);
    m_pill->setAccessibleName(isAr(this) ? QStringLiteral("اللغة") : QStringLiteral("Language"));
    layout()->addWidget(m_pill);
    updateGeometry();
}

AppThemeToggle::AppThemeToggle(bool compact, std::optional<double> minWidth, QWidget* parent)
    : QWidget(parent), m_compact(compact), m_minWidth(minWidth)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    rebuild();
    watchScopes(this, [this](int) {
        const bool dark = effectiveThemeMode(this) == AppThemeMode::dark;
        m_pill->setSelected(int(dark ? AppThemeMode::dark : AppThemeMode::light));
    });
}

void AppThemeToggle::rebuild()
{
    delete m_pill;
    AppPillToggleBase::Args args;
    PillContent light{};
    light.icon = BarGlyphs::sun();
    light.icon.name = isAr(this) ? QStringLiteral("فاتح") : QStringLiteral("Light");
    PillContent dark{};
    dark.icon = BarGlyphs::moon();
    dark.icon.name = isAr(this) ? QStringLiteral("داكن") : QStringLiteral("Dark");
    args.segments = {{int(AppThemeMode::light), light}, {int(AppThemeMode::dark), dark}};
    // Following the system shows as light.
    const AppThemeMode effective = effectiveThemeMode(this) == AppThemeMode::dark ? AppThemeMode::dark : AppThemeMode::light;
    args.selected = int(effective);
    args.onChanged = [this](const QVariant& mode) {
        if (auto* scope = settingsScope(this)) {
            scope->setThemeMode(AppThemeMode(mode.toInt()));
        }
    };
    args.height = m_compact ? 30 : 36;
    args.minWidth = m_minWidth;
    m_pill = new AppPillToggleBase(std::move(args), this);
    m_pill->setAccessibleName(isAr(this) ? QStringLiteral("المظهر") : QStringLiteral("Theme"));
    layout()->addWidget(m_pill);
    updateGeometry();
}

} // namespace zarvo
