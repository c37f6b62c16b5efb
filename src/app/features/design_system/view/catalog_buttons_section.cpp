#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_count_badge.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/scanner/scanner_icons.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/stepper/app_stepper.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kActionButton = u"ui/widgets/app_action_button.h"_s;
const QString kButtons = u"ui/widgets/buttons/app_buttons.h"_s;
const QString kToggles = u"ui/widgets/buttons/app_toggles.h"_s;
const QString kMenus = u"ui/widgets/buttons/app_menus.h"_s;
const QString kStepper = u"ui/widgets/stepper/app_stepper.h"_s;

CatalogEntry appActionButton()
{
    return catalogEntry(
        u"AppActionButton"_s, kActionButton,
        u"The workhorse action pill: a filled button wearing `AppButtonStyles.pill`. primary: true fills it, false "
        u"outlines it; a `style` such as `AppButtonStyles.primary(context)` switches it to the taller form "
        u"call-to-action geometry, loading: true swaps the label for a spinner and enabled: false disables it. While "
        u"loading or in success the button does not react (a spinner is no tap target). Its label uses the medium "
        u"label text style, so using it rather than a bare filled button keeps every action in a row alike."_s,
        R"(new AppActionButton({
    .label = loc(this).create_order(),
    .icon = AppGlyphs::box(), // any stroke icon, or none
    .onTap = [this] { createOrder(); },
    .primary = true,
});)",
        {u"pill"_s, u"cta"_s, u"header action"_s, u"toolbar"_s, u"filled"_s, u"outlined"_s, u"icon button"_s},
        {
            codeVariant(u"AppActionButton.adaptive — label drops on compact"_s, R"(AppActionButton::adaptive({
    .label = loc(this).pos_add_customer(),
    .icon = addUserIcon,
    .onTap = [this] { addCustomer(); },
});)"),
            codeVariant(u"primary: true — filled pill"_s,
                        R"(new AppActionButton({.label = QStringLiteral("Create order"), .icon = AppGlyphs::box(), .onTap = onCreate, .primary = true});)"),
            codeVariant(u"primary: false — outlined pill"_s,
                        R"(new AppActionButton({.label = QStringLiteral("Filter"), .icon = funnelIcon, .onTap = onFilter, .primary = false});)"),
            codeVariant(u"icon: null — label only"_s,
                        R"(new AppActionButton({.label = QStringLiteral("Save"), .onTap = onSave});)"),
            codeVariant(u"AppActionButton.icon — icon only"_s, R"(AppActionButton::icon({
    .icon = coffeeCupIcon,
    .onTap = [this] { startBreak(); },
    .primary = false,
});)"),
            codeVariant(u"style: AppButtonStyles.primary(context)"_s, R"(new AppActionButton({
    .label = QStringLiteral("Confirm"),
    .icon = AppGlyphs::check(),
    .onTap = onConfirm,
    .style = AppButtonStyles::primaryOf(),
});)"),
            codeVariant(u"style: AppButtonStyles.secondary(context)"_s, R"(new AppActionButton({
    .label = QStringLiteral("Cancel"),
    .onTap = onCancel,
    .style = AppButtonStyles::secondaryOf(),
});)"),
            codeVariant(u"secondary(compact: true) — same colours, smaller box"_s, R"(new AppActionButton({
    .label = QStringLiteral("Cancel"),
    .onTap = onCancel,
    .style = AppButtonStyles::secondaryOf({.compact = true}),
});)"),
            codeVariant(u"loading: true — spinner replaces the label"_s, R"(new AppActionButton({
    .label = QStringLiteral("Submit"),
    .onTap = onSubmit,
    .style = AppButtonStyles::primaryOf(),
    .loading = state.isSubmitting,
});)"),
            codeVariant(u"enabled: false — greyed but still tappable"_s, R"(new AppActionButton({
    .label = QStringLiteral("Create order"),
    .icon = AppGlyphs::box(),
    .onTap = [this] { AppFlash::show(this, {.title = loc(this).no_permission(), .kind = FlashKind::warning}); },
    .style = AppButtonStyles::primaryOf(),
    .enabled = canCreate,
});)"),
            codeVariant(u"backgroundColor / foregroundColor / iconColor / borderColor"_s, R"(new AppActionButton({
    .label = QStringLiteral("Delete"),
    .icon = AppGlyphs::trash(),
    .onTap = onDelete,
    .backgroundColor = colorScheme(this).error,
    .foregroundColor = colorScheme(this).onError,
});)"),
        });
}

CatalogEntry appCircleAction()
{
    return catalogEntry(
        u"AppCircleAction"_s, kButtons,
        u"A roomier header action: a circle-avatar icon beside its label in one tap target. It draws its icon through "
        u"`IconHelper`, so `icon` takes stroke-icon constants, icon-font glyphs and Lottie or SVG paths alike. For "
        u"one-pane or mobile headers where a pill would feel cramped."_s,
        R"(new AppCircleAction({
    .icon = AppGlyphs::box(),
    .label = loc(this).create_order(),
    .onTap = [this] { createOrder(); },
    .enabled = true,
});)",
        {u"circle"_s, u"avatar action"_s, u"mobile header"_s, u"stacked"_s},
        {
            codeVariant(u"isVerical: true — icon above the label"_s,
                        R"(new AppCircleAction({.icon = addUserIcon, .label = QStringLiteral("Add employee"), .onTap = onAdd, .isVerical = true});)"),
            codeVariant(u"enabled: false — faded, tap still fires"_s, R"(new AppCircleAction({
    .icon = AppGlyphs::box(),
    .label = QStringLiteral("Create order"),
    .onTap = [this] { AppFlash::show(this, {.title = loc(this).no_permission(), .kind = FlashKind::warning}); },
    .enabled = false,
});)"),
            codeVariant(u"iconSize — defaults to 35"_s,
                        R"(new AppCircleAction({.icon = QIcon::fromTheme(QStringLiteral("document-print")), .label = QStringLiteral("Print"), .onTap = onPrint, .iconSize = 22});)"),
        });
}

CatalogEntry appToolbarIconButton()
{
    return catalogEntry(
        u"AppToolbarIconButton"_s, kButtons,
        u"Bare 36×36 icon button with a tooltip and an optional numeric badge — for dense toolbars where a label will "
        u"not fit. `onTap: null` renders it disabled (icon fades to 35%)."_s,
        R"(new AppToolbarIconButton({
    .icon = funnelIcon,
    .tooltip = loc(this).filter(),
    .color = colorScheme(this).onSurfaceVariant,
    .badge = activeFilters > 0 ? std::optional<int>(activeFilters) : std::nullopt,
    .onTap = [this] { openFilterPanel(); },
});)",
        {u"toolbar"_s, u"icon"_s, u"badge"_s, u"tooltip"_s, u"dense"_s},
        {
            codeVariant(u"badge — count in the corner"_s,
                        R"(new AppToolbarIconButton({.icon = funnelIcon, .tooltip = QStringLiteral("Filter"), .badge = 3, .onTap = onFilter});)"),
            codeVariant(u"onTap: null — disabled"_s,
                        R"(new AppToolbarIconButton({.icon = reloadIcon, .tooltip = QStringLiteral("Refresh")}); // no onTap: disabled)"),
            codeVariant(u"buttonSize — icon size, defaults to 18"_s,
                        R"(new AppToolbarIconButton({.icon = gearIcon, .tooltip = QStringLiteral("Settings"), .color = colorScheme(this).primary, .buttonSize = 24, .onTap = onSettings});)"),
        });
}

