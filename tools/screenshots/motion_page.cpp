// The gallery's page of modals and sheets caught half-way through their
// motion, in the page's language.

#include "gallery.h"
#include "gallery_widgets.h"
#include "still_motion.h"

#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_persistent_sheet.h"
#include "ui/widgets/kit_label.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace zarvo::gallery {

namespace {

// Puts four half-finished motions side by side: a dialog, a bottom sheet, a side sheet and an
// in-page sheet. For each one the page is handed a moment and a callback through startAt: the
// moment comes from the motion's curve and duration, and the callback opens the modal or sets the
// sheet moving. The first three open over a WindowCell of their own, while the in-page sheet lives
// in a plain widget of the same size. The callbacks hold bare pointers to these widgets, which
// become descendants of the page once the grid takes their captioned boxes.
QWidget* motionCaptioned(const QString& caption, QWidget* still)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(AppSpacing::sm));
    column->addWidget(new RoleLabel(caption, TextRole::titleSmall));
    column->addWidget(still, 0, Qt::AlignLeading);
    return box;
}

} // namespace

QWidget* buildMotionPage(const Variant& variant)
{
    // A named local, so it lives until the function returns; a temporary would be gone before the
    // first text is built.
    const VariantLanguage language(variant);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    auto* page = new StillMotionPage;
    const QSize size(400, 320);
    auto text = [arabic](const char* english, const char16_t* inArabic) {
        return arabic ? QString::fromUtf16(inArabic) : QString::fromUtf8(english);
    };
    auto body = [text] {
        auto* label = new KitLabel(text("Choose the printer that prints this till's receipts.",
                                        u"اختر الطابعة التي تطبع إيصالات هذا الجهاز."),
                                   TextRole::bodyMedium);
        label->setWordWrap(true);
        label->setPadding(20, 8, 20, 20);
        return label;
    };

    // Each still is half-way through its motion: a dialog fades in over
    // 300 ms, a bottom sheet rises over 250 and a side sheet slides in over
    // 300, each easing out; an in-page sheet opens over 300 on the standard
    // curve.
    const auto halfIn = [](std::chrono::milliseconds duration) {
        // 0.5 is a share of the way, not of the time. On a curve that eases out, the half of a 300
        // ms motion is passed before 150 ms.
        return StillMotionPage::timeToReach(AppMotion::decelerate(), duration, 0.5);
    };
    auto* dialog = new WindowCell(variant, size);
    page->startAt(halfIn(std::chrono::milliseconds(300)), [dialog, body, text] {
        DialogOptions o;
        o.title = text("Printer", u"الطابعة");
        AppModal::openDialog(dialog->context(), body(), o);
    });
    auto* sheet = new WindowCell(variant, size);
    page->startAt(halfIn(std::chrono::milliseconds(250)), [sheet, body, text] {
        SheetOptions o;
        o.title = text("Printer", u"الطابعة");
        AppModal::openSheet(sheet->context(), body(), o);
    });
    auto* side = new WindowCell(variant, size);
    page->startAt(halfIn(std::chrono::milliseconds(300)), [side, body, text] {
        SideSheetOptions o;
        o.title = text("Filters", u"التصفية");
        o.widthFraction = 0.7;
        AppModal::openSideSheet(side->context(), body(), o);
    });
    auto* area = new QWidget;
    area->setFixedSize(size);
    AppPersistentSheetOptions o;
    o.title = text("Scanned codes", u"الرموز الممسوحة");
    o.subtitle = text("Scanning continues — every new code is added here automatically",
                      u"المسح مستمر — كل رمز جديد يُضاف هنا تلقائيًا");
    // Agrees with the three rows the builder below makes, Code 4100 to Code 4102; change both
    // together.
    o.count = 3;
    o.contentBuilder = [text](QWidget*) {
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(20, 8, 20, 8);
        for (int i = 0; i < 3; ++i) {
            column->addWidget(new KitLabel(text("Code ", u"رمز ") + QString::number(4100 + i), TextRole::bodyLarge));
        }
        column->addStretch(1);
        return list;
    };
    AppPersistentSheet* inPage = AppModal::persistentSheet(std::move(o), area);
    page->startAt(StillMotionPage::timeToReach(AppMotion::standard(), AppMotion::medium, 0.5),
                  [inPage] { inPage->animateTo(0.85); });

    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(20);
    const QList<QWidget*> cells = {
        motionCaptioned(QStringLiteral("Dialog, half-way through its fade"), dialog),
        motionCaptioned(QStringLiteral("Bottom sheet, half-way up"), sheet),
        motionCaptioned(QStringLiteral("Side sheet, half-way in"), side),
        motionCaptioned(QStringLiteral("In-page sheet, half-way from its peek to open"), area),
    };
    // With three across, cells 0 to 2 fill row 0 and cell 3 starts row 1; with one across, they
    // take rows 0 to 3.
    const int across = variant.width < 600 ? 1 : 3;
    for (int i = 0; i < cells.size(); ++i) {
        grid->addWidget(cells[i], i / across, i % across, Qt::AlignLeading | Qt::AlignTop);
    }
    // Gives the spare height to the first empty row: (4 + 3 - 1) / 3 = 2 with three across, 4 with
    // one.
    grid->setRowStretch(int(cells.size() + across - 1) / across, 1);
    return page;
}

} // namespace zarvo::gallery
