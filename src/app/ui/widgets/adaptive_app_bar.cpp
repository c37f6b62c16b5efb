/*
 * Shows one of two bars inside a plain container and rebuilds when the window changes between wide
 * and compact. The options stay in m_options for the container's whole life, and build() copies
 * the part that suits the current width into the arguments of a new WideAppBar or CompactAppBar.
 * Widgets given by the caller have to survive each swap, so build() takes them back before it
 * deletes the old bar. The size hints follow the same isWide() test, so height and content change
 * together.
 */
#include "ui/widgets/adaptive_app_bar.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/app_bar_services.h"

#include <QVBoxLayout>

namespace zarvo {

namespace {

// The compact bar's More button: the same menu as the wide bar's settings.
AppBarIconButton* compactMoreButton(QWidget* context, const AdaptiveAppBarOptions& o)
{
    auto groups = o.settingsGroups.value_or(QList<MoreEntryGroup>{});
    auto profile = o.settingsProfile;
    // Unset falls back to kAllMoreGroups(), while a set value is kept as it is, even one that
    // names no group.
    auto kinds = o.settingsSharedGroups.value_or(kAllMoreGroups());
    // The button has no parent yet, so its first name is read through context and the caller must
    // place the button in a bar.
    auto* button = new AppBarIconButton({.icon = BarGlyphs::menu(),
                                         .onTap = {},
                                         .semanticLabel = isAr(context) ? QStringLiteral("عرض القائمة")
                                                                         : QStringLiteral("Show menu"),
                                         .shape = BarControlShape::circle});
    // Named in the window's language, again whenever it changes.
    watchScopes(button, [button](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            button->setSemanticLabel(bilingualText(button, "Show menu", "عرض القائمة"));
        }
    });
    button->setOnTap([button, groups, profile, kinds] {
        // Looked up at each tap, so the hook may be installed after the bar is built; while it is
        // empty a tap does nothing.
        if (auto& show = AppBarServices::instance().showMoreMenu) {
            show(button, groups, profile, kinds);
        }
    });
    return button;
}

} // namespace

AdaptiveAppBar* AdaptiveAppBar::of(QWidget* context, AdaptiveAppBarOptions options)
{
    return new AdaptiveAppBar(std::move(options), context);
}

AdaptiveAppBar::AdaptiveAppBar(AdaptiveAppBarOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(m_options.title);
    // Every caller widget gets an owner at once, including those for the layout not in use. They
    // wait here hidden until a build() needs them.
    for (QWidget* w : callerWidgets()) {
        w->setParent(this);
        w->hide();
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
    watchWindowWidth(this, [this](double) {
        // m_wide doubles as the record of which bar is up. With the switch at 920, going from 1000
        // to 950 changes nothing, while 950 to 900 finds m_wide set with isWide() false and
        // rebuilds.
        if (isWide() != bool(m_wide)) {
            build();
        }
    });
}

QList<QWidget*> AdaptiveAppBar::callerWidgets() const
{
    // The actions are copied without a null test and the callers dereference each entry, so
    // compactActions must hold no null. The single widgets below may be null and are skipped.
    QList<QWidget*> out = m_options.compactActions;
    for (QWidget* w : {m_options.wideLeading, m_options.wideCenter, m_options.wideTrailing, m_options.compactTitleWidget,
                       m_options.compactLeading, m_options.compactBackground}) {
        if (w) {
            out << w;
        }
    }
    return out;
}

bool AdaptiveAppBar::isWide() const { return !isCompactPage(this); }

double AdaptiveAppBar::preferredHeight() const
{
    if (isWide()) {
        return m_options.showSearch ? 72 : 60;
    }
    return m_options.compactHeight.value_or(120);
}

// The vertical policy is Fixed, so this height is the one a layout gives; int() drops a fraction,
// 120.5 becoming 120.
QSize AdaptiveAppBar::sizeHint() const { return {400, int(preferredHeight())}; }

QSize AdaptiveAppBar::minimumSizeHint() const { return {0, int(preferredHeight())}; }

void AdaptiveAppBar::build()
{
    // The caller's widgets come back before the old bar goes.
    for (QWidget* w : callerWidgets()) {
        w->setParent(this);
        w->hide();
    }
    // Deleting clears the guarded pointers, so after a change to compact m_wide is null, as the
    // width watcher expects.
    delete m_wide.data();
    delete m_compact.data();
    delete m_more;
    m_more = nullptr;
    const AdaptiveAppBarOptions& o = m_options;
    if (isWide()) {
        WideAppBarArgs a;
        a.onBack = o.onBack;
        a.showBack = o.showBack;
        a.showLogo = o.showLogo;
        a.showSettings = o.showSettings;
        a.showNotification = o.showNotification;
        a.hasColor = o.hasColor;
        // A null must not enter the list, because the loop below calls show() on each entry.
        if (o.wideLeading) {
            a.wideLeading = {o.wideLeading};
        }
        a.wideCenter = o.wideCenter;
        if (o.wideTrailing) {
            a.wideTrailing = {o.wideTrailing};
        }
        a.showMenuIconForSettings = o.showMenuIconForSettings;
        a.settingsGroups = o.settingsGroups.value_or(QList<MoreEntryGroup>{});
        a.settingsProfile = o.settingsProfile;
        a.settingsSharedGroups = o.settingsSharedGroups;
        a.settingsTriggerBuilder = o.settingsTriggerBuilder;
        a.showSearch = o.showSearch;
        a.searchHint = o.searchHint;
        a.showLanguage = o.showLanguage;
        a.showDarkMode = o.showDarkMode;
        a.logoVariant = WideAppBarLogoVariant::tenant;
        // Undoes the hide() from the top of build(): a widget hidden explicitly would stay hidden
        // when its new bar appears. It has to come before the arguments are moved away.
        for (QWidget* w : a.wideLeading + a.wideTrailing) {
            w->show();
        }
        if (a.wideCenter) {
            a.wideCenter->show();
        }
        m_wide = new WideAppBar(std::move(a), this);
        layout()->addWidget(m_wide);
    } else {
        CompactAppBarArgs a;
        a.title = o.title;
        a.onBack = o.onBack;
        a.searchHint = o.searchHint;
        a.onSearch = o.onSearch;
        a.onSearchOpened = o.onSearchOpened;
        a.searchOnscreenKeyboard = o.searchOnscreenKeyboard;
        a.onFilter = o.onFilter;
        a.filterCount = o.filterCount;
        a.showBack = o.showBack;
        a.leading = o.compactLeading;
        a.titleWidget = o.compactTitleWidget;
        a.centerTitle = o.centerTitle;
        a.background = o.compactBackground;
        a.height = o.compactHeight;
        a.frosted = false;
        a.actions = o.compactActions;
        if (o.compactSettings) {
            m_more = compactMoreButton(this, o);
            // Goes into the copy in a.actions, not into m_options. Otherwise callerWidgets() would
            // hand out a deleted button at the next build().
            a.actions << m_more;
        }
        for (QWidget* w : a.actions) {
            w->show();
        }
        for (QWidget* w : {a.leading, a.titleWidget, a.background}) {
            if (w) {
                w->show();
            }
        }
        m_compact = new CompactAppBar(std::move(a), this);
        // Cleared so that the next build() does not delete the button a second time after the
        // compact bar.
        if (m_more) {
            // The More button lives with the compact bar.
            m_more = nullptr;
        }
        layout()->addWidget(m_compact);
    }
    // The preferred height may have changed, for example from 60 to 120, and the parent layout has
    // to ask again.
    updateGeometry();
}

} // namespace zarvo