std::vector<CatalogEntry> firstButtonEntries()
{
    return {
        appActionButton(),
        appCircleAction(),
        appToolbarIconButton(),
        catalogEntry(u"AppFilterButton"_s, kToggles,
                    u"The outlined Filter button with the applied-filter count in a badge on its icon; the label turns "
                    u"primary while any filter is on. Tasks, orders and delivery use it. `compact` is the 40dp toolbar "
                    u"height, beside a filter strip."_s,
                    R"(new AppFilterButton([this] { openFilterPanel(); }, state.activeFilterCount);)",
                    {u"filter"_s, u"badge"_s, u"count"_s, u"toolbar"_s}),
        catalogEntry(u"AppModalCloseButton"_s, kToggles,
                    u"A bordered close control for the rare header that needs its own. Most modals should not use it: "
                    u"`AppModalHeader` already renders one (pass `onClose` there instead). It is meant only for a "
                    u"conditional control supplied through `AppModalHeader.action`. It is not a standard tool button, "
                    u"which claims a 48 dp tap target and stretches the header row."_s,
                    R"(new AppModalHeader({
    .title = loc(this).checkout(),
    .showClose = false,
    .action = canCancel ? new AppModalCloseButton([this] { cancel(); }) : nullptr,
});)",
                    {u"close"_s, u"dismiss"_s, u"modal"_s, u"sheet"_s, u"header"_s}),
        catalogEntry(u"AppActionMenu"_s, kMenus,
                    u"A popup of commands, the action sibling of `AppMenuButton`, which picks a value. For rows that do "
                    u"something (print, e-mail, delete) where nothing stays selected: each `AppActionMenuItem` carries "
                    u"its own icon and callback, so there is no value type and no switch at the call site. Its child is "
                    u"the trigger: without one it shows a vertical ellipsis, or a `CompactAppBarAction` hangs the same "
                    u"menu off an app-bar disc. An item's optional subtitle is a quiet second line under its label, such "
                    u"as why a disabled row is disabled; a disabled row with a subtitle shows a lock in place of its "
                    u"icon, in neutral colours even when destructive, and any subtitle widens the menu to 360 so that a "
                    u"two-sentence reason fits on two lines. A trigger that draws and handles its own tap (an "
                    u"`AppBarIconButton` with a vertical ellipsis in a `CompactAppBar`) opens the same menu with "
                    u"`AppActionMenu.showUnder` given the anchor and the items, so that the menu drops from it."_s,
                    R"(const QList<AppActionMenuItem> items{
    {.icon = printIcon, .label = loc(this).pos_print_receipt(), .onTap = [this] { printReceipt(); }},
    {.icon = deleteIcon, .label = loc(this).pos_delete(), .onTap = [this] { deleteOrder(); }, .destructive = true},
};
auto* menu = new AppActionMenu(items);

// A trigger that draws its own tap:
auto* more = new AppBarIconButton({.icon = moreVerticalIcon, .label = loc(this).more()});
more->setOnTap([more, items] { AppActionMenu::showUnder(more, items); });)",
                    {u"menu"_s, u"popup"_s, u"actions"_s, u"overflow"_s, u"more"_s, u"ellipsis"_s, u"app bar"_s,
                     u"showUnder"_s}),
        catalogEntry(u"AppMenuButton<T>"_s, kMenus,
                    u"A compact trigger that opens an anchored menu, the space-saving replacement for a row of tabs or "
                    u"segments when the layout goes narrow. Unlike a form dropdown each row can carry a secondary "
                    u"destructive action (set `AppMenuItem.removable` and pass `onRemove`), which is why it exists: a "
                    u"combo box and `DropDownCustom` return a value and nothing else. The menu anchors to the trigger "
                    u"and matches its width, so it reads as an expansion of the button. It is also a plain in-place "
                    u"picker (the task status list): enabled: false keeps showing the current value, muted, and does "
                    u"not open, for a choice that is locked or while a save runs. `triggerBuilder` swaps the value "
                    u"trigger for the caller's own (an `AppActionButton` reading \"Change status\"), and the list still "
                    u"drops down under it and marks the current value."_s,
                    R"(QList<std::pair<int, AppMenuItem>> items;
for (const OpenTab& tab : state.tabs) {
    items.append({tab.id, {.label = QStringLiteral("Order #%1").arg(tab.id), .removable = tab.canClose}});
}
new AppMenuButton<int>({
    .items = items,
    .value = state.activeId,
    .onSelected = [bloc](int id) { bloc->add(SelectTab{id}); },
    .onRemove = [this](int id) { confirmClose(id); },
});)",
                    {u"menu"_s, u"dropdown"_s, u"popup"_s, u"tabs"_s, u"compact"_s, u"overflow"_s, u"delete"_s},
                    {codeVariant(u"enabled: false — shows the value, does not open"_s, R"(new AppMenuButton<TaskStatus>({
    .items = statusItems(loc(this)),
    .value = task.status,
    .onSelected = [this](TaskStatus status) { save(status); },
    .enabled = !isSaving && !isLocked,
});)")}),
        catalogEntry(u"AppCountBadge"_s, u"ui/widgets/app_count_badge.h"_s,
                    u"Small rounded count pill in two tones — filled when `selected`, muted otherwise. Sits next to a "
                    u"label in status tabs, dataset toggles and filter chips. `overflow: true` renders \"N+\" for "
                    u"sources that only know \"at least N\" (cursor pagination)."_s,
                    R"(new AppCountBadge({.count = 55, .selected = true});)",
                    {u"count"_s, u"badge"_s, u"pill"_s, u"tab count"_s, u"chip"_s},
                    {
                        codeVariant(u"selected: false — muted tone"_s, R"(new AppCountBadge({.count = 12});)"),
                        codeVariant(u"overflow: true — renders \"N+\""_s,
                                    R"(new AppCountBadge({.count = 100, .selected = true, .overflow = true}); // "100+")"),
                        codeVariant(u"activeColor / activeBgColor — one-off tint"_s, R"(new AppCountBadge({
    .count = 3,
    .selected = true,
    .activeColor = Qt::white,
    .activeBgColor = QColor::fromRgba(0xFF4CAF50),
});)"),
                        codeVariant(u"inactiveColor / inactiveBgColor / fontSize / radius / height"_s, R"(new AppCountBadge({
    .count = 9,
    .inactiveColor = QColor::fromRgba(0xFF64748B),
    .inactiveBgColor = QColor::fromRgba(0xFFE2E8F0),
    .radius = 6,
    .height = 18,
    .paddingH = 6,
    .paddingV = 2,
});)"),
                    }),
        catalogEntry(u"AppSegmentedToggle<T>"_s, kButtons,
                    u"A bordered pill of 2 to 4 segments for cards/table or grid/rows switching. Each `SegmentedItem` "
                    u"carries its own icon, tooltip, colours and box size, and the icon goes through `IconHelper`, so "
                    u"icon-font glyphs and stroke-icon constants both work. A segment can carry a `label` (and a "
                    u"`count`, which renders an `AppCountBadge`) instead of an icon, with the same chrome and the text "
                    u"in place of the glyph, sized to its text rather than the fixed 36. `SegmentedItem.pill` false "
                    u"drops the background and the hairline, leaving selection by colour alone."_s,
                    R"(new AppSegmentedToggle<OrderView>({
    .value = state.view,
    .items = AppSegmentedToggle<OrderView>::toItems({
        {OrderView::cards, {.icon = gridIcon}},
        {OrderView::table, {.icon = agendaIcon}},
        {OrderView::kitchen, {.label = QStringLiteral("Kitchen"), .count = 4}},
    }),
    .onChanged = [bloc](OrderView view) { bloc->add(SetView{view}); },
});)",
                    {u"segmented"_s, u"view switch"_s, u"grid"_s, u"table"_s, u"SegmentedItem"_s, u"toggle"_s},
                    {
                        codeVariant(u"SegmentedItem.tooltip"_s,
                                    R"({OrderView::cards, {.icon = gridIcon, .tooltip = QStringLiteral("Cards")}})"),
                        codeVariant(u"selectedColor / selectedBgColor / inactiveColor"_s, R"({OrderView::table, {
    .icon = agendaIcon,
    .selectedColor = QColor::fromRgba(0xFF16A34A),
    .selectedBgColor = QColor::fromRgba(0xFFDCFCE7),
    .inactiveColor = QColor::fromRgba(0xFF94A3B8),
}})"),
                        codeVariant(u"iconSize / width / height — segment box"_s,
                                    R"({OrderView::cards, {.icon = gridIcon, .iconSize = 20, .width = 44, .height = 40}})"),
                    }),
        catalogEntry(u"AppButtonSpinner"_s, kButtons,
                    u"An 18 dp spinner sized to stand in for a button label while the action is in flight. Its colour "
                    u"follows the button foreground (the surrounding text colour), so it reads on primary and secondary "
                    u"alike; colour and size are passed only for one-offs."_s,
                    R"(auto* submit = new AppActionButton({
    .label = busy ? QString() : loc(this).submit(),
    .onTap = busy ? std::function<void()>() : onSubmit,
    .style = AppButtonStyles::primaryOf(),
    .trailing = busy ? new AppButtonSpinner() : nullptr,
});)",
                    {u"loading"_s, u"busy"_s, u"spinner"_s, u"progress"_s, u"submit"_s},
                    {codeVariant(u"size / color — standalone"_s, R"(new AppButtonSpinner(24, colorScheme(this).primary);)")}),
        catalogEntry(u"AppButtonCheck"_s, kButtons,
                    u"The success tick that replaces a button label once the action lands — the sibling of "
                    u"AppButtonSpinner for the other end of the same flow. Sized to match it so the button does not "
                    u"resize as it moves busy → done, and its colour follows the button foreground. Scales in on "
                    u"appear; pass `animate: false` for a static tick."_s,
                    R"(QWidget* content = done ? static_cast<QWidget*>(new AppButtonCheck())
                 : busy ? new AppButtonSpinner()
                        : new KitLabel(loc(this).submit());

// The same three states on one AppActionButton:
new AppActionButton({
    .label = loc(this).pos_open_session(),
    .icon = loginIcon,
    .onTap = onOpen,
    .loading = state.isOpening,
    .success = state.isOpen,
});)",
                    {u"success"_s, u"done"_s, u"tick"_s, u"check"_s, u"confirmed"_s, u"submit"_s},
                    {
                        codeVariant(u"the full busy → done sequence on AppActionButton"_s, R"(new AppActionButton({.label = QStringLiteral("Open session"), .icon = loginIcon, .onTap = onOpen});
new AppActionButton({.label = QStringLiteral("Open session"), .icon = loginIcon, .onTap = onOpen, .loading = true});
new AppActionButton({.label = QStringLiteral("Open session"), .icon = loginIcon, .onTap = onOpen, .success = true});)"),
                        codeVariant(u"size / color — standalone"_s, R"(new AppButtonCheck(24, colorScheme(this).primary);)"),
                    }),
    };
}

