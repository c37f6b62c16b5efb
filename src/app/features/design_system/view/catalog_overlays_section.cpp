/*
 * Builds the catalog section for modals and dialogs, from the entry texts to the live demos. Two
 * functions list the entries as names, header paths, descriptions and sample code; overlaysSection
 * joins the lists, attachModalPreviews hangs demo widgets on the joined vector, and the Arabic
 * descriptions are paired in last. The steps are tied together by strings: an entry's name, and a
 * variant's label, must read the same wherever they are used. The samples are plain text that the
 * compiler does not check, while the demos call the real widgets. Some demos are drawn in place;
 * others show a launch button whose handler builds a fresh modal on each press.
 */
#include "features/design_system/view/catalog_demo_pieces.h"
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_header.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_spotlight.h"
#include "ui/widgets/buttons/app_button_styles.h"
#include "ui/widgets/calendar/app_date_picker_dialog.h"
#include "ui/widgets/calendar/app_time_picker_dialog.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/app_update_prompt.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/dialogs/progress_dialog/progress_dialog.h"
#include "ui/widgets/inputs/app_edit_modal.h"
#include "core/helpers/clock.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Six entries show this path: AppModal, ModalShape, ModalCloseStyle, ModalFrame, SideSheetRoute
// and SideSheetSide. Passing the constant around is cheap, because QString copies share one
// buffer. Code that runs during static initialisation in another source file must not call
// overlaysSection, since these constants may not be built yet at that point.
const QString kModal = u"ui/widgets/app_modal.h"_s;
// The dialog, its result type and its mode enum all list this path, so a move of that header is
// one edit here, plus the include above, instead of three.
const QString kDatePicker = u"ui/widgets/calendar/app_date_picker_dialog.h"_s;
// Two entries show this path: the time picker and AppPickerFrame, the frame that picker wears.
const QString kTimePicker = u"ui/widgets/calendar/app_time_picker_dialog.h"_s;
// Shared by AppUpgradeAlert, which decides when to ask, and AppUpdatePrompt, which it raises.
const QString kUpdatePrompt = u"ui/widgets/dialogs/app_update_prompt.h"_s;
// Shared by three entries. FloatingBottomSheetType is one of them, so it is listed under the
// progress dialog's header even though its text describes a sheet type of general use.
const QString kProgressDialog = u"ui/widgets/dialogs/progress_dialog/progress_dialog.h"_s;
// Our word for the paged-sheet presenter behind AppModal.paged*.
const QString kPagedTag = u"pagedsheet"_s;

// Builds the entry for the facade itself, the one with the most variants: eight, each a label and
// a sample. The labels double as keys. attachModalPreviews refers to five of them (dialog, sheet,
// sideSheet, adaptive and actionSheet), so rewording one here means rewording it there as well,
// the long dash included. The three paged variants are shown as code.
CatalogEntry appModal()
{
    // The arguments run name, header path, description, main sample, search tags, then variants.
    // The pieces of the description are joined by the compiler before the one closing _s applies,
    // so a piece that loses its trailing space glues two words together. Samples are raw strings:
    // line breaks and indentation reach the page as typed, which is why their lines start at the
    // left margin, and the first closing parenthesis followed directly by a double quote ends the
    // text.
    return catalogEntry(
        u"AppModal"_s, kModal,
        u"The project-wide modal facade — one entry point for every modal pattern. Each method pins the theme shape, "
        u"motion and RTL-safe defaults and opens on the nearest modal host rather than the window's root one, so nested "
        u"hosts still work. Every dialog wears one frame radius (`AppRadius.dialog`, 24dp) — there is no per-modal "
        u"override, so modals cannot drift apart visually. `AppModal.outlineBarrier` is the shared light barrier for "
        u"edit modals and forms. Content sits in the page palette (PageColorScope) by default, the same as a page; "
        u"pass `pageColorScope: false` to keep the raw theme. `dialog` and `adaptive` take an optional `width`, an "
        u"observable number: the dialog takes that width and animates to each new value while open, centred (for "
        u"example a tab that needs more room); left null, the dialog sizes to its content as before."_s,
        R"(const std::optional<bool> yes = co_await AppModal::dialog<bool>(this, new AppModalShell({
    .header = AppModalHeader::plain({.title = QStringLiteral("Delete order?"),
                                     .subtitle = QStringLiteral("This cannot be undone.")}),
    .content = new QWidget,
    .actions = {textButton(QStringLiteral("Cancel"), [](QWidget* w) { ModalRoute::of(w)->pop(false); }),
                filledButton(QStringLiteral("Delete"), [](QWidget* w) { ModalRoute::of(w)->pop(true); })},
}));)",
        {u"modal"_s, u"dialog"_s, u"animated width"_s, u"bottom sheet"_s, u"side sheet"_s, u"popup"_s, kPagedTag},
        {
            codeVariant(u"AppModal.dialog — centered, width-clamped"_s, R"(co_await AppModal::dialog<bool>(this, new AppModalShell({
    .header = AppModalHeader::accent({.title = QStringLiteral("Logout?")}),
    .content = content,
    .actions = actions,
}), {.barrierDismissible = true});)"),
            codeVariant(u"AppModal.sheet — bottom sheet, height-clamped"_s,
                        R"(AppModal::openSheet(this, printerList, {.title = QStringLiteral("Choose printer"), .headerDivider = true});)"),
            codeVariant(u"AppModal.sideSheet — edge-docked, RTL-aware"_s, R"(AppModal::openSideSheet(this, notificationList, {
    .side = SideSheetSide::end, // the right edge in left-to-right text, the left edge in right-to-left
    .widthFraction = 0.4,
    .semanticLabel = QStringLiteral("Notifications"),
    .title = QStringLiteral("Notifications"),
});)"),
            codeVariant(u"AppModal.adaptive — shape per layout"_s, R"(AppModal::openAdaptive(this, orderDetails, {
    .handheldShape = ModalShape::bottomSheet,
    .desktopShape = ModalShape::dialog,
    .title = QStringLiteral("Order details"),
});)"),
            codeVariant(u"AppModal.paged — multi-page flow"_s, R"(AppModal::paged<void>(this, [](QWidget* sheet) {
    return QList<ModalPage>{
        {.title = QStringLiteral("Step 1 of 2"), .body = stepOne,
         .stickyActionBar = filledButton(QStringLiteral("Next"), [sheet](QWidget*) { PagedModal::of(sheet)->showNext(); })},
        {.title = QStringLiteral("Step 2 of 2"), .body = stepTwo},
    };
}, ModalShape::dialog);)"),
            codeVariant(u"AppModal.pagedPage — a single paged-sheet page"_s, R"(AppModal::pagedPage<void>(this, [](QWidget* sheet) {
    return ProgressModalPage::build(sheet, QStringLiteral("Saving…"), cloudUploadIcon, /*isError*/ false, {});
}, ModalShape::adaptive, [](QWidget* context) {
    return FloatingBottomSheetType(deviceSizeWidth(context) / 1.5, /*isSmall*/ true);
});)"),
            codeVariant(u"AppModal.pagedRaw — escape hatch (top bar, sticky bar)"_s, R"(AppModal::openPagedRaw(this, [](QWidget* sheet) {
    return QList<ModalPage>{{
        .pageTitle = new KitLabel(QStringLiteral("Welcome"), textTheme(sheet).headlineSmall()),
        .topBarTitle = QStringLiteral("Welcome"),
        .topBarAlwaysVisible = true,
        .stickyActionBarGradient = true,
        .stickyActionBar = filledButton(QStringLiteral("Get started"), [](QWidget* w) { ModalRoute::of(w)->pop(); }),
        .body = welcomeBody,
    }};
});)"),
            codeVariant(u"AppModal.actionSheet — iOS-style choice menu"_s, R"(const std::optional<QString> choice = co_await AppModal::actionSheet<QString>(this, {
    .title = QStringLiteral("Order"),
    .actions = {{.label = QStringLiteral("Share"), .value = QStringLiteral("share")},
                {.label = QStringLiteral("Cancel order"), .value = QStringLiteral("cancel"), .destructive = true}},
});)"),
        });
}

