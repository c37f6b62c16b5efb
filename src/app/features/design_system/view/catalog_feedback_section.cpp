#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/zarvo_banner.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kFlashMessage = u"ui/widgets/app_flash_message.h"_s;
const QString kLoaders = u"ui/widgets/app_loaders.h"_s;
const QString kBanner = u"ui/widgets/zarvo_banner.h"_s;

std::vector<CatalogEntry> feedbackEntries()
{
    return {
        catalogEntry(u"AppFlashMessage"_s, kFlashMessage,
                      u"Inline status card — leading accent strip, tinted fill, heading + optional body, optional close "
                      u"button. Five statuses, two layouts."_s,
                      R"(new AppFlashMessage({
    .status = AppFlashStatus::success,
    .title = QStringLiteral("Saved"),
    .message = QStringLiteral("Your changes were stored."),
    .onClose = [] {},
});)",
                      {u"alert"_s, u"notice"_s, u"callout"_s, u"status"_s, u"message"_s},
                      {
                          codeVariant(u"layout: AppFlashLayout.stacked"_s, R"(new AppFlashMessage({
    .status = AppFlashStatus::warning,
    .title = QStringLiteral("Session still open"),
    .message = QStringLiteral("Close it before switching device."),
    .layout = AppFlashLayout::stacked,
    .onClose = [] {},
});)"),
                          codeVariant(u"onSwipe: swipe away a notice that has no ×"_s, R"(if (!m_hidden) {
    // Stop building the card once it is swiped, or the swiped card stays in the tree.
    column->addWidget(new AppFlashMessage({
        .status = AppFlashStatus::error,
        .title = QStringLiteral("Invoices are past the 24 hours"),
        .onSwipe = [this] { m_hidden = true; rebuild(); },
    }));
})"),
                          codeVariant(u"icon: override the per-status default"_s, R"(new AppFlashMessage({
    .status = AppFlashStatus::info,
    .title = QStringLiteral("Printer connected"),
    .icon = printerIcon,
});)"),
                      }),
        catalogEntry(u"AppFlash"_s, u"ui/widgets/app_flash.h"_s,
                      u"Floating overlay presenter for AppFlashMessage — the app toast. Slides in from the top, "
                      u"auto-dismisses after `duration`, closable via ×. Use it instead of a status-bar message or a "
                      u"bare QMessageBox for anything transient. `action` puts the one button that resolves the notice "
                      u"(Print, Retry) inside the card."_s,
                      R"(AppFlash::show(this, {
    .status = AppFlashStatus::error,
    .title = QStringLiteral("Something went wrong"),
    .message = textIn(this, failure.message),
});)",
                      {u"toast"_s, u"snackbar"_s, u"overlay"_s, u"notification"_s},
                      {
                          codeVariant(u"stack: true — queue below instead of replacing"_s,
                                      R"(AppFlash::show(this, {.status = AppFlashStatus::info, .title = QStringLiteral("Second toast"), .stack = true});)"),
                          codeVariant(u"duration + stacked layout"_s, R"(AppFlash::show(this, {
    .status = AppFlashStatus::neutral,
    .title = QStringLiteral("Still working…"),
    .layout = AppFlashLayout::stacked,
    .duration = std::chrono::seconds(8),
});)"),
                          codeVariant(u"action — the button that resolves the notice"_s, R"(AppFlash::show(this, {
    .status = AppFlashStatus::warning,
    .title = loc(this).print_no_printer(),
    .stack = true,
    .duration = std::chrono::seconds(8),
    .action = new AppActionButton({.label = loc(this).print_action(), .icon = printerIcon,
                                   .onTap = [this] { printOrderDocument(); }}),
});)"),
                      }),
        catalogEntry(u"AppFlashStatus"_s, u"core/services/flash_presenter.h"_s,
                      u"Enum — error / warning / success / info / neutral. Drives the accent color and the default icon "
                      u"of a flash."_s,
                      R"(AppFlashStatus::error; AppFlashStatus::warning; AppFlashStatus::success; AppFlashStatus::info; AppFlashStatus::neutral;)",
                      {u"enum"_s, u"severity"_s, u"tone"_s, u"error"_s, u"success"_s}),
        catalogEntry(u"AppFlashLayout"_s, kFlashMessage,
                      u"Enum — `inline` puts the icon beside the heading (default, compact); `stacked` puts it on top "
                      u"with the text below (roomier)."_s,
                      R"(new AppFlashMessage({/* … */ .layout = AppFlashLayout::stacked});)",
                      {u"enum"_s, u"layout"_s, u"inline"_s, u"stacked"_s}),
        catalogEntry(u"AppSpinner"_s, kLoaders,
                      u"The app circular progress indicator — thin stroke, brand primary by default. Use it instead of "
                      u"a raw QProgressBar in busy mode, so loading states stay consistent."_s,
                      R"(new AppSpinner(); // size 20, stroke width 2)",
                      {u"loading"_s, u"loader"_s, u"progress"_s, u"busy"_s, u"spinner"_s},
                      {codeVariant(u"color: follow a different foreground"_s,
                                   R"(new AppSpinner({.size = 28, .color = colorScheme(this).error});)")}),
        catalogEntry(u"AppLinearBar"_s, kLoaders,
                      u"The app linear progress bar — thin, brand primary, indeterminate by default. Use it instead of a "
                      u"raw QProgressBar, the way `AppSpinner` stands in for the circular one. Pass [value] 0–1 only for "
                      u"real progress; a filled gradient bar is GradientProgressBar instead. Give [semanticsLabel] what "
                      u"is happening (\"Refreshing\"), not the widget name — that is what a screen reader reads out. "
                      u"[minHeight] is the thickness AND the height a host must reserve, so a slot that keeps the bar "
                      u"from shifting content reads the same value."_s,
                      R"(new AppLinearBar(); // indeterminate, 4 thick, primary)",
                      {u"loading"_s, u"progress"_s, u"linear"_s, u"bar"_s, u"refresh"_s, u"busy"_s},
                      {
                          codeVariant(u"determinate"_s, R"(new AppLinearBar({.value = 0.6});)"),
                          codeVariant(u"thicker, with a track"_s,
                                      R"(new AppLinearBar({.minHeight = 8, .trackColor = colorScheme(this).surfaceContainerHighest});)"),
                      }),
        catalogEntry(u"AppProgressRing"_s, kLoaders,
                      u"A \"done out of total\" ring with the count in its middle — the circular counterpart to "
                      u"AppLinearBar, for a completion figure that has to read at a glance beside a section title (2 of "
                      u"3 sub-orders delivered). Takes the two integers, not a fraction, so the label and the arc cannot "
                      u"disagree; [label] overrides the text when the ring counts something the default wording does "
                      u"not fit. [completeColor] defaults to [color], so the ring only changes colour at the finish if a "
                      u"caller asks for it. Zero [total] draws an empty track rather than dividing by zero. A screen "
                      u"reader hears \"2 of 3\" in the app language, once (a custom [label] is read as is); "
                      u"[semanticsLabel] says what is counted (\"2 of 3 delivered\"). The fill animation honours "
                      u"reduce-motion."_s,
                      R"(new AppProgressRing({.value = 2, .total = 3});)",
                      {u"progress"_s, u"ring"_s, u"circular"_s, u"completion"_s, u"count"_s, u"donut"_s},
                      {
                          codeVariant(u"smaller, thinner"_s,
                                      R"(new AppProgressRing({.value = 1, .total = 4, .size = 36, .strokeWidth = 3});)"),
                          codeVariant(u"own label"_s,
                                      R"(new AppProgressRing({.value = 7, .total = 10, .label = QStringLiteral("70%")});)"),
                      }),
        catalogEntry(u"AppDotLoader"_s, kLoaders,
                      u"Three dots that light up in turn — the indeterminate wait that fits inside a pill or beside a "
                      u"line of text, where a spinner is too tall. Holds still under reduce-motion."_s,
                      R"(new AppDotLoader(); // size 5, gap 3, count 3)",
                      {u"loading"_s, u"dots"_s, u"waiting"_s, u"pill"_s, u"terminal"_s},
                      {codeVariant(u"inside an AppPill — the icon slot takes any widget"_s, R"(AppPill::tone(QStringLiteral("Waiting for terminal"), AppPillTone::info, {
    .size = AppPillSize::lg,
    .uppercase = false,
    .iconWidget = new AppDotLoader({.size = 5, .gap = 3, .count = 3, .color = colors(this).tones.info.foreground}),
});)")}),
        catalogEntry(u"AppPulse"_s, kLoaders,
                      u"Keeps its child visibly alive while something is in flight — a slow fade or a breathing scale. "
                      u"Wrap an AppIconTile while a terminal or reader is waited on. Still under reduce-motion, and "
                      u"`active: false` stills it without unmounting the child."_s,
                      R"(new AppPulse({.child = new AppIconTile({.icon = cardIcon, .tint = colorScheme(this).primary})});)",
                      {u"pulse"_s, u"breathe"_s, u"waiting"_s, u"animated"_s, u"icon"_s},
                      {codeVariant(u"style: breathe — a gentle scale instead of a fade"_s,
                                   R"(new AppPulse({.child = tile, .style = AppPulseStyle::breathe});)")}),
        catalogEntry(u"AppScrollMoreIndicator"_s, u"ui/widgets/app_scroll_more_indicator.h"_s,
                      u"A floating \"more below\" pill over the bottom centre of a scroll view, for a fixed-height box "
                      u"whose content can be longer than it. It takes no layout space, fades out while the view scrolls "
                      u"and back in 400 ms after it stops, and hides at the end or when nothing overflows. Tapping it "
                      u"scrolls down about one viewport. A surface pill with a hairline border and primary text, so it "
                      u"never competes with a filled button below it; under it the content fades into fadeColor (the "
                      u"card surface by default) so text does not run beneath it. Pass the scroll view as child, its "
                      u"controller, and a label built from where it is. scrollMoreCount counts the lines whose start is "
                      u"still below the visible bottom (\"+3 more items\"); scrollMoreVisible is the show rule. Only the "
                      u"view's own scrolling counts, so it sits fine inside a sideways row of cards. The kitchen board's "
                      u"new-order cards use it."_s,
                      R"(auto* lines = new QScrollArea;
new AppScrollMoreIndicator({
    .child = lines,
    .scrollBar = lines->verticalScrollBar(),
    .label = [this, lines](int offset, int viewport) {
        return loc(this).kitchen_more_items(scrollMoreCount(lineTops, offset + viewport));
    },
});)",
                      {u"scroll"_s, u"more"_s, u"overflow"_s, u"hint"_s, u"pill"_s, u"below"_s}),
        catalogEntry(u"AppListeningOrb"_s, kLoaders,
                      u"A device listening, for a screen that waits on hardware (a card terminal, a reader waiting for "
                      u"the card). flat: a disc with one growing ring, for a card or a row; full: a gradient disc in a "
                      u"dashed wave ring that floats and pulses, for a screen of its own. `popped` gives the capture pop; "
                      u"`live: false` stills it grey (or in `restingTint`). Still under reduce-motion. "
                      u"AppListeningBackdrop in the same file draws soft glows behind such a screen."_s,
                      R"(new AppListeningOrb({.icon = terminalIcon, .accent = colorScheme(this).primary, .size = 30});)",
                      {u"orb"_s, u"listening"_s, u"scanner"_s, u"terminal"_s, u"reader"_s, u"waiting"_s, u"pulse"_s,
                       u"ready"_s},
                      {
                          codeVariant(u"look: full — a screen of its own (the scanner, T1)"_s, R"(new AppListeningOrb({
    .icon = cardIcon,
    .accent = colorScheme(this).primary,
    .size = 112,
    .look = AppListeningOrbLook::full,
});)"),
                          codeVariant(u"live: false — not listening, still, in a resting tint"_s,
                                      R"(new AppListeningOrb({/* … */ .live = false, .restingTint = colors(this).warning});)"),
                      }),
        catalogEntry(u"AppFeedbackState"_s, u"ui/widgets/app_feedback_state.h"_s,
                      u"Centered empty / error state — a Lottie animation tinted to the theme, a message, and an "
                      u"optional retry link. `lottie` is a required asset path (use the generated Assets.icons.*). A "
                      u"state that fills a page, a pane or a list takes lottieHeight: AppFeedbackState.paneLottieSize, "
                      u"so side-by-side panes read one size."_s,
                      R"(new AppFeedbackState({
    .message = loc(this).no_orders_yet(),
    .lottie = QStringLiteral(":/assets/icons/motif/box_open.json"),
});)",
                      {u"empty"_s, u"error"_s, u"placeholder"_s, u"retry"_s, u"lottie"_s},
                      {codeVariant(u"isError + onRetry"_s, R"(new AppFeedbackState({
    .message = textIn(this, failure.message),
    .lottie = QStringLiteral(":/assets/icons/motif/box_open.json"),
    .isError = true,
    .onRetry = [bloc] { bloc->add(RefreshOrders{}); },
});)")}),
        catalogEntry(u"AppSuccessSheet"_s, u"ui/widgets/app_success_sheet.h"_s,
                      u"Success bottom-sheet content — success animation, title, optional message and one full-width "
                      u"primary action. Pass it as the `child` of AppModal.sheet so every success flow reads the same."_s,
                      R"(AppModal::sheet(this, [this](QWidget* sheet) {
    return new AppSuccessSheet({
        .title = loc(this).setup_success_title(),
        .message = loc(this).setup_success_subtitle(),
        .actionLabel = loc(this).setup_success_continue(),
        .onAction = [sheet] { AppModal::close(sheet); },
    });
});)",
                      {u"success"_s, u"done"_s, u"confirmation"_s, u"sheet"_s}),
        catalogEntry(u"ZarvoBanner"_s, kBanner,
                      u"Compact inline notice with a tone (error / success / warning / info), a hero icon and an "
                      u"optional trailing action. `title` leads with the one figure the notice is about; `detail` sits "
                      u"under the message for a breakdown. Lighter than AppFlashMessage — use it inside forms and cards. "
                      u"Set [collapsible] on a short screen: the message clamps to one line behind a chevron and opens "
                      u"on tap, so a long warning cannot take the space the content beside it needs."_s,
                      R"(new ZarvoBanner({.message = QStringLiteral("Session already open on another device."), .tone = ZarvoBannerTone::error});)",
                      {u"banner"_s, u"inline"_s, u"notice"_s, u"error"_s, u"success"_s, u"title"_s, u"detail"_s,
                       u"amount"_s, u"collapsible"_s},
                      {
                          codeVariant(u"title:"_s, R"(new ZarvoBanner({
    .tone = ZarvoBannerTone::warning,
    .icon = banknoteIcon,
    .title = new SarPrice({.price = QStringLiteral("120.00"), .style = textTheme(this).titleSmall().withWeight(700)}),
    .message = QStringLiteral("Cash on delivery"),
    .action = new AppTextLink({.label = loc(this).collect(), .onTap = onCollect}),
});)"),
                          codeVariant(u"detail:"_s, R"(auto* detail = new QWidget;
auto* rows = new QVBoxLayout(detail);
rows->addWidget(new AppPriceRow({.label = QStringLiteral("Cash"), .amount = QStringLiteral("999.00")}));
rows->addWidget(new AppPriceRow({.label = QStringLiteral("Card"), .amount = QStringLiteral("60.00")}));
new ZarvoBanner({
    .tone = ZarvoBannerTone::success,
    .title = new SarPrice({.price = QStringLiteral("1059.00"), .style = textTheme(this).titleSmall().withWeight(700)}),
    .message = QStringLiteral("Paid · Yesterday 3:34 PM"),
    .detail = detail,
});)"),
                      }),
        catalogEntry(u"AppAlertPopover"_s, u"ui/widgets/app_alert_popover.h"_s,
                      u"A tinted alert glyph that opens its message in an anchored callout, with an optional action and "
                      u"a close. The banner's answer for a screen with no room for one — it costs a tap target instead "
                      u"of a row. Anchors to the trigger and flips side in RTL; tapping outside dismisses it. Not for "
                      u"something the user must read before acting."_s,
                      R"(new AppAlertPopover({
    .message = textIn(this, terminalFault.message),
    .action = new AppActionButton({.label = QStringLiteral("Retry"), .onTap = [this] { reconnect(); }}),
});)",
                      {u"alert"_s, u"popover"_s, u"tooltip"_s, u"callout"_s, u"anchored"_s, u"warning"_s}),
        catalogEntry(u"ZarvoErrorBanner"_s, kBanner,
                      u"Back-compat wrapper — an ZarvoBanner pinned to the error tone. Prefer ZarvoBanner directly in "
                      u"new code."_s,
                      R"(new ZarvoErrorBanner(textIn(this, failure.message));)",
                      {u"banner"_s, u"error"_s, u"inline"_s, u"validation"_s}),
        catalogEntry(u"ZarvoBannerTone"_s, kBanner,
                      u"Enum — `error` (default), `success`, `warning` or `info`. Picks the banner accent, fill and "
                      u"default hero icon."_s,
                      R"(new ZarvoBanner({.message = message, .tone = ZarvoBannerTone::success});)",
                      {u"enum"_s, u"tone"_s, u"error"_s, u"success"_s, u"warning"_s, u"info"_s}),
    };
}