std::vector<CatalogEntry> moreButtonEntries()
{
    return {
        catalogEntry(u"AppButtonStyles"_s, u"ui/widgets/buttons/app_button_styles.h"_s,
                    u"The shared button-style factory behind every button; its result is handed to a plain filled "
                    u"button. `primary` and `secondary` lock to `kControlHeight` so that they line up with input "
                    u"fields; `pill` is the compact shrink-wrapped look that `AppActionButton` uses by default; `glassy` "
                    u"is the translucent pill for coloured headers. All default to the colour scheme's primary colour "
                    u"(the tenant brand) unless a `color` is passed. `secondary` with outlined set is the plain outline "
                    u"look (no fill, neutral border, on-surface text) for a quiet button beside a filled one. Tuning "
                    u"knobs: `secondaryFillOpacity`, `secondaryBorderOpacityLight/Dark`, `glassyFillOpacity`, "
                    u"`glassyBorderOpacity`."_s,
                    R"(auto* submit = new KitFilledButton(loc(this).submit(), AppButtonStyles::primary(this));
connect(submit, &KitFilledButton::clicked, this, [this] { submitForm(); });)",
                    {u"button style"_s, u"filled button"_s, u"primary"_s, u"secondary"_s, u"pill"_s, u"glassy"_s,
                     u"kControlHeight"_s},
                    {
                        codeVariant(u"primary(context, color, foreground, horizontalPadding)"_s, R"(new KitFilledButton(QStringLiteral("Submit"), AppButtonStyles::primary(this));
// a one-off destructive primary
new KitFilledButton(QStringLiteral("Delete"), AppButtonStyles::primary(this, {
    .color = colorScheme(this).error,
    .foreground = colorScheme(this).onError,
}));)"),
                        codeVariant(u"secondary(context, color, foreground, fillOpacity)"_s,
                                    R"(new KitFilledButton(QStringLiteral("Cancel"), AppButtonStyles::secondary(this));)"),
                        codeVariant(u"pill(context, primary: …) — compact, shrink-wrapped"_s,
                                    R"(new KitFilledButton(QStringLiteral("Filter"), AppButtonStyles::pill(this, {.primary = false}));)"),
                        codeVariant(u"glassy(context, tint: …) — on a colored surface"_s,
                                    R"(new KitFilledButton(QStringLiteral("Open"), AppButtonStyles::glassy(this));)"),
                    }),
        catalogEntry(u"AppPillToggle<T>"_s, kToggles,
                    u"A compact segmented pill drawn by the kit itself rather than a stock segmented control, so "
                    u"height, radius, padding and every colour are the caller's. The selected segment fills the track "
                    u"edge to edge; the defaults match the sign-in header: a 30 dp track and brand-secondary "
                    u"selection."_s,
                    R"(new AppPillToggle<QString>({
    .segments = {{QStringLiteral("en"), {.text = QStringLiteral("EN")}},
                 {QStringLiteral("ar"), {.text = QStringLiteral("AR")}}},
    .selected = languageCode,
    .onChanged = [this](const QString& code) { setLocale(code); },
});)",
                    {u"language toggle"_s, u"segmented"_s, u"pill"_s, u"switch"_s, u"auth header"_s},
                    {
                        codeVariant(u"icon segments"_s, R"(new AppPillToggle<ThemeMode>({
    .segments = {{ThemeMode::light, {.icon = lightModeIcon}}, {ThemeMode::dark, {.icon = darkModeIcon}}},
    .selected = mode,
    .onChanged = [this](ThemeMode next) { setThemeMode(next); },
});)"),
                        codeVariant(u"height / radius / trackColor / selectedColor / foregrounds"_s, R"(AppPillToggleBase::Args args{
    .segments = segments,
    .selected = selected,
    .onChanged = onChanged,
    .height = 38,
    .segmentPadding = AppSpacing::base, // 16
    .radius = AppRadius::md,            // 12
    .borderWidth = 1,
    .trackColor = colorScheme(this).surfaceContainerHighest,
    .borderColor = colorScheme(this).outlineVariant,
    .selectedColor = colorScheme(this).primary,
    .selectedForeground = colorScheme(this).onPrimary,
    .unselectedForeground = colorScheme(this).onSurfaceVariant,
};
new AppPillToggleBase(args);)"),
                    }),
        catalogEntry(u"AppPillSegment<T>"_s, kToggles,
                    u"One option inside an `AppPillToggle`: a `value` plus its content (a text, an icon, or both in a "
                    u"row). The content needs no styling, because the toggle paints it in the selected or unselected "
                    u"foreground."_s,
                    R"(const std::pair<QString, PillContent> arabic{QStringLiteral("ar"), {.text = QStringLiteral("AR")}};)",
                    {u"segment"_s, u"option"_s, u"pill toggle item"_s}),
        catalogEntry(u"AppSlideAction"_s, kToggles,
                    u"Slide-to-confirm track — drag the thumb ~90% across to fire `onComplete`, then it snaps back. Use "
                    u"it for deliberate, hard-to-undo actions (check-in/out, submit) where a tap is too easy. RTL-aware "
                    u"(the thumb starts at the trailing edge in Arabic). `loading: true` swaps in a centred wave loader "
                    u"and blocks dragging; `AppSlideAction.height` (48) lets a sibling control match it."_s,
                    R"(new AppSlideAction({.label = loc(this).swipe_to_check_in(), .onComplete = [this] { checkIn(); }});)",
                    {u"swipe"_s, u"slide to confirm"_s, u"drag"_s, u"check in"_s, u"check out"_s},
                    {
                        codeVariant(u"color / foreground — inverted look"_s, R"(new AppSlideAction({
    .label = QStringLiteral("Swipe to check out"),
    .onComplete = [this] { checkOut(); },
    .color = colorScheme(this).onSurface,
    .foreground = colorScheme(this).surface,
});)"),
                        codeVariant(u"loading: true — action in flight"_s,
                                    R"(new AppSlideAction({.label = QStringLiteral("Swipe to submit"), .onComplete = onSubmit, .loading = true});)"),
                        codeVariant(u"enabled: false — faded, drag ignored"_s,
                                    R"(new AppSlideAction({.label = QStringLiteral("Swipe to check in"), .onComplete = onCheckIn, .enabled = false});)"),
                    }),
        catalogEntry(u"BiometricButton"_s, kToggles,
                    u"The sign-in control of the authentication page: a 70 dp face-recognition glyph or a fingerprint "
                    u"icon, picked from the available biometric types (only an explicit face type gives the face glyph, "
                    u"since Android reports strong or weak for every sensor), wrapped in a labelled accessible button. "
                    u"Its tap should start the platform's biometric prompt."_s,
                    R"(new BiometricButton(state.availableBiometrics, [bloc] { bloc->add(BiometricRequested{}); });)",
                    {u"face id"_s, u"fingerprint"_s, u"touch id"_s, u"local auth"_s, u"login"_s}),
        catalogEntry(u"AppFab"_s, kToggles,
                    u"The circular action button in the corner of a page, 56 dp, or 40 dp when `mini`, taking an "
                    u"icon-font glyph or a stroke-icon constant through `IconHelper`. A `label` gives the extended form, "
                    u"which stays fully rounded and grows into a pill; primary: false renders it on the surface with an "
                    u"outline, and `mini` gives the 40 dp size, for a quieter action. It goes into the "
                    u"floating-action-button slot or the compact floating-action-button slot of `AppPageScaffold`, the "
                    u"latter being the usual case, where a toolbar button has no room on a narrow screen. By default it "
                    u"carries no shared-element transition tag, because two tagged elements on one route fail."_s,
                    R"(new AppPageScaffold({
    .body = body,
    .compactFab = new AppFab(addUserIcon, [this] { openAddCustomer(); }, loc(this).pos_add_customer()),
});)",
                    {u"fab"_s, u"floating"_s, u"action"_s, u"button"_s, u"add"_s, u"compact"_s}),
        catalogEntry(u"FloatingActionButtons"_s, kToggles,
                    u"The landing-page FAB stack: a chat button that ripples red while there are unread chats and opens "
                    u"`ChatModal`, above a refresh button that re-primes the ticket stream and then awaits your "
                    u"`function`. Not previewable here — it reads `TicketChatBloc` from the app scope and opens a modal "
                    u"on tap."_s,
                    R"(auto* fabs = new FloatingActionButtons({
    .reload = [this]() -> QCoro::Task<> { co_await reload(); },
    .openChat = [this] { openChatModal(); },
    .restartChat = [chat] { chat->restart(); },
    .unread = chat->hasUnread(),
});
fabs->pinTo(body); // bottom end corner, above the page)",
                    {u"fab"_s, u"floating"_s, u"chat"_s, u"support"_s, u"refresh"_s, u"ripple"_s}),
        catalogEntry(u"AppStepper"_s, kStepper,
                    u"Step indicator for a multi-page flow, vertical (sidebar rail) or horizontal (compact top rail). "
                    u"Steps before `currentIndex` read as done, the current one is active, and the connector is solid "
                    u"once the preceding step completes and dashed otherwise. `allDone: true` lights every step; "
                    u"`nodeSize` (34) sizes the circles. Give a step an `AppStepItem.value` and it reads that back in "
                    u"place of its \"Step N\" caption once done, turning a completed rail into a summary of the choices "
                    u"made. Horizontal `evenSpacing: true` gives every step the same width, so labels of different "
                    u"lengths never move the nodes. `onStepTap` makes done steps tappable, to go back and change one."_s,
                    R"(new AppStepper({
    .steps = {
        {.icon = storefrontIcon, .label = QStringLiteral("Tenant"), .caption = QStringLiteral("Step 1"),
         .value = QStringLiteral("Acme Coffee")},
        {.icon = personIcon, .label = QStringLiteral("Account"), .caption = QStringLiteral("Step 2")},
    },
    .currentIndex = 1,
    .axis = Qt::Vertical,
});)",
                    {u"stepper"_s, u"wizard"_s, u"progress"_s, u"onboarding"_s, u"rail"_s, u"steps"_s},
                    {
                        codeVariant(u"axis: Qt::Horizontal — compact top rail"_s,
                                    R"(new AppStepper({.steps = steps, .currentIndex = current, .axis = Qt::Horizontal});)"),
                        codeVariant(u"allDone: true — flow complete"_s,
                                    R"(new AppStepper({.steps = steps, .currentIndex = 2, .allDone = true});)"),
                        codeVariant(u"nodeSize — circle diameter, defaults to 34"_s,
                                    R"(new AppStepper({.steps = steps, .currentIndex = 1, .nodeSize = 26});)"),
                    }),
        catalogEntry(u"AppStepItem"_s, kStepper,
                    u"One step of an `AppStepper`: an `icon` (anything `IconHelper` understands: an icon-font glyph, a "
                    u"stroke-icon constant, an image asset or an asset path), a `label` shown beside the node in the "
                    u"vertical layout, and an optional short `caption` (\"Step 1\") rendered under the node in the "
                    u"horizontal layout or below the label in the vertical one."_s,
                    R"(const AppStepItem tenant{.icon = storefrontIcon, .label = QStringLiteral("Tenant"), .caption = QStringLiteral("Step 1")};)",
                    {u"step"_s, u"wizard step"_s, u"stepper item"_s}),
        catalogEntry(u"PdfPrintAction"_s, kToggles,
                    u"A header action that downloads the PDF at `url` and hands it to the platform print dialog, "
                    u"showing a spinner in place of the print icon while it works (errors are swallowed). It is passed "
                    u"to an `AppModal` as its header action. Its glyph is still an icon-font print icon, to be moved to "
                    u"the stroke icon set before further call sites are added."_s,
                    R"(new PdfPrintAction(invoice.pdfUrl, documentFetcher);)",
                    {u"print"_s, u"pdf"_s, u"invoice"_s, u"waybill"_s, u"header action"_s}),
        catalogEntry(u"AppIconButtonGroup"_s, kToggles,
                    u"Icon-only buttons joined into one control: one border, a divider between segments, rounded outer "
                    u"corners and square inner ones (either reading direction). Same fill, border, radius and height as "
                    u"`AppButtonStyles.secondary(compact: true)` (40dp, shrinking with a dense theme as the buttons do), "
                    u"so it sits in a row of compact buttons; each segment (44dp) is narrower than a lone icon button. "
                    u"Each `AppIconButtonGroupItem` has its own icon, tooltip, onTap, `enabled` and `loading`. The order "
                    u"detail header ends with one (print + QR)."_s,
                    R"(new AppIconButtonGroup({
    {.icon = printerIcon, .tooltip = loc(this).print_waybill(), .onTap = [this] { printWaybill(); }, .loading = isPrinting},
    {.icon = qrCodeIcon, .tooltip = loc(this).show_qr_code(), .onTap = [this] { showQr(); }},
});)",
                    {u"icon group"_s, u"joined"_s, u"segmented"_s, u"print"_s, u"qr"_s, u"toolbar"_s,
                     u"AppIconButtonGroupItem"_s},
                    {
                        codeVariant(u"one segment — same look as the group"_s,
                                    R"(new AppIconButtonGroup({{.icon = qrCodeIcon, .tooltip = loc(this).show_qr_code(), .onTap = onShowQr}});)"),
                        codeVariant(u"loading / enabled: false — per segment"_s, R"(new AppIconButtonGroup({
    {.icon = printerIcon, .tooltip = QStringLiteral("Print"), .onTap = onPrint, .loading = true},
    {.icon = qrCodeIcon, .tooltip = QStringLiteral("QR"), .onTap = onShowQr, .enabled = false},
});)"),
                    }),
    };
}

