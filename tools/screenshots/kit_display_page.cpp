// The display kit: section cards, chips and pills, values and prices,
// whole-word text, grids and bars, each in its states (disabled, long,
// Arabic, empty).

#include "gallery.h"
#include "gallery_widgets.h"

#include "ui/extensions/context_extension.h"
#include "kit_display_extras.h"

#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_decorations.h"
#include "ui/widgets/app_grid.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/app_icon_cards.h"
#include "ui/widgets/app_line_tile.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_whole_word_text.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QLabel>

namespace zarvo::gallery {

namespace {

QString kitDisplayPick(const Variant& v, const char* en, const char* ar)
{
    return v.locale.language() == QLocale::Arabic ? QString::fromUtf8(ar) : QString::fromUtf8(en);
}

QWidget* kitDisplayFlow(std::initializer_list<QWidget*> widgets)
{
    // Samples in runs that wrap, so a page fits a compact window.
    auto* box = new QWidget;
    auto* layout = new SampleWrap(8, 8, SampleWrap::Align::start, box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) {
        layout->addWidget(w);
    }
    return box;
}

QWidget* kitDisplayText(const QString& s) { return new KitLabel(s, TextRole::bodySmall); }

QWidget* kitDisplayPage(std::initializer_list<QWidget*> sections)
{
    AppMotion::setAnimationsDisabled(true);
    auto* p = new QWidget;
    auto* column = new QVBoxLayout(p);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    for (QWidget* s : sections) {
        column->addWidget(s);
    }
    column->addStretch(1);
    return p;
}

} // namespace

QWidget* buildCardsPage(const Variant& v)
{
    auto* folded = new QWidget;
    auto* foldedColumn = new QVBoxLayout(folded);
    foldedColumn->setContentsMargins(0, 0, 0, 0);
    AppSectionCollapseScope::install(folded, true);
    foldedColumn->addWidget(AppSectionCard::titled({.title = kitDisplayPick(v, "Folded by its scope", "مطويّة بنطاقها"),
                                                    .body = kitDisplayText(QStringLiteral("…")), .count = 3}));
    auto* disabled = AppSectionCard::titled({.title = kitDisplayPick(v, "Disabled", "معطّلة"), .body = kitDisplayText(QStringLiteral("—"))});
    disabled->setEnabled(false);
    return kitDisplayPage({
        AppSectionCard::titled({.title = kitDisplayPick(v, "Customer", "العميل"),
                                .body = new AppLabeledValue({.label = kitDisplayPick(v, "Name", "الاسم"),
                                                             .value = kitDisplayPick(v, "Sara Al-Qahtani", "سارة القحطاني")}),
                                .count = 0}),
        folded,
        AppSectionCard::iconed({.icon = AppGlyphs::store(), .title = kitDisplayPick(v, "Store attention", "تنبيهات المتجر"),
                                .body = kitDisplayText(kitDisplayPick(v, "Two devices are offline.", "جهازان غير متصلين.")),
                                .count = 120, .countOverflow = true}),
        AppSectionCard::titled({.title = kitDisplayPick(v, "Tinted on wide windows", "مؤطّرة على الشاشات العريضة"),
                                .body = kitDisplayText(kitDisplayPick(v, "A very long body text that wraps over several lines to show "
                                                     "how the card grows with its content.",
                                                                      "نص طويل جدًا يلتف على عدة أسطر ليبيّن كيف تنمو البطاقة مع محتواها.")),
                                .tinted = true}),
        new AppSectionCard({.headerStart = new AppSectionHeader(kitDisplayPick(v, "Raised", "بارزة")),
                            .body = kitDisplayText(QStringLiteral("…")), .surface = AppSectionSurface::raised}),
        new AppSectionCard({.headerStart = new AppSectionHeader(kitDisplayPick(v, "Outlined", "محدّدة")),
                            .body = kitDisplayText(QStringLiteral("…")), .surface = AppSectionSurface::outlined}),
        disabled,
        // The keyboard's focus ring on what a card page lets one reach by Tab.
        kitDisplayFlow({showingFocus(new AppIconChoiceCard({.icon = AppGlyphs::store(), .title = kitDisplayPick(v, "Focused choice", "خيار مركّز"),
                                                            .onTap = [] {}})),
                        showingFocus(new AppIconActionTile({.icon = AppGlyphs::tag(), .title = kitDisplayPick(v, "Focused tile", "بلاطة مركّزة"),
                                                            .onTap = [] {}}))}),
        iconCardsSection(v),
        splitAndSheetSection(v),
    });
}

QWidget* buildChipsPage(const Variant& v)
{
    const QColor green(0x15, 0x80, 0x3D);
    auto* disabledChip = new AppFilterChip({.label = kitDisplayPick(v, "Disabled", "معطّل"), .onTap = [] {}});
    disabledChip->setEnabled(false);
    auto* glassBox = new QWidget;
    glassBox->setAutoFillBackground(true);
    QPalette dark = glassBox->palette();
    dark.setColor(QPalette::Window, QColor(0x22, 0x2B, 0x3A));
    glassBox->setPalette(dark);
    auto* glassRow = new QHBoxLayout(glassBox);
    glassRow->addWidget(AppStatusChip::glass({.label = kitDisplayPick(v, "Scanning", "جارٍ المسح"), .live = true}));
    glassRow->addWidget(AppStatusChip::glass({.label = kitDisplayPick(v, "Idle", "خامل")}));
    glassRow->addStretch(1);
    return kitDisplayPage({
        kitDisplayFlow({new AppStatusChip({.label = kitDisplayPick(v, "Paid", "مدفوع"), .color = green}),
                        new AppStatusChip({.label = kitDisplayPick(v, "Pending", "قيد الانتظار"), .color = QColor(0xB2, 0x6A, 0x00)}),
                        new AppQuantityChip(2), new AppQuantityChip(QStringLiteral("12.5")),
                        new AppRemovableChip(kitDisplayPick(v, "Beverages", "مشروبات"), [] {}),
                        new AppChip({.label = kitDisplayText(QStringLiteral("<b>raw</b>")), .onTap = [] {}})}),
        kitDisplayFlow({new AppFilterChip({.label = kitDisplayPick(v, "All orders", "كل الطلبات"), .selected = true, .onTap = [] {}}),
                        new AppFilterChip({.label = kitDisplayPick(v, "Delivered", "تم التسليم"), .onTap = [] {}}),
                        new AppFilterChip({.label = kitDisplayPick(v, "Large", "كبير"), .onTap = [] {},
                                           .trailing = new SarPrice({.amount = QStringLiteral("4.00")})}),
                        disabledChip}),
        glassBox,
        kitDisplayFlow({AppPill::tone({.label = kitDisplayPick(v, "Paid", "مدفوع"), .tone = AppPillTone::success}),
                        AppPill::tone({.label = kitDisplayPick(v, "Out for delivery", "قيد التوصيل"), .tone = AppPillTone::info,
                                       .size = AppPillSize::sm, .icon = AppGlyphs::box()}),
                        AppPill::tone({.label = kitDisplayPick(v, "Cancelled", "ملغي"), .tone = AppPillTone::danger}),
                        AppPill::tone({.label = kitDisplayPick(v, "Low", "منخفض"), .tone = AppPillTone::warning, .size = AppPillSize::xs}),
                        AppPill::tone({.label = QStringLiteral("v2.4.1"), .tone = AppPillTone::neutral, .uppercase = false}),
                        AppPill::tone({.label = kitDisplayPick(v, "Waiting for terminal", "في انتظار الجهاز"), .tone = AppPillTone::primary,
                                       .size = AppPillSize::lg,
                                       .icon = std::function<QWidget*()>([] { return new AppDotLoader({}); }),
                                       .onTap = [] {}}),
                        AppPill::gradient(kitDisplayPick(v, "Recommended", "موصى به"), {QColor(0x25, 0x63, 0xEB), QColor(0x7C, 0x3A, 0xED)})}),
        // Focused: the keyboard ring on each tappable chip and pill.
        kitDisplayFlow({showingFocus(new AppFilterChip({.label = kitDisplayPick(v, "Delivered", "تم التسليم"), .onTap = [] {}})),
                        showingFocus(new AppRemovableChip(kitDisplayPick(v, "Beverages", "مشروبات"), [] {})),
                        showingFocus(AppPill::tone({.label = kitDisplayPick(v, "Waiting", "في الانتظار"), .tone = AppPillTone::primary,
                                                    .onTap = [] {}})),
                        showingFocus(new AppChip({.label = kitDisplayText(kitDisplayPick(v, "Focused chip", "شريحة مركزة")), .onTap = [] {}}))}),
        // Options: a label style of its own; the icon alone on a compact window.
        kitDisplayFlow({AppPill::tone({.label = kitDisplayPick(v, "Express", "سريع"), .tone = AppPillTone::tertiary,
                                       .labelStyle = textTheme(nullptr).titleSmall()}),
                        AppPill::tone({.label = kitDisplayPick(v, "Out for delivery", "قيد التوصيل"), .tone = AppPillTone::info,
                                       .size = AppPillSize::sm, .icon = AppGlyphs::box(), .hideLabelOnCompact = true})}),
    });
}

QWidget* buildValuesPage(const Variant& v)
{
    TextStyle big;
    big.size = 20;
    big.weight = 700;
    auto* grid = new AppGrid({.children = {new AppLabeledValue({.label = kitDisplayPick(v, "Order", "الطلب"),
                                                                .child = new AppCopyableText({.text = QStringLiteral("#ORD-2045")})}),
                                           new AppLabeledValue({.label = kitDisplayPick(v, "Phone", "الهاتف")}),
                                           new AppLabeledValue({.label = kitDisplayPick(v, "Total", "الإجمالي"),
                                                                .child = new SarPrice({.amount = QStringLiteral("1,245.50"), .style = big})}),
                                           new AppLabeledValue({.label = kitDisplayPick(v, "Refund", "المسترد"),
                                                                .child = new SarPrice({.amount = QStringLiteral("45.00"),
                                                                                       .prefix = QStringLiteral("-")}),
                                                                .emphasis = LabeledValueEmphasis::value})},
                              .spacing = 16});
    auto* loading = new AppTextLink({.label = kitDisplayPick(v, "Load more", "تحميل المزيد"), .onTap = [] {}, .loading = true});
    return kitDisplayPage({
        grid,
        new AppLabeledValue({.label = kitDisplayPick(v, "Branch", "الفرع"), .value = kitDisplayPick(v, "Riyadh — Olaya", "الرياض — العليا"),
                             .horizontal = true}),
        new AppLabeledValue({.label = kitDisplayPick(v, "Cashier (value at the centre-start)", "الكاشير (القيمة من المنتصف)"),
                             .value = kitDisplayPick(v, "Sara", "سارة"),
                             .horizontal = true,
                             .valueAlignment = Qt::AlignLeading | Qt::AlignVCenter}),
        new AppLabeledValue({.label = kitDisplayPick(v, "Styled label and value", "تسمية وقيمة بنمط خاص"),
                             .value = QStringLiteral("1,245.50"),
                             .horizontal = true,
                             .labelStyle = textTheme(nullptr).titleSmall(),
                             .valueStyle = textTheme(nullptr).titleMedium().withWeight(700)}),
        new AppPriceRow(kitDisplayPick(v, "Subtotal", "المجموع الفرعي"), QStringLiteral("120.00")),
        new AppPriceRow(kitDisplayPick(v, "Total due", "المستحق"), QStringLiteral("138.00"), true),
        kitDisplayFlow({new AppTextLink({.label = kitDisplayPick(v, "View all", "عرض الكل"), .onTap = [] {},
                                         .trailingIcon = AppGlyphs::chevronEnd()}),
                        loading,
                        new KitLabel(AppFileTile::formatBytes(1280) + QStringLiteral(" · ") + AppFileTile::formatBytes(5242880),
                                     TextRole::bodySmall)}),
        kitDisplayFlow({new AppWholeWordText(kitDisplayPick(v, "Spouse", "الزوجة")), new AppWholeWordText(kitDisplayPick(v, "Estimated", "تقديري"))}),
        kitDisplayFlow({showingFocus(new AppTextLink({.label = kitDisplayPick(v, "Focused link", "رابط مركّز"), .onTap = [] {}})),
                        showingFocus(new AppCopyableText({.text = QStringLiteral("#ORD-2046")}))}),
        new GradientProgressBar(62, {QColor(0x25, 0x63, 0xEB), QColor(0x7C, 0x3A, 0xED)}),
        new GradientProgressBar(140, {QColor(0x15, 0x80, 0x3D)}),
        rowsAndTilesSection(v),
        smallPiecesSection(v),
    });
}

} // namespace zarvo::gallery