// Lists the entries for the modal facade, its shapes, header, shell and side sheet. Eleven come
// from here, and overlaysSection puts them ahead of the dialog entries. A new entry also needs its
// row in overlaysInArabic under the same name, and a call in attachModalPreviews if it is to have
// a live demo.
std::vector<CatalogEntry> modalEntries()
{
    // The braces build the vector from an initializer list, whose elements are const, so each
    // entry is copied into the vector and not moved. CatalogEntry therefore has to stay copyable:
    // a move-only member would stop this return, and the one in dialogEntries, from compiling.
    return {
        catalogEntry(u"ModalBusyLock"_s, u"ui/widgets/modal_busy_lock.h"_s,
                     u"Locks a modal shut while it is processing: wrap the page content and pass the loading flag. While "
                     u"busy the route cannot close (barrier clicks and Escape are refused by the modal host) and the "
                     u"shared close controls render disabled via [isLocked]. Blocked attempts are inert — the working "
                     u"button's spinner is the explanation. Transparent when idle."_s,
                     R"(new ModalBusyLock({.busy = state.isSubmitting, .child = pageContent});)",
                     {u"modal"_s, u"busy"_s, u"loading"_s, u"dismiss"_s, u"lock"_s, u"pop"_s}),
        catalogEntry(u"AppSpotlight"_s, u"ui/widgets/app_spotlight.h"_s,
                     u"Lifts one widget out of the page for a focused task: the page blurs and dims behind it and the "
                     u"widget sits where it was, raised, at the same width (moved only to stay on screen, up or sideways "
                     u"— a card cut off at a scrolling row's edge comes fully into view — scrolling when taller). Pass "
                     u"the lifted widget's own context and a builder for its focused copy; pop the route from inside on "
                     u"Save / Discard. Taps on the blurred page and back do nothing unless `dismissible`, so a half-done "
                     u"edit cannot vanish. The kitchen card's in-place item edit uses it."_s,
                     R"(AppSpotlight::show(card, [](QWidget* spotlight) {
    return new EditingCard({.onDone = [spotlight] { ModalRoute::of(spotlight)->pop(); }});
});)",
                     {u"spotlight"_s, u"blur"_s, u"focus"_s, u"lift"_s, u"overlay"_s, u"edit"_s}),
        appModal(),
        catalogEntry(u"ModalShape"_s, kModal,
                     u"Enum — the visual shape a modal takes: adaptive, dialog, bottomSheet, sideSheet, alertDialog. "
                     u"`adaptive` resolves per `context.isCompactLayout`: bottom sheet on a handheld or compact window, "
                     u"side sheet otherwise."_s,
                     R"(AppModal::openAdaptive(this, body, {.handheldShape = ModalShape::bottomSheet, .desktopShape = ModalShape::sideSheet});)",
                     {u"enum"_s, u"shape"_s, u"adaptive"_s, u"responsive"_s, u"modal"_s}),
        catalogEntry(u"AppModalHeader"_s, u"ui/widgets/app_modal_header.h"_s,
                     u"The one modal header, worn by every modal surface — the AppModal frames (pass a `title` and you "
                     u"get this) and AppModalShell alike. One constructor per leading treatment: `.accent` (the brand "
                     u"bar, the frame look), `.icon` (gradient tile, `isWarning` for the error palette), `.plain` (title "
                     u"only), `.closeOnly` (just the ×) and `.custom` (any other widget). Then the title with an optional "
                     u"accented `titleHighlight` substring or `titleSuffix` span, an optional `subtitle`, a trailing "
                     u"`action`, and a close control in either `closeStyle`. Hosts pass this as one `header:` object and "
                     u"fill in their own `titleStyle`, `padding`, `leadingGap` and `divider` for whatever the call site "
                     u"left null."_s,
                     R"(AppModalHeader::accent({
    .title = QStringLiteral("Order"),
    .titleSuffix = TextSpan{QStringLiteral(" #1042"), colorScheme(this).primary},
    .onClose = [this] { ModalRoute::closeIfCurrent(this); },
    .divider = true,
});)",
                     {u"header"_s, u"title bar"_s, u"close"_s, u"modal"_s}),
        catalogEntry(u"ModalCloseStyle"_s, kModal,
                     u"Enum — how a modal header draws its close control. `boxed` is the AppModalShell default: a 34×34 "
                     u"rounded square outlined in a hairline. `glyph` is the bare 24dp cancel-circle the redesigned "
                     u"modals are drawn with — same 34×34 hit box, so switching never reflows the header row. "
                     u"`frameCircle` is what the `AppModal` frames themselves use: a 24dp outlined circle in a tool "
                     u"button, with a 44dp tap target and the platform close tooltip."_s,
                     R"(AppModalHeader::accent({.title = QStringLiteral("Rename Device"), .closeStyle = ModalCloseStyle::glyph});)",
                     {u"enum"_s, u"close"_s, u"dismiss"_s, u"header"_s, u"modal"_s}),
        catalogEntry(u"AppModalShell"_s, u"ui/widgets/app_modal_shell.h"_s,
                     u"Header + content + actions anatomy for modal bodies. Pass it as the `child` of any AppModal shape. "
                     u"The header is one object — `header: AppModalHeader.accent(...)` / `.icon(...)` / `.plain(...)` — "
                     u"or omit it for a bare content + actions body; the shell supplies its own type scale, padding, gap "
                     u"and divider for anything the header left unset. `frame` picks the metric set — `standard` by "
                     u"default, `ModalFrame.roomy` for the Figma inset. `stickyActions` pins the footer to the bottom "
                     u"edge, `actionsWrap` lets two or more buttons flow onto a second line, and `actionsStretch` gives "
                     u"every action an equal share of the row."_s,
                     R"(new AppModalShell({
    .header = AppModalHeader::icon({.icon = deleteIcon, .title = QStringLiteral("Delete order?"),
                                    .subtitle = QStringLiteral("This cannot be undone."), .isWarning = true}),
    .content = new KitLabel(QStringLiteral("Order #1042 will be removed.")),
    .actions = {textButton(QStringLiteral("Cancel"), [](QWidget*) {}),
                filledButton(QStringLiteral("Delete"), [](QWidget*) {})},
});)",
                     {u"shell"_s, u"modal body"_s, u"header"_s, u"actions"_s, u"footer"_s},
                     {codeVariant(u"stickyActions: true — footer pinned to the bottom"_s, R"(new AppModalShell({
    .header = AppModalHeader::plain({.title = QStringLiteral("Filters")}),
    .content = filterForm,
    .actions = {filledButton(QStringLiteral("Apply"), onApply)},
    .stickyActions = true,
});)")}),
        catalogEntry(u"ModalFrame"_s, kModal,
                     u"Enum — which metric set AppModalShell frames a modal with. `standard` (the default) is the "
                     u"long-standing 16dp inset with a 12dp header row. `roomy` is the Figma refresh: one 32dp "
                     u"`AppSpacing.modalPadding` inset all round, with `modalGap` of whitespace wherever a rule is "
                     u"switched off. `hosted` is for a shell that carries no header because the AppModal frame drew one "
                     u"itself — it insets to `AppModalHeader.framePadding` so the body lines up with that title. Opt in "
                     u"per modal, so adopting a frame never reflows the others."_s,
                     R"(new AppModalShell({.header = AppModalHeader::accent({.title = QStringLiteral("Rename Device")}),
                   .frame = ModalFrame::roomy, .content = form});

// The body only, under a title the frame drew:
AppModal::openDialog(this, new AppModalShell({.frame = ModalFrame::hosted, .content = credentials}),
                     {.title = QStringLiteral("Admin Credentials")});)",
                     {u"enum"_s, u"padding"_s, u"inset"_s, u"frame"_s, u"modal"_s, u"spacing"_s}),
        catalogEntry(u"AppModalPage"_s, u"ui/widgets/app_modal_page.h"_s,
                     u"A declarative description of one page in a paged flow (title, subtitle, content, actions). There "
                     u"is no built-in adapter: `AppModal.paged` takes the paged sheet's own pages, so the caller maps "
                     u"the description onto such a page plus an `AppModalShell` itself."_s,
                     R"(const AppModalPage page{
    .title = QStringLiteral("Location & device"),
    .subtitle = QStringLiteral("Confirm where this device lives."),
    .content = deviceInfo,
};
// Mapped onto a paged-sheet page by the caller:
AppModal::pagedPage<void>(this, [page](QWidget*) {
    return new AppModalShell({
        .header = AppModalHeader::plain({.title = page.title, .subtitle = page.subtitle}),
        .content = page.content,
        .scrollable = false,
        .fitContent = true,
    });
});)",
                     {u"page"_s, kPagedTag, u"flow"_s, u"multi-step"_s}),
        catalogEntry(u"SideSheetRoute"_s, kModal,
                     u"The modal host's side-sheet route behind `AppModal.sideSheet` — slides a panel in from the "
                     u"leading/trailing edge (RTL-aware). Push it directly only when you need the raw route; "
                     u"`heightFraction` + `borderRadius` + `margin` turn the drawer into a floating card. A docked drawer "
                     u"fills the full screen height and only its content stays inside the safe area."_s,
                     R"(AppModal::openSideSheet(this, detailsPanel, {
    .side = SideSheetSide::end,
    .widthFraction = 0.35,
    .heightFraction = 0.6,
    .borderRadius = 16,
    .margin = 16,
    .semanticLabel = QStringLiteral("Details"),
});)",
                     {u"route"_s, u"drawer"_s, u"panel"_s, u"side sheet"_s, u"popup"_s}),
        catalogEntry(u"SideSheetSide"_s, kModal,
                     u"Enum — `start` docks to the leading edge (left in LTR, right in RTL), `end` to the trailing edge. "
                     u"The slide direction flips with the text direction automatically."_s,
                     R"(AppModal::openSideSheet(this, body, {.side = SideSheetSide::start /* … */});)",
                     {u"enum"_s, u"rtl"_s, u"direction"_s, u"start"_s, u"end"_s},
                     {
                         codeVariant(u"SideSheetSide.start"_s, R"(AppModal::openSideSheet(this, body, {.side = SideSheetSide::start});)"),
                         codeVariant(u"SideSheetSide.end"_s, R"(AppModal::openSideSheet(this, body, {.side = SideSheetSide::end});)"),
                     }),
    };
}