// The badges' and the label stand-ins' previews.
void attachBadgePreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppCountBadge"_s, [](QWidget*) -> QWidget* {
        return previewRow({new AppCountBadge({.count = 55, .selected = true}), new AppCountBadge({.count = 12})});
    });
    attachVariantPreview(entries, u"AppCountBadge"_s, u"selected: false — muted tone"_s,
                         [](QWidget*) -> QWidget* { return new AppCountBadge({.count = 12}); });
    attachVariantPreview(entries, u"AppCountBadge"_s, u"overflow: true — renders \"N+\""_s, [](QWidget*) -> QWidget* {
        return new AppCountBadge({.count = 100, .selected = true, .overflow = true});
    });
    attachVariantPreview(entries, u"AppCountBadge"_s, u"activeColor / activeBgColor — one-off tint"_s, [](QWidget*) -> QWidget* {
        return new AppCountBadge(
            {.count = 3, .selected = true, .activeColor = Qt::white, .activeBgColor = QColor::fromRgba(0xFF4CAF50)});
    });
    attachVariantPreview(entries, u"AppCountBadge"_s, u"inactiveColor / inactiveBgColor / fontSize / radius / height"_s,
                         [](QWidget*) -> QWidget* {
                             return new AppCountBadge({.count = 9,
                                                       .inactiveColor = QColor::fromRgba(0xFF64748B),
                                                       .inactiveBgColor = QColor::fromRgba(0xFFE2E8F0),
                                                       .radius = 6,
                                                       .height = 18,
                                                       .paddingH = 6,
                                                       .paddingV = 2});
                         });
    attachVariantPreview(entries, u"AppButtonSpinner"_s, u"size / color — standalone"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppButtonSpinner(), new AppButtonSpinner(24, colorScheme(stage).primary)});
    });
    attachVariantPreview(entries, u"AppButtonCheck"_s, u"size / color — standalone"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppButtonCheck(18), new AppButtonCheck(24, colorScheme(stage).primary)});
    });
}

// Room around a floating stack for the rings it draws beside itself.
QWidget* ringRoom(std::initializer_list<QWidget*> items)
{
    QWidget* row = previewRow(items, 96);
    row->layout()->setContentsMargins(24, 24, 24, 24);
    return row;
}

// The pills', the icon buttons' and the toggles' previews: inert, every tap
// does nothing. The sample words are in the language around the stage.
const auto noop = [] {};

