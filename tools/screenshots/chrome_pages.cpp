// Gallery pages of the page chrome: bars, buttons (with their menus open),
// toggles and navigation.

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/adaptive_app_bar.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bars.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_page_header.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/nav/app_bottom_bar.h"

#include <QBoxLayout>
#include <QTimer>

namespace zarvo::gallery {

namespace {

// Compares the language alone, so Arabic of any region counts.
bool chromeIsArabic(const Variant& v) { return v.locale.language() == QLocale::Arabic; }

// Both texts are decoded as UTF-8, which the Arabic literals need; Latin-1 would garble them.
// Anything but Arabic gets the English text.
QString chromePick(const Variant& v, const char* en, const char* ar)
{
    return chromeIsArabic(v) ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

// Returns the page and hands its layout back through `column`, overwriting whatever the caller had
// there. Animations are turned off through a static call before any control exists, so loading and
// toggle samples are built with them already off. The setting belongs to no page, and nothing here
// turns it on again.
QWidget* chromeGalleryPage(QVBoxLayout*& column)
{
    AppMotion::setAnimationsDisabled(true);
    auto* p = new QWidget;
    column = new QVBoxLayout(p);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    return p;
}

// The one spacing serves both across a run and between runs. The widgets move under the new row,
// so each can be given to only one row.
QWidget* chromeRow(QList<QWidget*> widgets, int spacing = 12)
{
    // Samples in runs that wrap, so a page fits a compact window.
    auto* r = new QWidget;
    auto* layout = new SampleWrap(spacing, spacing, SampleWrap::Align::start, r);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    return r;
}

// A missing count and a count of 0 are different cases: no count means no badge at all, while 0
// still builds one and leaves it to the badge what to draw. An inert control gets an empty
// function, not one that does nothing, so the button can tell that it has no action.
AppBarIconButton* control(StrokeIcon icon, const QString& label, std::optional<int> count = {},
                          BarBadgeTone tone = BarBadgeTone::alert, bool tappable = true)
{
    return new AppBarIconButton({.icon = std::move(icon),
                                 .onTap = tappable ? std::function<void()>([] {}) : std::function<void()>(),
                                 .semanticLabel = label,
                                 .badge = count ? BarBadge::count(*count, tone) : nullptr});
}

// Each card gathers the variations of one kind of bar, with its caption naming them in the order
// they are added. When a sample is added or moved, its caption has to follow.
QWidget* buildBarsPage(const Variant& v)
{
    QVBoxLayout* column = nullptr;
    QWidget* p = chromeGalleryPage(column);

    auto* adaptive = new Card(QStringLiteral("AdaptiveAppBar.of"), QStringLiteral("wide from 920 · compact below"));
    // The bar chooses its own form, so this one sample looks different from variant to variant,
    // while the two cards below show the wide and the compact form at every width.
    adaptive->body()->addWidget(AdaptiveAppBar::of(
        nullptr, {.title = chromePick(v, "Orders List", "قائمة الطلبات"), .onBack = [] {}, .showNotification = true,
                  .onSearch = [](const QString&) {}, .onFilter = [] {}, .filterCount = 3}));
    column->addWidget(adaptive);

    auto* wide = new Card(QStringLiteral("WideAppBar"), QStringLiteral("default · search · transparent on colour · brand"));
    wide->body()->addWidget(new WideAppBar({.onBack = [] {}, .showNotification = true, .showLanguage = true,
                                            .showDarkMode = true}));
    wide->body()->addWidget(new WideAppBar({.showNotification = true, .showSearch = true, .showLanguage = true,
                                            .showDarkMode = true}));
    // The transparent bar needs something coloured behind it. A plain widget paints its palette's
    // window colour only with autoFillBackground on, and without it the bar would stand on the
    // page's own ground.
    auto* hero = new QWidget;
    hero->setAutoFillBackground(true);
    QPalette palette = hero->palette();
    palette.setColor(QPalette::Window, QColor(0x1E, 0x2A, 0x78));
    hero->setPalette(palette);
    auto* heroColumn = new QVBoxLayout(hero);
    heroColumn->setContentsMargins(0, 0, 0, 0);
    // With hasColor off the bar doesn't paint the colour itself, so `ground` tells it what lies
    // behind. It has to match the palette colour set above; change one and the bar would choose
    // its inks for a different ground.
    heroColumn->addWidget(new WideAppBar({.showNotification = true, .showSearch = true, .hasColor = false,
                                          .ground = QColor(0x1E, 0x2A, 0x78)}));
    wide->body()->addWidget(hero);
    // The branded form: its own back label, a logo, a title and a subtitle. Of the switches for
    // controls only showSettings is named, to turn it off; the rest keep their defaults.
    wide->body()->addWidget(new WideAppBar({.onBack = [] {},
                                            .backLabel = chromePick(v, "Leave setup", "الخروج من اعداد الجهاز"),
                                            .showSettings = false,
                                            .logoVariant = WideAppBarLogoVariant::zarvo,
                                            .brandTitle = QStringLiteral("Zarvo Desk"),
                                            .brandSubtitle = chromePick(v, "Device setup", "إعداد الجهاز")}));
    column->addWidget(wide);

    auto* compact = new Card(QStringLiteral("CompactAppBar"), QStringLiteral("centred · start · actions · frosted · long"));
    compact->body()->addWidget(new CompactAppBar({.title = chromePick(v, "Stock", "المخزون"),
                                                  .onSearch = [](const QString&) {},
                                                  .onFilter = [] {},
                                                  .filterCount = 2,
                                                  .height = 90}));
    // The title is longer than a phone's line in both languages and shares the row with an action,
    // which shows how the bar gives up space. It starts at the leading edge instead of the centre.
    compact->body()->addWidget(new CompactAppBar(
        {.title = chromePick(v, "A very long page title that does not fit on one line of a phone",
                             "عنوان صفحة طويل جدا لا يتسع في سطر واحد على الهاتف"),
         .centerTitle = false,
         .actions = {control(BarGlyphs::bell(), chromePick(v, "Bell", "الجرس"), 4)},
         .height = 90}));
    // The title holds a tag and an ampersand on purpose. If a label took it for rich text, the
    // tags would vanish and the word turn bold, so the picture shows at once whether titles are
    // drawn as plain text.
    compact->body()->addWidget(new CompactAppBar({.title = QStringLiteral("<b>Plain</b> & text"),
                                                  .showBack = false,
                                                  .frosted = true,
                                                  .height = 90}));
    column->addWidget(compact);

    auto* controls = new Card(QStringLiteral("AppBarIconButton · BarBadge"), QStringLiteral("0 · 9 · 42 · 128 · dot · no action"));
    // The counts step through none, one, two and three digits, where the badge has to change its
    // width or shorten its number. The inert control has to spell out an empty count and a tone,
    // because `tappable` is the last parameter.
    controls->body()->addWidget(chromeRow({control(BarGlyphs::bell(), "0", 0), control(BarGlyphs::bell(), "9", 9),
                                           control(BarGlyphs::bell(), "42", 42), control(BarGlyphs::bell(), "128", 128),
                                           new AppBarIconButton({.icon = BarGlyphs::person(), .onTap = [] {},
                                                                 .semanticLabel = chromePick(v, "online", "متصل"),
                                                                 .shape = BarControlShape::circle,
                                                                 .badge = BarBadge::dot(BarBadgeTone::online),
                                                                 .badgeAtBottom = true}),
                                           control(BarGlyphs::sliders(), chromePick(v, "filters", "عوامل التصفية"), 3, BarBadgeTone::info),
                                           control(BarGlyphs::grid(), chromePick(v, "inert", "معطل"), {}, BarBadgeTone::alert, false),
                                           new CompactHeaderIdentity({.title = chromePick(v, "Sara Ahmed", "سارة أحمد"),
                                                                      .subtitle = chromePick(v, "Main branch", "الفرع الرئيسي"),
                                                                      .isLocation = true})}));
    column->addWidget(controls);

    auto* headers = new Card(QStringLiteral("AppPageHeader · AppDetailHeader"), QStringLiteral("accent · views · tabs · tight actions"));
    // The tabs cover the three count cases: 12, an explicit 0, and no count for the last one. The
    // selected "all" has to equal one of the tab ids. The callbacks do nothing, so a tap in the
    // gallery changes no data.
    headers->body()->addWidget(new AppPageHeader(
        {.title = chromePick(v, "Orders List", "قائمة الطلبات"),
         .actions = {new AppActionButton({.label = chromePick(v, "New order", "طلب جديد"), .icon = BarGlyphs::plus(), .onTap = [] {}})},
         .viewOptions = QList<AppViewOption>{{"cards", chromePick(v, "Cards", "بطاقات"), BarGlyphs::grid()},
                                             {"table", chromePick(v, "Table", "جدول"), BarGlyphs::menu()}},
         .onViewChanged = [](const QString&) {},
         .tabs = new AppStatusTabs({{"all", chromePick(v, "All", "الكل"), 12}, {"new", chromePick(v, "New", "جديد"), 0},
                                    {"done", chromePick(v, "Done", "مكتمل")}},
                                   "all", [](const QString&) {}),
         .subtitle = chromePick(v, "Every order of the branch today", "كل طلبات الفرع اليوم")}));
    // Every action gets a handler that does nothing, so it shows as usable; an absent handler is a
    // different state in these widgets. `v` is taken by reference, which holds because the lambda
    // is only called while this page is being built.
    auto action = [&](const char* en, const char* ar, bool primary) {
        return new AppActionButton({.label = chromePick(v, en, ar), .onTap = [] {}, .primary = primary});
    };
    // Three actions, an overflow menu and a close button compete for one row, so a compact variant
    // has reason to use actionsBelowWhenTight. The number and the date are fixed texts, which
    // keeps the picture the same from run to run.
    headers->body()->addWidget(new AppDetailHeader({.title = QStringLiteral("#ORD-20931"),
                                                    .subtitle = QStringLiteral("2026-12-18 09:41"),
                                                    .actions = {action("Accept", "قبول", true), action("Print", "طباعة", false),
                                                                action("Cancel order", "إلغاء الطلب", false)},
                                                    .overflow = new AppActionMenu({}),
                                                    .onClose = [] {},
                                                    .actionsBelowWhenTight = true}));
    column->addWidget(headers);
    // Takes up the height left over, so the cards keep to the top instead of being spread down a
    // tall page.
    column->addStretch(1);
    return p;
}

// Each style is shown in every state first, then come the single buttons, the focused ones and
// last the menus, which sit at the bottom because they open downwards over free space.
QWidget* buildButtonsPage(const Variant& v)
{
    QVBoxLayout* column = nullptr;
    QWidget* p = chromeGalleryPage(column);
    auto* styles = new Card(QStringLiteral("AppActionButton"), QStringLiteral("pill · outlined · primary · secondary · destructive · glassy × states"));
    // The three flags are passed to the button as they are, so a row of the table below is one
    // state of the button.
    struct State {
        const char* name;
        bool loading, success, enabled;
    };
    // Each row changes one flag from the idle state. Loading and success are kept apart and both
    // stay enabled, so neither picture is mixed with the look of a disabled button.
    const State states[] = {{"idle", false, false, true}, {"loading", true, false, true}, {"success", false, true, true},
                            {"disabled", false, false, false}};
    // A style is a function of the widget, not a finished value, so its colours can be looked up
    // from the button it is applied to. The destructive form uses this to read the error colour of
    // that widget's scheme. An empty function leaves the button its own default.
    const QList<std::pair<QString, ButtonStyleOf>> forms{
        {"pill", {}},
        {"primary", AppButtonStyles::primaryOf()},
        {"secondary", AppButtonStyles::secondaryOf()},
        {"destructive", [](const QWidget* w) { return AppButtonStyles::primary(w, {.color = colorScheme(w).error}); }},
        {"compact", AppButtonStyles::primaryOf({.compact = true})},
    };
    // Five forms by four states make 20 buttons, one wrapped row for each form. Label and icon are
    // the same throughout, so any difference within a row comes from the state and any difference
    // between rows from the style.
    for (const auto& [name, style] : forms) {
        QList<QWidget*> buttons;
        for (const State& s : states) {
            buttons << new AppActionButton({.label = chromePick(v, "Charge 120.00", "تحصيل 120.00"),
                                            .icon = AppGlyphs::check(),
                                            .onTap = [] {},
                                            .style = style,
                                            .loading = s.loading,
                                            .success = s.success,
                                            .enabled = s.enabled});
        }
        styles->body()->addWidget(chromeRow(buttons));
    }
    // The filter buttons carry 0, 3 and 150, so the badge is seen with nothing to count, with one
    // digit and with more than two.
    styles->body()->addWidget(chromeRow({new AppActionButton({.label = chromePick(v, "Outlined", "محدد"), .onTap = [] {}, .primary = false}),
                                         AppActionButton::icon({.label = chromePick(v, "Copy", "نسخ"), .icon = AppGlyphs::copy(), .onTap = [] {}}),
                                         AppActionButton::adaptive({.label = chromePick(v, "Adaptive", "متكيف"), .icon = AppGlyphs::download(), .onTap = [] {}}),
                                         new AppFilterButton([] {}, 0), new AppFilterButton([] {}, 3),
                                         new AppFilterButton([] {}, 150, true)}));
    column->addWidget(styles);

    auto* small = new Card(QStringLiteral("Toolbar · circle · FAB · close · print · biometric"));
    // Looked up once from the page and shared by the toolbar buttons here and in the focused card,
    // so they match.
    const QColor ink = colorScheme(p).onSurfaceVariantOr();
    // Two ways for a control to be off stand side by side: the second toolbar button has no
    // handler at all, while the refund circle has one but is disabled.
    small->body()->addWidget(chromeRow({new AppToolbarIconButton({.icon = BarGlyphs::sliders(), .tooltip = chromePick(v, "Filter", "تصفية"), .color = ink, .onTap = [] {}, .badge = 4}),
                                        new AppToolbarIconButton({.icon = BarGlyphs::sliders(), .tooltip = chromePick(v, "Off", "إيقاف"), .color = ink}),
                                        new AppCircleAction({.icon = BarGlyphs::print(), .label = chromePick(v, "Print", "طباعة"), .onTap = [] {}}),
                                        new AppCircleAction({.icon = BarGlyphs::refresh(), .label = chromePick(v, "Refund", "استرداد"), .onTap = [] {}, .enabled = false}),
                                        new AppFab(BarGlyphs::plus(), [] {}, chromePick(v, "Add", "إضافة")),
                                        new AppModalCloseButton([] {}),
                                        new PdfPrintAction(QStringLiteral("https://demo.zarvodesk.sa/media/print/receipt.pdf"), nullptr),
                                        new BiometricButton({BiometricKind::fingerprint}, [] {})}));
    column->addWidget(small);

    auto* focused = new Card(QStringLiteral("Focused"), QStringLiteral("the keyboard-focus ring of each kind of button"));
    // These are new widgets, not the ones shown above, because a widget has one parent and would
    // leave its earlier row. Each goes through showingFocus, so the rings can be compared in one
    // picture although real keyboard focus rests on one widget at a time.
    focused->body()->addWidget(chromeRow({showingFocus(new AppActionButton({.label = chromePick(v, "Charge 120.00", "تحصيل 120.00"),
                                                                       .onTap = [] {}})),
                                          showingFocus(new AppActionButton({.label = chromePick(v, "Save", "حفظ"), .onTap = [] {},
                                                                       .style = AppButtonStyles::secondaryOf()})),
                                          showingFocus(new AppToolbarIconButton({.icon = BarGlyphs::sliders(), .tooltip = chromePick(v, "Filter", "تصفية"),
                                                                                 .color = ink, .onTap = [] {}})),
                                          showingFocus(new AppCircleAction({.icon = BarGlyphs::print(),
                                                                            .label = chromePick(v, "Print", "طباعة"), .onTap = [] {}})),
                                          showingFocus(new AppFab(BarGlyphs::plus(), [] {}, chromePick(v, "Add", "إضافة"))),
                                          showingFocus(new AppModalCloseButton([] {})),
                                          showingFocus(new AppFilterButton([] {}, 3))}));
    column->addWidget(focused);

    auto* menus = new Card(QStringLiteral("AppMenuButton · AppActionMenu"), QStringLiteral("open · selected · remove marks · locked row"));
    // The first two entries set the third field and the last leaves it out, so the open list shows
    // rows with and without a remove mark. The selection "t2" matches an entry. The button is kept
    // in a variable because it is opened later, by a timer.
    auto* valueMenu = new AppMenuButton<QString>({.items = {{"t1", chromePick(v, "Order 1041", "الطلب 1041"), true},
                                                            {"t2", chromePick(v, "Order 1042", "الطلب 1042"), true},
                                                            {"t3", chromePick(v, "New order", "طلب جديد")}},
                                                  .selected = QString("t2"),
                                                  .onSelected = [](const QString&) {},
                                                  .onRemove = [](const QString&) {},
                                                  .width = 220});
    // The selection "zz" is none of the entries, which shows what the closed button displays when
    // its value has left the list.
    auto* unmatched = new AppMenuButton<QString>({.items = {{"a", "A"}}, .selected = QString("zz"),
                                                  .onSelected = [](const QString&) {}, .width = 120});
    // The selection is valid here and only the button is disabled, so its value still has
    // something to show.
    auto* disabled = new AppMenuButton<QString>({.items = {{"a", chromePick(v, "Closed", "مغلق")}}, .selected = QString("a"),
                                                 .onSelected = [](const QString&) {}, .width = 120, .enabled = false});
    // The refund row is locked and its subtitle says why. The last row is marked destructive and
    // has a divider before it, which sets it apart from the harmless ones.
    auto* actionMenu = new AppActionMenu({
        {.icon = BarGlyphs::print(), .label = chromePick(v, "Print receipt", "طباعة الإيصال"), .onSelected = [] {}},
        {.icon = AppGlyphs::eye(), .label = chromePick(v, "View details", "عرض التفاصيل"), .onSelected = [] {}},
        {.icon = BarGlyphs::refresh(), .label = chromePick(v, "Refund", "استرداد"), .onSelected = [] {}, .enabled = false,
         .subtitle = chromePick(v, "Only a manager may refund this sale.", "يمكن للمدير فقط استرداد هذا البيع.")},
        {.icon = AppGlyphs::trash(), .label = chromePick(v, "Cancel order", "إلغاء الطلب"), .onSelected = [] {},
         .isDestructive = true, .dividerBefore = true},
    });
    // The menus open below their buttons. The minimum height of 320 reserves room for them inside
    // the card, and the stretch under the row keeps the buttons at its top; without these the open
    // lists would run over the card's edge.
    auto* menuArea = new QWidget;
    auto* menuColumn = new QVBoxLayout(menuArea);
    menuColumn->setContentsMargins(0, 0, 0, 0);
    // A gap of 40 instead of the usual 12 leaves more room between the two menus once both are
    // open.
    menuColumn->addWidget(chromeRow({valueMenu, unmatched, disabled, actionMenu}, 40));
    menuColumn->addStretch(1);
    menuArea->setMinimumHeight(320);
    menus->body()->addWidget(menuArea);
    column->addWidget(menus);
    column->addStretch(1);
    // Open both menus once the page is laid out.
    QTimer::singleShot(0, valueMenu, [valueMenu] { valueMenu->open(); });
    // The opened menu in the page's language, as the closed one.
    QTimer::singleShot(0, actionMenu, [actionMenu, v] { AppActionMenu::showUnder(actionMenu, {
        {.icon = BarGlyphs::print(), .label = chromePick(v, "Print receipt", "طباعة الإيصال"), .onSelected = [] {}},
        {.icon = BarGlyphs::refresh(), .label = chromePick(v, "Refund", "استرداد"), .onSelected = [] {}, .enabled = false,
         .subtitle = chromePick(v, "Only a manager may refund this sale.", "يمكن للمدير فقط استرداد هذا البيع.")},
        {.icon = AppGlyphs::trash(), .label = chromePick(v, "Cancel order", "إلغاء الطلب"), .onSelected = [] {}, .isDestructive = true,
         .dividerBefore = true}}); });
    // Both timers fire after this return, once the event loop runs, so the page needs a turn of
    // the loop before its picture is taken. That is why `v` is captured by value there, and why
    // each timer names its button as context: if the button is destroyed first, the call is
    // dropped. The opened action menu gets a list of its own, so a change to a shared row above
    // has to be made there too.
    return p;
}

// The toggles are fixed samples: the callbacks ignore the new value, and each selection is set
// once when the widget is made.
QWidget* buildTogglesPage(const Variant& v)
{
    QVBoxLayout* column = nullptr;
    QWidget* p = chromeGalleryPage(column);
    auto* pills = new Card(QStringLiteral("AppPillToggle · AppSegmentedToggle"), QStringLiteral("hug · min width 120 · three segments · icons · counts"));
    // Wraps a text as a segment's content, so the segment lists below stay short. The icon
    // segments can't use it and are filled by hand.
    auto text = [](const QString& s) { return PillContent{s}; };
    // Starts empty and gets only an icon, so the segment shows no text beside it. The moon is made
    // the same way.
    PillContent sun{};
    sun.icon = BarGlyphs::sun();
    PillContent moon{};
    moon.icon = BarGlyphs::moon();
    // The language toggle selects the variant's own language, so its picture differs between
    // Arabic and English, while the others keep the same segment selected. The keys are strings in
    // one toggle and numbers in the others, as the toggle is a template over its value type. The
    // on/off toggle with short labels shows minWidth stretching it to 120.
    pills->body()->addWidget(chromeRow({
        new AppPillToggle<QString>({.segments = {{"ar", text(QStringLiteral("ع"))}, {"en", text("EN")}},
                                    .selected = chromeIsArabic(v) ? QString("ar") : QString("en"),
                                    .onChanged = [](const QString&) {}, .height = 36}),
        new AppPillToggle<int>({.segments = {{0, sun}, {1, moon}}, .selected = 0, .onChanged = [](const int&) {}}),
        new AppPillToggle<int>({.segments = {{0, text(chromePick(v, "On", "تشغيل"))}, {1, text(chromePick(v, "Off", "إيقاف"))}},
                                .selected = 1, .onChanged = [](const int&) {}, .minWidth = 120}),
        new AppPillToggle<int>({.segments = {{0, text(chromePick(v, "Kitchen", "المطبخ"))}, {1, text(chromePick(v, "Board", "اللوحة"))},
                                             {2, text(chromePick(v, "List", "القائمة"))}},
                                .selected = 1, .onChanged = [](const int&) {}}),
    }));
    // The first toggle has icons only, so its tooltips are the only words it offers; the second
    // has labels with counts. Each selected key, "cards" and "orders", has to be one of the keys
    // in its own list.
    pills->body()->addWidget(chromeRow({
        new AppSegmentedToggle<QString>("cards", {{"cards", {.icon = BarGlyphs::grid(), .tooltip = chromePick(v, "Cards", "بطاقات")}},
                                                  {"table", {.icon = BarGlyphs::menu(), .tooltip = chromePick(v, "Table", "جدول")}}},
                                        [](const QString&) {}, 8, 5),
        new AppSegmentedToggle<QString>("orders", {{"orders", {.label = chromePick(v, "Orders", "الطلبات"), .count = 12}},
                                                   {"sub", {.label = chromePick(v, "Sub-orders", "الطلبات الفرعية"), .count = 3}}},
                                        [](const QString&) {}, 12, 5),
    }));
    column->addWidget(pills);

    auto* groups = new Card(QStringLiteral("AppIconButtonGroup · AppSlideAction"), QStringLiteral("enabled · loading · all off · slide idle · off · busy"));
    // In the first group just the middle button is loading, which shows that one busy action
    // leaves its neighbours as they were. In the second every button is disabled and has no
    // handler, so the group as a whole is off.
    groups->body()->addWidget(chromeRow({
        new AppIconButtonGroup({{.icon = BarGlyphs::print(), .tooltip = chromePick(v, "Print", "طباعة"), .onTap = [] {}},
                                {.icon = AppGlyphs::tag(), .tooltip = chromePick(v, "QR", "رمز QR"), .onTap = [] {}, .loading = true},
                                {.icon = AppGlyphs::copy(), .tooltip = chromePick(v, "Copy", "نسخ"), .onTap = [] {}}}),
        new AppIconButtonGroup({{.icon = BarGlyphs::print(), .tooltip = chromePick(v, "Print", "طباعة"), .enabled = false},
                                {.icon = AppGlyphs::tag(), .tooltip = chromePick(v, "QR", "رمز QR"), .enabled = false}}),
    }));
    // Three sliders follow in the order of the caption: idle, disabled and busy. They go straight
    // into the card instead of through chromeRow, so each has a line of its own.
    groups->body()->addWidget(new AppSlideAction({.label = chromePick(v, "Slide to check in", "اسحب لتسجيل الحضور"), .onComplete = [] {}}));
    groups->body()->addWidget(new AppSlideAction({.label = chromePick(v, "Slide to submit", "اسحب للإرسال"), .onComplete = [] {},
                                                  .enabled = false}));
    groups->body()->addWidget(new AppSlideAction({.label = QString(), .onComplete = [] {}, .loading = true}));
    column->addWidget(groups);

    auto* focused = new Card(QStringLiteral("Focused"), QStringLiteral("pill toggle · segmented toggle · icon group"));
    // Each toggle is made anew with the content used above, as the earlier ones already have a
    // parent. showingFocus is given the whole toggle or group, not one of its segments.
    focused->body()->addWidget(chromeRow({
        showingFocus(new AppPillToggle<int>({.segments = {{0, text(chromePick(v, "On", "تشغيل"))}, {1, text(chromePick(v, "Off", "إيقاف"))}},
                                             .selected = 0, .onChanged = [](const int&) {}})),
        showingFocus(new AppSegmentedToggle<QString>("orders", {{"orders", {.label = chromePick(v, "Orders", "الطلبات"), .count = 12}},
                                                                {"sub", {.label = chromePick(v, "Sub-orders", "الطلبات الفرعية"), .count = 3}}},
                                                     [](const QString&) {}, 12, 5)),
        showingFocus(new AppIconButtonGroup({{.icon = BarGlyphs::print(), .tooltip = chromePick(v, "Print", "طباعة"), .onTap = [] {}},
                                             {.icon = AppGlyphs::copy(), .tooltip = chromePick(v, "Copy", "نسخ"), .onTap = [] {}}})),
    }));
    column->addWidget(focused);
    column->addStretch(1);
    return p;
}

// Two uses of the bottom bar come first, for navigation and for actions, then the status tabs.
QWidget* buildNavigationPage(const Variant& v)
{
    QVBoxLayout* column = nullptr;
    QWidget* p = chromeGalleryPage(column);
    auto* bars = new Card(QStringLiteral("AppBottomBar"), QStringLiteral("hairline · indicator · centre disc · actions 1 · 2 · one row · wrap"));
    // Builds the first `n` entries from the three parallel arrays. They hold five each, so `n`
    // must not exceed 5, and a new entry has to be added to all three at the same place.
    // `selected` is a position: items(4, 2) selects Tickets, and a position outside the list would
    // select nothing.
    auto items = [&](int n, int selected) {
        const char* en[] = {"Home", "Orders", "Tickets", "Tasks", "More"};
        const char* ar[] = {"الرئيسية", "الطلبات", "التذاكر", "المهام", "المزيد"};
        const StrokeIcon icons[] = {AppGlyphs::store(), AppGlyphs::box(), BarGlyphs::chat(), AppGlyphs::check(),
                                    BarGlyphs::menu()};
        QList<AppBottomBarItem> out;
        for (int i = 0; i < n; ++i) {
            out << AppBottomBarItem{.icon = icons[i], .label = chromePick(v, en[i], ar[i]), .selected = i == selected, .onTap = [] {}};
        }
        return out;
    };
    // The three navigation bars differ in one thing each: the plain one, one with the last
    // argument switched on for the indicator, and one with five entries around a centre action.
    // The second has to pass nullopt for the action to reach that last argument.
    bars->body()->addWidget(new AppBottomBar(items(4, 0)));
    bars->body()->addWidget(new AppBottomBar(items(4, 2), std::nullopt, true));
    bars->body()->addWidget(new AppBottomBar(items(5, 1), AppBottomBarAction{BarGlyphs::plus(), [] {}}));
    // `primary` defaults to true, so only the lesser actions of a bar need to say false.
    auto button = [&](const char* en, const char* ar, bool primary = true) {
        return new AppActionButton({.label = chromePick(v, en, ar), .onTap = [] {}, .primary = primary});
    };
    // From here the bars hold one, two, two and then five buttons, to show how the width is shared
    // as they grow in number.
    bars->body()->addWidget(AppBottomBar::actions({button("Accept order", "قبول الطلب")}));
    bars->body()->addWidget(AppBottomBar::actions({button("Accept", "قبول"), button("Reject", "رفض", false)}));
    // The trailing true is what separates this bar from the pair above: it keeps a long label and
    // an icon button together in one row.
    bars->body()->addWidget(AppBottomBar::actions(
        {button("Mark as ready", "تحديد كجاهز"),
         AppActionButton::icon({.label = chromePick(v, "Print", "طباعة"), .icon = BarGlyphs::print(), .onTap = [] {}, .primary = false})},
        true));
    // Five buttons are more than a compact row can hold, so this is the sample that shows
    // wrapping.
    bars->body()->addWidget(AppBottomBar::actions({button("One", "واحد"), button("Two", "اثنان", false),
                                                   button("Three", "ثلاثة", false), button("Four", "أربعة", false),
                                                   button("Five", "خمسة", false)}));
    column->addWidget(bars);

    auto* tabs = new Card(QStringLiteral("AppStatusTabs"), QStringLiteral("scrolling · loading · filled · long label · icons"));
    // The counts cover three digits, 0, one digit and none at all. The selected tab is the one
    // with 0, so an empty status is also seen as the current one.
    tabs->body()->addWidget(new AppStatusTabs({{"all", chromePick(v, "All", "الكل"), 128},
                                               {"pending", chromePick(v, "Pending", "قيد الانتظار"), 0},
                                               {"ready", chromePick(v, "Ready", "جاهز"), 7, 1, AppGlyphs::check()},
                                               {"done", chromePick(v, "Completed", "مكتمل")}},
                                              "pending", [](const QString&) {}));
    // No tabs and the loading flag set: the look before the statuses have arrived.
    tabs->body()->addWidget(new AppStatusTabs({}, "", [](const QString&) {}, true));
    // The filled form takes its flag after the loading one, which is why false is passed first.
    // With only two tabs, one of them very long, it shows how the width is split when the labels
    // are uneven.
    tabs->body()->addWidget(new AppStatusTabs({{"mine", chromePick(v, "My tickets", "تذاكري"), 4},
                                               {"all", chromePick(v, "All tickets of every department in the tenant",
                                                                  "كل تذاكر جميع الأقسام لدى المستأجر"), 31, 2}},
                                              "mine", [](const QString&) {}, false, true));
    column->addWidget(tabs);
    column->addStretch(1);
    return p;
}

} // namespace

// The order here is the order of the list the caller receives. The rows hold plain function
// pointers, so a builder must keep the signature that takes a Variant and returns a widget, and
// each page is built anew at each call.
QList<Page> chromePages()
{
    return {
        {QStringLiteral("bars"), QStringLiteral("App bars, controls and headers"), {}, &buildBarsPage},
        {QStringLiteral("buttons"), QStringLiteral("Buttons and menus"), {}, &buildButtonsPage},
        {QStringLiteral("toggles"), QStringLiteral("Toggles, groups and slide to confirm"), {}, &buildTogglesPage},
        {QStringLiteral("navigation"), QStringLiteral("Bottom bars and status tabs"), {}, &buildNavigationPage},
    };
}

} // namespace zarvo::gallery