namespace zarvo::gallery {

QWidget* buildDecorationsPage(const Variant& v)
{
    auto framed = [](QWidget* layer, QSize size, QColor ground = {}) {
        auto* box = new QWidget;
        box->setFixedSize(size);
        if (ground.isValid()) {
            box->setAutoFillBackground(true);
            QPalette pal = box->palette();
            pal.setColor(QPalette::Window, ground);
            box->setPalette(pal);
        }
        layer->setParent(box);
        layer->setGeometry(box->rect());
        return box;
    };
    auto* ribbonBox = new QWidget;
    ribbonBox->setFixedSize(280, 60);
    auto* ribbon = new NewRibbon({}, ribbonBox);
    ribbon->move(v.locale.language() == QLocale::Arabic ? 280 - ribbon->sizeHint().width() : 0, 12);
    ribbon->resize(ribbon->sizeHint().width(), ribbon->sizeHint().height() + 5);
    auto* glyphs = new QWidget;
    auto* glyphRow = new SampleWrap(8, 8, SampleWrap::Align::start, glyphs);
    for (const StrokeIcon& icon : AppGlyphs::all()) {
        glyphRow->addWidget(new StrokeIconWidget(icon, 24, QColor(0x64, 0x74, 0x8B)));
    }
    glyphRow->addWidget(new SarIcon(24));
    return kitDisplayPage({
        kitDisplayFlow({framed(new CardGlowBackdrop(), QSize(280, 200)), framed(new GlassyShapes(), QSize(280, 200)),
                        framed(new TopCornerGrid(QColor(0x25, 0x63, 0xEB)), QSize(280, 200))}),
        kitDisplayFlow({framed(new OrbitPattern(Qt::white, 0.3, false), QSize(402, 200), QColor(0x1E, 0x3A, 0x8A)),
                        framed(new OrbitPattern(Qt::white, 0.3, true), QSize(402, 170), QColor(0x1E, 0x3A, 0x8A)), ribbonBox}),
        glyphs,
        surfacesSection(v),
    });
}

} // namespace zarvo::gallery