AppActionButton* createOrderButton(const QWidget* stage, ButtonStyleOf style = {}, bool enabled = true)
{
    return new AppActionButton(
        {.label = bilingualText(stage, "Create order", "إنشاء طلب"), .icon = AppGlyphs::box(), .onTap = noop, .primary = true, .style = style, .enabled = enabled});
}

AppActionButton* filterButton(const QWidget* stage, std::optional<QColor> accent = {})
{
    return new AppActionButton({.label = bilingualText(stage, "Filter", "تصفية"),
                                .icon = BarGlyphs::sliders(),
                                .onTap = noop,
                                .primary = false,
                                .borderColor = accent,
                                .iconColor = accent});
}

// The on-surface-variant colour, the on-surface one where a scheme has none.
QColor toolbarTint(const QWidget* stage)
{
    const ColorScheme scheme = colorScheme(stage);
    return scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
}

void attachActionPreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppActionButton"_s, [](QWidget* stage) -> QWidget* { return previewRow({createOrderButton(stage), filterButton(stage)}); });
    attachVariantPreview(entries, u"AppActionButton"_s, u"AppActionButton.adaptive — label drops on compact"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({AppActionButton::adaptive({.label = bilingualText(stage, "Add customer", "إضافة عميل"), .icon = BarGlyphs::person(), .onTap = noop})});
    });
    attachVariantPreview(entries, u"AppActionButton"_s, u"primary: true — filled pill"_s,
                         [](QWidget* stage) -> QWidget* { return createOrderButton(stage); });
    attachVariantPreview(entries, u"AppActionButton"_s, u"primary: false — outlined pill"_s,
                         [](QWidget* stage) -> QWidget* { return filterButton(stage); });
    attachVariantPreview(entries, u"AppActionButton"_s, u"icon: null — label only"_s,
                         [](QWidget* stage) -> QWidget* { return new AppActionButton({.label = bilingualText(stage, "Save", "حفظ"), .onTap = noop}); });
    attachVariantPreview(entries, u"AppActionButton"_s, u"AppActionButton.icon — icon only"_s, [](QWidget*) -> QWidget* {
        return previewRow({AppActionButton::icon({.icon = MoneyGlyphs::banknotes(), .onTap = noop, .primary = true}),
                           AppActionButton::icon({.icon = MoneyGlyphs::banknotes(), .onTap = noop, .primary = false})});
    });
    attachVariantPreview(entries, u"AppActionButton"_s, u"style: AppButtonStyles.primary(context)"_s, [](QWidget* stage) -> QWidget* {
        return new AppActionButton(
            {.label = bilingualText(stage, "Confirm", "تأكيد"), .icon = AppGlyphs::check(), .onTap = noop, .style = AppButtonStyles::primaryOf()});
    });
    attachVariantPreview(entries, u"AppActionButton"_s, u"style: AppButtonStyles.secondary(context)"_s, [](QWidget* stage) -> QWidget* {
        return new AppActionButton({.label = bilingualText(stage, "Cancel", "إلغاء"), .onTap = noop, .style = AppButtonStyles::secondaryOf()});
    });
    attachVariantPreview(entries, u"AppActionButton"_s, u"secondary(compact: true) — same colours, smaller box"_s,
                         [](QWidget* stage) -> QWidget* {
                             return previewRow(
                                 {new AppActionButton({.label = bilingualText(stage, "Cancel", "إلغاء"), .onTap = noop, .style = AppButtonStyles::secondaryOf()}),
                                  new AppActionButton({.label = bilingualText(stage, "Cancel", "إلغاء"),
                                                       .onTap = noop,
                                                       .style = AppButtonStyles::secondaryOf({.compact = true})})});
                         });
    attachVariantPreview(entries, u"AppActionButton"_s, u"loading: true — spinner replaces the label"_s, [](QWidget* stage) -> QWidget* {
        return previewRow(
            {new AppActionButton({.label = bilingualText(stage, "Submit", "إرسال"), .onTap = noop, .style = AppButtonStyles::primaryOf(), .loading = true}),
             new AppActionButton({.label = bilingualText(stage, "Submit", "إرسال"), .icon = AppGlyphs::box(), .onTap = noop, .loading = true})});
    });
    attachVariantPreview(entries, u"AppActionButton"_s, u"enabled: false — greyed but still tappable"_s,
                         [](QWidget* stage) -> QWidget* { return createOrderButton(stage, AppButtonStyles::primaryOf(), false); });
    attachVariantPreview(entries, u"AppActionButton"_s, u"backgroundColor / foregroundColor / iconColor / borderColor"_s,
                         [](QWidget* stage) -> QWidget* {
                             const ColorScheme scheme = colorScheme(stage);
                             return previewRow({new AppActionButton({.label = bilingualText(stage, "Delete", "حذف"),
                                                                     .icon = AppGlyphs::trash(),
                                                                     .onTap = noop,
                                                                     .backgroundColor = scheme.error,
                                                                     .foregroundColor = scheme.onError}),
                                                filterButton(stage, QColor::fromRgba(0xFF2F6BFF))});
                         });
    attachPreview(entries, u"AppCircleAction"_s, [](QWidget* stage) -> QWidget* {
        return new AppCircleAction({.icon = AppGlyphs::box(), .label = bilingualText(stage, "Create order", "إنشاء طلب"), .onTap = noop});
    });
    attachVariantPreview(entries, u"AppCircleAction"_s, u"isVerical: true — icon above the label"_s, [](QWidget* stage) -> QWidget* {
        return new AppCircleAction({.icon = BarGlyphs::person(), .label = bilingualText(stage, "Add employee", "إضافة موظف"), .onTap = noop, .isVerical = true});
    });
    attachVariantPreview(entries, u"AppCircleAction"_s, u"enabled: false — faded, tap still fires"_s, [](QWidget* stage) -> QWidget* {
        return new AppCircleAction({.icon = AppGlyphs::box(), .label = bilingualText(stage, "Create order", "إنشاء طلب"), .onTap = noop, .enabled = false});
    });
    attachVariantPreview(entries, u"AppCircleAction"_s, u"iconSize — defaults to 35"_s, [](QWidget* stage) -> QWidget* {
        return new AppCircleAction({.icon = BarGlyphs::print(), .label = bilingualText(stage, "Print", "طباعة"), .onTap = noop, .iconSize = 22});
    });
    attachPreview(entries, u"AppToolbarIconButton"_s, [](QWidget* stage) -> QWidget* {
        const QColor tint = toolbarTint(stage);
        return previewRow(
            {new AppToolbarIconButton({.icon = BarGlyphs::sliders(), .tooltip = bilingualText(stage, "Filter", "تصفية"), .color = tint, .onTap = noop}),
             new AppToolbarIconButton(
                 {.icon = TableGlyphs::columns(), .tooltip = bilingualText(stage, "Columns", "الأعمدة"), .color = tint, .onTap = noop, .badge = 3})});
    });
    attachVariantPreview(entries, u"AppToolbarIconButton"_s, u"badge — count in the corner"_s, [](QWidget* stage) -> QWidget* {
        return new AppToolbarIconButton(
            {.icon = BarGlyphs::sliders(), .tooltip = bilingualText(stage, "Filter", "تصفية"), .color = toolbarTint(stage), .onTap = noop, .badge = 3});
    });
    attachVariantPreview(entries, u"AppToolbarIconButton"_s, u"onTap: null — disabled"_s, [](QWidget* stage) -> QWidget* {
        return new AppToolbarIconButton({.icon = BarGlyphs::refresh(), .tooltip = bilingualText(stage, "Refresh", "تحديث"), .color = toolbarTint(stage)});
    });
    attachVariantPreview(entries, u"AppToolbarIconButton"_s, u"buttonSize — icon size, defaults to 18"_s, [](QWidget* stage) -> QWidget* {
        return new AppToolbarIconButton({.icon = BarGlyphs::sliders(),
                                         .tooltip = bilingualText(stage, "Settings", "الإعدادات"),
                                         .color = colorScheme(stage).primary,
                                         .onTap = noop,
                                         .iconSize = 24});
    });
    attachPreview(entries, u"AppFilterButton"_s, [](QWidget*) -> QWidget* {
        return previewRow({new AppFilterButton(noop, 0), new AppFilterButton(noop, 3), new AppFilterButton(noop, 3, true)});
    });
    attachPreview(entries, u"AppModalCloseButton"_s, [](QWidget*) -> QWidget* { return new AppModalCloseButton(noop); });
}

// The view-switch demo: cards, table or list, the choice kept while shown.
struct SegmentedDemoOptions {
    bool tooltips = false;
    bool green = false;
    bool large = false;
};

