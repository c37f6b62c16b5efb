/*
 * Builds the language and theme pills. A tap travels one way, from the pill's onChanged to the
 * settings scope; the change comes back through watchScopes, which re-reads the current value and
 * sets the selection. Each constructor has to call replacePill before naming or watching, because
 * both use m_pill.
 */
#include "ui/widgets/settings/app_settings_toggles.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/settings_controls.h"
#include "ui/widgets/kit_label.h"

#include <QVBoxLayout>

namespace zarvo {

namespace {

// May give null, so each caller checks it; without a scope a tap changes no setting.
SettingsControls* settingsScope(const QWidget* w) { return SettingsControls::of(w); }

} // namespace

AppSettingsPill::AppSettingsPill(bool compact, std::optional<double> minWidth, QWidget* parent)
    : QWidget(parent), m_compact(compact), m_minWidth(minWidth)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Fixed both ways, so a layout gives the frame its hinted size and doesn't stretch the pill.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AppSettingsPill::replacePill(AppPillToggleBase::Args args, const QString& accessibleName)
{
    // On the first call this is null and the delete does nothing. Later it frees the old pill at
    // once, which also takes it out of the layout, so pointers obtained from pill() or its
    // segments are then dangling.
    delete m_pill;
    // Height and minimum width are overwritten here, so whatever a caller put in args for them is
    // lost.
    args.height = m_compact ? 30 : 36;
    args.minWidth = m_minWidth;
    m_pill = new AppPillToggleBase(std::move(args), this);
    m_pill->setAccessibleName(accessibleName);
    layout()->addWidget(m_pill);
    updateGeometry();
}

AppLocaleToggle::AppLocaleToggle(bool compact, std::optional<double> minWidth, QWidget* parent)
    : AppSettingsPill(compact, minWidth, parent)
{
    AppPillToggleBase::Args args;
    args.segments = {{QStringLiteral("ar"), PillContent{QStringLiteral("ع")}},
                     {QStringLiteral("en"), PillContent{QStringLiteral("EN")}}};
    args.selected = zarvo::locale(this);
    args.onChanged = [this](const QVariant& code) {
        if (auto* scope = settingsScope(this)) {
            scope->setLocale(QLocale(code.toString()));
        }
    };
    // The name is left empty because keepKitName supplies it next, in English and Arabic.
    replacePill(std::move(args), QString());
    keepKitName(m_pill, QStringLiteral("Language"), QStringLiteral("اللغة"));
    // Only the selection and the name follow the settings: the pill that was
    // tapped is never replaced under its own tap.
    watchScopes(this, [this](int) { m_pill->setSelected(zarvo::locale(this)); });
}

AppThemeToggle::AppThemeToggle(bool compact, std::optional<double> minWidth, QWidget* parent)
    : AppSettingsPill(compact, minWidth, parent)
{
    AppPillToggleBase::Args args;
    PillContent light{};
    light.icon = BarGlyphs::sun();
    PillContent dark{};
    dark.icon = BarGlyphs::moon();
    // The modes are stored as int so that they pass through QVariant; onChanged turns them back
    // with toInt(), and the selection has to be given as int as well.
    args.segments = {{int(AppThemeMode::light), light}, {int(AppThemeMode::dark), dark}};
    // Following the system shows as light.
    args.selected = int(effectiveThemeMode(this));
    args.onChanged = [this](const QVariant& mode) {
        if (auto* scope = settingsScope(this)) {
            scope->setThemeMode(AppThemeMode(mode.toInt()));
        }
    };
    replacePill(std::move(args), QString());
    keepKitName(m_pill, QStringLiteral("Theme"), QStringLiteral("المظهر"));
    // The segments carry an icon and no text, so each needs a spoken name. Index 0 is light and 1
    // is dark, following the order in args.segments; reorder both together.
    const QList<KitTapTarget*> segments = m_pill->segments();
    keepKitName(segments.at(0), QStringLiteral("Light"), QStringLiteral("فاتح"));
    keepKitName(segments.at(1), QStringLiteral("Dark"), QStringLiteral("داكن"));
    watchScopes(this, [this](int) { m_pill->setSelected(int(effectiveThemeMode(this))); });
}

} // namespace zarvo