// The loaders' previews: stateless, read the stage's theme when built.
void attachLoaderPreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppSpinner"_s, [](QWidget*) -> QWidget* {
        return previewRow({new AppSpinner({.size = 20, .strokeWidth = 2}), new AppSpinner({.size = 32, .strokeWidth = 3}),
                           new AppSpinner({.size = 14, .strokeWidth = 2})},
                          16);
    });
    attachVariantPreview(entries, u"AppSpinner"_s, u"color: follow a different foreground"_s, [](QWidget* stage) -> QWidget* {
        return new AppSpinner({.size = 28, .color = colorScheme(stage).error, .strokeWidth = 2});
    });
    attachPreview(entries, u"AppLinearBar"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        auto* column = previewColumn({new AppLinearBar({.minHeight = 4}),
                                      new AppLinearBar({.value = 0.35,
                                                        .color = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary,
                                                        .minHeight = 4})},
                                     16);
        column->setMinimumWidth(240);
        return column;
    });
    attachVariantPreview(entries, u"AppLinearBar"_s, u"determinate"_s, [](QWidget*) -> QWidget* {
        auto* bar = new AppLinearBar({.value = 0.6});
        bar->setMinimumWidth(240);
        return bar;
    });
    attachVariantPreview(entries, u"AppLinearBar"_s, u"thicker, with a track"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        auto* bar = new AppLinearBar({.trackColor = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                                                             : scheme.surface,
                                      .minHeight = 8});
        bar->setMinimumWidth(240);
        return bar;
    });
    attachPreview(entries, u"AppProgressRing"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppProgressRing({.value = 0, .total = 3}), new AppProgressRing({.value = 2, .total = 3}),
                           new AppProgressRing({.value = 3, .total = 3, .completeColor = colors(stage).success})},
                          16);
    });
    attachVariantPreview(entries, u"AppProgressRing"_s, u"smaller, thinner"_s, [](QWidget*) -> QWidget* {
        return new AppProgressRing({.value = 1, .total = 4, .size = 36, .strokeWidth = 3});
    });
    attachVariantPreview(entries, u"AppProgressRing"_s, u"own label"_s, [](QWidget*) -> QWidget* {
        return new AppProgressRing({.value = 7, .total = 10, .label = u"70%"_s});
    });
    attachPreview(entries, u"AppDotLoader"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppDotLoader({}),
                           new AppDotLoader({.color = colors(stage).tones.info.foreground, .size = 7, .gap = 4, .count = 3})},
                          16);
    });
}

