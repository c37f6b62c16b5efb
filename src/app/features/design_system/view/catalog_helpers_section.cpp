/*
 * Builds one section of the design-system catalog: the cards that document the app's extensions,
 * formatters, value objects and logging helpers. Everything here is text; the helpers themselves
 * are not called, so a snippet can drift from the real API without breaking the build.
 * helpersSection() is the one function visible outside the file. It asks helperEntries() for the
 * English entries, the first of which comes from contextExtension(), and helpersInArabic() for the
 * translated descriptions, then passes both lists to withArabicDescriptions() to be joined. Entry
 * titles tie the two lists together, so a helper added, renamed or removed in one has to change in
 * the other.
 */
#include "features/design_system/view/catalog_entry_kit.h"
#include "features/design_system/view/catalog_icons.h"
#include "features/design_system/view/catalog_sections.h"

namespace zarvo {

using namespace Qt::Literals::StringLiterals;

namespace {

// Header paths that more than one entry cites are kept as constants; this one is shared by the
// entries for StringExtension, localizedMap, getRandomLightColor and StringUtils, so if the header
// moves, one edit here corrects all four. The value is displayed text rather than an #include, so
// the compiler does not notice when it goes stale. The path ui/layout/theme_builder.h is not a
// constant: HexColor and colorLottieDelegates each spell it out, and both places need the edit if
// that header moves.
const QString kTextHelpers = u"ui/common/text_helpers.h"_s;
// Shared by localizedDate and localizedShortDateTime. The second of those entries also describes
// localizedTimestamp and parseLocalTimestamp, which have no entry of their own, so this path
// stands for those two as well. If one of them moves to another header, its text needs an entry
// with its own path.
const QString kDateHelpers = u"ui/common/date_helpers.h"_s;
// Shared by the DevLog and DevChannelLog entries. The _s suffix makes a QString that points at the
// literal's static data, so using the constant in several entries copies no characters.
const QString kDevLog = u"core/logging/dev_log.h"_s;
// Shared by the LoggerLogging and LoggerLevel entries. Like the other path constants, this is a
// namespace-scope object, and C++ does not fix the order in which such objects are initialized
// across source files. helpersSection() should therefore be called once main() is running, not
// from another file's static initializer, where these strings might not be constructed yet.
const QString kLogger = u"core/logging/logger.h"_s;

// Kept out of helperEntries() because it is the one entry that passes a sixth argument, a long
// list of variants; the others stop after the word list. Each variant pairs a label with its own
// snippet. Labels use the context.name form, while the snippets show the C++ call, mostly a free
// function taking the widget, as in context.loc beside loc(this). Only the entry's main
// description has an Arabic counterpart in helpersInArabic(), so adding a variant needs no second
// text there, but changing the description, including its figure of 382 files, does.
CatalogEntry contextExtension()
{
    // Arguments run in the order title, header path, description, main snippet, lower-case word
    // list, variants. Adjacent u"" pieces are joined by the compiler and the _s on the last one
    // turns the whole into a single QString, so each piece that breaks between words must carry
    // the space itself. Snippets are raw strings: R"(closeKeyboard();)" yields closeKeyboard();
    // without the outer parentheses. Line breaks and leading spaces inside them are part of the
    // text, which is why continuation lines start at column zero; indenting them to match the code
    // would indent the displayed snippet.
    return catalogEntry(
        u"ContextExtension on QWidget"_s, u"ui/extensions/context_extension.h"_s,
        u"The app's workhorse extension (imported by 382 files) — theme, localization, direction and screen-metrics "
        u"shortcuts, plus snackbar, focus, navigation and inherited-scope lookups. Reach for the context helper before "
        u"asking the theme object directly."_s,
        R"(auto* title = new KitLabel(loc(this).kind_new(), textTheme(this).titleMedium().withColor(colorScheme(this).primary));)",
        {u"context"_s, u"theme"_s, u"colorscheme"_s, u"texttheme"_s, u"loc"_s, u"localization"_s, u"rtl"_s, u"dark"_s,
         u"qscreen"_s, u"snackbar"_s},
        {
            codeVariant(u"context.loc — AppLocalizations (never hard-code a string)"_s,
                        R"(new KitLabel(loc(this).kind_new());)"),
            codeVariant(u"context.locale — active language code"_s,
                        R"(const QString tokens = locale(this) == u"ar"_s ? arabicTokens : englishTokens;)"),
            codeVariant(u"context.isAr — Arabic script / RTL"_s, R"(if (isAr(this)) { /* … */ })"),
            codeVariant(u"context.directional<T>({ltr, rtl}) — pick per direction"_s,
                        R"(const StrokeIcon back = isRightToLeft() ? forwardChevron : backChevron;)"),
            codeVariant(u"context.colorScheme — the M3 scheme"_s, R"(const ColorScheme scheme = colorScheme(this);
scheme.primary; scheme.secondary; scheme.tertiary; scheme.surface; scheme.error;)"),
            codeVariant(u"context.textTheme / context.primaryTextTheme"_s, R"(textTheme(this).titleMedium();
textTheme(this).bodyMedium();
textTheme(this).labelSmall();
primaryTextTheme(this).titleMedium();)"),
            codeVariant(u"context.themeData — the full AppThemeData"_s,
                        R"(const ComponentLook& components = theme(this)->components; // e.g. the card look)"),
            codeVariant(u"context.theme — the user-selected theme mode, from SettingsScope"_s,
                        R"(const ThemeMode mode = SettingsScope::themeModeOf(this);)"),
            codeVariant(u"context.isDark — active brightness"_s,
                        R"(const QColor overlay = isDark(this) ? QColor(255, 255, 255, 10) : QColor(0, 0, 0, 10);)"),
            codeVariant(u"context.pageBackground — the OPAQUE scaffold colour"_s, R"(// The dark theme's page ground is transparent; panels and sheets that
// must stay opaque read this instead.
panel->setFill(pageBackground(this));)"),
            codeVariant(u"context.zarvoScheme — the brand scheme colours for this brightness"_s,
                        R"(const SchemeColors& brand = zarvoScheme(this);)"),
            codeVariant(u"context.deviceSizeWidth / deviceSizeHeight — the window size from QScreen"_s,
                        R"(if (deviceSizeWidth(this) > 900) { /* wide */ })"),
            codeVariant(u"context.dynamicWidth(f) / dynamicHeight(f) — screen fractions"_s,
                        R"(box->setFixedWidth(int(dynamicWidth(this) * 0.4));)"),
            codeVariant(u"context.vSpace(token) — spacing that shrinks on short screens"_s,
                        R"(column->addSpacing(int(AppSpacing::scaleH(this, AppSpacing::x5l)));)"),
            codeVariant(u"context.showSnackBarMessage(...) — themed snackbar"_s, R"(showSnackBarMessage(this, {
    .message = loc(this).kind_new(),
    .icon = AppGlyphs::checkCircle(),
    .isError = false,
});)"),
            codeVariant(u"context.clearSnackBarStack() — drop queued snackbars"_s, R"(clearSnackBarStack(this);)"),
            codeVariant(u"context.closeKeyboard() — unfocus the primary focus"_s, R"(closeKeyboard();)"),
            codeVariant(u"context.safePop() — pop only if this route is still current"_s,
                        R"(safePop(this); // a modal popped twice would otherwise pop the page under it)"),
            codeVariant(u"context.inhOf<T>() / inhMaybeOf<T>() — inherited-scope lookup"_s, R"(SettingsScope* settings = SettingsScope::of(this);          // follows changes
SettingsScope* maybe = SettingsScope::maybeOf(this);        // may be none)"),
            codeVariant(u"context.inheritFrom<A, T>() / maybeInheritFrom<A, T>()"_s,
                        R"(auto* orders = AspectScope::of<OrdersAspect>(this, QStringLiteral("orders"));)"),
        });
}

// Builds a fresh vector on every call and keeps no state between calls. Its elements come from a
// braced list, whose items are const, so they are copied into the vector and CatalogEntry has to
// stay copyable. The list fixes the order of the entries, with related helpers placed next to each
// other: dates, then text and phone handling, then visuals, and logging at the end. To add a
// helper, insert a catalogEntry() call beside its relatives and a pair with the identical title in
// helpersInArabic().
std::vector<CatalogEntry> helperEntries()
{
    // Several descriptions depend on each other and should be edited together. DevLog sends
    // failures to the global logger while LoggerLogging sends tracing back to DevLog, and
    // AppBlocObserver refers to the limit() documented under StringExtension. The order of steps
    // in the normalizePhoneKey text matters too: 00966501234567 first loses 00, giving
    // 966501234567, then loses 966, giving 501234567, whereas 0501234567 only loses its leading 0
    // and ends at the same key. Raw snippets end at the first closing parenthesis directly
    // followed by a double quote, so a snippet containing that pair needs a custom delimiter, such
    // as R"x( with )x".
    return {
        contextExtension(),
        catalogEntry(u"HexColor on Color"_s, u"ui/layout/theme_builder.h"_s,
                    u"Two static parsers: `HexColor.fromHex` (throws on bad input — legacy call sites rely on that) and "
                    u"`HexColor.tryFromHex` (null on empty/malformed). Both take `#RRGGBB`, `RRGGBB`, `#AARRGGBB` or "
                    u"`AARRGGBB`."_s,
                    R"(const QColor brand = HexColor::tryFromHex(tenant.brandColor).value_or(colorScheme(this).primary);)",
                    {u"hex"_s, u"color"_s, u"parse"_s, u"brand"_s, u"tenant"_s}),
        catalogEntry(u"LocaleScript on Locale"_s, u"ui/extensions/locale_script.h"_s,
                    u"Script + direction helpers on Locale: `isArabicScript` (RTL, Almarai) and `textDirection`. The "
                    u"single place to add fa/ur later — `context.isAr` delegates here."_s,
                    R"(const QLocale here = this->locale();
const Qt::LayoutDirection direction = textDirection(here);
const bool arabic = isArabicScript(here);)",
                    {u"locale"_s, u"rtl"_s, u"arabic"_s, u"direction"_s, u"script"_s}),
        catalogEntry(u"StringExtension on String"_s, kTextHelpers,
                    u"`limit(n)` truncates without an ellipsis (the state-holder observer uses it); `isValidEmail()` "
                    u"regex-checks an address and `validatePhoneNumber()` accepts Saudi `05XXXXXXXX` / `966XXXXXXXXX` "
                    u"only."_s,
                    R"(const QString title = StringExtension::limit(order.title, 24);
if (!StringExtension::isValidEmail(email)) {
    return;
}
if (!StringExtension::validatePhoneNumber(phone)) {
    return;
})",
                    {u"string"_s, u"truncate"_s, u"email"_s, u"phone"_s, u"validation"_s}),
        catalogEntry(u"localizedDate"_s, kDateHelpers,
                    u"Formats a date-time with ICU date-pattern tokens, localizing month / weekday / meridiem NAMES to "
                    u"the app locale while keeping Western digits — the app's convention, with no digit "
                    u"post-processing."_s,
                    R"(localizedDate(this, order.createdAt, QStringLiteral("MMM d, hh:mm a"));
// "Jul 23, 01:14 PM" in English, "يوليو 23, 01:14 م" in Arabic)",
                    {u"date"_s, u"format"_s, u"localize"_s, u"arabic"_s, u"time"_s}),
        catalogEntry(u"localizedShortDateTime"_s, kDateHelpers,
                    u"A date-time as `Sep 27, 9:40 AM` (ar: `سبتمبر 27, 9:40 ص`), Western digits — the date on the "
                    u"delivery order and wallet cards. `localizedTimestamp` is the same shape from a wire string; "
                    u"`parseLocalTimestamp` turns a wire string (`…Z` or no offset) into a device-local date-time."_s,
                    R"(localizedShortDateTime(this, transaction.date);
const std::optional<QString> shown = localizedTimestamp(this, order.createdAtText);
const std::optional<QDateTime> local = parseLocalTimestamp(order.createdAtText);)",
                    {u"date"_s, u"time"_s, u"card"_s, u"timestamp"_s, u"wallet"_s}),
        catalogEntry(u"localizedMap"_s, kTextHelpers,
                    u"Reads the active locale's string out of a bilingual {'en': …, 'ar': …} map — the shape the backend "
                    u"returns names, labels and error messages in. Falls back to the other language before the supplied "
                    u"fallback, so a record translated on one side only still shows something rather than an empty "
                    u"cell."_s,
                    R"(const QString name = localizedMap(this, &section.name);
const QString message = localizedMap(this, &failure.message, loc(this).global_error());)",
                    {u"localize"_s, u"locale"_s, u"bilingual"_s, u"arabic"_s, u"map"_s, u"label"_s}),
        catalogEntry(u"normalizePhoneKey"_s, u"core/helpers/phone_key.h"_s,
                    u"The one Saudi phone rule: strips everything but digits, then the `00` and `966` prefixes and a "
                    u"leading `0`, so `+966 50 123 4567`, `00966501234567` and `0501234567` all read as `501234567`. POS "
                    u"customer search and the search palette match numbers through it; reach for it before writing "
                    u"another phone parser."_s,
                    R"(const QString key = normalizePhoneKey(rawInput); // "501234567")",
                    {u"phone"_s, u"mobile"_s, u"normalize"_s, u"saudi"_s, u"966"_s, u"match"_s, u"search"_s}),
        catalogEntry(u"bidiIsolate"_s, u"ui/common/bidi_text.h"_s,
                    u"Text helpers for mixing Arabic and Latin. `bidiIsolate` wraps a number, code or name in a "
                    u"first-strong isolate so it keeps its own direction inside an Arabic sentence (`ltrIsolate` forces "
                    u"left-to-right, for phones). `firstStrongDirection` gives a line people write — a comment, a "
                    u"message — the direction of its first letter, so English with a mention doesn't stick to the right "
                    u"of an Arabic page. `keepWhole` stops a name wrapping at its spaces or hyphen, `clockOf` gives an "
                    u"isolated 24-hour time, and `listComma` / `listCommaFor` return \"، \" in Arabic and \", \" "
                    u"otherwise."_s,
                    R"(loc(this).order_created(bidiIsolate(order.number));
names.join(listComma(this));)",
                    {u"bidi"_s, u"rtl"_s, u"isolate"_s, u"arabic"_s, u"direction"_s, u"comma"_s, u"wrap"_s, u"time"_s}),
        catalogEntry(u"colorLottieDelegates"_s, u"ui/layout/theme_builder.h"_s,
                    u"Recolors a Lordicon-style Lottie by its semantic classes (`.primary`, `.secondary`, `.tertiary`), "
                    u"overriding BOTH fill and stroke per class so doodle icons (which fill) obey too. `tertiary` "
                    u"defaults to `secondary`."_s,
                    R"(new AppLottie({
    .asset = QStringLiteral("assets/icons/motif/box_open.json"),
    .delegates = colorLottieDelegates(colorScheme(this).primary, colorScheme(this).tertiary),
});)",
                    {u"lottie"_s, u"lordicon"_s, u"animation"_s, u"color"_s, u"delegate"_s}),
        catalogEntry(u"getRandomLightColor"_s, kTextHelpers,
                    u"Deterministic pastel from a string seed — `hashCode` picks the hue, saturation is fixed at 0.5 and "
                    u"lightness follows the theme (0.8 light / 0.3 dark). The same initials always get the same colour."_s,
                    R"(new AppIconTile({
    .icon = initialsWidget(initials),
    .background = getRandomLightColor(this, initials),
    .radius = AppRadius::pill,
});)",
                    {u"avatar"_s, u"color"_s, u"random"_s, u"seed"_s, u"initials"_s}),
        catalogEntry(u"StringUtils"_s, kTextHelpers,
                    u"Static string helpers: `isEmpty` / `isNotEmpty` (null- and whitespace-safe), `isLink`, "
                    u"`truncateWithEllipsis`, `printMap`, `measure` (the laid-out size of a text), `safeGet`, "
                    u"`capitalize`, `getNameInitials`."_s,
                    R"(StringUtils::getNameInitials(QStringLiteral("Rana Bakri")); // "RB"
StringUtils::truncateWithEllipsis(24, product.name);
if (StringUtils::isEmpty(value)) {
    return;
})",
                    {u"string"_s, u"initials"_s, u"truncate"_s, u"measure"_s, u"utils"_s}),
        catalogEntry(u"LocalizedTextModel"_s, u"ui/common/localized_text_model.h"_s,
                    u"`{en, ar}` value object carried by entities so the UI resolves the language at render time: "
                    u"`forContext(context)`, `valueFor('ar')`, `preferredValue` (en → ar, no context). Decodes the "
                    u"canonical map, the legacy `english/arabic` map, or a bare string."_s,
                    R"(const QString name = product.name ? product.name->forContext(this) : QString();
const LocalizedTextModel cash{.en = QStringLiteral("Cash"), .ar = QStringLiteral("نقدي")};
const LocalizedTextModel decoded = LocalizedTextModel::fromJson(json);)",
                    {u"localized"_s, u"bilingual"_s, u"arabic"_s, u"english"_s, u"model"_s, u"fromjson"_s}),
        catalogEntry(u"AppPaginationScrollController"_s, u"ui/widgets/app_paged_list.h"_s,
                    u"A scroll-controller wrapper that fires `onLoadMore` near the bottom, guarded by a threshold, a "
                    u"minimum scroll delta and a cooldown so a fling never queues N load-more events. The fire is on "
                    u"the leading edge — it runs on the first qualifying scroll and the cooldown blocks the next, rather "
                    u"than delaying the request by the cooldown — and it is deferred to after the frame, because a "
                    u"scroll listener can run inside a layout pass. It owns the controller — hand `.controller` to the "
                    u"scrollable and call `dispose()` from the owning view's teardown."_s,
                    R"(m_paging = new AppPaginationScrollController([bloc] { bloc->add(LoadMore{}); }, this);
m_list->setVerticalScrollBar(m_paging->scrollBar());
// The controller goes with its owner, this view.)",
                    {u"pagination"_s, u"scroll"_s, u"load more"_s, u"infinite"_s, u"controller"_s, u"debounce"_s}),
        catalogEntry(u"DevLog"_s, kDevLog,
                    u"Debug-only tracing — coloured, boxed, one colour per channel. It does nothing in release builds "
                    u"(`enabled` defaults to whether the build is a debug build), so nothing leaks in production. This "
                    u"is NOT the production logger: anything that must reach Sentry belongs in the global `logger`."_s,
                    R"(DevLog::pos().i(QStringLiteral("session opened %1").arg(sessionId));
DevLog::http().w(QStringLiteral("slow response"));
DevLog::http().e(QStringLiteral("request failed"), error, stackTrace);
DevLog::pos().i([&] { return expensiveSummary(); }); // built only if emitted
DevLog::channel(QStringLiteral("bootstrap")).i(QStringLiteral("ready"));
DevLog::setChannels({QStringLiteral("pos")});
DevLog::setBoxWidth(160);)",
                    {u"log"_s, u"debug"_s, u"trace"_s, u"console"_s, u"channel"_s, u"http"_s, u"pos"_s}),
        catalogEntry(u"DevChannelLog"_s, kDevLog,
                    u"The callable per-channel logger returned by `DevLog.channel`; the named channels of `DevLog` "
                    u"expose it too (`.http`, `.ws`, `.orders`, `.pos`, `.tasks`, `.tickets`, `.search`, `.perms`). "
                    u"Calling it logs at info; `t / d / i / w / e` set the level. Every message may be given as a "
                    u"function producing it, evaluated only if the line is emitted."_s,
                    R"(const DevChannelLog sync = DevLog::channel(QStringLiteral("sync"));
sync(QStringLiteral("engine started"));
sync.t(QStringLiteral("tick"));
sync.w(QStringLiteral("queue backing up"));
sync.e(QStringLiteral("sync failed"), error, stackTrace);)",
                    {u"log"_s, u"channel"_s, u"debug"_s, u"trace"_s, u"level"_s}),
        catalogEntry(u"LoggerLogging"_s, kLogger,
                    u"The default `Logger` behind the global `logger` — our own logger, not a third-party logging "
                    u"library — streams `logs` for the Sentry bridge and prints through DevLog's coloured console. "
                    u"Failures belong here; tracing belongs in DevLog."_s,
                    R"(logger().error(QStringLiteral("POS charge failed"), error, stackTrace);
logger().warning(QStringLiteral("retrying"));
logger().info(QStringLiteral("session opened"));

// Once, at start-up:
logger().runLogging([] { runGuardedApp(); }, LogOptions{}); // unhandled errors reach logZoneError)",
                    {u"logger"_s, u"logging"_s, u"sentry"_s, u"error"_s, u"production"_s}),
        catalogEntry(u"LoggerLevel"_s, kLogger,
                    u"Severity enum used by LogOptions / LogMessage. Comparable, so the console filter drops anything "
                    u"below `options.level`."_s,
                    R"(logger().runLogging(runApp, LogOptions{.level = LoggerLevel::warning});)",
                    {u"log"_s, u"level"_s, u"severity"_s, u"enum"_s, u"filter"_s}),
        catalogEntry(u"AppBlocObserver"_s, u"core/logging/app_bloc_observer.h"_s,
                    u"The global state-holder observer: every event, transition and state-holder error goes to the "
                    u"global `logger` (states shortened with `limit()`, errors sent with their stack trace). Installed "
                    u"once during start-up."_s,
                    R"(StateHolderBase::setObserver(std::make_shared<const AppBlocObserver>());)",
                    {u"bloc"_s, u"observer"_s, u"log"_s, u"transition"_s, u"boot"_s}),
    };
}