// Lists the ready-made dialogs: date and time pickers, update prompt, confirmation, edit modal,
// file preview and progress modals, fourteen entries in all. Each of the eight variants given here
// has a live demo attached by its exact label in attachModalPreviews, so a label is not free text
// that can be reworded in this place alone.
std::vector<CatalogEntry> dialogEntries()
{
    // Types that only travel with a dialog, such as DatePickerResult and AppDateMode, get entries
    // of their own next to it, so a search for the type name finds them directly. They have no
    // demo; the picker's own demos show them at work. The order written here is the order in which
    // overlaysSection appends the entries.
    return {
        catalogEntry(u"AppDatePickerDialog"_s, kDatePicker,
                     u"Themed calendar dialog (over the kit's own month grid) for a single date or a range. Tap the month "
                     u"title for a year grid. Pops a DatePickerResult, or null when dismissed."_s,
                     R"(const std::optional<DatePickerResult> picked = co_await AppModal::dialog<DatePickerResult>(this,
    new AppDatePickerDialog({.mode = AppDateMode::range, .start = current.start, .end = current.end}));)",
                     {u"calendar"_s, u"date"_s, u"range"_s, u"picker"_s, u"dialog"_s},
                     {
                         codeVariant(u"mode: AppDateMode.range"_s, R"(new AppDatePickerDialog({.mode = AppDateMode::range});)"),
                         codeVariant(u"compact: true — inside a bottom sheet"_s,
                                     R"(co_await AppModal::sheet<DatePickerResult>(this, new AppDatePickerDialog({.compact = true}));)"),
                     }),
        catalogEntry(u"DatePickerResult"_s, kDatePicker,
                     u"What AppDatePickerDialog pops — `start` and `end`, both nullable. In single mode only `start` is "
                     u"set; clearing the selection pops both as null."_s,
                     R"(if (picked) {
    const std::optional<QDate> from = picked->start;
    const std::optional<QDate> to = picked->end; // none in single mode
})",
                     {u"result"_s, u"date"_s, u"range"_s, u"model"_s}),
        catalogEntry(u"AppDateMode"_s, kDatePicker,
                     u"Enum — `single` (one day, default) or `range` (start + end with the range pills shown above the "
                     u"calendar)."_s,
                     R"(new AppDatePickerDialog({.mode = AppDateMode::range});)",
                     {u"enum"_s, u"date"_s, u"single"_s, u"range"_s}),
        catalogEntry(u"AppTimePickerDialog"_s, kTimePicker,
                     u"A time of day on a 24-hour wheel, in AppPickerFrame: a title row and close button, content for a "
                     u"bottom sheet when compact, a centred card otherwise. It pops the chosen QTime on Confirm, or "
                     u"null when dismissed or closed."_s,
                     R"(const std::optional<QTime> time = co_await AppModal::dialog<QTime>(this,
    new AppTimePickerDialog({.initial = QTime(9, 30)}));)",
                     {u"time"_s, u"hour"_s, u"minute"_s, u"clock"_s, u"picker"_s, u"dialog"_s}),
        catalogEntry(u"AppPickerFrame"_s, kTimePicker,
                     u"The frame for a house picker (AppTimePickerDialog wears it): a title with a round close button "
                     u"over the picker; content for a bottom sheet when compact (the sheet gives the surface), a "
                     u"floating card `width` wide otherwise. Close pops null. A new picker wears it too, so a flow of "
                     u"pickers reads as one control instead of each drawing its own card."_s,
                     R"(new AppPickerFrame(loc(this).select_time(), wheel, compact, /*width*/ 320);)",
                     {u"picker"_s, u"frame"_s, u"card"_s, u"dialog"_s, u"close"_s, u"sheet"_s}),
        catalogEntry(u"AppUpgradeAlert"_s, kUpdatePrompt,
                     u"Store-version prompt wrapper, mounted once in the application shell above the router. Android / "
                     u"iOS only — a no-op on desktop and web (desktop updates run through LaunchUpdateHelper). Both the "
                     u"launch check and checkForUpdate open AppUpdatePrompt."_s,
                     R"(// Once, above the router:
new AppUpgradeAlert({.enabled = !isAuthRoute, .child = routedPage});

// A manual trigger, such as a settings action:
AppUpgradeAlert::checkForUpdate(this);)",
                     {u"update"_s, u"upgrade"_s, u"store"_s, u"version"_s, u"alert"_s}),
        catalogEntry(u"AppUpdatePrompt"_s, kUpdatePrompt,
                     u"The store-update prompt — the app icon with an update badge, installed → store version, Later / "
                     u"Update now. A dialog at every width, on the fixed Zarvo brand rather than the tenant's. "
                     u"`mandatory` drops Later and tap-outside and stays up after the store opens. AppUpgradeAlert "
                     u"raises it; open it yourself only to preview."_s,
                     R"(showAppUpdatePrompt(this, {
    .installedVersion = QStringLiteral("1.2.5"),
    .storeVersion = QStringLiteral("1.3.0"),
    .mandatory = upgrader.isBlocked(),
    .onUpdate = [this] { openStore(); },
});)",
                     {u"update"_s, u"upgrade"_s, u"store"_s, u"version"_s, u"prompt"_s}),
        catalogEntry(u"AppConfirmModal"_s, u"ui/widgets/dialogs/app_confirm_modal.h"_s,
                     u"Illustrated confirmation — a 120dp doodle recoloured to the brand, a centred title and one line "
                     u"of copy, then a Cancel / confirm pair. Open it with `showAppConfirmModal` (sheet on compact, "
                     u"dialog on desktop): it resolves `true` on confirm, `false` on cancel and `null` on tap-outside, "
                     u"so treat anything but `true` as \"no\". Pass `isDestructive` for the error palette."_s,
                     R"(const std::optional<bool> ok = co_await showAppConfirmModal(this, {
    .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
    .title = loc(this).settings_rotate_key_title(),
    .message = loc(this).settings_rotate_key_desc(),
    .confirmLabel = loc(this).settings_rotate_key_confirm(),
});
if (ok == true) {
    rotateKey();
})",
                     {u"confirm"_s, u"prompt"_s, u"are you sure"_s, u"doodle"_s, u"lottie"_s, u"destructive"_s},
                     {codeVariant(u"isDestructive: true — error palette"_s, R"(co_await showAppConfirmModal(this, {
    .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"),
    .title = QStringLiteral("Unbind this device?"),
    .message = QStringLiteral("The device loses its location binding."),
    .confirmLabel = QStringLiteral("Unbind"),
    .isDestructive = true,
});)")}),
        catalogEntry(u"AppEditModal"_s, u"ui/widgets/inputs/app_edit_modal.h"_s,
                     u"One modal for editing a single field — pick the field with the named constructor: `.text` (an "
                     u"input and Send), `.date` (the calendar of AppDatePickerDialog, `embedded`, and Send) or "
                     u"`.options` (rows that save on tap; tapping the current one just closes — `load:` fetches the rows "
                     u"once on open, `search:` asks a server per submitted query, a page at a time), or `.decide` for "
                     u"two answers that both act (approve / reject: each spins on its own button, resolving `true` / "
                     u"`false`). The frame draws the title. `onSave` completes null once saved (the modal closes) or "
                     u"with the message to show in a banner in place; while it runs it spins and blocks the barrier and "
                     u"back. `.text(requireChange: true)` keeps Send off until the text differs from the initial one. "
                     u"Dialog on two-pane, bottom sheet on compact."_s,
                     R"(AppEditModal::text(this, {
    .title = loc(this).description(),
    .initial = task.description.value_or(QString()),
    .onSave = [this](const QString& text) -> QCoro::Task<std::optional<QString>> {
        co_return co_await saveDescription(text); // none: saved
    },
});)",
                     {u"edit"_s, u"field"_s, u"save"_s, u"update"_s, u"modal"_s, u"form"_s, u"options"_s, u"pick"_s},
                     {
                         codeVariant(u".date — the shared calendar inside the frame, then Send"_s, R"(AppEditModal::date(this, {
    .title = loc(this).due_date(),
    .initial = task.dueDate,
    .firstDay = QDate::currentDate(),
    .onSave = [this](QDate date) { return saveDueDate(date); },
});)"),
                         codeVariant(u".options — rows that save on tap, with colour dots"_s, R"(AppEditModal::options<QString>(this, {
    .title = loc(this).priority(),
    .options = priorityOptions(), // AppEditOption{value, label, color} per priority
    .selected = task.priority,
    .onSave = [this](const QString& priority) { return savePriority(priority); },
});)"),
                         codeVariant(u".options(search:) — a server search, a page at a time"_s, R"(AppEditModal::options<int>(this, {
    .title = loc(this).assigned_to(),
    .selected = ticket.responsibleUserId,
    .search = AppEditSearch<int>{.fetch = [repo](const QString& query, int page) -> QCoro::Task<AppEditPage<int>> {
        co_return co_await repo->searchEmployees(query, page);
    }},
    .onSave = [this](int userId) { return reassign(userId); },
});)"),
                         codeVariant(u".decide — two answers that both act, each spinning alone"_s, R"(// Resolves true, false, or none when dismissed.
AppEditModal::decide(this, {
    .title = loc(this).approval_action(),
    .body = task.name,
    .no = {.label = loc(this).reject(), .destructive = true, .onSave = [this] { return sendApproval(false); }},
    .yes = {.label = loc(this).approve(), .onSave = [this] { return sendApproval(true); }},
});)"),
                     }),
        catalogEntry(u"AppFilePreview"_s, u"ui/widgets/dialogs/app_file_preview.h"_s,
                     u"The file previewer: a PDF with page navigation, an image you can pinch and pan, selectable plain "
                     u"text, or an offer to open the file in another app. Call `showAppFilePreview(context, url:, name:, "
                     u"mime:)` — it wraps the body in `AppModal.adaptive` (dialog on desktop, sheet on compact) and draws "
                     u"no close button of its own. [mime] is a HINT, not a requirement: a real type (`application/pdf`) "
                     u"or a bare extension (`pdf`) both work, and null reads the type off the name. Routing is the pure, "
                     u"public `appFilePreviewKindFor(name, mime)`, built on the same `file_types` predicates "
                     u"`AppFileTile` picks its glyph with — so a row drawn as an image cannot open in a PDF viewer. "
                     u"Nothing is written to disk: the viewers stream and cache their own bytes. This replaced two forks "
                     u"that disagreed about whether a PDF renders in-app or launches the OS viewer."_s,
                     R"(showAppFilePreview(this, {.url = file.url, .name = file.name, .mime = QFileInfo(file.name).suffix()});)",
                     {u"preview"_s, u"file"_s, u"pdf"_s, u"image"_s, u"viewer"_s, u"attachment"_s, u"modal"_s}),
        catalogEntry(u"FloatingSideSheetType"_s, u"ui/widgets/inputs/floating_side_sheet.h"_s,
                     u"A custom modal type of the paged sheet for a floating, anchored panel — fades and scales out of "
                     u"`scaleAlignment` (pass bottomLeft in RTL). Positional args are (width, height, "
                     u"offset-from-bottom-end, legacy tween offset). Used by the settings and chat popovers."_s,
                     R"(AppModal::pagedPage<void>(this, settingsMenuPage, ModalShape::adaptive, [](QWidget* context) {
    return FloatingSideSheetType(320, 360, QPointF(340, 380),
                                 QPointF(0.4, -1), // the legacy tween offset: nothing reads it
                                 {.borderRadius = 20,
                                  .scaleAlignment = isAr(context) ? Qt::AlignBottom | Qt::AlignLeft
                                                                  : Qt::AlignBottom | Qt::AlignRight});
});)",
                     {kPagedTag, u"popover"_s, u"anchored"_s, u"dropdown"_s, u"floating"_s}),
        catalogEntry(u"ProgressDialog"_s, kProgressDialog,
                     u"Legacy status / loading modals (marked \"to be deprecated\" in source). `show` floats an icon + "
                     u"message card; `showLoading` opens a non-dismissible ink-drop spinner you must pop yourself. Prefer "
                     u"AppFlash for status and AppSpinner for inline loading."_s,
                     R"(ProgressDialog::show(this, QStringLiteral("Order sent"), AppGlyphs::checkCircle(), /*isError*/ false);)",
                     {u"progress"_s, u"loading"_s, u"legacy"_s, u"deprecated"_s, u"modal"_s},
                     {codeVariant(u"showLoading — blocking spinner (pop it yourself)"_s, R"(const QPointer<ModalRoute> loader = ProgressDialog::showLoading(this);
co_await work;
// Close it by its own handle: one already gone is left alone, and
// nothing else that is open on top is touched.
if (loader) {
    loader->close();
})")}),
        catalogEntry(u"ProgressModalPage"_s, kProgressDialog,
                     u"Builds the paged-sheet page that `ProgressDialog` shows — a centered icon + message, tinted "
                     u"primary or error. All five args are positional: (context, message, icon, isError, callBackFunc)."_s,
                     R"(AppModal::pagedPage<void>(this, [](QWidget* sheet) {
    return ProgressModalPage::build(sheet, QStringLiteral("Saving…"), cloudUploadIcon, /*isError*/ false, {});
});)",
                     {kPagedTag, u"page"_s, u"progress"_s, u"status"_s, u"builder"_s}),
        catalogEntry(u"FloatingBottomSheetType"_s, kProgressDialog,
                     u"A custom modal type of the paged sheet for a centered floating card with a fade transition. "
                     u"`isSmall: true` pins the width to the value you pass; otherwise it widens to at least 700. Height "
                     u"is capped at 80% of the screen."_s,
                     R"(AppModal::pagedPage<void>(this, page, ModalShape::adaptive, [](QWidget* context) {
    return FloatingBottomSheetType(deviceSizeWidth(context) / 1.5, /*isSmall*/ true);
});)",
                     {kPagedTag, u"modal type"_s, u"floating"_s, u"centered"_s, u"width"_s}),
    };
}