QWidget* segmentedDemo(SegmentedDemoOptions options)
{
    auto current = std::make_shared<int>(0);
    return new PreviewDemo([options, current](PreviewDemo* demo) -> QWidget* {
        using Toggle = AppSegmentedToggle<int>;
        const auto item = [options](StrokeIcon icon, const QString& tooltip) {
            Toggle::Item out{.icon = std::move(icon),
                             .selectedColor = QColor::fromRgba(options.green ? 0xFF16A34A : 0xFF2F6BFF),
                             .selectedBgColor = QColor::fromRgba(options.green ? 0xFFDCFCE7 : 0xFFEAF1FF),
                             .iconSize = options.large ? 20.0 : 17.0,
                             .width = options.large ? 44.0 : 36.0,
                             .height = options.large ? 40.0 : 35.0};
            if (options.tooltips) {
                out.tooltip = tooltip;
            }
            return out;
        };
        auto* toggle = new Toggle(*current,
                                  {{0, item(BarGlyphs::grid(), bilingualText(demo, "Cards", "بطاقات"))},
                                   {1, item(TableGlyphs::columns(), bilingualText(demo, "Table", "جدول"))},
                                   {2, item(BarGlyphs::menu(), bilingualText(demo, "List", "قائمة"))}},
                                  [current, demo](const int& value) {
                                      if (value != *current) {
                                          *current = value;
                                          demo->rebuild();
                                      }
                                  });
        return previewRow({toggle});
    });
}

// The language-pill demo: "en" or "ar", kept while shown.
QWidget* pillToggleDemo(bool icons, bool customStyle)
{
    auto current = std::make_shared<QString>(u"en"_s);
    return new PreviewDemo([icons, customStyle, current](PreviewDemo* demo) -> QWidget* {
        AppPillToggleBase::Args args{
            .segments = {{u"en"_s, icons ? PillContent{.icon = BarGlyphs::sun()} : PillContent{.text = u"EN"_s}},
                         {u"ar"_s, icons ? PillContent{.icon = BarGlyphs::moon()} : PillContent{.text = u"ع"_s}}},
            .selected = *current,
            .onChanged =
                [current, demo](const QVariant& value) {
                    if (value.toString() != *current) {
                        *current = value.toString();
                        demo->rebuild();
                    }
                },
        };
        if (customStyle) {
            const ColorScheme scheme = colorScheme(demo);
            args.height = 38;
            args.radius = 12;
            args.borderWidth = 1;
            args.trackColor = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest : scheme.surface;
            args.borderColor = scheme.outlineVariant;
            args.selectedColor = scheme.primary;
            args.selectedForeground = scheme.onPrimary;
            args.unselectedForeground = scheme.onSurfaceVariant.isValid() ? scheme.onSurfaceVariant : scheme.onSurface;
        }
        return previewRow({new AppPillToggleBase(std::move(args))});
    });
}

// A slide track at the demos' width.
QWidget* slideTrack(AppSlideAction::Args args)
{
    auto* slide = new AppSlideAction(std::move(args));
    slide->setFixedWidth(320);
    slide->setMaximumWidth(320);
    return previewRow({slide});
}

// The confirmation-counter demo: each completed slide counts.
QWidget* slideDemo(bool inverted)
{
    auto confirmations = std::make_shared<int>(0);
    return new PreviewDemo([inverted, confirmations](PreviewDemo* demo) -> QWidget* {
        const ColorScheme scheme = colorScheme(demo);
        const int count = *confirmations;
        AppSlideAction::Args args{
            .label = count == 0 ? bilingualText(demo, "Slide to confirm", "اسحب للتأكيد") : bilingualText(demo, "Confirmed %1× — slide again", "تم التأكيد %1× — اسحب مجددًا").arg(count),
            .onComplete =
                [confirmations, demo] {
                    ++*confirmations;
                    demo->rebuild();
                },
        };
        if (inverted) {
            args.color = scheme.onSurface;
            args.foreground = scheme.surface;
        }
        return slideTrack(std::move(args));
    });
}