// A notice at a width that reads as one, narrower where the stage is.
QWidget* noticeWidth(QWidget* notice)
{
    notice->setMinimumWidth(360);
    notice->setMaximumWidth(520);
    return notice;
}

// A feedback state in a box of the given height.
QWidget* feedbackBox(AppFeedbackState* state, int height)
{
    state->setFixedHeight(height);
    return noticeWidth(state);
}

ZarvoBanner* toneBanner(ZarvoBannerTone tone, const QString& message, QWidget* action = nullptr, bool collapsible = false)
{
    auto* banner = new ZarvoBanner({.message = message, .tone = tone, .action = action, .collapsible = collapsible});
    noticeWidth(banner);
    return banner;
}

QWidget* priceTitle(const QString& amount) { return new SarPrice({.amount = amount}); }

// The notices' and the states' previews, with the catalogue's sample texts;
// the close, retry and action taps do nothing.
void attachNoticePreviews(std::vector<CatalogEntry>& entries)
{
    attachPreview(entries, u"AppFlashMessage"_s, [](QWidget*) -> QWidget* {
        return previewColumn(
            {noticeWidth(new AppFlashMessage(
                 {.status = AppFlashStatus::success, .title = u"Saved"_s, .message = u"Your changes were stored."_s})),
             noticeWidth(new AppFlashMessage({.status = AppFlashStatus::error,
                                              .title = u"Payment declined"_s,
                                              .message = u"The terminal returned code 51."_s,
                                              .onClose = [] {}}))});
    });
    attachVariantPreview(entries, u"AppFlashMessage"_s, u"layout: AppFlashLayout.stacked"_s, [](QWidget*) -> QWidget* {
        return noticeWidth(new AppFlashMessage({.status = AppFlashStatus::warning,
                                                .title = u"Session still open"_s,
                                                .message = u"Close it before switching device."_s,
                                                .layout = AppFlashLayout::stacked,
                                                .onClose = [] {}}));
    });
    attachVariantPreview(entries, u"AppFlashMessage"_s, u"icon: override the per-status default"_s, [](QWidget*) -> QWidget* {
        return noticeWidth(new AppFlashMessage(
            {.status = AppFlashStatus::info, .title = u"Printer connected"_s, .icon = BarGlyphs::print()}));
    });
    attachPreview(entries, u"AppFlashStatus"_s, [](QWidget*) -> QWidget* {
        const auto flash = [](AppFlashStatus status, const QString& name) {
            return noticeWidth(new AppFlashMessage({.status = status, .title = name}));
        };
        return previewColumn({flash(AppFlashStatus::error, u"error"_s), flash(AppFlashStatus::warning, u"warning"_s),
                              flash(AppFlashStatus::success, u"success"_s), flash(AppFlashStatus::info, u"info"_s),
                              flash(AppFlashStatus::neutral, u"neutral"_s)});
    });
    attachPreview(entries, u"AppFlashLayout"_s, [](QWidget*) -> QWidget* {
        const auto flash = [](AppFlashLayout layout, const QString& name) {
            return noticeWidth(new AppFlashMessage({.status = AppFlashStatus::info,
                                                    .title = u"AppFlashLayout."_s + name,
                                                    .message = u"Body copy sits under the heading."_s,
                                                    .layout = layout,
                                                    .onClose = [] {}}));
        };
        return previewColumn({flash(AppFlashLayout::inline_, u"inline"_s), flash(AppFlashLayout::stacked, u"stacked"_s)});
    });
    const auto cardTile = [](QWidget* stage) {
        return new AppIconTile({.icon = MoneyGlyphs::banknotes(),
                                .tint = colorScheme(stage).primary,
                                .size = 48,
                                .iconSize = 24,
                                .radius = 999});
    };
    attachPreview(entries, u"AppPulse"_s, [cardTile](QWidget* stage) -> QWidget* { return new AppPulse(cardTile(stage)); });
    attachVariantPreview(entries, u"AppPulse"_s, u"style: breathe — a gentle scale instead of a fade"_s,
                         [cardTile](QWidget* stage) -> QWidget* { return new AppPulse(cardTile(stage), AppPulseStyle::breathe); });
    attachPreview(entries, u"AppListeningOrb"_s, [](QWidget* stage) -> QWidget* {
        return new AppListeningOrb({.icon = MoneyGlyphs::banknotes(), .accent = colorScheme(stage).primary, .size = 30});
    });
    attachVariantPreview(entries, u"AppListeningOrb"_s, u"look: full — a screen of its own (the scanner, T1)"_s,
                         [](QWidget* stage) -> QWidget* {
                             return new AppListeningOrb({.icon = MoneyGlyphs::banknotes(),
                                                         .accent = colorScheme(stage).primary,
                                                         .size = 72,
                                                         .look = AppListeningOrbLook::full});
                         });
    attachVariantPreview(entries, u"AppListeningOrb"_s, u"live: false — not listening, still, in a resting tint"_s,
                         [](QWidget* stage) -> QWidget* {
                             const QColor warning = colors(stage).warning;
                             return new AppListeningOrb({.icon = AppGlyphs::alertTriangle(),
                                                         .accent = warning,
                                                         .size = 72,
                                                         .look = AppListeningOrbLook::full,
                                                         .live = false,
                                                         .restingTint = warning});
                         });
    attachPreview(entries, u"AppFeedbackState"_s, [](QWidget*) -> QWidget* {
        return feedbackBox(new AppFeedbackState({.message = u"Nothing here yet"_s,
                                                 .lottie = u"assets/icons/motif/box_open.json"_s,
                                                 .padding = EdgeInsets::all(16)}),
                           190);
    });
    attachVariantPreview(entries, u"AppFeedbackState"_s, u"isError + onRetry"_s, [](QWidget*) -> QWidget* {
        return feedbackBox(new AppFeedbackState({.message = u"Could not load orders"_s,
                                                 .lottie = u"assets/icons/motif/box_open.json"_s,
                                                 .isError = true,
                                                 .onRetry = [] {},
                                                 .padding = EdgeInsets::all(16)}),
                           210);
    });
    attachPreview(entries, u"ZarvoBanner"_s, [](QWidget*) -> QWidget* {
        return previewColumn(
            {toneBanner(ZarvoBannerTone::error, u"Session already open on another device."_s),
             toneBanner(ZarvoBannerTone::success, u"Catalog synced successfully."_s,
                        new AppTextLink({.label = u"Undo"_s, .onTap = [] {}})),
             toneBanner(ZarvoBannerTone::warning,
                        u"The payment service rejected this device. Retry, or contact support and mention this code: "
                        u"app_unknown"_s,
                        nullptr, true)});
    });
    attachVariantPreview(entries, u"ZarvoBanner"_s, u"title:"_s, [](QWidget*) -> QWidget* {
        return noticeWidth(new ZarvoBanner({.message = u"Cash on delivery"_s,
                                            .tone = ZarvoBannerTone::warning,
                                            .title = priceTitle(u"120.00"_s),
                                            .icon = MoneyGlyphs::banknotes(),
                                            .action = new AppTextLink({.label = u"Collect"_s, .onTap = [] {}})}));
    });
    attachVariantPreview(entries, u"ZarvoBanner"_s, u"detail:"_s, [](QWidget*) -> QWidget* {
        return noticeWidth(new ZarvoBanner(
            {.message = u"Paid · Yesterday 3:34 PM"_s,
             .tone = ZarvoBannerTone::success,
             .title = priceTitle(u"1059.00"_s),
             .detail = previewColumn({new AppPriceRow(u"Cash"_s, u"999.00"_s), new AppPriceRow(u"Card"_s, u"60.00"_s)}, 4)}));
    });
    attachPreview(entries, u"ZarvoErrorBanner"_s, [](QWidget*) -> QWidget* {
        return noticeWidth(new ZarvoErrorBanner(u"Enter the admin PIN to continue."_s));
    });
    attachPreview(entries, u"ZarvoBannerTone"_s, [](QWidget*) -> QWidget* {
        return previewColumn({toneBanner(ZarvoBannerTone::error, u"ZarvoBannerTone.error"_s),
                              toneBanner(ZarvoBannerTone::success, u"ZarvoBannerTone.success"_s),
                              toneBanner(ZarvoBannerTone::warning, u"ZarvoBannerTone.warning"_s),
                              toneBanner(ZarvoBannerTone::info, u"ZarvoBannerTone.info"_s)});
    });
}

} // namespace

CatalogSection feedbackSection()
{
    std::vector<CatalogEntry> entries = feedbackEntries();
    attachLoaderPreviews(entries);
    attachNoticePreviews(entries);
    return {
        .title = u"Feedback & Status"_s,
        .arabicTitle = u"التنبيهات والحالة"_s,
        .icon = CatalogIcons::bell(),
        .description = u"Status notices, toasts, spinners and empty / error states. Reach for these instead of a bare "
                       u"status-bar message or a stock QProgressBar."_s,
        .arabicDescription = u"إشعارات الحالة والرسائل العابرة ومؤشرات الانتظار وحالات الفراغ والخطأ. استخدمها بدل رسالة مجرّدة في شريط الحالة أو QProgressBar جاهز."_s,
        .entries = std::move(entries),
    };
}

} // namespace zarvo
