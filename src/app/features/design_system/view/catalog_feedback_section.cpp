/*
 * Builds the catalogue's section on notices, loaders and empty or error states. The section is
 * assembled in three passes: a list of entries holding only text and sample code, then live
 * previews attached to those entries by name, then the Arabic descriptions joined on as the
 * finished section is returned. Entry names and variant labels are the keys between the passes, so
 * the same spelling has to appear in each. Previews are stored as callables and run later with the
 * stage they are built for, so no widget exists while the section itself is being put together.
 */
#include "features/design_system/view/catalog_demo_pieces.h"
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

// Header paths that several entries share, so a moved header is corrected in one place; paths used
// by a single entry are written out at that entry. These constants and the helpers below sit in an
// unnamed namespace, which does not separate them from another section file when a unity batch
// joins both into one translation unit, so their names must differ from those in the other
// sections.
const QString kFlashMessage = u"ui/widgets/app_flash_message.h"_s;
// Six entries point here: the spinner, the linear bar, the ring, the dots, the pulse and the orb.
// The last two get their previews from attachNoticePreviews, not from attachLoaderPreviews, so
// look there when changing them.
const QString kLoaders = u"ui/widgets/app_loaders.h"_s;
// Shared by the banner, its error wrapper and the tone enum.
const QString kBanner = u"ui/widgets/zarvo_banner.h"_s;

