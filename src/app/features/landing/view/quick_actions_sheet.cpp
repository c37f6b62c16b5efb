/*
 * Offers the quick actions a session allows in a modal sheet and runs the chosen one on the page
 * beneath. QuickActionsSheet::show() builds the list and hosts it in a shell; the list turns each
 * permitted offer into a tile that knows only its index. A tap brings that index back to tap(),
 * which closes the sheet before it calls the action with the widget that opened it.
 */
#include "features/landing/view/quick_actions_sheet.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/app_lottie.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QBoxLayout>
#include <QPainter>

namespace zarvo {

namespace {

// One action: its animation on a tile, the label, a chevron pointing on in
// reading order; the whole tile takes the tap.
class ActionTile : public KitTapTarget {
public:
    // Colours and reading direction come from `parent` while the tile is built, so the parent must
    // already stand where the right theme and language apply.
    ActionTile(const QString& asset, const QString& label, std::function<void()> onTap, QWidget* parent = nullptr)
        : KitTapTarget(parent)
    {
        setObjectName(QStringLiteral("quickActionTile"));
        setAccessibleName(label);
        setOnTap(std::move(onTap));
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(14);
        auto* tile = new QWidget;
        tile->setFixedSize(48, 48);
        auto* inTile = new QVBoxLayout(tile);
        // Margins of 6 on each side leave 48 - 12 = 36, exactly the size of the animation.
        inTile->setContentsMargins(6, 6, 6, 6);
        inTile->addWidget(new AppLottie({.asset = asset,
                                         .size = 36,
                                         .play = LottiePlay::once,
                                         .primary = colorScheme(parent).onSurface,
                                         .secondary = colorScheme(parent).primary}));
        line->addWidget(tile);
        auto* text = new KitLabel(label, TextRole::titleSmall);
        text->setWeight(700);
        text->setElided(true);
        // The stretch gives the label all the spare width, which keeps the chevron at the far end;
        // a label too long for it is elided.
        line->addWidget(text, 1);
        line->addWidget(new StrokeIconWidget(TableGlyphs::chevronForward(isAr(parent)), 18,
                                             colorScheme(parent).onSurfaceVariantOr()));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor ground = colorScheme(this).primary;
        // The ground is a 5 % tint at rest and deepens with the ink level: a level of 0.1 gives
        // 0.15.
        ground.setAlphaF(0.05 + inkLevel());
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        KitTapTarget::paintEvent(event);
    }
};

} // namespace

// The snapshot is read only during construction and not kept, so a list already open does not
// follow later session changes.
QuickActionsList::QuickActionsList(const AppSessionSnapshot* snapshot, QuickActions actions, QWidget* opener,
                                   QWidget* parent)
    : QWidget(parent), m_opener(opener)
{
    setObjectName(QStringLiteral("QuickActionsList"));
    const auto t = [this](const char* en, const char* ar) { return bilingualText(this, en, ar); };
    struct Offer {
        bool shown;
        QString label;
        const char* asset;
        std::function<void(QWidget*)> action;
    };
    // The order here is the order on screen. Each condition tests the snapshot first, so a null
    // one hides all three offers and leads to the message below.
    const QList<Offer> offers{
        {snapshot && snapshot->canAccessOrderDelivery(), t("Scan Order", "امسح الطلب"),
         "assets/icons/motif/smartphone_qr_code.json", actions.scanOrder},
        {snapshot && snapshot->canQuickAddInventoryItem(), t("Add Inventory Item", "إضافة منتج للمخزون"),
         "assets/icons/motif/warehouse.json", actions.addInventoryItem},
        {snapshot && snapshot->canCreateTicketsOnDevice(), t("Create Ticket", "إنشاء تذكرة"),
         "assets/icons/motif/doodle_sticky_notes.json", actions.createTicket},
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const Offer& offer : offers) {
        if (!offer.shown) {
            continue;
        }
        // Taken before the append, so it is this offer's slot among the shown ones, not its place
        // in the table. With Scan Order hidden, Add Inventory Item gets 0 and Create Ticket gets
        // 1.
        const int index = int(m_actions.size());
        m_actions << offer.action;
        m_labels << offer.label;
        column->addWidget(new ActionTile(QString::fromLatin1(offer.asset), offer.label, [this, index] { tap(index); }, this));
    }
    if (m_labels.isEmpty()) {
        auto* nothing = new KitLabel(t("Nothing requires your attention right now.", "لا يوجد ما يتطلب انتباهك حالياً."),
                                     TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
        nothing->setObjectName(QStringLiteral("quickActionsNothing"));
        nothing->setAlignment(Qt::AlignCenter);
        column->addWidget(nothing);
    }
    column->addStretch(1);
}

void QuickActionsList::tap(int index)
{
    if (index < 0 || index >= m_actions.size()) {
        return;
    }
    // Copied to locals because dismissing the sheet may destroy this list and its members with it;
    // nothing after the dismissal may read a member. The QPointer turns null if the opener is
    // destroyed meanwhile.
    const std::function<void(QWidget*)> action = m_actions[index];
    const QPointer<QWidget> opener = m_opener;
    // The sheet goes first; the action then runs over the page below it.
    AppModal::dismiss(this);
    // A tile is shown by permission alone, even if its action was left empty; tapping it then just
    // closes the sheet, where calling an empty std::function would throw.
    if (action && opener) {
        action(opener);
    }
}

ModalRoute* QuickActionsSheet::show(QWidget* context, const AppSessionSnapshot* snapshot, QuickActions actions)
{
    if (!context) {
        return nullptr;
    }
    // `context` serves twice: as the opener handed to the action later, and as a parent for the
    // time of construction, so that texts and colours are read from the page.
    auto* list = new QuickActionsList(snapshot, std::move(actions), context, context);
    // Detached again once built, since the list belongs in the shell and not as a child on the
    // page.
    list->setParent(nullptr);
    auto* shell = new AppModalShell({.frame = ModalFrame::hosted, .content = list, .fitContent = true});
    PageColorScope::install(shell);
    SheetOptions options;
    options.title = bilingualText(context, "Quick Actions", "وصول سريع");
    return AppModal::openSheet(context, shell, std::move(options));
}

} // namespace zarvo
