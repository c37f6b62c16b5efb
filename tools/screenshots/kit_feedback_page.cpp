// The feedback kit: flash cards, banners, the alert popover, feedback states,
// the success sheet, the motif animations and the loaders, each in its states.
// Animations rest on their end frame.

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_alert_popover.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/zarvo_banner.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>

namespace zarvo::gallery {

namespace {

QString kitFeedbackPick(const Variant& v, const char* en, const char* ar)
{
    return v.locale.language() == QLocale::Arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

QWidget* kitFeedbackRow(std::initializer_list<QWidget*> widgets, int spacing = 12)
{
    // Samples in runs that wrap, so the page fits a compact window.
    auto* box = new QWidget;
    auto* layout = new SampleWrap(spacing, spacing, SampleWrap::Align::start, box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    return box;
}

} // namespace

QWidget* buildFeedbackPage(const Variant& v)
{
    AppMotion::setAnimationsDisabled(true);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);

    auto* flashes = new Card(QStringLiteral("AppFlashMessage"), QStringLiteral("statuses · inline · stacked · long · plain text"));
    const struct {
        AppFlashStatus status;
        const char* en;
        const char* ar;
    } statuses[] = {
        {AppFlashStatus::error, "Payment failed", "فشل الدفع"},
        {AppFlashStatus::warning, "No printer set up", "لم يتم إعداد طابعة"},
        {AppFlashStatus::success, "Order saved", "تم حفظ الطلب"},
        {AppFlashStatus::info, "Checking for updates…", "جارٍ التحقّق من التحديثات…"},
        {AppFlashStatus::neutral, "Shift opened", "تم فتح الوردية"},
    };
    auto* gridBox = new QWidget;
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    // One column on a compact window: a flash is wider than half of it.
    const int columns = v.width < 600 ? 1 : 2;
    int i = 0;
    for (const auto& s : statuses) {
        auto* card = new AppFlashMessage(AppFlashMessage::Args{
            .status = s.status, .title = kitFeedbackPick(v, s.en, s.ar),
            .message = i % 2 ? QString() : kitFeedbackPick(v, "The back-end answered: <b>try again</b> later.",
                                              "ردّ الخادم: <b>حاول مرة أخرى</b> لاحقًا."),
            .onClose = [] {}});
        grid->addWidget(card, i / columns, i % columns);
        ++i;
    }
    grid->addWidget(new AppFlashMessage(AppFlashMessage::Args{
                        .status = AppFlashStatus::warning, .title = kitFeedbackPick(v, "No printer set up", "لم يتم إعداد طابعة"),
                        .message = kitFeedbackPick(v, "Receipts will not print until a printer is chosen in the settings.",
                                                   "لن تُطبع الإيصالات حتى تُختار طابعة من الإعدادات."),
                        .action = new AppActionButton(kitFeedbackPick(v, "Print settings", "إعدادات الطباعة"), [] {}),
                        .layout = AppFlashLayout::stacked,
                        .onClose = [] {}}),
                    i / columns, i % columns);
    flashes->body()->addWidget(gridBox);
    column->addWidget(flashes);

    auto* banners = new Card(QStringLiteral("ZarvoBanner · ZarvoErrorBanner · AppAlertPopover"),
                             QStringLiteral("tones · collapsible · action · disabled"));
    const QString longText = kitFeedbackPick(v, "Collect 45.00 from the customer on delivery. The order was paid in part by card; "
                                     "the rest is due in cash when the driver hands it over.",
                                             "حصّل 45.00 من العميل عند التسليم. دُفع جزء من الطلب بالبطاقة؛ والباقي نقدًا عند تسليم "
                                             "السائق للطلب.");
    banners->body()->addWidget(new ZarvoBanner(ZarvoBanner::Args{.message = longText, .tone = ZarvoBannerTone::info}));
    banners->body()->addWidget(new ZarvoBanner(ZarvoBanner::Args{
        .message = kitFeedbackPick(v, "Stock is low for 3 items", "المخزون منخفض لـ 3 أصناف"), .tone = ZarvoBannerTone::warning,
        .action = new AppActionButton(kitFeedbackPick(v, "Review", "مراجعة"), [] {})}));
    banners->body()->addWidget(
        new ZarvoBanner(ZarvoBanner::Args{.message = longText, .tone = ZarvoBannerTone::warning, .collapsible = true}));
    auto* disabled = new ZarvoBanner(
        ZarvoBanner::Args{.message = longText, .tone = ZarvoBannerTone::success, .collapsible = true});
    disabled->setEnabled(false);
    banners->body()->addWidget(disabled);
    banners->body()->addWidget(new ZarvoErrorBanner(kitFeedbackPick(v, "Wrong password. <b>Try again</b>.", "كلمة المرور غير صحيحة.")));
    banners->body()->addWidget(kitFeedbackRow({new AppAlertPopover({.message = kitFeedbackPick(v, "Terminal offline", "الجهاز غير متصل")}),
                                               new AppAlertPopover({.message = kitFeedbackPick(v, "x", "س"), .tone = ZarvoBannerTone::error}),
                                               new AppAlertPopover({.message = kitFeedbackPick(v, "x", "س"), .tone = ZarvoBannerTone::info}),
                                               new AppAlertPopover({.message = kitFeedbackPick(v, "x", "س"), .tone = ZarvoBannerTone::success})}));
    column->addWidget(banners);

    auto* states = new Card(QStringLiteral("AppFeedbackState · AppSuccessSheet"), QStringLiteral("empty · error with retry · success"));
    auto* statesBox = new QWidget;
    auto* statesRow = new SampleWrap(12, 12, SampleWrap::Align::start, statesBox);
    statesRow->setContentsMargins(0, 0, 0, 0);
    statesRow->addWidget(new AppFeedbackState(AppFeedbackState::Args{
        .message = kitFeedbackPick(v, "No orders yet", "لا توجد طلبات بعد"), .lottie = QStringLiteral("assets/icons/motif/clipboard_time.json"),
        .padding = EdgeInsets::all(16)}));
    statesRow->addWidget(new AppFeedbackState(AppFeedbackState::Args{
        .message = kitFeedbackPick(v, "Could not load the orders", "تعذّر تحميل الطلبات"),
        .lottie = QStringLiteral("assets/icons/motif/warning_triangle.json"), .isError = true, .onRetry = [] {},
        .padding = EdgeInsets::all(16)}));
    statesRow->addWidget(new AppSuccessSheet(AppSuccessSheet::Args{
        .title = kitFeedbackPick(v, "Transfer done", "تم التحويل"),
        .message = kitFeedbackPick(v, "The money is on its way to the wallet.", "الأموال في طريقها إلى المحفظة."),
        .actionLabel = kitFeedbackPick(v, "Done", "تم"), .onAction = [] {}}));
    states->body()->addWidget(statesBox);
    column->addWidget(states);

    // Every motif at the feedback states' smaller size, in the primary tint and
    // in the error tone, so a stroke that fails at 72 px shows here first.
    auto* motifs = new Card(QStringLiteral("Motifs"), QStringLiteral("72 px · primary · error"));
    const char* const motifNames[] = {"check_circle", "warning_circle", "warning_triangle",
                                      "magnifier", "box_open", "clipboard_time"};
    for (const bool error : {false, true}) {
        auto* line = new QWidget;
        auto* lineLayout = new SampleWrap(16, 16, SampleWrap::Align::start, line);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        for (const char* name : motifNames) {
            auto* motif = new AppLottie(AppLottie::Args{
                .asset = QStringLiteral("assets/icons/motif/%1.json").arg(QLatin1String(name)), .size = 72});
            if (error) {
                // Read where the motif lands: the page's theme is only known there.
                watchScopes(motif, [motif](int) { motif->setThemeColors(colorScheme(motif).error); });
            }
            lineLayout->addWidget(motif);
        }
        motifs->body()->addWidget(line);
    }
    column->addWidget(motifs);

    auto* loaders = new Card(QStringLiteral("Loaders"), QStringLiteral("spinner · bar · dots · ring · pulse · orb"));
    loaders->body()->addWidget(kitFeedbackRow({new AppSpinner({}), new AppSpinner({.size = 32, .strokeWidth = 3}),
                                               new AppDotLoader({}),
                                               new AppProgressRing({.value = 0, .total = 0}),
                                               new AppProgressRing({.value = 2, .total = 3}),
                                               new AppProgressRing({.value = 3, .total = 3, .completeColor = QColor(0x15, 0x80, 0x3D)}),
                                               new AppProgressRing({.value = 7, .total = 10, .label = QStringLiteral("70%")}),
                                               new AppListeningOrb({.icon = AppGlyphs::mic(), .accent = QColor(0x25, 0x63, 0xEB)}),
                                               new AppListeningOrb({.icon = AppGlyphs::mic(), .accent = QColor(0x25, 0x63, 0xEB),
                                                                    .live = false, .restingTint = QColor(0xB2, 0x6A, 0x00)}),
                                               new AppListeningOrb({.icon = AppGlyphs::mic(), .accent = QColor(0x25, 0x63, 0xEB),
                                                                    .size = 72, .look = AppListeningOrbLook::full})}));
    loaders->body()->addWidget(new AppLinearBar({.value = 0.4, .borderRadius = 2}));
    loaders->body()->addWidget(new AppLinearBar({}));
    column->addWidget(loaders);
    column->addStretch(1);
    return page;
}

} // namespace zarvo::gallery