// Returns the entries without any live preview. The first argument of each is the key that the
// attach functions and the Arabic table look up, and a variant's label is the key within its
// entry. Renaming "AppPulse" here, for example, means renaming it in two attach calls and in one
// Arabic pair as well. Names should stay unique, because attachPreview stops at the first match
// and a second entry of the same name would stay without its preview.
std::vector<CatalogEntry> feedbackEntries()
{
    // The samples are text, so the compiler does not check them: when a widget's fields change,
    // its sample has to be edited by hand, and so does the matching preview below. A raw literal
    // ends at the first closing parenthesis followed directly by a double quote, so a sample
    // holding that pair would be cut short there. The samples are narrow strings decoded with
    // fromUtf8, so characters such as the "…" in "Still working…" depend on the source being
    // compiled with UTF-8 literals.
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
                      R"(new AppSpinner({}); // size 20, stroke width 2)",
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
                      R"(new AppLinearBar({}); // indeterminate, 4 thick, primary)",
                      {u"loading"_s, u"progress"_s, u"linear"_s, u"bar"_s, u"refresh"_s, u"busy"_s},
                      {
                          codeVariant(u"determinate"_s, R"(new AppLinearBar({.value = 0.6});)"),
                          codeVariant(u"thicker, with a track"_s,
                                      R"(new AppLinearBar({.trackColor = colorScheme(this).surfaceContainerHighest, .minHeight = 8});)"),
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
                      R"(new AppDotLoader({}); // size 5, gap 3, count 3)",
                      {u"loading"_s, u"dots"_s, u"waiting"_s, u"pill"_s, u"terminal"_s},
                      {codeVariant(u"inside an AppPill — the icon slot takes any widget"_s, R"(// The icon slot takes a builder of any widget.
AppPill::tone({
    .label = QStringLiteral("Waiting for terminal"),
    .tone = AppPillTone::info,
    .size = AppPillSize::lg,
    .uppercase = false,
    .icon = [this]() -> QWidget* {
        return new AppDotLoader({.color = colors(this).tones.info.foreground, .size = 5, .gap = 3, .count = 3});
    },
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
    .lottie = QStringLiteral("assets/icons/motif/box_open.json"),
});)",
                      {u"empty"_s, u"error"_s, u"placeholder"_s, u"retry"_s, u"lottie"_s},
                      {codeVariant(u"isError + onRetry"_s, R"(new AppFeedbackState({
    .message = textIn(this, failure.message),
    .lottie = QStringLiteral("assets/icons/motif/box_open.json"),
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
    .title = new SarPrice({.amount = QStringLiteral("120.00"), .style = textTheme(this).titleSmall().withWeight(700)}),
    .message = QStringLiteral("Cash on delivery"),
    .action = new AppTextLink({.label = loc(this).collect(), .onTap = onCollect}),
});)"),
                          codeVariant(u"detail:"_s, R"(auto* detail = new QWidget;
auto* rows = new QVBoxLayout(detail);
rows->addWidget(new AppPriceRow(QStringLiteral("Cash"), QStringLiteral("999.00")));
rows->addWidget(new AppPriceRow(QStringLiteral("Card"), QStringLiteral("60.00")));
new ZarvoBanner({
    .tone = ZarvoBannerTone::success,
    .title = new SarPrice({.amount = QStringLiteral("1059.00"), .style = textTheme(this).titleSmall().withWeight(700)}),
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
    // The lambda leaves its stage argument unnamed because this preview takes no colour from the
    // theme itself. It must create new widgets on every call, since the stage builds the preview
    // anew at each switch. The spinners have no parent here; previewRow adds them to its host's
    // layout, which makes the host their parent. Sizes run 20, 32, 14, so the one matching the
    // sample's stated defaults comes first.
    attachPreview(entries, u"AppSpinner"_s, [](QWidget*) -> QWidget* {
        return previewRow({new AppSpinner({.size = 20, .strokeWidth = 2}), new AppSpinner({.size = 32, .strokeWidth = 3}),
                           new AppSpinner({.size = 14, .strokeWidth = 2})},
                          16);
    });
    // The label is compared with the variant's label character by character. A changed word on one
    // side makes the lookup miss: a debug build stops at the assertion in attachVariantPreview,
    // while a build without assertions goes on and the variant simply has no preview.
    attachVariantPreview(entries, u"AppSpinner"_s, u"color: follow a different foreground"_s, [](QWidget* stage) -> QWidget* {
        return new AppSpinner({.size = 28, .color = colorScheme(stage).error, .strokeWidth = 2});
    });
    // Two bars under each other: the first leaves out the value and so runs indeterminate, the
    // second is fixed at 0.35. Both state a height of 4, the default the entry's sample names, so
    // the difference on show is the mode and the colour.
    attachPreview(entries, u"AppLinearBar"_s, [](QWidget* stage) -> QWidget* {
        // The scheme is read inside the lambda, not when the section is assembled. That way a
        // rebuild after the stage's Dark switch picks up the stage's new colours; a scheme
        // captured from outside would keep the old ones.
        const ColorScheme scheme = colorScheme(stage);
        // A default-constructed QColor is invalid, so isValid tells whether the theme supplies a
        // tertiary colour. A theme without one gets its secondary colour here instead of an
        // invalid colour being handed to the bar.
        auto* column = previewColumn({new AppLinearBar({.minHeight = 4}),
                                      new AppLinearBar({.value = 0.35,
                                                        .color = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary,
                                                        .minHeight = 4})},
                                     16);
        // A bar has no text to give it a natural width, so the preview asks for at least 240. The
        // minimum is set on the column that holds both bars, whereas the two variant previews
        // below set it on the bar they return.
        column->setMinimumWidth(240);
        return column;
    });
    // One bar at 0.6, the same value as in the variant's sample. The two are separate literals, so
    // a change to the sample has to be repeated here for the picture to match the code beside it.
    attachVariantPreview(entries, u"AppLinearBar"_s, u"determinate"_s, [](QWidget*) -> QWidget* {
        auto* bar = new AppLinearBar({.value = 0.6});
        // Set on the bar itself, as there is no column around it. It is a minimum and not a fixed
        // width, so a wider stage may still stretch the bar.
        bar->setMinimumWidth(240);
        return bar;
    });
    // The value is left out, so this bar is indeterminate too; what the variant shows is the track
    // colour and the doubled height, 8 against the 4 of the main preview.
    attachVariantPreview(entries, u"AppLinearBar"_s, u"thicker, with a track"_s, [](QWidget* stage) -> QWidget* {
        const ColorScheme scheme = colorScheme(stage);
        // The same guard as for the tertiary colour above: if the theme has no
        // surfaceContainerHighest, the plain surface colour is passed as the track. The fallback
        // exists in the preview alone; the sample shown to readers passes the first colour
        // directly.
        auto* bar = new AppLinearBar({.trackColor = scheme.surfaceContainerHighest.isValid() ? scheme.surfaceContainerHighest
                                                                                             : scheme.surface,
                                      .minHeight = 8});
        // Keeps the same 240 as the other bar previews, so the variants can be compared at an
        // equal minimum width.
        bar->setMinimumWidth(240);
        return bar;
    });
    // Shows the three stages of a count: 0 of 3 is an empty track, 2 of 3 fills two thirds, and 3
    // of 3 is complete. The complete ring is also the one given completeColor, because by the
    // entry's description that colour defaults to the ordinary one and the finish would otherwise
    // look no different. The stage is needed for this success colour.
    attachPreview(entries, u"AppProgressRing"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppProgressRing({.value = 0, .total = 3}), new AppProgressRing({.value = 2, .total = 3}),
                           new AppProgressRing({.value = 3, .total = 3, .completeColor = colors(stage).success})},
                          16);
    });
    // Uses the sample's numbers unchanged: 1 of 4, a quarter of the ring, at size 36 with a stroke
    // of 3.
    attachVariantPreview(entries, u"AppProgressRing"_s, u"smaller, thinner"_s, [](QWidget*) -> QWidget* {
        return new AppProgressRing({.value = 1, .total = 4, .size = 36, .strokeWidth = 3});
    });
    // The label replaces the text in the middle and nothing here ties it to the figures. 7 of 10
    // is 70 percent, which is why "70%" agrees with the arc; if either number changes, the text
    // has to be worked out again by hand.
    attachVariantPreview(entries, u"AppProgressRing"_s, u"own label"_s, [](QWidget*) -> QWidget* {
        return new AppProgressRing({.value = 7, .total = 10, .label = u"70%"_s});
    });
    // The first loader takes its defaults, the second overrides colour, size and gap but keeps
    // three dots. The second one's foreground comes from the info tone, the same colour the pill
    // variant's sample uses. That pill variant itself is given no live preview in this section and
    // stays code only.
    attachPreview(entries, u"AppDotLoader"_s, [](QWidget* stage) -> QWidget* {
        return previewRow({new AppDotLoader({}),
                           new AppDotLoader({.color = colors(stage).tones.info.foreground, .size = 7, .gap = 4, .count = 3})},
                          16);
    });
}

// A feedback state in a box of the given height.
QWidget* feedbackBox(AppFeedbackState* state, int height)
{
    // The height is fixed from outside, so the preview keeps one size whatever the state contains.
    // The caller has to choose a figure that fits: below, the plain state gets 190 and the one
    // with a retry handler 210.
    state->setFixedHeight(height);
    // Ownership passes on with the return value: the state still has no parent of its own making
    // here, and whoever asked for the preview places it.
    return noticeWidth(state);
}

// Makes one banner at the notices' shared width. The message comes after the tone, and the two
// optional arguments are positional, so a collapsible banner without an action has to pass nullptr
// for the action first. The action is a freshly made widget for this one banner; a widget has a
// single parent, so the same link cannot be handed to two banners.
ZarvoBanner* toneBanner(ZarvoBannerTone tone, const QString& message, QWidget* action = nullptr, bool collapsible = false)
{
    // Designated initializers must follow the order in which the struct declares its fields, so a
    // new field goes in at its declared place and not simply at the end. An omitted title, icon or
    // detail keeps the struct's default.
    auto* banner = new ZarvoBanner({.message = message, .tone = tone, .action = action, .collapsible = collapsible});
    // Called for its effect on the banner, with the result dropped; the function then returns its
    // own pointer, which still has the banner's type.
    noticeWidth(banner);
    return banner;
}

// Makes a new price widget for a banner's title, which is a widget and not a string. The amount is
// passed on as ready text, so it arrives with its decimals already written, as in "120.00". The
// style is left at its default, although the samples set one.
QWidget* priceTitle(const QString& amount) { return new SarPrice({.amount = amount}); }

// The notices' and the states' previews, with the catalogue's sample texts;
// the close, retry and action taps do nothing.
void attachNoticePreviews(std::vector<CatalogEntry>& entries)
{
    // Two cards that differ in one further point besides status: the first has no onClose, the
    // second has an empty one. An empty lambda is still a set handler, so it asks for the close
    // button that the description calls optional, while leaving the field out does not. Replacing
    // the lambda with an empty function object would therefore change what is shown.
    attachPreview(entries, u"AppFlashMessage"_s, [](QWidget* stage) -> QWidget* {
        return previewColumn(
            {noticeWidth(new AppFlashMessage(
                 {.status = AppFlashStatus::success, .title = bilingualText(stage, "Saved", "تم الحفظ"), .message = bilingualText(stage, "Your changes were stored.", "حُفظت تغييراتك.")})),
             noticeWidth(new AppFlashMessage({.status = AppFlashStatus::error,
                                              .title = bilingualText(stage, "Payment declined", "رُفض الدفع"),
                                              .message = bilingualText(stage, "The terminal returned code 51.", "أعاد الجهاز الرمز 51."),
                                              .onClose = [] {}}))});
    });
    // Repeats the texts and the warning status of the variant's sample, here with an Arabic
    // wording beside each English one. The layout is the point of this variant, so it is stated
    // explicitly where the main preview leaves it at the default.
    attachVariantPreview(entries, u"AppFlashMessage"_s, u"layout: AppFlashLayout.stacked"_s, [](QWidget* stage) -> QWidget* {
        // noticeWidth wraps every flash card in these previews, so cards of different text length
        // can be compared at the same width setting.
        return noticeWidth(new AppFlashMessage({.status = AppFlashStatus::warning,
                                                .title = bilingualText(stage, "Session still open", "الجلسة ما زالت مفتوحة"),
                                                .message = bilingualText(stage, "Close it before switching device.", "أغلقها قبل تبديل الجهاز."),
                                                .layout = AppFlashLayout::stacked,
                                                .onClose = [] {}}));
    });
    // Of the three variants listed for AppFlashMessage, the swipe one gets no preview, so there is
    // no call for it between the stacked layout above and this one. Leaving a variant out is
    // allowed: its preview stays as codeVariant made it, empty.
    attachVariantPreview(entries, u"AppFlashMessage"_s, u"icon: override the per-status default"_s, [](QWidget* stage) -> QWidget* {
        // Passes a printer glyph for the info status in place of that status's own icon. The
        // sample calls the glyph printerIcon, a placeholder name for the reader; this call shows
        // where a real one comes from.
        return noticeWidth(new AppFlashMessage(
            {.status = AppFlashStatus::info, .title = bilingualText(stage, "Printer connected", "الطابعة متصلة"), .icon = BarGlyphs::print()}));
    });
    // One card for each status, with the status's own name as its title and no body. The list is
    // written by hand in the same order as in the entry's description, so a status added to the
    // enum has to be added here, in the sample and in both descriptions.
    attachPreview(entries, u"AppFlashStatus"_s, [](QWidget* stage) -> QWidget* {
        // The lambda captures nothing, as the translated name is worked out by its caller. It
        // differs in this from the one for the layouts below, which composes its texts itself and
        // so needs the stage.
        const auto flash = [](AppFlashStatus status, const QString& name) {
            return noticeWidth(new AppFlashMessage({.status = status, .title = name}));
        };
        // previewColumn places the cards at the leading edge, which is the left in a left-to-right
        // stage and the right in a right-to-left one, so the same code serves both settings of the
        // RTL switch.
        return previewColumn({flash(AppFlashStatus::error, bilingualText(stage, "error", "خطأ")), flash(AppFlashStatus::warning, bilingualText(stage, "warning", "تحذير")),
                              flash(AppFlashStatus::success, bilingualText(stage, "success", "نجاح")), flash(AppFlashStatus::info, bilingualText(stage, "info", "معلومات")),
                              flash(AppFlashStatus::neutral, bilingualText(stage, "neutral", "محايد"))});
    });
    // Both cards use the same status, texts and close handler, so the arrangement of the parts is
    // the one visible difference besides the name in the title.
    attachPreview(entries, u"AppFlashLayout"_s, [](QWidget* stage) -> QWidget* {
        // The stage is captured by value as a pointer. The lambda is used up within this call,
        // while the stage is alive, and is not stored.
        const auto flash = [stage](AppFlashLayout layout, const QString& name) {
            // The layout's name is appended after the chosen wording, giving "AppFlashLayout."
            // plus "stacked" as "AppFlashLayout.stacked". Both wordings must therefore end in
            // "AppFlashLayout.", the Arabic one included, or the name would be attached to the
            // wrong word.
            return noticeWidth(new AppFlashMessage({.status = AppFlashStatus::info,
                                                    .title = bilingualText(stage, "AppFlashLayout.", "التخطيط AppFlashLayout.") + name,
                                                    .message = bilingualText(stage, "Body copy sits under the heading.", "يقع نص المتن تحت العنوان."),
                                                    .layout = layout,
                                                    .onClose = [] {}}));
        };
        // The enumerator is spelled inline_ because inline is a C++ keyword, while the title shows
        // the name without the underscore, as the entry's description does. The two strings are
        // independent, so the name is passed alongside the value.
        return previewColumn({flash(AppFlashLayout::inline_, u"inline"_s), flash(AppFlashLayout::stacked, u"stacked"_s)});
    });
    // A factory rather than one ready tile: each build needs its own tile, because a widget can
    // sit under one parent only and goes when that parent is destroyed. The tint is read from the
    // stage at each call, so the tile follows the stage's theme. The icon is half the tile, 24 in
    // 48, and the radius of 999 lies far above the 24 that would already round a side completely.
    const auto cardTile = [](QWidget* stage) {
        return new AppIconTile({.icon = MoneyGlyphs::banknotes(),
                                .tint = colorScheme(stage).primary,
                                .size = 48,
                                .iconSize = 24,
                                .radius = 999});
    };
    // cardTile is captured by value because the preview runs long after this function has
    // returned; a reference to the local would dangle by then. The lambda holds no state, so the
    // copy costs next to nothing.
    attachPreview(entries, u"AppPulse"_s, [cardTile](QWidget* stage) -> QWidget* { return new AppPulse(cardTile(stage)); });
    // The dash in the label is an em dash, and the comparison is exact, so a hyphen typed here
    // would not match the entry. The tile is made the same way as in the main preview, which
    // leaves the style as the one difference.
    attachVariantPreview(entries, u"AppPulse"_s, u"style: breathe — a gentle scale instead of a fade"_s,
                         [cardTile](QWidget* stage) -> QWidget* { return new AppPulse(cardTile(stage), AppPulseStyle::breathe); });
    // Uses the sample's size of 30 and leaves the look at its default. The banknotes glyph stands
    // where the sample names a terminal icon.
    attachPreview(entries, u"AppListeningOrb"_s, [](QWidget* stage) -> QWidget* {
        return new AppListeningOrb({.icon = MoneyGlyphs::banknotes(), .accent = colorScheme(stage).primary, .size = 30});
    });
    // The label must repeat the whole text of the entry's variant, the remark in parentheses
    // included.
    attachVariantPreview(entries, u"AppListeningOrb"_s, u"look: full — a screen of its own (the scanner, T1)"_s,
                         [](QWidget* stage) -> QWidget* {
                             // Drawn at 72, while the sample next to it says 112. The picture is
                             // therefore about two thirds of the size a reader gets from the
                             // copied code; the two numbers are separate and a change to one
                             // leaves the other as it was.
                             return new AppListeningOrb({.icon = MoneyGlyphs::banknotes(),
                                                         .accent = colorScheme(stage).primary,
                                                         .size = 72,
                                                         .look = AppListeningOrbLook::full});
                         });
    // Keeps the full look and the size of 72 from the variant above, so the resting orb can be
    // compared with the live one at equal size. The sample leaves the look and size to the reader.
    attachVariantPreview(entries, u"AppListeningOrb"_s, u"live: false — not listening, still, in a resting tint"_s,
                         [](QWidget* stage) -> QWidget* {
                             // Read once and used twice below, so that the accent and the resting
                             // tint are the same colour within one build.
                             const QColor warning = colors(stage).warning;
                             // With live set to false the orb would rest in grey by the entry's
                             // description; restingTint replaces that grey. The accent is passed
                             // as well, although the resting tint is what this variant is there to
                             // show.
                             return new AppListeningOrb({.icon = AppGlyphs::alertTriangle(),
                                                         .accent = warning,
                                                         .size = 72,
                                                         .look = AppListeningOrbLook::full,
                                                         .live = false,
                                                         .restingTint = warning});
                         });
    // The stage is used for the wording here, and no colour is passed: the tinting of the
    // animation is left to the widget.
    attachPreview(entries, u"AppFeedbackState"_s, [](QWidget* stage) -> QWidget* {
        // The padding of 16 on each side takes 32 of the fixed height of 190, which leaves 158 for
        // the animation and the message. A longer message or a larger padding needs a new height,
        // since the box does not grow. The asset path is the one the sample shows, so a renamed
        // asset has to be changed in the samples and in both previews.
        return feedbackBox(new AppFeedbackState({.message = bilingualText(stage, "Nothing here yet", "لا شيء هنا بعد"),
                                                 .lottie = u"assets/icons/motif/box_open.json"_s,
                                                 .padding = EdgeInsets::all(16)}),
                           190);
    });
    // Differs from the plain state in the error flag and the retry handler. As with the close
    // buttons, the empty lambda counts as a handler, so the optional retry link is asked for even
    // though a tap has no effect.
    attachVariantPreview(entries, u"AppFeedbackState"_s, u"isError + onRetry"_s, [](QWidget* stage) -> QWidget* {
        // The box is 20 taller than for the plain state, 210 against 190, with the same padding:
        // 178 remain for the content, which here includes the retry link.
        return feedbackBox(new AppFeedbackState({.message = bilingualText(stage, "Could not load orders", "تعذّر تحميل الطلبات"),
                                                 .lottie = u"assets/icons/motif/box_open.json"_s,
                                                 .isError = true,
                                                 .onRetry = [] {},
                                                 .padding = EdgeInsets::all(16)}),
                           210);
    });
    // Three banners, each showing one more ability: a plain error, a success with a trailing link,
    // and a collapsible warning. The warning's text is long on purpose of the demonstration,
    // because a message that fits on one line would have nothing to fold away. Its action is
    // passed as nullptr just to reach the collapsible argument behind it.
    attachPreview(entries, u"ZarvoBanner"_s, [](QWidget* stage) -> QWidget* {
        return previewColumn(
            {toneBanner(ZarvoBannerTone::error, bilingualText(stage, "Session already open on another device.", "الجلسة مفتوحة أصلًا على جهاز آخر.")),
             toneBanner(ZarvoBannerTone::success, bilingualText(stage, "Catalog synced successfully.", "تمت مزامنة الكتالوج بنجاح."),
                        new AppTextLink({.label = bilingualText(stage, "Undo", "تراجع"), .onTap = [] {}})),
             toneBanner(ZarvoBannerTone::warning,
                        bilingualText(stage,
                                      "The payment service rejected this device. Retry, or contact support and "
                                      "mention this code: app_unknown",
                                      "رفضت خدمة الدفع هذا الجهاز. أعد المحاولة، أو تواصل مع الدعم واذكر هذا الرمز: "
                                      "app_unknown"),
                        nullptr, true)});
    });
    // Built directly and not through toneBanner, which has no parameter for a title or an icon.
    // The label ends in a colon, and so does the one for the detail below; the colon is part of
    // the key.
    attachVariantPreview(entries, u"ZarvoBanner"_s, u"title:"_s, [](QWidget* stage) -> QWidget* {
        // The price goes in as the title and the words as the message, so the figure leads. The
        // icon is set explicitly and replaces the one the warning tone would choose.
        return noticeWidth(new ZarvoBanner({.message = bilingualText(stage, "Cash on delivery", "الدفع عند الاستلام"),
                                            .tone = ZarvoBannerTone::warning,
                                            .title = priceTitle(u"120.00"_s),
                                            .icon = MoneyGlyphs::banknotes(),
                                            .action = new AppTextLink({.label = bilingualText(stage, "Collect", "تحصيل"), .onTap = [] {}})}));
    });
    // The detail takes a single widget, so the two price rows are first gathered in a column. The
    // gap there is 4, where previewColumn would otherwise use 8.
    attachVariantPreview(entries, u"ZarvoBanner"_s, u"detail:"_s, [](QWidget* stage) -> QWidget* {
        // The title is the total of the rows: 999.00 in cash and 60.00 by card make 1059.00. All
        // three are fixed strings and nothing adds them up, so changing one row means changing the
        // title too, and the sample with the same figures.
        return noticeWidth(new ZarvoBanner(
            {.message = bilingualText(stage, "Paid · Yesterday 3:34 PM", "مدفوع · أمس 3:34 م"),
             .tone = ZarvoBannerTone::success,
             .title = priceTitle(u"1059.00"_s),
             .detail = previewColumn({new AppPriceRow(bilingualText(stage, "Cash", "نقدًا"), u"999.00"_s), new AppPriceRow(bilingualText(stage, "Card", "بطاقة"), u"60.00"_s)}, 4)}));
    });
    // The wrapper takes the message alone, as its tone is pinned. It is passed to noticeWidth here
    // because toneBanner builds the general banner and could not show the wrapper itself.
    attachPreview(entries, u"ZarvoErrorBanner"_s, [](QWidget* stage) -> QWidget* {
        return noticeWidth(new ZarvoErrorBanner(bilingualText(stage, "Enter the admin PIN to continue.", "أدخل رمز PIN الخاص بالمسؤول للمتابعة.")));
    });
    // One banner per tone, each naming its enumerator in full. The names stay in Latin letters in
    // the Arabic wording as well, because they are code a reader would type. Like the list of
    // flash statuses, this one is kept by hand and does not grow with the enum.
    attachPreview(entries, u"ZarvoBannerTone"_s, [](QWidget* stage) -> QWidget* {
        return previewColumn({toneBanner(ZarvoBannerTone::error, bilingualText(stage, "ZarvoBannerTone.error", "النغمة ZarvoBannerTone.error")),
                              toneBanner(ZarvoBannerTone::success, bilingualText(stage, "ZarvoBannerTone.success", "النغمة ZarvoBannerTone.success")),
                              toneBanner(ZarvoBannerTone::warning, bilingualText(stage, "ZarvoBannerTone.warning", "النغمة ZarvoBannerTone.warning")),
                              toneBanner(ZarvoBannerTone::info, bilingualText(stage, "ZarvoBannerTone.info", "النغمة ZarvoBannerTone.info"))});
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> feedbackInArabic()
{
    // Pairs of entry name and Arabic description, in the order of feedbackEntries and with one
    // pair for each of its 17 entries. The order helps when comparing the two lists; the name is
    // what ties a pair to its entry. Names, field names and code in backticks are left
    // untranslated inside the Arabic text. An edit to an English description is not carried over,
    // so its pair here has to be updated along with it.
    return {
        {u"AppFlashMessage"_s,
         u"بطاقة حالة مضمّنة: شريط تمييز عند البداية، وتعبئة مصبوغة، وعنوان مع متن اختياري، وزر إغلاق اختياري. خمس حالات وتخطيطان."_s},
        {u"AppFlash"_s,
         u"عارض طبقة عائمة لـ AppFlashMessage: الرسالة العابرة في التطبيق. ينزلق من الأعلى، ويُصرف تلقائيًا بعد `duration`، ويُغلق بعلامة ×. استخدمه بدل رسالة شريط حالة أو QMessageBox مجرد لكل ما هو عابر. `action` يضع الزر الواحد الذي يحسم الإشعار (طباعة، إعادة المحاولة) داخل البطاقة."_s},
        {u"AppFlashStatus"_s,
         u"تعداد: خطأ / تحذير / نجاح / معلومات / محايد. يقود لون التمييز والأيقونة الافتراضية للرسالة."_s},
        {u"AppFlashLayout"_s,
         u"تعداد: `inline` يضع الأيقونة بجانب العنوان (الافتراضي، مضغوط)؛ و`stacked` يضعها في الأعلى والنص تحتها (أرحب)."_s},
        {u"AppSpinner"_s,
         u"مؤشر التقدم الدائري في التطبيق: خط رفيع، وبالأساسي للعلامة افتراضيًا. استخدمه بدل QProgressBar خام في وضع الانشغال، لتبقى حالات التحميل متسقة."_s},
        {u"AppLinearBar"_s,
         u"شريط التقدم الخطي في التطبيق: رفيع، وبالأساسي للعلامة، وغير محدد افتراضيًا. استخدمه بدل QProgressBar خام، كما يحل `AppSpinner` محل الدائري. لا تمرر [value] من 0 إلى 1 إلا لتقدم حقيقي؛ والشريط المتدرج المعبأ هو GradientProgressBar. أعطِ [semanticsLabel] ما يجري («جارٍ التحديث») لا اسم العنصر، فذاك ما يقرؤه قارئ الشاشة. [minHeight] هو السماكة والارتفاع الذي يجب أن يحجزه المضيف، فالخانة التي تمنع الشريط من إزاحة المحتوى تقرأ القيمة نفسها."_s},
        {u"AppProgressRing"_s,
         u"حلقة «المنجز من المجموع» والعدد في وسطها: النظير الدائري لـ AppLinearBar، لرقم إنجاز يجب أن يُقرأ بنظرة بجانب عنوان قسم (2 من 3 طلبات فرعية سُلّمت). يأخذ العددين الصحيحين لا كسرًا، فلا تختلف التسمية والقوس؛ و[label] يتجاوز النص حين تعدّ الحلقة شيئًا لا تناسبه الصياغة الافتراضية. [completeColor] افتراضيه [color]، فلا يتغير لون الحلقة عند الاكتمال إلا إن طلبه المستدعي. [total] الصفري يرسم مسارًا فارغًا بدل القسمة على الصفر. يسمع قارئ الشاشة «2 من 3» بلغة التطبيق مرة واحدة (و[label] المخصص يُقرأ كما هو)؛ و[semanticsLabel] يقول ما يُعدّ («سُلّم 2 من 3»). حركة التعبئة تحترم تقليل الحركة."_s},
        {u"AppDotLoader"_s,
         u"ثلاث نقاط تضيء بالتناوب: انتظار غير محدد يتسع داخل كبسولة أو بجانب سطر نص، حيث يكون المؤشر أطول مما ينبغي. يثبت عند تقليل الحركة."_s},
        {u"AppPulse"_s,
         u"يبقي ابنه حيًّا بوضوح ما دام شيء قيد التنفيذ: تلاشٍ بطيء أو تكبير متنفّس. لف به AppIconTile أثناء انتظار جهاز دفع أو قارئ. ساكن عند تقليل الحركة، و`active: false` يسكّنه دون إزالة الابن."_s},
        {u"AppScrollMoreIndicator"_s,
         u"كبسولة «المزيد أدناه» عائمة فوق منتصف أسفل عرض التمرير، لصندوق ثابت الارتفاع قد يطول محتواه عنه. لا يأخذ مساحة في التخطيط، ويتلاشى أثناء التمرير ويعود بعد 400 ms من توقفه، ويختفي عند النهاية أو حين لا يفيض شيء. لمسه يمرر للأسفل نحو إطار عرض واحد. كبسولة سطح بحد رفيع ونص أساسي، فلا تنافس زرًا معبأ تحتها؛ وتحتها يتلاشى المحتوى إلى fadeColor (سطح البطاقة افتراضيًا) كي لا يجري النص تحتها. مرّر عرض التمرير ابنًا، ومتحكمه، وتسمية مبنية من موضعه. scrollMoreCount يعدّ الأسطر التي ما زالت بدايتها تحت الأسفل الظاهر («+3 عناصر أخرى»)؛ وscrollMoreVisible قاعدة الإظهار. لا يُحسب إلا تمرير العرض نفسه، فيقع جيدًا داخل صف بطاقات جانبي. تستخدمه بطاقات الطلبات الجديدة في لوحة المطبخ."_s},
        {u"AppListeningOrb"_s,
         u"جهاز يُنصت، لشاشة تنتظر عتادًا (جهاز دفع، قارئ ينتظر البطاقة). flat: قرص بحلقة واحدة تكبر، لبطاقة أو صف؛ وfull: قرص متدرج في حلقة موجية متقطعة تطفو وتنبض، لشاشة مستقلة. `popped` يعطي نبضة الالتقاط؛ و`live: false` يسكّنه رماديًّا (أو بـ `restingTint`). ساكن عند تقليل الحركة. ويرسم AppListeningBackdrop في الملف نفسه توهجات ناعمة خلف شاشة كهذه."_s},
        {u"AppFeedbackState"_s,
         u"حالة فراغ أو خطأ في المنتصف: رسم Lottie مصبوغ بالسمة، ورسالة، ورابط إعادة محاولة اختياري. `lottie` مسار أصل مطلوب (استخدم Assets.icons.* المولّدة). الحالة التي تملأ صفحة أو لوحًا أو قائمة تأخذ lottieHeight: AppFeedbackState.paneLottieSize، فتُقرأ الألواح المتجاورة بحجم واحد."_s},
        {u"AppSuccessSheet"_s,
         u"محتوى ورقة النجاح السفلية: رسم النجاح، وعنوان، ورسالة اختيارية، وإجراء أساسي واحد بعرض كامل. مرّره `child` لـ AppModal.sheet ليُقرأ كل تدفق نجاح بالطريقة نفسها."_s},
        {u"ZarvoBanner"_s,
         u"إشعار مضمّن مضغوط بنغمة (خطأ / نجاح / تحذير / معلومات)، وأيقونة بارزة، وإجراء اختياري عند النهاية. `title` يتقدم بالرقم الواحد الذي يدور حوله الإشعار؛ و`detail` يقع تحت الرسالة لتفصيل. أخف من AppFlashMessage، فاستخدمه داخل النماذج والبطاقات. اضبط [collapsible] على شاشة قصيرة: تُحصر الرسالة في سطر واحد خلف سهم وتنفتح باللمس، فلا يأخذ تحذير طويل المساحة التي يحتاجها المحتوى بجانبه."_s},
        {u"AppAlertPopover"_s,
         u"رمز تنبيه مصبوغ يفتح رسالته في فقاعة مثبّتة، مع إجراء اختياري وإغلاق. جواب الشريط لشاشة لا مكان فيها لواحد: يكلّف هدف لمس بدل صف. يُثبَّت على المشغّل وينقلب جانبه في الاتجاه من اليمين؛ والنقر خارجه يصرفه. ليس لشيء يجب أن يقرأه المستخدم قبل أن يعمل."_s},
        {u"ZarvoErrorBanner"_s,
         u"غلاف للتوافق مع القديم: ZarvoBanner مثبّت على نغمة الخطأ. فضّل ZarvoBanner مباشرة في الشيفرة الجديدة."_s},
        {u"ZarvoBannerTone"_s,
         u"تعداد: `error` (الافتراضي) أو `success` أو `warning` أو `info`. يختار تمييز الشريط وتعبئته وأيقونته البارزة الافتراضية."_s},
    };
}

} // namespace

// The one function of this file visible outside it. Each call assembles a fresh section and
// returns it by value, and nothing is kept between calls.
CatalogSection feedbackSection()
{
    // A local, changeable list, because the attach functions fill in previews on the entries in
    // place. It has to be complete before they run, as they search it by name and add no entries
    // of their own.
    std::vector<CatalogEntry> entries = feedbackEntries();
    // Must run while the entries are still here: the return statement below moves them away, and a
    // search after that could not be relied on to find anything.
    attachLoaderPreviews(entries);
    // The two attach calls touch different entries, so their order between themselves does not
    // matter. After both, four entries still have no preview: AppFlash, AppScrollMoreIndicator,
    // AppSuccessSheet and AppAlertPopover. They appear in the section with their text and code
    // alone.
    attachNoticePreviews(entries);
    return {
        .title = u"Feedback & Status"_s,
        .arabicTitle = u"التنبيهات والحالة"_s,
        .icon = CatalogIcons::bell(),
        .description = u"Status notices, toasts, spinners and empty / error states. Reach for these instead of a bare "
                       u"status-bar message or a stock QProgressBar."_s,
        .arabicDescription = u"إشعارات الحالة والرسائل العابرة ومؤشرات الانتظار وحالات الفراغ والخطأ. استخدمها بدل رسالة مجرّدة في شريط الحالة أو QProgressBar جاهز."_s,
        .entries = withArabicDescriptions(std::move(entries), feedbackInArabic()),
    };
}

} // namespace zarvo