// The entries' descriptions as an Arabic page shows them.
std::vector<std::pair<QString, QString>> helpersInArabic()
{
    // The first string of each pair repeats an entry title from helperEntries() character for
    // character, suffix included, as in "HexColor on Color"; it is the only thing that says which
    // entry the translation belongs to. Both lists currently hold 19 items in the same order,
    // which makes them easy to compare side by side. A vector of pairs accepts a repeated or
    // misspelled title without complaint, so neither the compiler nor the container reports a
    // mismatch. Code names, sample values and paired backticks stay as in the English text, so
    // that both languages point at the same API.
    return {
        {u"ContextExtension on QWidget"_s,
         u"امتداد العمل الأساسي في التطبيق (تستورده 382 ملفًا): اختصارات السمة والترجمة والاتجاه ومقاييس الشاشة، ومعها الرسائل العابرة والتركيز والتنقل والبحث في النطاقات الموروثة. الجأ إلى مساعد السياق قبل سؤال كائن السمة مباشرة."_s},
        {u"HexColor on Color"_s,
         u"محلّلان ثابتان: `HexColor.fromHex` (يرمي عند الإدخال الخاطئ، وتعتمد على ذلك مواضع استدعاء قديمة) و`HexColor.tryFromHex` (فارغ عند الإدخال الفارغ أو المشوّه). كلاهما يقبل `#RRGGBB` و`RRGGBB` و`#AARRGGBB` و`AARRGGBB`."_s},
        {u"LocaleScript on Locale"_s,
         u"مساعدات الخط والاتجاه على Locale: `isArabicScript` (من اليمين، بخط Almarai) و`textDirection`. الموضع الوحيد لإضافة الفارسية أو الأردية لاحقًا، و`context.isAr` يحيل إليه."_s},
        {u"StringExtension on String"_s,
         u"`limit(n)` يقتطع دون علامة حذف (يستخدمه مراقب حاملي الحالة)؛ و`isValidEmail()` يتحقق من العنوان بتعبير نمطي، و`validatePhoneNumber()` لا يقبل إلا `05XXXXXXXX` / `966XXXXXXXXX` السعودية."_s},
        {u"localizedDate"_s,
         u"ينسّق تاريخًا ووقتًا برموز أنماط التاريخ في ICU، فيترجم أسماء الشهور والأيام وصباحًا/مساءً إلى لغة التطبيق مع إبقاء الأرقام الغربية، وهو عرف التطبيق، بلا معالجة لاحقة للأرقام."_s},
        {u"localizedShortDateTime"_s,
         u"تاريخ ووقت بصيغة `Sep 27, 9:40 AM` (بالعربية: `سبتمبر 27, 9:40 ص`)، بأرقام غربية: التاريخ على بطاقات طلبات التوصيل والمحفظة. `localizedTimestamp` الشكل نفسه من نص الاتصال؛ و`parseLocalTimestamp` يحوّل نص الاتصال (`…Z` أو بلا إزاحة) إلى تاريخ ووقت محليين على الجهاز."_s},
        {u"localizedMap"_s,
         u"يقرأ نص اللغة النشطة من خريطة ثنائية اللغة {'en': …, 'ar': …}، الشكل الذي يعيد به الخادم الأسماء والتسميات ورسائل الخطأ. يرجع إلى اللغة الأخرى قبل البديل المعطى، فيظهر السجل المترجم في جانب واحد شيئًا بدل خانة فارغة."_s},
        {u"normalizePhoneKey"_s,
         u"قاعدة الهاتف السعودي الوحيدة: يحذف كل ما ليس رقمًا، ثم البادئتين `00` و`966` وصفرًا في البداية، فتُقرأ `+966 50 123 4567` و`00966501234567` و`0501234567` كلها `501234567`. بحث العملاء في نقطة البيع ولوحة البحث يطابقان الأرقام عبره؛ الجأ إليه قبل كتابة محلل هاتف آخر."_s},
        {u"bidiIsolate"_s,
         u"مساعدات نصية لمزج العربية واللاتينية. `bidiIsolate` يلف رقمًا أو رمزًا أو اسمًا بعزل أول حرف قوي ليحتفظ باتجاهه داخل جملة عربية (`ltrIsolate` يفرض اليسار إلى اليمين، للهواتف). و`firstStrongDirection` يعطي السطر الذي يكتبه الناس، تعليقًا أو رسالة، اتجاه أول حرف فيه، فلا يلتصق نص إنجليزي فيه إشارة بيمين الصفحة العربية. و`keepWhole` يمنع التفاف الاسم عند مسافاته أو شَرطته، و`clockOf` يعطي وقتًا معزولًا بنظام 24 ساعة، و`listComma` / `listCommaFor` يعيدان «، » بالعربية و«, » بغيرها."_s},
        {u"colorLottieDelegates"_s,
         u"يعيد تلوين رسم Lottie على طريقة Lordicon حسب فئاته الدلالية (`.primary` و`.secondary` و`.tertiary`)، فيتجاوز التعبئة والخط معًا لكل فئة لتطيع أيقونات الرسم (التي تُعبّأ) أيضًا. `tertiary` افتراضيه `secondary`."_s},
        {u"getRandomLightColor"_s,
         u"لون باستيل حتمي من بذرة نصية: `hashCode` يختار الدرجة، والتشبع ثابت عند 0.5، والإضاءة تتبع السمة (0.8 فاتح / 0.3 داكن). الأحرف الأولى نفسها تنال اللون نفسه دائمًا."_s},
        {u"StringUtils"_s,
         u"مساعدات نصية ثابتة: `isEmpty` / `isNotEmpty` (آمنة مع الفارغ والمسافات)، و`isLink`، و`truncateWithEllipsis`، و`printMap`، و`measure` (حجم النص بعد تخطيطه)، و`safeGet`، و`capitalize`، و`getNameInitials`."_s},
        {u"LocalizedTextModel"_s,
         u"كائن قيمة `{en, ar}` تحمله الكيانات لتحسم الواجهة اللغة وقت العرض: `forContext(context)` و`valueFor('ar')` و`preferredValue` (الإنجليزية ثم العربية، بلا سياق). يفك الخريطة القياسية، أو خريطة `english/arabic` القديمة، أو نصًّا مجردًا."_s},
        {u"AppPaginationScrollController"_s,
         u"غلاف لمتحكم التمرير يطلق `onLoadMore` قرب الأسفل، محروسًا بعتبة وحد أدنى لمسافة التمرير وفترة تهدئة، فلا يصطف N حدث تحميل من سحبة واحدة. الإطلاق على الحافة الأولى: يعمل عند أول تمرير مؤهل وتمنع التهدئة التالي، بدل تأخير الطلب بمدة التهدئة، ويؤجَّل إلى ما بعد الإطار لأن مستمع التمرير قد يعمل داخل تمريرة تخطيط. يملك المتحكم: سلّم `.controller` للعنصر القابل للتمرير واستدعِ `dispose()` عند تفكيك العرض المالك."_s},
        {u"DevLog"_s,
         u"تتبع لنسخ التطوير فقط: ملوّن ومؤطّر، لكل قناة لون. لا يفعل شيئًا في نسخ الإصدار (`enabled` افتراضيه كون النسخة نسخة تطوير)، فلا يتسرب شيء إلى الإنتاج. ليس هذا مسجل الإنتاج: كل ما يجب أن يصل إلى Sentry مكانه `logger` العام."_s},
        {u"DevChannelLog"_s,
         u"المسجل القابل للاستدعاء لكل قناة الذي يعيده `DevLog.channel`؛ وتكشفه قنوات `DevLog` المسماة أيضًا (`.http` و`.ws` و`.orders` و`.pos` و`.tasks` و`.tickets` و`.search` و`.perms`). استدعاؤه يسجل بمستوى المعلومات؛ و`t / d / i / w / e` تضبط المستوى. يمكن إعطاء كل رسالة دالةً تنتجها، لا تُقيَّم إلا إذا خرج السطر."_s},
        {u"LoggerLogging"_s,
         u"الـ `Logger` الافتراضي خلف `logger` العام، مسجلنا نحن لا مكتبة تسجيل خارجية: يبث `logs` لجسر Sentry ويطبع عبر وحدة تحكم DevLog الملونة. مكان الإخفاقات هنا؛ ومكان التتبع في DevLog."_s},
        {u"LoggerLevel"_s,
         u"تعداد الخطورة الذي تستخدمه LogOptions / LogMessage. قابل للمقارنة، فيُسقط مرشح وحدة التحكم كل ما دون `options.level`."_s},
        {u"AppBlocObserver"_s,
         u"مراقب حاملي الحالة العام: كل حدث وانتقال وخطأ في حامل حالة يذهب إلى `logger` العام (الحالات مختصرة بـ `limit()`، والأخطاء مرسلة مع أثر المكدس). يُثبَّت مرة واحدة أثناء بدء التشغيل."_s},
    };
}

} // namespace