// The placeholder inset by 16, as the sheet demos hold it.
QWidget* insetContent(const QWidget* context, int height)
{
    // Created without a parent, so nothing deletes it until it is handed on. The callers pass it
    // straight to an AppModal open call; a caller that kept it back would have to delete it or
    // give it a parent.
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    // Set on all four sides because a layout's default margins come from the active Qt style and
    // would differ between platforms.
    column->setContentsMargins(16, 16, 16, 16);
    // Adding the widget to the layout also makes it a child of host, so the placeholder is deleted
    // together with host and needs no owner of its own.
    column->addWidget(demoContent(context, height));
    return host;
}

// Builds the sample delete confirmation for two users: openDialogDemo, where the buttons really
// close the dialog, and the AppModalShell preview, where they do nothing. The buttons come in from
// outside so that each caller decides what a tap does, while title, icon, warning look and text
// stay the same in both. Cancel is placed first and the destructive action last.
AppModalShell* deleteOrderShell(QWidget* context, AppActionButton* cancel, AppActionButton* remove)
{
    // Designated initialisers must follow the order in which the struct declares its fields, here
    // and in every other options literal in the file. Moving a line, or adding a field out of
    // turn, is a compile error and not a change of layout. The language of the texts is picked
    // once, when the shell is built, from the context passed in.
    return new AppModalShell({.header = AppModalHeaderOptions{.title = bilingualText(context, "Delete order?", "حذف الطلب؟"),
                                                              .leading = ModalHeaderLeading::icon,
                                                              .icon = AppGlyphs::trash(),
                                                              .isWarning = true,
                                                              .subtitle = bilingualText(context, "This cannot be undone.", "لا يمكن التراجع عن هذا."),
                                                              .closeStyle = ModalCloseStyle::boxed,
                                                              .onClose = [] {}},
                              .content = demoContent(context, 90),
                              .actions = {cancel, remove}});
}

// Opens the live version of the delete confirmation. The shell needs its buttons when it is
// constructed, while the buttons need the shell in order to close it. The circle is broken by
// creating the buttons without a tap handler, building the shell around them, and wiring the
// handlers afterwards. Swapping these steps leaves a handler with nothing to point at.
void openDialogDemo(QWidget* context)
{
    auto* cancel = new AppActionButton({.label = bilingualText(context, "Cancel", "إلغاء"), .primary = false});
    auto* remove = new AppActionButton({.label = bilingualText(context, "Delete", "حذف"), .primary = true});
    auto* shell = deleteOrderShell(context, cancel, remove);
    // The tap handlers are stored in the buttons, and the buttons sit inside the shell. A QPointer
    // turns null by itself when the shell is destroyed, so a handler that runs late finds null
    // instead of a dangling address. It also does not own the shell, so no ownership cycle arises.
    const QPointer<AppModalShell> inside(shell);
    // Closing takes a widget inside the modal, not the widget that opened it, together with the
    // result to hand back. Cancel reports false, Delete reports true, the same pair of answers as
    // in the entry's sample code.
    cancel->setOnTap([inside] { if (inside) { AppModal::close(inside.data(), false); } });
    remove->setOnTap([inside] { if (inside) { AppModal::close(inside.data(), true); } });
    // Comes last so that both handlers are in place before the first tap can arrive. Up to this
    // call the shell has no parent set here. The answer is not read, since the demo has no order
    // to delete.
    AppModal::openDialog(context, shell);
}

// Opens a bottom sheet whose title and divider are passed as options, so the content is just the
// inset placeholder with no header of its own. Options left alone keep the defaults of
// SheetOptions.
void openSheetDemo(QWidget* context)
{
    SheetOptions options;
    options.title = bilingualText(context, "Choose printer", "اختر الطابعة");
    options.headerDivider = true;
    AppModal::openSheet(context, insetContent(context, 90), options);
}

// Opens a side sheet around the same placeholder as the bottom sheet demo. A new widget is made on
// each press, because a widget can sit in one parent at a time and the previous one went to the
// previous modal.
void openSideSheetDemo(QWidget* context)
{
    SideSheetOptions options;
    // The end side follows the text direction: the right edge in an English layout, the left edge
    // in an Arabic one. A fixed left or right would be wrong in one of the two languages.
    options.side = SideSheetSide::end;
    // The semantic label names the panel for assistive technology and is separate from the visible
    // title set on the next line. Here the two differ on purpose of the demo: one says what the
    // panel is, the other what it would hold.
    options.semanticLabel = bilingualText(context, "Demo side sheet", "ورقة جانبية تجريبية");
    options.title = bilingualText(context, "Notifications", "الإشعارات");
    AppModal::openSideSheet(context, insetContent(context, 90), options);
}

// Every save of the edit-modal demos: a second, then saved (the modal
// closes).
QCoro::Task<SaveOutcome> simulatedSave()
{
    // The wait is a coroutine suspension, so the event loop keeps running and the modal can
    // animate its spinner during the second. A blocking sleep would freeze the window instead. The
    // time comes from clock(), the same source the date demo reads, and not from a timer of its
    // own. The empty result that follows means saved; a message in its place would be shown in the
    // modal and keep it open.
    co_await clock().sleep(std::chrono::seconds(1));
    co_return std::nullopt;
}