void attachToggleDemos(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppSegmentedToggle<T>"_s, [](QWidget*) -> QWidget* { return segmentedDemo({}); });
    attachVariantPreview(entries, u"AppSegmentedToggle<T>"_s, u"SegmentedItem.tooltip"_s,
                         [](QWidget*) -> QWidget* { return segmentedDemo({.tooltips = true}); });
    attachVariantPreview(entries, u"AppSegmentedToggle<T>"_s, u"selectedColor / selectedBgColor / inactiveColor"_s,
                         [](QWidget*) -> QWidget* { return segmentedDemo({.green = true}); });
    attachVariantPreview(entries, u"AppSegmentedToggle<T>"_s, u"iconSize / width / height — segment box"_s,
                         [](QWidget*) -> QWidget* { return segmentedDemo({.large = true}); });
    attachPreview(entries, u"AppPillToggle<T>"_s, [](QWidget*) -> QWidget* { return pillToggleDemo(false, false); });
    attachVariantPreview(entries, u"AppPillToggle<T>"_s, u"icon segments"_s,
                         [](QWidget*) -> QWidget* { return pillToggleDemo(true, false); });
    attachVariantPreview(entries, u"AppPillToggle<T>"_s, u"height / radius / trackColor / selectedColor / foregrounds"_s,
                         [](QWidget*) -> QWidget* { return pillToggleDemo(false, true); });
    attachPreview(entries, u"AppSlideAction"_s, [](QWidget*) -> QWidget* { return slideDemo(false); });
    attachVariantPreview(entries, u"AppSlideAction"_s, u"color / foreground — inverted look"_s,
                         [](QWidget*) -> QWidget* { return slideDemo(true); });
    attachVariantPreview(entries, u"AppSlideAction"_s, u"loading: true — action in flight"_s, [](QWidget* stage) -> QWidget* {
        return slideTrack({.label = bilingualText(stage, "Submitting…", "جارٍ الإرسال…"), .onComplete = noop, .loading = true});
    });
    attachVariantPreview(entries, u"AppSlideAction"_s, u"enabled: false — faded, drag ignored"_s, [](QWidget* stage) -> QWidget* {
        return slideTrack({.label = bilingualText(stage, "Swipe to check in", "اسحب لتسجيل الحضور"), .onComplete = noop, .enabled = false});
    });
    attachPreview(entries, u"AppFab"_s, [](QWidget* stage) -> QWidget* { return new AppFab(BarGlyphs::plus(), noop, bilingualText(stage, "Add customer", "إضافة عميل")); });
    // Inert, unread off and on: the chat button (with its rings when unread)
    // above the refresh button.
    attachPreview(entries, u"FloatingActionButtons"_s, [](QWidget*) -> QWidget* {
        const auto stack = [](bool unread) {
            return new FloatingActionButtons(
                {.reload = FloatingActionButtons::reloadOf(noop), .openChat = noop, .unread = unread});
        };
        return ringRoom({stack(false), stack(true)});
    });
    attachPreview(entries, u"AppIconButtonGroup"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppActionButton({.label = bilingualText(stage, "Ready For Pickup", "جاهز للاستلام"),
                                                .icon = AppGlyphs::box(),
                                                .onTap = noop,
                                                .style = AppButtonStyles::primaryOf({.compact = true})}),
                           new AppIconButtonGroup({{.icon = BarGlyphs::print(), .tooltip = bilingualText(stage, "Print waybill", "طباعة بوليصة الشحن"), .onTap = noop},
                                                   {.icon = ScannerGlyphs::qrCode(), .tooltip = bilingualText(stage, "Show QR code", "عرض رمز QR"), .onTap = noop}})});
    });
    attachVariantPreview(entries, u"AppIconButtonGroup"_s, u"one segment — same look as the group"_s, [](QWidget* stage) -> QWidget* {
        return new AppIconButtonGroup({{.icon = ScannerGlyphs::qrCode(), .tooltip = bilingualText(stage, "Show QR code", "عرض رمز QR"), .onTap = noop}});
    });
    attachVariantPreview(entries, u"AppIconButtonGroup"_s, u"loading / enabled: false — per segment"_s, [](QWidget* stage) -> QWidget* {
        return new AppIconButtonGroup(
            {{.icon = BarGlyphs::print(), .tooltip = bilingualText(stage, "Print waybill", "طباعة بوليصة الشحن"), .onTap = noop, .loading = true},
             {.icon = ScannerGlyphs::qrCode(), .tooltip = bilingualText(stage, "Show QR code", "عرض رمز QR"), .onTap = noop, .enabled = false}});
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> buttonsInArabic()
{
    return {
        {u"AppActionButton"_s,
         u"كبسولة الإجراء الأساسية: زر معبأ يرتدي `AppButtonStyles.pill`. primary: true يعبئه، وfalse يحدده؛ و`style` مثل `AppButtonStyles.primary(context)` ينقله إلى هندسة دعوة الإجراء الأطول في النماذج، وloading: true يبدّل التسمية بمؤشر، وenabled: false يعطّله. أثناء التحميل أو النجاح لا يستجيب الزر (فالمؤشر ليس هدف لمس). تسميته بنمط نص التسمية المتوسط، فاستخدامه بدل زر معبأ مجرد يبقي كل إجراءات الصف متشابهة."_s},
        {u"AppCircleAction"_s,
         u"إجراء رأس أرحب: أيقونة في دائرة بجانب تسميتها في هدف لمس واحد. يرسم أيقونته عبر `IconHelper`، فيقبل `icon` ثوابت الأيقونات الخطية ورموز خط الأيقونات ومسارات Lottie أو SVG على السواء. لرؤوس اللوح الواحد أو الهاتف حيث تبدو الكبسولة ضيقة."_s},
        {u"AppToolbarIconButton"_s,
         u"زر أيقونة مجرد 36×36 بتلميح وشارة رقمية اختيارية، لأشرطة الأدوات الكثيفة حيث لا تتسع تسمية. `onTap: null` يعرضه معطّلًا (تخفت الأيقونة إلى 35%)."_s},
        {u"AppFilterButton"_s,
         u"زر التصفية المحدد مع عدد المرشحات المطبقة في شارة على أيقونته؛ وتصير التسمية بالأساسي ما دام أي مرشح مفعّلًا. تستخدمه المهام والطلبات والتوصيل. `compact` ارتفاع شريط الأدوات 40dp، بجانب شريط تصفية."_s},
        {u"AppModalCloseButton"_s,
         u"عنصر إغلاق محدد للرأس النادر الذي يحتاج عنصره. لا ينبغي لمعظم النوافذ استخدامه: `AppModalHeader` يعرض واحدًا أصلًا (مرّر `onClose` هناك بدلًا منه). هو مخصص فقط لعنصر شرطي يُقدَّم عبر `AppModalHeader.action`. ليس زر أداة قياسيًّا، فذاك يطالب بهدف لمس 48 dp ويمدّ صف الرأس."_s},
        {u"AppActionMenu"_s,
         u"قائمة أوامر منبثقة، شقيقة الإجراءات لـ `AppMenuButton` الذي يختار قيمة. للصفوف التي تفعل شيئًا (طباعة، بريد، حذف) حيث لا يبقى شيء محددًا: يحمل كل `AppActionMenuItem` أيقونته واستدعاءه، فلا نوع قيمة ولا تبديل في موضع الاستدعاء. ابنه هو المشغّل: وبدونه يعرض نقاطًا رأسية، أو يعلّق `CompactAppBarAction` القائمة نفسها على قرص في شريط التطبيق. العنوان الفرعي الاختياري للعنصر سطر ثانٍ هادئ تحت تسميته، مثل سبب تعطيل صف معطّل؛ والصف المعطّل ذو العنوان الفرعي يعرض قفلًا مكان أيقونته بألوان محايدة حتى لو كان هدّامًا، وأي عنوان فرعي يوسّع القائمة إلى 360 ليتسع سبب من جملتين في سطرين. المشغّل الذي يرسم لمسه ويعالجه بنفسه (`AppBarIconButton` بنقاط رأسية في `CompactAppBar`) يفتح القائمة نفسها بـ `AppActionMenu.showUnder` مع المرساة والعناصر، فتنسدل منه."_s},
        {u"AppMenuButton<T>"_s,
         u"مشغّل مضغوط يفتح قائمة مثبّتة، البديل الموفّر للمساحة لصف تبويبات أو مقاطع حين يضيق التخطيط. وخلافًا للقائمة المنسدلة في النماذج يمكن لكل صف أن يحمل إجراءً هدّامًا ثانويًّا (اضبط `AppMenuItem.removable` ومرّر `onRemove`)، ولهذا وُجد: صندوق الاختيار و`DropDownCustom` يعيدان قيمة ولا شيء غيرها. تُثبَّت القائمة على المشغّل وتطابق عرضه، فتُقرأ امتدادًا للزر. وهو كذلك منتقٍ عادي في مكانه (قائمة حالة المهمة): enabled: false يبقي القيمة الحالية ظاهرة خافتة ولا يفتح، لاختيار مقفل أو أثناء حفظ جارٍ. `triggerBuilder` يبدّل مشغّل القيمة بمشغّل المستدعي (`AppActionButton` يقرأ \"Change status\")، وتبقى القائمة تنسدل تحته وتعلّم القيمة الحالية."_s},
        {u"AppCountBadge"_s,
         u"كبسولة عدد صغيرة مدوّرة بنغمتين: معبأة حين `selected`، وخافتة في غير ذلك. تقع بجانب تسمية في تبويبات الحالة ومفاتيح مجموعات البيانات ورقائق التصفية. `overflow: true` يعرض \"N+\" للمصادر التي لا تعرف إلا «N على الأقل» (الترقيم بالمؤشر)."_s},
        {u"AppSegmentedToggle<T>"_s,
         u"كبسولة محددة من 2 إلى 4 مقاطع للتبديل بين البطاقات والجدول أو الشبكة والصفوف. يحمل كل `SegmentedItem` أيقونته وتلميحه وألوانه وحجم صندوقه، وتمر الأيقونة عبر `IconHelper`، فتعمل رموز خط الأيقونات وثوابت الأيقونات الخطية كلاهما. يمكن للمقطع أن يحمل `label` (و`count` يعرض `AppCountBadge`) بدل أيقونة، بالإطار نفسه والنص مكان الرمز، محجّمًا على نصه لا على الـ 36 الثابتة. `SegmentedItem.pill` false يحذف الخلفية والخط الرفيع، فيبقى التحديد باللون وحده."_s},
        {u"AppButtonSpinner"_s,
         u"مؤشر 18 dp بحجم يحل محل تسمية الزر أثناء تنفيذ الإجراء. لونه يتبع لون واجهة الزر (لون النص المحيط)، فيُقرأ على الأساسي والثانوي على السواء؛ ولا يُمرَّر اللون والحجم إلا للحالات الفريدة."_s},
        {u"AppButtonCheck"_s,
         u"علامة النجاح التي تحل محل تسمية الزر متى تم الإجراء، شقيقة AppButtonSpinner للطرف الآخر من التدفق نفسه. بحجمه كي لا يتغير حجم الزر وهو ينتقل من الانشغال إلى الإنجاز، ولونها يتبع لون واجهة الزر. تظهر بتكبير؛ مرّر `animate: false` لعلامة ساكنة."_s},
        {u"AppButtonStyles"_s,
         u"مصنع أنماط الأزرار المشترك خلف كل زر؛ تُسلَّم نتيجته إلى زر معبأ عادي. `primary` و`secondary` مثبّتان على `kControlHeight` ليصطفّا مع حقول الإدخال؛ و`pill` المظهر المضغوط المتقلص على محتواه الذي يستخدمه `AppActionButton` افتراضيًا؛ و`glassy` الكبسولة الشفافة جزئيًا للرؤوس الملوّنة. كلها افتراضيها اللون الأساسي في مخطط الألوان (علامة المستأجر) ما لم يُمرَّر `color`. و`secondary` مع ضبط outlined هو مظهر الحد العادي (بلا تعبئة، وحد محايد، ونص على السطح) لزر هادئ بجانب زر معبأ. مقابض الضبط: `secondaryFillOpacity` و`secondaryBorderOpacityLight/Dark` و`glassyFillOpacity` و`glassyBorderOpacity`."_s},
        {u"AppPillToggle<T>"_s,
         u"كبسولة مقسّمة مضغوطة ترسمها المجموعة بنفسها لا عنصر تحكم مقسّم جاهز، فالارتفاع ونصف القطر والحشوة وكل لون للمستدعي. المقطع المختار يملأ المسار من الحافة إلى الحافة؛ والافتراضات تطابق رأس الدخول: مسار 30 dp وتحديد بالثانوي للعلامة."_s},
        {u"AppPillSegment<T>"_s,
         u"خيار واحد داخل `AppPillToggle`: `value` مع محتواه (نص، أو أيقونة، أو كلاهما في صف). لا يحتاج المحتوى إلى تنسيق، لأن المفتاح يرسمه بلون الواجهة المختار أو غير المختار."_s},
        {u"AppSlideAction"_s,
         u"مسار السحب للتأكيد: اسحب المقبض نحو 90% من المسافة ليطلق `onComplete`، ثم يعود. استخدمه للإجراءات المتعمّدة الصعبة التراجع (تسجيل الحضور والانصراف، الإرسال) حيث يكون اللمس أسهل مما ينبغي. يراعي الاتجاه من اليمين (يبدأ المقبض عند حافة النهاية في العربية). `loading: true` يضع محمّلًا موجيًّا في المنتصف ويمنع السحب؛ و`AppSlideAction.height` (48) يدع عنصرًا شقيقًا يطابقه."_s},
        {u"BiometricButton"_s,
         u"عنصر الدخول في صفحة المصادقة: رمز التعرف على الوجه 70 dp أو أيقونة بصمة، مختار من أنواع القياسات الحيوية المتاحة (لا يعطي رمز الوجه إلا نوع وجه صريح، لأن أندرويد يبلّغ عن قوي أو ضعيف لكل مستشعر)، ملفوفًا في زر مسمّى لإمكانية الوصول. يجب أن يبدأ لمسه مطالبة القياسات الحيوية في النظام."_s},
        {u"AppFab"_s,
         u"زر الإجراء الدائري في زاوية الصفحة، 56 dp، أو 40 dp حين `mini`، يأخذ رمز خط أيقونات أو ثابت أيقونة خطية عبر `IconHelper`. `label` يعطي الشكل الممتد الذي يبقى مدوّرًا كليًّا ويكبر إلى كبسولة؛ وprimary: false يعرضه على السطح بحد، و`mini` يعطي حجم 40 dp لإجراء أهدأ. يوضع في خانة زر الإجراء العائم أو خانة زر الإجراء العائم للمضغوط في `AppPageScaffold`، والأخيرة الحالة المعتادة حيث لا مكان لزر شريط أدوات على شاشة ضيقة. افتراضيًا لا يحمل وسم انتقال العنصر المشترك، لأن عنصرين موسومين في مسار واحد يفشلان."_s},
        {u"FloatingActionButtons"_s,
         u"كومة أزرار الإجراء العائمة في الصفحة الرئيسية: زر محادثة يتموّج بالأحمر ما دامت هناك محادثات غير مقروءة ويفتح `ChatModal`، فوق زر تحديث يعيد تهيئة بث التذاكر ثم ينتظر `function` الخاصة بك. لا معاينة له هنا: يقرأ `TicketChatBloc` من نطاق التطبيق ويفتح نافذة عند اللمس."_s},
        {u"AppStepper"_s,
         u"مؤشر خطوات لتدفق متعدد الصفحات، عمودي (شريط جانبي) أو أفقي (شريط علوي مضغوط). الخطوات قبل `currentIndex` تُقرأ منجزة، والحالية نشطة، والرابط متصل متى اكتملت الخطوة السابقة ومتقطع في غير ذلك. `allDone: true` يضيء كل الخطوات؛ و`nodeSize` (34) يحجّم الدوائر. أعطِ الخطوة `AppStepItem.value` فتقرؤها مكان تعليق «Step N» متى أُنجزت، فيصير الشريط المكتمل ملخصًا للاختيارات. `evenSpacing: true` الأفقي يعطي كل خطوة العرض نفسه، فلا تحرّك التسميات المختلفة الطول العقد. `onStepTap` يجعل الخطوات المنجزة قابلة للمس، للرجوع وتغيير إحداها."_s},
        {u"AppStepItem"_s,
         u"خطوة واحدة في `AppStepper`: `icon` (أي شيء يفهمه `IconHelper`: رمز خط أيقونات، أو ثابت أيقونة خطية، أو أصل صورة، أو مسار أصل)، و`label` يُعرض بجانب العقدة في التخطيط العمودي، و`caption` قصير اختياري («Step 1») يُعرض تحت العقدة في التخطيط الأفقي أو تحت التسمية في العمودي."_s},
        {u"PdfPrintAction"_s,
         u"إجراء رأس ينزّل ملف PDF من `url` ويسلّمه لحوار الطباعة في النظام، عارضًا مؤشرًا مكان أيقونة الطباعة أثناء العمل (وتُبتلع الأخطاء). يُمرَّر إلى `AppModal` إجراءً لرأسه. رمزه ما زال أيقونة طباعة من خط الأيقونات، يُنقل إلى مجموعة الأيقونات الخطية قبل إضافة مواضع استدعاء أخرى."_s},
        {u"AppIconButtonGroup"_s,
         u"أزرار أيقونات فقط مضمومة في عنصر تحكم واحد: حد واحد، وفاصل بين المقاطع، وزوايا خارجية مدوّرة وداخلية مربعة (في أي اتجاه قراءة). التعبئة والحد ونصف القطر والارتفاع نفسها كما في `AppButtonStyles.secondary(compact: true)` (40dp، ويتقلص مع السمة الكثيفة كما تتقلص الأزرار)، فيقع في صف أزرار مضغوطة؛ وكل مقطع (44dp) أضيق من زر أيقونة منفرد. لكل `AppIconButtonGroupItem` أيقونته وتلميحه وonTap و`enabled` و`loading`. رأس تفاصيل الطلب ينتهي بواحد (طباعة + QR)."_s},
    };
}

// The sample's three steps of a store's set-up, the first done.
QList<AppStepItem> setupSteps(const QWidget* stage)
{
    return {{.icon = AppGlyphs::store(),
             .label = bilingualText(stage, "Tenant", "المنشأة"),
             .caption = bilingualText(stage, "Step 1", "الخطوة 1"),
             .value = bilingualText(stage, "Acme Coffee", "قهوة أكمي")},
            {.icon = CatalogIcons::pencil(),
             .label = bilingualText(stage, "Account", "الحساب"),
             .caption = bilingualText(stage, "Step 2", "الخطوة 2")},
            {.icon = CatalogIcons::paymentCard(),
             .label = bilingualText(stage, "Payment", "الدفع"),
             .caption = bilingualText(stage, "Step 3", "الخطوة 3")}};
}

// The busy and done marks a button shows in place of its label, and the
// step rail of a multi-page flow.
void attachProgressPreviews(std::vector<CatalogEntry>& entries)
{
    // At the button size and larger, in the primary ink they take on a
    // tonal button.
    attachPreview(entries, u"AppButtonSpinner"_s, [](QWidget* stage) -> QWidget* {
        const QColor ink = colorScheme(stage).primary;
        return previewRow({new AppButtonSpinner(18, ink), new AppButtonSpinner(24, ink)}, 16);
    });
    attachVariantPreview(entries, u"AppButtonSpinner"_s, u"size / color — standalone"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppButtonSpinner(24, colorScheme(stage).primary)});
    });
    attachPreview(entries, u"AppButtonCheck"_s, [](QWidget* stage) -> QWidget* {
        const QColor ink = colorScheme(stage).primary;
        return previewRow({new AppButtonCheck(18, ink), new AppButtonCheck(24, ink)}, 16);
    });
    attachPreview(entries, u"AppStepper"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppStepper({.steps = setupSteps(stage), .currentIndex = 1, .axis = Qt::Vertical})});
    });
    attachVariantPreview(entries, u"AppStepper"_s, u"axis: Qt::Horizontal — compact top rail"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppStepper({.steps = setupSteps(stage), .currentIndex = 1, .axis = Qt::Horizontal})});
    });
    attachVariantPreview(entries, u"AppStepper"_s, u"allDone: true — flow complete"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppStepper({.steps = setupSteps(stage), .currentIndex = 2, .allDone = true})});
    });
    attachVariantPreview(entries, u"AppStepper"_s, u"nodeSize — circle diameter, defaults to 34"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppStepper({.steps = setupSteps(stage), .currentIndex = 1, .nodeSize = 26})});
    });
    attachPreview(entries, u"AppStepItem"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppStepper({.steps = {setupSteps(stage).first()}, .currentIndex = 0, .axis = Qt::Vertical})});
    });
}

} // namespace

CatalogSection buttonsSection()
{
    std::vector<CatalogEntry> entries = firstButtonEntries();
    for (CatalogEntry& entry : moreButtonEntries()) {
        entries.push_back(std::move(entry));
    }
    attachBadgePreviews(entries);
    attachActionPreviews(entries);
    attachToggleDemos(entries);
    attachProgressPreviews(entries);
    return {
        .title = u"Buttons & Actions"_s,
        .arabicTitle = u"الأزرار والإجراءات"_s,
        .icon = CatalogIcons::button(),
        .description = u"Pills, icon buttons, segmented toggles, slide-to-confirm and the shared button styles behind "
                       u"all of them."_s,
        .arabicDescription = u"الأزرار الكبسولية وأزرار الأيقونات ومفاتيح التبديل المقسّمة والسحب للتأكيد، وأنماط الأزرار المشتركة التي تقوم عليها جميعًا."_s,
        .entries = withArabicDescriptions(std::move(entries), buttonsInArabic()),
    };
}

} // namespace zarvo