// Entry point of the section. Each call rebuilds both lists and returns the result by value, so
// the caller owns its copy and can change it without affecting a later call. Nothing is read from
// the current locale: the English and Arabic texts are both placed in the result, and the choice
// between them is left to the code that receives it. The header's two languages are set directly
// here, whereas those of the entries are joined by withArabicDescriptions().
CatalogSection helpersSection()
{
    // Designated initializers have to follow the order in which CatalogSection declares its
    // members, so moving a line here, or reordering the struct, stops the build; a member left out
    // takes its default value. The two arguments of withArabicDescriptions() may be evaluated in
    // either order, which is harmless because neither function reads anything the other writes. A
    // change to the English title or description needs the matching edit in its Arabic field
    // beside it, since these two are not covered by helpersInArabic().
    return {
        .title = u"Extensions & Helpers"_s,
        .arabicTitle = u"الامتدادات والأدوات المساعدة"_s,
        .icon = CatalogIcons::function(),
        .description = u"Extensions, formatters, value objects and logging plumbing. Mostly API-only — read the snippet, "
                       u"copy the call."_s,
        .arabicDescription = u"الامتدادات والمنسّقات وكائنات القيم وتوصيلات السجلات. معظمها واجهة برمجية فقط: اقرأ المقتطف وانسخ الاستدعاء."_s,
        .entries = withArabicDescriptions(helperEntries(), helpersInArabic()),
    };
}

} // namespace zarvo