// The searched options' server: 600 ms a page, eight rows a page labelled
// with the query and the value, three pages in all.
QCoro::Task<AppEditPage<int>> simulatedSearch(QString query, int page)
{
    // The query and the page number are taken by value, so the coroutine keeps its own copies
    // while it is suspended here. With a reference parameter, the caller's string could be gone by
    // the time the labels below are built.
    co_await clock().sleep(std::chrono::milliseconds(600));
    AppEditPage<int> found;
    // Pages count from one. Page 1 yields the values 1 to 8, page 2 yields (2 - 1) * 8 + 1 = 9 to
    // 16, and page 3 yields 17 to 24. For the query "stock", page 2 therefore begins with the row
    // "stock 9". The values never repeat across these pages, so each row can be told apart when it
    // is selected.
    for (int value = (page - 1) * 8 + 1; value <= page * 8; ++value) {
        found.items.append({.value = value, .label = query + u' ' + QString::number(value)});
    }
    found.hasMore = page < 3;
    co_return found;
}

// Attaches the live demos to the finished list, changing the entries in place. Each call names its
// entry, and for a variant also the label, exactly as the list functions spell them. The callbacks
// are stored and run later, after this function has returned, so they capture by value or not at
// all; a capture by reference to a local here would dangle. Demos shown in place take language and
// theme from the stage, while launched ones read them from the context given to the press handler.
void attachModalPreviews(std::vector<CatalogEntry>& entries)
{
    // The main demo of the edit modal opens the text field, and the four variants below cover the
    // other field kinds. The inner callback gets the edited text but ignores it, since every save
    // in these demos succeeds after the same simulated delay. The starting text is in the page's
    // language, so the Arabic page shows right-to-left editing.
    attachPreview(entries, u"AppEditModal"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open AppEditModal.text", "افتح AppEditModal.text", [](QWidget* context) {
            AppEditModal::openText(context, bilingualText(context, "Description", "الوصف"),
                                   bilingualText(context, "Review the stock count before Friday.", "راجع جرد المخزون قبل الجمعة."),
                                   [](QString) { return simulatedSave(); });
        });
    });
    // The label is compared with text, not with a constant shared by both places, so it has to
    // repeat the one in dialogEntries character for character.
    attachVariantPreview(entries, u"AppEditModal"_s, u".date — the shared calendar inside the frame, then Send"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open AppEditModal.date", "افتح AppEditModal.date", [](QWidget* context) {
            // Read when the button is pressed, not when the preview is built. A catalog page left
            // open overnight would otherwise offer yesterday as the current day.
            const QDateTime pressed = clock().now();
            // 259200 seconds are 3 * 86400, so the date offered first lies three days after the
            // press: pressed on the 10th, it is the 13th. Both this date and the press time passed
            // after it come from the single reading above, so midnight cannot fall between them.
            // addSecs counts elapsed seconds, so the local hour may move by one across a
            // daylight-saving change, which is harmless for choosing a day.
            AppEditModal::openDate(context, bilingualText(context, "Due date", "تاريخ الاستحقاق"), pressed.addSecs(259200),
                                   pressed, [](QDateTime) { return simulatedSave(); });
        });
    });
    attachVariantPreview(entries, u"AppEditModal"_s, u".options — rows that save on tap, with colour dots"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open AppEditModal.options", "افتح AppEditModal.options", [](QWidget* context) {
            // Taken at the press, so the dots use the colours of the theme in force when the modal
            // opens. The tones are copied, and the option list built below takes its three
            // foreground colours from that copy.
            const AppStatusTones tones = colors(context).tones;
            // erase ties the selected value, the save callback and the option values to one type
            // and gives openOptions a form without that type. This is how the same call serves
            // strings here and integers in the search demo below. The selected value must equal
            // the value of one of the options, not its label: "normal" stays the same in both
            // languages, while the label is translated.
            AppEditModal::openOptions(
                context, bilingualText(context, "Priority", "الأولوية"),
                AppEditModal::erase<QString>(u"normal"_s, [](QString) { return simulatedSave(); },
                                             {{.value = u"high"_s, .label = bilingualText(context, "High", "عالية"), .color = tones.danger.foreground},
                                              {.value = u"normal"_s, .label = bilingualText(context, "Normal", "عادية"), .color = tones.warning.foreground},
                                              {.value = u"low"_s, .label = bilingualText(context, "Low", "منخفضة"), .color = tones.success.foreground}}));
        });
    });
    attachVariantPreview(entries, u"AppEditModal"_s, u".options(search:) — a server search, a page at a time"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open AppEditModal.options(search:)", "افتح AppEditModal.options(search:)", [](QWidget* context) {
            // The empty braces stand where the priority demo lists its options: the rows come from
            // the search instead. The arguments between them and the search are written out
            // because they are positional and the search is last. The preselected value 2 falls
            // within the first page, whose values are 1 to 8. simulatedSearch is handed over as a
            // plain function and is called with the query and the page number.
            AppEditModal::openOptions(context, bilingualText(context, "Assigned to", "مُسنَد إلى"),
                                      AppEditModal::erase<int>(2, [](int) { return simulatedSave(); }, {}, false, {},
                                                               AppEditSearch<int>{.fetch = simulatedSearch}));
        });
    });
    // Shows a modal with two answers that both do work, each with a save of its own. Because
    // simulatedSave takes a second to finish, there is time to see the spinner on the button that
    // was pressed.
    attachVariantPreview(entries, u"AppEditModal"_s, u".decide — two answers that both act, each spinning alone"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open AppEditModal.decide", "افتح AppEditModal.decide", [](QWidget* context) {
            // Created inside the press handler, because the modal takes the label into its own
            // widget tree. A label made once with the preview could not be used for a second
            // opening.
            auto* body = new KitLabel(bilingualText(context, "Approve the stock count for Riyadh?", "اعتماد جرد المخزون للرياض؟"),
                                      TextRole::bodyMedium);
            // The two answers are told apart by position: the refusing one comes first and the
            // agreeing one second. Both save through the same function, passed without a call, so
            // that each press starts a new task. Only the refusal carries the destructive look.
            AppEditModal::openDecide(context, bilingualText(context, "Approval", "الاعتماد"), body,
                                     {.label = bilingualText(context, "Reject", "رفض"), .onSave = simulatedSave, .destructive = true},
                                     {.label = bilingualText(context, "Approve", "اعتماد"), .onSave = simulatedSave});
        });
    });
    // The lock draws nothing itself, so the stage holds an explanatory notice instead of a demo.
    // The text is chosen from the stage right away, since no button press comes in between.
    attachPreview(entries, u"ModalBusyLock"_s, [](QWidget* stage) -> QWidget* {
        return noticeWidth(new AppFlashMessage({.status = AppFlashStatus::info,
                                    .title = bilingualText(stage, "Behavioural widget — no visual of its own", "عنصر سلوكي بلا مظهر خاص به"),
                                    .message = bilingualText(stage, "See the close-session PIN page for a live wiring.", "انظر صفحة رمز إغلاق الجلسة لترى توصيله الحي.")}));
    });
    // One builder serves both the entry's main preview and its first variant, which show the same
    // dialog. It captures nothing, so the copies stored for the two places are independent of each
    // other and of this function.
    const auto dialogLaunch = [](QWidget* stage) { return demoLaunch(stage, "Open dialog", "فتح الحوار", openDialogDemo); };
    attachPreview(entries, u"AppModal"_s, dialogLaunch);
    attachVariantPreview(entries, u"AppModal"_s, u"AppModal.dialog — centered, width-clamped"_s, dialogLaunch);
    // openSheetDemo already has the shape of a press handler, one widget in and nothing out, so it
    // is passed by name without a wrapping lambda. The dialog and side sheet demos do the same.
    attachVariantPreview(entries, u"AppModal"_s, u"AppModal.sheet — bottom sheet, height-clamped"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open bottom sheet", "فتح الورقة السفلية", openSheetDemo);
    });
    attachVariantPreview(entries, u"AppModal"_s, u"AppModal.sideSheet — edge-docked, RTL-aware"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open side sheet", "فتح الورقة الجانبية", openSideSheetDemo);
    });
    // Draws the shell directly on the page so its layout can be seen without opening anything.
    // There is no modal around it, so the buttons receive empty handlers and not the closing ones
    // of openDialogDemo.
    attachPreview(entries, u"AppModalShell"_s, [](QWidget* stage) -> QWidget* {
        auto* cancel = new AppActionButton({.label = bilingualText(stage, "Cancel", "إلغاء"), .onTap = [] {}, .primary = false});
        auto* remove = new AppActionButton({.label = bilingualText(stage, "Delete", "حذف"), .onTap = [] {}, .primary = true});
        // The shell is framed first and made inert last. The order matters because the inert layer
        // has to wrap the frame and the buttons within it, and the minimum width has to be set on
        // the frame and not on the layer around it.
        QWidget* framed = demoFramed(deleteOrderShell(stage, cancel, remove), 240);
        framed->setMinimumWidth(320); // as wide as a dialog would hold it on a phone
        return inertLayer(framed);
    });
    // Lifts the very button that was pressed, so the visitor can see the page recede behind it.
    // The button is both the launcher and the anchor, which is why demoLaunch, which builds a
    // button of its own, is not used here.
    attachPreview(entries, u"AppSpotlight"_s, [](QWidget* stage) -> QWidget* {
        auto* lift = new AppActionButton({.label = bilingualText(stage, "Lift this button", "ارفع هذا الزر"),
                                          .style = AppButtonStyles::primaryOf()});
        // The handler is stored in the button it refers to. It keeps a guarded pointer, which
        // neither owns the button nor survives it as a stale address, and the handler checks it
        // before use.
        const QPointer<AppActionButton> anchor(lift);
        lift->setOnTap([anchor] {
            if (!anchor) {
                return;
            }
            // The focused copy is a new button for each press, with another style than the lifted
            // one so the two can be told apart. Its text is read from the anchor at that moment,
            // so a change of language after the preview was built is picked up.
            auto* done = new AppActionButton({.label = bilingualText(anchor, "Done", "تم"), .style = AppButtonStyles::secondaryOf()});
            const QPointer<AppActionButton> inside(done);
            // The Done button closes the spotlight by passing itself, as a widget inside it.
            // dismiss is used in place of close because there is no answer to return. It is the
            // one way out that this demo wires up.
            done->setOnTap([inside] {
                if (inside) {
                    AppModal::dismiss(inside.data());
                }
            });
            // The first argument marks the place on the page, the second is what appears raised
            // over it. Both have their handlers by now, so the copy works from the first moment it
            // is visible.
            AppSpotlight::open(anchor, done);
        });
        return previewRow({lift});
    });
    attachVariantPreview(entries, u"AppModal"_s, u"AppModal.adaptive — shape per layout"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open adaptive modal", "افتح النافذة المتكيفة", [](QWidget* context) {
            AdaptiveModalOptions options;
            // Only the desktop shape is chosen here; the shape on a handheld keeps the default of
            // AdaptiveModalOptions. To see both, the demo has to be opened once in a wide and once
            // in a compact window.
            options.desktop = ModalShape::dialog;
            options.title = bilingualText(context, "Order details", "تفاصيل الطلب");
            AppModal::openAdaptive(context, insetContent(context, 90), options);
        });
    });
    attachVariantPreview(entries, u"AppModal"_s, u"AppModal.actionSheet — iOS-style choice menu"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open action sheet", "افتح قائمة الإجراءات", [](QWidget* context) {
            // The values are internal keys and stay in English, while the labels follow the page's
            // language. The value "cancel" belongs to cancelling the order, an ordinary choice
            // marked destructive; leaving the sheet without choosing is the separate cancel action
            // labelled Dismiss, which has no value set. The choice made is not read by the demo.
            AppModal::openActionSheet(
                context, {.actions = {{.label = bilingualText(context, "Share", "مشاركة"), .value = u"share"_s},
                                      {.label = bilingualText(context, "Cancel order", "إلغاء الطلب"), .value = u"cancel"_s,
                                       .destructive = true}},
                          .cancel = ModalAction{.label = bilingualText(context, "Dismiss", "إغلاق")},
                          .title = bilingualText(context, "Order", "الطلب"),
                          .message = bilingualText(context, "Pick what to do with this order.", "اختر ما تفعله بهذا الطلب.")});
        });
    });
    attachPreview(entries, u"AppModalHeader"_s, [](QWidget* stage) -> QWidget* {
        // The suffix begins with a space because it follows the title on the same line: without it
        // the header would read "Order#1042". The number is not translated, so one literal serves
        // both languages. The close control is given an empty handler, as the header stands on the
        // page with no modal to close.
        return demoFramed(new AppModalHeader({.title = bilingualText(stage, "Order", "الطلب"),
                                              .titleSuffix = u" #1042"_s,
                                              .closeStyle = ModalCloseStyle::glyph,
                                              .divider = true,
                                              .onClose = [] {}}));
    });
    // Makes the press handlers of the three date picker demos. The outer lambda runs while a
    // preview is being built and fixes the settings; the one it returns runs on each press and
    // creates the dialog. The settings and the choice of surface are separate arguments, so the
    // caller has to keep them in step: a compact picker goes with a sheet, a full one with a
    // dialog.
    const auto datePicker = [](AppDatePickerDialog::Args args, bool inSheet) {
        // Both values are captured by copy, because the parameters of the outer lambda are gone
        // long before the first press.
        return [args, inSheet](QWidget* context) {
            // Built anew for each opening from the stored settings, so a date picked in an earlier
            // run does not carry over to the next.
            auto* picker = new AppDatePickerDialog(args);
            if (inSheet) {
                AppModal::openSheet(context, picker);
            } else {
                AppModal::openDialog(context, picker);
            }
        };
    };
    // datePicker is a local of this function, so the stored builder captures a copy of it. The
    // empty braces leave every setting at its default, which the entry for AppDateMode describes
    // as picking a single day.
    attachPreview(entries, u"AppDatePickerDialog"_s, [datePicker](QWidget* stage) {
        return demoLaunch(stage, "Pick a date", "اختر تاريخًا", datePicker({}, false));
    });
    attachVariantPreview(entries, u"AppDatePickerDialog"_s, u"mode: AppDateMode.range"_s, [datePicker](QWidget* stage) {
        return demoLaunch(stage, "Pick a date range", "اختر نطاق تواريخ", datePicker({.mode = AppDateMode::range}, false));
    });
    // The one use of the factory with both the compact setting and the sheet switched on. Changing
    // just one of the two would put the picker's own card inside a sheet, or bare content in a
    // dialog.
    attachVariantPreview(entries, u"AppDatePickerDialog"_s, u"compact: true — inside a bottom sheet"_s, [datePicker](QWidget* stage) {
        return demoLaunch(stage, "Open the compact picker in a sheet", "افتح المنتقي المضغوط في ورقة",
                          datePicker({.compact = true}, true));
    });
    // The picker is created with default settings inside the press handler. It brings its own
    // title row and buttons, so nothing has to be wired up here, unlike in the frame demo that
    // follows.
    attachPreview(entries, u"AppTimePickerDialog"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Pick a time", "اختر وقتًا",
                          [](QWidget* context) { AppModal::openDialog(context, new AppTimePickerDialog({})); });
    });
    attachPreview(entries, u"AppPickerFrame"_s, [](QWidget* stage) {
        // Shows the frame without a real picker: a single Confirm button takes the place of the
        // wheel. The button is nested in a holder, the holder in the frame, and the frame goes to
        // the dialog, so each widget ends up with a parent above it.
        return demoLaunch(stage, "Open a framed picker", "افتح منتقيًا في إطار", [](QWidget* context) {
            auto* confirm = new AppActionButton({.label = bilingualText(context, "Confirm", "تأكيد"), .primary = true});
            auto* holder = new QWidget;
            auto* line = new QHBoxLayout(holder);
            // Cleared so that the row adds no margin of the style's own to the spacing the frame
            // already gives its content.
            line->setContentsMargins(0, 0, 0, 0);
            // The stretch takes up all free width ahead of the button and pushes it to the end of
            // the row. Qt mirrors horizontal layouts in right-to-left text, so the button stands
            // at the right in English and at the left in Arabic without further code.
            line->addStretch(1);
            line->addWidget(confirm);
            // The last two arguments are the compact flag and the width. As it is opened in a
            // dialog and not in a sheet, compact is false, and the frame draws its own card, 320
            // wide.
            auto* frame = new AppPickerFrame(bilingualText(context, "Select time", "اختر الوقت"), holder, false, 320);
            const QPointer<AppPickerFrame> inside(frame);
            // The handler can only be set now, because it needs the frame, and the frame needed
            // the holder with this button in it. It checks the guarded pointer first, as the
            // button lives inside the frame it is about to close.
            confirm->setOnTap([inside] {
                if (inside) {
                    AppModal::dismiss(inside.data());
                }
            });
            AppModal::openDialog(context, frame);
        });
    });
    attachPreview(entries, u"AppUpgradeAlert"_s, [](QWidget* stage) {
        // The desktop's updater owns updates: the check answers at once and
        // opens nothing.
        return demoLaunch(stage, "Run checkForUpdate (Android / iOS only)", "شغّل checkForUpdate (أندرويد / iOS فقط)",
                          [](QWidget* context) { AppUpgradeAlert::checkForUpdate(context); });
    });
    // Makes the stage builders of the two confirmation previews. It takes plain character
    // pointers, and the returned lambda copies the pointers, not the text. That works because the
    // callers pass string literals, which live as long as the program. Text from a temporary
    // string would be gone by the time the stage is drawn.
    const auto confirmModal = [](const char* title, const char* titleAr, const char* message, const char* messageAr,
                                 const char* confirm, const char* confirmAr, bool destructive) {
        // Both languages are kept until the stage is built, and one of each pair is chosen then.
        // Choosing earlier is not possible, as no widget exists yet to ask for the language.
        return [=](QWidget* stage) -> QWidget* {
            // The modal's content is drawn on the page instead of being opened, and wrapped as the
            // shell preview above is. Nothing in the demo waits for an answer from its Cancel and
            // confirm buttons.
            return inertLayer(demoFramed(new AppConfirmModal({.lottie = u"assets/icons/motif/warning_triangle.json"_s,
                                                              .title = bilingualText(stage, title, titleAr),
                                                              .message = bilingualText(stage, message, messageAr),
                                                              .confirmLabel = bilingualText(stage, confirm, confirmAr),
                                                              .isDestructive = destructive}),
                                         380));
        };
    };
    // The factory is called at once, while the previews are being attached, and its result is what
    // gets stored. The two calls differ in their texts and in the last argument, false here and
    // true for the variant, which selects the error palette.
    attachPreview(entries, u"AppConfirmModal"_s,
                  confirmModal("Rotate Encryption Key", "تدوير مفتاح التشفير",
                               "Generate a new encryption key to keep this device secure.",
                               "أنشئ مفتاح تشفير جديدًا ليبقى هذا الجهاز آمنًا.", "Rotate Key", "تدوير المفتاح", false));
    attachVariantPreview(entries, u"AppConfirmModal"_s, u"isDestructive: true — error palette"_s,
                         confirmModal("Unbind this device?", "فك ربط هذا الجهاز؟", "The device loses its location binding.",
                                      "يفقد الجهاز ربطه بالموقع.", "Unbind", "فك الربط", true));
    attachPreview(entries, u"ProgressDialog"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Show progress modal", "عرض نافذة التقدم", [](QWidget* context) {
            // The closing false says that this is not an error, so the card shows the check mark
            // in the normal tint. The message is in the language found at the press.
            ProgressDialog::show(context, bilingualText(context, "Order sent", "أُرسل الطلب"), AppGlyphs::checkCircle(), false);
        });
    });
    attachVariantPreview(entries, u"ProgressDialog"_s, u"showLoading — blocking spinner (pop it yourself)"_s, [](QWidget* stage) {
        // The entry's sample keeps a handle and closes the loader itself. A visitor could not do
        // that, since the spinner does not let itself be dismissed, so the demo uses a helper
        // whose loader closes on its own. A bare showLoading here would leave the catalog blocked.
        return demoLaunch(stage, "Show blocking loader (auto-closes)", "عرض مؤشر تحميل حاجب (يُغلق وحده)",
                          [](QWidget* context) { showSelfClosingLoader(context); });
    });
    attachPreview(entries, u"ProgressModalPage"_s, [](QWidget* stage) {
        return demoLaunch(stage, "Open progress page", "فتح صفحة التقدم", [](QWidget* context) {
            // The page is built by a callback that receives the sheet, so the text and colours
            // come from the sheet it will appear in and not from the button that opened it. The
            // raw form expects a list of pages even for a single one.
            AppModal::openPagedRaw(context, [](QWidget* sheet) {
                // The last two arguments are the error flag and the callback, and no callback is
                // wanted here, hence the null pointer. All five are positional, so a swap of
                // neighbours with matching types would go unnoticed by the compiler.
                return QList<QWidget*>{ProgressModalPage::build(sheet, bilingualText(sheet, "Saving…", "جارٍ الحفظ…"),
                                                                CatalogIcons::cloudUpload(), false, nullptr)};
            });
        });
    });
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> overlaysInArabic()
{
    // Each row pairs an entry's name with its Arabic description, and the name is the key that
    // withArabicDescriptions is given to match on. There are 25 rows for the 11 and 14 entries of
    // the two list functions, in the same order, which makes them easy to compare side by side.
    // Identifiers in backticks, such as type and option names, stay in Latin letters so they can
    // be looked up in the code. The English text and its row here have to be changed together;
    // variant labels have no Arabic form in this table.
    return {
        {u"ModalBusyLock"_s,
         u"يقفل النافذة أثناء المعالجة: لف محتوى الصفحة ومرّر علامة التحميل. أثناء الانشغال لا يمكن إغلاق المسار (يرفض مضيف النوافذ نقرات الحاجز وزر Escape) وتُعرض أدوات الإغلاق المشتركة معطّلة عبر [isLocked]. المحاولات المحجوبة خاملة: مؤشر الزر العامل هو التفسير. شفاف حين الخمول."_s},
        {u"AppSpotlight"_s,
         u"يرفع عنصرًا واحدًا من الصفحة لمهمة مركّزة: تُموَّه الصفحة وتُعتَّم خلفه ويبقى العنصر حيث كان، مرفوعًا، بالعرض نفسه (لا يتحرك إلا ليبقى على الشاشة، للأعلى أو جانبًا، فالبطاقة المقطوعة عند حافة صف قابل للتمرير تظهر كاملة، ويُمرَّر حين يكون أطول). مرّر سياق العنصر المرفوع وبانيًا لنسخته المركّزة؛ وأغلق المسار من الداخل عند الحفظ أو التجاهل. النقرات على الصفحة المموّهة والرجوع لا تفعل شيئًا ما لم يكن `dismissible`، فلا يختفي تعديل نصف منجز. يستخدمه تعديل عنصر بطاقة المطبخ في مكانه."_s},
        {u"AppModal"_s,
         u"واجهة النوافذ الموحدة في المشروع، مدخل واحد لكل نمط نافذة. تثبّت كل دالة شكل السمة والحركة وافتراضات آمنة للاتجاه من اليمين، وتفتح على أقرب مضيف نوافذ لا على مضيف جذر النافذة، فتعمل المضيفات المتداخلة. لكل حوار نصف قطر إطار واحد (`AppRadius.dialog`، 24dp) بلا تجاوز لكل نافذة، فلا تتباعد النوافذ بصريًا. `AppModal.outlineBarrier` الحاجز الفاتح المشترك لنوافذ التعديل والنماذج. يقع المحتوى في لوحة ألوان الصفحة (PageColorScope) افتراضيًا كالصفحة؛ مرّر `pageColorScope: false` لإبقاء السمة الخام. `dialog` و`adaptive` يأخذان `width` اختياريًا، رقمًا قابلًا للمراقبة: يأخذ الحوار ذلك العرض ويتحرك إلى كل قيمة جديدة وهو مفتوح، في المنتصف (مثلًا تبويب يحتاج مساحة أكبر)؛ وإن تُرك فارغًا تحجّم الحوار على محتواه كما كان."_s},
        {u"ModalShape"_s,
         u"تعداد: الشكل المرئي الذي تأخذه النافذة: adaptive وdialog وbottomSheet وsideSheet وalertDialog. `adaptive` يُحسم حسب `context.isCompactLayout`: ورقة سفلية على الجهاز المحمول أو النافذة المضغوطة، وورقة جانبية في غير ذلك."_s},
        {u"AppModalHeader"_s,
         u"رأس النافذة الوحيد الذي يرتديه كل سطح نافذة: أطر AppModal (مرّر `title` فتنال هذا) وAppModalShell على السواء. منشئ لكل معالجة بادئة: `.accent` (شريط العلامة، مظهر الإطار)، و`.icon` (مربع متدرج، و`isWarning` للوحة الخطأ)، و`.plain` (العنوان فقط)، و`.closeOnly` (علامة × وحدها)، و`.custom` (أي عنصر آخر). ثم العنوان مع جزء مميّز اختياري `titleHighlight` أو امتداد `titleSuffix`، و`subtitle` اختياري، و`action` عند النهاية، وعنصر إغلاق بأي `closeStyle`. تمرر المضيفات هذا كائن `header:` واحدًا وتملأ `titleStyle` و`padding` و`leadingGap` و`divider` لما تركه موضع الاستدعاء فارغًا."_s},
        {u"ModalCloseStyle"_s,
         u"تعداد: كيف يرسم رأس النافذة عنصر الإغلاق. `boxed` افتراضي AppModalShell: مربع مدوّر 34×34 بحد رفيع. `glyph` دائرة الإلغاء المجردة 24dp التي رُسمت بها النوافذ المعاد تصميمها، بمساحة لمس 34×34 نفسها، فلا يعيد التبديل تخطيط صف الرأس. `frameCircle` ما تستخدمه أطر `AppModal` نفسها: دائرة محددة 24dp في زر أداة، بهدف لمس 44dp وتلميح الإغلاق الخاص بالنظام."_s},
        {u"AppModalShell"_s,
         u"بنية الرأس والمحتوى والإجراءات لأجسام النوافذ. مرّره `child` لأي شكل من AppModal. الرأس كائن واحد، `header: AppModalHeader.accent(...)` / `.icon(...)` / `.plain(...)`، أو احذفه لجسم محتوى وإجراءات مجرد؛ ويقدّم الهيكل سلّم خطوطه وحشوته وفجوته وفاصله لما تركه الرأس دون ضبط. `frame` يختار مجموعة المقاييس: `standard` افتراضيًا، و`ModalFrame.roomy` لإزاحة Figma. `stickyActions` يثبّت التذييل عند الحافة السفلى، و`actionsWrap` يدع زرين أو أكثر ينسابان إلى سطر ثانٍ، و`actionsStretch` يعطي كل إجراء حصة متساوية من الصف."_s},
        {u"ModalFrame"_s,
         u"تعداد: أي مجموعة مقاييس يؤطّر بها AppModalShell النافذة. `standard` (الافتراضي) الإزاحة القديمة 16dp بصف رأس 12dp. `roomy` تحديث Figma: إزاحة واحدة 32dp `AppSpacing.modalPadding` من كل الجهات، مع `modalGap` من الفراغ حيثما أُطفئ خط. `hosted` لهيكل لا يحمل رأسًا لأن إطار AppModal رسم واحدًا بنفسه، فيُزاح إلى `AppModalHeader.framePadding` ليصطف الجسم مع ذلك العنوان. يُختار لكل نافذة، فاعتماد إطار لا يعيد تخطيط غيرها."_s},
        {u"AppModalPage"_s,
         u"وصف تصريحي لصفحة واحدة في تدفق متعدد الصفحات (العنوان والعنوان الفرعي والمحتوى والإجراءات). لا محوّل مدمج: `AppModal.paged` يأخذ صفحات الورقة متعددة الصفحات نفسها، فيحوّل المستدعي الوصف إلى صفحة كهذه مع `AppModalShell` بنفسه."_s},
        {u"SideSheetRoute"_s,
         u"مسار الورقة الجانبية لمضيف النوافذ خلف `AppModal.sideSheet`: يُدخل لوحًا من حافة البداية أو النهاية (مراعيًا الاتجاه من اليمين). ادفعه مباشرة فقط حين تحتاج المسار الخام؛ و`heightFraction` مع `borderRadius` و`margin` تحوّل الدرج إلى بطاقة عائمة. الدرج الملتصق يملأ ارتفاع الشاشة كله ولا يبقى إلا محتواه داخل المنطقة الآمنة."_s},
        {u"SideSheetSide"_s,
         u"تعداد: `start` يلتصق بحافة البداية (يسارًا في الاتجاه من اليسار، ويمينًا في الاتجاه من اليمين)، و`end` بحافة النهاية. ينقلب اتجاه الانزلاق مع اتجاه النص تلقائيًا."_s},
        {u"AppDatePickerDialog"_s,
         u"حوار تقويم بالسمة (فوق شبكة الشهر الخاصة بالمجموعة) لتاريخ واحد أو نطاق. انقر عنوان الشهر لشبكة السنوات. يعيد DatePickerResult، أو فارغًا عند الإغلاق."_s},
        {u"DatePickerResult"_s,
         u"ما يعيده AppDatePickerDialog: `start` و`end`، وكلاهما قد يكون فارغًا. في النمط المفرد لا يُضبط إلا `start`؛ ومسح التحديد يعيد الاثنين فارغين."_s},
        {u"AppDateMode"_s,
         u"تعداد: `single` (يوم واحد، الافتراضي) أو `range` (بداية ونهاية مع كبسولات النطاق فوق التقويم)."_s},
        {u"AppTimePickerDialog"_s,
         u"وقت من اليوم على عجلة 24 ساعة، داخل AppPickerFrame: صف عنوان وزر إغلاق، ومحتوى لورقة سفلية حين يكون مضغوطًا، وبطاقة في المنتصف في غير ذلك. يعيد QTime المختار عند التأكيد، أو فارغًا عند الصرف أو الإغلاق."_s},
        {u"AppPickerFrame"_s,
         u"إطار منتقٍ من منتقيات البيت (يرتديه AppTimePickerDialog): عنوان بزر إغلاق دائري فوق المنتقي؛ ومحتوى لورقة سفلية حين يكون مضغوطًا (فالورقة تعطي السطح)، وبطاقة عائمة بعرض `width` في غير ذلك. الإغلاق يعيد فارغًا. يرتديه كل منتقٍ جديد أيضًا، فيُقرأ تدفق المنتقيات عنصر تحكم واحدًا بدل أن يرسم كل منها بطاقته."_s},
        {u"AppUpgradeAlert"_s,
         u"غلاف لتنبيه إصدار المتجر، يُركَّب مرة واحدة في هيكل التطبيق فوق الموجِّه. لأندرويد وiOS فقط، ولا يفعل شيئًا على سطح المكتب والويب (تحديثات سطح المكتب تجري عبر LaunchUpdateHelper). يفتح فحص الإطلاق وcheckForUpdate كلاهما AppUpdatePrompt."_s},
        {u"AppUpdatePrompt"_s,
         u"تنبيه تحديث المتجر: أيقونة التطبيق بشارة تحديث، والإصدار المثبت → إصدار المتجر، ولاحقًا / حدّث الآن. حوار في كل عرض، بعلامة Zarvo الثابتة لا بعلامة المستأجر. `mandatory` يحذف «لاحقًا» والنقر خارجه ويبقى ظاهرًا بعد فتح المتجر. يرفعه AppUpgradeAlert؛ ولا تفتحه بنفسك إلا للمعاينة."_s},
        {u"AppConfirmModal"_s,
         u"تأكيد مصوَّر: رسم 120dp معاد تلوينه بالعلامة، وعنوان في المنتصف وسطر نص واحد، ثم زوج إلغاء وتأكيد. افتحه بـ `showAppConfirmModal` (ورقة في المضغوط، وحوار على سطح المكتب): يُحسم `true` عند التأكيد، و`false` عند الإلغاء، و`null` عند النقر خارجه، فاعتبر كل ما سوى `true` «لا». مرّر `isDestructive` للوحة الخطأ."_s},
        {u"AppEditModal"_s,
         u"نافذة واحدة لتعديل حقل واحد؛ اختر الحقل بالمنشئ المسمّى: `.text` (حقل وإرسال)، و`.date` (تقويم AppDatePickerDialog، `embedded`، وإرسال)، و`.options` (صفوف تحفظ عند اللمس، ولمس الحالي يغلق فقط؛ `load:` يجلب الصفوف مرة عند الفتح، و`search:` يسأل الخادم لكل استعلام مُرسل، صفحة بعد صفحة)، أو `.decide` لجوابين يعمل كلاهما (قبول / رفض: كل منهما يدور على زره، ويُحسم `true` / `false`). يرسم الإطار العنوان. `onSave` يكتمل فارغًا بعد الحفظ (فتُغلق النافذة) أو بالرسالة التي تُعرض في شريط مكانها؛ وأثناء عمله يدور ويحجب الحاجز والرجوع. `.text(requireChange: true)` يبقي الإرسال مطفأ حتى يختلف النص عن الأول. حوار في اللوحين، وورقة سفلية في المضغوط."_s},
        {u"AppFilePreview"_s,
         u"معاين الملفات: PDF بتنقل الصفحات، أو صورة تقرّبها وتحرّكها، أو نص عادي قابل للتحديد، أو عرض لفتح الملف في تطبيق آخر. استدعِ `showAppFilePreview(context, url:, name:, mime:)`: يلف الجسم في `AppModal.adaptive` (حوار على سطح المكتب، وورقة في المضغوط) ولا يرسم زر إغلاق خاصًّا به. [mime] تلميح لا شرط: النوع الحقيقي (`application/pdf`) أو الامتداد المجرد (`pdf`) يعملان، والفارغ يقرأ النوع من الاسم. التوجيه هو الدالة العامة البحتة `appFilePreviewKindFor(name, mime)`، المبنية على محمولات `file_types` نفسها التي يختار بها `AppFileTile` رمزه، فلا يفتح صفٌّ مرسوم صورةً في عارض PDF. لا يُكتب شيء على القرص: العارضات تبث بايتاتها وتخزّنها مؤقتًا. حل هذا محل فرعين اختلفا في هل يُعرض PDF داخل التطبيق أم يُطلق عارض النظام."_s},
        {u"FloatingSideSheetType"_s,
         u"نوع نافذة مخصص للورقة متعددة الصفحات للوح عائم مثبّت: يتلاشى ويتحجّم من `scaleAlignment` (مرّر bottomLeft في الاتجاه من اليمين). الوسائط الموضعية (العرض، والارتفاع، والإزاحة من أسفل النهاية، وإزاحة الانتقال القديمة). تستخدمه نوافذ الإعدادات والمحادثة المنبثقة."_s},
        {u"ProgressDialog"_s,
         u"نوافذ الحالة والتحميل القديمة (موسومة \"to be deprecated\" في المصدر). `show` يعرض بطاقة أيقونة ورسالة عائمة؛ و`showLoading` يفتح مؤشر قطرة حبر لا يُصرف يجب أن تغلقه بنفسك. فضّل AppFlash للحالة وAppSpinner للتحميل المضمّن."_s},
        {u"ProgressModalPage"_s,
         u"يبني صفحة الورقة متعددة الصفحات التي يعرضها `ProgressDialog`: أيقونة ورسالة في المنتصف، مصبوغة بالأساسي أو الخطأ. الوسائط الخمسة كلها موضعية: (context, message, icon, isError, callBackFunc)."_s},
        {u"FloatingBottomSheetType"_s,
         u"نوع نافذة مخصص للورقة متعددة الصفحات لبطاقة عائمة في المنتصف بانتقال تلاشٍ. `isSmall: true` يثبّت العرض على القيمة التي تمررها؛ وإلا اتسع إلى 700 على الأقل. الارتفاع محدود بـ 80% من الشاشة."_s},
    };
}

} // namespace

// Puts the section together and returns it complete. Every call builds the entries, demos and
// translations from scratch and keeps nothing between calls, so a caller that needs the section
// repeatedly should hold on to the result. The steps have a fixed order: join the lists, attach
// the demos, then move the list into the section.
CatalogSection overlaysSection()
{
    std::vector<CatalogEntry> entries = modalEntries();
    // The temporary vector lives until the loop ends, because the range expression itself is kept
    // alive. The reference is not const so that each entry can be moved out of it.
    for (CatalogEntry& entry : dialogEntries()) {
        // Moving hands over the strings, tags and variants without copying them. Appending may
        // reallocate the vector, so no pointer or reference to an entry may be held across this
        // loop.
        entries.push_back(std::move(entry));
    }
    // Has to wait until both lists are joined, because it names entries from each of them, such as
    // AppModal from the first and AppEditModal from the second. It also has to come before the
    // return below, which moves the vector away and leaves nothing to attach to.
    attachModalPreviews(entries);
    return {
        .title = u"Modals & Dialogs"_s,
        .arabicTitle = u"النوافذ والحوارات"_s,
        .icon = CatalogIcons::layers(),
        .description = u"The `AppModal` facade and everything it opens — dialogs, bottom sheets, side sheets, paged "
                       u"sheet flows and the shared modal shell."_s,
        .arabicDescription = u"واجهة `AppModal` وكل ما تفتحه: الحوارات والأوراق السفلية والجانبية وتدفقات الأوراق متعددة الصفحات وهيكل النافذة المشترك."_s,
        .entries = withArabicDescriptions(std::move(entries), overlaysInArabic()),
    };
}

} // namespace zarvo
